// SPDX-License-Identifier: MIT
#include "io/number_text.h"

#include "io/language.h"
#include "io/ui_service.h"

#include <charconv>
#include <cmath>

namespace lumivex {
namespace {

std::string toChars(double value, std::chars_format format, int precision) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
    return std::string(text, result.ptr);
}

} // namespace

std::string formatNumber(double value) {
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
    return static_cast<int>(std::floor(percent * 10 + 0.4999));
}

std::optional<double> readNumber(std::string_view text, UiService& ui) {
    const auto value = parseNumber(text);
    if (!value) ui.message(LangFormat(921, {std::string(text)}), LangString(920), Icon::Warning);
    return value;
}

std::optional<int> readWholeNumber(std::string_view text, UiService& ui) {
    const auto value = parseWholeNumber(text);
    if (!value) ui.message(LangFormat(922, {std::string(text)}), LangString(920), Icon::Warning);
    return value;
}

} // namespace lumivex
