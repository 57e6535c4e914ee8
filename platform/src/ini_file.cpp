// SPDX-License-Identifier: MIT
// Private-profile file reading and writing.
#include "platform/ini_file.h"

#include "platform/input_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace platform {
namespace {

// Strips spaces and tabs only, not other whitespace; an all-blank string gives an empty one.
std::string trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    const auto end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

// Case-insensitive byte comparison; every section and key lookup here goes through it, so "Main"
// and "MAIN" name the same section.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Removes one pair of matching outer quotes: 'a b' gives a b, while "x' or a lone quote stays as
// written.
std::string unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

} // namespace

// A missing or unreadable file leaves lines_ empty and loaded_ false, so every lookup falls back
// and a save writes a fresh file.
IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    // A file that is no regular file or far larger than any settings file reads as missing.
    auto text = readTextLines(path_);
    if (!text) return;
    loaded_ = true;
    bool sawCrLf = false, sawLf = false;
    for (std::string& raw : *text) {
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
            sawCrLf = true;
        } else {
            sawLf = true;
        }
        // The raw text is kept for saving, so comments, blank lines and spacing survive a round
        // trip; the parsed fields only serve lookups.
        Line line{raw, {}, {}, {}};
        const std::string t = trim(raw);
        if (!t.empty() && t.front() == '[') {
            const auto close = t.find(']');
            // The name runs from '[' to the first ']', or to the line's end without one: "[ Main
            // ]x" gives Main. A "[]" line has an empty name and is not treated as a header, so its
            // lines stay in the section above.
            line.section = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else if (const auto eq = t.find('='); eq != std::string::npos && t.front() != ';') {
            line.key = trim(t.substr(0, eq));
            line.value = unquote(trim(t.substr(eq + 1)));
        }
        lines_.push_back(std::move(line));
    }
    // CRLF is chosen when any line ended in CRLF, or when no line ended in a bare LF (an empty
    // file), so a mixed file is saved with CRLF throughout.
    crlf_ = sawCrLf || !sawLf;
}

std::optional<std::size_t> IniFile::findSectionLine(const std::string& section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (!lines_[i].section.empty() && sameName(lines_[i].section, section)) return i;
    return std::nullopt;
}

std::size_t IniFile::sectionEnd(std::size_t headerLine) const {
    std::size_t i = headerLine + 1;
    // Stops at the next header, so the result is that header's index or lines_.size().
    while (i < lines_.size() && lines_[i].section.empty())
        ++i;
    return i;
}

std::optional<std::string> IniFile::find(const std::string& section, const std::string& key) const {
    std::optional<std::string> value = findWhole(section, key);
    // Values are cut to kMaxValueLength for callers; findWhole returns the whole text.
    if (value) value->resize(std::min(value->size(), kMaxValueLength));
    return value;
}

std::optional<std::string> IniFile::findWhole(const std::string& section, const std::string& key) const {
    const auto header = findSectionLine(section);
    if (!header) return std::nullopt;
    for (std::size_t i = *header + 1, end = sectionEnd(*header); i < end; ++i)
        if (!lines_[i].key.empty() && sameName(lines_[i].key, key)) return lines_[i].value;
    return std::nullopt;
}

std::string IniFile::getString(const std::string& section, const std::string& key,
                               const std::string& fallback) const {
    // The fallback is cut to the same length, so either path honours the limit.
    return find(section, key).value_or(fallback.substr(0, std::min(fallback.size(), kMaxValueLength)));
}

int IniFile::getInt(const std::string& section, const std::string& key, int fallback) const {
    const auto value = find(section, key);
    // A present but non-numeric value gives parseInt's 0, not the fallback.
    return value ? parseInt(*value) : fallback;
}

double IniFile::getDouble(const std::string& section, const std::string& key, double fallback) const {
    const auto value = find(section, key);
    return value ? parseDouble(*value) : fallback;
}

std::vector<std::string> IniFile::keys(const std::string& section) const {
    std::vector<std::string> result;
    if (const auto header = findSectionLine(section))
        for (std::size_t i = *header + 1, end = sectionEnd(*header); i < end; ++i)
            if (!lines_[i].key.empty()) result.push_back(lines_[i].key);
    return result;
}

