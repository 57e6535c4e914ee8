// SPDX-License-Identifier: MIT
// Barrier screens written as TIFF files: slits, orientation, marks, copies and the
// job values restored afterwards.
#include "core/barrier.h"

#include "core/strings.h"
#include "print_fixtures.h"
#include "scripted_ui.h"

#include <platform/freeimage_handles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

using namespace lenticor;
using lenticor::testing::greyAt;
using lenticor::testing::loadTiff;
using lenticor::testing::ScriptedUi;
using lenticor::testing::TestFolder;
namespace fs = std::filesystem;

namespace {

// A job of n pixels per period at lpi 20 (R = 20 n), printed at P = R with the
// nearest-neighbour resampling so the TIFF holds the canvas pixels unchanged.
LenticorSession barrierJob(int views, int n, double widthCm, double heightCm) {
    LenticorSession session;
    SelectSheet(session.job, session.options, lentSheet{1, "20 lpi", 20, 0.8, 1.5, 1.55});
    SelectImageType(session.job, session.options, imgType{1, "barrier", views, n, 65, 500, 0});
    session.job.alignmentMarks = 0;
    session.job.widthCm = widthCm;
    session.job.heightCm = heightCm;
    session.job.printResolution = session.job.interlacingResolution;
    session.job.interpolation = Interpolation::byNeighbor;
    return session;
}

} // namespace

TEST(BarrierSlit, WidthAndOffset) {
    struct Case {
        int n, views, width, offset;
    };
    const Case cases[] = {
        {12, 4, 3, 5},  // round(4.5) = 5
        {10, 10, 1, 5}, // round(4.5) = 5
        {8, 2, 4, 2},
        {4, 6, 0, 2}, // more views than pixels: no slit
    };
    for (const Case& c : cases) {
        const BarrierSlit slit = BarrierSlitOf(c.n, c.views);
        EXPECT_EQ(slit.width, c.width) << c.n << "/" << c.views;
        EXPECT_EQ(slit.offset, c.offset) << c.n << "/" << c.views;
    }
}

