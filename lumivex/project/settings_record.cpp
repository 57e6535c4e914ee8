// SPDX-License-Identifier: MIT
#include "project/settings_record.h"

#include <cstring>

namespace lumivex {

SettingsRecord SettingsRecord::zeroed() {
    SettingsRecord record;
    std::memset(&record, 0, sizeof record);
    return record;
}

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

std::string SettingsRecord::workingFolderText() const {
    return std::string(workingFolder, strnlen(workingFolder, sizeof workingFolder));
}

void SettingsRecord::setWorkingFolder(const std::string& folder) {
    std::memset(workingFolder, 0, sizeof workingFolder);
    std::memcpy(workingFolder, folder.data(), std::min(folder.size(), sizeof workingFolder - 1));
}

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

void changeUnit(SettingsRecord& settings, std::uint8_t newUnit, bool adjust) {
    if (newUnit == settings.unit) return;
    settings.unit = newUnit;
    if (!adjust) return;
    const bool toCm = newUnit == kUnitCm;
    const double length = toCm ? kCmPerInch : kInchPerCm;
    const double perUnit = toCm ? kInchPerCm : kCmPerInch;
    settings.outputWidth *= length;
    settings.outputHeight *= length;
    settings.resampleResolution *= perUnit;
    // The line screen is stored per unit whether or not it is shown per inch, so it
    // follows the unit in both cases (otherwise 40 lpi would turn into 101.6 lpi).
    settings.lineScreen *= perUnit;
    settings.lineScreenRows = settings.lineScreen;
}

} // namespace lumivex
