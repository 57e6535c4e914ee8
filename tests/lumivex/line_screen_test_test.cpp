// SPDX-License-Identifier: MIT
// The line-screen test: the strips' line screens and labels, the pattern periods
// measured on a written file at 600 dpi (doublet, triplet, white instead of red), the
// file's size, palette and record, Cancel and oversized tests, and the printed pages
// through a recording printer.
#include "engine/line_screen_test.h"

#include "flip_fixtures.h"
#include "io/dialog_texts.h"
#include "io/language.h"
#include "io/number_text.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

TEST(LineScreenTestTest, StripsStepFromTheStartAndCarryTheirLabels) {
    LineScreenTestSpec spec;
    spec.start = 39;
    spec.step = 0.1;
    const char* labels[kTestStripCount] = {" 39",   " 39.1", " 39.2", " 39.3", " 39.4", " 39.5",
                                           " 39.6", " 39.7", " 39.8", " 39.9", " 40"};
    for (int strip = 0; strip < kTestStripCount; ++strip)
        EXPECT_EQ(stripLabel(stripLineScreen(spec, strip)), labels[strip]) << strip;
    spec.start = 60;
    spec.step = 0.001;
    EXPECT_EQ(stripLabel(stripLineScreen(spec, 10)), " 60.01");
}

TEST(LineScreenTestTest, LabelTextIsDrawnInTheSansFaceAtItsHeight) {
    const TextMask small = renderLabelText(" 40", 50);
    const TextMask large = renderLabelText(" 40", 100);
    ASSERT_FALSE(small.pixels.empty()) << "no label face found";
    // The cell of a sans face is a little taller than its character height.
    EXPECT_GE(small.height, 50);
    EXPECT_LT(small.height, 65);
    EXPECT_NEAR(large.width, 2 * small.width, 2);
    int black = 0;
    for (const std::uint8_t pixel : small.pixels)
        black += pixel;
    EXPECT_GT(black, 100) << "the digits are drawn";
    EXPECT_TRUE(renderLabelText("", 50).pixels.empty());
}

// One pattern row of a written test measured: runs of equal indices from the left.
struct Runs {
    std::vector<std::uint8_t> colours;
    std::vector<int> starts;
};
Runs runsOf(const testing::TiffPixels& file, int row) {
    Runs runs;
    for (int x = 0; x < file.width; ++x) {
        const std::uint8_t colour = *file.at(x, row);
        if (runs.colours.empty() || runs.colours.back() != colour) {
            runs.colours.push_back(colour);
            runs.starts.push_back(x);
        }
    }
    return runs;
}

