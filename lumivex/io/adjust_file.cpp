// SPDX-License-Identifier: MIT
#include "io/adjust_file.h"

#include "io/language.h"
#include "io/number_text.h"
#include "io/ui_service.h"
#include "io/units.h"

#include "platform/replacement_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <unistd.h>
#include <vector>

namespace lumivex {

// The LPI is multiplied by `factor` and both lengths are divided by it, so the line count across
// the print stays the same. Example: lpi 60, new 75 gives factor 1.25; LPI becomes 75 and a 10
// inch width becomes X=8inch, or 10 x kCmPerInch / 1.25 with "cm".
std::string adjustedRecord(const ProcessingData& inchData, double factor, bool centimetres) {
    // A scale of 1.0 for inches lets one expression serve both units; `inchData` is always per
    // inch, so centimetres come only from this multiplication.
    const double lengthScale = centimetres ? kCmPerInch : 1.0;
    const char* unit = centimetres ? "cm" : "inch";
    // IMAGES and BOOST are copied unchanged; only the line screen and the size depend on `factor`.
    return "ADJ: IMAGES=" + std::to_string(inchData.images) + " BOOST=" + std::to_string(inchData.boost) +
           " LPI=" + formatNumber(inchData.lpi * factor) +
           " X=" + formatNumber(inchData.width * lengthScale / factor) + unit +
           " Y=" + formatNumber(inchData.height * lengthScale / factor) + unit;
}

namespace {

// TIFF tag numbers of the three entries edited, and the TIFF field types they must have; a
// RATIONAL is a 4-byte numerator followed by a 4-byte denominator, hence 8 bytes.
constexpr std::uint16_t kTagXResolution = 282;
constexpr std::uint16_t kTagYResolution = 283;
constexpr std::uint16_t kTagArtist = 315;
constexpr std::uint16_t kTypeAscii = 2;
constexpr std::uint16_t kTypeRational = 5;
constexpr std::uint64_t kRationalBytes = 8;

// Reads and writes numbers of 2, 4 or 8 bytes in the file's byte order.
struct ByteOrder {
    // False means "II" (least significant byte first); findLabelTags sets it for "MM".
    bool bigEndian = false;

    // Example: bytes 0x2A 0x00 with size 2 give 42 little-endian; bytes 0x00 0x2A give 42
    // big-endian. `size` must be at most 8 so every shift stays below 64.
    std::uint64_t get(const std::uint8_t* bytes, int size) const {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (bigEndian ? size - 1 - i : i);
            value |= std::uint64_t{bytes[i]} << shift;
        }
        return value;
    }
    // Inverse of get: only the low `size` bytes of `value` are stored, in the same order.
    void put(std::uint8_t* bytes, int size, std::uint64_t value) const {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (bigEndian ? size - 1 - i : i);
            bytes[i] = static_cast<std::uint8_t>(value >> shift);
        }
    }
};

// A directory entry: where its count and its value (or the offset of its value) lie.
struct TagEntry {
    std::uint16_t type = 0;
    std::uint64_t count = 0;
    // File offset of the entry's count field, so the count can be rewritten.
    std::uint64_t countField = 0;
    // File offset of the entry's value-or-offset field, which follows the count field.
    std::uint64_t valueField = 0;
    // Equals valueField when the value is stored inline, else the offset read from that field.
    std::uint64_t valueOffset = 0; // where the value itself lies
};

// The entries Adjust File edits, with the layout of the file that holds them.
struct LabelTags {
    ByteOrder order;
    bool bigTiff = false;
    std::uint64_t fileSize = 0;
    TagEntry xResolution, yResolution, artist;

    // Classic TIFF uses 4-byte counts and offsets, BigTIFF 8-byte ones.
    int offsetSize() const { return bigTiff ? 8 : 4; }
};

