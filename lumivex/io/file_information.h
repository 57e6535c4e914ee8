// SPDX-License-Identifier: MIT
// What the File Information window shows for a list entry: the four fields, the
// alpha note, how the thumbnail is drawn, and the thumbnail itself (nearest
// sampling into the box, keeping the shape). The window reads its own copy of the
// picture, so the list entry never keeps the pixels of a look.
#pragma once

#include "io/image_entry.h"

#include <string>

namespace lumivex {

class UiService;

/// How the thumbnail area is filled.
enum class ThumbnailMode {
    Text,      ///< only thumbnailText (separator, error, CMYK, large picture until View)
    Direct,    ///< the picture drawn as it is (RGB, no alpha, under 500 x 500)
    Thumbnail, ///< a 24-bit thumbnail built at once (RGB with alpha, under 500 x 500)
};

struct FileInformation {
    std::string fileName;
    std::string width, height, depth, colourMode; ///< "-NA-" for separators, "ERROR!" on error
    std::string alpha;                            ///< "alpha" with an extra channel, else ""
    std::string thumbnailText;
    ThumbnailMode mode = ThumbnailMode::Text;
    bool viewEnabled = false; ///< "&View" builds the thumbnail of a large RGB picture
};

/// Reads the entry's information and describes it.
FileInformation describeEntry(ImageEntry& entry, UiService& ui);

/// Size of a thumbnail of a width x height picture fitted into the box, at least 3 x 3.
struct ThumbnailSize {
    int width;
    int height;
};
ThumbnailSize fitThumbnail(int width, int height, int boxWidth, int boxHeight);

/// A 24-bit thumbnail of a loaded picture: pixel (j, i) from picture pixel
/// (j x (w - 1) / (tw - 1), i x (h - 1) / (th - 1)). False when it cannot be made.
bool makeThumbnail(const ImageEntry& picture, ThumbnailSize size, ImageEntry& thumbnail);

/// Reads the picture `name` and makes what the thumbnail area draws: for Direct the
/// picture itself, else its 24-bit thumbnail fitted into the box. False when the
/// picture cannot be read (the area then says so).
bool loadPreview(const std::string& name, ThumbnailMode mode, int boxWidth, int boxHeight, UiService& ui,
                 ImageEntry& preview);

} // namespace lumivex
