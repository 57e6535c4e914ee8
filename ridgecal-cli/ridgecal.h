// SPDX-License-Identifier: MIT
// Ridgecal: the pitch-test page drawn with GraphicsMagick++.
//
// The page is white with a red reference line at the left border; below the top
// border come strips of black vertical lines, one strip per pitch, each line at its
// own rounded multiple of the period ppi / pitch from the reference line, and each
// strip labelled with its pitch. All lengths are in pixels.
#pragma once

#include <Magick++.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Ridgecal {
public:
    /// Largest pixels per inch: the page density is a 32-bit whole number.
    static constexpr double kMaxPpi = 4294967295.0;

    /// How the strip lines reach the image. Both give the same pixels.
    enum class LineDrawing {
        /// Each strip's lines are written straight into its pixel rows (the default),
        /// once GraphicsMagick has shown on a probe that it draws such a line as a
        /// solid column; otherwise falls back to OneCallPerLine.
        Direct,
        /// One GraphicsMagick draw call per line: slow, the reference for Direct.
        OneCallPerLine,
    };

    /// One strip of the page.
    struct Strip {
        std::int32_t top; ///< first row of the strip
        double pitch;     ///< lenses per inch the strip is drawn for
    };

    virtual ~Ridgecal() = default;

    /// Pixels per inch of the print.
    void setPpi(double value) { ppi = value; }
    /// Height of a strip in pixels; 0 draws the reference line only.
    void setStripHeight(std::int32_t value) { stripHeight = value; }
    /// Space between two strips in pixels.
    void setStripSeparation(std::int32_t value) { stripSeparation = value; }
    /// Lenses per inch of the first strip.
    void setInitialPitch(double value) { initialPitch = value; }
    /// Increase of the pitch from one strip to the next.
    void setPitchIncrement(double value) { pitchIncrement = value; }
    /// Border in pixels kept free at the left, right, top and bottom.
    void setBorder(std::int32_t value) { border = value; }
    /// Image width in pixels.
    void setWidth(std::int32_t value) { width = value; }
    /// Image height in pixels.
    void setHeight(std::int32_t value) { height = value; }
    /// Chooses how strip lines are drawn (Direct unless told otherwise).
    void setLineDrawing(LineDrawing value) { lineDrawing = value; }

    /// Draws the whole page and returns it. Throws std::invalid_argument for values
    /// that cannot make a page (sizes not positive, negative border, strip height or
    /// separation, pitches or ppi not positive, ppi above kMaxPpi); GraphicsMagick's
    /// exceptions (an image too large, a missing font) pass through.
    std::shared_ptr<Magick::Image> generate();

    /// The strips from top to bottom: the first at the top border, each further one
    /// while it still ends above the bottom border. Empty for a strip height of 0.
    std::vector<Strip> strips() const;

    /// Columns of the lines of a strip drawn for `pitch`, left to right, each once.
    /// The first line is always there, even when it falls beyond the right border.
    std::vector<std::int64_t> lineColumns(double pitch) const;

    /// Label of a strip: the pitch with three decimals ("60.000").
    static std::string label(double pitch);

    /// True when GraphicsMagick, with the page settings for `ppi`, draws a vertical
    /// line of width 1 between whole-pixel points as a solid column of the fill
    /// colour from its start row to its end row; only then does Direct write lines
    /// itself.
    static bool directDrawingMatchesLibrary(double ppi);

private:
    void checkDrawable() const;
    double lineOffset(std::int64_t periods, double pitch) const;
    bool lineWithinBorders(double offset) const;
    template <typename Visit> void forEachLineOffset(double pitch, Visit visit) const;
    void drawLinesOneCallEach(Magick::Image& image, const Strip& strip) const;
    void drawLinesDirect(Magick::Image& image, const Strip& strip) const;

    double ppi = 0;
    std::int32_t stripHeight = 0;
    std::int32_t stripSeparation = 0;
    double initialPitch = 0;
    double pitchIncrement = 0;
    std::int32_t border = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    LineDrawing lineDrawing = LineDrawing::Direct;
};