TEST(LineScreenTestTest, PatternPeriodsMeasuredOnAFileAt600Dpi) {
    testing::quietPictureLibraries();
    const TempDir dir;
    struct Case {
        const char* what;
        TestPatterns patterns;
        bool white;
        std::vector<std::uint8_t> period; // the colours of one period, from black
    };
    const Case cases[] = {
        {"doublet", TestPatterns::Doublet, false, {kTestBlack, kTestWhite}},
        {"triplet", TestPatterns::Triplet, false, {kTestBlack, kTestWhite, kTestRed}},
        // Black, white and white again: one black run a period, white twice as wide.
        {"triplet with white instead of red", TestPatterns::Triplet, true, {kTestBlack, kTestWhite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineScreenTestSpec spec;
        spec.start = 40;
        spec.step = 1;
        spec.patterns = c.patterns;
        spec.whiteInsteadOfRed = c.white;
        spec.stripHeight = 0.5;
        const auto path = dir / "test.tif";
        ScriptedUi ui;
        // Two inches wide at 600 dpi.
        ASSERT_EQ(writeLineScreenTest(spec, 2, 600, false, path, ui), TestOutcome::Done);
        const testing::TiffPixels file = testing::readTiff(path);
        ASSERT_EQ(file.width, 1200);
        ASSERT_EQ(file.height % kTestStripCount, 0);
        const int stripRows = file.height / kTestStripCount;
        const int labelRows = stripRows - 300;
        // Characters a sixth of an inch (100 pixels) high on their line.
        EXPECT_GE(labelRows, 100);
        EXPECT_LT(labelRows, 130);
        for (int strip = 0; strip < kTestStripCount; ++strip) {
            const int lines = 40 + strip;
            const double period = 600.0 / lines;
            for (const int row : {strip * stripRows + labelRows, (strip + 1) * stripRows - 1}) {
                const Runs runs = runsOf(file, row);
                std::vector<int> blackStarts;
                for (std::size_t i = 0; i < runs.colours.size(); ++i) {
                    EXPECT_EQ(runs.colours[i], c.period[i % c.period.size()])
                        << "strip " << strip << " run " << i;
                    if (runs.colours[i] == kTestBlack) blackStarts.push_back(runs.starts[i]);
                }
                // A period starts with every black run: 2 lines of the strip per 2 inches.
                ASSERT_EQ(blackStarts.size(), static_cast<std::size_t>(2 * lines)) << "strip " << strip;
                const double measured =
                    static_cast<double>(blackStarts.back() - blackStarts.front()) / (blackStarts.size() - 1);
                EXPECT_NEAR(measured, period, 0.02) << "strip " << strip;
                // The black run is a half (doublet) or a third (triplet) of the period.
                const double blackShare = c.patterns == TestPatterns::Doublet ? 0.5 : 1.0 / 3;
                EXPECT_NEAR(runs.starts[1] - runs.starts[0], period * blackShare, 1.0) << "strip " << strip;
            }
        }
    }
}

TEST(LineScreenTestTest, FileSizePaletteAndRecord) {
    testing::quietPictureLibraries();
    const TempDir dir;
    struct Case {
        const char* what;
        bool centimetres, linesPerCm, rgb;
        double width;
        int resolution;
        int widthPx;
        std::string recordStart;
    };
    const Case cases[] = {
        {"inches, 8 bit", false, false, false, 1.5, 300, 450, "PRINT TEST: LPI=39 X=1.5inch Y="},
        {"cm, 24 bit", true, true, true, 2.54, 300, 300, "PRINT TEST: LPCM=39 X=2.54cm Y="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineScreenTestSpec spec;
        spec.start = 39;
        spec.step = 0.1;
        spec.centimetres = c.centimetres;
        spec.linesPerCm = c.linesPerCm;
        spec.stripHeight = c.centimetres ? 2.54 : 1; // one inch, 300 rows a band
        const auto path = dir / "size.tif";
        ScriptedUi ui;
        ASSERT_EQ(writeLineScreenTest(spec, c.width, c.resolution, c.rgb, path, ui), TestOutcome::Done);
        ASSERT_EQ(ui.progressShown.size(), 1u);
        EXPECT_EQ(ui.progressShown[0].kind, ProgressKind::TestFile);
        EXPECT_EQ(ui.statuses.front(), DialogText(156, kIdStatusLine));
        const testing::TiffPixels file = testing::readTiff(path);
        EXPECT_EQ(file.width, c.widthPx);
        EXPECT_EQ(file.channels, c.rgb ? 3 : 1);
        EXPECT_FLOAT_EQ(file.xResolution, c.resolution);
        // Eleven strips of a label line and two bands of 300 rows.
        const int stripRows = file.height / kTestStripCount;
        EXPECT_EQ(file.height, kTestStripCount * stripRows);
        EXPECT_GT(stripRows, 600 + 50);
        EXPECT_LT(stripRows, 600 + 65);
        const double height = static_cast<double>(file.height) / c.resolution * (c.centimetres ? 2.54 : 1);
        EXPECT_EQ(file.artist,
                  c.recordStart + formatNumber(height) + (c.centimetres ? "cm" : "inch") + " VERT");
        // The label stands at the left, in the middle and at the right of its line.
        int thirds[3] = {0, 0, 0};
        for (int y = 0; y < stripRows - 600; ++y)
            for (int x = 0; x < file.width; ++x) {
                const std::uint8_t* pixel = file.at(x, y);
                if (pixel[0] == 0 && pixel[file.channels - 1] == 0) ++thirds[3 * x / file.width];
            }
        EXPECT_GT(thirds[0], 20);
        EXPECT_GT(thirds[1], 20);
        EXPECT_GT(thirds[2], 20);
        if (!c.rgb) {
            auto tiff = platform::TiffFile::open(path, "r");
            std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
            ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_COLORMAP, &red, &green, &blue));
            EXPECT_EQ((std::vector<int>{red[0] >> 8, green[0] >> 8, blue[0] >> 8}),
                      (std::vector<int>{0, 0, 0}));
            EXPECT_EQ((std::vector<int>{red[1] >> 8, green[1] >> 8, blue[1] >> 8}),
                      (std::vector<int>{255, 255, 255}));
            EXPECT_EQ((std::vector<int>{red[2] >> 8, green[2] >> 8, blue[2] >> 8}),
                      (std::vector<int>{255, 0, 0}));
        } else {
            // The red of a triplet band: 24-bit pixels are red, green, blue in the file.
            bool red = false;
            for (int x = 0; x < file.width && !red; ++x) {
                const std::uint8_t* pixel = file.at(x, stripRows - 1);
                red = pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
            }
            EXPECT_TRUE(red);
        }
    }
}

TEST(LineScreenTestTest, CancelAndOversizedTestsLeaveNoFile) {
    testing::quietPictureLibraries();
    const TempDir dir;
    LineScreenTestSpec spec;
    {
        ScriptedUi ui;
        ui.abortAfterPumps = 5;
        ui.answers = {Answer::Yes};
        EXPECT_EQ(writeLineScreenTest(spec, 1, 300, false, dir / "cancelled.tif", ui),
                  TestOutcome::Cancelled);
        EXPECT_EQ(ui.questions.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(dir / "cancelled.tif"));
        EXPECT_EQ(ui.progressOpen, ProgressKind::None);
    }
    {
        // Four thousand inches at 300 dpi: more than a picture may hold.
        ScriptedUi ui;
        EXPECT_EQ(writeLineScreenTest(spec, 4000, 300, false, dir / "huge.tif", ui), TestOutcome::Failed);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, LangString(41));
        EXPECT_EQ(ui.messages[0].title, LangString(40));
        EXPECT_FALSE(std::filesystem::exists(dir / "huge.tif"));
    }
    {
        ScriptedUi ui;
        EXPECT_EQ(writeLineScreenTest(spec, 1, 300, false, dir / "missing" / "x.tif", ui),
                  TestOutcome::Failed);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, LangString(25));
    }
}

