// SPDX-License-Identifier: MIT
#include "option_utils.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

// One row of a conversion table: the input text and its expected value, or nullopt when the
// conversion must throw.
struct Case {
    std::string text;
    std::optional<double> expected; // nullopt: the conversion throws
};

// Runs one conversion over a table; a throw must derive from std::exception, as the
// command line relies on catching exactly that to try the next form.
template <typename Convert>
void checkTable(const char* name, Convert convert, const std::vector<Case>& cases, double tolerance) {
    // Each row gets its own trace naming the conversion and the quoted input, for example
    // parseToPixels("7800px").
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(std::string(name) + "(\"" + text + "\")");
        if (expected) {
            // The result is cast to double so that integer results, as from parseToPixels, go
            // through the same EXPECT_NEAR.
            EXPECT_NEAR(static_cast<double>(convert(text)), *expected, tolerance);
        } else {
            EXPECT_THROW(convert(text), std::exception);
        }
    }
}

} // namespace

// Spaces around the number are accepted. Trailing text, inner spaces, hexadecimal, inf, nan and
// 1e999 (past the double range) must throw. Tolerance 0 demands exact values.
TEST(OptionUtils, ParseToDoubleReadsWholeFiniteNumbersOnly) {
    checkTable("parseToDouble", OptionUtils::parseToDouble,
               {{"600", 600},
                {"0.1", 0.1},
                {" 60 ", 60},
                {"-5", -5},
                {"1e3", 1000},
                {"0", 0},
                {"", std::nullopt},
                {"abc", std::nullopt},
                {"60lpi", std::nullopt},
                {"6 0", std::nullopt},
                {"0x10", std::nullopt},
                {"inf", std::nullopt},
                {"nan", std::nullopt},
                {"1e999", std::nullopt}},
               0);
}

// Only a whole count followed by lowercase "px" is accepted, within signed 32-bit range:
// 2147483647 passes and 2147483648 throws. A bare number, a fraction, "PX" and other units are all
// refused.
TEST(OptionUtils, ParseToPixelsTakesWholeCountsInPixels) {
    checkTable("parseToPixels", OptionUtils::parseToPixels,
               {{"7800px", 7800},
                {"11400px", 11400},
                {" 7800 px ", 7800},
                {"0px", 0},
                {"-5px", -5},
                {"2147483647px", 2147483647},
                {"2147483648px", std::nullopt},
                {"4294967296.5px", std::nullopt}, // once cast to an integer out of range
                {"1e30px", std::nullopt},
                {"7800", std::nullopt},
                {"7800.5px", std::nullopt},
                {"7800PX", std::nullopt},
                {"px", std::nullopt},
                {"13in", std::nullopt},
                {"78x00px", std::nullopt}},
               0);
}

// With 1 in = 2.54 cm = 25.4 mm, 1.016 cm and 10.16 mm both give 0.4 in. Tolerance 1e-12 absorbs
// rounding in that division. Units must be lowercase and must end the text, so "0.4in0" throws.
TEST(OptionUtils, ParseToInchesConvertsInchesCentimetresAndMillimetres) {
    checkTable(
        "parseToInches", OptionUtils::parseToInches,
        {{"0.4in", 0.4},           {"1.016cm", 0.4},      {"10.16mm", 0.4},        {"13in", 13},
         {"33.02cm", 13},          {"330.20mm", 13},      {"48.26cm", 19},         {"482.60mm", 19},
         {"1.27cm", 0.5},          {"12.7mm", 0.5},       {"2.54 cm", 1},          {" 0in ", 0},
         {"-0.1in", -0.1},         {"0.4", std::nullopt}, {"0.4IN", std::nullopt}, {"0.4 inch", std::nullopt},
         {"7800px", std::nullopt}, {"in", std::nullopt},  {"infin", std::nullopt}, {"0.4in0", std::nullopt}},
        1e-12);
}
