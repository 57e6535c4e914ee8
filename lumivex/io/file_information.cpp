// SPDX-License-Identifier: MIT
#include "io/file_information.h"

#include "io/language.h"

#include <algorithm>

namespace lumivex {
namespace {

// Both sides must be under this for a picture to be shown directly or thumbnailed at once.
constexpr int kDirectLimit = 500;

} // namespace

FileInformation describeEntry(ImageEntry& entry, UiService& ui) {
    FileInformation info;
    info.fileName = entry.name;
    // Identified first so a separator is described without reading the file.
    entry.identify();
    if (entry.kind == kKindSeparator) {
        info.width = info.height = info.depth = info.colourMode = LangString(900);
        info.thumbnailText = LangString(904);
        return info;
    }
    // A failed read fills all four fields with the same error text.
    if (!entry.readInformation(ui)) {
        info.width = info.height = info.depth = info.colourMode = LangString(152);
        info.thumbnailText = LangString(905);
        return info;
    }
    info.width = std::to_string(entry.width);
    info.height = std::to_string(entry.height);
    info.depth = std::to_string(entry.bits);
    info.colourMode = LangString(entry.cmyk ? 902 : 901);
    info.alpha = entry.extraChannel ? LangString(903) : "";
    // Example: 499 x 499 counts as small; 500 x 10 does not.
    const bool small = entry.width < kDirectLimit && entry.height < kDirectLimit;
    // CMYK always gets only text, whatever its size; a large RGB picture waits for View.
    if (entry.cmyk) {
        info.thumbnailText = LangString(906);
    } else if (small) {
        info.mode = entry.extraChannel ? ThumbnailMode::Thumbnail : ThumbnailMode::Direct;
    } else {
        info.thumbnailText = LangString(907);
        info.viewEnabled = true;
    }
    return info;
}

// Fits the width first and, if the result is too tall, the height instead. Example: 400 x 200 into
// 100 x 100 gives 100 x 50; 200 x 400 gives 50 x 100. 64-bit products avoid overflow; any
// non-positive input gives 3 x 3.
ThumbnailSize fitThumbnail(int width, int height, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {3, 3};
    std::int64_t w = boxWidth;
    std::int64_t h = std::int64_t{height} * boxWidth / width;
    if (h > boxHeight) {
        h = boxHeight;
        w = std::int64_t{width} * boxHeight / height;
    }
    return {static_cast<int>(std::max<std::int64_t>(w, 3)), static_cast<int>(std::max<std::int64_t>(h, 3))};
}

bool makeThumbnail(const ImageEntry& picture, ThumbnailSize size, ImageEntry& thumbnail) {
    // Sizes under 2 are refused because the sampling divides by size - 1.
    if (!picture.locked() || size.width < 2 || size.height < 2 ||
        !thumbnail.create(size.width, size.height, 24))
        return false;
    const std::int64_t lastX = picture.width - 1, lastY = picture.height - 1;
    for (int i = 0; i < size.height; ++i) {
        // Row 0 and the last row map to the picture's first and last rows. Example: height 100,
        // thumbnail height 4 gives rows 0, 33, 66 and 99.
        const int y = static_cast<int>(i * lastY / (size.height - 1));
        for (int j = 0; j < size.width; ++j) {
            const int x = static_cast<int>(j * lastX / (size.width - 1));
            std::uint32_t value = picture.getPixelClamped(x, y);
            // Wider pixels hold blue, green, red, alpha in memory: make them a colour.
            if (picture.bits >= 32) value = (value >> 16 & 0xFF) | (value & 0xFF00) | (value & 0xFF) << 16;
            thumbnail.setPixel(j, i, value);
        }
    }
    return true;
}

} // namespace lumivex
