// SPDX-License-Identifier: MIT
// Header readers of the picture formats the programs decode, and the check made
// before any picture is decoded whole.
//
// The least file sizes follow from the best compression each format allows: PCX runs
// give at most 63 bytes for 2, Targa runs at most 128 pixels for one, deflate at most
// 1032 bytes for 1, an LZW code of GIF at most 4096 pixels for 12 bits, and Huffman-
// coded JPEG at least one bit for every block's DC coefficient.
#include "platform/picture_check.h"

#include "platform/input_file.h"
#include "platform/tiff_handles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// Random access to the bytes of an open regular file.
class FileBytes {
public:
    explicit FileBytes(const std::filesystem::path& path)
        : descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {}
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    bool open() const { return descriptor_ >= 0; }
    /// Reads exactly `count` bytes at `offset`; false when the file ends before.
    bool read(std::uint64_t offset, void* target, std::size_t count) const {
        auto* bytes = static_cast<char*>(target);
        while (count > 0) {
            const ssize_t got = ::pread(descriptor_, bytes, count, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            bytes += got;
            offset += static_cast<std::uint64_t>(got);
            count -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int descriptor_;
};

std::uint32_t little16(const std::uint8_t* p) {
    return p[0] | std::uint32_t{p[1]} << 8;
}
std::uint32_t little32(const std::uint8_t* p) {
    return little16(p) | little16(p + 2) << 16;
}
std::uint32_t big16(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 8 | p[1];
}
std::uint32_t big32(const std::uint8_t* p) {
    return big16(p) << 16 | big16(p + 2);
}
std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) {
    return a / b + (a % b != 0);
}

// Pixel counts and byte sizes are computed in 64 bits from sides of at most 32 bits:
// products of two sides and a small factor cannot overflow.
struct Reading {
    const FileBytes& file;
    std::uint64_t fileSize;
};

DeclaredPicture declared(std::uint64_t width, std::uint64_t height, std::uint64_t leastFileBytes,
                         std::uint64_t fileSize) {
    return DeclaredPicture{width, height, leastFileBytes <= fileSize};
}

std::optional<DeclaredPicture> readBmp(const Reading& in) {
    std::array<std::uint8_t, 34> h{};
    if (!in.file.read(0, h.data(), h.size()) || h[0] != 'B' || h[1] != 'M') return std::nullopt;
    const std::uint32_t dataOffset = little32(&h[10]);
    const std::uint32_t infoSize = little32(&h[14]);
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0;
    if (infoSize == 12) { // the OS/2 core header
        width = little16(&h[18]);
        height = little16(&h[20]);
        bits = little16(&h[24]);
    } else if (infoSize >= 40) {
        width = static_cast<std::int32_t>(little32(&h[18]));
        height = static_cast<std::int32_t>(little32(&h[22]));
        bits = little16(&h[28]);
        compression = little32(&h[30]);
    } else {
        return std::nullopt;
    }
    // A negative height is a picture stored top row first.
    const std::uint64_t w = static_cast<std::uint64_t>(width < 0 ? -width : width);
    const std::uint64_t ht = static_cast<std::uint64_t>(height < 0 ? -height : height);
    // Runs may skip pixels, so run-length pictures have no least size; but runs exist
    // only for 8 bits (RLE8) and 4 bits (RLE4), and the decoder reads the rows of any
    // other depth as plain ones, which are all in the file.
    const bool runs = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    const std::uint64_t least = runs ? 0 : dataOffset + (w * bits + 31) / 32 * 4 * ht;
    return declared(w, ht, least, in.fileSize);
}

std::optional<DeclaredPicture> readPcx(const Reading& in) {
    std::array<std::uint8_t, 128> h{};
    if (!in.file.read(0, h.data(), h.size()) || h[0] != 0x0A) return std::nullopt;
    const std::int64_t width = std::int64_t{little16(&h[8])} - little16(&h[4]) + 1;
    const std::int64_t height = std::int64_t{little16(&h[10])} - little16(&h[6]) + 1;
    if (width <= 0 || height <= 0) return std::nullopt; // a decoder would wrap these around
    const std::uint64_t planes = std::max<std::uint32_t>(h[65], 1);
    const std::uint64_t rowBytes = ceilDiv(static_cast<std::uint64_t>(width) * h[3] * planes, 8);
    const std::uint64_t pixelBytes = rowBytes * static_cast<std::uint64_t>(height);
    const std::uint64_t least = 128 + (h[2] == 1 ? ceilDiv(2 * pixelBytes, 63) : pixelBytes);
    return declared(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), least,
                    in.fileSize);
}

std::optional<DeclaredPicture> readTarga(const Reading& in) {
    std::array<std::uint8_t, 18> h{};
    if (!in.file.read(0, h.data(), h.size())) return std::nullopt;
    const std::uint8_t type = h[2];
    const bool runs = type == 9 || type == 10 || type == 11;
    if (!runs && type != 1 && type != 2 && type != 3) return std::nullopt;
    const std::uint64_t width = little16(&h[12]), height = little16(&h[14]);
    const std::uint64_t pixelBytes = ceilDiv(std::max<std::uint32_t>(h[16], 1), 8);
    const std::uint64_t colourMap = h[1] ? little16(&h[5]) * ceilDiv(h[7], 8) : 0;
    const std::uint64_t pixels = width * height;
    const std::uint64_t data = runs ? ceilDiv(pixels, 128) * (1 + pixelBytes) : pixels * pixelBytes;
    return declared(width, height, 18 + h[0] + colourMap + data, in.fileSize);
}

// Skips GIF data sub-blocks from `offset`; the offset after the terminator and the
// data bytes seen, or nullopt when the file ends first.
std::optional<std::uint64_t> skipSubBlocks(const Reading& in, std::uint64_t offset,
                                           std::uint64_t* dataBytes) {
    while (true) {
        std::uint8_t size = 0;
        if (!in.file.read(offset, &size, 1)) return std::nullopt;
        ++offset;
        if (size == 0) return offset;
        offset += size;
        if (dataBytes) *dataBytes += size;
    }
}

std::optional<DeclaredPicture> readGif(const Reading& in) {
    std::array<std::uint8_t, 13> h{};
    if (!in.file.read(0, h.data(), h.size()) ||
        std::string_view(reinterpret_cast<char*>(h.data()), 3) != "GIF")
        return std::nullopt;
    const std::uint64_t screenWidth = little16(&h[6]), screenHeight = little16(&h[8]);
    std::uint64_t offset = 13;
    if (h[10] & 0x80) offset += 3u << ((h[10] & 7) + 1);
    // Extensions come before the first picture; its descriptor gives the size a
    // decoder makes for it, its data sub-blocks what the file holds of it.
    while (true) {
        std::uint8_t block = 0;
        if (!in.file.read(offset, &block, 1)) return std::nullopt;
        if (block == 0x21) {
            const auto next = skipSubBlocks(in, offset + 2, nullptr);
            if (!next) return std::nullopt;
            offset = *next;
            continue;
        }
        if (block != 0x2C) return std::nullopt;
        std::array<std::uint8_t, 10> descriptor{};
        if (!in.file.read(offset, descriptor.data(), descriptor.size())) return std::nullopt;
        const std::uint64_t width = little16(&descriptor[5]), height = little16(&descriptor[7]);
        offset += 10;
        if (descriptor[9] & 0x80) offset += 3u << ((descriptor[9] & 7) + 1);
        std::uint64_t data = 0;
        if (!skipSubBlocks(in, offset + 1, &data)) return std::nullopt;
        // A full table makes 12-bit codes of up to 4096 pixels each: 2731 pixels a byte at most.
        const std::uint64_t framePixels = width * height;
        const bool held = framePixels <= data * 2731 + 4096;
        return DeclaredPicture{std::max(width, screenWidth), std::max(height, screenHeight), held};
    }
}

std::optional<DeclaredPicture> readPng(const Reading& in) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::array<std::uint8_t, 33> h{};
    if (!in.file.read(0, h.data(), h.size()) || !std::equal(kSignature, kSignature + 8, h.begin()) ||
        std::string_view(reinterpret_cast<char*>(&h[12]), 4) != "IHDR")
        return std::nullopt;
    const std::uint64_t width = big32(&h[16]), height = big32(&h[20]);
    static constexpr std::uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    const std::uint8_t colourType = h[25];
    const std::uint64_t channels = colourType < 7 ? kChannels[colourType] : 0;
    if (channels == 0) return std::nullopt;
    const std::uint64_t rowBytes = 1 + ceilDiv(width * channels * h[24], 8);
    return declared(width, height, 33 + ceilDiv(rowBytes * height, 1032), in.fileSize);
}

