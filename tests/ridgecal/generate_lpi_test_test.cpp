// SPDX-License-Identifier: MIT
// The current form of the pitch test, checked on the TIFF files it writes.
#include "render/generate_lpi_test.h"
#include "render/render_label.h"
#include "test_support.h"

#include <cmath>
#include <map>

namespace ridgecal {
namespace {

using fixtures::ReadTiff;
using fixtures::ScriptedUi;
using fixtures::TempFolder;
using fixtures::TiffPicture;

// Four centimetres at 300 dpi is 4 / 2.54 × 300 ≈ 472.4, so strips are 472 pixels wide. Three
// strips keep each run small, while the default height, gap and resolution still give 118 strip
// rows plus 12 gap rows per band.
LpiTestParams smallParams() {
    LpiTestParams p;
    p.stripWidthCm = 4; // 472 pixels at 300 dpi
    p.stripCount = 3;
    return p;
}

// Checks that GenerateLpiTest's result matches expectWritten, then reads back whatever TIFF is at
// the path. Each call writes to the same name inside the given folder, so every test makes a fresh
// TempFolder per picture.
TiffPicture generate(const LpiTestParams& p, ScriptedUi& ui, const TempFolder& folder,
                     bool expectWritten = true) {
    const auto path = folder / "pitch.tif";
    EXPECT_EQ(GenerateLpiTest(p, path, ui), expectWritten);
    return ReadTiff(path);
}

// True when every row of [first, last) has the pixels of row `first` from column `fromX` on.
bool rowsEqual(const TiffPicture& t, std::uint32_t first, std::uint32_t last, std::uint32_t fromX = 0) {
    // Starts one row below `first` and compares each later row with row `first`. A range of zero
    // or one row therefore counts as equal.
    for (std::uint32_t y = first + 1; y < last; ++y)
        for (std::uint32_t x = fromX; x < t.width; ++x)
            if (t.at(x, y) != t.at(x, first)) return false;
    return true;
}

// With the defaults there are 10 strips of 118 rows, each followed by 12 gap rows, so each TIFF
// strip of 130 rows is one band. This makes 10 × 130 = 1300 rows, and 10 cm at 300 dpi gives 1181
// columns.
TEST(GenerateLpiTest, DefaultInputsWriteTheKnownPictureBandByBand) {
    TempFolder folder;
    ScriptedUi ui;
    const TiffPicture t = generate(LpiTestParams{}, ui, folder);
    // The pixel checks below need a readable file, so this stops the test when reading fails.
    ASSERT_TRUE(t.ok);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(t.width, 1181u);
    EXPECT_EQ(t.height, 1300u);
    EXPECT_EQ(t.rowsPerStrip, 130u);
    EXPECT_EQ(t.strips, 10u);
    EXPECT_EQ(t.bitsPerSample, 8);
    EXPECT_EQ(t.samplesPerPixel, 1);
    EXPECT_EQ(t.photometric, PHOTOMETRIC_MINISBLACK);
    EXPECT_EQ(t.compression, COMPRESSION_LZW);
    EXPECT_EQ(t.planar, PLANARCONFIG_CONTIG);
    EXPECT_EQ(t.resolutionUnit, RESUNIT_INCH);
    EXPECT_FLOAT_EQ(t.xResolution, 300);
    EXPECT_FLOAT_EQ(t.yResolution, 300);

    // One status line per strip, counted from 1, then "Ready" once the run ends.
    std::vector<std::string> expectedStatus;
    for (int d = 1; d <= 10; ++d)
        expectedStatus.push_back("Making strip #" + std::to_string(d));
    expectedStatus.push_back("Ready");
    EXPECT_EQ(ui.statuses, expectedStatus);
    // The progress bar is set to a 0..10 range with step 1, stepped once per strip, and put back
    // to 0 at the end.
    std::vector<std::string> expectedProgress{"range 0 10 1"};
    expectedProgress.insert(expectedProgress.end(), 10, "step");
    expectedProgress.push_back("pos 0");
    EXPECT_EQ(ui.progress, expectedProgress);
    // The UI is pumped once per column of every strip: 10 strips × 1181 columns.
    EXPECT_EQ(ui.pumps, 10 * 1181);

    // Strip 0: P = 5, S = 1, the pattern row unchanged (row 100 lies below the label).
    for (std::uint32_t x = 6; x < t.width; ++x)
        ASSERT_EQ(t.black(x, 100), x % 5 == 0) << x;
    // Strips 1 to 9: P = 4 stretched; line k is dark at k x dpi / lpi, mid-way between lines is white.
    for (int d = 1; d < 10; ++d) {
        // The period in pixels is dpi / lpi, for example 300 / 60.1 ≈ 4.992 for strip 1. Row 100
        // of each band lies below the 59-row label.
        const double period = 300 / (60 + 0.1 * d);
        const std::uint32_t row = d * 130 + 100;
        // Starting at k = 2 keeps the probes right of the six marker columns. Stopping when (k +
        // 1) × period reaches the width keeps the half-period probe inside the picture.
        for (int k = 2; (k + 1) * period < t.width; ++k) {
            ASSERT_LT(t.at(static_cast<std::uint32_t>(std::lround(k * period)), row)[0], 128)
                << d << " " << k;
            ASSERT_EQ(t.at(static_cast<std::uint32_t>(std::lround((k + 0.5) * period)), row)[0], 255)
                << d << " " << k;
        }
    }
    // Gaps white; the edge marker (black in grey) on every row.
    for (int d = 0; d < 10; ++d)
        for (std::uint32_t y = d * 130 + 118; y < d * 130 + 130u; ++y)
            for (std::uint32_t x = 6; x < t.width; ++x)
                ASSERT_EQ(t.at(x, y)[0], 255);
    // Columns 0 to 2 are black and 3 to 5 white on every row, gap rows included.
    for (std::uint32_t y = 0; y < t.height; ++y)
        for (std::uint32_t x = 0; x < 6; ++x)
            ASSERT_EQ(t.black(x, y), x < 3) << x << "," << y;
}

// Each label is drawn from column 6 on the first row of its band, d × 130.
TEST(GenerateLpiTest, LabelsCarryThePitchAtColumnSix) {
    TempFolder folder;
    ScriptedUi ui;
    const TiffPicture t = generate(LpiTestParams{}, ui, folder);
    for (const int d : {0, 9}) {
        // The point size is a third of the strip height: 118 / 3 = 39 with integer division. It is
        // drawn at 96 display dpi.
        const auto label = RenderLabel(StripLabelText(60 + 0.1 * d), 118 / 3, 96);
        ASSERT_TRUE(label);
        const unsigned width = FreeImage_GetWidth(label.get()), height = FreeImage_GetHeight(label.get());
        EXPECT_EQ(height, 59u); // 52-pixel characters
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x) {
                RGBQUAD pixel{};
                // FreeImage stores rows bottom-up, so label row y is read from height - 1 - y.
                FreeImage_GetPixelColor(label.get(), x, height - 1 - y, &pixel);
                // The label is grey, so its red channel is compared with the TIFF's single sample.
                ASSERT_EQ(t.at(x + 6, d * 130 + y)[0], pixel.rgbRed) << d << ": " << x << "," << y;
            }
    }
    EXPECT_EQ(StripLabelText(60), "60.0000 lpi");
    EXPECT_EQ(StripLabelText(60.9), "60.9000 lpi");
}

// Each case sets a scaling, line style, background and the line width in pixels it should give.
TEST(GenerateLpiTest, WholePeriodsCopyThePatternInEveryScalingAndStyle) {
    struct Case {
        Scaling scaling;
        LineStyle style;
        Background background;
        int lineWidth;
    };
    for (const Case c : {Case{Scaling::Bilinear, LineStyle::Thin, Background::White, 1},
                         Case{Scaling::ByNeighbor, LineStyle::Thin, Background::White, 1},
                         Case{Scaling::Bilinear, LineStyle::Thick, Background::Green, 2},
                         Case{Scaling::ByNeighbor, LineStyle::Thick, Background::White, 2}}) {
        TempFolder folder;
        ScriptedUi ui;
        LpiTestParams p = smallParams();
        // With step 0 every strip has 300 / 60 = 5 pixels per line, so no stretch is applied.
        // Lines should then fall exactly on multiples of 5, one or two columns wide.
        p.stepLpi = 0; // every strip at 60 lpi: P = 5, S = 1
        p.scaling = c.scaling, p.lineStyle = c.style, p.background = c.background;
        p.backgroundColour = c.background == Background::Green ? kGreen : kWhite;
        const TiffPicture t = generate(p, ui, folder);
        for (std::uint32_t x = 6; x < t.width; ++x) {
            const bool line = static_cast<int>(x % 5) < c.lineWidth;
            ASSERT_EQ(t.black(x, 100), line) << x;
            if (!line) {
                // Between lines the green channel shows the background: 230 for kGreen and 255 for
                // white.
                ASSERT_EQ(t.at(x, 100)[1], c.background == Background::Green ? 230 : 255);
            }
        }
    }
}

// At 300 dpi, 137.3 lpi is about 2.18 pixels per line (P = 2) and 91.7 lpi about 3.27 (P = 3).
// Both need a stretch S greater than 1.
TEST(GenerateLpiTest, ThickLinesOfPeriodTwoOrThreeAreThinInThePatternButNotAfterANeighbourStretch) {
    // P = 2 and P = 3, stretched by an S whose doubled columns fall on lines now and then.
    for (const double lpi : {137.3, 91.7}) {
        // Holds one picture per scaling and style pair, so the four can be compared after all are
        // written.
        std::map<std::pair<Scaling, LineStyle>, TiffPicture> pictures;
        for (const Scaling scaling : {Scaling::Bilinear, Scaling::ByNeighbor})
            for (const LineStyle style : {LineStyle::Thin, LineStyle::Thick}) {
                TempFolder folder;
                ScriptedUi ui;
                LpiTestParams p = smallParams();
                p.startingLpi = lpi, p.stepLpi = 0, p.scaling = scaling, p.lineStyle = style;
                pictures[{scaling, style}] = generate(p, ui, folder);
            }
        // All four keys were filled above, so these lookups insert nothing new.
        const auto& bilinearThin = pictures[std::pair{Scaling::Bilinear, LineStyle::Thin}];
        const auto& bilinearThick = pictures[std::pair{Scaling::Bilinear, LineStyle::Thick}];
        const auto& neighbourThin = pictures[std::pair{Scaling::ByNeighbor, LineStyle::Thin}];
        const auto& neighbourThick = pictures[std::pair{Scaling::ByNeighbor, LineStyle::Thick}];
        EXPECT_EQ(bilinearThin.rgb, bilinearThick.rgb) << lpi;
        // By neighbor keeps the doubled columns of the stretch for Thick; Thin removes them.
        EXPECT_NE(neighbourThin.rgb, neighbourThick.rgb) << lpi;
    }
}

// Covers several resolutions, starting pitches and steps, including a negative step.
TEST(GenerateLpiTest, NeighbourScalingWithThinLinesNeverLeavesTwoBlackColumnsSideBySide) {
    struct Case {
        double dpi, start, step;
    };
    for (const Case c :
         {Case{300, 60, 0.1}, Case{600, 75.3, 0.7}, Case{720, 101.7, -1.3}, Case{300, 140, 1}}) {
        TempFolder folder;
        ScriptedUi ui;
        LpiTestParams p = smallParams();
        p.printResolution = c.dpi, p.startingLpi = c.start, p.stepLpi = c.step,
        p.scaling = Scaling::ByNeighbor;
        // With half-centimetre strips and no gap, each TIFF strip is exactly one strip's rows.
        p.stripHeightCm = 0.5;
        p.gapCm = 0;
        const TiffPicture t = generate(p, ui, folder);
        // By-neighbour scaling on a white background gives a 1-bit picture.
        ASSERT_EQ(t.bitsPerSample, 1);
        const std::uint32_t band = t.rowsPerStrip;
        for (int d = 0; d < p.stripCount; ++d) {
            // The last row of a band lies below the label, so only lines are checked there.
            const std::uint32_t row = d * band + band - 1; // the last row of a strip lies below its label
            int lines = 0;
            // Starting at column 7 keeps the left neighbour x - 1 at column 6 or beyond, past the
            // marker.
            for (std::uint32_t x = 7; x < t.width; ++x) {
                ASSERT_FALSE(t.black(x, row) && t.black(x - 1, row)) << c.dpi << " " << d << " x=" << x;
                lines += t.black(x, row);
            }
            // The expected line count is columns × lpi / dpi. For the first case, strip 0 gives
            // (472 - 7) × 60 / 300 = 93, allowing 2 either way.
            const double expected = (t.width - 7) * (c.start + d * c.step) / c.dpi;
            EXPECT_NEAR(lines, expected, 2) << c.dpi << " " << d;
        }
    }
}

// Zero gap: 3 × 118 = 354 rows, each band holding one strip.
TEST(GenerateLpiTest, ZeroGapGivesBandsOfStripRowsOnlyWithTheMarkerOnEveryRow) {
    TempFolder folder;
    ScriptedUi ui;
    LpiTestParams p = smallParams();
    p.gapCm = 0;
    const TiffPicture t = generate(p, ui, folder);
    EXPECT_EQ(t.rowsPerStrip, 118u);
    EXPECT_EQ(t.height, 3 * 118u);
    EXPECT_EQ(t.strips, 3u);
    for (std::uint32_t y = 0; y < t.height; ++y)
        for (std::uint32_t x = 0; x < 6; ++x)
            ASSERT_EQ(t.black(x, y), x < 3);
}

// The background and scaling decide the TIFF's bit depth, samples and photometric; the marker
// checks use the same cases.
TEST(GenerateLpiTest, ImageKindFollowsBackgroundAndScaling) {
    struct Case {
        Background background;
        Rgb colour;
        Scaling scaling;
        int bits, samples, photometric;
        std::array<std::uint8_t, 3> marker;
    };
    for (const Case c :
         {Case{Background::White, kWhite, Scaling::ByNeighbor, 1, 1, PHOTOMETRIC_MINISBLACK, {0, 0, 0}},
          Case{Background::White, kWhite, Scaling::Bilinear, 8, 1, PHOTOMETRIC_MINISBLACK, {0, 0, 0}},
          Case{Background::Green, kGreen, Scaling::ByNeighbor, 8, 3, PHOTOMETRIC_RGB, {255, 0, 0}},
          Case{Background::Custom, {10, 20, 30}, Scaling::Bilinear, 8, 3, PHOTOMETRIC_RGB, {255, 0, 0}}}) {
        TempFolder folder;
        ScriptedUi ui;
        LpiTestParams p = smallParams();
        p.background = c.background, p.backgroundColour = c.colour, p.scaling = c.scaling;
        // Deflate is requested so that the written compression tag can be checked.
        p.compression = kCompressionDeflate;
        const TiffPicture t = generate(p, ui, folder);
        EXPECT_EQ(t.bitsPerSample, c.bits);
        EXPECT_EQ(t.samplesPerPixel, c.samples);
        EXPECT_EQ(t.photometric, c.photometric);
        EXPECT_EQ(t.compression, COMPRESSION_DEFLATE);
        // Column 1 is in the marker's dark half: black in grey pictures and red in colour ones.
        // Row 200 is row 70 of strip 1, below its label.
        EXPECT_EQ(t.at(1, 200), c.marker);
        // Column 4 is in the marker's white half.
        EXPECT_EQ(t.at(4, 200), (std::array<std::uint8_t, 3>{255, 255, 255}));
        if (c.samples == 3) {
            // Column 7 lies between lines (7 % 5 = 2), so it shows the background colour exactly.
            EXPECT_EQ(t.at(6 + 1, 100), (std::array<std::uint8_t, 3>{c.colour.r, c.colour.g, c.colour.b}));
        }
    }
}

// Covers two cases: a label too tall for its strip, and a label wider than the strip.
TEST(GenerateLpiTest, LabelIsLeftOutWhenAsTallAsTheStripAndCutAtTheRightEdge) {
    {
        TempFolder folder;
        ScriptedUi ui;
        // At 300 display dpi, 39 points become 39 × 300 / 72 ≈ 163-pixel characters, taller than
        // the 118-row strip. The label is then skipped and every row of strip 0 stays identical.
        ui.displayDpi = 300; // 39 points become 163-pixel characters, taller than the 118-row strip
        const TiffPicture t = generate(smallParams(), ui, folder);
        EXPECT_TRUE(rowsEqual(t, 0, 118));
    }
    {
        TempFolder folder;
        ScriptedUi ui;
        LpiTestParams p = smallParams();
        // At one centimetre the strip is 118 pixels wide, so the label shows but is cut off.
        p.stripWidthCm = 1; // 118 pixels: the 341-pixel label is cut at the edge
        const TiffPicture t = generate(p, ui, folder);
        ASSERT_EQ(t.width, 118u);
        // The label makes the rows differ from column 6 on.
        EXPECT_FALSE(rowsEqual(t, 0, 118, 6));
        const auto label = RenderLabel("60.0000 lpi", 39, 96);
        const unsigned height = FreeImage_GetHeight(label.get());
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x + 6 < t.width; ++x) {
                RGBQUAD pixel{};
                FreeImage_GetPixelColor(label.get(), x, height - 1 - y, &pixel);
                ASSERT_EQ(t.at(x + 6, y)[0], pixel.rgbRed);
            }
    }
}

