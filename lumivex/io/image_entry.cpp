// SPDX-License-Identifier: MIT
#include "io/image_entry.h"
#include "io/pixel_shuffles.h"

#include "io/kit.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace lumivex {
namespace {

// The 16-colour palette every 4-bit picture made by the program starts with.
constexpr std::uint32_t kDefault4BitPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                   0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Averages each of the four bytes on its own, truncating, so no carry reaches the next channel.
// Example: bytes 0xFF and 0x01 average to 0x80.
std::uint32_t averageBytes(std::uint32_t a, std::uint32_t b) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
    return result;
}

} // namespace

void ImageEntry::identify() {
    kind = identifyKind(name);
    // Sets error for an unrecognised kind but never clears one.
    if (kind == kKindUnrecognised) error = 1;
}

bool ImageEntry::readInformation(UiService& ui) {
    // With pixels already held, format fields came from lock(), and the stored error is the
    // answer.
    if (!dib.empty()) return error == 0;
    identify();
    // Separators and animations have no file information to read.
    if (kind == kKindSeparator || kind == kKindAnimation) return error == 0;
    // Clears the format and marks an error; returns false so callers can return it directly.
    auto clear = [this] {
        width = height = shape = bits = bytesPerPixel = extraChannel = cmyk = stride = 0;
        error = 1;
        return false;
    };
    if (kind == kKindUnrecognised || name.size() > kMaxNameLength) return clear();
    const auto info = kitGetFileInformation(kind, name, ui);
    if (!info) return clear();
    // setColourModel must follow setFormat because it uses bytesPerPixel.
    setFormat(info->width, info->height, normaliseBitCount(info->bitCount));
    setColourModel(info->cmyk);
    error = 0;
    return true;
}

// Order: information, then the file's pixels, then lock(); an entry that already has pixels is
// only relocked.
bool ImageEntry::load(UiService& ui) {
    if (!readInformation(ui)) return false;
    if (!dib.empty()) return lock();
    if (kind == kKindSeparator || kind == kKindAnimation) return true;
    auto block = kitReadGraphicFile(kind, name, ui);
    if (!block) {
        error = 1;
        return false;
    }
    dib = std::move(*block);
    // A block lock() refuses is dropped, so a malformed image is never kept.
    if (!lock()) {
        dib.clear();
        error = 1;
        return false;
    }
    return true;
}

bool ImageEntry::lock() {
    // Cleared first so any failed check leaves the entry unlocked.
    locked_ = false;
    if (dib.size() < sizeof(BitmapInfoHeader)) return false;
    BitmapInfoHeader h;
    std::memcpy(&h, dib.data(), sizeof h);
    const std::int64_t size = packedDibSize(h);
    if (size < 0 || static_cast<std::uint64_t>(size) > dib.size()) return false;
    // Indexed formats use colorsUsed, or the full palette when it is 0; deeper formats have none.
    paletteCount_ =
        h.bitCount <= 8 ? static_cast<int>(h.colorsUsed ? h.colorsUsed : paletteEntries(h.bitCount)) : 0;
    // Pixels follow a 40-byte header and 4 bytes per palette colour. Example: 8 bits with 256
    // colours puts them at 1064.
    pixelOffset_ = 40 + std::int64_t{paletteCount_} * 4;
    setFormat(h.width, h.height, h.bitCount);
    // Row accesses are bounded by this height from the header.
    dibHeight_ = h.height;
    locked_ = true;
    return true;
}

void ImageEntry::unlock() {
    locked_ = false;
}

void ImageEntry::setFormat(int newWidth, int newHeight, int newBits) {
    width = newWidth;
    height = newHeight;
    bits = newBits;
    // Rounds up: 1-bit gives 1 byte, 24-bit gives 3.
    bytesPerPixel = (bits + 7) / 8;
    stride = static_cast<std::int32_t>(dibStride(width, bits));
    // Height per 1000 of width, truncated: 300 wide and 200 high gives 666.
    shape = static_cast<std::int32_t>(static_cast<std::int64_t>(height) * 1000 / width);
}

void ImageEntry::setColourModel(bool isCmyk) {
    cmyk = isCmyk ? 1 : 0;
    // Bytes beyond the colour channels count as an extra channel: 32-bit RGB has one, 32-bit CMYK
    // none.
    extraChannel = bytesPerPixel > (cmyk ? 4 : 3) ? 1 : 0;
}

