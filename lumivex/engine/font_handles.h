// SPDX-License-Identifier: MIT
// Owners of the FreeType and fontconfig handles of the label text.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <type_traits>

namespace lumivex {

// Deleter for a unique_ptr owner. A null handle is skipped, so an empty owner calls nothing.
struct FreeTypeLibraryDeleter {
    void operator()(FT_Library library) const {
        if (library) FT_Done_FreeType(library);
    }
};
// FT_Done_FreeType also discards the library's faces, so a face owner must be destroyed before the
// library owner it came from.
struct FreeTypeFaceDeleter {
    void operator()(FT_Face face) const {
        if (face) FT_Done_Face(face);
    }
};
// Releases the pattern through FcPatternDestroy when its owner goes; null is skipped.
struct FontPatternDeleter {
    void operator()(FcPattern* pattern) const {
        if (pattern) FcPatternDestroy(pattern);
    }
};

using FreeTypeLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FreeTypeLibraryDeleter>;
using FreeTypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FreeTypeFaceDeleter>;
using FontPattern = std::unique_ptr<FcPattern, FontPatternDeleter>;

} // namespace lumivex
