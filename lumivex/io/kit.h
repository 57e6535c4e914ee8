// SPDX-License-Identifier: MIT
// The format kit: one shared library per picture format, loaded by name for each
// call (beside the executable first, then through the loader's search) and
// unloaded after it.
//
// Call contract of every kit library (C linkage):
//   void* GetFileInformation(const char* path);
//     a block holding a BITMAPINFOHEADER (width at 4, height at 8, bit count at 14,
//     a 16-bit colour-model code at 24 whose value 5 means CMYK) and the palette;
//   void* ReadGraphicFile(const char* path);
//     a packed DIB: header, palette, rows bottom first, each 4-byte padded.
// Both return null on failure; the caller releases a block with std::free.
// tiflib32 also exports
//   int WriteTIFFFile(const char* path, const void* packedDib, double xResolution,
//                     double yResolution, unsigned char noCompression,
//                     const char* software, const char* artist);
// which writes an upright TIFF and returns 0 on failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

using KitInformationFunction = void* (*)(const char* path);
using KitReadFunction = void* (*)(const char* path);
using KitWriteTiffFunction = int (*)(const char* path, const void* packedDib, double xResolution,
                                     double yResolution, unsigned char noCompression, const char* software,
                                     const char* artist);

inline constexpr const char* kKitInformationEntry = "GetFileInformation";
inline constexpr const char* kKitReadEntry = "ReadGraphicFile";
inline constexpr const char* kKitWriteTiffEntry = "WriteTIFFFile";

/// File name of the kit library of a picture kind 0-6 ("tiflib32.so"), "" otherwise.
std::string kitLibraryName(int kind);

/// Header and palette of a picture as the kit reports them.
struct KitInformation {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    bool cmyk = false;
};

/// GetFileInformation of the kind's library. Message 220 when the library cannot be
/// opened; nullopt on any failure (missing entry point, no block, a block whose
/// header is impossible).
std::optional<KitInformation> kitGetFileInformation(int kind, const std::string& path, UiService& ui);
/// ReadGraphicFile of the kind's library: the packed DIB, checked against its own
/// header before it is trusted; nullopt on failure (message 220 as above).
std::optional<std::vector<std::uint8_t>> kitReadGraphicFile(int kind, const std::string& path, UiService& ui);
/// WriteTIFFFile of tiflib32. False on failure (message 220 when the library is missing).
bool kitWriteTiffFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& packedDib,
                      double xResolution, double yResolution, bool noCompression, const std::string& software,
                      const std::string& artist, UiService& ui);

} // namespace lumivex
