// SPDX-License-Identifier: MIT
// Composition preview of a 3D scene: the two eye views of one image set rendered
// at screen resolution, combined as a red/blue anaglyph or row-interlaced for
// displays that show alternate rows to each eye.
#pragma once

#include "io/image_entry.h"
#include "project/settings_record.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lumivex {

class UiService;

/// How the two eye views are combined.
enum class PreviewType {
    Anaglyph,   ///< "&Anaglyph (Red / Blue)": red from the first view, green and blue from the second
    Interlaced, ///< "&Interlaced": odd rows from the second view
};

/// What the preview shows.
struct PreviewRequest {
    int screenWidth = 1920;
    int screenHeight = 1080;
    int imageSet = 0; ///< 0-based image set (dialog 168)
    int view = 1;     ///< 1 .. V: the view whose animation frames are shown (dialog 169)
    PreviewType type = PreviewType::Anaglyph;
};

/// A picture of 24-bit pixels, top row first, stored as the program's bitmaps (blue, green, red).
struct PreviewPicture {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<std::uint8_t> pixels;
    /// Colour value (red + green x 256 + blue x 65536) at (x, y).
    std::uint32_t at(std::int64_t x, std::int64_t y) const;
};

/// What the choices before a preview depend on: one flag per image set of `list`, true
/// when the set holds an animation object (its frames differ by view, so a view is chosen).
std::vector<bool> previewImageSets(const std::vector<ImageEntry>& list);

/// The preview of `request` after the checks: Prepare layers, then the two views. Nothing
/// after a message, or for CMYK pictures.
std::optional<PreviewPicture> renderCompositionPreview(std::vector<ImageEntry>& list,
                                                       const SettingsRecord& settings,
                                                       const PreviewRequest& request, UiService& ui);

/// Renders the preview of `request` for the layers of `list` with the 3D settings of
/// `settings`: the 3D setup checks (145, 148, 147), Prepare layers, then two views at
/// R = min(screen width / W, screen height / H) with shifts floor(parallax x R x 0.5 / V
/// + 0.4999). Nothing after a message, or for CMYK pictures (the preview shows RGB only).
std::optional<PreviewPicture> compositionPreview(std::vector<ImageEntry>& list,
                                                 const SettingsRecord& settings,
                                                 const PreviewRequest& request, UiService& ui);

} // namespace lumivex
