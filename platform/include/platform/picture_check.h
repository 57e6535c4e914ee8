// SPDX-License-Identifier: MIT
// Pictures are decoded whole only after their header has been read on its own: the
// size it declares must stay within the limit below, and the file must be long enough
// to hold that many pixels in its format, so that a tiny hostile file cannot make a
// decoder allocate gigabytes.
#pragma once

#include "platform/freeimage_handles.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// Most pixels of a picture any program decodes whole (views, GIF views, layers, the
/// pictures of a file list): 2^28, a 16384 x 16384 picture, 1 GiB at 4 bytes a pixel.
/// The programs hold several such pictures at once, so one must stay a fraction of a
/// desktop's memory; a view as large as a whole 1.2 x 1.2 m print at 300 ppi (14173 x
/// 14173 pixels) stays below it. Lumivex reads TIFF pictures row by row, where this
/// limit does not apply.
inline constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{1} << 28;

/// What the header of a picture file declares.
struct DeclaredPicture {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    /// False when the file is too short for that many pixels in its format, even at the
    /// best compression the format allows (or its strips lie past the end of the file).
    bool heldByFile = true;
};

/// The format named by the signature at the start of the picture file at `path`, among
/// BMP, PCX, GIF, PNG, JPEG and TIFF; FIF_UNKNOWN for anything else (Targa files carry
/// no signature) and for what is not a regular file. Used instead of FreeImage's own
/// detection, which runs the checks of every format it knows, some of which read and
/// write past their buffers on hostile files (found by fuzzing).
FREE_IMAGE_FORMAT pictureFormatOf(const std::filesystem::path& path);

/// The size the header of the file at `path` declares, read as `format` without
/// decoding any pixel; nullopt when the file is not a regular file or its header
/// cannot be read (with `why`, when given, set to the library's words where there are
/// any). BMP, PCX, Targa, GIF, PNG, JPEG and TIFF headers are read here; other formats
/// through FreeImage's header-only load where it has one.
std::optional<DeclaredPicture> readDeclaredPicture(const std::filesystem::path& path,
                                                   FREE_IMAGE_FORMAT format, std::string* why = nullptr);

/// Why the picture at `path` must not be decoded whole as `format`, in words for a
/// message that name the file or are the library's own (not a regular file, no
/// readable header, more pixels than kMaxDecodedPixels, a file too short for its
/// picture); empty when it may be.
std::string pictureDecodeRefusal(const std::filesystem::path& path, FREE_IMAGE_FORMAT format);

/// FreeImage_Load of `path` as `format` with `flags`, after pictureDecodeRefusal; a
/// header-only load (FIF_LOAD_NOPIXELS) is checked as well, as a format without one
/// decodes everything. Null on failure, with `failure` (when given) saying why: the
/// refusal or FreeImage's messages (takeFreeImageMessages, only called when given).
FreeImageBitmap decodePicture(const std::filesystem::path& path, FREE_IMAGE_FORMAT format, int flags,
                              std::string* failure = nullptr);

} // namespace platform
