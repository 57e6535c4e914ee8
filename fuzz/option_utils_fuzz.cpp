// SPDX-License-Identifier: MIT
// OptionUtils: any text as a number, a pixel count and a length; what is accepted is
// finite and within its type.
#include "fuzz_support.h"
#include "option_utils.h"

#include <cmath>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    try {
        if (!std::isfinite(OptionUtils::parseToDouble(text))) __builtin_trap();
    } catch (const std::invalid_argument&) {
    }
    try {
        (void)OptionUtils::parseToPixels(text);
    } catch (const std::invalid_argument&) {
    }
    try {
        if (!std::isfinite(OptionUtils::parseToInches(text))) __builtin_trap();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
