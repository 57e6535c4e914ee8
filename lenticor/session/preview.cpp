// SPDX-License-Identifier: MIT
// Placement of the preview picture and its conversion to RGB rows.
#include "session/preview.h"

#include "tools/picture_rows.h"

#include <utility>

namespace lenticor {

PreviewPlacement PlacePreview(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || clientWidth <= 0 || clientHeight <= 0) return {};
    const long long w = pictureWidth, h = pictureHeight, cw = clientWidth, ch = clientHeight;
    PreviewPlacement placement;
    // s = cw / w when cw / w <= ch / h, else ch / h; offsets from the exact fractions.
    if (cw * h <= ch * w) {
        placement.width = clientWidth;
        placement.height = static_cast<int>(h * cw / w);
        placement.top = static_cast<int>((ch * w - h * cw) / (2 * w));
    } else {
        placement.height = clientHeight;
        placement.width = static_cast<int>(w * ch / h);
        placement.left = static_cast<int>((cw * h - w * ch) / (2 * h));
    }
    placement.stretched = placement.width != pictureWidth || placement.height != pictureHeight;
    return placement;
}

RgbPicture ToRgbPicture(FIBITMAP* bitmap) {
    const PictureRowReader reader(bitmap, true);
    if (!reader.valid()) return {};
    PictureRows rows;
    reader.read(0, reader.height(), rows);
    RgbPicture picture;
    picture.width = rows.width;
    picture.height = rows.rows;
    picture.bytes = std::move(rows.bytes);
    return picture;
}

} // namespace lenticor
