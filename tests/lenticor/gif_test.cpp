// SPDX-License-Identifier: MIT
// Animated GIF of the view list: frame times, frame orders, size coupling, and the
// frames and metadata of written files.
#include "tools/animated_gif.h"

#include "core/strings.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

// Channels are plain ints so that EXPECT_NEAR can compare them directly.
struct Colour {
    int red, green, blue;
};

struct GifPage {
    Colour centre;
    // A frame time of -1 means the page carried no FrameTime tag.
    int frameTime = -1;
};

// The file is opened read-only, without creating it and without a memory cache. If it cannot be
// opened the result is empty, so the size assertions fail rather than crash.
std::vector<GifPage> readGif(const std::filesystem::path& path) {
    std::vector<GifPage> pages;
    FIMULTIBITMAP* raw = FreeImage_OpenMultiBitmap(FIF_GIF, path.c_str(), FALSE, TRUE, FALSE, 0);
    if (!raw) return pages;
    // The wrapper closes the file on return, while raw stays in use for the page calls.
    platform::FreeImageMultiBitmap gif(raw);
    for (int i = 0; i < FreeImage_GetPageCount(raw); ++i) {
        FIBITMAP* page = FreeImage_LockPage(raw, i);
        GifPage result;
        RGBQUAD colour{};
        FreeImage_GetPixelColor(page, FreeImage_GetWidth(page) / 2, FreeImage_GetHeight(page) / 2, &colour);
        // For 8-bit pages the centre colour is taken from the palette entry of the pixel's index,
        // replacing the GetPixelColor result.
        if (FreeImage_GetBPP(page) == 8) {
            BYTE index = 0;
            FreeImage_GetPixelIndex(page, FreeImage_GetWidth(page) / 2, FreeImage_GetHeight(page) / 2,
                                    &index);
            colour = FreeImage_GetPalette(page)[index];
        }
        result.centre = {colour.rgbRed, colour.rgbGreen, colour.rgbBlue};
        FITAG* tag = nullptr;
        // FrameTime in the animation metadata holds a DWORD of milliseconds. Without the tag the
        // page keeps -1.
        if (FreeImage_GetMetadata(FIMD_ANIMATION, page, "FrameTime", &tag) && tag)
            result.frameTime = static_cast<int>(*static_cast<const DWORD*>(FreeImage_GetTagValue(tag)));
        pages.push_back(result);
        // Unlocking with FALSE leaves the page unchanged in the file.
        FreeImage_UnlockPage(raw, page, FALSE);
    }
    return pages;
}

// A tolerance of 2 per channel allows for rounding when the GIF's palette is built.
void expectColour(const Colour& actual, const Colour& expected, const std::string& what) {
    EXPECT_NEAR(actual.red, expected.red, 2) << what;
    EXPECT_NEAR(actual.green, expected.green, 2) << what;
    EXPECT_NEAR(actual.blue, expected.blue, 2) << what;
}

TEST(GifSettings, FrameTimesInSinglePrecision) {
    // Frame time is 1000 / fps rounded: 150 gives 6.67, so 7; 7 gives 142.86, so 143; 3 gives 333.
    // Zero and negative rates give 0.
    const std::pair<int, int> cases[] = {{150, 7}, {10, 100}, {3, 333}, {7, 143}, {1, 1000}, {0, 0}, {-5, 0}};
    for (const auto& [framesPerSecond, milliseconds] : cases)
        EXPECT_EQ(GifFrameTime(framesPerSecond), milliseconds);
}

