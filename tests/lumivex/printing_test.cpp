// SPDX-License-Identifier: MIT
// Printing: the printed size and place on the printable area, the lengths of a run's
// output, and the print through a recording device: Cancel, pictures in memory and
// streamed from their file arriving right side up in their colours, thinned to the
// printed pixels while read, bands that meet, and failures that say so.
#include "engine/printing.h"

#include "io/language.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

// Each case places a size in inches at a device resolution on the printable area; the expected
// rect reads as x, y, width, height in device pixels, with the overhang split evenly so a picture
// larger than the area starts at a negative position. For example, 10 inches at 300 dpi is 3000
// pixels on a 2400-wide area, so 600 overhang and x = -300.
TEST(PrintingTest, PlacementOnThePrintableArea) {
    struct Case {
        const char* what;
        PrintLengths lengths;
        DeviceResolution resolution;
        DeviceSize printable;
        DeviceRect expected;
    };
    const Case cases[] = {
        {"fits: top left", {2, 3}, {300, 300}, {2400, 3000}, {0, 0, 600, 900}},
        {"too wide: centred across, cut on both sides",
         {10, 1},
         {300, 600},
         {2400, 3000},
         {-300, 0, 3000, 600}},
        {"too tall: centred down", {1, 12}, {300, 300}, {2400, 3000}, {0, -300, 300, 3600}},
        {"as wide as the area counts as too wide", {8, 1}, {300, 300}, {2400, 3000}, {0, 0, 2400, 300}},
        {"odd overhang rounds toward zero", {8.01, 1}, {100, 100}, {800, 1000}, {0, 0, 801, 100}},
        // 2.0005 x 1000 = 2000.5: the + 0.4999 rounding keeps a hair above a half low.
        {"rounding of the size", {2.0005, 1.0006}, {1000, 1000}, {9000, 9000}, {0, 0, 2000, 1001}},
        {"both axes too large", {9, 11}, {100, 100}, {800, 1000}, {-50, -50, 900, 1100}},
    };
    // Placement returns an optional rect, so each case first checks that one was made before
    // comparing it.
    for (const Case& c : cases) {
        const auto placed = placeOnPrintableArea(c.lengths, c.resolution, c.printable);
        ASSERT_TRUE(placed) << c.what;
        EXPECT_EQ(*placed, c.expected) << c.what;
    }
    // Refused inputs: a zero length, a zero resolution, and 1e12 inches, whose pixel count is too
    // large to hold.
    EXPECT_FALSE(placeOnPrintableArea({0, 1}, {300, 300}, {100, 100}));
    EXPECT_FALSE(placeOnPrintableArea({1, 1}, {0, 300}, {100, 100}));
    EXPECT_FALSE(placeOnPrintableArea({1e12, 1}, {300, 300}, {100, 100}));
    // 0.001 inch at 300 dpi is 0.3 pixels; with the + 0.4999 rounding that is 0.7999, which
    // truncates to 0 pixels, so nothing is placed.
    EXPECT_FALSE(placeOnPrintableArea({0.001, 1}, {300, 300}, {100, 100})) << "no pixel wide";
}

// The mark sizes are stored as indices into a table; the trailing comments give the lengths they
// stand for. Entry 3 is none and adds nothing.
TEST(PrintingTest, RunLengthsAddTheMarksAndComeInInches) {
    RunSnapshot run;
    run.geometry.actualW = 5;
    run.geometry.actualH = 7;
    run.settings.unit = kUnitInch;
    run.settings.alignmentMarks = 0;
    run.settings.markSizes[0] = 1; // 0.5
    run.settings.markSizes[1] = 3; // 1
    run.settings.markSizes[2] = 0; // 0.25
    run.settings.markSizes[3] = kMarkSizeNone;
    PrintLengths lengths = runPrintLengths(run);
    EXPECT_DOUBLE_EQ(lengths.width, 5);
    EXPECT_DOUBLE_EQ(lengths.height, 7);
    // With marks on, the width grows by entries 0 and 1 (0.5 + 1 = 1.5) and the height by entry 2
    // (0.25), giving 6.5 x 7.25.
    run.settings.alignmentMarks = 1;
    lengths = runPrintLengths(run);
    EXPECT_DOUBLE_EQ(lengths.width, 6.5);
    EXPECT_DOUBLE_EQ(lengths.height, 7.25);
    // The same numbers read as centimetres come back divided by 2.54, so the geometry and the
    // marks are both converted to inches.
    run.settings.unit = kUnitCm;
    lengths = runPrintLengths(run);
    EXPECT_DOUBLE_EQ(lengths.width, 6.5 / 2.54);
    EXPECT_DOUBLE_EQ(lengths.height, 7.25 / 2.54);
}