bool ImageEntry::create(int newWidth, int newHeight, int bitCount,
                        const std::vector<std::uint32_t>& newPalette) {
    // The old image is dropped first, so a failure leaves the entry empty with error set.
    unlock();
    dib.clear();
    const int normalised = normaliseBitCount(bitCount);
    BitmapInfoHeader h{};
    h.size = 40;
    h.width = newWidth;
    h.height = newHeight;
    h.planes = 1;
    h.bitCount = static_cast<std::uint16_t>(normalised);
    // A full palette count lets lock() find paletteCount_ and the pixel offset.
    h.colorsUsed = h.colorsImportant = static_cast<std::uint32_t>(paletteEntries(normalised));
    const std::int64_t size = packedDibSize(h);
    if (size < 0) {
        error = 1;
        return false;
    }
    // An allocation failure is reported through error instead of an exception.
    try {
        dib.assign(static_cast<std::size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        dib = {};
        error = 1;
        return false;
    }
    std::memcpy(dib.data(), &h, sizeof h);
    // lock() must come before setPalette, which does nothing unless locked.
    lock();
    if (normalised == 1)
        setPalette({0x000000, 0xFFFFFF});
    else if (normalised == 4)
        setPalette({std::begin(kDefault4BitPalette), std::end(kDefault4BitPalette)});
    else if (normalised == 8)
        setPalette(newPalette);
    cmyk = 0;
    extraChannel = 0;
    error = 0;
    return true;
}

void ImageEntry::setPalette(const std::vector<std::uint32_t>& colours) {
    if (!locked()) return;
    // At most paletteCount_ colours are written; extra ones are ignored and missing entries stay
    // zero.
    const std::size_t count = std::min<std::size_t>(colours.size(), static_cast<std::size_t>(paletteCount_));
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* entry = dib.data() + 40 + i * 4;
        entry[0] = static_cast<std::uint8_t>(colours[i]);       // blue
        entry[1] = static_cast<std::uint8_t>(colours[i] >> 8);  // green
        entry[2] = static_cast<std::uint8_t>(colours[i] >> 16); // red
        entry[3] = 0;
    }
}

