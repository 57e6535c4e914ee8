// SPDX-License-Identifier: MIT
#include "engine/line_screen_test.h"

#include "engine/job_geometry.h"
#include "engine/run_output.h"
#include "io/dialog_texts.h"
#include "io/image_entry.h"
#include "io/language.h"
#include "io/number_text.h"
#include "io/save.h"
#include "io/ui_service.h"
#include "io/units.h"
#include "platform/font_handles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace lumivex {
namespace {

// The face the labels ask for; fontconfig gives a metric-compatible sans where it is missing.
constexpr const char* kLabelFamily = "Arial";

// The colours of the palette indices as red + green x 256 + blue x 65536.
constexpr std::array<std::uint32_t, 3> kTestColours = {0x000000, 0xFFFFFF, 0x0000FF};
// The same as the 8-bit file's colour map (0x00RRGGBB).
const std::vector<std::uint32_t> kTestPalette = {0x000000, 0xFFFFFF, 0xFF0000};

// Expands one row of palette indices to three bytes a pixel, low byte of the colour first, so
// index 2 (0x0000FF) gives 255, 0, 0.
void toRgb(const std::uint8_t* indices, int width, std::uint8_t* rgb) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t colour = kTestColours[indices[x]];
        rgb[3 * x] = static_cast<std::uint8_t>(colour);
        rgb[3 * x + 1] = static_cast<std::uint8_t>(colour >> 8);
        rgb[3 * x + 2] = static_cast<std::uint8_t>(colour >> 16);
    }
}

// Always in lines per inch so that it can be divided by a dots-per-inch resolution; a per-cm line
// screen is multiplied by kCmPerInch.
double linesPerInch(const LineScreenTestSpec& spec, int strip) {
    const double lines = stripLineScreen(spec, strip);
    return spec.linesPerCm ? lines * kCmPerInch : lines;
}

// A length in the spec's unit turned into inches, ready to be multiplied by a dots-per-inch
// resolution.
double inches(const LineScreenTestSpec& spec, double length) {
    return spec.centimetres ? length * kInchPerCm : length;
}

} // namespace

// With start 40 and step 0.01, strip 10 has 40 + 10 x 0.01 = 40.1.
double stripLineScreen(const LineScreenTestSpec& spec, int strip) {
    return spec.start + strip * spec.step;
}

std::string stripLabel(double lineScreen) {
    // Sums of steps pick up binary noise (39 + 3 x 0.1); %g shows six digits as they print.
    std::string label(1, ' ');
    label += formatNumber(lineScreen);
    return label;
}

// Works in two passes over the text. The first adds the glyph advances (26.6 fixed point, so >> 6
// gives whole pixels) to size the mask. The second renders each glyph as a one-bit bitmap and
// copies its set bits in. A glyph that fails to load gives an empty mask, and the renderer's
// constructor treats that as invalid.
TextMask renderLabelText(const std::string& text, int pixelHeight) {
    TextMask mask;
    if (text.empty() || pixelHeight <= 0) return mask;
    const std::optional<platform::OpenFace> font = platform::openFontFace(kLabelFamily, pixelHeight);
    if (!font) return mask;
    const FT_Face face = font->face.get();
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    // FreeType's descender is negative, so it is negated; the mask is ascent + descent rows tall
    // with the baseline at row ascent.
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    long width = 0;
    for (const unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_TARGET_MONO) != 0) return mask;
        width += face->glyph->advance.x >> 6;
    }
    if (width <= 0 || ascent + descent <= 0) return mask;
    mask.width = static_cast<int>(width);
    mask.height = ascent + descent;
    mask.pixels.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    int penX = 0;
    for (const unsigned char ch : text) {
        // A failure in the second pass returns an empty mask rather than a half-drawn one.
        if (FT_Load_Char(face, ch, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER) != 0) return {};
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // Only monochrome bitmaps are copied; a glyph in any other pixel mode stays blank but
        // still advances the pen.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int gy = 0; gy < static_cast<int>(bitmap.rows); ++gy) {
                // bitmap_top is the glyph's height above the baseline, so its first row lands at
                // ascent - bitmap_top; rows and columns outside the mask are clipped.
                const int y = ascent - glyph->bitmap_top + gy;
                if (y < 0 || y >= mask.height) continue;
                const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(gy) * bitmap.pitch;
                for (int gx = 0; gx < static_cast<int>(bitmap.width); ++gx) {
                    const int x = penX + glyph->bitmap_left + gx;
                    // Mono bitmaps pack eight pixels a byte with the leftmost in the high bit,
                    // hence bit 7 - (gx & 7) of byte gx / 8.
                    if (x >= 0 && x < mask.width && ((source[gx >> 3] >> (7 - (gx & 7))) & 1))
                        mask.pixels[static_cast<std::size_t>(y) * mask.width + x] = 1;
                }
            }
        }
        penX += static_cast<int>(glyph->advance.x >> 6);
    }
    return mask;
}