// A printer of 100 dpi with a printable area of 300 x 400 pixels that logs its calls.
class PageLog : public PrinterDevice {
public:
    explicit PageLog(std::vector<std::string>& calls) : calls_(calls) {}
    bool beginDocument(const std::string& name) override {
        calls_.push_back("document " + name);
        return true;
    }
    bool beginPage() override {
        calls_.push_back("page");
        return true;
    }
    DeviceResolution resolution() const override { return {100, 100}; }
    DeviceSize printableSize() const override { return {300, 400}; }
    bool drawBand(const RgbBand& band, const DeviceArea& target) override {
        calls_.push_back("band " + std::to_string(band.rows) + " at " + std::to_string(int(target.y)) +
                         " of " + std::to_string(int(target.height)));
        return band.width == 300;
    }
    bool endPage() override {
        calls_.push_back("end page");
        return true;
    }
    bool endDocument() override {
        calls_.push_back("end");
        return true;
    }
    void abortDocument() override { calls_.push_back("abort"); }

private:
    std::vector<std::string>& calls_;
};

TEST(LineScreenTestTest, PrintedStripsBeginANewPageWhenTheyDoNotFit) {
    LineScreenTestSpec spec;
    spec.patterns = TestPatterns::Doublet;
    spec.stripHeight = 1; // 100 rows
    std::vector<std::string> calls;
    ScriptedUi ui;
    ui.printers.push_back(std::make_unique<PageLog>(calls));
    ASSERT_EQ(printLineScreenTest(spec, ui), TestOutcome::Done);
    EXPECT_EQ(calls.front(), "document " + LangString(42));
    ASSERT_EQ(ui.progressShown.size(), 1u);
    EXPECT_EQ(ui.progressShown[0].kind, ProgressKind::PrinterStatus);
    EXPECT_EQ(ui.progressOpen, ProgressKind::None);
    // A strip of a label line (a little over the character height of 16) and a band of
    // 100 rows: three strips a page, on four pages.
    int pages = 0, bands = 0;
    for (const std::string& call : calls) {
        pages += call == "page";
        bands += call.rfind("band 1 at", 0) == 0;
    }
    EXPECT_EQ(pages, 4);
    EXPECT_EQ(bands, kTestStripCount);
    const std::vector<std::string> firstPage(calls.begin() + 1, calls.begin() + 9);
    const int label = std::stoi(calls[2].substr(5));
    const std::string l = std::to_string(label);
    EXPECT_EQ(firstPage, (std::vector<std::string>{
                             "page", "band " + l + " at 0 of " + l, "band 1 at " + l + " of 100",
                             "band " + l + " at " + std::to_string(label + 100) + " of " + l,
                             "band 1 at " + std::to_string(2 * label + 100) + " of 100",
                             "band " + l + " at " + std::to_string(2 * label + 200) + " of " + l,
                             "band 1 at " + std::to_string(3 * label + 200) + " of 100", "end page"}));
    EXPECT_EQ(calls.back(), "end");

    // Cancel of the status dialog abandons the document.
    calls.clear();
    ui.printers.push_back(std::make_unique<PageLog>(calls));
    ui.abortAfterPumps = ui.pumps + 1;
    EXPECT_EQ(printLineScreenTest(spec, ui), TestOutcome::Cancelled);
    EXPECT_EQ(calls.back(), "abort");
    EXPECT_EQ(ui.progressOpen, ProgressKind::None);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace lumivex
