// SPDX-License-Identifier: MIT
// The view browser: frame shift, Play order, anaglyph frames and their colours,
// navigation with wrap-around and the slider mapping.
#include "session/frame_browser.h"

#include <gtest/gtest.h>

#include <functional>

namespace lenticor {
namespace {

// An 8-bit grey thumbnail whose pixel (x, scanline y) is grey(x, y).
platform::FreeImageBitmap greyThumbnail(int width, int height, const std::function<int(int, int)>& grey) {
    // The palette is set to a grey ramp so that each stored index shows as the same grey level.
    // The anaglyph test then reads those levels back as channel bytes.
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(width, height, 8));
    RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    for (int i = 0; i < 256; ++i)
        palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            FreeImage_GetScanLine(bitmap.get(), y)[x] = static_cast<BYTE>(grey(x, y));
    return bitmap;
}

// `count` views; view v is (8 + v) x (6 + v % 2) pixels of grey 10 v + x + 2 y.
ViewList viewsWithThumbnails(int count) {
    ViewList list;
    for (int v = 0; v < count; ++v) {
        bitmapdata view;
        // Even views are 6 pixels high and odd views 7, so views three apart always differ in
        // height. The tens digit of each grey gives the view: for view 3 (11 x 7), pixel (2, 1) is
        // 30 + 2 + 2 = 34.
        view.thumbnail = greyThumbnail(8 + v, 6 + v % 2, [v](int x, int y) { return 10 * v + x + 2 * y; });
        list.views.push_back(std::move(view));
    }
    return list;
}

// Only the leading integer counts, so "7x" gives 7 and " 12" gives 12. Text with no number, and
// values below 1, give 1.
TEST(FrameShift, TextReadAsAnIntegerOfAtLeastOne) {
    const std::pair<const char*, int> cases[] = {{"3", 3},  {"0", 1},    {"abc", 1}, {"-2", 1},
                                                 {"7x", 7}, {" 12", 12}, {"", 1}};
    for (const auto& [text, shift] : cases)
        EXPECT_EQ(ReadFrameShift(text), shift) << text;
}

// n frames give 2n - 1 steps, with the ends shown once. For n = 4 that is 0..3 and back to 0,
// seven steps; no frames give no steps.
TEST(Play, UpToTheLastAndBackShowingTheLastOnce) {
    const std::pair<int, std::vector<int>> cases[] = {
        {0, {}}, {1, {0}}, {2, {0, 1, 0}}, {4, {0, 1, 2, 3, 2, 1, 0}}};
    for (const auto& [frames, steps] : cases)
        EXPECT_EQ(PlaySequence(frames), steps) << frames;
}

TEST(Anaglyph, FramesPairViewsShiftApartWithRedFromTheEarlierView) {
    const ViewList list = viewsWithThumbnails(6);
    // A shift of 3 pairs view i with view i + 3, so 6 views give 6 - 3 = 3 frames.
    const std::vector<bitmapdata> frames = BuildAnaglyphFrames(list.views, 3);
    ASSERT_EQ(frames.size(), 3u); // pairs 3/0, 4/1, 5/2
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Frame i combines view i (8 + i wide) and view i + 3 (11 + i wide). Their heights are 6
        // and 7 in some order, so the frame takes 8 + i by 6.
        FIBITMAP* frame = frames[static_cast<std::size_t>(i)].thumbnail.get();
        ASSERT_TRUE(frame);
        ASSERT_EQ(FreeImage_GetBPP(frame), 24u);
        // The smaller width and height of views i and i + 3.
        EXPECT_EQ(FreeImage_GetWidth(frame), static_cast<unsigned>(8 + i));
        EXPECT_EQ(FreeImage_GetHeight(frame), 6u);
        EXPECT_EQ(frames[static_cast<std::size_t>(i)].width, 8 + i);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8 + i; ++x) {
                // Each 24-bit pixel takes three bytes, and FI_RGBA_* gives each channel's offset
                // within them.
                const BYTE* pixel = FreeImage_GetScanLine(frame, y) + 3 * x;
                // Red comes from view i, and green and blue both from view i + 3. For i = 1, x =
                // 2, y = 3 that is red 10 + 2 + 6 = 18 and green and blue 40 + 2 + 6 = 48.
                ASSERT_EQ(pixel[FI_RGBA_RED], 10 * i + x + 2 * y);
                ASSERT_EQ(pixel[FI_RGBA_GREEN], 10 * (i + 3) + x + 2 * y);
                ASSERT_EQ(pixel[FI_RGBA_BLUE], 10 * (i + 3) + x + 2 * y);
            }
    }
    EXPECT_EQ(BuildAnaglyphFrames(list.views, 6).size(), 0u); // shift not below the view count
    EXPECT_EQ(BuildAnaglyphFrames(list.views, 0).size(), 5u); // a shift of 0 counts as 1
}

