// SPDX-License-Identifier: MIT
// Resampling to the print resolution: the three interpolations, paper beyond the
// canvas border, rotation, resolution, palette, ICC profile and TIFF output.
#include "core/resample.h"

#include "core/canvas.h"
#include "core/strings.h"
#include "platform/parallel_for.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace lenticor;
using lenticor::testing::ScriptedUi;
namespace fs = std::filesystem;

namespace {

platform::FreeImageBitmap makeCanvas(int width, int height, int bitsPerPixel,
                                     const std::function<std::uint8_t(int x, int y, int channel)>& value) {
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(width, height, bitsPerPixel));
    const PixelView view = ViewOf(bitmap.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < view.channels; ++c)
                view.pixel(x, y)[c] = value(x, y, c);
    return bitmap;
}

std::uint8_t pixelOf(FIBITMAP* bitmap, int x, int y, int channel = 0) {
    return ViewOf(bitmap).pixel(x, y)[channel];
}

ResampleSettings plain(double sx, double sy, Interpolation interpolation) {
    ResampleSettings settings;
    settings.scaleX = sx;
    settings.scaleY = sy;
    settings.interpolation = interpolation;
    settings.paper = 255;
    settings.printResolution = 300;
    return settings;
}

class TempFolder {
public:
    TempFolder() : path_(fs::temp_directory_path() / ("lenticor-resample-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(Resample, IdentityScaleCopiesTheInteriorAndPapersTheBorder) {
    struct Case {
        Interpolation interpolation;
        int firstValid, lastValid; // columns (and rows) whose whole neighbourhood is inside a 10 x 10 canvas
    };
    const Case cases[] = {
        {Interpolation::bicubic, 1, 7}, // K(0) = 1 and K(1) = K(2) = 0: the centre pixel
        {Interpolation::bilinear, 0, 8},
        {Interpolation::byNeighbor, 0, 9},
    };
    platform::installFreeImageMessageHandler();
    const auto canvas = makeCanvas(10, 10, 8, [](int x, int y, int) { return std::uint8_t(x * 10 + y); });
    for (const Case& c : cases) {
        ScriptedUi ui;
        const auto final = ResampleCanvas(canvas.get(), plain(1, 1, c.interpolation), ui);
        ASSERT_TRUE(final);
        ASSERT_EQ(FreeImage_GetWidth(final.get()), 10u);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool inside =
                    x >= c.firstValid && x <= c.lastValid && y >= c.firstValid && y <= c.lastValid;
                EXPECT_EQ(pixelOf(final.get(), x, y), inside ? x * 10 + y : 255)
                    << "interpolation " << int(c.interpolation) << " at " << x << "," << y;
            }
    }
}

TEST(Resample, InterpolatesBetweenCanvasPixels) {
    // Columns 0, 100, 200, ...: doubling the width puts every odd final column between two.
    const auto canvas = makeCanvas(6, 6, 8, [](int x, int, int) { return std::uint8_t(x * 40); });
    ScriptedUi ui;
    const auto bilinear = ResampleCanvas(canvas.get(), plain(2, 1, Interpolation::bilinear), ui);
    ASSERT_EQ(FreeImage_GetWidth(bilinear.get()), 12u);
    EXPECT_EQ(pixelOf(bilinear.get(), 3, 2), 60); // x = 1.5
    EXPECT_EQ(pixelOf(bilinear.get(), 4, 2), 80);
    const auto bicubic = ResampleCanvas(canvas.get(), plain(2, 1, Interpolation::bicubic), ui);
    EXPECT_EQ(pixelOf(bicubic.get(), 5, 2), 100); // a linear ramp stays linear under the cubic kernel
    // By neighbour: source 0.5 rounds away from zero to canvas column 1.
    const auto neighbour = ResampleCanvas(canvas.get(), plain(2, 1, Interpolation::byNeighbor), ui);
    EXPECT_EQ(pixelOf(neighbour.get(), 1, 2), 40);
    EXPECT_EQ(pixelOf(neighbour.get(), 3, 2), 80); // 1.5 -> 2
}

TEST(Resample, NinetyDegreesSwapsTheSizeAndTurnsThePicture) {
    const auto canvas = makeCanvas(4, 2, 8, [](int x, int y, int) { return std::uint8_t(10 * x + y); });
    ResampleSettings settings = plain(1, 1, Interpolation::byNeighbor);
    settings.rotate = true;
    settings.angle = 90;
    ScriptedUi ui;
    const auto final = ResampleCanvas(canvas.get(), settings, ui);
    ASSERT_TRUE(final);
    ASSERT_EQ(FreeImage_GetWidth(final.get()), 2u);
    ASSERT_EQ(FreeImage_GetHeight(final.get()), 4u);
    // The canvas centre (2, 1) lands on the final centre (1, 2): final (x, y) reads canvas (4 - y, x).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(pixelOf(final.get(), x, y), y == 0 ? 255 : 10 * (4 - y) + x) << x << "," << y;

    settings.angle = 0; // checked but 0: no rotation
    EXPECT_EQ(FreeImage_GetWidth(ResampleCanvas(canvas.get(), settings, ui).get()), 4u);
}

TEST(Resample, ColourChannelsResolutionPaletteAndIcc) {
    const auto colour = makeCanvas(8, 8, 24, [](int, int, int c) { return std::uint8_t(50 * (c + 1)); });
    ResampleSettings settings = plain(1.5, 1.5, Interpolation::bicubic);
    settings.printResolution = 720;
    platform::FreeImageBitmap carrier(FreeImage_Allocate(1, 1, 24));
    std::uint8_t profile[64] = {1, 2, 3, 4};
    FreeImage_CreateICCProfile(carrier.get(), profile, sizeof profile);
    settings.iccCarrier = carrier.get();
    ScriptedUi ui;
    const auto final = ResampleCanvas(colour.get(), settings, ui);
    ASSERT_TRUE(final);
    EXPECT_EQ(FreeImage_GetWidth(final.get()), 12u);
    EXPECT_EQ(pixelOf(final.get(), 6, 6, 0), 50);
    EXPECT_EQ(pixelOf(final.get(), 6, 6, 1), 100);
    EXPECT_EQ(pixelOf(final.get(), 6, 6, 2), 150);
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(final.get()), 28346u); // round(720 x 100 / 2.54)
    EXPECT_EQ(FreeImage_GetICCProfile(final.get())->size, 64u);
    EXPECT_TRUE(ui.messages.empty());

