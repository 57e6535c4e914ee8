// SPDX-License-Identifier: MIT
#include "engine/composition_preview.h"

#include "engine/checks.h"
#include "engine/layer_rendering.h"
#include "engine/layers.h"
#include "engine/raster.h"
#include "io/language.h"
#include "io/ui_service.h"

#include <algorithm>

namespace lumivex {
namespace {

// The preview always renders exactly two eye pictures per image set, so picture indices below run
// two per set (set s uses pictures 2s and 2s + 1), whatever the setting's view count.
constexpr int kEyes = 2;

// Plain mean of the three low bytes, truncated: bytes 30, 60 and 91 give 181 / 3 = 60, always
// within 0 .. 255.
int greyOf(std::uint32_t colour) {
    return static_cast<int>(((colour & 0xFFu) + ((colour >> 8) & 0xFFu) + ((colour >> 16) & 0xFFu)) / 3);
}

// Looks at each entry and at the entries in its `layers`, one level deep; the first CMYK one ends
// the search.
bool holdsCmyk(const std::vector<ImageEntry>& list) {
    for (const ImageEntry& entry : list) {
        if (entry.cmyk) return true;
        for (const ImageEntry& frame : entry.layers)
            if (frame.cmyk) return true;
    }
    return false;
}

} // namespace

// Expects 0 <= x < width and 0 <= y < height; pixels are packed three bytes each with no row
// padding.
std::uint32_t PreviewPicture::at(std::int64_t x, std::int64_t y) const {
    return loadPixel(pixels.data() + (y * width + x) * 3, 3);
}

std::vector<bool> previewImageSets(const std::vector<ImageEntry>& list) {
    std::vector<bool> animated;
    // Each set is the half-open index range first .. end of `list`, so an empty set yields false.
    for (const ImageSet& set : splitImageSets(list)) {
        const auto first = list.begin() + set.first;
        const auto end = list.begin() + set.end;
        animated.push_back(
            std::any_of(first, end, [](const ImageEntry& entry) { return entry.kind == kKindAnimation; }));
    }
    return animated;
}

std::optional<PreviewPicture> compositionPreview(std::vector<ImageEntry>& list,
                                                 const SettingsRecord& settings,
                                                 const PreviewRequest& request, UiService& ui) {
    // A rejected setup ends the preview before any layer is prepared; the check itself reports to
    // `ui`.
    if (!check3DSetup(settings.parallaxForward, settings.parallaxRear, settings.viewCount, ui).accepted)
        return std::nullopt;
    return renderCompositionPreview(list, settings, request, ui);
}

std::optional<PreviewPicture> renderCompositionPreview(std::vector<ImageEntry>& list,
                                                       const SettingsRecord& settings,
                                                       const PreviewRequest& request, UiService& ui) {
    const int views = settings.viewCount;
    // With fewer than two views there is nothing to pair, and `views` divides the shifts below.
    if (views < 2) return std::nullopt;
    if (prepareLayers(list, settings.layersMoveAnywhere != 0, ui) != 0) return std::nullopt;
    if (holdsCmyk(list)) {
        ui.message(LangString(919), LangString(152), Icon::Information);
        return std::nullopt;
    }
    // Counted after Prepare layers, so the set index is checked against the prepared list.
    const auto sets = static_cast<int>(splitImageSets(list).size());
    if (request.imageSet < 0 || request.imageSet >= sets || settings.outputWidth <= 0 ||
        settings.outputHeight <= 0)
        return std::nullopt;

    Geometry3D geometry;
    // The geometry is built for two views per set (N = 2 x sets) with no boost, not for the run's
    // view count.
    geometry.views = kEyes;
    geometry.sets = sets;
    geometry.lineScreen = settings.lineScreen;
    JobGeometry& job = geometry.job;
    job.B = 1;
    job.N = kEyes * sets;
    // The largest resolution at which the whole output fits the screen: screen 1920 x 1080 with
    // output 8 x 10 gives min(240, 108) = 108.
    job.resolution =
        std::min(request.screenWidth / settings.outputWidth, request.screenHeight / settings.outputHeight);
    // Divided by the real view count: parallax 1 at R 108 with 5 views gives 1 x 108 x 0.5 / 5 =
    // 10.8, rounded to 11.
    job.frontShift = roundHalf(settings.parallaxForward * job.resolution * 0.5 / views);
    job.rearShift = roundHalf(settings.parallaxRear * job.resolution * 0.5 / views);
    job.maxShift = std::max(job.frontShift, job.rearShift);
    // No rounding to whole lenticules here: width 8 at R 108 is 864 pixels.
    job.scaleW = job.widthPx = roundHalf(settings.outputWidth * job.resolution);
    job.scaleH = job.heightPx = roundHalf(settings.outputHeight * job.resolution);
    // A resolution that rounds the picture to nothing gives no preview rather than empty buffers.
    if (job.widthPx <= 0 || job.heightPx <= 0) return std::nullopt;

    // The requested view is clamped to 1 .. V and made 0-based: view 9 with 5 views shows frame
    // index 4.
    const FrameChoice frames{std::clamp(request.view, 1, views) - 1, views};
    std::vector<std::vector<std::uint8_t>> eyes;
    for (int eye = 0; eye < kEyes; ++eye) {
        const int picture = request.imageSet * kEyes + eye;
        std::vector<std::uint8_t>& pixels =
            eyes.emplace_back(static_cast<std::size_t>(job.widthPx * job.heightPx * 3), std::uint8_t{0});
        const Raster area{pixels.data(), static_cast<std::ptrdiff_t>(job.widthPx * 3), job.widthPx,
                          job.heightPx, 3};
        std::vector<LayerUse> layers = sceneLayers(list, geometry, {picture}, frames);
        // A failure in either eye discards the whole preview.
        if (renderLayersInMemory(layers, geometry, singleViewColumns(geometry, picture), area, ui) != 0)
            return std::nullopt;
    }

    PreviewPicture preview;
    preview.width = job.widthPx;
    preview.height = job.heightPx;
    // Same size and layout as the eye buffers, so the byte offset `at` addresses the same pixel in
    // all three.
    preview.pixels.resize(eyes[0].size());
    for (std::int64_t y = 0; y < preview.height; ++y) {
        for (std::int64_t x = 0; x < preview.width; ++x) {
            const std::size_t at = static_cast<std::size_t>((y * preview.width + x) * 3);
            const std::uint32_t first = loadPixel(eyes[0].data() + at, 3);
            const std::uint32_t second = loadPixel(eyes[1].data() + at, 3);
            std::uint32_t value = 0;
            if (request.type == PreviewType::Anaglyph) {
                const auto g1 = static_cast<std::uint32_t>(greyOf(first));
                const auto g2 = static_cast<std::uint32_t>(greyOf(second));
                // Low byte (red) takes the first eye's grey, the next two bytes take the second's:
                // greys 200 and 50 give 0x3232C8.
                value = g1 | g2 << 8 | g2 << 16;
            } else {
                // Odd rows (1, 3, ...) come from the second eye; row 0 and every even row from the
                // first.
                value = y % 2 == 1 ? second : first;
            }
            storePixel(preview.pixels.data() + at, value, 3);
        }
    }
    return preview;
}

} // namespace lumivex
