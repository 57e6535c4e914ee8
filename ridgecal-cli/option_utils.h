// SPDX-License-Identifier: MIT
// OptionUtils: conversion of option texts into numbers, pixel counts and lengths.
//
// Accepted forms: optional spaces around the value and between number and unit;
// units are lower case. Every failure throws std::invalid_argument (a
// std::exception), which callers use to try the next form.
#pragma once

#include <cstdint>
#include <string>

class OptionUtils {
public:
    /// The finite decimal number written in `text` ("600", " 0.1 ", "1e3").
    /// Throws std::invalid_argument for anything else (units, "nan", "inf", "").
    static double parseToDouble(std::string text);

    /// The pixel count of a text in pixels: an integer followed by "px" ("7800px",
    /// "7800 px", "-5px"). Throws std::invalid_argument for any other text or a
    /// count outside the 32-bit signed range.
    static std::int32_t parseToPixels(std::string text);

    /// The length in inches of a number followed by "in", "cm" or "mm" (2.54 cm and
    /// 25.4 mm to the inch: "0.4in", "1.016cm" and "10.16mm" are all 0.4 inch).
    /// Throws std::invalid_argument for any other text.
    static double parseToInches(std::string text);
};