    const auto grey = makeCanvas(4, 4, 8, [](int, int, int) { return std::uint8_t(9); });
    const auto greyFinal = ResampleCanvas(grey.get(), plain(1, 1, Interpolation::byNeighbor), ui);
    const RGBQUAD* palette = FreeImage_GetPalette(greyFinal.get());
    EXPECT_EQ(palette[200].rgbRed, 200);
    EXPECT_EQ(palette[200].rgbBlue, 200);
}

TEST(Resample, CmykFinalImageSaysItHoldsInk) {
    const auto canvas = makeCanvas(4, 4, 32, [](int, int, int c) { return std::uint8_t(c == 3 ? 200 : 0); });
    ScriptedUi ui;
    for (const bool cmyk : {true, false}) {
        ResampleSettings settings = plain(1, 1, Interpolation::byNeighbor);
        settings.cmyk = cmyk;
        const auto final = ResampleCanvas(canvas.get(), settings, ui);
        ASSERT_TRUE(final);
        EXPECT_EQ(FreeImage_GetColorType(final.get()) == FIC_CMYK, cmyk);
    }
}

TEST(Resample, FinalImageTooLargeShowsMessage116) {
    const auto canvas = makeCanvas(100, 100, 8, [](int, int, int) { return std::uint8_t(0); });
    ScriptedUi ui;
    EXPECT_FALSE(ResampleCanvas(canvas.get(), plain(1e5, 1e5, Interpolation::bicubic), ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], Str(116));
}