// Every case must fail with exactly one message, no file and no progress change. For example,
// "last pitch too fine" ends at 60.9 lpi at 100 dpi, which is about 1.64 pixels per line, under 2.
// "First strip too fine" starts at 200 lpi, which is 1.5 pixels at 300 dpi, while its last strip
// at 60 lpi is fine. A height of 0.001 cm is 0.118 pixels and rounds to none.
TEST(GenerateLpiTest, InputsThatCannotBeDrawnAreRefusedBeforeAnythingIsCreated) {
    struct Case {
        const char* what;
        double start, step, width, height, gap;
        int count;
        double dpi;
        const char* message;
    };
    const Case cases[] = {
        {"last pitch too fine", 60, 0.1, 4, 1, 0.1, 10, 100, "Print Resolution is too small"},
        {"last pitch zero", 10, -5, 4, 1, 0.1, 3, 300, "Print Resolution is too small"},
        {"last pitch negative", 10, -10, 4, 1, 0.1, 3, 300, "Print Resolution is too small"},
        {"negative resolution", 60, 0, 4, 1, 0.1, 3, -300, "Print Resolution is too small"},
        {"no strips", 60, 0.1, 4, 1, 0.1, 0, 300, "Number of strips must be at least 1."},
        {"zero width", 60, 0.1, 0, 1, 0.1, 3, 300,
         "Width and height of the strips must be at least one pixel at this print resolution."},
        {"zero strip height", 60, 0.1, 4, 0.001, 0.1, 3, 300,
         "Width and height of the strips must be at least one pixel at this print resolution."},
        {"negative gap", 60, 0.1, 4, 1, -0.5, 3, 300, "Gaps between strips cannot be negative."},
        {"first strip too fine (negative step)", 200, -20, 4, 1, 0.1, 8, 300,
         "Strip #1 has a pitch of 200.0000 lpi, which cannot be drawn at this print resolution (a lens needs "
         "at least 2 pixels)."},
        {"first strip not positive", -10, 20, 4, 1, 0.1, 3, 300,
         "Strip #1 has a pitch of -10.0000 lpi, which cannot be drawn at this print resolution (a lens needs "
         "at least 2 pixels)."},
        {"too large", 60, 0.1, 1e9, 1, 0.1, 3, 300, "The picture is too large."},
    };
    // Each case gets its own folder and UI, so messages and files from one case don't carry over.
    for (const Case& c : cases) {
        TempFolder folder;
        ScriptedUi ui;
        LpiTestParams p;
        p.startingLpi = c.start, p.stepLpi = c.step, p.stripWidthCm = c.width, p.stripHeightCm = c.height;
        p.gapCm = c.gap, p.stripCount = c.count, p.printResolution = c.dpi;
        EXPECT_FALSE(GenerateLpiTest(p, folder / "x.tif", ui)) << c.what;
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_TRUE(folder.files().empty()) << c.what;
        EXPECT_TRUE(ui.progress.empty()) << c.what;
    }
}