TEST(GifSettings, FrameOrders) {
    // A partner of -1 marks a frame made from one view alone.
    const auto plain = [](std::vector<int> views) {
        std::vector<GifFrame> frames;
        for (int view : views)
            frames.push_back({view, -1});
        return frames;
    };
    // Wigwag runs 0..n-1 and back without repeating either end, so 5 views give 8 frames and 2
    // views give just 0, 1. Anaglyph pairs view i with view i + shift: 5 views with shift 3 give
    // (0,3) and (1,4), and shift 0 pairs each view with itself. Wigwag then runs over the pairs,
    // so four pairs give six frames.
    const struct {
        int views;
        bool wigwag, anaglyph;
        int shift;
        std::vector<GifFrame> frames;
    } cases[] = {
        {5, true, false, 3, plain({0, 1, 2, 3, 4, 3, 2, 1})},
        {2, true, false, 3, plain({0, 1})},
        {3, false, false, 3, plain({0, 1, 2})},
        {5, true, true, 3, {{0, 3}, {1, 4}}},
        {5, true, true, 1, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {2, 3}, {1, 2}}},
        {5, false, true, 1, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {3, false, true, 0, {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const auto& c : cases) {
        GifSettings settings;
        settings.wigwag = c.wigwag;
        settings.anaglyph = c.anaglyph;
        settings.frameShift = c.shift;
        EXPECT_EQ(GifFrameOrder(c.views, settings), c.frames) << c.views << " views, shift " << c.shift;
    }
}

TEST(GifSettings, SizesFollowTheViewsAspectAndChecks) {
    ViewList views;
    views.minViewWidth = 3000;
    views.minViewHeight = 2000;
    // Height is width x minViewHeight / minViewWidth in integer division: 600 x 2000 / 3000 = 400.
    // The other way, 300 x 3000 / 2000 = 450. A list without views gives back the width.
    EXPECT_EQ(GifHeightForWidth(600, views), 400);
    EXPECT_EQ(GifWidthForHeight(300, views), 450);
    // 266 is 400 x 2000 / 3000 = 266.67, cut to an integer; 400 is the starting width the dialog
    // shows.
    EXPECT_EQ(InitialGifSettings(views).frameHeight, 266);
    EXPECT_EQ(GifHeightForWidth(600, ViewList{}), 600);
    // Typed sizes whose product leaves 32 bits wrap as in 32-bit integer arithmetic.
    EXPECT_EQ(GifHeightForWidth(3000000, views), static_cast<int>(6000000000LL - 4294967296LL) / 3000);
    EXPECT_EQ(GifWidthForHeight(2000000, views), static_cast<int>(6000000000LL - 4294967296LL) / 2000);

    // Each refused setting here returns its own nonzero code, and an accepted one returns 0. A
    // shift of 0 passes with five views.
    GifSettings settings;
    settings.anaglyph = true;
    settings.frameShift = 5;
    EXPECT_EQ(CheckGifSettings(settings, 5), 154);
    settings.frameShift = 0;
    EXPECT_EQ(CheckGifSettings(settings, 5), 0);
    settings.frameShift = -1;
    EXPECT_EQ(CheckGifSettings(settings, 5), 954);
    settings.frameShift = 1;
    settings.frameWidth = 0;
    EXPECT_EQ(CheckGifSettings(settings, 5), 953);
    settings.frameWidth = 10;
    settings.framesPerSecond = 0;
    EXPECT_EQ(CheckGifSettings(settings, 5), 952);

    // Only the last extension is replaced by .gif, or .gif is added when there is none.
    EXPECT_EQ(GifOutputPath("/p/anim.png"), std::filesystem::path("/p/anim.gif"));
    EXPECT_EQ(GifOutputPath("/p/anim"), std::filesystem::path("/p/anim.gif"));
    EXPECT_EQ(GifOutputPath("/p/a.b.tif"), std::filesystem::path("/p/a.b.gif"));
}

// Each test gets its own folder, a scripted UI that records messages and answers, and 30 x 20
// frames at 10 fps. Wigwag is on by default, since three views give four pages below.
class GifWriteTest : public ::testing::Test {
protected:
    void addView(const std::string& name, int bitsPerPixel, BYTE red, BYTE green = 0, BYTE blue = 0) {
        bitmapdata view;
        // An empty name leaves the view with no path and no file written.
        if (!name.empty()) {
            view.path = (folder / name).string();
            // The view is a 60 x 40 picture of the given depth, and its centre colour is what the
            // pages are checked for.
            testing::writePicture(view.path, 60, 40, bitsPerPixel, red, green, blue);
        }
        views.views.push_back(std::move(view));
    }
    WorkFolder folder;
    ScriptedUi ui;
    ViewList views;
    GifSettings settings = [] {
        GifSettings s;
        s.frameWidth = 30;
        s.frameHeight = 20;
        s.framesPerSecond = 10;
        return s;
    }();
};

TEST_F(GifWriteTest, PlainWigwagFramesInOrderWithTheirTime) {
    addView("a.png", 8, 10);
    addView("b.png", 8, 120);
    addView("c.png", 8, 240);
    // The path chosen ends in .png, but only the .gif beside it is written.
    ASSERT_EQ(WriteAnimatedGif(views, settings, folder / "anim.png", ui), GifResult::written);
    EXPECT_FALSE(std::filesystem::exists(folder / "anim.png"));
    const auto pages = readGif(folder / "anim.gif");
    ASSERT_EQ(pages.size(), 4u);
    // Wigwag over three views gives 0, 1, 2, 1, so the greys are 10, 120, 240, 120.
    const int greys[] = {10, 120, 240, 120};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        expectColour(pages[i].centre, {greys[i], greys[i], greys[i]}, "frame " + std::to_string(i));
        // 10 frames per second gives 100 ms per frame.
        EXPECT_EQ(pages[i].frameTime, 100);
    }
    EXPECT_EQ(ui.lastProgress, 0);
    // The progress range equals the four frames written, and progress ends at 0.
    EXPECT_EQ(ui.lastRange, 4);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GifWriteTest, AnaglyphFramesGreyAndColour) {
    addView("left.png", 24, 200, 10, 10);
    addView("right.png", 24, 10, 100, 150);
    settings.anaglyph = true;
    settings.frameShift = 1;
    // Two views with a shift of 1 make one pair and one page. The name "grey" gets .gif added.
    ASSERT_EQ(WriteAnimatedGif(views, settings, folder / "grey", ui), GifResult::written);
    auto pages = readGif(folder / "grey.gif");
    ASSERT_EQ(pages.size(), 1u);
    // Grey values by luminance: left 200/10/10 and right 10/100/150.
    const int leftGrey = static_cast<int>(0.2126 * 200 + 0.7152 * 10 + 0.0722 * 10 + 0.5);
    const int rightGrey = static_cast<int>(0.2126 * 10 + 0.7152 * 100 + 0.0722 * 150 + 0.5);
    expectColour(pages[0].centre, {leftGrey, rightGrey, rightGrey}, "grey anaglyph");

    settings.colourAnaglyph = true;
    ASSERT_EQ(WriteAnimatedGif(views, settings, folder / "colour", ui), GifResult::written);
    pages = readGif(folder / "colour.gif");
    ASSERT_EQ(pages.size(), 1u);
    // In colour, red comes from the left view (200) and green and blue from the right (100, 150).
    expectColour(pages[0].centre, {200, 100, 150}, "colour anaglyph");
}

TEST_F(GifWriteTest, AnaglyphFrameTooLargeForMemoryIsReported) {
    addView("left.png", 8, 10);
    addView("right.png", 8, 200);
    settings.anaglyph = true;
    settings.frameShift = 1;
    // A 2000000000-square frame cannot be allocated. The write fails with one message and leaves
    // no file named huge in the folder.
    settings.frameWidth = 2000000000;
    settings.frameHeight = 2000000000;
    EXPECT_EQ(WriteAnimatedGif(views, settings, folder / "huge.gif", ui), GifResult::failed);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Couldn't create bitmap in memory. Bitmap is too large."});
    for (const auto& entry : std::filesystem::directory_iterator(folder.root()))
        EXPECT_EQ(entry.path().string().find("huge"), std::string::npos) << entry.path();
}

TEST_F(GifWriteTest, ColourViewsGiveColourFramesAndEmptyPathsAreSkipped) {
    // The view without a path is skipped, so without wigwag the two remaining views give two
    // pages. Each keeps its own colour or grey.
    addView("", 8, 0);
    addView("red.png", 24, 220, 20, 30);
    addView("grey.png", 8, 77);
    settings.wigwag = false;
    ASSERT_EQ(WriteAnimatedGif(views, settings, folder / "mixed.gif", ui), GifResult::written);
    const auto pages = readGif(folder / "mixed.gif");
    ASSERT_EQ(pages.size(), 2u);
    expectColour(pages[0].centre, {220, 20, 30}, "colour view");
    expectColour(pages[1].centre, {77, 77, 77}, "grey view");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GifWriteTest, FileThatCannotBeWrittenIsReportedWithTheReason) {
    addView("a.png", 8, 10);
    addView("b.png", 8, 200);
    // The folder taken.gif sits where the output file would go.
    std::filesystem::create_directories(folder / "taken.gif"); // a folder where the file would go
    const struct {
        std::string chosen;
        std::string reason;
    } cases[] = {
        {"missing/anim", "No such file or directory"},
        {"taken", "Is a directory"},
    };
    // "missing/anim" has no parent folder, and "taken" maps to the folder. Each gives message 121
    // with the output path, and the details carry the system's reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ScriptedUi failing;
        EXPECT_EQ(WriteAnimatedGif(views, settings, folder / c.chosen, failing), GifResult::failed);
        const std::string output = GifOutputPath(folder / c.chosen).string();
        EXPECT_EQ(failing.messages, std::vector<std::string>{StrFormat(121, output.c_str())});
        ASSERT_EQ(failing.messagesWithDetails.size(), 1u);
        EXPECT_NE(failing.messagesWithDetails[0].second.find(c.reason), std::string::npos)
            << failing.messagesWithDetails[0].second;
    }
    // The blocking folder is left as it was, and no .partial file remains.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.gif"));
    for (const auto& entry : std::filesystem::directory_iterator(folder.root()))
        EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
}

