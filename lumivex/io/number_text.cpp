// SPDX-License-Identifier: MIT
#include "io/number_text.h"

#include "io/language.h"
#include "io/ui_service.h"

#include <charconv>
#include <cmath>

namespace lumivex {
namespace {

// std::to_chars writes no terminating zero, so the text ends at result.ptr. It always uses '.' as
// the decimal point, whatever LC_NUMERIC holds.
std::string toChars(double value, std::chars_format format, int precision) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
    return std::string(text, result.ptr);
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // The length runs from the first to the last non-blank character, inclusive. For example, "
    // 4.5 " gives first 2 and last 4, so "4.5".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The whole of `text` as a Number; from_chars takes neither blanks nor a '+'.
template <typename Number, typename... Format>
std::optional<Number> parseWhole(std::string_view text, Format... format) {
    text = trimmed(text);
    // A single leading '+' is dropped because from_chars refuses it. "+-3" keeps its '+', so it
    // fails instead of reading as -3.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    Number value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, format...);
    // The ptr check refuses trailing characters. "12abc" stops at 'a' and gives nothing rather
    // than 12.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

} // namespace

std::string formatNumber(double value) {
    // General format with precision 6 matches "%g": 40.5 gives "40.5", and 1e7 gives "1e+07".
    return toChars(value, std::chars_format::general, 6);
}

std::string formatFixed(double value, int decimals) {
    return toChars(value, std::chars_format::fixed, decimals);
}

std::string formatOneDecimal(double value) {
    return formatFixed(value, 1);
}

std::string formatDepth(int tenths) {
    return formatOneDecimal(tenths / 10.0);
}

int depthTenths(double percent) {
    // 12.36 percent gives floor(124.0999), which is 124 tenths. 12.35 gives floor(123.9999), which
    // is 123: exact halves round down.
    return static_cast<int>(std::floor(percent * 10 + 0.4999));
}

std::optional<double> parseNumber(std::string_view text) {
    const auto value = parseWhole<double>(text, std::chars_format::general);
    // from_chars reads "inf" and "nan", so they are refused here.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<int> parseWholeNumber(std::string_view text) {
    // An int beyond range is reported by from_chars as an error, so "3000000000" gives nullopt
    // rather than a wrapped value. "4.0" stops at '.' and is refused.
    return parseWhole<int>(text);
}

std::optional<double> readNumber(std::string_view text, UiService& ui) {
    const auto value = parseNumber(text);
    // The message quotes the text as passed, blanks included.
    if (!value) ui.message(LangFormat(921, {std::string(text)}), LangString(920), Icon::Warning);
    return value;
}

std::optional<int> readWholeNumber(std::string_view text, UiService& ui) {
    const auto value = parseWholeNumber(text);
    if (!value) ui.message(LangFormat(922, {std::string(text)}), LangString(920), Icon::Warning);
    return value;
}

} // namespace lumivex
