// SPDX-License-Identifier: MIT
#include "settings.h"

#include <platform/ini_file.h>
#include <platform/paths.h>
#include <platform/settings_store.h>

#include <algorithm>

namespace ridgecal {
namespace {

// Folder name shared by both settings file paths and the per-user store in forProgram.
constexpr const char* kProgramFolder = "Ridgecal";

// Reads a text key, or `fallback` when it is missing, and keeps at most kSettingsTextLength (79)
// characters, so a stored 100-character width comes back as its first 79.
std::string readText(const platform::IniFile& ini, const char* key, const std::string& fallback) {
    return ini.getString(kSettingsSection, key, fallback).substr(0, kSettingsTextLength);
}

// Sets each key in the order listed, which is the order the keys take in the saved file; the
// pointers let callers pass struct fields without copying them.
void writeTexts(platform::IniFile& ini,
                std::initializer_list<std::pair<const char*, const std::string*>> texts) {
    for (const auto& [key, text] : texts)
        ini.setString(kSettingsSection, key, *text);
}

} // namespace

RidgecalStorage RidgecalStorage::forProgram(const std::string& executableName) {
    // The read and write paths both come from programFile but with a different final flag, so they
    // can name different files; the per-user store is the SettingsStore file for the same folder.
    return {platform::programFile(kProgramFolder, kSettingsFileName, true),
            platform::programFile(kProgramFolder, kSettingsFileName, false),
            platform::SettingsStore(std::string(kProgramFolder)).file(), executableName};
}

RidgecalStorage RidgecalStorage::inFolder(const std::filesystem::path& folder, const std::string& userKey) {
    // Read and write name the same file here, so a save is what the next load sees; the per-user
    // store sits beside it as settings.ini.
    return {folder / kSettingsFileName, folder / kSettingsFileName, folder / "settings.ini", userKey};
}

RidgecalSettings LoadRidgecalSettings(const std::filesystem::path& file) {
    const platform::IniFile ini(file);
    RidgecalSettings s;
    // Each getInt falls back to the struct's own default, so a missing key, or a missing file,
    // leaves that field as RidgecalSettings declares it.
    s.background = ini.getInt(kSettingsSection, "BgColor", s.background);
    s.scaling = ini.getInt(kSettingsSection, "Scaling", s.scaling);
    s.stripes = ini.getInt(kSettingsSection, "Stripes", s.stripes);
    s.customColour = static_cast<ColourValue>(ini.getInt(kSettingsSection, "BgColorValue", 0));
    s.width = readText(ini, "Width", s.width);
    s.height = readText(ini, "Height", s.height);
    s.stepLpi = readText(ini, "StepLpi", s.stepLpi);
    s.gaps = readText(ini, "Gaps", s.gaps);
    s.startLpi = readText(ini, "StartLpi", s.startLpi);
    s.printResolution = readText(ini, "PrintResolution", s.printResolution);
    s.stripNumber = readText(ini, "StripNumber", s.stripNumber);
    return s;
}

bool SaveRidgecalSettings(const std::filesystem::path& file, const RidgecalSettings& s) {
    platform::IniFile ini; // the file is written whole, as if deleted first
    // Starting from an empty IniFile means any key not set below, such as the 1.0 form's White or
    // Bilinear, is gone from the saved file.
    ini.setInt(kSettingsSection, "BgColor", s.background);
    ini.setInt(kSettingsSection, "Scaling", s.scaling);
    ini.setInt(kSettingsSection, "Stripes", s.stripes);
    ini.setInt(kSettingsSection, "BgColorValue", static_cast<int>(s.customColour));
    writeTexts(ini, {{"Width", &s.width},
                     {"Height", &s.height},
                     {"StepLpi", &s.stepLpi},
                     {"Gaps", &s.gaps},
                     {"StartLpi", &s.startLpi},
                     {"PrintResolution", &s.printResolution},
                     {"StripNumber", &s.stripNumber}});
    return ini.saveAs(file);
}

bool StoreCustomColour(const std::filesystem::path& readFrom, const std::filesystem::path& writeTo,
                       ColourValue colour) {
    // The whole of `readFrom` is loaded first so every other key survives; when `readFrom` and
    // `writeTo` differ, the write target receives the read file's keys plus the new colour.
    platform::IniFile ini(readFrom);
    ini.setInt(kSettingsSection, "BgColorValue", static_cast<int>(colour));
    return ini.saveAs(writeTo);
}

ColourValue LoadCustomColour(const std::filesystem::path& file) {
    return static_cast<ColourValue>(platform::IniFile(file).getInt(kSettingsSection, "BgColorValue", 0));
}

Ridgecal10Settings LoadRidgecal10Settings(const std::filesystem::path& file) {
    // loadedFromDisk separates a missing file from missing keys: an existing but empty file gives
    // 1 and "1" everywhere, not the first-start values.
    const platform::IniFile ini(file);
    // First start: Green, Bilinear, Thin and the usual sizes.
    if (!ini.loadedFromDisk()) return {1, 0, 0, "10", "1", "0.1", "60", "300", "10"};
    Ridgecal10Settings s;
    s.white = ini.getInt(kSettingsSection, "White", 1);
    s.bilinear = ini.getInt(kSettingsSection, "Bilinear", 1);
    s.fifty = ini.getInt(kSettingsSection, "Fifty", 1);
    s.width = readText(ini, "Width", "1");
    s.height = readText(ini, "Height", "1");
    s.stepLpi = readText(ini, "StepLpi", "1");
    s.startLpi = readText(ini, "StartLpi", "1");
    s.printResolution = readText(ini, "PrintResolution", "1");
    s.stripNumber = readText(ini, "StripNumber", "1");
    return s;
}

bool SaveRidgecal10Settings(const std::filesystem::path& file, const Ridgecal10Settings& s) {
    // A fresh IniFile, so none of the current form's keys (BgColor, Gaps, ...) remain in the saved
    // file.
    platform::IniFile ini;
    ini.setInt(kSettingsSection, "White", s.white);
    ini.setInt(kSettingsSection, "Bilinear", s.bilinear);
    ini.setInt(kSettingsSection, "Fifty", s.fifty);
    writeTexts(ini, {{"Width", &s.width},
                     {"Height", &s.height},
                     {"StepLpi", &s.stepLpi},
                     {"StartLpi", &s.startLpi},
                     {"PrintResolution", &s.printResolution},
                     {"StripNumber", &s.stripNumber}});
    return ini.saveAs(file);
}

int CompressionListPosition(std::uint32_t compression) {
    // Example: 32946 is found at index 2 and gives position 2 (Gzip); 7 is not found and gives
    // position 0 (None).
    const auto found = std::find(kCompressionByPosition.begin(), kCompressionByPosition.end(), compression);
    return found == kCompressionByPosition.end() ? 0
                                                 : static_cast<int>(found - kCompressionByPosition.begin());
}

std::uint32_t LoadCompression(const RidgecalStorage& storage) {
    // A missing value gives kDefaultCompression (5), which CompressionListPosition maps to
    // position 1 (LZW).
    return static_cast<std::uint32_t>(
        platform::SettingsStore(storage.userStore)
            .getInt(storage.userKey, kCompressionValueName, kDefaultCompression));
}

bool StoreCompression(const RidgecalStorage& storage, std::uint32_t compression) {
    // Every listed compression value, the largest being 32946, fits in an int for the store.
    return platform::SettingsStore(storage.userStore)
        .setInt(storage.userKey, kCompressionValueName, static_cast<int>(compression));
}

} // namespace ridgecal