// The document name depends only on the mode flag; the flip and barrier modes give different
// product names.
TEST(PrintingTest, DocumentNameFollowsTheMode) {
    SettingsRecord s = SettingsRecord::defaults();
    s.modeFlags = kModeFlip;
    EXPECT_EQ(printDocumentName(s), "Vexel! Image");
    s.modeFlags = kModeBarrier;
    EXPECT_EQ(printDocumentName(s), "Grillex! Image");
}

// A printer that records what it is asked to do; each band's pixels are kept.
struct PrintLog {
    // Each device call is appended in order, so a test can compare the whole sequence, including
    // where abort comes.
    std::vector<std::string> calls;
    std::string documentName;
    struct Band {
        int width = 0, rows = 0;
        DeviceArea target;
        // Three bytes per pixel copied out of the band, so they stay readable after drawBand
        // returns.
        std::vector<std::array<std::uint8_t, 3>> pixels; // row by row from the top
    };
    std::vector<Band> bands;
};

class RecordingPrinter : public PrinterDevice {
public:
    // At the defaults of 100 dpi, a length of L inches becomes 100 L device pixels, and the
    // printable area is 800 x 1000.
    explicit RecordingPrinter(PrintLog& log, DeviceResolution resolution = {100, 100},
                              DeviceSize printable = {800, 1000})
        : log_(log), resolution_(resolution), printable_(printable) {}
    // Set before the printer is handed to the ui; they make beginDocument or endPage report
    // failure.
    bool refuseDocument = false;
    bool failPageEnd = false;

    // The call is logged before the refusal is returned, so a refused document still shows
    // "begin".
    bool beginDocument(const std::string& name) override {
        log_.calls.push_back("begin");
        log_.documentName = name;
        return !refuseDocument;
    }
    bool beginPage() override {
        log_.calls.push_back("page");
        return true;
    }
    DeviceResolution resolution() const override { return resolution_; }
    DeviceSize printableSize() const override { return printable_; }
    bool drawBand(const RgbBand& band, const DeviceArea& target) override {
        PrintLog::Band kept{band.width, band.rows, target, {}};
        for (int y = 0; y < band.rows; ++y)
            for (int x = 0; x < band.width; ++x) {
                // Rows are addressed through bytesPerRow, not 3 * width, because rows can be
                // padded; the bands test uses 32 bytes a row for 30 bytes of pixels.
                const std::uint8_t* p = band.pixels + y * band.bytesPerRow + 3 * x;
                kept.pixels.push_back({p[0], p[1], p[2]});
            }
        log_.bands.push_back(std::move(kept));
        return true;
    }
    bool endPage() override {
        log_.calls.push_back("end page");
        return !failPageEnd;
    }
    bool endDocument() override {
        log_.calls.push_back("end");
        return true;
    }
    void abortDocument() override { log_.calls.push_back("abort"); }

private:
    // This is held by reference, so the log must outlive the printer. The tests declare the
    // PrintLog before the ScriptedUi that owns the printer, so the log is destroyed last.
    PrintLog& log_;
    DeviceResolution resolution_;
    DeviceSize printable_;
};