// Wraps a binary input stream with reads at absolute offsets, which directory parsing and the
// later full copy share.
class FileReader {
public:
    explicit FileReader(const std::filesystem::path& path) : file_(path, std::ios::binary) {}
    bool isOpen() const { return file_.is_open(); }
    // clear() resets the eof or fail state a previous short read left, otherwise the seek and read
    // would do nothing. True only when all `size` bytes arrived.
    bool read(std::uint64_t offset, std::uint8_t* bytes, std::uint64_t size) {
        file_.clear();
        file_.seekg(static_cast<std::streamoff>(offset));
        file_.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size));
        return static_cast<std::uint64_t>(file_.gcount()) == size;
    }
    // Reads a 1- to 8-byte number at `offset`; nullopt when the file ends first.
    std::optional<std::uint64_t> number(std::uint64_t offset, int size, const ByteOrder& order) {
        std::array<std::uint8_t, 8> bytes{};
        if (!read(offset, bytes.data(), static_cast<std::uint64_t>(size))) return std::nullopt;
        return order.get(bytes.data(), size);
    }
    std::uint64_t size() {
        file_.clear();
        file_.seekg(0, std::ios::end);
        return static_cast<std::uint64_t>(file_.tellg());
    }
    // Exposed so writeAdjustedCopy can stream the whole file through the same handle.
    std::ifstream& stream() { return file_; }

private:
    std::ifstream file_;
};

// Finds XResolution, YResolution and Artist in the first directory; nullopt when the
// file is no TIFF or one of them is missing or of another type.
std::optional<LabelTags> findLabelTags(FileReader& file) {
    LabelTags tags;
    // The size bounds every entry count and value position checked below.
    tags.fileSize = file.size();
    std::array<std::uint8_t, 16> header{};
    // The classic header is 8 bytes: byte order, version, 4-byte directory offset.
    if (!file.read(0, header.data(), 8)) return std::nullopt;
    if (header[0] == 'M' && header[1] == 'M')
        tags.order.bigEndian = true;
    else if (header[0] != 'I' || header[1] != 'I')
        return std::nullopt;
    // Version 42 marks classic TIFF, 43 BigTIFF; anything else is refused.
    const std::uint64_t version = tags.order.get(header.data() + 2, 2);
    std::uint64_t directory = 0;
    if (version == 42) {
        directory = tags.order.get(header.data() + 4, 4);
    } else if (version == 43) {
        tags.bigTiff = true;
        // BigTIFF needs the 16-byte header because its directory offset is 8 bytes at byte 8.
        if (!file.read(0, header.data(), 16)) return std::nullopt;
        directory = tags.order.get(header.data() + 8, 8);
    } else {
        return std::nullopt;
    }
    const int offsetSize = tags.offsetSize();
    // The entry count is 2 bytes in classic TIFF and 8 in BigTIFF.
    const auto entries = file.number(directory, tags.bigTiff ? 8 : 2, tags.order);
    if (!entries) return std::nullopt;
    // Entry layout: tag 2 + type 2 + count 4 + value 4 = 12 bytes, or 2 + 2 + 8 + 8 = 20 in
    // BigTIFF.
    const std::uint64_t entrySize = tags.bigTiff ? 20 : 12;
    const std::uint64_t first = directory + (tags.bigTiff ? 8 : 2);
    // Refuses counts whose entries could not fit between the first entry and the file's end; min()
    // keeps the subtraction from wrapping when the directory lies past the end. Example: fileSize
    // 1000, first 990, entrySize 12 gives 10 / 12 = 0, so any count is refused.
    if (*entries > (tags.fileSize - std::min(first, tags.fileSize)) / entrySize) return std::nullopt;

    // Indices 0 and 1 are XResolution and YResolution (tag minus 282), 2 is Artist.
    bool found[3] = {false, false, false};
    std::vector<std::uint8_t> entry(entrySize);
    for (std::uint64_t i = 0; i < *entries; ++i) {
        const std::uint64_t at = first + i * entrySize;
        if (!file.read(at, entry.data(), entrySize)) return std::nullopt;
        const auto tag = static_cast<std::uint16_t>(tags.order.get(entry.data(), 2));
        TagEntry parsed;
        parsed.type = static_cast<std::uint16_t>(tags.order.get(entry.data() + 2, 2));
        // The count field is offsetSize bytes wide, at entry byte 4.
        parsed.count = tags.order.get(entry.data() + 4, offsetSize);
        parsed.countField = at + 4;
        parsed.valueField = at + 4 + static_cast<std::uint64_t>(offsetSize);
        // A RATIONAL value takes 8 bytes per count, an ASCII value 1 byte per character; other
        // types never pass the checks below.
        const std::uint64_t valueBytes =
            parsed.type == kTypeRational ? parsed.count * kRationalBytes : parsed.count;
        // A value that fits in the value field is stored there inline. Example in classic TIFF:
        // Artist with count 4 lies inline, with count 5 the field holds its offset.
        parsed.valueOffset = valueBytes <= static_cast<std::uint64_t>(offsetSize)
                                 ? parsed.valueField
                                 : tags.order.get(entry.data() + 4 + offsetSize, offsetSize);
        // Written as a subtraction so that valueOffset + valueBytes cannot wrap.
        const bool inFile =
            parsed.valueOffset <= tags.fileSize && valueBytes <= tags.fileSize - parsed.valueOffset;
        // An entry of the wrong type, empty or out of the file is skipped rather than failing the
        // search; a later entry with the same tag replaces an earlier one.
        if (tag == kTagXResolution || tag == kTagYResolution) {
            if (parsed.type != kTypeRational || parsed.count < 1 || !inFile) continue;
            (tag == kTagXResolution ? tags.xResolution : tags.yResolution) = parsed;
            found[tag - kTagXResolution] = true;
        } else if (tag == kTagArtist) {
            if (parsed.type != kTypeAscii || parsed.count < 1 || !inFile) continue;
            tags.artist = parsed;
            found[2] = true;
        }
    }
    // All three entries are required.
    if (!found[0] || !found[1] || !found[2]) return std::nullopt;
    return tags;
}

