// SPDX-License-Identifier: MIT
#include "io/kit.h"

#include "io/language.h"
#include "io/picture_format.h"
#include "io/ui_service.h"
#include "platform/shared_library.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>

namespace lumivex {
namespace {

// Every kit block is released with std::free, as the kit's call contract requires, so a KitBlock
// frees it on every return path, including the early ones.
struct BlockDeleter {
    void operator()(void* block) const { std::free(block); }
};
using KitBlock = std::unique_ptr<void, BlockDeleter>;

// A kit block is trusted only as far as the allocation really reaches.
std::size_t blockCapacity(const KitBlock& block) {
    // A null block reports 0 bytes, so every later size check against it fails. A real block
    // reports the usable size of its allocation.
    return block ? ::malloc_usable_size(block.get()) : 0;
}

// When the library cannot be opened, the person sees message 220 naming the file, with caption
// 221. The empty library is still returned, so each caller must test it.
platform::SharedLibrary openKitLibrary(const std::string& fileName, UiService& ui) {
    auto library = platform::SharedLibrary::open(fileName);
    if (!library) ui.message(LangFormat(220, {fileName}), LangString(221), Icon::Warning);
    return library;
}

// Loads the kind's library, calls `entry` with the path, unloads the library.
KitBlock callKit(int kind, const std::string& path, const char* entry, UiService& ui) {
    // A kind outside 0-6 gets an empty name and no library is tried, which yields an empty block
    // just like any other failure.
    const std::string fileName = kitLibraryName(kind);
    if (fileName.empty()) return {};
    const auto library = openKitLibrary(fileName, ui);
    if (!library) return {};
    const auto function = library.function<KitReadFunction>(entry);
    // A library without the entry point gives an empty block rather than a call.
    if (!function) return {};
    return KitBlock(function(path.c_str()));
}

// The header is copied out with memcpy rather than read in place, and only after the allocation is
// known to hold a whole header.
std::optional<BitmapInfoHeader> blockHeader(const KitBlock& block) {
    if (blockCapacity(block) < sizeof(BitmapInfoHeader)) return std::nullopt;
    BitmapInfoHeader header;
    std::memcpy(&header, block.get(), sizeof header);
    return header;
}

} // namespace

std::string kitLibraryName(int kind) {
    static constexpr const char* kNames[] = {"tiflib32", "giflib32", "pcxlib32", "bmplib32",
                                             "tgalib32", "pnglib32", "jpglib32"};
    // For example, kind 0 gives "tiflib32.so" and kind 7 gives "".
    if (kind < 0 || kind >= static_cast<int>(std::size(kNames))) return {};
    return std::string(kNames[kind]) + ".so";
}

std::optional<KitInformation> kitGetFileInformation(int kind, const std::string& path, UiService& ui) {
    const KitBlock block = callKit(kind, path, kKitInformationEntry, ui);
    const auto header = blockHeader(block);
    // A block whose header has no area, or a bit count of 0 or above 64, counts as a failure.
    if (!header || header->width <= 0 || header->height <= 0 || header->bitCount == 0 ||
        header->bitCount > 64)
        return std::nullopt;
    std::uint16_t colourModel = 0;
    // Offset 24 lies inside the header length that blockHeader has already checked.
    std::memcpy(&colourModel, static_cast<const std::uint8_t*>(block.get()) + 24, sizeof colourModel);
    return KitInformation{header->width, header->height, header->bitCount, colourModel == kColorModelCmyk};
}

std::optional<std::vector<std::uint8_t>> kitReadGraphicFile(int kind, const std::string& path,
                                                            UiService& ui) {
    const KitBlock block = callKit(kind, path, kKitReadEntry, ui);
    const auto header = blockHeader(block);
    if (!header) return std::nullopt;
    // A negative size marks a header that describes an impossible DIB. A positive size must still
    // fit inside the allocation before any byte is copied, and the copy outlives the block, which
    // is freed on return.
    const std::int64_t size = packedDibSize(*header);
    if (size < 0 || static_cast<std::uint64_t>(size) > blockCapacity(block)) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(block.get());
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

bool kitWriteTiffFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& packedDib,
                      double xResolution, double yResolution, bool noCompression, const std::string& software,
                      const std::string& artist, UiService& ui) {
    const auto library = openKitLibrary(kitLibraryName(kKindTif), ui);
    if (!library) return false;
    const auto write = library.function<KitWriteTiffFunction>(kKitWriteTiffEntry);
    // The DIB must hold at least a header. The kit reports success as non-zero.
    if (!write || packedDib.size() < sizeof(BitmapInfoHeader)) return false;
    return write(path.c_str(), packedDib.data(), xResolution, yResolution, noCompression ? 1 : 0,
                 software.c_str(), artist.c_str()) != 0;
}

} // namespace lumivex
