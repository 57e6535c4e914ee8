// SPDX-License-Identifier: MIT
#include "render/render_label.h"

#include "platform/font_handles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include FT_TRUETYPE_TABLES_H

namespace ridgecal {
namespace {

// What a font request of height 0 gets: 12 points on a standard display.
constexpr int kDefaultCharacterHeight = 16;

// Ascent and descent of the line cell in pixels: the font's Windows metrics when it
// has them (the cell a metric-compatible face was made to match), else FreeType's.
std::pair<int, int> cellMetrics(FT_Face face, int characterHeight) {
    // Scale from font units to pixels at the em height; for example a character height of 16 and
    // 2048 units per em give 0.0078125, so a Windows ascent of 1843 units becomes round(14.4) = 14
    // pixels.
    const double scale = static_cast<double>(characterHeight) / face->units_per_EM;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->usWinAscent)
        return {static_cast<int>(std::lround(os2->usWinAscent * scale)),
                static_cast<int>(std::lround(os2->usWinDescent * scale))};
    // FreeType's size metrics are 26.6 fixed point, so shifting by 6 gives whole pixels; the
    // descender is negative below the baseline, hence the negation.
    return {static_cast<int>(face->size->metrics.ascender >> 6),
            static_cast<int>(-(face->size->metrics.descender >> 6))};
}

void fillWhite(FIBITMAP* bitmap) {
    const unsigned height = FreeImage_GetHeight(bitmap), pitch = FreeImage_GetPitch(bitmap);
    // Every byte set to 0xff makes each 24-bit pixel white; the pitch includes FreeImage's row
    // padding, so the whole buffer is covered.
    std::memset(FreeImage_GetBits(bitmap), 0xff, static_cast<std::size_t>(height) * pitch);
}

void drawGlyph(FIBITMAP* bitmap, const FT_Bitmap& glyph, int left, int top) {
    const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    for (int gy = 0; gy < static_cast<int>(glyph.rows); ++gy) {
        const int y = top + gy;
        if (y < 0 || y >= height) continue;
        BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y); // scanline 0 is the bottom row
        const unsigned char* source = glyph.buffer + static_cast<std::ptrdiff_t>(gy) * glyph.pitch;
        for (int gx = 0; gx < static_cast<int>(glyph.width); ++gx) {
            const int x = left + gx;
            // Mono glyph rows pack eight pixels per byte, most significant bit first; pixels
            // falling outside the label are clipped rather than written.
            if (x < 0 || x >= width || !((source[gx >> 3] >> (7 - (gx & 7))) & 1)) continue;
            // All three bytes of the pixel become 0, which is black.
            std::memset(line + 3 * x, 0, 3);
        }
    }
}

} // namespace

int LabelCharacterHeight(int pointSize, int displayDpiY) {
    // For example 9 points on a 96 dpi display give 9 x 96 / 72 = 12 pixels.
    return static_cast<int>(std::lround(static_cast<double>(pointSize) * displayDpiY / 72.0));
}

platform::FreeImageBitmap RenderLabel(const std::string& text, int pointSize, int displayDpiY) {
    if (text.empty()) return {};
    int characterHeight = LabelCharacterHeight(pointSize, displayDpiY);
    // A zero or negative point size falls back to the default height.
    if (characterHeight <= 0) characterHeight = kDefaultCharacterHeight;

    const std::optional<platform::OpenFace> font = platform::openFontFace(kLabelFontFamily, characterHeight);
    if (!font) return {};
    const FT_Face face = font->face.get();

    constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO;
    long width = 0;
    // First pass only measures: the width is the sum of the 26.6 advances in whole pixels, and any
    // character that fails to load gives no label.
    for (const unsigned char ch : text) {
        if (FT_Load_Char(face, ch, kLoadFlags) != 0) return {};
        width += face->glyph->advance.x >> 6;
    }
    const auto [ascent, descent] = cellMetrics(face, characterHeight);
    // Refuses an empty bitmap before asking FreeImage to allocate it.
    if (width <= 0 || ascent + descent <= 0) return {};
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(static_cast<int>(width), ascent + descent, 24));
    if (!bitmap) return {};
    fillWhite(bitmap.get());

    int penX = 0;
    for (const unsigned char ch : text) {
        // Second pass renders with the same flags and advances as the first, so every glyph fits
        // the measured width; ascent minus bitmap_top places each glyph against a shared baseline.
        if (FT_Load_Char(face, ch, kLoadFlags | FT_LOAD_RENDER) != 0) return {};
        const FT_GlyphSlot glyph = face->glyph;
        // A glyph that is not a mono bitmap is not drawn, but the pen still advances past it.
        if (glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
            drawGlyph(bitmap.get(), glyph->bitmap, penX + glyph->bitmap_left, ascent - glyph->bitmap_top);
        penX += static_cast<int>(glyph->advance.x >> 6);
    }
    return bitmap;
}

} // namespace ridgecal