TEST(Resample, SavedTiffHasSizeResolutionAndPixels) {
    TempFolder folder;
    LenticorSession session;
    const auto canvas = makeCanvas(10, 6, 8, [](int x, int y, int) { return std::uint8_t(20 * x + y); });
    ResampleSettings settings = plain(2, 2, Interpolation::byNeighbor);
    settings.printResolution = 600;
    ScriptedUi ui;
    const fs::path path = folder.path() / "print.tif";
    ASSERT_TRUE(ResampleAndSave(session, platform::FreeImageBitmap(FreeImage_Clone(canvas.get())), settings,
                                path, ui));
    EXPECT_TRUE(session.finalImage);
    EXPECT_EQ(ui.statuses.back(), Str(124));
    EXPECT_EQ(ui.runsFinished, 1);
    platform::FreeImageBitmap written(FreeImage_Load(FIF_TIFF, path.c_str(), 0));
    ASSERT_TRUE(written);
    EXPECT_EQ(FreeImage_GetWidth(written.get()), 20u);
    EXPECT_EQ(FreeImage_GetHeight(written.get()), 12u);
    EXPECT_EQ(FreeImage_GetBPP(written.get()), 8u);
    EXPECT_EQ(RoundHalfAway(FreeImage_GetDotsPerMeterX(written.get()) * 2.54 / 100), 600);
    EXPECT_EQ(pixelOf(written.get(), 7, 5), 20 * 4 + 3); // (3.5, 2.5) rounds to (4, 3)
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
              1); // no leftovers

    // CMYK jobs are saved as CMYK.
    const auto cmyk = makeCanvas(4, 4, 32, [](int, int, int c) { return std::uint8_t(c == 3 ? 200 : 10); });
    settings.cmyk = true;
    const fs::path cmykPath = folder.path() / "cmyk.tif";
    ASSERT_TRUE(ResampleAndSave(session, platform::FreeImageBitmap(FreeImage_Clone(cmyk.get())), settings,
                                cmykPath, ui));
    platform::FreeImageBitmap cmykWritten(FreeImage_Load(FIF_TIFF, cmykPath.c_str(), TIFF_CMYK));
    ASSERT_TRUE(cmykWritten);
    EXPECT_EQ(FreeImage_GetColorType(cmykWritten.get()), FIC_CMYK);
    EXPECT_EQ(pixelOf(cmykWritten.get(), 2, 2, 3), 200);
}

