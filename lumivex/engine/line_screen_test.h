// SPDX-License-Identifier: MIT
// The printed line-screen test: eleven strips, each for a line screen a step above the
// one before, each labelled with its line screen at the left, the middle and the right
// and filled with doublet (black, white) and triplet (black, white, red) patterns
// stretched so that one period is one line. One renderer serves the printer and the
// TIFF file: strips run top to bottom, each a label line (a sans face at a character
// height of a sixth of an inch) above its pattern bands.
#pragma once

#include "io/printer_device.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

/// Strips of a test.
inline constexpr int kTestStripCount = 11;

/// Which patterns each strip shows.
enum class TestPatterns { Both, Doublet, Triplet };

/// Palette indices of the test's pixels.
inline constexpr std::uint8_t kTestBlack = 0;
inline constexpr std::uint8_t kTestWhite = 1;
inline constexpr std::uint8_t kTestRed = 2;

/// What dialog 152 asks for.
struct LineScreenTestSpec {
    double start = 40;        ///< line screen of the first strip, per unit of line screens
    double step = 0.01;       ///< 1, 0.1, 0.01 or 0.001
    bool linesPerCm = false;  ///< line screens per cm (else per inch)
    bool centimetres = false; ///< lengths (strip height, file width) in cm (else inches)
    TestPatterns patterns = TestPatterns::Both;
    bool whiteInsteadOfRed = false; ///< triplets of black, white and white
    double stripHeight = 0.5;       ///< height of one pattern band, in the length unit
    int modeFlags = 1;              ///< the program's mode, for the Software tag of a file
};

/// The line screen of strip `strip` (0 .. 10): start + strip x step.
double stripLineScreen(const LineScreenTestSpec& spec, int strip);

/// The label of a strip: " %g" of its line screen.
std::string stripLabel(double lineScreen);

/// Text drawn as a mask: one byte a pixel, 1 where the text is black.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// `text` in the label face ("Arial", through fontconfig a metric-compatible sans such
/// as Liberation Sans) at a character height of `pixelHeight`, one line as tall as the
/// face's line cell, without anti-aliasing. Empty when no face is found.
TextMask renderLabelText(const std::string& text, int pixelHeight);

/// The test laid out at a resolution: rows of palette indices, top row first.
class LineScreenTestRenderer {
public:
    /// The test `width` pixels wide at dpiX x dpiY pixels per inch.
    LineScreenTestRenderer(const LineScreenTestSpec& spec, int width, int dpiX, int dpiY);

    int width() const { return width_; }
    /// Rows of the label line above each strip's bands.
    int labelRows() const { return labelRows_; }
    /// Rows of one pattern band.
    int bandRows() const { return bandRows_; }
    /// Pattern bands of a strip: 2 for both patterns, else 1.
    int bandsPerStrip() const { return patterns_.size(); }
    /// Rows of one strip: its label line and its bands.
    int stripRows() const { return labelRows_ + bandsPerStrip() * bandRows_; }
    /// Rows of the whole test.
    std::int64_t rows() const { return static_cast<std::int64_t>(kTestStripCount) * stripRows(); }
    /// False when the label face could not be found or the sizes are no sizes.
    bool valid() const { return valid_; }

    /// Row `row` (0 .. labelRows() - 1) of the label line of `strip` into `indices`.
    void labelRow(int strip, int row, std::uint8_t* indices) const;
    /// The pattern of band `band` of `strip` (every row of the band is this row).
    void patternRow(int strip, int band, std::uint8_t* indices) const;
    /// Row `row` of the whole test.
    void testRow(std::int64_t row, std::uint8_t* indices) const;

private:
    LineScreenTestSpec spec_;
    int width_;
    int dpiX_;
    int labelRows_ = 0;
    int bandRows_ = 0;
    std::vector<int> patterns_; // pixels per pattern period of each band: 2 doublet, 3 triplet
    std::vector<TextMask> labels_;
    bool valid_ = true;
};

/// The processing record of a test file: "PRINT TEST: %s=%g X=%g%s Y=%g%s VERT" with
/// "LPI" or "LPCM" and the start, the width and height with "inch" or "cm".
std::string lineScreenTestRecord(const LineScreenTestSpec& spec, double width, double height);

/// How a test ended.
enum class TestOutcome { Done, Cancelled, Failed };

/// Writes the test `width` (length unit) wide at `resolution` dpi to the TIFF `path`:
/// 24-bit, or 8-bit with a palette of black, white and red; the height that of all
/// strips; the record lineScreenTestRecord. Progress dialog 156 counts the rows; a
/// confirmed abort leaves nothing. A picture larger than a TIFF holds, or memory running
/// out, gives message 41 (title 40); a file that cannot be written message 24 (title 25).
TestOutcome writeLineScreenTest(const LineScreenTestSpec& spec, double width, int resolution, bool rgb,
                                const std::filesystem::path& path, UiService& ui);

/// Prints the test on the printer the print dialog chooses, as wide as the printable
/// area, under the document name 42 "Printer Test", with dialog 139 up while the pages
/// are sent (its Cancel abandons the document); a strip that does not fit the rest of a
/// page begins the next. Message 916 (title 54) when the printer fails.
TestOutcome printLineScreenTest(const LineScreenTestSpec& spec, UiService& ui);

} // namespace lumivex
