// SPDX-License-Identifier: MIT
#include "project/settings_record.h"

#include <cstring>

namespace lumivex {

// The memset also clears padding and reserved bytes, so a record written whole carries no leftover
// memory.
SettingsRecord SettingsRecord::zeroed() {
    SettingsRecord record;
    std::memset(&record, 0, sizeof record);
    return record;
}

// Fields that applyDefaults does not set (working folder, custom colours, noCompression, alignment
// marks and others) stay zero here.
SettingsRecord SettingsRecord::defaults() {
    SettingsRecord record = zeroed();
    record.applyDefaults();
    return record;
}

void SettingsRecord::applyDefaults() {
    signature = kSettingsSignature;
    reserved4 = 0;
    outputWidth = 8.0;
    outputHeight = 10.0;
    lineScreen = 40.0;
    lineScreenRows = 40.0;
    parallaxForward = 1.0;
    parallaxRear = 1.0;
    // 17 is kModeFlip | kMode3d: flip mode with the 3D flag set.
    modeFlags = 17;
    viewCount = 5;
    unit = kUnitInch;
    autoSave = 1;
    autoPrint = 0;
    reserved580 = 1;
    autoBarrier = 0;
    barrierOffsetDefault = 1;
    barrierTransparencyDefault = 1;
    printBlackAsWhite = 0;
    directionVertical = 1;
    generateViewFiles = 0;
    barrierOffsetPercent = 50.0;
    barrierTransparency = 1.0;
    std::memset(markSizes, 0, sizeof markSizes);
    alwaysLpi = 0;
    useSeparators = 0;
    separatorType = 0;
    resampleOutput = 0;
    resampleResolution = 300.0;
    separatorColorRgb = 0x7F7F7F;
    separatorColorCmyk = 0;
    separatorRatio = 2;
    preserveAspectOff = 0;
    layersMoveAnywhere = 0;
    backgroundColor = 0x7F7F7F;
    markBlackness = 50;
    colorSeparations = 0;
    std::memset(reserved724, 0, sizeof reserved724);
}

// strnlen stops at the end of the field, so a 512-byte folder with no zero gives all 512 bytes and
// no more.
std::string SettingsRecord::workingFolderText() const {
    return std::string(workingFolder, strnlen(workingFolder, sizeof workingFolder));
}

// Clearing first leaves every byte after the text zero. At most 511 bytes are copied, so the last
// byte always ends the string; a 600-byte folder keeps its first 511.
void SettingsRecord::setWorkingFolder(const std::string& folder) {
    std::memset(workingFolder, 0, sizeof workingFolder);
    std::memcpy(workingFolder, folder.data(), std::min(folder.size(), sizeof workingFolder - 1));
}

// In cm units L is lines per cm, so 15.748 per cm times 2.54 gives about 40 lpi.
double lineScreenPerInch(const SettingsRecord& settings) {
    return settings.unit == kUnitCm ? settings.lineScreen * kCmPerInch : settings.lineScreen;
}

double displayedLineScreen(const SettingsRecord& settings) {
    return settings.unit == kUnitCm && settings.alwaysLpi ? settings.lineScreen * kCmPerInch
                                                          : settings.lineScreen;
}

void storeLineScreen(SettingsRecord& settings, double typed) {
    const double stored = settings.unit == kUnitCm && settings.alwaysLpi ? typed * kInchPerCm : typed;
    settings.lineScreen = stored;
    settings.lineScreenRows = stored;
}

// With only two units, any differing pair is inch to cm or back: 8 in becomes 20.32 cm.
double lengthInUnit(double length, std::uint8_t from, std::uint8_t to) {
    if (from == to) return length;
    return to == kUnitCm ? length * kCmPerInch : length * kInchPerCm;
}

// Per-unit values convert the other way round from lengths: 300 per inch becomes about 118.11 per
// cm.
double perUnitInUnit(double perUnit, std::uint8_t from, std::uint8_t to) {
    if (from == to) return perUnit;
    return to == kUnitCm ? perUnit * kInchPerCm : perUnit * kCmPerInch;
}

void changeUnit(SettingsRecord& settings, std::uint8_t newUnit, bool adjust) {
    const std::uint8_t from = settings.unit;
    if (newUnit == from) return;
    settings.unit = newUnit;
    // Without adjust only the unit changes, so every stored number is then read in the new unit.
    if (!adjust) return;
    settings.outputWidth = lengthInUnit(settings.outputWidth, from, newUnit);
    settings.outputHeight = lengthInUnit(settings.outputHeight, from, newUnit);
    settings.resampleResolution = perUnitInUnit(settings.resampleResolution, from, newUnit);
    // The line screen is stored per unit whether or not it is shown per inch, so it
    // follows the unit in both cases (otherwise 40 lpi would turn into 101.6 lpi).
    settings.lineScreen = perUnitInUnit(settings.lineScreen, from, newUnit);
    settings.lineScreenRows = settings.lineScreen;
}

namespace {

// Flip, barrier or neither (which counts as flip), and the 3D flag.
int viewingKind(int modeFlags) {
    // The barrier bit decides, so a mode with both flip and barrier set counts as barrier.
    return (modeFlags & kModeBarrier) != 0 ? kModeBarrier : kModeFlip;
}

} // namespace

// 17 becomes 18, 18 becomes 17, and 3 becomes 17.
int modeAfterToBarrier(int modeFlags) {
    const int swapped = viewingKind(modeFlags) == kModeBarrier ? kModeFlip : kModeBarrier;
    return swapped | (modeFlags & kMode3d);
}

int modeAfter3d(int modeFlags) {
    // The XOR toggles the 3D bit: 17 becomes 1, 1 becomes 17, and 3 becomes 18.
    return viewingKind(modeFlags) | ((modeFlags & kMode3d) ^ kMode3d);
}

} // namespace lumivex