// With two workers the rows are resampled while the file is compressed. The file must
// be byte for byte the one FreeImage_Save writes for the finished image, for strips of
// one row and of many, grey and colour, rotated, with an ICC profile. (The writers on
// finished images are compared in the TIFF output tests.)
TEST(Resample, ResamplingWhileSavingWritesTheSameFile) {
    struct Case {
        const char* name;
        int canvasWidth, canvasHeight, bitsPerPixel;
        double scale;
        double angle; // 0: no rotation
        bool icc;
        double printResolution = 300;
    };
    // Widths not a multiple of 4 leave padding at the end of FreeImage's rows; 63.5
    // dpi is 2500 dots per metre, half-way between two whole numbers of dots per inch.
    const Case cases[] = {
        {"grey, one row per strip", 500, 60, 8, 9.0, 0, false},
        {"grey, many rows per strip, last strip partial", 40, 300, 8, 2.5, 0, false},
        {"colour, rotated", 200, 120, 24, 3.0, 30, false},
        {"colour with a profile", 500, 100, 24, 4.0, 0, true},
        {"grey with a profile, width 369, last strip partial", 123, 77, 8, 3.0, 0, true},
        {"grey, width 1, one strip", 1, 40, 8, 1.0, 0, false},
        {"colour, width 122, last strip partial", 61, 53, 24, 2.0, 0, false, 720},
        {"colour, one row per strip", 1000, 20, 24, 3.0, 0, false, 63.5},
        {"grey, one row per strip, odd width", 2731, 9, 8, 3.0, 0, true, 63.5},
        // More strips than the parallel writer compresses between two writes to the file.
        {"colour, 1100 strips", 2731, 1100, 24, 1.0, 0, false},
    };
    platform::installFreeImageMessageHandler();
    TempFolder folder;
    platform::FreeImageBitmap iccCarrier(FreeImage_Allocate(1, 1, 24));
    std::vector<std::uint8_t> profile(300);
    for (std::size_t i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(
        FreeImage_CreateICCProfile(iccCarrier.get(), profile.data(), static_cast<long>(profile.size())));
    auto bytesOf = [](const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto canvas =
            makeCanvas(c.canvasWidth, c.canvasHeight, c.bitsPerPixel,
                       [](int x, int y, int channel) { return std::uint8_t(x * 7 + y * 13 + channel * 50); });
        ResampleSettings settings = plain(c.scale, c.scale, Interpolation::bicubic);
        settings.rotate = c.angle != 0;
        settings.angle = c.angle;
        settings.iccCarrier = c.icc ? iccCarrier.get() : nullptr;
        settings.printResolution = c.printResolution;
        ScriptedUi ui;
        const platform::FreeImageBitmap reference = ResampleCanvas(canvas.get(), settings, ui);
        const fs::path referencePath = folder.path() / "reference.tif";
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, reference.get(), referencePath.c_str(), TIFF_DEFAULT));
        const std::string expected = bytesOf(referencePath);
        // Several runs: the share of rows each worker takes differs from run to run.
        for (const int threads : {1, 2, 2, 2}) {
            const platform::ParallelThreadLimit limit(threads);
            LenticorSession session;
            const fs::path path = folder.path() / "print.tif";
            ASSERT_TRUE(ResampleAndSave(session, platform::FreeImageBitmap(FreeImage_Clone(canvas.get())),
                                        settings, path, ui));
            EXPECT_TRUE(bytesOf(path) == expected) << threads << " threads";
            ASSERT_TRUE(session.finalImage);
            const PixelView kept = ViewOf(session.finalImage.get()), wanted = ViewOf(reference.get());
            for (int y = 0; y < wanted.height; ++y)
                ASSERT_EQ(std::memcmp(kept.pixel(0, y), wanted.pixel(0, y),
                                      std::size_t(wanted.width) * wanted.channels),
                          0)
                    << "row " << y;
        }
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST(Resample, UnwritableFolderIsReportedAndLeavesNoFile) {
    TempFolder folder;
    LenticorSession session;
    const auto canvas = makeCanvas(4, 4, 8, [](int, int, int) { return std::uint8_t(0); });
    ScriptedUi ui;
    const fs::path path = folder.path() / "missing" / "print.tif";
    EXPECT_FALSE(ResampleAndSave(session, platform::FreeImageBitmap(FreeImage_Clone(canvas.get())),
                                 plain(1, 1, Interpolation::bicubic), path, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], StrFormat(901, path.string().c_str()));
    // The message says why, in the system's words.
    ASSERT_EQ(ui.messagesWithDetails.size(), 1u);
    EXPECT_NE(ui.messagesWithDetails[0].second.find("No such file or directory"), std::string::npos)
        << ui.messagesWithDetails[0].second;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(session.finalImage); // kept for printing
}

// Properties every interpolation keeps, grey and colour.
const Interpolation kInterpolations[] = {Interpolation::bicubic, Interpolation::bilinear,
                                         Interpolation::byNeighbor};

// Canvas pixels the interpolation reads beside the one it lands on: a final pixel this
// close to an edge may read past it and become paper.
int reachOf(Interpolation interpolation) {
    switch (interpolation) {
    case Interpolation::bicubic:
        return 2;
    case Interpolation::bilinear:
        return 1;
    case Interpolation::byNeighbor:
        return 0;
    }
    return 0;
}

// A quarter turn moves every pixel centre onto a pixel centre (for odd sizes, whose
// centre is a pixel): four turns either way give the canvas back, but for paper along
// the edges where the interpolation reads past the canvas.
TEST(ResampleProperties, FourQuarterTurnsGiveTheCanvasBack) {
    for (const Interpolation interpolation : kInterpolations) {
        for (const double angle : {90.0, -90.0}) {
            for (const int bitsPerPixel : {8, 24}) {
                SCOPED_TRACE(::testing::Message() << "interpolation " << int(interpolation) << ", " << angle
                                                  << " degrees, " << bitsPerPixel << " bits");
                const auto canvas = makeCanvas(11, 7, bitsPerPixel, [](int x, int y, int c) {
                    return std::uint8_t(x * 19 + y * 7 + c * 60);
                });
                ResampleSettings settings = plain(1, 1, interpolation);
                settings.rotate = true;
                settings.angle = angle;
                settings.paper = 251; // no canvas value
                ScriptedUi ui;
                platform::FreeImageBitmap turned(FreeImage_Clone(canvas.get()));
                for (int turn = 0; turn < 4; ++turn) {
                    turned = ResampleCanvas(turned.get(), settings, ui);
                    ASSERT_TRUE(turned);
                }
                ASSERT_EQ(FreeImage_GetWidth(turned.get()), 11u);
                ASSERT_EQ(FreeImage_GetHeight(turned.get()), 7u);
                const int margin = reachOf(interpolation);
                const PixelView original = ViewOf(canvas.get()), back = ViewOf(turned.get());
                for (int y = 0; y < original.height; ++y)
                    for (int x = 0; x < original.width; ++x)
                        for (int c = 0; c < original.channels; ++c) {
                            const int value = back.pixel(x, y)[c], wanted = original.pixel(x, y)[c];
                            const bool inside = x >= margin && x < original.width - margin && y >= margin &&
                                                y < original.height - margin;
                            if (inside || value != settings.paper) {
                                EXPECT_EQ(value, wanted) << "at " << x << "," << y << " channel " << c;
                            }
                        }
                EXPECT_TRUE(ui.messages.empty());
            }
        }
    }
}

// Interpolation weights sum to one: a flat canvas gives a flat final image, scaled,
// rotated or not, wherever the final pixel reads the canvas (the rest is paper).
TEST(ResampleProperties, FlatCanvasStaysFlat) {
    struct Case {
        double scaleX, scaleY, angle;
    };
    const Case cases[] = {{1, 1, 0},      {2.5, 1.7, 0},   {0.6, 3.1, 0},
                          {1.9, 1.9, 30}, {1.3, 0.8, -65}, {2, 2, 90}};
    for (const Interpolation interpolation : kInterpolations) {
        for (const int bitsPerPixel : {8, 24}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << "interpolation " << int(interpolation) << ", "
                                                  << bitsPerPixel << " bits, scale " << c.scaleX << " x "
                                                  << c.scaleY << ", " << c.angle << " degrees");
                const std::uint8_t flat[3] = {37, 142, 220};
                const auto canvas =
                    makeCanvas(23, 17, bitsPerPixel, [&](int, int, int ch) { return flat[ch]; });
                ResampleSettings settings = plain(c.scaleX, c.scaleY, interpolation);
                settings.rotate = c.angle != 0;
                settings.angle = c.angle;
                settings.paper = 251;
                ScriptedUi ui;
                const auto final = ResampleCanvas(canvas.get(), settings, ui);
                ASSERT_TRUE(final);
                const PixelView view = ViewOf(final.get());
                int flatPixels = 0, otherPixels = 0;
                for (int y = 0; y < view.height; ++y)
                    for (int x = 0; x < view.width; ++x) {
                        const std::uint8_t* pixel = view.pixel(x, y);
                        bool isFlat = true, isPaper = true;
                        for (int ch = 0; ch < view.channels; ++ch) {
                            isFlat = isFlat && pixel[ch] == flat[ch];
                            isPaper = isPaper && pixel[ch] == settings.paper;
                        }
                        flatPixels += isFlat;
                        otherPixels += !isFlat && !isPaper;
                    }
                EXPECT_EQ(otherPixels, 0);
                EXPECT_GT(flatPixels, view.width * view.height / 4); // the canvas is there, not just paper
                const std::uint8_t* centre = view.pixel(view.width / 2, view.height / 2);
                EXPECT_EQ(centre[0], flat[0]);
            }
        }
    }
}

} // namespace