// Red, green, blue of the pattern colour of (x, y from the top).
std::array<std::uint8_t, 3> patternRgb(int x, int y) {
    // Of the packed colour, the low byte is read as red, the next as green and the third as blue.
    const std::uint32_t c = testing::patternColour(x, y);
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
            static_cast<std::uint8_t>(c >> 16)};
}

// A 24-bit picture in memory of the pattern.
ImageEntry patternPicture(int width, int height) {
    ImageEntry picture;
    // This is a 24-bit picture.
    picture.create(width, height, 24);
    // Pattern row y is written to picture row height - 1 - y, so the rows in memory run from the
    // bottom. A print that is right side up must still match patternRgb(x, y) counted from the
    // top.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, height - 1 - y, testing::patternColour(x, y));
    return picture;
}

// The pattern as an RGB TIFF file.
std::filesystem::path patternFile(const std::filesystem::path& path, int width, int height) {
    testing::TiffSpec spec;
    spec.width = width;
    spec.height = height;
    // This is RGB, with the rows below laid out top first and each pixel as its red, green and
    // blue bytes.
    spec.samples = 3;
    std::vector<std::vector<std::uint8_t>> rows(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (const std::uint8_t byte : patternRgb(x, y))
                rows[y].push_back(byte);
    // A failed write fails the calling test, but the path is still returned.
    EXPECT_TRUE(testing::writeTiff(path, spec, rows));
    return path;
}

TEST(PrintingTest, PicturesArriveRightSideUpFromMemoryAndFromTheirFile) {
    testing::quietPictureLibraries();
    const TempDir dir;
    ImageEntry inMemory = patternPicture(6, 4);
    // There are two sources of the same 6 x 4 pattern: a picture in memory with no path, and no
    // picture with the TIFF's path.
    const PrintPicture sources[] = {{&inMemory, {}}, {nullptr, patternFile(dir / "p.tif", 6, 4)}};
    for (const PrintPicture& source : sources) {
        SCOPED_TRACE(source.inMemory ? "in memory" : "from the file");
        PrintLog log;
        ScriptedUi ui;
        ui.printers.push_back(std::make_unique<RecordingPrinter>(log));
        // 6 x 4 pixels on 0.6 x 0.4 inches at 100 dpi: 60 x 40 device pixels, one band.
        EXPECT_EQ(printPicture(source, {0.6, 0.4}, "Vexel! Image", ui), PrintOutcome::Printed);
        // A successful print makes exactly this sequence, with no abort.
        EXPECT_EQ(log.calls, (std::vector<std::string>{"begin", "page", "end page", "end"}));
        EXPECT_EQ(log.documentName, "Vexel! Image");
        ASSERT_EQ(log.bands.size(), 1u);
        const PrintLog::Band& band = log.bands[0];
        EXPECT_EQ(band.width, 6);
        EXPECT_EQ(band.rows, 4);
        EXPECT_DOUBLE_EQ(band.target.width, 60);
        EXPECT_DOUBLE_EQ(band.target.height, 40);
        // Every pixel is compared in top-down order; any flip or swap of channels would show here.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(band.pixels[y * 6 + x], patternRgb(x, y)) << x << "," << y;
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST(PrintingTest, PixelsBeyondThePrintedSizeAreSkippedWhileReading) {
    testing::quietPictureLibraries();
    const TempDir dir;
    // 40 x 30 pixels printed 0.1 x 0.05 inch at 100 dpi: 10 x 5 device pixels. Every
    // fourth column and sixth row is drawn, taken from the middle of its share.
    const auto file = patternFile(dir / "big.tif", 40, 30);
    PrintLog log;
    ScriptedUi ui;
    ui.printers.push_back(std::make_unique<RecordingPrinter>(log));
    ASSERT_EQ(printPicture({nullptr, file}, {0.1, 0.05}, "x", ui), PrintOutcome::Printed);
    ASSERT_EQ(log.bands.size(), 1u);
    ASSERT_EQ(log.bands[0].width, 10);
    ASSERT_EQ(log.bands[0].rows, 5);
    // For example, device column 9 takes source column 4 x 9 + 2 = 38, and device row 4 takes
    // source row 6 x 4 + 3 = 27; the band holds only the 10 x 5 printed pixels.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(log.bands[0].pixels[y * 10 + x], patternRgb(4 * x + 2, 6 * y + 3)) << x << "," << y;
}

TEST(PrintingTest, BandsMeetWithoutAGap) {
    // 10 x 7 pixels of 32 bytes a row (30 padded): bands of 2 rows for 64 bytes, the last of 1.
    ImageEntry picture = patternPicture(10, 7);
    PrintLog log;
    ScriptedUi ui;
    ui.printers.push_back(std::make_unique<RecordingPrinter>(log));
    // The final 64 is the byte budget of a band. The size of 1 x 0.7 inch at 100 dpi is 100 x 70
    // device pixels, so each source row is 10 device pixels high.
    ASSERT_EQ(printPicture({&picture, {}}, {1, 0.7}, "x", ui, 64), PrintOutcome::Printed);
    ASSERT_EQ(log.bands.size(), 4u);
    double top = 0;
    for (std::size_t i = 0; i < log.bands.size(); ++i) {
        const PrintLog::Band& band = log.bands[i];
        EXPECT_EQ(band.rows, i < 3 ? 2 : 1);
        // Each band must start exactly where the previous one ended.
        EXPECT_DOUBLE_EQ(band.target.y, top);
        EXPECT_DOUBLE_EQ(band.target.height, band.rows * 10.0);
        // Band i starts at source row 2i, so its first pixel is column 0 of that row.
        EXPECT_EQ(band.pixels.front(), patternRgb(0, 2 * static_cast<int>(i))) << "band " << i;
        top += band.target.height;
    }
    EXPECT_DOUBLE_EQ(top, 70);
    EXPECT_GT(ui.pumps, 3) << "the window is kept painted between bands";
}

TEST(PrintingTest, PaletteAlphaAndCmykPicturesPrintInTheirColours) {
    struct Case {
        const char* what;
        int bits;
        std::uint32_t value; // as setPixel takes it
        std::array<std::uint8_t, 3> rgb;
    };
    const Case cases[] = {
        {"8-bit palette (0x00RRGGBB entries)", 8, 1, {0x56, 0x34, 0x12}},
        {"32-bit RGB: blue, green, red, alpha bytes", 32, 0x80102030u, {0x10, 0x20, 0x30}},
        // Held as Y, M, C, K: cyan 255 with no black leaves no red.
        {"CMYK", 32, 0x00FF0000u, {0, 255, 255}},
        {"CMYK with black", 32, 0x80000000u, {127, 127, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageEntry picture;
        picture.create(2, 1, c.bits,
                       c.bits == 8 ? std::vector<std::uint32_t>{0, 0x563412} : std::vector<std::uint32_t>{});
        // Whether the picture is CMYK is taken from whether the case name starts with "CMYK".
        picture.cmyk = std::string(c.what).rfind("CMYK", 0) == 0;
        picture.setPixel(0, 0, c.value);
        PrintLog log;
        ScriptedUi ui;
        ui.printers.push_back(std::make_unique<RecordingPrinter>(log));
        // 0.02 x 0.01 inch at 100 dpi is 2 x 1 device pixels, one for each picture pixel; only
        // pixel (0, 0) is set and checked.
        ASSERT_EQ(printPicture({&picture, {}}, {0.02, 0.01}, "x", ui), PrintOutcome::Printed);
        ASSERT_EQ(log.bands.size(), 1u);
        EXPECT_EQ(log.bands[0].pixels[0], c.rgb);
    }
}

TEST(PrintingTest, CancelFailuresAndUnreadablePictures) {
    ImageEntry picture = patternPicture(4, 4);
    {
        // Cancel in the print dialog: nothing printed, nothing said.
        ScriptedUi ui;
        // No printer is queued on this ui; the run ends as Cancelled after one dialog.
        EXPECT_EQ(printPicture({&picture, {}}, {1, 1}, "x", ui), PrintOutcome::Cancelled);
        EXPECT_EQ(ui.printDialogs, 1);
        EXPECT_TRUE(ui.messages.empty());
    }
    {
        // A file that cannot be read is told before any printer is asked for.
        ScriptedUi ui;
        // The path cannot exist, so the read fails; message 26 is shown and no dialog is opened.
        EXPECT_EQ(printPicture({nullptr, "/nonexistent/out.tif"}, {1, 1}, "x", ui), PrintOutcome::Unreadable);
        EXPECT_EQ(ui.printDialogs, 0);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, LangString(26));
    }
    struct Failure {
        const char* what;
        bool refuse, failPageEnd;
        PrintLengths lengths;
        std::vector<std::string> calls;
    };
    // A refused document gets no abort, since it never began. Failures after beginPage end with
    // "abort" and never reach "end". The third case is 1e10 inches at 100 dpi, which is 1e12
    // device pixels.
    const Failure failures[] = {
        {"document refused", true, false, {1, 1}, {"begin"}},
        {"ending the page failed", false, true, {1, 1}, {"begin", "page", "end page", "abort"}},
        {"no printable size", false, false, {1e10, 1}, {"begin", "page", "abort"}},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        PrintLog log;
        ScriptedUi ui;
        auto printer = std::make_unique<RecordingPrinter>(log);
        printer->refuseDocument = f.refuse;
        printer->failPageEnd = f.failPageEnd;
        ui.printers.push_back(std::move(printer));
        EXPECT_EQ(printPicture({&picture, {}}, f.lengths, "x", ui), PrintOutcome::Failed);
        EXPECT_EQ(log.calls, f.calls);
        ASSERT_EQ(ui.messages.size(), 1u);
        // All three failures show the same text and title.
        EXPECT_EQ(ui.messages[0].text, LangString(916));
        EXPECT_EQ(ui.messages[0].title, LangString(54));
    }
}

TEST(PrintingTest, PrintOutputTakesTheRunsLengthsNameAndPicture) {
    testing::quietPictureLibraries();
    const TempDir dir;
    RunResult result;
    result.run.settings = SettingsRecord::defaults();
    // The barrier mode gives the "Grillex!" name. Centimetres of 2.54 x 5.08 are 1 x 2 inches,
    // which is 100 x 200 device pixels.
    result.run.settings.modeFlags = kModeBarrier;
    result.run.settings.unit = kUnitCm;
    result.run.settings.alignmentMarks = 0;
    result.run.geometry.actualW = 2.54;
    result.run.geometry.actualH = 5.08;
    // Streamed: read back from the file written.
    result.writtenPath = patternFile(dir / "out.tif", 5, 3);
    PrintLog log;
    ScriptedUi ui;
    ui.printers.push_back(std::make_unique<RecordingPrinter>(log));
    ASSERT_EQ(printOutput(result, ui), PrintOutcome::Printed);
    EXPECT_EQ(log.documentName, "Grillex! Image");
    ASSERT_EQ(log.bands.size(), 1u);
    EXPECT_DOUBLE_EQ(log.bands[0].target.width, 100);
    EXPECT_DOUBLE_EQ(log.bands[0].target.height, 200);
    // Index 5 x 2 + 4 is row 2, column 4: the last pixel of the 5 x 3 file.
    EXPECT_EQ(log.bands[0].pixels[5 * 2 + 4], patternRgb(4, 2));

    // In memory: the picture itself, not the file.
    result.output = patternPicture(3, 2);
    result.outputInMemory = true;
    // A fresh recorder shares the same log; the earlier bands are cleared so only the second
    // print's bands are counted.
    ui.printers.push_back(std::make_unique<RecordingPrinter>(log));
    log.bands.clear();
    ASSERT_EQ(printOutput(result, ui), PrintOutcome::Printed);
    ASSERT_EQ(log.bands.size(), 1u);
    EXPECT_EQ(log.bands[0].width, 3);
    EXPECT_EQ(log.bands[0].rows, 2);
}

} // namespace
} // namespace lumivex
