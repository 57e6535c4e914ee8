// SPDX-License-Identifier: MIT
#include "platform/number_text.h"

#include <charconv>
#include <cmath>

namespace platform {
namespace {

// Drops leading and trailing spaces, tabs, CRs and LFs; text that is empty or all blanks gives an
// empty view, so " 42\n" becomes "42".
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The whole of `text` as a Number; from_chars takes neither blanks nor a '+'.
template <typename Number, typename... Format>
std::optional<Number> parseWhole(std::string_view text, Format... format) {
    text = trimmed(text);
    // Only a single '+' is dropped, and only when no '-' follows it, so "+-5" still fails. A lone
    // "+" is kept and also fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    Number value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, format...);
    // Trailing characters fail here: for "12x", ptr stops at 'x' and not at end. Out-of-range
    // values fail through ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    const auto value = parseWhole<double>(text, std::chars_format::general);
    // The general format accepts "inf" and "nan"; they are refused so callers only get finite
    // numbers.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<int> parseWholeNumber(std::string_view text) {
    // Base 10 with no format argument; a value beyond int's range gives nullopt.
    return parseWhole<int>(text);
}

} // namespace platform
