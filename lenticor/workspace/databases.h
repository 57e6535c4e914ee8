// SPDX-License-Identifier: MIT
// The lens-sheet and image-type databases "Lenticular.dat" and "Image.dat": one
// record per line, fields separated by ";", reals with four decimals, CR LF line
// ends, "#" in the first column marks a comment. The user's copy lives in the
// per-user data folder; a copy beside the executable is the shipped default, read
// only while the user has none.
#pragma once

#include "core/interlace_job.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lenticor {

inline constexpr const char* kSheetsFileName = "Lenticular.dat";
inline constexpr const char* kImageTypesFileName = "Image.dat";

/// The two arrays the main window owns, in file order (a list position is an index).
struct TypeDatabases {
    std::vector<lentSheet> sheets;
    std::vector<imgType> imageTypes;
};

/// The pieces of `text` between occurrences of `separator`, always with the final
/// rest: "a;b;" gives "a", "b", "". A text without the separator gives itself.
std::vector<std::string> SplitFields(const std::string& text, char separator);

/// Per-user data folder: documents folder / "Quillon" / "Lenticor", each level
/// created when missing, every time it is asked for.
std::filesystem::path GetDataFolder();

/// The file a database is read from: the user's copy when it exists, else the
/// shipped default beside the executable.
std::filesystem::path DatabaseReadPath(const std::string& fileName);

/// Largest number of views, pixels per period and depth (in periods) of an image type,
/// either way: 10,000. A lens carries a few dozen views; the margin d x n stays within
/// 32 bits.
inline constexpr int kMaxImageTypeCount = 10'000;

/// One line of "Lenticular.dat" / "Image.dat" without its line end. Lines with
/// fewer fields than the record has (empty lines too) are not records: false. Image
/// types with a count beyond kMaxImageTypeCount either way are not records either.
bool ParseSheetLine(const std::string& line, lentSheet& sheet);
bool ParseImageTypeLine(const std::string& line, imgType& type);
/// "%d;%s;%.4f;%.4f;%.4f;%.4f" and "%d;%s;%d;%d;%.4f;%.4f;%d", without the line end.
std::string FormatSheetLine(const lentSheet& sheet);
std::string FormatImageTypeLine(const imgType& type);

/// Reads a database file; a file that cannot be opened gives an empty array.
/// Comment lines and short lines are skipped.
std::vector<lentSheet> ReadSheetsFile(const std::filesystem::path& path);
std::vector<imgType> ReadImageTypesFile(const std::filesystem::path& path);

/// Reads both databases (the user's copy of each, else its default), replacing the arrays.
void LoadDatabases(TypeDatabases& databases);

/// The user's copy of a database file (data folder / file name).
std::filesystem::path UserDatabasePath(const std::string& fileName);

/// Writes the whole array in order to the user's copy, through a temporary file and
/// a rename, so a failed save keeps the previous file. False when it cannot be written.
bool SaveSheets(const std::vector<lentSheet>& sheets);
bool SaveImageTypes(const std::vector<imgType>& types);

/// Largest id plus one, the largest taken as 0 when there is none above 0. When the
/// largest is the largest 32-bit value, the smallest positive id not in use.
std::int32_t NextSheetId(const std::vector<lentSheet>& sheets);
std::int32_t NextImageTypeId(const std::vector<imgType>& types);

/// Index of the first record with `id`, or -1.
int FindSheetById(const std::vector<lentSheet>& sheets, std::int32_t id);
int FindImageTypeById(const std::vector<imgType>& types, std::int32_t id);

/// Copies the sheet at `sheetIndex` and the type at `typeIndex` into the job and
/// recomputes the lens values; the current ids stay. An index outside its array
/// leaves that part of the job unchanged.
void ApplyTypes(const TypeDatabases& databases, int sheetIndex, int typeIndex, InterlaceJob& job,
                JobOptions& options);

/// Result of the lens-radius calculator: a string number to show (148, 149, 150),
/// or 0 and the radius with its text ("%.4f").
struct RadiusCalculation {
    int messageId = 0;
    double radius = 0;
    std::string radiusText;
};

/// The larger of half the lens pitch and t (n - 1) / n, from the texts of
/// "Lenses per inch", "Thickness of lenticular" and "Refractive index".
RadiusCalculation CalculateRadius(const std::string& lensesPerInchText, const std::string& thicknessText,
                                  const std::string& refractiveIndexText);

/// Refusal of a record name that would break the file: a ";" splits the line on reading.
inline constexpr int kNameWithSeparatorMessage = 950;

/// OK of the sheet dialog: 0 when accepted, else the string number to show
/// (111 no name, kNameWithSeparatorMessage for a ";" in the name).
int CheckNewSheet(const std::string& name);
/// OK of the image-type dialog: 0 when accepted, else 111, the separator refusal,
/// 112 (a count 0 or below), 113 (fewer pixels than views) or 114 (not a multiple).
int CheckNewImageType(const std::string& name, const std::string& viewsText, const std::string& pixelsText);

/// Position to select again after an editor closed: the noted position while it
/// exists, else the last entry (-1 for an empty list).
int PositionAfterEdit(int notedPosition, std::size_t count);

/// The main window after an editor closed: the first entries applied (ApplyTypes 0, 0),
/// then the positions noted before the editor opened chosen again as a choice by the
/// user is (PositionAfterEdit), which also makes their ids the current ids. An empty
/// database leaves the job with no sheet (id 0, all values 0) or no type (id 0, N = -1).
void ReselectTypesAfterEdit(const TypeDatabases& databases, int notedSheet, int notedType, InterlaceJob& job,
                            JobOptions& options);

} // namespace lenticor
