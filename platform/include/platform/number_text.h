// SPDX-License-Identifier: MIT
// Numbers typed into dialog fields, read as a dialog framework's exchange of a field
// with a number reads them: the whole text must be the number, with '.' as the only
// decimal point whatever locale the program runs in. Text that is not a number is
// refused, never read as 0 or as its leading digits.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// The number in `text`: blanks around it are ignored, a sign and an exponent are
/// allowed, '.' is the only decimal point. Empty text, a comma, other characters,
/// infinity and NaN are not numbers.
std::optional<double> parseNumber(std::string_view text);

/// The whole number in `text` (blanks around it ignored, a sign allowed), within int.
std::optional<int> parseWholeNumber(std::string_view text);

} // namespace platform
