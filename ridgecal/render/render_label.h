// SPDX-License-Identifier: MIT
// RenderLabel: the text of a strip label as a 24-bit bitmap exactly as large as the
// text, black on white, in "Courier New" (through fontconfig, a metric-compatible
// monospaced face such as Liberation Mono).
#pragma once

#include <platform/freeimage_handles.h>
#include <string>

namespace ridgecal {

/// Family asked of fontconfig for labels.
inline constexpr const char* kLabelFontFamily = "Courier New";

/// Character height in pixels of `pointSize` on a display of `displayDpiY`:
/// round(points x dpi / 72); 0 asks for the font's default size.
int LabelCharacterHeight(int pointSize, int displayDpiY);

/// The text as one line: width = sum of the advances, height = the font's ascent plus
/// descent at a character (em) height of LabelCharacterHeight(). Glyphs are drawn
/// without anti-aliasing, so every pixel is pure black or pure white and reads the
/// same in bilevel, grey and RGB pictures. Row 0 of the FreeImage bitmap is the bottom
/// row. Null when no font is found or the text is empty.
platform::FreeImageBitmap RenderLabel(const std::string& text, int pointSize, int displayDpiY = 96);

} // namespace ridgecal
