// SPDX-License-Identifier: MIT
// SettingsRecord: every option of Lumivex in one fixed record of 1184 bytes,
// little-endian, written and read whole (options file and the head of every project
// file). The program keeps a working copy and a defaults copy.
#pragma once

#include "io/units.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lumivex {

static_assert(std::endian::native == std::endian::little, "records are stored in memory order");

inline constexpr std::uint32_t kSettingsSignature = 0xAC34DE09;

/// Mode flags.
inline constexpr int kModeFlip = 1;
inline constexpr int kModeBarrier = 2;
inline constexpr int kMode3d = 16;

/// Units of lengths and of per-unit values.
inline constexpr std::uint8_t kUnitInch = 0;
inline constexpr std::uint8_t kUnitCm = 1;

/// Mark sizes selectable by index (units); index 8 means no mark.
inline constexpr double kMarkSizes[8] = {0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4};
inline constexpr std::uint8_t kMarkSizeNone = 8;

struct SettingsRecord {
    std::uint32_t signature; ///< 0xAC34DE09
    std::int32_t reserved4;
    double outputWidth;     ///< W, in the unit
    double outputHeight;    ///< H
    double lineScreen;      ///< L, lines per unit
    double lineScreenRows;  ///< kept equal to L
    double parallaxForward; ///< 3D, a length
    double parallaxRear;
    std::int16_t modeFlags; ///< 1 flip, 2 barrier, +16 for 3D
    std::uint8_t pad58[2];
    std::int32_t viewCount; ///< V
    std::uint8_t unit;      ///< 0 inch, 1 cm
    std::uint8_t pad65;
    char workingFolder[512];
    std::uint8_t autoSave;
    std::uint8_t autoPrint;
    std::uint8_t reserved580;
    std::uint8_t autoBarrier;
    std::uint8_t noCompression; ///< 1: TIFF output uncompressed
    std::uint8_t barrierOffsetDefault;
    std::uint8_t barrierTransparencyDefault;
    std::uint8_t printBlackAsWhite;
    std::uint8_t directionVertical; ///< 1: strips are columns
    std::uint8_t generateViewFiles;
    std::uint8_t alignmentMarks;
    std::uint8_t pad589[3];
    double barrierOffsetPercent;
    double barrierTransparency; ///< strip widths
    std::uint32_t customColors[16];
    std::int32_t lastBoost;
    std::int32_t selectedEntry;
    std::uint8_t markSizes[4]; ///< left, right, top, bottom: index into kMarkSizes, 8 none
    std::uint8_t alwaysLpi;    ///< show the line screen per inch in cm units
    std::uint8_t useSeparators;
    std::uint8_t separatorType; ///< 1 average adjacent images, 0 fixed colour
    std::uint8_t resampleOutput;
    double resampleResolution;       ///< P, pixels per unit
    std::uint32_t separatorColorRgb; ///< also the default crop fill colour
    std::uint32_t separatorColorCmyk;
    std::int32_t separatorRatio; ///< n
    std::uint8_t preserveAspectOff;
    std::uint8_t layersMoveAnywhere;
    std::uint8_t pad710[2];
    std::uint32_t backgroundColor;
    std::int32_t markBlackness; ///< percent
    std::uint8_t colorSeparations;
    std::uint8_t invertSeparations; ///< "Invert CMYK Separations"
    std::uint8_t pad722[2];
    std::uint8_t reserved724[460];

    /// An all-zero record (the state at start-up before defaults are applied).
    static SettingsRecord zeroed();
    /// The built-in defaults over `*this`; fields without a default keep their value.
    void applyDefaults();
    /// The built-in defaults over an all-zero record.
    static SettingsRecord defaults();

    bool is3d() const { return (modeFlags & kMode3d) != 0; }
    bool isBarrier() const { return (modeFlags & kModeBarrier) != 0; }
    /// The working folder as text (up to its zero or the end of the field).
    std::string workingFolderText() const;
    /// Stores `folder` (cut to 511 bytes, zero-terminated, rest cleared).
    void setWorkingFolder(const std::string& folder);
};

