// SPDX-License-Identifier: MIT
#include "option_utils.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

[[noreturn]] void reject(std::string_view text, const char* expected) {
    throw std::invalid_argument("\"" + std::string(text) + "\" is not " + expected);
}

// Splits "<number><spaces><unit>" at the unit suffix; empty number when the text
// does not end in `unit`.
std::string_view numberBeforeUnit(std::string_view text, std::string_view unit) {
    text = trimmed(text);
    if (text.size() <= unit.size() || !text.ends_with(unit)) return {};
    return trimmed(text.substr(0, text.size() - unit.size()));
}

// from_chars in general format takes no hexadecimal and no leading '+', but it
// does take "inf" and "nan": those are refused so that no value can become an
// endless pixel count or a drawing that never ends.
bool readFiniteDouble(std::string_view text, double& value) {
    if (text.empty()) return false;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    return error == std::errc() && stop == end && std::isfinite(value);
}

} // namespace

double OptionUtils::parseToDouble(std::string text) {
    double value = 0;
    if (!readFiniteDouble(trimmed(text), value)) reject(text, "a number");
    return value;
}

std::int32_t OptionUtils::parseToPixels(std::string text) {
    const auto number = numberBeforeUnit(text, "px");
    std::int32_t pixels = 0;
    const auto* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, pixels);
    if (number.empty() || error != std::errc() || stop != end) reject(text, "a pixel count");
    return pixels;
}

double OptionUtils::parseToInches(std::string text) {
    struct Unit {
        std::string_view suffix;
        double perInch;
    };
    static constexpr std::array<Unit, 3> units{{{"in", 1.0}, {"cm", 2.54}, {"mm", 25.4}}};
    for (const auto& unit : units) {
        const auto number = numberBeforeUnit(text, unit.suffix);
        double value = 0;
        if (readFiniteDouble(number, value)) return value / unit.perInch;
    }
    reject(text, "a length in in, cm or mm");
}