std::optional<DeclaredPicture> readJpeg(const Reading& in) {
    std::array<std::uint8_t, 2> start{};
    if (!in.file.read(0, start.data(), 2) || start[0] != 0xFF || start[1] != 0xD8) return std::nullopt;
    std::uint64_t offset = 2;
    std::uint64_t skipped = 0;
    while (true) {
        std::array<std::uint8_t, 4> marker{};
        if (!in.file.read(offset, marker.data(), marker.size())) return std::nullopt;
        if (marker[0] != 0xFF) {
            // Decoders step over stray bytes before a marker; a long stretch is no JPEG.
            if (++skipped > 65536) return std::nullopt;
            ++offset;
            continue;
        }
        const std::uint8_t code = marker[1];
        if (code == 0xFF) { // fill byte
            ++offset;
            continue;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) { // markers without a segment
            offset += 2;
            continue;
        }
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (!frame) {
            if (code == 0xD9 || code == 0xDA) return std::nullopt; // no frame before the data
            offset += 2 + big16(&marker[2]);
            continue;
        }
        std::array<std::uint8_t, 6> f{};
        if (!in.file.read(offset + 4, f.data(), f.size())) return std::nullopt;
        const std::uint64_t height = big16(&f[1]), width = big16(&f[3]);
        const std::uint32_t components = f[5];
        std::uint32_t hMax = 1, vMax = 1;
        for (std::uint32_t c = 0; c < components; ++c) {
            std::array<std::uint8_t, 3> spec{};
            if (!in.file.read(offset + 10 + 3 * c, spec.data(), spec.size())) return std::nullopt;
            hMax = std::max<std::uint32_t>(hMax, spec[1] >> 4);
            vMax = std::max<std::uint32_t>(vMax, spec[1] & 15);
        }
        // Arithmetic coding (C9-CB, CD-CF) has no least size per block.
        const bool arithmetic = code >= 0xC9;
        const std::uint64_t units = ceilDiv(width, 8 * std::min<std::uint32_t>(hMax, 4)) *
                                    ceilDiv(height, 8 * std::min<std::uint32_t>(vMax, 4));
        return declared(width, height, arithmetic ? 0 : offset + ceilDiv(units, 8), in.fileSize);
    }
}

