// SPDX-License-Identifier: MIT
// Picture files whose header declares far more than the file holds, made byte by byte
// (no library writes such files): the memory bombs of the format readers' tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hostile {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
inline void putBig16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
inline void putBig32(Bytes& b, std::size_t at, std::uint32_t v) {
    putBig16(b, at, v >> 16);
    putBig16(b, at + 2, v & 0xFFFF);
}

/// A run-length PCX of `width` x `height` at 24 bits (3 planes), `size` bytes long.
inline Bytes pcx(std::uint32_t width, std::uint32_t height, std::size_t size) {
    Bytes b(size, 0xC1); // runs of one byte
    std::fill(b.begin(), b.begin() + 128, 0);
    b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8;
    put16(b, 8, width - 1);
    put16(b, 10, height - 1);
    put16(b, 12, 72);
    put16(b, 14, 72);
    b[65] = 3;
    put16(b, 66, static_cast<std::uint32_t>((width + 1) & ~1u));
    put16(b, 68, 1);
    return b;
}

/// A Targa of `width` x `height` at 24 bits, run-length coded when `runs`, `size` bytes long.
inline Bytes targa(std::uint32_t width, std::uint32_t height, bool runs, std::size_t size) {
    Bytes b(size, 0xFF);
    std::fill(b.begin(), b.begin() + 18, 0);
    b[2] = runs ? 10 : 2;
    put16(b, 12, width);
    put16(b, 14, height);
    b[16] = 24;
    return b;
}

/// A GIF whose screen and first picture are `width` x `height`, with `dataBytes` bytes
/// of picture data.
inline Bytes gif(std::uint32_t width, std::uint32_t height, std::size_t dataBytes) {
    Bytes b{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x80, 0, 0};
    put16(b, 6, width);
    put16(b, 8, height);
    b.insert(b.end(), 6, 0); // a global table of 2 colours
    Bytes descriptor{0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(descriptor, 5, width);
    put16(descriptor, 7, height);
    b.insert(b.end(), descriptor.begin(), descriptor.end());
    b.push_back(2); // LZW minimum code size
    for (std::size_t left = dataBytes; left > 0;) {
        const std::size_t block = std::min<std::size_t>(left, 255);
        b.push_back(static_cast<std::uint8_t>(block));
        b.insert(b.end(), block, 0x44);
        left -= block;
    }
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

/// An uncompressed 24-bit BMP of `width` x `height`, `size` bytes long.
inline Bytes bmp(std::uint32_t width, std::uint32_t height, std::size_t size, std::uint16_t bits = 24,
                 std::uint32_t compression = 0) {
    Bytes b(size, 0x55);
    std::fill(b.begin(), b.begin() + 54, 0);
    b[0] = 'B', b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(size));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, width);
    put32(b, 22, height);
    put16(b, 26, 1);
    put16(b, 28, bits);
    put32(b, 30, compression);
    return b;
}

/// A PNG header of an RGB `width` x `height` picture, `size` bytes long.
inline Bytes png(std::uint32_t width, std::uint32_t height, std::size_t size) {
    Bytes b(size, 0);
    const std::uint8_t head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    std::copy(std::begin(head), std::end(head), b.begin());
    putBig32(b, 16, width);
    putBig32(b, 20, height);
    b[24] = 8, b[25] = 2;
    return b;
}

/// A baseline JPEG's frame header of a 3-colour `width` x `height` picture, `size` bytes long.
inline Bytes jpeg(std::uint32_t width, std::uint32_t height, std::size_t size) {
    Bytes b(size, 0);
    const std::uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17,   8, 0, 0,    0, 0,
                                 3,    1,    0x22, 0,    2, 0x11, 1, 3, 0x11, 1};
    std::copy(std::begin(head), std::end(head), b.begin());
    putBig16(b, 7, height);
    putBig16(b, 9, width);
    return b;
}

/// A little-endian TIFF of one uncompressed strip of `width` x `height` whose strip is
/// said to hold `stripBytes` bytes at offset 8 (the file itself is small), of
/// `samplesPerPixel` samples of `bitsPerSample` bits.
inline Bytes tiff(std::uint32_t width, std::uint32_t height, std::uint32_t stripBytes,
                  std::uint16_t bitsPerSample = 8, std::uint16_t samplesPerPixel = 1) {
    Bytes b{'I', 'I', 42, 0, 0, 0, 0, 0};
    const std::uint32_t directory = 8 + 64;
    put32(b, 4, directory);
    b.resize(directory, 0x80);
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t value;
    };
    const Entry entries[] = {
        {256, 4, width}, {257, 4, height},          {258, 3, bitsPerSample}, {259, 3, 1},         {262, 3, 1},
        {273, 4, 8},     {277, 3, samplesPerPixel}, {278, 4, height},        {279, 4, stripBytes}};
    b.resize(directory + 2 + 12 * std::size(entries) + 4, 0);
    put16(b, directory, static_cast<std::uint32_t>(std::size(entries)));
    std::size_t at = directory + 2;
    for (const Entry& e : entries) {
        put16(b, at, e.tag);
        put16(b, at + 2, e.type);
        put32(b, at + 4, 1);
        put32(b, at + 8, e.value);
        at += 12;
    }
    return b;
}

inline void write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace hostile
