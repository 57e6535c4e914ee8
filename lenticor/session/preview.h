// SPDX-License-Identifier: MIT
// The preview pane's arithmetic and pixels: where a picture of w x h lands in a pane
// of cw x ch (scaled to fit, centred), and a FreeImage bitmap of any supported depth
// as plain RGB rows from the top, the one conversion a window needs before it wraps
// the rows in its own image type.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <vector>

namespace lenticor {

/// Where the picture is drawn in the pane's client area.
struct PreviewPlacement {
    int left = 0;
    int top = 0;
    int width = 0;          ///< drawn width: w x s, truncated
    int height = 0;         ///< drawn height: h x s, truncated
    bool stretched = false; ///< false when s is exactly 1 and the picture is copied 1:1
    bool operator==(const PreviewPlacement&) const = default;
};

/// s = min(cw / w, ch / h): the picture enlarged or reduced to fit, centred with
/// left = (cw - w s) / 2 and top = (ch - h s) / 2, truncated. Nothing to draw (all 0)
/// for an empty picture or pane. Integer arithmetic, so a side that fits the pane
/// exactly is never one pixel short.
PreviewPlacement PlacePreview(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight);

/// A picture as 8-bit red, green, blue bytes, rows from the top, no padding.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes; ///< width x height x 3
    const std::uint8_t* row(int y) const { return bytes.data() + static_cast<std::size_t>(y) * width * 3; }
    bool empty() const { return width <= 0 || height <= 0; }
};

/// The bitmap's pixels as RgbPicture: FreeImage's bottom-up rows turned top-down,
/// B,G,R(,A) bytes to R,G,B, palette pictures (8-bit grey among them) through their
/// palette, CMYK as (255 - C)(255 - K) / 255 and so on, rounded; other depths and pixel
/// types through FreeImage's conversion to 24 bits. Empty for no bitmap or one that
/// cannot be converted.
RgbPicture ToRgbPicture(FIBITMAP* bitmap);

} // namespace lenticor