// Two failure kinds: an output path that can't be created, and a save that fails partway.
TEST(GenerateLpiTest, AFailedRunLeavesNoFileAndKeepsAnOlderOne) {
    {
        TempFolder folder;
        ScriptedUi ui;
        // A missing parent folder fails when the TIFF is created, giving two messages.
        EXPECT_FALSE(GenerateLpiTest(smallParams(), folder / "missing" / "x.tif", ui));
        EXPECT_EQ(ui.messages,
                  (std::vector<std::string>{"Couldn't create image", "Cannot create TIFF image!"}));
    }
    // JPEG cannot encode strips of 130 rows (it wants multiples of 8): every strip is
    // reported and the run goes on. An unknown compression fails only at the end. Either
    // way nothing replaces the good file already there.
    const std::string strip = "Could not write " + std::to_string(472 * 130) + " bytes on strip ";
    // Each 130-row band is 472 × 130 bytes at one byte per grey pixel. JPEG reports every strip,
    // then the overall save failure; an unknown compression number gives only the final message.
    const std::pair<std::uint32_t, std::vector<std::string>> cases[] = {
        {COMPRESSION_JPEG, {strip + "0", strip + "1", strip + "2", "Couldn't save the image."}},
        {12345, {"Couldn't save the image."}},
    };
    for (const auto& [compression, messages] : cases) {
        TempFolder folder;
        ScriptedUi first;
        // A good file is written first so the failed run can be checked against its bytes.
        ASSERT_TRUE(GenerateLpiTest(smallParams(), folder / "x.tif", first));
        const std::string before = fixtures::FileBytes(folder / "x.tif");
        ScriptedUi ui;
        LpiTestParams p = smallParams();
        p.compression = compression;
        EXPECT_FALSE(GenerateLpiTest(p, folder / "x.tif", ui));
        EXPECT_EQ(ui.messages, messages);
        EXPECT_EQ(ui.statuses.back(), "Ready");
        // After a failure the progress is still reset to 0 and the status returns to "Ready".
        EXPECT_EQ(ui.progress.back(), "pos 0");
        EXPECT_EQ(fixtures::FileBytes(folder / "x.tif"), before);
        // No temporary or partial file is left beside the kept one.
        EXPECT_EQ(folder.files(), std::vector<std::string>{"x.tif"});
    }
}

} // namespace
} // namespace ridgecal
