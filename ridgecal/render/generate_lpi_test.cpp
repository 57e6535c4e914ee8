// SPDX-License-Identifier: MIT
// The current form of the generation: one band (strip + gap) at a time in the
// strip writer, each band written as one TIFF strip as soon as it is complete.
#include "render/generate_lpi_test.h"

#include "platform/replacement_file.h"
#include "render/render_label.h"
#include "render/strip_pattern.h"
#include "render/tiff_strip_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ridgecal {
namespace {

constexpr int kEdgeMarkerColumns = 3;
constexpr int kLabelLeft = 2 * kEdgeMarkerColumns;

std::int32_t truncatedResolution(double dpi) {
    return static_cast<std::int32_t>(
        std::clamp(std::trunc(dpi), 0.0, double{std::numeric_limits<std::int32_t>::max()}));
}

// Columns 0-2 red (black in grey and bilevel pictures), 3-5 white, over every row of the band.
void drawEdgeMarker(CTiffStripWriter& band, std::int32_t firstRow, std::int32_t rows) {
    const std::int32_t columns = std::min<std::int32_t>(kLabelLeft, band.width());
    for (std::int32_t row = firstRow; row < firstRow + rows; ++row)
        for (std::int32_t x = 0; x < columns; ++x)
            band.SetPixel(x, row, x < kEdgeMarkerColumns ? kMarkerRed : kWhite);
}

// The label goes in only when it is lower than the strip; what passes the right edge is cut.
void drawLabel(CTiffStripWriter& band, std::int32_t firstRow, std::int32_t stripHeight, double lpi,
               int displayDpiY) {
    const platform::FreeImageBitmap label = RenderLabel(StripLabelText(lpi), stripHeight / 3, displayDpiY);
    if (!label) return;
    const auto width = static_cast<std::int32_t>(FreeImage_GetWidth(label.get()));
    const auto height = static_cast<std::int32_t>(FreeImage_GetHeight(label.get()));
    if (height >= stripHeight) return;
    const std::int32_t columns = std::min(width, band.width() - kLabelLeft);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < columns; ++x) {
            RGBQUAD pixel{};
            FreeImage_GetPixelColor(label.get(), static_cast<unsigned>(x),
                                    static_cast<unsigned>(height - 1 - y), &pixel);
            band.SetPixel(x + kLabelLeft, firstRow + y, pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue);
        }
    }
}

} // namespace

bool GenerateLpiTest(const LpiTestParams& params, const std::filesystem::path& outputPath,
                     LpiTestCallbacks& callbacks) {
    if (const auto problem = CheckLpiTest(params)) {
        callbacks.message(*problem);
        return false;
    }
    platform::installFreeImageMessageHandler();
    const LpiTestGeometry g = ComputeGeometry(params);
    const double dpi = params.printResolution;
    const auto message = [&callbacks](const std::string& text) { callbacks.message(text); };

    // The picture is written under a temporary name and renamed into place when complete.
    platform::ReplacementFile output(outputPath);
    if (!platform::ReplacementFile::replaceable(outputPath) || !output.ready()) {
        message("Couldn't create image");
        message("Cannot create TIFF image!");
        return false;
    }
    bool created = false;
    CTiffStripWriter file(g.width, g.height, truncatedResolution(dpi), g.bandHeight, g.kind,
                          output.temporaryPath(), created, params.compression, message);
    if (!created) {
        message("Cannot create TIFF image!");
        file.Close();
        return false;
    }
    CTiffStripWriter pattern(g.width, 1, truncatedResolution(dpi), 1, g.kind, {}, created, params.compression,
                             message);
    if (!created) {
        message("Couldn't create bitmap in memory. Bitmap is too large.");
        file.Close(); // the unfinished file goes with `output`
        return false;
    }

    callbacks.setProgressRange(0, params.stripCount, 1);
    for (int strip = 0; strip < params.stripCount; ++strip) {
        const double stretch = BeginStrip(pattern, g.width, params, strip, callbacks);

        // Every row of a strip has the same colours, so the first row is computed and copied down.
        const std::int32_t firstRow = strip * g.bandHeight;
        StretchPatternRow(pattern, 0, file, firstRow, g.width, stretch, params, callbacks);
        for (std::int32_t row = firstRow + 1; row < firstRow + g.stripHeight; ++row)
            file.CopyRow(firstRow, row);
        for (std::int32_t row = firstRow + g.stripHeight; row < firstRow + g.bandHeight; ++row)
            file.FillRow(row, kWhite);
        drawEdgeMarker(file, firstRow, g.bandHeight);
        drawLabel(file, firstRow, g.stripHeight, StripLpi(params, strip), callbacks.displayDpiY());

        file.WriteStrip();
        callbacks.progressStep();
    }

    pattern.Close();
    const bool saved = file.Close() && output.commit();
    if (!saved) message("Couldn't save the image.");
    callbacks.setProgressPosition(0);
    callbacks.status("Ready");
    return saved;
}

} // namespace ridgecal