LineScreenTestRenderer::LineScreenTestRenderer(const LineScreenTestSpec& spec, int width, int dpiX, int dpiY)
    : spec_(spec), width_(width), dpiX_(dpiX) {
    // Both gives bands of period 2 then 3, Doublet only 2, Triplet only 3.
    if (spec.patterns != TestPatterns::Triplet) patterns_.push_back(2);
    if (spec.patterns != TestPatterns::Doublet) patterns_.push_back(3);
    // One pattern band in rows: a 0.5-inch strip height at 600 dpi gives 300. A band of no rows, a
    // band taller than kMaxPictureSide or a start of 0 or less makes the renderer invalid, and
    // then no labels are made.
    const std::int64_t band = roundHalf(inches(spec, spec.stripHeight) * dpiY);
    valid_ = width > 0 && dpiX > 0 && dpiY > 0 && band > 0 && band <= kMaxPictureSide && spec.start > 0;
    if (!valid_) return;
    bandRows_ = static_cast<int>(band);
    // Characters a sixth of an inch high.
    for (int strip = 0; strip < kTestStripCount; ++strip) {
        // The character height is dpiY / 6, so 600 dpi gives 100 pixels. labelRows_ ends as the
        // tallest label, and any label that could not be drawn makes the renderer invalid.
        labels_.push_back(renderLabelText(stripLabel(stripLineScreen(spec, strip)), dpiY / 6));
        labelRows_ = std::max(labelRows_, labels_.back().height);
        if (labels_.back().pixels.empty()) valid_ = false;
    }
}

// Labels can be shorter than labelRows_, so the rows below a label stay white. When a label is
// wider than the page, the middle and right copies start left of 0 and are clipped.
void LineScreenTestRenderer::labelRow(int strip, int row, std::uint8_t* indices) const {
    std::fill(indices, indices + width_, kTestWhite);
    const TextMask& label = labels_[strip];
    if (row >= label.height) return;
    const std::uint8_t* text = label.pixels.data() + static_cast<std::size_t>(row) * label.width;
    // At the left, the middle and the right of the page.
    for (const int left : {0, (width_ - label.width) / 2, width_ - label.width})
        for (int x = 0; x < label.width; ++x)
            if (text[x] && left + x >= 0 && left + x < width_) indices[left + x] = kTestBlack;
}

// Example: with 40.1 lines per inch at 600 dpi a pixel covers about 0.0668 of a period. Pixel 0
// sits at phase 0.0334, whose fraction x 3 is 0.1, so a triplet row starts black and turns white
// and then the third colour after each further third of a period.
void LineScreenTestRenderer::patternRow(int strip, int band, std::uint8_t* indices) const {
    const int period = patterns_[band];
    const std::uint8_t third = spec_.whiteInsteadOfRed ? kTestWhite : kTestRed;
    const std::uint8_t colours[3] = {kTestBlack, kTestWhite, third};
    // The pattern's pixels stretched so that one period covers one line: pixel x (its
    // middle) lies (x + 0.5) x lines / dpi periods from the left edge.
    const double periodsPerPixel = linesPerInch(spec_, strip) / dpiX_;
    for (int x = 0; x < width_; ++x) {
        const double phase = (x + 0.5) * periodsPerPixel;
        const auto position = static_cast<std::int64_t>(std::floor((phase - std::floor(phase)) * period));
        // The min keeps a product that rounds up to period on the last colour instead of past the
        // end of colours.
        indices[x] = colours[std::min<std::int64_t>(position, period - 1)];
    }
}