std::optional<DeclaredPicture> readTiff(const std::filesystem::path& path, std::uint64_t fileSize,
                                        std::string* why) {
    const TiffFile tiff = TiffFile::open(path, "rm");
    if (!tiff) {
        if (why) *why = tiff.error(); // libtiff's words say what is wrong with the file
        return std::nullopt;
    }
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    // FreeImage's TIFF reader aborts on an assertion for packed samples (below 8 bits)
    // with more than one sample a pixel, a layout no real picture has.
    std::uint16_t bitsPerSample = 1, samplesPerPixel = 1;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    if (bitsPerSample < 8 && samplesPerPixel > 1) {
        if (why)
            *why = path.string() + ": " + std::to_string(samplesPerPixel) + " samples of " +
                   std::to_string(bitsPerSample) + " bits a pixel cannot be decoded";
        return std::nullopt;
    }
    // Every strip or tile a decoder reads must lie inside the file.
    bool held = true;
    const std::uint32_t pieces =
        TIFFIsTiled(tiff.get()) ? TIFFNumberOfTiles(tiff.get()) : TIFFNumberOfStrips(tiff.get());
    for (std::uint32_t piece = 0; piece < pieces && held; ++piece) {
        int failed = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff.get(), piece, &failed);
        const std::uint64_t count = TIFFGetStrileByteCountWithErr(tiff.get(), piece, &failed);
        held = !failed && offset <= fileSize && count <= fileSize - offset;
    }
    return DeclaredPicture{width, height, held};
}

