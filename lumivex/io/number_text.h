// SPDX-License-Identifier: MIT
// Numbers as the edits, messages and records of Lumivex show and read them: always
// with '.' as the decimal point, whatever locale the program runs in (a window
// program takes the user's LC_NUMERIC, where printf would write "40,5"). Text that is
// not a number is refused, never read as 0 or as its leading digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumivex {

class UiService;

/// `value` as "%g" writes it in the C locale ("40", "40.5", "1e+07").
std::string formatNumber(double value);

/// `value` with `decimals` digits after the point ("%.2f" in the C locale for 2).
std::string formatFixed(double value, int decimals);

/// `value` with one decimal ("%.1f" in the C locale): depths in percent.
std::string formatOneDecimal(double value);

/// A depth in tenths of a percent as its edit shows it ("50.0" for 500).
std::string formatDepth(int tenths);

/// A depth typed in percent as it is stored: floor(percent x 10 + 0.4999) tenths.
int depthTenths(double percent);

/// The number in `text`: blanks around it are ignored, a sign and an exponent are
/// allowed, '.' is the only decimal point. Empty text, a comma, other characters,
/// infinity and NaN are not numbers.
std::optional<double> parseNumber(std::string_view text);

/// The whole number in `text` (blanks around it ignored, a sign allowed), within int.
std::optional<int> parseWholeNumber(std::string_view text);

/// parseNumber, telling the person (message 921, title 920) when `text` is not a number.
std::optional<double> readNumber(std::string_view text, UiService& ui);

/// parseWholeNumber, telling the person (message 922, title 920) when `text` is not one.
std::optional<int> readWholeNumber(std::string_view text, UiService& ui);

} // namespace lumivex