// With labelRows 100, bandRows 300 and both patterns, a strip has 700 rows: row 1450 is label row
// 50 of strip 2, and row 1600 falls in band (200 - 100) / 300 = 0 of strip 2.
void LineScreenTestRenderer::testRow(std::int64_t row, std::uint8_t* indices) const {
    const int strip = static_cast<int>(row / stripRows());
    const int inStrip = static_cast<int>(row % stripRows());
    if (inStrip < labelRows_)
        labelRow(strip, inStrip, indices);
    else
        patternRow(strip, (inStrip - labelRows_) / bandRows_, indices);
}

// Only the start is recorded, not the step; width and height are in the spec's length unit, and
// every record ends with VERT.
std::string lineScreenTestRecord(const LineScreenTestSpec& spec, double width, double height) {
    const char* unit = spec.centimetres ? "cm" : "inch";
    return std::string("PRINT TEST: ") + (spec.linesPerCm ? "LPCM" : "LPI") + "=" + formatNumber(spec.start) +
           " X=" + formatNumber(width) + unit + " Y=" + formatNumber(height) + unit + " VERT";
}

TestOutcome writeLineScreenTest(const LineScreenTestSpec& spec, double width, int resolution, bool rgb,
                                const std::filesystem::path& path, UiService& ui) {
    // The width in pixels is the width in inches times the resolution, rounded: 8 inches at 300
    // dpi gives 2400.
    const std::int64_t widthPx = roundHalf(inches(spec, width) * resolution);
    const auto outOfMemory = [&ui] {
        ui.message(LangString(41), LangString(40), Icon::Error);
        return TestOutcome::Failed;
    };
    // A width of no pixels, or one above kMaxPictureSide, gets the out-of-memory message, as do an
    // invalid renderer and a test taller than kMaxPictureSide below.
    if (widthPx <= 0 || widthPx > kMaxPictureSide) return outOfMemory();
    const LineScreenTestRenderer renderer(spec, static_cast<int>(widthPx), resolution, resolution);
    if (!renderer.valid() || renderer.rows() > kMaxPictureSide) return outOfMemory();
    // The recorded height is the rendered rows turned back into the length unit: 7700 rows at 600
    // dpi are about 12.83 inches, or that times kCmPerInch for cm.
    const double height =
        static_cast<double>(renderer.rows()) / resolution * (spec.centimetres ? kCmPerInch : 1);
    TiffOutputOptions options;
    options.xResolution = options.yResolution = resolution;
    options.software = softwareText(spec.modeFlags);
    options.artist = lineScreenTestRecord(spec, width, height);
    // Only the 8-bit file gets a colour map; for the 24-bit file, putPixel receives the packed
    // kTestColours value instead of the index.
    if (!rgb) options.palette = kTestPalette;
    ImageEntry output;
    const int rows = static_cast<int>(renderer.rows());
    std::vector<std::uint8_t> indices;
    try {
        indices.resize(static_cast<std::size_t>(widthPx));
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    // An output that cannot be created is reported as unwritable before any progress dialog
    // appears.
    if (!output.createForRowOutput(path, static_cast<int>(widthPx), rows, rgb ? 24 : 8, options)) {
        ui.message(LangFormat(24, {path.string()}), LangString(25), Icon::Error);
        return TestOutcome::Failed;
    }
    ui.showProgress(ProgressKind::TestFile);
    ui.status(DialogText(static_cast<int>(ProgressKind::TestFile), kIdStatusLine));
    for (int row = 0; row < rows; ++row) {
        renderer.testRow(row, indices.data());
        for (int x = 0; x < widthPx; ++x)
            output.putPixel(x, rgb ? kTestColours[indices[x]] : indices[x]);
        // A failed row ends the loop, and the result of closeRows then decides whether message 24
        // appears.
        if (!output.writeRow()) break;
        ui.progress(ProgressBar::Total, row + 1, rows);
        // Abort is checked after every row, right after the progress bar moves.
        if (abortConfirmed(ui)) {
            output.free(); // the unfinished file goes; an older one stays
            ui.showProgress(ProgressKind::None);
            return TestOutcome::Cancelled;
        }
    }
    const bool written = output.closeRows();
    ui.showProgress(ProgressKind::None);
    if (!written) {
        ui.message(LangFormat(24, {path.string()}), LangString(25), Icon::Error);
        return TestOutcome::Failed;
    }
    return TestOutcome::Done;
}

TestOutcome printLineScreenTest(const LineScreenTestSpec& spec, UiService& ui) {
    // A null device ends as Cancelled with no message.
    const std::unique_ptr<PrinterDevice> device = ui.choosePrinter();
    if (!device) return TestOutcome::Cancelled;
    // From here on, every failure aborts the document, closes the progress dialog and shows
    // message 916.
    const auto failed = [&] {
        device->abortDocument();
        ui.showProgress(ProgressKind::None);
        ui.message(LangString(916), LangString(54), Icon::Error);
        return TestOutcome::Failed;
    };
    if (!device->beginDocument(LangString(42))) return failed();
    ui.showProgress(ProgressKind::PrinterStatus);
    ui.status(DialogText(static_cast<int>(ProgressKind::PrinterStatus), kIdStatusLine));
    const DeviceResolution resolution = device->resolution();
    const DeviceSize page = device->printableSize();
    const LineScreenTestRenderer renderer(spec, page.width, resolution.dx, resolution.dy);
    // At least one whole strip must fit on a page, because pagination below moves only whole
    // strips.
    if (!renderer.valid() || renderer.stripRows() > page.height || !device->beginPage()) return failed();
    const int width = renderer.width();
    // Each RGB row is padded to a multiple of four bytes: 1001 pixels need 3003 bytes and get
    // 3004.
    const std::size_t bytesPerRow = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width));
    // The buffer holds a whole label line, at least one row, and pattern bands reuse its first
    // row.
    std::vector<std::uint8_t> rgb(bytesPerRow * std::max(renderer.labelRows(), 1));
    const auto draw = [&](int rows, double top, double height) {
        return device->drawBand({rgb.data(), width, rows, bytesPerRow},
                                {0, top, static_cast<double>(width), height});
    };
    int top = 0;
    for (int strip = 0; strip < kTestStripCount; ++strip) {
        // A strip that does not fit below the current top starts a new page, so no strip is split
        // across pages.
        if (top + renderer.stripRows() > page.height) {
            if (!device->endPage() || !device->beginPage()) return failed();
            top = 0;
        }
        for (int row = 0; row < renderer.labelRows(); ++row) {
            renderer.labelRow(strip, row, indices.data());
            toRgb(indices.data(), width, rgb.data() + row * bytesPerRow);
        }
        // The label line is drawn one printer row per rendered row, from top to top + labelRows.
        if (!draw(renderer.labelRows(), top, renderer.labelRows())) return failed();
        top += renderer.labelRows();
        // A band is its pattern row stretched down to the strip height.
        for (int band = 0; band < renderer.bandsPerStrip(); ++band) {
            renderer.patternRow(strip, band, indices.data());
            toRgb(indices.data(), width, rgb.data());
            if (!draw(1, top, renderer.bandRows())) return failed();
            top += renderer.bandRows();
        }
        // The pump runs once per strip, so Cancel takes effect only between strips.
        if (ui.pump()) {
            // Cancel of the status dialog abandons the document.
            device->abortDocument();
            ui.showProgress(ProgressKind::None);
            return TestOutcome::Cancelled;
        }
    }
    // endDocument runs only when endPage succeeds.
    const bool sent = device->endPage() && device->endDocument();
    ui.showProgress(ProgressKind::None);
    if (!sent) {
        ui.message(LangString(916), LangString(54), Icon::Error);
        return TestOutcome::Failed;
    }
    return TestOutcome::Done;
}

} // namespace lumivex