bool IniFile::hasSection(const std::string& section) const {
    return findSectionLine(section).has_value();
}

void IniFile::setString(const std::string& section, const std::string& key, const std::string& value) {
    const std::string text = key + "=" + value;
    auto header = findSectionLine(section);
    if (!header) {
        // A missing section is appended at the end of the file.
        lines_.push_back(Line{std::string(1, '[').append(section).append(1, ']'), section, {}, {}});
        header = lines_.size() - 1;
    }
    const std::size_t end = sectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (!lines_[i].key.empty() && sameName(lines_[i].key, key)) {
            // Only the first matching key is replaced; its text takes the caller's spelling of the
            // key.
            lines_[i] = Line{text, {}, lines_[i].key, value};
            return;
        }
    }
    // A new key goes after the last non-blank line of its section.
    std::size_t insertAt = end;
    // Skips trailing blank lines: in "[A]", "a=1", "", "[B]" the new key lands right after "a=1".
    while (insertAt > *header + 1 && trim(lines_[insertAt - 1].text).empty())
        --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), Line{text, {}, key, value});
}

void IniFile::setInt(const std::string& section, const std::string& key, int value) {
    setString(section, key, std::to_string(value));
}

void IniFile::setDouble(const std::string& section, const std::string& key, double value) {
    setString(section, key, formatDouble(value));
}

void IniFile::removeKey(const std::string& section, const std::string& key) {
    const auto header = findSectionLine(section);
    if (!header) return;
    for (std::size_t i = *header + 1, end = sectionEnd(*header); i < end; ++i) {
        if (!lines_[i].key.empty() && sameName(lines_[i].key, key)) {
            // Only the first match is erased; a duplicate key behind it then becomes visible.
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void IniFile::removeSection(const std::string& section) {
    const auto header = findSectionLine(section);
    if (!header) return;
    // Erases the header through the line before the next header, comments and blanks included.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(*header)));
}

bool IniFile::save() const {
    return saveAs(path_);
}

bool IniFile::saveAs(const std::filesystem::path& other) const {
    std::string bytes;
    for (const auto& line : lines_)
        bytes.append(line.text).append(crlf_ ? "\r\n" : "\n");
    return writeFileAtomically(other, bytes);
}

int IniFile::parseInt(const std::string& text) {
    const std::string t = trim(text);
    std::size_t pos = 0;
    bool negative = false;
    // Reads an optional sign, then the leading digits, stopping at the first non-digit: "12abc"
    // gives 12, and "abc" gives 0.
    if (pos < t.size() && (t[pos] == '-' || t[pos] == '+')) negative = t[pos++] == '-';
    long long value = 0;
    for (; pos < t.size() && std::isdigit(static_cast<unsigned char>(t[pos])); ++pos) {
        value = value * 10 + (t[pos] - '0');
        // Pinning at 2^31 keeps the next multiplication from overflowing; "-99999999999" gives
        // INT_MIN and "99999999999" gives INT_MAX.
        if (value > 0x7fffffffLL) value = 0x80000000LL; // saturate instead of overflowing
    }
    return static_cast<int>(negative ? -value : std::min(value, 0x7fffffffLL));
}

double IniFile::parseDouble(const std::string& text) {
    std::string t = trim(text);
    // from_chars rejects a leading '+', so it is dropped first.
    if (!t.empty() && t.front() == '+') t.erase(0, 1);
    double value = 0;
    const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
    // Parse errors, out-of-range values, infinity and NaN all read as 0; trailing text is ignored,
    // so "1.5x" gives 1.5.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

std::string IniFile::formatDouble(double value) {
    // "%f" without the locale: a Qt program runs with the user's LC_NUMERIC, where
    // printf would write "0,250000" and every reader here would take it as 0.
    char buffer[400];
    // 400 bytes hold the largest double in fixed form (309 digits, a sign, a point and 6
    // decimals).
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.000000");
}

} // namespace platform