// Bicubic without rotation, every pixel against the kernel's definition in double
// precision: a final pixel at x reads canvas columns floor(x / sx) - 1 ... + 2 with the
// weights of the a = -1 cubic, likewise along y, and is paper when any of them lies
// outside. The fast row loops work in single precision, so a sum that lands next to
// a half may round the other way; anything more is a wrong tap, lane or channel.
TEST(ResampleProperties, BicubicRowsMatchTheKernelDefinition) {
    const auto cubic = [](double t) {
        t = std::fabs(t);
        return t <= 1 ? t * t * t - 2 * t * t + 1 : t <= 2 ? -t * t * t + 5 * t * t - 8 * t + 4 : 0.0;
    };
    struct Scale {
        double x, y;
    };
    const Scale scales[] = {{1.5, 2.4}, {0.37, 0.5}, {3, 1}, {1, 1.3}};
    std::uint32_t seed = 12345;
    const auto noise = [&seed](int, int, int) {
        seed = seed * 1664525u + 1013904223u;
        return std::uint8_t(seed >> 24);
    };
    for (const int bitsPerPixel : {8, 24, 32}) {
        const auto canvas = makeCanvas(61, 23, bitsPerPixel, noise);
        const PixelView source = ViewOf(canvas.get());
        for (const Scale& scale : scales) {
            SCOPED_TRACE(::testing::Message()
                         << bitsPerPixel << " bits, scale " << scale.x << " x " << scale.y);
            ResampleSettings settings = plain(scale.x, scale.y, Interpolation::bicubic);
            settings.paper = 251;
            ScriptedUi ui;
            const auto final = ResampleCanvas(canvas.get(), settings, ui);
            ASSERT_TRUE(final);
            const PixelView view = ViewOf(final.get());
            int mismatches = 0;
            for (int y = 0; y < view.height; ++y)
                for (int x = 0; x < view.width; ++x) {
                    const double u = x / scale.x, v = y / scale.y;
                    const long long firstX = static_cast<long long>(std::floor(u)) - 1;
                    const long long firstY = static_cast<long long>(std::floor(v)) - 1;
                    const bool inside = firstX >= 0 && firstX + 4 <= source.width && firstY >= 0 &&
                                        firstY + 4 <= source.height;
                    for (int c = 0; c < view.channels; ++c) {
                        int wanted = settings.paper;
                        if (inside) {
                            double sum = 0;
                            for (int j = 0; j < 4; ++j)
                                for (int i = 0; i < 4; ++i)
                                    sum += cubic(v - double(firstY + j)) * cubic(u - double(firstX + i)) *
                                           source.pixel(firstX + i, firstY + j)[c];
                            wanted = static_cast<int>(std::clamp(std::floor(sum + 0.5), 0.0, 255.0));
                        }
                        const int value = view.pixel(x, y)[c];
                        if (std::abs(value - wanted) > (inside ? 1 : 0) && ++mismatches <= 5)
                            ADD_FAILURE() << "at " << x << "," << y << " channel " << c << ": " << value
                                          << " instead of " << wanted;
                    }
                }
        }
    }
}