// A piece of the copy to overwrite.
struct Patch {
    // Absolute offset in the copy; the bytes are written there after the whole file has been
    // copied.
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

// The rational of `value` with the largest power-of-ten denominator that keeps the
// numerator within 32 bits.
Patch rationalPatch(std::uint64_t offset, double value, const ByteOrder& order) {
    // Starts at 10^6 and divides by 10 until the numerator fits in 32 bits. Example: 300 gives
    // 300000000 / 1000000; 5000 gives 5e9, too big, so 500000000 / 100000. A value of 2^32 or more
    // stops at denominator 1 and is clamped by min().
    std::uint64_t denominator = 1000000;
    while (denominator > 1 && value * static_cast<double>(denominator) > 4294967295.0)
        denominator /= 10;
    const double scaled = std::min(std::round(value * static_cast<double>(denominator)), 4294967295.0);
    Patch patch{offset, std::vector<std::uint8_t>(kRationalBytes)};
    // max() turns a negative result into numerator 0 before the unsigned conversion.
    order.put(patch.bytes.data(), 4, static_cast<std::uint64_t>(std::max(scaled, 0.0)));
    // The denominator follows the numerator, as a TIFF RATIONAL requires.
    order.put(patch.bytes.data() + 4, 4, denominator);
    return patch;
}

// Reads only the entry's first rational; a zero denominator yields 0.0 instead of a division.
std::optional<double> readRational(FileReader& file, const TagEntry& entry, const ByteOrder& order) {
    const auto numerator = file.number(entry.valueOffset, 4, order);
    const auto denominator = file.number(entry.valueOffset + 4, 4, order);
    if (!numerator || !denominator) return std::nullopt;
    return *denominator == 0 ? 0.0 : static_cast<double>(*numerator) / static_cast<double>(*denominator);
}

// Copies the file into `copy` and overwrites the patches there.
bool writeAdjustedCopy(FileReader& file, platform::ReplacementFile& copy, const std::vector<Patch>& patches) {
    std::ifstream& in = file.stream();
    in.clear();
    in.seekg(0);
    // The file is copied in 1 MiB chunks.
    std::vector<char> buffer(1 << 20);
    // The last, short read sets fail and eof and ends the loop, but its gcount bytes are still
    // written.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = in.gcount();
        if (got > 0 && !copy.write(buffer.data(), static_cast<std::size_t>(got))) return false;
    }
    // Ending on eof is normal; only bad() signals a read error.
    if (in.bad()) return false;
    // pwrite at absolute offsets on the copy's descriptor places each patch. The patch at the old
    // file size extends the copy.
    for (const Patch& patch : patches) {
        std::size_t done = 0;
        while (done < patch.bytes.size()) {
            const ssize_t written =
                ::pwrite(copy.descriptor(), patch.bytes.data() + done, patch.bytes.size() - done,
                         static_cast<off_t>(patch.offset + done));
            // Zero or -1 counts as failure; partial writes loop until all bytes are written.
            if (written <= 0) return false;
            done += static_cast<std::size_t>(written);
        }
    }
    return true;
}

} // namespace

