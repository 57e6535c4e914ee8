// SPDX-License-Identifier: MIT
// The demo end to end on a small scene: scripts/demo.sh --small runs every step into
// a temporary folder; the files it names are checked for what they claim to be
// (sizes, resolutions, slits, frames), and a 3D print of the demo's project made at
// the interlacing resolution shows that the columns under one lens come from
// different views.
#include "platform/freeimage_handles.h"
#include "platform/ini_file.h"
#include "platform/tiff_handles.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder, also standing in for the user's documents and configuration
// folders so the programs read no one's own databases; removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        root_ =
            fs::temp_directory_path() / ("demo-test-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(root_);
        ::setenv("XDG_DOCUMENTS_DIR", (root_ / "documents").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::unsetenv("DISPLAY");
        platform::installFreeImageMessageHandler();
        platform::silenceTiffGlobalHandlers();
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path operator/(const std::string& name) const { return root_ / name; }

private:
    fs::path root_;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `command` with its output in files of `folder`; the exit code.
int run(const std::string& command, const TempFolder& folder) {
    const std::string redirected =
        command + " >'" + (folder / "stdout.txt").string() + "' 2>'" + (folder / "stderr.txt").string() + "'";
    const int status = std::system(redirected.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The programs are built beside the tests.
std::string program(const std::string& name) {
    return std::string("'").append((fs::current_path() / name).string()).append("'");
}

// A decoded picture as RGB (or grey) bytes, rows from the top.
struct Picture {
    int width = 0, height = 0, channels = 0;
    double dotsPerInch = 0;
    std::vector<std::uint8_t> bytes;
    const std::uint8_t* at(int x, int y) const {
        return bytes.data() + (static_cast<std::size_t>(y) * width + x) * channels;
    }
    float brightness(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return channels == 1 ? p[0] : (p[0] + p[1] + p[2]) / 3.0f;
    }
};

Picture fromBitmap(FIBITMAP* bitmap) {
    Picture picture;
    if (!bitmap) return picture;
    const bool grey = FreeImage_GetColorType(bitmap) == FIC_MINISBLACK && FreeImage_GetBPP(bitmap) == 8;
    const platform::FreeImageBitmap converted(grey ? FreeImage_Clone(bitmap)
                                                   : FreeImage_ConvertTo24Bits(bitmap));
    picture.width = static_cast<int>(FreeImage_GetWidth(converted.get()));
    picture.height = static_cast<int>(FreeImage_GetHeight(converted.get()));
    picture.channels = grey ? 1 : 3;
    picture.dotsPerInch = FreeImage_GetDotsPerMeterX(bitmap) * 0.0254;
    for (int y = picture.height - 1; y >= 0; --y) {
        const BYTE* line = FreeImage_GetScanLine(converted.get(), y);
        for (int x = 0; x < picture.width; ++x)
            if (grey) {
                picture.bytes.push_back(line[x]);
            } else {
                picture.bytes.push_back(line[x * 3 + FI_RGBA_RED]);
                picture.bytes.push_back(line[x * 3 + FI_RGBA_GREEN]);
                picture.bytes.push_back(line[x * 3 + FI_RGBA_BLUE]);
            }
    }
    return picture;
}

Picture load(const fs::path& path) {
    const platform::FreeImageBitmap bitmap(
        FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0));
    return fromBitmap(bitmap.get());
}

// The frames of an animated GIF.
std::vector<Picture> loadFrames(const fs::path& path) {
    std::vector<Picture> frames;
    const platform::FreeImageMultiBitmap gif(
        FreeImage_OpenMultiBitmap(FIF_GIF, path.c_str(), FALSE, TRUE, TRUE, 0));
    if (!gif) return frames;
    for (int page = 0; page < FreeImage_GetPageCount(gif.get()); ++page) {
        FIBITMAP* frame = FreeImage_LockPage(gif.get(), page);
        frames.push_back(fromBitmap(frame));
        FreeImage_UnlockPage(gif.get(), frame, FALSE);
    }
    return frames;
}

double centimetres(int pixels, double dotsPerInch) {
    return pixels / dotsPerInch * 2.54;
}

// Rising edges across `threshold` along row y between two columns: one per lens
// period for a picture of strips.
int risingEdges(const Picture& picture, int y, int from, int to, float threshold) {
    int edges = 0;
    for (int x = from + 1; x < to; ++x)
        if (picture.brightness(x - 1, y) < threshold && picture.brightness(x, y) >= threshold) ++edges;
    return edges;
}

class DemoTest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path out = folder / "demo";
};

TEST_F(DemoTest, WritesEveryFileAndSaysWhatItIs) {
    const fs::path script = fs::path(SUITE_SOURCE_DIR) / "scripts/demo.sh";
    ASSERT_EQ(run("bash '" + script.string() + "' --bin '" + fs::current_path().string() + "' --small '" +
                      out.string() + "'",
                  folder),
              0)
        << readText(folder / "stderr.txt");
    EXPECT_EQ(readText(folder / "stderr.txt"), "");

    // One line per file, beginning with the file's path, and nothing that looks like a failure.
    const std::vector<std::string> named = {"3d-print.tif",     "flip-print.tif",     "barrier-screen.tif",
                                            "views-wigwag.gif", "views-anaglyph.gif", "layered-3d-print.tif",
                                            "pitch-test.tif",   "previews/",          "scene/"};
    std::istringstream lines(readText(folder / "stdout.txt"));
    std::map<std::string, int> mentions;
    std::string line;
    int lineCount = 0;
    const std::regex alarming("error|fail|warning|cannot|not found|usage", std::regex::icase);
    while (std::getline(lines, line)) {
        ++lineCount;
        EXPECT_FALSE(std::regex_search(line, alarming)) << line;
        for (const std::string& name : named)
            if (line.starts_with((out / name).string() + " ")) ++mentions[name];
    }
    for (const std::string& name : named) {
        EXPECT_EQ(mentions[name], 1) << name;
        EXPECT_TRUE(fs::exists(out / name)) << name;
    }
    EXPECT_EQ(lineCount, static_cast<int>(named.size()));

    // 3D and flip prints: 10 cm of picture and 0.5 cm of marks on each side, at 600 dpi.
    const Picture print3d = load(out / "3d-print.tif");
    const Picture flip = load(out / "flip-print.tif");
    for (const Picture* print : {&print3d, &flip}) {
        EXPECT_EQ(print->channels, 3);
        EXPECT_NEAR(print->dotsPerInch, 600, 0.1);
        EXPECT_NEAR(centimetres(print->width, 600), 11.0, 0.15);
        EXPECT_NEAR(centimetres(print->height, 600), 10.0 * 2 / 3 + 1.0, 0.15);
    }
    // The flip alternates day and night under every lens (60 lpi: 10 pixels at 600 dpi):
    // along a row of sky, bright and dark strips, one pair per lens.
    const int marks = static_cast<int>(std::lround(0.5 / 2.54 * 600));
    const int skyRow = marks + 60, from = marks + 20, to = flip.width - marks - 20;
    EXPECT_NEAR(risingEdges(flip, skyRow, from, to, 60), (to - from) / 10.0, (to - from) / 10.0 * 0.03);

    // The barrier screen covers the flip print: grey, a clear slit of half a period
    // under every lens.
    const Picture barrier = load(out / "barrier-screen.tif");
    EXPECT_EQ(barrier.channels, 1);
    EXPECT_NEAR(barrier.dotsPerInch, 600, 0.1);
    // Across the strips it matches the print exactly; along them the print's marks
    // margins are whole view rows, so their heights differ a little with small views.
    EXPECT_EQ(barrier.width, flip.width);
    EXPECT_NEAR(centimetres(barrier.height, 600), 10.0 * 2 / 3 + 1.0, 0.15);
    const int middle = barrier.height / 2;
    EXPECT_NEAR(risingEdges(barrier, middle, from, to, 128), (to - from) / 10.0, (to - from) / 10.0 * 0.02);
    int clear = 0;
    for (int x = from; x < to; ++x)
        clear += barrier.brightness(x, middle) >= 128;
    EXPECT_NEAR(clear / static_cast<double>(to - from), 0.5, 0.1);

    // The GIFs: 600 x 400 frames; eight views to and fro give 14 frames; anaglyphs pair
    // views three apart, 5 pairs to and fro give 8 frames, the left eye in red.
    const std::vector<Picture> wigwag = loadFrames(out / "views-wigwag.gif");
    const std::vector<Picture> anaglyph = loadFrames(out / "views-anaglyph.gif");
    ASSERT_EQ(wigwag.size(), 14u);
    ASSERT_EQ(anaglyph.size(), 8u);
    for (const auto* frames : {&wigwag, &anaglyph})
        for (const Picture& frame : *frames) {
            EXPECT_EQ(frame.width, 600);
            EXPECT_EQ(frame.height, 400);
        }
    const auto channelDistance = [](const Picture& a, int channelA, const Picture& b, int channelB) {
        double sum = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                sum += std::abs(a.at(x, y)[channelA] - b.at(x, y)[channelB]);
        return sum / (a.width * a.height);
    };
    // The wigwag's first frames are views 1 and 4 in order.
    EXPECT_LT(channelDistance(anaglyph[0], 0, wigwag[0], 0), channelDistance(anaglyph[0], 0, wigwag[3], 0));
    EXPECT_LT(channelDistance(anaglyph[0], 1, wigwag[3], 1), channelDistance(anaglyph[0], 1, wigwag[0], 1));

    // The layered 3D print: 4 inches of picture and 0.25 inch of marks on each side, at 600 ppi.
    const Picture layered = load(out / "layered-3d-print.tif");
    EXPECT_EQ(layered.channels, 3);
    EXPECT_NEAR(layered.dotsPerInch, 600, 0.1);
    EXPECT_EQ(layered.width, 2700);
    EXPECT_NEAR(layered.height, (4.0 * 2 / 3 + 0.5) * 600, 10);

    // The small pitch test: 3 x 2 inches at 300 ppi.
    const Picture pitch = load(out / "pitch-test.tif");
    EXPECT_EQ(pitch.width, 900);
    EXPECT_EQ(pitch.height, 600);
    EXPECT_NEAR(pitch.dotsPerInch, 300, 0.1);

    // Previews: every print scaled to 400 pixels, its parts enlarged twice.
    for (const char* whole : {"3d-print.png", "flip-print.png", "layered-3d-print.png"})
        EXPECT_EQ(load(out / "previews" / whole).width, 400) << whole;
    for (const char* part : {"3d-print-detail.png", "flip-print-detail.png", "barrier-screen-detail.png",
                             "layered-3d-print-detail.png"}) {
        const Picture detail = load(out / "previews" / part);
        EXPECT_EQ(detail.width, 480) << part;
        EXPECT_EQ(detail.height, 300) << part;
    }
}

// Under every lens of a 3D print lie one column of each view. Printed at the
// interlacing resolution (60 lpi x 8 pixels = 480 dpi) without marks, column i of
// every lens period, taken across the print, is one view: it matches that view
// better than any other, and the eight columns match eight different views in order.
TEST_F(DemoTest, ThreeDPrintColumnsUnderALensComeFromDifferentViews) {
    const fs::path scene = folder / "scene";
    ASSERT_EQ(run(program("demo-scene") + " '" + scene.string() + "' --size 480x320", folder), 0);
    platform::IniFile project(fs::path(SUITE_SOURCE_DIR) / "data/demo/3d-print.ini");
    project.setDouble("Project file", "Print resolution", 480);
    project.setInt("Project file", "Alignment marks", 0);
    project.setString("Project file", "FileName", "columns.tif");
    ASSERT_TRUE(project.saveAs(scene / "columns.ini"));
    ASSERT_EQ(run(program("lenticor") + " 'BatchMode," + (scene / "columns.ini").string() + "'", folder), 0)
        << readText(folder / "stderr.txt");

    const Picture print = load(scene / "columns.tif");
    constexpr int kViews = 8;
    ASSERT_EQ(print.width % kViews, 0);
    const int periods = print.width / kViews;
    std::vector<Picture> views;
    for (int v = 1; v <= kViews; ++v)
        views.push_back(load(scene / ("view" + std::to_string(v) + ".png")));

    // Slot i of period p and row y, and what view j shows there (its columns under the
    // lens, averaged); both taken as differences from their mean over slots or views,
    // so what all views share drops out and the parallax remains.
    const auto column = [&](int p, int slot, int y) { return print.brightness(p * kViews + slot, y); };
    const auto viewUnderLens = [&](int j, int p, int y) {
        const Picture& view = views[static_cast<std::size_t>(j)];
        const int row = std::min(view.height - 1, y * view.height / print.height);
        float sum = 0;
        for (int g = 0; g < kViews; ++g)
            sum +=
                view.brightness(std::min(view.width - 1, (p * kViews + g) * view.width / print.width), row);
        return sum / kViews;
    };
    std::vector<std::vector<double>> score(kViews, std::vector<double>(kViews, 0));
    std::vector<double> spread(kViews, 0);
    for (int y = 0; y < print.height; y += 2)
        for (int p = 0; p < periods; ++p) {
            float slots[kViews], seen[kViews], slotMean = 0, seenMean = 0;
            for (int k = 0; k < kViews; ++k) {
                slotMean += slots[k] = column(p, k, y);
                seenMean += seen[k] = viewUnderLens(k, p, y);
            }
            for (int j = 0; j < kViews; ++j) {
                const double difference = seen[j] - seenMean / kViews;
                spread[j] += difference * difference;
                for (int i = 0; i < kViews; ++i)
                    score[i][j] += (slots[i] - slotMean / kViews) * difference;
            }
        }
    std::vector<int> best(kViews);
    for (int i = 0; i < kViews; ++i)
        for (int j = 0; j < kViews; ++j)
            score[i][j] /= std::sqrt(spread[j]);
    for (int i = 0; i < kViews; ++i)
        best[i] = static_cast<int>(std::max_element(score[i].begin(), score[i].end()) - score[i].begin());
    std::vector<int> sorted = best;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "two columns show one view";
    const bool ascending = std::is_sorted(best.begin(), best.end());
    const bool descending = std::is_sorted(best.rbegin(), best.rend());
    EXPECT_TRUE(ascending || descending) << "views out of order under the lens";
}

} // namespace