TEST(Browser, WrapAroundAndSliderMapping) {
    const ViewList list = viewsWithThumbnails(4);
    FrameBrowser browser(list);
    // Showing the views starts at frame 0, which the checks after the table confirm.
    browser.showViews();
    // The steps run in order, each starting from the frame the one before left shown.
    const struct {
        const char* step;
        std::function<void()> action;
        int frame;
    } steps[] = {
        {"<", [&] { browser.showPrevious(); }, 3}, // before frame 0: the last
        {">", [&] { browser.showNext(); }, 0},     // after the last: frame 0
        {">", [&] { browser.showNext(); }, 1},
        {">>", [&] { browser.showLast(); }, 3},
        {"<", [&] { browser.showPrevious(); }, 2},
        {"<<", [&] { browser.showFirst(); }, 0},
        {"slider at 3", [&] { browser.sliderMoved(3); }, 2},
        {"slider at 9", [&] { browser.sliderMoved(9); }, 2}, // no such frame: stays
        {"slider at 0", [&] { browser.sliderMoved(0); }, 2},
    };
    EXPECT_EQ(browser.shownFrame(), 0);
    // The slider runs from 1 to the number of frames, four here.
    EXPECT_EQ(browser.sliderMaximum(), 4);
    for (const auto& step : steps) {
        const int generation = browser.pictureGeneration();
        step.action();
        EXPECT_EQ(browser.shownFrame(), step.frame) << step.step;
        EXPECT_EQ(browser.sliderPosition(), step.frame + 1) << step.step;
        EXPECT_EQ(browser.shownBitmap(), list.views[static_cast<std::size_t>(step.frame)].thumbnail.get());
        // The generation must grow after every action, even the two slider moves that leave the
        // frame unchanged.
        EXPECT_GT(browser.pictureGeneration(), generation) << step.step << ": the pane repaints in any case";
    }

    // With no views every move keeps frame -1 and no bitmap. The slider still keeps a range of 1
    // at position 1.
    const ViewList none;
    FrameBrowser empty(none);
    empty.showViews();
    for (const auto& move : {&FrameBrowser::showFirst, &FrameBrowser::showLast, &FrameBrowser::showPrevious,
                             &FrameBrowser::showNext}) {
        (empty.*move)();
        EXPECT_EQ(empty.shownFrame(), -1);
        EXPECT_EQ(empty.shownBitmap(), nullptr);
    }
    EXPECT_EQ(empty.sliderMaximum(), 1);
    EXPECT_EQ(empty.sliderPosition(), 1);
}

TEST(Browser, PlayWalksForwardAndBackThenUnchecks) {
    const ViewList list = viewsWithThumbnails(3);
    FrameBrowser browser(list);
    browser.showViews();
    // Play starts from frame 0 even though the last frame was shown. Each true tick adds a frame,
    // giving the five steps of PlaySequence(3).
    browser.showLast();
    browser.startPlay();
    std::vector<int> shown = {browser.shownFrame()};
    while (browser.playTick())
        shown.push_back(browser.shownFrame());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 1, 0}));
    // Running out of steps ends play by itself.
    EXPECT_FALSE(browser.playing());

    // One tick moves to frame 1. After stopPlay the next tick returns false and frame 1 stays
    // shown.
    browser.startPlay();
    browser.playTick();
    browser.stopPlay(); // the box unchecked by the person
    EXPECT_FALSE(browser.playTick());
    EXPECT_EQ(browser.shownFrame(), 1);

    const ViewList none;
    FrameBrowser empty(none);
    // With no frames, starting play does not set playing.
    empty.startPlay();
    EXPECT_FALSE(empty.playing());
}

TEST(Browser, AnaglyphBoxSwitchesListsAndAChangeOfTheViewsReleasesTheFrames) {
    const ViewList list = viewsWithThumbnails(6);
    FrameBrowser browser(list);
    browser.showViews();
    browser.showLast();
    // The text "3" serves as the frame shift, so six views give 3 anaglyph frames. The shown frame
    // returns to 0 although view 5 was shown.
    browser.setAnaglyphShown(true, "3");
    EXPECT_TRUE(browser.anaglyphShown());
    EXPECT_EQ(browser.frameCount(), 3);
    EXPECT_EQ(browser.sliderMaximum(), 3);
    EXPECT_EQ(browser.shownFrame(), 0);
    EXPECT_EQ(browser.shownBitmap(), browser.anaglyphFrames()[0].thumbnail.get());
    // Wrap-around also applies to the anaglyph list: before frame 0 comes its last frame, 2.
    browser.showPrevious();
    EXPECT_EQ(browser.shownFrame(), 2);

    // Turning the box off drops the anaglyph frames and goes back to the six views at frame 0.
    browser.setAnaglyphShown(false, "3");
    EXPECT_TRUE(browser.anaglyphFrames().empty());
    EXPECT_EQ(browser.sliderMaximum(), 6);
    EXPECT_EQ(browser.shownBitmap(), list.views[0].thumbnail.get());

    // A shift as large as the list: no frames, no picture, no message.
    browser.setAnaglyphShown(true, "6");
    EXPECT_EQ(browser.frameCount(), 0);
    EXPECT_EQ(browser.shownBitmap(), nullptr);

    browser.setAnaglyphShown(true, "1");
    browser.startPlay();
    // A change of the views clears the anaglyph box and its frames, stops play and leaves no
    // picture shown.
    browser.viewsChanged();
    EXPECT_FALSE(browser.anaglyphShown());
    EXPECT_TRUE(browser.anaglyphFrames().empty());
    EXPECT_FALSE(browser.playing());
    EXPECT_EQ(browser.shownBitmap(), nullptr);
}

} // namespace
} // namespace lenticor
