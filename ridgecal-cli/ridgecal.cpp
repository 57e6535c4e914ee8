// SPDX-License-Identifier: MIT
#include "ridgecal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

const char* const kPageColour = "white";
const char* const kReferenceColour = "red";
const char* const kStripColour = "black";

// Every line runs one row beyond the strip height.
constexpr std::int64_t kLineOverhang = 1;

// Offsets this far out lie beyond any image; clamping keeps them exact integers.
constexpr double kFarOutside = 4.0e18;

// A strip whose period is below this is solid from the reference line on: the
// rounded offsets of neighbouring lines then differ by at most one (with room for
// the rounding of t x ppi / pitch), and the first offset is 0.
constexpr double kSolidStripPeriod = 0.25;

void prepareCanvas(Magick::Image& image, double ppi) {
    const auto density = static_cast<unsigned>(ppi);
    image.depth(8);
    image.resolutionUnits(MagickLib::PixelsPerInchResolution);
    image.density(Magick::Geometry(density, density));
    image.fontPointsize(80);
    image.font("Arial");
    image.strokeWidth(1);
}

bool samePixel(const MagickLib::PixelPacket& a, const MagickLib::PixelPacket& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.opacity == b.opacity;
}

} // namespace

// The direct path writes a line as the fill colour in its column, from the start row
// to the end row inclusive. That is what GraphicsMagick draws for a vertical line of
// width 1 between whole-pixel points; this probe checks it with the page's own
// settings, so a library that antialiases such lines differently is never copied
// wrongly, only drawn the slow way.
bool Ridgecal::directDrawingMatchesLibrary(double ppi) {
    constexpr int probeWidth = 5, probeHeight = 12, column = 2, top = 3, length = 5;
    Magick::Image probe(Magick::Geometry(probeWidth, probeHeight), Magick::Color(kPageColour));
    prepareCanvas(probe, ppi);
    probe.fillColor(kStripColour);
    const bool matteBefore = probe.matte();
    probe.draw(Magick::DrawableLine(column, top, column, top + length));
    if (probe.matte() != matteBefore) return false;

    const MagickLib::PixelPacket page = Magick::Color(kPageColour);
    const MagickLib::PixelPacket line = Magick::Color(kStripColour);
    const auto* pixels = probe.getConstPixels(0, 0, probeWidth, probeHeight);
    for (int y = 0; y < probeHeight; ++y)
        for (int x = 0; x < probeWidth; ++x) {
            const bool onLine = x == column && y >= top && y <= top + length;
            if (!samePixel(pixels[y * probeWidth + x], onLine ? line : page)) return false;
        }
    return true;
}

void Ridgecal::checkDrawable() const {
    // The density is stored as a whole number of pixels per inch in 32 bits.
    const bool positiveNumbers = std::isfinite(ppi) && ppi > 0 && ppi <= kMaxPpi &&
                                 std::isfinite(initialPitch) && initialPitch > 0 &&
                                 std::isfinite(pitchIncrement) && pitchIncrement >= 0;
    // A negative separation could bring the next strip back to the same top, and the
    // strips would never end.
    const bool sensibleLengths =
        width > 0 && height > 0 && border >= 0 && stripHeight >= 0 && stripSeparation >= 0;
    if (!positiveNumbers || !sensibleLengths)
        throw std::invalid_argument(
            "pitch test: sizes, ppi and pitch must be positive (ppi at most 4294967295), border, strip "
            "height, separation and pitch increment not negative");
}

double Ridgecal::lineOffset(std::int64_t periods, double pitch) const {
    return std::min(std::floor(static_cast<double>(periods) * ppi / pitch + 0.5), kFarOutside);
}

bool Ridgecal::lineWithinBorders(double offset) const {
    return static_cast<double>(border) + offset < static_cast<double>(width) - border;
}

// The first line always; each further one while it starts left of the right border.
template <typename Visit> void Ridgecal::forEachLineOffset(double pitch, Visit visit) const {
    for (std::int64_t periods = 1;; ++periods) {
        const double offset = lineOffset(periods, pitch);
        if (periods > 1 && !lineWithinBorders(offset)) return;
        visit(offset);
    }
}

