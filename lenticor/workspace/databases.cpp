// SPDX-License-Identifier: MIT
#include "workspace/databases.h"

#include "platform/ini_file.h"
#include "platform/input_file.h"
#include "platform/paths.h"
#include "workspace/c_format.h"

#include <algorithm>
#include <limits>

namespace lenticor {
namespace {

// Least number of fields per record; the parsers ignore any fields after these.
constexpr std::size_t kSheetFieldCount = 6;
constexpr std::size_t kImageTypeFieldCount = 7;

// Numbers in the databases are read with the same parsers as the INI files.
int toInt(const std::string& text) {
    return platform::IniFile::parseInt(text);
}
double toDouble(const std::string& text) {
    return platform::IniFile::parseDouble(text);
}

// Reads lines without their ends (LF or CR LF), skipping "#" comments and lines
// that are not records, and hands the rest to `parse`. A file far larger than any
// database (platform::kMaxTextFileBytes) reads as none.
template <typename Record, typename Parse>
std::vector<Record> readRecords(const std::filesystem::path& path, Parse parse) {
    std::vector<Record> records;
    auto lines = platform::readTextLines(path);
    // A file that could not be read gives an empty array.
    if (!lines) return records;
    for (std::string& line : *lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a "#" in the first column marks a comment; a line with leading spaces before "#"
        // goes to the parser.
        if (!line.empty() && line.front() == '#') continue;
        Record record;
        if (parse(line, record)) records.push_back(std::move(record));
    }
    return records;
}

// Every record, the last one too, ends with CR LF. The target is always the user's copy, even when
// the records were read from the shipped default.
template <typename Record, typename Format>
bool writeRecords(const std::string& fileName, const std::vector<Record>& records, Format formatLine) {
    std::string bytes;
    for (const Record& record : records)
        bytes += formatLine(record) + "\r\n";
    return platform::writeFileAtomically(UserDatabasePath(fileName), bytes);
}

template <typename Record> int findById(const std::vector<Record>& records, std::int32_t id) {
    const auto found =
        std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
    return found == records.end() ? -1 : static_cast<int>(found - records.begin());
}

// The largest starts at 0, so an empty array, or one with only ids of 0 and below, gives 1.
// Example: ids 3 and 9 give 10.
template <typename Record> std::int32_t nextId(const std::vector<Record>& records) {
    std::int32_t largest = 0;
    for (const Record& record : records)
        largest = std::max(largest, record.id);
    if (largest < std::numeric_limits<std::int32_t>::max()) return largest + 1;
    // A hand-edited file holds the largest possible id: one past it does not exist, so
    // the smallest free positive id keeps the ids unique.
    std::int32_t id = 1;
    // Linear search from 1 up; it ends because the array holds fewer records than there are
    // positive 32-bit ids.
    while (findById(records, id) >= 0)
        ++id;
    return id;
}

bool validIndex(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

} // namespace

// Example: "a;;b" gives "a", "", "b". An empty text gives one empty piece, so an empty line has 1
// field and is refused by both parsers.
std::vector<std::string> SplitFields(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + 1)
        pieces.push_back(text.substr(start, found - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

std::filesystem::path GetDataFolder() {
    // A fresh account may have no documents folder yet; it is made along with the two levels.
    const auto folder = platform::documentsDir() / platform::kMakerName / "Lenticor";
    // A folder that cannot be made is not reported; the path is still returned, and a later write
    // to it fails there.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::filesystem::path UserDatabasePath(const std::string& fileName) {
    return GetDataFolder() / fileName;
}

std::filesystem::path DatabaseReadPath(const std::string& fileName) {
    const auto user = UserDatabasePath(fileName);
    // An error while checking counts as "no user copy", so the shipped default is read.
    std::error_code ec;
    return std::filesystem::exists(user, ec) ? user : platform::programDir() / fileName;
}

// Fields in file order: id, name, lenses per inch, radius, thickness and refractive index. The
// name is taken as it stands, spaces included.
bool ParseSheetLine(const std::string& line, lentSheet& sheet) {
    const auto fields = SplitFields(line, ';');
    if (fields.size() < kSheetFieldCount) return false;
    sheet.id = toInt(fields[0]);
    sheet.name = fields[1];
    sheet.lpi = toDouble(fields[2]);
    sheet.radius = toDouble(fields[3]);
    sheet.thickness = toDouble(fields[4]);
    sheet.refractiveIndex = toDouble(fields[5]);
    return true;
}

// The fields are stored before the range check; a refused line is not kept, because readRecords
// adds a record only when this returns true.
bool ParseImageTypeLine(const std::string& line, imgType& type) {
    const auto fields = SplitFields(line, ';');
    if (fields.size() < kImageTypeFieldCount) return false;
    type.id = toInt(fields[0]);
    type.name = fields[1];
    type.views = toInt(fields[2]);
    type.pixelsPerPeriod = toInt(fields[3]);
    type.viewsDistance = toDouble(fields[4]);
    type.viewingDistance = toDouble(fields[5]);
    type.depth = toInt(fields[6]);
    // Counts far beyond what any lens sheet carries are no record: the job multiplies them.
    const auto counted = [](int value) {
        return value >= -kMaxImageTypeCount && value <= kMaxImageTypeCount;
    };
    return counted(type.views) && counted(type.pixelsPerPeriod) && counted(type.depth);
}

// The name is written as it stands, so a ";" in it would add a field on reading; CheckNewSheet
// refuses such names in the dialog.
std::string FormatSheetLine(const lentSheet& sheet) {
    return FormatInCLocale("%d;%s;%.4f;%.4f;%.4f;%.4f", sheet.id, sheet.name.c_str(), sheet.lpi, sheet.radius,
                           sheet.thickness, sheet.refractiveIndex);
}

std::string FormatImageTypeLine(const imgType& type) {
    return FormatInCLocale("%d;%s;%d;%d;%.4f;%.4f;%d", type.id, type.name.c_str(), type.views,
                           type.pixelsPerPeriod, type.viewsDistance, type.viewingDistance, type.depth);
}

std::vector<lentSheet> ReadSheetsFile(const std::filesystem::path& path) {
    return readRecords<lentSheet>(path, ParseSheetLine);
}

std::vector<imgType> ReadImageTypesFile(const std::filesystem::path& path) {
    return readRecords<imgType>(path, ParseImageTypeLine);
}

// Each file picks its own source, so the user's sheets can load next to the default image types.
void LoadDatabases(TypeDatabases& databases) {
    const auto sheetsPath = DatabaseReadPath(kSheetsFileName);
    const auto typesPath = DatabaseReadPath(kImageTypesFileName);
    databases.sheets = ReadSheetsFile(sheetsPath);
    databases.imageTypes = ReadImageTypesFile(typesPath);
}

bool SaveSheets(const std::vector<lentSheet>& sheets) {
    return writeRecords(kSheetsFileName, sheets, FormatSheetLine);
}

bool SaveImageTypes(const std::vector<imgType>& types) {
    return writeRecords(kImageTypesFileName, types, FormatImageTypeLine);
}

std::int32_t NextSheetId(const std::vector<lentSheet>& sheets) {
    return nextId(sheets);
}
std::int32_t NextImageTypeId(const std::vector<imgType>& types) {
    return nextId(types);
}

int FindSheetById(const std::vector<lentSheet>& sheets, std::int32_t id) {
    return findById(sheets, id);
}
int FindImageTypeById(const std::vector<imgType>& types, std::int32_t id) {
    return findById(types, id);
}

// The ids are noted first and restored at the end, so whatever SelectSheet and SelectImageType
// write to sheetId and imageTypeId is undone.
void ApplyTypes(const TypeDatabases& databases, int sheetIndex, int typeIndex, InterlaceJob& job,
                JobOptions& options) {
    const std::int32_t sheetId = job.sheetId, imageTypeId = job.imageTypeId;
    if (validIndex(sheetIndex, databases.sheets.size()))
        SelectSheet(job, options, databases.sheets[static_cast<std::size_t>(sheetIndex)]);
    if (validIndex(typeIndex, databases.imageTypes.size()))
        SelectImageType(job, options, databases.imageTypes[static_cast<std::size_t>(typeIndex)]);
    job.sheetId = sheetId;
    job.imageTypeId = imageTypeId;
}

// The checks run in this order, so only the first bad text is reported. Example: 60 lenses per
// inch, thickness 0.5, index 1.5 give a half pitch of 25.4 / 120 = 0.21167 and t / (1 / 0.5 + 1) =
// 0.16667, so the radius is "0.2117".
RadiusCalculation CalculateRadius(const std::string& lensesPerInchText, const std::string& thicknessText,
                                  const std::string& refractiveIndexText) {
    const double lensesPerInch = toDouble(lensesPerInchText);
    const double thickness = toDouble(thicknessText);
    const double index = toDouble(refractiveIndexText);
    RadiusCalculation result;
    if (lensesPerInch == 0) {
        result.messageId = 148;
    } else if (thickness == 0) {
        result.messageId = 149;
    } else if (index == 0 || index == 1) {
        result.messageId = 150;
    } else {
        const double halfPitch = 25.4 / (2 * lensesPerInch);
        const double focal = thickness / (1 / (index - 1) + 1);
        result.radius = std::max(halfPitch, focal);
        result.radiusText = FormatInCLocale("%.4f", result.radius);
    }
    return result;
}

int CheckNewSheet(const std::string& name) {
    // An empty name is reported before a separator, so "" gives 111.
    if (name.empty()) return 111;
    if (name.find(';') != std::string::npos) return kNameWithSeparatorMessage;
    return 0;
}

int CheckNewImageType(const std::string& name, const std::string& viewsText, const std::string& pixelsText) {
    if (const int nameProblem = CheckNewSheet(name)) return nameProblem;
    const int views = toInt(viewsText);
    const int pixels = toInt(pixelsText);
    // Negative counts would pass every later test and name a type no kernel can run.
    if (views <= 0 || pixels <= 0) return 112;
    // Views above 0 are checked first, so the modulo below never divides by zero. Example: 4 views
    // with 12 pixels pass; with 10 pixels they give 114.
    if (pixels < views) return 113;
    if (pixels % views != 0) return 114;
    return 0;
}

// Examples with 3 entries: 5 gives 2, 1 gives 1, -1 gives 0; with no entries every position gives
// -1.
int PositionAfterEdit(int notedPosition, std::size_t count) {
    if (count == 0) return -1;
    if (notedPosition < 0) return 0;
    return std::min(notedPosition, static_cast<int>(count) - 1);
}

void ReselectTypesAfterEdit(const TypeDatabases& databases, int notedSheet, int notedType, InterlaceJob& job,
                            JobOptions& options) {
    ApplyTypes(databases, 0, 0, job, options);
    // A database emptied in its editor leaves the job without a sheet or type (id 0, no
    // values, N = -1), so that Create refuses it instead of using a deleted record.
    const int sheet = PositionAfterEdit(notedSheet, databases.sheets.size());
    // A value-initialised lentSheet stands for no sheet when the position is -1.
    SelectSheet(job, options, sheet >= 0 ? databases.sheets[static_cast<std::size_t>(sheet)] : lentSheet{});
    const int type = PositionAfterEdit(notedType, databases.imageTypes.size());
    // In aggregate order, imgType{0, {}, -1} is id 0, an empty name and -1 views.
    SelectImageType(job, options,
                    type >= 0 ? databases.imageTypes[static_cast<std::size_t>(type)] : imgType{0, {}, -1});
}

} // namespace lenticor