bool adjustFileLineScreen(const std::filesystem::path& path, const ProcessingData& inchData,
                          double newLinesPerInch, bool centimetres, UiService& ui) {
    // A record without a line screen gives no ratio to scale by.
    const double factor = newLinesPerInch / inchData.lpi;
    // !(x > 0) also catches NaN. A zero old line screen gives an infinite or NaN factor, and a
    // non-positive or non-finite new one fails the factor checks.
    if (!(inchData.lpi > 0) || !(factor > 0) || !std::isfinite(factor)) {
        ui.message(LangString(199), LangString(200), Icon::Error);
        return false;
    }
    // Opened before parsing so an unreadable file gets its own message.
    FileReader file(path);
    if (!file.isOpen()) {
        ui.message(LangFormat(103, {path.string()}), LangString(102), Icon::Error);
        return false;
    }
    const auto tags = findLabelTags(file);
    // A rational is read only when all three tags were found.
    const auto xResolution = tags ? readRational(file, tags->xResolution, tags->order) : std::nullopt;
    const auto yResolution = tags ? readRational(file, tags->yResolution, tags->order) : std::nullopt;
    if (!tags || !xResolution || !yResolution) {
        ui.message(LangString(105), LangString(104), Icon::Error);
        return false;
    }

    std::vector<Patch> patches;
    // Example: 300 dpi with lpi 60 to 75 (factor 1.25) becomes 375 dpi; pixels are untouched.
    patches.push_back(rationalPatch(tags->xResolution.valueOffset, *xResolution * factor, tags->order));
    patches.push_back(rationalPatch(tags->yResolution.valueOffset, *yResolution * factor, tags->order));
    const std::string record = adjustedRecord(inchData, factor, centimetres);
    // A TIFF ASCII count includes the terminating zero.
    const std::uint64_t recordBytes = record.size() + 1; // with its terminating zero
    const int offsetSize = tags->offsetSize();
    // When the record fits, the count stays as it was. Example: old count 40, record of 30
    // characters needs 31 bytes; 30 are copied and the remaining 10, the terminator included, are
    // zero.
    if (recordBytes <= tags->artist.count) {
        // The record takes the old text's place; the bytes it leaves are zeros.
        Patch text{tags->artist.valueOffset, std::vector<std::uint8_t>(tags->artist.count, 0)};
        std::copy(record.begin(), record.end(), text.bytes.begin());
        patches.push_back(std::move(text));
    } else {
        // A record longer than the old text goes to the end of the file (on a word
        // boundary) and the entry points there, rather than being cut mid-number.
        const std::uint64_t at = (tags->fileSize + 1) / 2 * 2;
        // Classic TIFF offsets and counts are 32-bit, so the record must end within 0xFFFFFFFF.
        if (!tags->bigTiff && at + recordBytes > 0xFFFFFFFFu) {
            ui.message(LangFormat(24, {path.string()}), LangString(25), Icon::Error);
            return false;
        }
        // The patch starts at the old end so a padding byte is written as zero. Example: fileSize
        // 1001 puts the record at 1002 and the patch is 1 + recordBytes long.
        Patch text{tags->fileSize, std::vector<std::uint8_t>(at - tags->fileSize + recordBytes, 0)};
        std::copy(record.begin(), record.end(),
                  text.bytes.begin() + static_cast<std::ptrdiff_t>(at - tags->fileSize));
        patches.push_back(std::move(text));
        // The count becomes the new length, in the entry's own width.
        Patch count{tags->artist.countField, std::vector<std::uint8_t>(static_cast<std::size_t>(offsetSize))};
        tags->order.put(count.bytes.data(), offsetSize, recordBytes);
        patches.push_back(std::move(count));
        // The record's fixed text is longer than 8 bytes, so the new value never fits inline and
        // the field must now hold an offset.
        Patch offset{tags->artist.valueField,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(offsetSize))};
        tags->order.put(offset.bytes.data(), offsetSize, at);
        patches.push_back(std::move(offset));
    }

    // The edit is made on a copy with the file's permissions, renamed into place only when
    // complete: a failure leaves the file as it was.
    platform::ReplacementFile copy(path);
    // Short-circuit order matters: commit runs only after the copy and every patch succeeded.
    if (!copy.ready() || !writeAdjustedCopy(file, copy, patches) || !copy.commit()) {
        ui.message(LangFormat(24, {path.string()}), LangString(25), Icon::Error);
        return false;
    }
    return true;
}

} // namespace lumivex