std::string Ridgecal::label(double pitch) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", pitch);
    return text;
}

std::vector<Ridgecal::Strip> Ridgecal::strips() const {
    std::vector<Strip> result;
    if (stripHeight == 0) return result;
    std::int64_t top = border;
    double pitch = initialPitch;
    for (;;) {
        result.push_back({static_cast<std::int32_t>(top), pitch});
        pitch += pitchIncrement;
        const std::int64_t next = top + stripHeight + stripSeparation;
        if (next + stripHeight >= static_cast<std::int64_t>(height) - border) break;
        top = next;
    }
    return result;
}

std::vector<std::int64_t> Ridgecal::lineColumns(double pitch) const {
    std::vector<std::int64_t> columns;
    if (ppi / pitch < kSolidStripPeriod) {
        const std::int64_t lastOffset =
            std::max<std::int64_t>(0, std::int64_t{width} - 2 * std::int64_t{border} - 1);
        columns.reserve(static_cast<std::size_t>(lastOffset + 1));
        for (std::int64_t offset = 0; offset <= lastOffset; ++offset)
            columns.push_back(border + offset);
        return columns;
    }
    // A period of at least a quarter pixel keeps this under 4 x width steps.
    forEachLineOffset(pitch, [&](double offset) {
        const auto column = border + static_cast<std::int64_t>(offset);
        if (columns.empty() || columns.back() != column) columns.push_back(column);
    });
    return columns;
}

void Ridgecal::drawLinesOneCallEach(Magick::Image& image, const Strip& strip) const {
    const double top = strip.top;
    const double bottom = top + stripHeight + kLineOverhang;
    forEachLineOffset(strip.pitch, [&](double offset) {
        const double x = border + offset;
        image.draw(Magick::DrawableLine(x, top, x, bottom));
    });
}

void Ridgecal::drawLinesDirect(Magick::Image& image, const Strip& strip) const {
    const std::int64_t firstRow = std::max<std::int64_t>(strip.top, 0);
    const std::int64_t lastRow =
        std::min<std::int64_t>(std::int64_t{strip.top} + stripHeight + kLineOverhang, height - 1);
    if (firstRow > lastRow) return;
    const auto columns = lineColumns(strip.pitch);
    const MagickLib::PixelPacket ink = Magick::Color(kStripColour);
    const auto rows = static_cast<unsigned>(lastRow - firstRow + 1);
    // Whole rows, so that the pixel cache hands out its own memory instead of a copy.
    auto* pixels = image.getPixels(0, static_cast<int>(firstRow), static_cast<unsigned>(width), rows);
    for (unsigned row = 0; row < rows; ++row) {
        auto* rowPixels = pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        for (const auto column : columns)
            if (column >= 0 && column < width) rowPixels[column] = ink;
    }
    image.syncPixels();
}

std::shared_ptr<Magick::Image> Ridgecal::generate() {
    checkDrawable();
    auto image = std::make_shared<Magick::Image>(
        Magick::Geometry(static_cast<unsigned>(width), static_cast<unsigned>(height)),
        Magick::Color(kPageColour));
    prepareCanvas(*image, ppi);

    image->fillColor(kReferenceColour);
    image->draw(Magick::DrawableLine(border, border, border, height - border));
    if (stripHeight == 0) return image;

    image->fillColor(kStripColour);
    const bool direct = lineDrawing == LineDrawing::Direct && directDrawingMatchesLibrary(ppi);
    for (const auto& strip : strips()) {
        if (direct)
            drawLinesDirect(*image, strip);
        else
            drawLinesOneCallEach(*image, strip);
        image->annotate(label(strip.pitch),
                        Magick::Geometry(static_cast<unsigned>(width), static_cast<unsigned>(stripHeight),
                                         static_cast<unsigned>(border), static_cast<unsigned>(strip.top)),
                        Magick::CenterGravity);
    }
    return image;
}