// No bounds checks: callers clamp or check x and y. A palette index beyond the palette reads as 0.
std::uint32_t ImageEntry::readPixelAt(int x, int y) const {
    const std::uint8_t* row = dibRow(y);
    auto paletteColour = [this](unsigned index) -> std::uint32_t {
        if (static_cast<int>(index) >= paletteCount_) return 0;
        const std::uint8_t* entry = dib.data() + 40 + index * 4;
        return entry[2] | (entry[1] << 8) | (std::uint32_t{entry[0]} << 16);
    };
    switch (bits) {
    case 1:
        // The most significant bit is the leftmost pixel. Example: x = 10 reads byte 1, bit 5.
        return paletteColour((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4:
        // An even x is the high nibble, an odd x the low one.
        return paletteColour((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
    case 8:
        return paletteColour(row[x]);
    case 24: {
        const std::uint8_t* p = row + x * 3;
        return p[2] | (p[1] << 8) | (std::uint32_t{p[0]} << 16);
    }
    default: {
        // 32-bit and wider pixels: the first four bytes as they lie in memory.
        const std::uint8_t* p = row + static_cast<std::int64_t>(x) * bytesPerPixel;
        std::uint32_t value = 0;
        std::memcpy(&value, p, static_cast<std::size_t>(std::min(bytesPerPixel, 4)));
        return value;
    }
    }
}

// Example: width 100, shift 95, count 10 gives begin 0 and end 5, so values 5 to 9 get fillColor;
// shift -3 gives begin 3.
void ImageEntry::readRowRun(int y, int shift, std::uint32_t* values, int count) const {
    // Values [0, count) are columns shift .. shift + count - 1 of the row; those inside
    // the picture are [begin, end).
    const int begin = std::clamp(-shift, 0, std::max(count, 0));
    // Clamping with begin as the lower bound keeps end at or after begin.
    const int end = std::clamp(width - shift, begin, std::max(count, 0));
    std::fill(values, values + begin, fillColor);
    const std::uint8_t* row = dibRow(y);
    if (bits == 24) {
        // The common case gets its own loop; every other format goes through readPixelAt.
        unpackDibPixels(row + static_cast<std::int64_t>(begin + shift) * 3, values + begin, end - begin);
    } else {
        for (int i = begin; i < end; ++i)
            values[i] = readPixelAt(i + shift, y);
    }
    std::fill(values + end, values + std::max(count, 0), fillColor);
}

void ImageEntry::getPixels(int y, std::uint32_t* values, int count) const {
    int shift = 0;
    // A cropped entry reads from its offset origin in the full picture.
    if (cropped) {
        shift = xOffset;
        y += lowerOffset;
    }
    // A row outside the picture, or an unlocked entry, yields a run of fillColor.
    if (!locked() || y < 0 || y >= dibHeight_) {
        std::fill(values, values + std::max(count, 0), fillColor);
        return;
    }
    readRowRun(y, shift, values, count);
}

std::uint32_t ImageEntry::getPixel(int x, int y) const {
    if (cropped) {
        x += xOffset;
        y += lowerOffset;
    }
    if (!locked() || x < 0 || y < 0 || x >= width || y >= dibHeight_) return fillColor;
    return readPixelAt(x, y);
}

// Edges repeat outward; the averages and thumbnails rely on this.
std::uint32_t ImageEntry::getPixelClamped(int x, int y) const {
    if (!locked()) return fillColor;
    return readPixelAt(std::clamp(x, 0, width - 1), std::clamp(y, 0, dibHeight_ - 1));
}

// For indexed formats `value` is a palette index; the 24-bit layout mirrors readPixelAt, so a read
// value written back keeps its pixel. Unlike getPixel, no crop offset is applied.
void ImageEntry::setPixel(int x, int y, std::uint32_t value) {
    if (!locked() || x < 0 || y < 0 || x >= width || y >= dibHeight_) return;
    std::uint8_t* row = dibRow(y);
    switch (bits) {
    case 1: {
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = (value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        break;
    }
    case 4: {
        std::uint8_t& byte = row[x >> 1];
        byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | (value & 0x0F))
                       : static_cast<std::uint8_t>((byte & 0x0F) | ((value & 0x0F) << 4));
        break;
    }
    case 8:
        row[x] = static_cast<std::uint8_t>(value);
        break;
    case 24: {
        std::uint8_t* p = row + x * 3;
        p[2] = static_cast<std::uint8_t>(value);
        p[1] = static_cast<std::uint8_t>(value >> 8);
        p[0] = static_cast<std::uint8_t>(value >> 16);
        break;
    }
    default:
        std::memcpy(row + static_cast<std::int64_t>(x) * bytesPerPixel, &value,
                    static_cast<std::size_t>(std::min(bytesPerPixel, 4)));
        break;
    }
}

// At the picture's edge the missing neighbour clamps to the edge pixel.
std::uint32_t ImageEntry::averageHorizontal(int x, int y) const {
    return averageBytes(getPixelClamped(x - 1, y), getPixelClamped(x + 1, y));
}

std::uint32_t ImageEntry::averageVertical(int x, int y) const {
    return averageBytes(getPixelClamped(x, y - 1), getPixelClamped(x, y + 1));
}

std::uint32_t ImageEntry::averageColumns(int x1, int x2, int y) const {
    return averageBytes(getPixelClamped(x1, y), getPixelClamped(x2, y));
}

// Copies row b over row a, one stride of bytes.
void ImageEntry::copyRow(int a, int b) {
    if (!locked() || a < 0 || b < 0 || a >= dibHeight_ || b >= dibHeight_ || a == b) return;
    std::memcpy(dibRow(a), dibRow(b), static_cast<std::size_t>(stride));
}

// Row access is released before unlocking; sub-images are freed too, but format fields stay until
// reset().
void ImageEntry::free() {
    releaseRowAccess();
    unlock();
    dib = {};
    dib2 = {};
    if (mask) mask->free();
    if (depthMap) depthMap->free();
    for (auto* frames : {&layers, &layerMasks, &layerDepths})
        for (auto& frame : *frames)
            frame.free();
}

void ImageEntry::reset() {
    free();
    width = height = shape = bits = error = cmyk = bytesPerPixel = extraChannel = stride = 0;
    effectiveWidth = effectiveHeight = xOffset = lowerOffset = upperOffset = cropped = 0;
    // -1 stands for no current row.
    currentRow = -1;
}

} // namespace lumivex
