// SPDX-License-Identifier: MIT
// Ridgecal's remembered inputs: the settings file "Ridgecal.ini" (section
// "Project file"), whose keys differ between the current and the 1.0 form, and the
// per-user value "TIFF Compression".
#pragma once

#include "ui_service.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace ridgecal {

inline constexpr const char* kSettingsFileName = "Ridgecal.ini";
inline constexpr const char* kSettingsSection = "Project file";
inline constexpr const char* kCompressionValueName = "TIFF Compression";
/// Settings texts are read into 80 characters, so at most 79 survive.
inline constexpr std::size_t kSettingsTextLength = 79;

/// Where one program keeps its settings. Tests point these at a temporary folder.
struct RidgecalStorage {
    std::filesystem::path settingsRead;  ///< Ridgecal.ini as read
    std::filesystem::path settingsWrite; ///< Ridgecal.ini as written
    std::filesystem::path userStore;     ///< the per-user store standing in for the registry
    std::string userKey;                 ///< key within it: the executable's name without extension

    /// Beside the executable, or in the per-user config folder where that is not writable.
    static RidgecalStorage forProgram(const std::string& executableName);
    /// Everything in `folder` (tests).
    static RidgecalStorage inFolder(const std::filesystem::path& folder,
                                    const std::string& userKey = "ridgecal");
};

/// The fields of the current form, as texts and list positions.
struct RidgecalSettings {
    int background = 0;           ///< "BgColor"
    int scaling = 0;              ///< "Scaling"
    int stripes = 0;              ///< "Stripes"
    ColourValue customColour = 0; ///< "BgColorValue"
    std::string width = "10", height = "1", stepLpi = "0.1", gaps = "0.1", startLpi = "60",
                printResolution = "300", stripNumber = "10";
};

/// The fields of the 1.0 form.
struct Ridgecal10Settings {
    int white = 1;    ///< "White": 0 White, 1 Green
    int bilinear = 1; ///< "Bilinear": 0 Bilinear, 1 By Neighbor
    int fifty = 1;    ///< "Fifty": 0 Thin, 1 Thick
    std::string width = "1", height = "1", stepLpi = "1", startLpi = "1", printResolution = "1",
                stripNumber = "1";
};

/// Reads the current form's keys; a missing file or key gives its default.
RidgecalSettings LoadRidgecalSettings(const std::filesystem::path& file);
/// Replaces the file with every key of the current form, in order.
bool SaveRidgecalSettings(const std::filesystem::path& file, const RidgecalSettings& settings);
/// Writes "BgColorValue" at once, keeping the other keys (read from `readFrom`).
bool StoreCustomColour(const std::filesystem::path& readFrom, const std::filesystem::path& writeTo,
                       ColourValue colour);
/// Reads "BgColorValue" again (0 when missing).
ColourValue LoadCustomColour(const std::filesystem::path& file);

/// The 1.0 keys: the first-start values when the file does not exist, else every key
/// with 1 or "1" for one that is missing.
Ridgecal10Settings LoadRidgecal10Settings(const std::filesystem::path& file);
/// Replaces the file with every key of the 1.0 form, in order.
bool SaveRidgecal10Settings(const std::filesystem::path& file, const Ridgecal10Settings& settings);

/// Compression list: position -> TIFF Compression value (None, LZW, Gzip, Packbits).
inline constexpr std::array<std::uint32_t, 4> kCompressionByPosition = {1, 5, 32946, 32773};
inline constexpr std::uint32_t kDefaultCompression = 5;
/// List position of a compression value; a value not in the list selects None.
int CompressionListPosition(std::uint32_t compression);
/// "TIFF Compression" from the per-user store, 5 when missing.
std::uint32_t LoadCompression(const RidgecalStorage& storage);
/// Writes "TIFF Compression" at once; false when it could not be stored.
bool StoreCompression(const RidgecalStorage& storage, std::uint32_t compression);

} // namespace ridgecal