std::optional<DeclaredPicture> readWithFreeImage(const std::filesystem::path& path,
                                                 FREE_IMAGE_FORMAT format) {
    if (!FreeImage_FIFSupportsNoPixels(format)) return std::nullopt;
    const FreeImageBitmap header(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
    if (!header) return std::nullopt;
    return DeclaredPicture{FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()), true};
}

} // namespace

FREE_IMAGE_FORMAT pictureFormatOf(const std::filesystem::path& path) {
    if (!isRegularFile(path)) return FIF_UNKNOWN;
    const FileBytes file(path);
    std::array<std::uint8_t, 8> start{};
    if (!file.open() || !file.read(0, start.data(), 4)) return FIF_UNKNOWN;
    const auto startsWith = [&](std::initializer_list<std::uint8_t> signature) {
        return std::equal(signature.begin(), signature.end(), start.begin());
    };
    if (startsWith({'B', 'M'})) return FIF_BMP;
    if (startsWith({'G', 'I', 'F', '8'})) return FIF_GIF;
    if (startsWith({0x89, 'P', 'N', 'G'})) return FIF_PNG;
    if (startsWith({0xFF, 0xD8, 0xFF})) return FIF_JPEG;
    if (startsWith({'I', 'I', 42, 0}) || startsWith({'M', 'M', 0, 42}) || startsWith({'I', 'I', 43, 0}) ||
        startsWith({'M', 'M', 0, 43}))
        return FIF_TIFF;
    // PCX: the manufacturer byte, a known version and run-length or no encoding.
    if (start[0] == 0x0A && start[1] <= 5 && start[2] <= 1) return FIF_PCX;
    return FIF_UNKNOWN;
}

std::optional<DeclaredPicture> readDeclaredPicture(const std::filesystem::path& path,
                                                   FREE_IMAGE_FORMAT format, std::string* why) {
    const auto size = regularFileSize(path);
    if (!size) return std::nullopt;
    const FileBytes file(path);
    if (!file.open()) return std::nullopt;
    const Reading in{file, *size};
    switch (format) {
    case FIF_BMP:
        return readBmp(in);
    case FIF_PCX:
        return readPcx(in);
    case FIF_TARGA:
        return readTarga(in);
    case FIF_GIF:
        return readGif(in);
    case FIF_PNG:
        return readPng(in);
    case FIF_JPEG:
        return readJpeg(in);
    case FIF_TIFF:
        return readTiff(path, *size, why);
    default:
        return readWithFreeImage(path, format);
    }
}

std::string pictureDecodeRefusal(const std::filesystem::path& path, FREE_IMAGE_FORMAT format) {
    if (!isRegularFile(path)) return path.string() + ": not a regular file";
    std::string why;
    const auto picture = readDeclaredPicture(path, format, &why);
    if (!picture) return why.empty() ? path.string() + ": the picture's header cannot be read" : why;
    if (picture->width * picture->height > kMaxDecodedPixels)
        return "the picture declares " + std::to_string(picture->width) + " x " +
               std::to_string(picture->height) + " pixels, more than the " +
               std::to_string(kMaxDecodedPixels) + " a picture may have";
    if (!picture->heldByFile) return "the file is too short for the picture it declares";
    return {};
}

FreeImageBitmap decodePicture(const std::filesystem::path& path, FREE_IMAGE_FORMAT format, int flags,
                              std::string* failure) {
    const auto fail = [failure](std::string reason) {
        if (failure) *failure = std::move(reason);
        return FreeImageBitmap();
    };
    if (std::string refusal = pictureDecodeRefusal(path, format); !refusal.empty())
        return fail(std::move(refusal));
    // The thread's messages are only touched when asked for: a kit library must not
    // take thread-local storage of its own (it could no longer be unloaded).
    if (failure) takeFreeImageMessages(); // left over from earlier work on this thread
    FreeImageBitmap bitmap(FreeImage_Load(format, path.c_str(), flags));
    if (!bitmap && failure) *failure = takeFreeImageMessages();
    return bitmap;
}

} // namespace platform
