// SPDX-License-Identifier: MIT
// On x86-64 the 3-byte shuffles run on SSSE3 byte shuffles, which every x86-64 processor
// of the last fifteen years has (older ones, and other processors, take the plain loops).
// The compiler does not find these itself: a 3-byte pixel straddles vector lanes.
#include "io/pixel_shuffles.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace lumivex {
namespace {

#if defined(__x86_64__)
bool haveByteShuffles() {
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

// Which byte of a 3-byte pixel run lands at `byte` when the first and third bytes of
// every pixel trade places.
constexpr int swappedSourceOf(int byte) {
    return byte % 3 == 1 ? byte : byte % 3 == 0 ? byte + 2 : byte - 2;
}

// Sixteen pixels are 48 bytes, three vectors: each output vector gathers its bytes from
// the input vectors beside it. [output vector][input vector][byte]: the byte of the
// input vector that lands there, or -128 (zero) where that input gives nothing.
struct BlockShuffles {
    alignas(16) std::int8_t index[3][3][16];
};

constexpr BlockShuffles makeBlockShuffles() {
    BlockShuffles shuffles{};
    for (int out = 0; out < 3; ++out)
        for (int in = 0; in < 3; ++in)
            for (int b = 0; b < 16; ++b) {
                const int source = swappedSourceOf(out * 16 + b);
                shuffles.index[out][in][b] = static_cast<std::int8_t>(source / 16 == in ? source % 16 : -128);
            }
    return shuffles;
}

constexpr BlockShuffles kBlockShuffles = makeBlockShuffles();

// Whole blocks of 16 pixels; returns the pixels done.
[[gnu::target("ssse3")]] std::int64_t copySwappingBlocks(std::uint8_t* target, const std::uint8_t* source,
                                                         std::int64_t width) {
    const auto* shuffles = reinterpret_cast<const __m128i*>(kBlockShuffles.index);
    std::int64_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const auto* from = reinterpret_cast<const __m128i*>(source + x * 3);
        auto* to = reinterpret_cast<__m128i*>(target + x * 3);
        // All three are loaded before any is stored, so a block may be swapped in place.
        const __m128i in[3] = {_mm_loadu_si128(from), _mm_loadu_si128(from + 1), _mm_loadu_si128(from + 2)};
        for (int out = 0; out < 3; ++out) {
            __m128i gathered = _mm_setzero_si128();
            for (int i = std::max(out - 1, 0); i <= std::min(out + 1, 2); ++i)
                gathered =
                    _mm_or_si128(gathered, _mm_shuffle_epi8(in[i], _mm_load_si128(shuffles + out * 3 + i)));
            _mm_storeu_si128(to + out, gathered);
        }
    }
    return x;
}

// Four pixels at a time from one 16-byte load, which reaches four bytes past them: the
// loop stops while six pixels (18 bytes) remain. Returns the pixels done.
[[gnu::target("ssse3")]] std::int64_t unpackInFours(const std::uint8_t* pixels, std::uint32_t* values,
                                                    std::int64_t count) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -128, 5, 4, 3, -128, 8, 7, 6, -128, 11, 10, 9, -128);
    std::int64_t i = 0;
    for (; i + 6 <= count; i += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values + i), _mm_shuffle_epi8(bytes, order));
    }
    return i;
}
#endif

std::int64_t copySwappingFast(std::uint8_t* target, const std::uint8_t* source, std::int64_t width) {
#if defined(__x86_64__)
    if (haveByteShuffles()) return copySwappingBlocks(target, source, width);
#endif
    (void)target, (void)source, (void)width;
    return 0;
}

std::int64_t unpackFast(const std::uint8_t* pixels, std::uint32_t* values, std::int64_t count) {
#if defined(__x86_64__)
    if (haveByteShuffles()) return unpackInFours(pixels, values, count);
#endif
    (void)pixels, (void)values, (void)count;
    return 0;
}

} // namespace

void copySwappingFirstAndThird(std::uint8_t* target, const std::uint8_t* source, std::int64_t width,
                               int bytesPerPixel) {
    std::int64_t x = bytesPerPixel == 3 ? copySwappingFast(target, source, width) : 0;
    for (; x < width; ++x) {
        const std::uint8_t* from = source + x * bytesPerPixel;
        std::uint8_t* to = target + x * bytesPerPixel;
        const std::uint8_t first = from[0];
        if (to != from) std::memcpy(to, from, static_cast<std::size_t>(bytesPerPixel));
        to[0] = to[2];
        to[2] = first;
    }
}

void unpackDibPixels(const std::uint8_t* pixels, std::uint32_t* values, std::int64_t count) {
    for (std::int64_t i = unpackFast(pixels, values, count); i < count; ++i) {
        const std::uint8_t* p = pixels + i * 3;
        values[i] = p[2] | (p[1] << 8) | (std::uint32_t{p[0]} << 16);
    }
}

} // namespace lumivex
