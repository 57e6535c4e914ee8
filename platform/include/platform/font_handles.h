// SPDX-License-Identifier: MIT
// Label faces for the programs that draw text into pictures themselves: fontconfig
// finds the face a family name asks for (or the metric-compatible face it substitutes),
// FreeType opens it, and both handles are owned here. Header only: the programs that
// draw labels link FreeType and fontconfig themselves.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace platform {

struct FreeTypeLibraryDeleter {
    void operator()(FT_Library library) const {
        if (library) FT_Done_FreeType(library);
    }
};
struct FreeTypeFaceDeleter {
    void operator()(FT_Face face) const {
        if (face) FT_Done_Face(face);
    }
};
struct FontPatternDeleter {
    void operator()(FcPattern* pattern) const {
        if (pattern) FcPatternDestroy(pattern);
    }
};

using FreeTypeLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FreeTypeLibraryDeleter>;
using FreeTypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FreeTypeFaceDeleter>;
using FontPattern = std::unique_ptr<FcPattern, FontPatternDeleter>;

/// A face file and the index of the face inside it.
struct FontFile {
    std::string path;
    int index = 0;
};

/// The regular upright face fontconfig chooses for `family`; an empty path when none.
inline FontFile findFontFile(const char* family) {
    FontPattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family)));
    if (!pattern) return {};
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FontPattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
    FontFile found{reinterpret_cast<const char*>(file), 0};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index);
    return found;
}

/// An open face with the FreeType library it lives in (the face goes first).
struct OpenFace {
    FreeTypeLibrary library;
    FreeTypeFace face;
};

/// The face of `family` (findFontFile) set to characters `pixelHeight` pixels high;
/// nullopt when there is no such face or FreeType refuses it.
inline std::optional<OpenFace> openFontFace(const char* family, int pixelHeight) {
    const FontFile font = findFontFile(family);
    FT_Library rawLibrary = nullptr;
    if (font.path.empty() || pixelHeight <= 0 || FT_Init_FreeType(&rawLibrary) != 0) return std::nullopt;
    OpenFace open{FreeTypeLibrary(rawLibrary), nullptr};
    FT_Face rawFace = nullptr;
    if (FT_New_Face(open.library.get(), font.path.c_str(), font.index, &rawFace) != 0) return std::nullopt;
    open.face.reset(rawFace);
    if (FT_Set_Pixel_Sizes(open.face.get(), 0, static_cast<FT_UInt>(pixelHeight)) != 0) return std::nullopt;
    return open;
}

} // namespace platform