static_assert(sizeof(SettingsRecord) == 1184);
static_assert(offsetof(SettingsRecord, reserved4) == 4);
static_assert(offsetof(SettingsRecord, outputWidth) == 8);
static_assert(offsetof(SettingsRecord, outputHeight) == 16);
static_assert(offsetof(SettingsRecord, lineScreen) == 24);
static_assert(offsetof(SettingsRecord, lineScreenRows) == 32);
static_assert(offsetof(SettingsRecord, parallaxForward) == 40);
static_assert(offsetof(SettingsRecord, parallaxRear) == 48);
static_assert(offsetof(SettingsRecord, modeFlags) == 56);
static_assert(offsetof(SettingsRecord, viewCount) == 60);
static_assert(offsetof(SettingsRecord, unit) == 64);
static_assert(offsetof(SettingsRecord, workingFolder) == 66);
static_assert(offsetof(SettingsRecord, autoSave) == 578);
static_assert(offsetof(SettingsRecord, autoPrint) == 579);
static_assert(offsetof(SettingsRecord, reserved580) == 580);
static_assert(offsetof(SettingsRecord, autoBarrier) == 581);
static_assert(offsetof(SettingsRecord, noCompression) == 582);
static_assert(offsetof(SettingsRecord, barrierOffsetDefault) == 583);
static_assert(offsetof(SettingsRecord, barrierTransparencyDefault) == 584);
static_assert(offsetof(SettingsRecord, printBlackAsWhite) == 585);
static_assert(offsetof(SettingsRecord, directionVertical) == 586);
static_assert(offsetof(SettingsRecord, generateViewFiles) == 587);
static_assert(offsetof(SettingsRecord, alignmentMarks) == 588);
static_assert(offsetof(SettingsRecord, barrierOffsetPercent) == 592);
static_assert(offsetof(SettingsRecord, barrierTransparency) == 600);
static_assert(offsetof(SettingsRecord, customColors) == 608);
static_assert(offsetof(SettingsRecord, lastBoost) == 672);
static_assert(offsetof(SettingsRecord, selectedEntry) == 676);
static_assert(offsetof(SettingsRecord, markSizes) == 680);
static_assert(offsetof(SettingsRecord, alwaysLpi) == 684);
static_assert(offsetof(SettingsRecord, useSeparators) == 685);
static_assert(offsetof(SettingsRecord, separatorType) == 686);
static_assert(offsetof(SettingsRecord, resampleOutput) == 687);
static_assert(offsetof(SettingsRecord, resampleResolution) == 688);
static_assert(offsetof(SettingsRecord, separatorColorRgb) == 696);
static_assert(offsetof(SettingsRecord, separatorColorCmyk) == 700);
static_assert(offsetof(SettingsRecord, separatorRatio) == 704);
static_assert(offsetof(SettingsRecord, preserveAspectOff) == 708);
static_assert(offsetof(SettingsRecord, layersMoveAnywhere) == 709);
static_assert(offsetof(SettingsRecord, backgroundColor) == 712);
static_assert(offsetof(SettingsRecord, markBlackness) == 716);
static_assert(offsetof(SettingsRecord, colorSeparations) == 720);
static_assert(offsetof(SettingsRecord, invertSeparations) == 721);
static_assert(offsetof(SettingsRecord, reserved724) == 724);

/// The line screen per inch (L itself in inch units, L x 2.54 in cm units).
double lineScreenPerInch(const SettingsRecord& settings);
/// The value shown in the line-screen fields: per inch with the lpi option in cm
/// units, else L as stored.
double displayedLineScreen(const SettingsRecord& settings);
/// Stores a typed line screen: with the lpi option in cm units the value is per inch
/// and stored x 0.39370078740157477; also sets the row-axis copy.
void storeLineScreen(SettingsRecord& settings, double typed);
/// A length given in `from` units expressed in `to` units.
double lengthInUnit(double length, std::uint8_t from, std::uint8_t to);
/// A value per unit (line screen, resolution) given per `from` unit expressed per `to` unit.
double perUnitInUnit(double perUnit, std::uint8_t from, std::uint8_t to);
/// Switches the unit. With `adjust` (the answer to message 62 / 68) converts width,
/// height, the resample resolution and, without the lpi option, the line screen.
void changeUnit(SettingsRecord& settings, std::uint8_t newUnit, bool adjust);

/// The mode after "To Barrier": flip and barrier swap places, the 3D flag stays. A mode
/// with neither (16 alone) counts as flip, so 16 becomes 18.
int modeAfterToBarrier(int modeFlags);
/// The mode after "3d": the 3D flag set or cleared. A mode with neither flip nor barrier
/// counts as flip, so 16 becomes 1.
int modeAfter3d(int modeFlags);

} // namespace lumivex