TEST(BarrierScreen, SlitsOfWrittenTiffs) {
    struct Case {
        const char* what;
        int views, n;
        bool horizontal;
        int slitFirst, slitEnd; // clear positions of each period
    };
    const Case cases[] = {
        {"n 12 N 4", 4, 12, false, 5, 8},
        {"n 10 N 10", 10, 10, false, 5, 6},
        {"N above n", 14, 10, false, 0, 0},
        {"horizontal flip job", 10, 10, true, 5, 6},
    };
    const TestFolder folder;
    for (const Case& c : cases) {
        // 2.54 cm at R = 20 n is 20 n pixels: 20 periods wide; 24 rows high.
        LenticorSession session = barrierJob(c.views, c.n, 2.54, 24 * 2.54 / (20.0 * c.n));
        if (c.horizontal) {
            session.options.horizontalOrientation = 1;
            SetMode(session.job, session.options, true);
            std::swap(session.job.widthCm, session.job.heightCm);
        }
        ScriptedUi ui;
        const fs::path path = folder / (std::string(c.what) + ".tif");
        ASSERT_EQ(CreateBarrierScreen(session, ui, path), CreateResult::written) << c.what;
        EXPECT_TRUE(ui.messages.empty()) << c.what << ": " << (ui.messages.empty() ? "" : ui.messages[0]);
        EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(), "Barrier-screen"), ui.statuses.end());
        EXPECT_EQ(ui.statuses.back(), Str(124));
        const auto image = loadTiff(path);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(FreeImage_GetBPP(image.get()), 8u);
        const int across = c.horizontal ? 24 : 20 * c.n, along = c.horizontal ? 20 * c.n : 24;
        ASSERT_EQ(static_cast<int>(FreeImage_GetWidth(image.get())), across) << c.what;
        ASSERT_EQ(static_cast<int>(FreeImage_GetHeight(image.get())), along) << c.what;
        EXPECT_EQ(FreeImage_GetDotsPerMeterX(image.get()),
                  static_cast<unsigned>(std::lround(20.0 * c.n * 100 / 2.54)));
        for (int y = 0; y < along; ++y)
            for (int x = 0; x < across; ++x) {
                const int position = (c.horizontal ? y : x) % c.n;
                const int expected = position >= c.slitFirst && position < c.slitEnd ? 255 : 0;
                ASSERT_EQ(greyAt(image.get(), x, y), expected) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(BarrierScreen, MarksAndOnlyTheFirstCopyCarriesSlits) {
    // Two copies side by side of 10 periods of 12 pixels (d = 1 cuts one period from
    // each side of the 12-period canvas), marks of 0.5 cm: 12 x floor(47 / 12) = 36
    // columns at the left and right, truncated(0.5 / 2.54 x 240) = 47 rows at the
    // bottom and top.
    LenticorSession session = barrierJob(4, 12, 144 * 2.54 / 240, 10 * 2.54 / 240);
    session.job.depth = 1;
    session.job.margin = 12;
    session.job.alignmentMarks = 1;
    session.options.topMarkSize = session.options.bottomMarkSize = 0.5;
    session.options.leftMarkSize = session.options.rightMarkSize = 0.5;
    session.options.markType = 1;
    session.options.copiesAcross = 2;
    const TestFolder folder;
    ScriptedUi ui;
    ASSERT_EQ(CreateBarrierScreen(session, ui, folder / "marks.tif"), CreateResult::written);
    const auto image = loadTiff(folder / "marks.tif");
    ASSERT_TRUE(image);
    ASSERT_EQ(FreeImage_GetWidth(image.get()), 36u + 2 * 120 + 36);
    ASSERT_EQ(FreeImage_GetHeight(image.get()), 47u + 10 + 47);
    for (int y = 0; y < 104; ++y)
        for (int x = 0; x < 312; ++x) {
            const bool marginRow = y < 47 || y >= 57;
            const bool marginColumn = x < 36 || x >= 276;
            if (marginRow && x >= 36 && x < 156) continue; // centre marks, checked below
            int expected;
            if (marginRow || marginColumn)
                expected = x % 12 < 6 ? 0 : 255; // type 1 bars
            else if (x < 156)
                expected = (x - 36) % 12 >= 5 && (x - 36) % 12 < 8 ? 255 : 0; // first copy
            else
                expected = 0; // the second copy stays opaque
            ASSERT_EQ(greyAt(image.get(), x, y), expected) << x << "," << y;
        }
    // Centre marks over the first copy only: period 3 belongs to group C (dark on
    // pixels 0 and 6 to 11), where the bars of the second copy are light.
    for (int y : {0, 46, 57, 103}) {
        EXPECT_EQ(greyAt(image.get(), 36 + 3 * 12 + 8, y), 0);
        EXPECT_EQ(greyAt(image.get(), 156 + 3 * 12 + 8, y), 255);
    }
}

TEST(BarrierScreen, JobValuesAreRestoredWhateverHappens) {
    struct Case {
        const char* what;
        bool goodFolder;
        CreateResult expected;
    };
    const Case cases[] = {
        {"written", true, CreateResult::written},
        {"folder missing", false, CreateResult::failed},
    };
    const TestFolder folder;
    for (const Case& c : cases) {
        LenticorSession session = barrierJob(4, 12, 2.54, 0.254);
        session.viewList.colorDepth = 32;
        session.viewList.colorType = FIC_CMYK;
        SetPaperAndInk(session.job, session.viewList);
        const InterlaceJob before = session.job;
        ScriptedUi ui;
        const fs::path path =
            c.goodFolder ? folder / "restored.tif" : folder.path() / "missing" / "restored.tif";
        EXPECT_EQ(CreateBarrierScreen(session, ui, path), c.expected) << c.what;
        EXPECT_EQ(session.viewList.colorDepth, 32) << c.what;
        EXPECT_EQ(session.job.channelCount, before.channelCount) << c.what;
        EXPECT_EQ(session.job.paperValue, before.paperValue) << c.what;
        EXPECT_EQ(session.job.inkValue, before.inkValue) << c.what;
        EXPECT_EQ(fs::exists(path), c.goodFolder) << c.what;
        if (!c.goodFolder) {
            EXPECT_FALSE(ui.messages.empty()) << c.what;
        }
        if (c.goodFolder) {
            // Saved as an 8-bit grey screen, not as a CMYK picture.
            const auto image = loadTiff(path);
            ASSERT_TRUE(image);
            EXPECT_EQ(FreeImage_GetBPP(image.get()), 8u);
        }
    }
}

TEST(BarrierScreen, BadJobsAreRefusedWithoutAFile) {
    struct Case {
        const char* what;
        void (*spoil)(LenticorSession&);
        int message;
    };
    const Case cases[] = {
        {"no image type", [](LenticorSession& s) { s.job.views = -1; }, 903},
        {"n = 0", [](LenticorSession& s) { s.job.pixelsPerPeriod = 0; }, 903},
        {"width 0", [](LenticorSession& s) { s.job.widthCm = 0; }, 902},
        {"print resolution 0", [](LenticorSession& s) { s.job.printResolution = 0; }, 902},
        {"too large", [](LenticorSession& s) { s.job.widthCm = s.job.heightCm = 3000; }, 155},
    };
    const TestFolder folder;
    for (const Case& c : cases) {
        LenticorSession session = barrierJob(4, 12, 2.54, 0.254);
        c.spoil(session);
        ScriptedUi ui;
        const fs::path path = folder / "refused.tif";
        EXPECT_EQ(CreateBarrierScreen(session, ui, path), CreateResult::refused) << c.what;
        EXPECT_EQ(ui.messages, std::vector<std::string>{Str(c.message)}) << c.what;
        EXPECT_FALSE(fs::exists(path)) << c.what;
    }
    // The save dialog cancelled: nothing happens.
    LenticorSession session = barrierJob(4, 12, 2.54, 0.254);
    ScriptedUi ui;
    EXPECT_EQ(CreateBarrierScreen(session, ui), CreateResult::cancelled);
    EXPECT_EQ(ui.saveDialogs.size(), 1u);
    EXPECT_TRUE(ui.messages.empty());
}