TEST_F(GifWriteTest, RefusalsAndUnreadableViews) {
    for (const char* name : {"v0.png", "v1.png", "v2.png", "v3.png", "v4.png"})
        addView(name, 8, 100);
    settings.anaglyph = true;
    // A shift of 5 with five views is refused before any save dialog opens.
    settings.frameShift = 5;
    EXPECT_EQ(SaveAnimatedGif(views, settings, ui), GifResult::refused);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"The Frame shift is bigger than the number of frames."});
    EXPECT_TRUE(ui.saveDialogs.empty());
    // Sizes and rates that cannot give frames are refused before the dialog, too.
    const struct {
        int width, framesPerSecond, shift;
        std::string message;
    } refusals[] = {
        {0, 10, 1, "The frame width and height must be greater than zero."},
        {30, 0, 1, "Frames per second must be greater than zero."},
        {30, 10, -1, "The Frame shift must not be negative."},
    };
    for (const auto& r : refusals) {
        ui.messages.clear();
        // Each copy keeps anaglyph on and changes only width, rate and shift, so a single message
        // comes back.
        GifSettings refused = settings;
        refused.frameWidth = r.width;
        refused.framesPerSecond = r.framesPerSecond;
        refused.frameShift = r.shift;
        EXPECT_EQ(SaveAnimatedGif(views, refused, ui), GifResult::refused);
        EXPECT_EQ(ui.messages, std::vector<std::string>{r.message});
        EXPECT_TRUE(ui.saveDialogs.empty());
    }

    settings.anaglyph = false;
    ui.messages.clear();
    // With v2.png gone, eight wigwag frames lose the two that use view 2, leaving six pages. Each
    // save reports both losses, giving four "Error" messages over two saves.
    std::filesystem::remove(folder / "v2.png");
    // Each save dialog takes the next queued path. Once the queue is empty the dialog counts as
    // cancelled and nothing is written.
    ui.savePaths = {folder / "first.png", folder / "second"};
    EXPECT_EQ(SaveAnimatedGif(views, settings, ui), GifResult::written);
    EXPECT_EQ(SaveAnimatedGif(views, settings, ui), GifResult::written);
    EXPECT_EQ(readGif(folder / "first.gif").size(), 6u); // 8 wigwag frames, view 2 twice missing
    EXPECT_EQ(readGif(folder / "second.gif").size(), 6u);
    EXPECT_EQ(ui.messages, std::vector<std::string>(4, "Error"));
    // Each says why, in the library's words, which name the file.
    ASSERT_EQ(ui.messagesWithDetails.size(), 4u);
    for (const auto& [text, details] : ui.messagesWithDetails)
        EXPECT_NE(details.find((folder / "v2.png").string()), std::string::npos) << details;
    ASSERT_EQ(ui.saveDialogs.size(), 2u);
    EXPECT_EQ(ui.saveDialogs[0].title, "Save image file");
    EXPECT_EQ(SaveAnimatedGif(views, settings, ui), GifResult::nothing); // cancelled
    // The dialog itself asks nothing about overwriting; that question is asked separately, about
    // the .gif path.
    EXPECT_FALSE(ui.saveDialogs[0].overwritePrompt);

    // "first.png" again: the file it stands for is first.gif, which exists; No keeps it.
    const auto firstWritten = std::filesystem::last_write_time(folder / "first.gif");
    // Both choices map to first.gif, which exists, so each asks question 960. "No" leaves the
    // file's time unchanged and "Yes" writes it.
    ui.savePaths = {folder / "first.png", folder / "first"};
    ui.answers = {false, true};
    EXPECT_EQ(SaveAnimatedGif(views, settings, ui), GifResult::nothing);
    EXPECT_EQ(std::filesystem::last_write_time(folder / "first.gif"), firstWritten);
    EXPECT_EQ(SaveAnimatedGif(views, settings, ui), GifResult::written);
    EXPECT_EQ(ui.questions,
              std::vector<std::string>(2, StrFormat(960, (folder / "first.gif").string().c_str())));
    // An empty view list writes nothing.
    EXPECT_EQ(SaveAnimatedGif(ViewList{}, settings, ui), GifResult::nothing);
}

} // namespace
} // namespace lenticor
