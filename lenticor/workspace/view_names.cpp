// SPDX-License-Identifier: MIT
#include "workspace/view_names.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace lenticor {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string foldCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Splits off the longest prefix whose bytes are all digits or all non-digits, and advances `rest`
// past it; an empty `rest` gives an empty run. For "ab12c" the runs are "ab", "12" and "c".
std::string_view takeRun(std::string_view& rest) {
    if (rest.empty()) return {};
    const bool digits = isDigit(rest.front());
    std::size_t length = 1;
    while (length < rest.size() && isDigit(rest[length]) == digits)
        ++length;
    const std::string_view run = rest.substr(0, length);
    rest.remove_prefix(length);
    return run;
}

// Digit runs compare as 32-bit values: a run too long for 32 bits wraps around instead of overflowing.
std::uint32_t runValue(std::string_view run) {
    // Leading zeros add nothing, so "007" and "7" both give 7; this is why "img01" and "img1" end
    // up equal.
    std::uint32_t value = 0;
    for (char c : run)
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    return value;
}

} // namespace

std::string FileNameOf(const std::string& path) {
    // Both separators are accepted; a path without one is returned whole, and a trailing separator
    // gives an empty name.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool CompareViewNames(const std::string& a, const std::string& b) {
    const std::string left = foldCase(FileNameOf(a));
    const std::string right = foldCase(FileNameOf(b));
    if (left == right) return false;
    std::string_view restLeft = left, restRight = right;
    // When one name runs out first, its run is empty, and an empty run compares less than any
    // other run. So "img" comes before "img2".
    while (!restLeft.empty() || !restRight.empty()) {
        const std::string_view runLeft = takeRun(restLeft);
        const std::string_view runRight = takeRun(restRight);
        const bool digitsLeft = !runLeft.empty() && isDigit(runLeft.front());
        const bool digitsRight = !runRight.empty() && isDigit(runRight.front());
        // Only two digit runs compare by value. A digit run against a letter run falls back to
        // byte order, where '0'-'9' come before the letters. Equal values go on to the next runs,
        // so "img01a" against "img1b" is decided by "a" < "b".
        if (digitsLeft && digitsRight) {
            const std::uint32_t valueLeft = runValue(runLeft), valueRight = runValue(runRight);
            if (valueLeft != valueRight) return valueLeft < valueRight;
            continue;
        }
        const int order = runLeft.compare(runRight);
        if (order != 0) return order < 0;
    }
    // Every run matched, as with names that differ only in leading zeros.
    return false;
}

bool IsDroppableViewFile(const std::string& path) {
    // The extension is whatever follows the last '.', even when that dot is in a folder name;
    // mixed case such as "Tif" is refused.
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = path.substr(dot + 1);
    static const std::array<const char*, 8> accepted{"bmp", "png", "tif", "jpg", "BMP", "PNG", "TIF", "JPG"};
    for (const char* candidate : accepted)
        if (extension == candidate) return true;
    return false;
}

} // namespace lenticor
