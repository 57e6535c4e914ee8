// SPDX-License-Identifier: MIT
// The 1.0 form of the generation: the whole picture in one FreeImage bitmap, strip 0
// at the bottom (FreeImage's scanline 0 is the bottom row), saved as TIFF at the end.
#include "render/generate_lpi_test.h"

#include "platform/replacement_file.h"
#include "render/render_label.h"
#include "render/strip_pattern.h"

#include <cstring>

namespace ridgecal {
namespace {

// Pixel access to a FreeImage bitmap of 1, 8 or 24 bits by (column, scanline), with
// the same colour rules as the band writer: grey keeps c3, a bit is set when c3 is not 0.
class FreeImagePixels {
public:
    explicit FreeImagePixels(FIBITMAP* bitmap) : bitmap_(bitmap), bpp_(FreeImage_GetBPP(bitmap)) {}

    Rgb GetPixel(std::int32_t x, std::int32_t scanline) const {
        const BYTE* line = FreeImage_GetScanLine(bitmap_, scanline);
        if (bpp_ == 1) {
            const std::uint8_t bit = (line[x >> 3] >> (7 - (x & 7))) & 1u;
            return {bit, bit, bit};
        }
        if (bpp_ == 8) return {line[x], line[x], line[x]};
        line += 3 * x;
        return {line[FI_RGBA_RED], line[FI_RGBA_GREEN], line[FI_RGBA_BLUE]};
    }
    void SetPixel(std::int32_t x, std::int32_t scanline, Rgb colour) {
        BYTE* line = FreeImage_GetScanLine(bitmap_, scanline);
        if (bpp_ == 1) {
            const auto mask = static_cast<BYTE>(0x80u >> (x & 7));
            line[x >> 3] = colour.b != 0 ? (line[x >> 3] | mask) : (line[x >> 3] & ~mask);
        } else if (bpp_ == 8) {
            line[x] = colour.b;
        } else {
            line += 3 * x;
            line[FI_RGBA_RED] = colour.r, line[FI_RGBA_GREEN] = colour.g, line[FI_RGBA_BLUE] = colour.b;
        }
    }
    void CopyScanline(std::int32_t from, std::int32_t to) {
        std::memcpy(FreeImage_GetScanLine(bitmap_, to), FreeImage_GetScanLine(bitmap_, from),
                    FreeImage_GetLine(bitmap_));
    }

private:
    FIBITMAP* bitmap_;
    unsigned bpp_;
};

int bitsPerPixel(ImageKind kind) {
    switch (kind) {
    case ImageKind::Bilevel:
        return 1;
    case ImageKind::Grey:
        return 8;
    case ImageKind::Rgb:
        return 24;
    }
    return 24;
}

// The label, drawn white on black, stands with its bottom-left pixel on the strip's
// bottom-left pixel. On White every label pixel is written (text black, the rest
// white); on Green only the text, in white. Rows above the strip are overwritten by
// the next strip; rows above the picture are cut.
void drawLabel(FreeImagePixels& picture, std::int32_t width, std::int32_t height, std::int32_t bottomScanline,
               std::int32_t stripHeight, double lpi, Background background, int displayDpiY) {
    const platform::FreeImageBitmap label = RenderLabel(StripLabelText(lpi), stripHeight / 3, displayDpiY);
    if (!label) return;
    const auto labelWidth = static_cast<std::int32_t>(FreeImage_GetWidth(label.get()));
    const auto labelHeight = static_cast<std::int32_t>(FreeImage_GetHeight(label.get()));
    for (std::int32_t labelScanline = 0; labelScanline < labelHeight; ++labelScanline) {
        const std::int32_t scanline = bottomScanline + labelScanline;
        if (scanline >= height) break;
        for (std::int32_t x = 0; x < labelWidth && x < width; ++x) {
            RGBQUAD pixel{};
            FreeImage_GetPixelColor(label.get(), static_cast<unsigned>(x),
                                    static_cast<unsigned>(labelScanline), &pixel);
            const bool text = pixel.rgbRed == 0; // the label bitmap is black text on white
            if (background == Background::White)
                picture.SetPixel(x, scanline, text ? kBlack : kWhite);
            else if (text)
                picture.SetPixel(x, scanline, kWhite);
        }
    }
}

void setPalette(FIBITMAP* bitmap) {
    RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    if (!palette) return;
    const unsigned entries = FreeImage_GetColorsUsed(bitmap);
    for (unsigned i = 0; i < entries; ++i) {
        const auto value = static_cast<BYTE>(entries == 2 ? i * 255 : i);
        palette[i] = RGBQUAD{value, value, value, 0};
    }
}

} // namespace

bool GenerateLpiTest10(const LpiTestParams& params, const std::filesystem::path& outputPath,
                       LpiTestCallbacks& callbacks) {
    if (const auto problem = CheckLpiTest(params, false)) {
        callbacks.message(*problem);
        return false;
    }
    platform::installFreeImageMessageHandler();
    const LpiTestGeometry g = ComputeGeometry(params, false);
    const double dpi = params.printResolution;
    const int bpp = bitsPerPixel(g.kind);
    platform::FreeImageBitmap picture(FreeImage_Allocate(g.width, g.height, bpp));
    platform::FreeImageBitmap patternBitmap(picture ? FreeImage_Allocate(g.width, 1, bpp) : nullptr);
    if (!picture || !patternBitmap) {
        callbacks.message("Couldn't create bitmap in memory. Bitmap is very large.");
        return false;
    }
    const auto dotsPerMetre = static_cast<unsigned>(RoundHalfAway(dpi * 100 / 2.54));
    FreeImage_SetDotsPerMeterX(picture.get(), dotsPerMetre);
    FreeImage_SetDotsPerMeterY(picture.get(), dotsPerMetre);
    FreeImagePixels pixels(picture.get()), pattern(patternBitmap.get());

    callbacks.setProgressRange(0, params.stripCount, 1);
    for (int strip = 0; strip < params.stripCount; ++strip) {
        const double stretch = BeginStrip(pattern, g.width, params, strip, callbacks);

        const std::int32_t bottom = strip * g.stripHeight;
        StretchPatternRow(pattern, 0, pixels, bottom, g.width, stretch, params, callbacks);
        for (std::int32_t scanline = bottom + 1; scanline < bottom + g.stripHeight; ++scanline)
            pixels.CopyScanline(bottom, scanline);
        drawLabel(pixels, g.width, g.height, bottom, g.stripHeight, StripLpi(params, strip),
                  params.background, callbacks.displayDpiY());
        callbacks.progressStep();
    }
    patternBitmap.reset();

    setPalette(picture.get());
    // Saved through a handle that checks every write: FreeImage's own file writer does not
    // notice a full disk, and a truncated file would replace the old one.
    platform::ReplacementFile output(outputPath);
    const bool saved = platform::ReplacementFile::replaceable(outputPath) && output.ready() &&
                       platform::saveToReplacementFile(picture.get(), FIF_TIFF, TIFF_DEFAULT, output) &&
                       output.commit();
    picture.reset();
    if (!saved) callbacks.message("Couldn't save the image.");
    callbacks.setProgressPosition(0);
    callbacks.status("Ready");
    return saved;
}

} // namespace ridgecal
