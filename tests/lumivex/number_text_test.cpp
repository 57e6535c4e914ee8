// SPDX-License-Identifier: MIT
// Numbers in edits: "%g" and one-decimal display, reading with '.' only, the refusal of
// text that is not a number (with its message), and round trips under a locale whose
// printf writes a decimal comma.
#include "io/number_text.h"

#include "comma_decimal_locale.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace lumivex {
namespace {

using testing::ScriptedUi;

// A value paired with the exact text it must display as; the kGeneral table is shared by the
// C-locale test and the decimal-comma round trip.
struct Shown {
    double value;
    const char* text;
};

// "%g" of the C locale: six significant digits, exponent form for large and small values.
constexpr Shown kGeneral[] = {
    {40, "40"},         {40.5, "40.5"},           {0.1, "0.1"},
    {-0.25, "-0.25"},   {15.748031496, "15.748"}, {1234567, "1.23457e+06"},
    {1e7, "1e+07"},     {0.00001, "1e-05"},       {0, "0"},
    {118.11, "118.11"},
};

TEST(NumberText, DisplayIsPrintfGeneralWithAPoint) {
    for (const Shown& c : kGeneral)
        EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
    // formatOneDecimal rounds to one decimal place, so 0.04 shows as "0.0".
    EXPECT_EQ(formatOneDecimal(50), "50.0");
    EXPECT_EQ(formatOneDecimal(0.04), "0.0");
    // formatDepth takes tenths of a percent: 333 shows as "33.3" and 1000 as "100.0".
    EXPECT_EQ(formatDepth(500), "50.0");
    EXPECT_EQ(formatDepth(1), "0.1");
    EXPECT_EQ(formatDepth(1000), "100.0");
    EXPECT_EQ(formatDepth(333), "33.3");
}

TEST(NumberText, DepthsAreStoredWithTheRoundingOfTheirEdit) {
    struct Case {
        double percent;
        int tenths;
    };
    // floor(percent x 10 + 0.4999): a typed half tenth rounds down.
    const Case cases[] = {{50, 500}, {33.3, 333}, {33.35, 333}, {33.36, 334},
                          {0, 0},    {100, 1000}, {12.34, 123}};
    // Traced: 33.35 × 10 + 0.4999 = 333.9999 floors to 333, while 33.36 gives 334.0999 and so 334,
    // and 12.34 gives 123.8999 and so 123.
    for (const Case& c : cases)
        EXPECT_EQ(depthTenths(c.percent), c.tenths) << c.percent;
}

TEST(NumberText, ReadsOnlyNumbersWrittenWithAPoint) {
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // Surrounding whitespace, one sign, an exponent and a bare leading or trailing point are
    // accepted. A comma, trailing text, inf, nan, a value that overflows a double, hex, a doubled
    // sign or an inner space all give no value.
    const Case cases[] = {
        {"40.5", 40.5}, {" 40.5 ", 40.5}, {"+3", 3},    {"-2.5", -2.5}, {"1e3", 1000}, {".5", 0.5},
        {"7.", 7},      {"\t12\n", 12},   {"", {}},     {"   ", {}},    {"40,5", {}},  {"40.5x", {}},
        {"abc", {}},    {"inf", {}},      {"nan", {}},  {"1e999", {}},  {"--1", {}},   {"+-1", {}},
        {"4 0", {}},    {"+", {}},        {"0x10", {}}, {"1.2.3", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(NumberText, ReadsWholeNumbers) {
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    // Only plain integers within int range are read: 2147483647 is accepted and 99999999999
    // refused. A decimal point or an exponent is refused even when the value is whole.
    const Case cases[] = {
        {"5", 5},    {" -3 ", -3}, {"+7", 7}, {"2147483647", 2147483647},
        {"5.0", {}}, {"1e2", {}},  {"", {}},  {"99999999999", {}},
        {"5x", {}},  {"5,", {}},   {"-", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseWholeNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(NumberText, TextThatIsNotANumberIsRefusedWithAMessage) {
    ScriptedUi ui;
    EXPECT_EQ(readNumber("12.5", ui), 12.5);
    EXPECT_EQ(readWholeNumber("4", ui), 4);
    // Successful reads leave the message list empty; each refusal below adds exactly one message.
    EXPECT_TRUE(ui.messages.empty());

    EXPECT_FALSE(readNumber("12,5", ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "\"12,5\" is not a number.\nPlease type a number with a point as the decimal "
              "separator, for example 40.5.");
    EXPECT_EQ(ui.messages[0].title, "Not a Number");

    // The whole-number refusal has its own wording and is appended after the first message.
    EXPECT_FALSE(readWholeNumber("2.5", ui));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text,
              "\"2.5\" is not a whole number.\nPlease type a whole number, for example 5.");
}

TEST(NumberText, RoundTripsUnderADecimalCommaLocale) {
    suite_testing::CommaDecimalLocale comma;
    // The test needs an installed locale with a decimal comma and is skipped without one.
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma installed";
    char printed[32];
    std::snprintf(printed, sizeof printed, "%g", 40.5);
    // Confirms that printf really follows the locale before checking that the module's formatting
    // does not.
    ASSERT_EQ(std::string(printed), "40,5") << "the locale writes a decimal comma";

    for (const Shown& c : kGeneral) {
        EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
        const auto back = parseNumber(formatNumber(c.value));
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(formatNumber(*back), c.text);
    }
    for (const double value : {0.25, 40.5, 15.748, 2.54, 118.11, -0.1})
        EXPECT_EQ(parseNumber(formatNumber(value)), value);
    // Every depth from 0 to 100.0% in tenths must survive formatDepth, parseNumber and depthTenths
    // unchanged.
    for (int tenths = 0; tenths <= 1000; ++tenths) {
        const auto percent = parseNumber(formatDepth(tenths));
        ASSERT_TRUE(percent) << tenths;
        EXPECT_EQ(depthTenths(*percent), tenths);
    }
    // "40,5", as the locale itself printed it, is still refused.
    EXPECT_FALSE(parseNumber(printed)) << "the locale's own form is not read";
}

} // namespace
} // namespace lumivex
