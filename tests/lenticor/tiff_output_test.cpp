// SPDX-License-Identifier: MIT
// TIFF output: FreeImage's file byte for byte from every writer (parallel strips,
// FreeImage's own writer fed row by row, the finished image), rows made exactly once,
// and failures that keep the old file, leave no temporary file and say why; prints
// named ".bmp" or ".png" in that format.
#include "core/tiff_output.h"

#include "core/canvas.h"
#include "core/strings.h"
#include "platform/parallel_for.h"
#include "print_fixtures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace lenticor;
using lenticor::testing::ScriptedUi;
using lenticor::testing::TestFolder;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

enum class Pattern { smooth, noise };

struct ImageSpec {
    const char* name;
    int width, height, bitsPerPixel;
    bool icc = false;
    bool comment = false; // metadata the parallel writer leaves to FreeImage's writer
    bool cmyk = false;
    double dotsPerInch = 300;
    Pattern pattern = Pattern::smooth;
};

// A final image as the resampling makes it: grey palette for 8 bits, resolution, profile.
platform::FreeImageBitmap makeImage(const ImageSpec& spec) {
    platform::FreeImageBitmap image(FreeImage_Allocate(spec.width, spec.height, spec.bitsPerPixel));
    const PixelView view = ViewOf(image.get());
    std::minstd_rand noise(7);
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            for (int c = 0; c < view.channels; ++c)
                view.pixel(x, y)[c] = static_cast<std::uint8_t>(
                    spec.pattern == Pattern::smooth ? x * 7 + y * 13 + c * 50 : noise() >> 8);
    if (spec.bitsPerPixel == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(image.get());
        for (int i = 0; i < 256; ++i)
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
    }
    const auto dotsPerMetre = static_cast<unsigned>(RoundHalfAway(spec.dotsPerInch * 100 / 2.54));
    FreeImage_SetDotsPerMeterX(image.get(), dotsPerMetre);
    FreeImage_SetDotsPerMeterY(image.get(), dotsPerMetre);
    if (spec.icc) {
        std::vector<std::uint8_t> profile(300);
        for (std::size_t i = 0; i < profile.size(); ++i)
            profile[i] = static_cast<std::uint8_t>(i * 7);
        FreeImage_CreateICCProfile(image.get(), profile.data(), static_cast<long>(profile.size()));
    }
    if (spec.comment) FreeImage_SetMetadataKeyValue(FIMD_COMMENTS, image.get(), "Comment", "made in a test");
    return image;
}

// A copy of `finished` with blank pixels whose rows are made on demand, counted per row.
// Some rows take a while, as resampled rows do, so a writer that reads a row before it
// is made finds it blank.
struct RowsOnDemand {
    explicit RowsOnDemand(FIBITMAP* finished)
        : source(finished), image(FreeImage_Clone(finished)), made(FreeImage_GetHeight(finished)) {
        for (unsigned y = 0; y < FreeImage_GetHeight(image.get()); ++y)
            std::memset(FreeImage_GetScanLine(image.get(), static_cast<int>(y)), 0,
                        FreeImage_GetLine(image.get()));
    }
    TiffRowMaker maker() {
        return [this](std::int64_t rowFromTop) {
            if (rowFromTop % 16 == 5) std::this_thread::sleep_for(std::chrono::microseconds(200));
            const int scanline = static_cast<int>(FreeImage_GetHeight(source) - 1 - rowFromTop);
            std::memcpy(FreeImage_GetScanLine(image.get(), scanline), FreeImage_GetScanLine(source, scanline),
                        FreeImage_GetLine(source));
            ++made[static_cast<std::size_t>(rowFromTop)];
        };
    }
    bool everyRowMadeOnce() const {
        return std::all_of(made.begin(), made.end(), [](const std::atomic<int>& n) { return n.load() == 1; });
    }
    bool sameAsSource() const {
        for (unsigned y = 0; y < FreeImage_GetHeight(source); ++y)
            if (std::memcmp(FreeImage_GetScanLine(image.get(), static_cast<int>(y)),
                            FreeImage_GetScanLine(source, static_cast<int>(y)),
                            FreeImage_GetLine(source)) != 0)
                return false;
        return true;
    }
    FIBITMAP* source;
    platform::FreeImageBitmap image;
    std::vector<std::atomic<int>> made;
};

} // namespace

// Whichever writer runs, the file is the one FreeImage_Save writes for the finished
// image. Widths not a multiple of 4 leave padding at the end of FreeImage's rows;
// 63.5 dpi is 2500 dots per metre, half-way between two whole numbers of dots per inch.
TEST(TiffOutput, EveryWriterGivesFreeImagesFileByteForByte) {
    const ImageSpec cases[] = {
        {"grey, one row per strip", 4500, 6, 8},
        {"grey, many rows per strip, last strip partial", 100, 750, 8},
        {"colour with a profile, odd width, 720 dpi", 369, 231, 24, true, false, false, 720},
        {"grey, width 1, one strip", 1, 40, 8},
        {"colour, one row per strip, half-way resolution", 3000, 20, 24, false, false, false, 63.5},
        {"grey with a profile, one row per strip, odd width", 8193, 9, 8, true, false, false, 63.5},
        // More strips than the parallel writer compresses between two writes to the file.
        {"colour, 1100 strips", 2731, 1100, 24},
        // FreeImage's own writer, fed row by row while it encodes.
        {"grey with a comment", 300, 200, 8, false, true},
        {"colour with a comment and a profile", 500, 100, 24, true, true},
        // FreeImage's own writer on a finished image.
        {"CMYK", 50, 40, 32, false, false, true},
        {"32 bits", 50, 40, 32},
    };
    platform::installFreeImageMessageHandler();
    TestFolder folder;
    for (const ImageSpec& spec : cases) {
        SCOPED_TRACE(spec.name);
        const platform::FreeImageBitmap finished = makeImage(spec);
        const fs::path referencePath = folder / "reference.tif";
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, finished.get(), referencePath.c_str(),
                                   spec.cmyk ? TIFF_CMYK : TIFF_DEFAULT));
        const std::string expected = bytesOf(referencePath);
        fs::remove(referencePath);
        // Several runs with two workers: the share of rows each takes differs from run to run.
        for (const int threads : {1, 2, 2}) {
            SCOPED_TRACE(::testing::Message() << threads << " workers");
            const platform::ParallelThreadLimit limit(threads);
            const fs::path path = folder / "print.tif";
            ASSERT_TRUE(WriteTiff(finished.get(), path, spec.cmyk));
            EXPECT_TRUE(bytesOf(path) == expected) << "finished image";

            RowsOnDemand rows(finished.get());
            const TiffWriteResult result = WriteTiff(rows.image.get(), path, spec.cmyk, rows.maker());
            ASSERT_TRUE(result) << result.reason;
            EXPECT_TRUE(bytesOf(path) == expected) << "rows made on demand";
            EXPECT_TRUE(rows.everyRowMadeOnce());
            EXPECT_TRUE(rows.sameAsSource());
            EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"print.tif"});
        }
    }
}

// A file system that takes no more bytes: the old file stays, no temporary file is
// left, the reason is the system's, and an image made on demand is still made whole.
TEST(TiffOutput, FailedWriteKeepsTheOldFileAndSaysWhy) {
    const ImageSpec cases[] = {
        {"parallel strips", 1000, 600, 8, false, false, false, 300, Pattern::noise},
        {"FreeImage's writer", 1000, 600, 8, false, true, false, 300, Pattern::noise},
        {"FreeImage's writer, CMYK", 300, 300, 32, false, false, true, 300, Pattern::noise},
    };
    platform::installFreeImageMessageHandler();
    TestFolder folder;
    const fs::path path = folder / "print.tif";
    for (const ImageSpec& spec : cases) {
        for (const bool onDemand : {false, true}) {
            for (const int threads : {1, 2}) {
                SCOPED_TRACE(::testing::Message() << spec.name << (onDemand ? ", rows on demand, " : ", ")
                                                  << threads << " workers");
                const platform::ParallelThreadLimit limit(threads);
                std::ofstream(path, std::ios::binary) << "old print";
                const platform::FreeImageBitmap finished = makeImage(spec);
                RowsOnDemand rows(finished.get());
                TiffWriteResult result;
                {
                    // Writes past 64 KB fail with EFBIG instead of ending the process.
                    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
                    rlimit previous{};
                    ::getrlimit(RLIMIT_FSIZE, &previous);
                    rlimit small = previous;
                    small.rlim_cur = 64 * 1024;
                    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
                    result = onDemand ? WriteTiff(rows.image.get(), path, spec.cmyk, rows.maker())
                                      : WriteTiff(finished.get(), path, spec.cmyk);
                    ::setrlimit(RLIMIT_FSIZE, &previous);
                    std::signal(SIGXFSZ, previousHandler);
                }
                EXPECT_FALSE(result);
                EXPECT_NE(result.reason.find(std::strerror(EFBIG)), std::string::npos) << result.reason;
                EXPECT_TRUE(bytesOf(path) == "old print");
                EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"print.tif"});
                if (onDemand) {
                    EXPECT_TRUE(rows.everyRowMadeOnce());
                    EXPECT_TRUE(rows.sameAsSource());
                }
            }
        }
    }
}

TEST(TiffOutput, MissingFolderIsReportedWithTheSystemsReason) {
    platform::installFreeImageMessageHandler();
    SetLanguage(0);
    TestFolder folder;
    const platform::FreeImageBitmap finished = makeImage({"grey", 20, 10, 8});
    const fs::path path = folder / "missing" / "print.tif";
    ScriptedUi ui;
    EXPECT_FALSE(SaveTiff(finished.get(), path, false, ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{StrFormat(901, path.string().c_str())});
    ASSERT_EQ(ui.messagesWithDetails.size(), 1u);
    EXPECT_NE(ui.messagesWithDetails[0].second.find("No such file or directory"), std::string::npos)
        << ui.messagesWithDetails[0].second;
    EXPECT_TRUE(filesIn(folder.path()).empty());

    // Rows to be made are made even when no file can be written: the caller keeps the image.
    RowsOnDemand rows(finished.get());
    EXPECT_FALSE(WriteTiff(rows.image.get(), path, false, rows.maker()));
    EXPECT_TRUE(rows.everyRowMadeOnce());
}

// A print named ".bmp" or ".png" holds that format, never TIFF bytes under another
// name; its pixels and resolution are those of the image; rows made on demand are made
// once. CMYK has no BMP or PNG form: nothing is written under such a name.
TEST(PictureOutput, NamedFormatIsWritten) {
    const struct {
        const char* name;
        FREE_IMAGE_FORMAT format;
    } names[] = {{"print.BMP", FIF_BMP},  {"print.png", FIF_PNG},   {"print.PNG", FIF_PNG},
                 {"print.TIF", FIF_TIFF}, {"print.tiff", FIF_TIFF}, {"print", FIF_TIFF}};
    platform::installFreeImageMessageHandler();
    TestFolder folder;
    for (const ImageSpec& spec : {ImageSpec{"grey", 37, 11, 8}, ImageSpec{"colour", 21, 9, 24}}) {
        const platform::FreeImageBitmap finished = makeImage(spec);
        for (const auto& named : names) {
            SCOPED_TRACE(::testing::Message() << spec.name << " as " << named.name);
            const fs::path path = folder / named.name;
            RowsOnDemand rows(finished.get());
            const TiffWriteResult result =
                WritePicture(rows.image.get(), path, PictureFormatOf(path), false, rows.maker());
            ASSERT_TRUE(result) << result.reason;
            EXPECT_TRUE(rows.everyRowMadeOnce());
            ASSERT_EQ(FreeImage_GetFileType(path.c_str(), 0), named.format);
            const platform::FreeImageBitmap back(FreeImage_Load(named.format, path.c_str(), 0));
            ASSERT_TRUE(back);
            ASSERT_EQ(FreeImage_GetBPP(back.get()), static_cast<unsigned>(spec.bitsPerPixel));
            EXPECT_EQ(FreeImage_GetDotsPerMeterX(back.get()), FreeImage_GetDotsPerMeterX(finished.get()));
            for (int y = 0; y < spec.height; ++y)
                EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(back.get(), y),
                                      FreeImage_GetScanLine(finished.get(), y),
                                      static_cast<std::size_t>(spec.width * spec.bitsPerPixel / 8)),
                          0)
                    << "row " << y;
            fs::remove(path);
        }
    }
    const platform::FreeImageBitmap cmyk = makeImage({"CMYK", 10, 10, 32, false, false, true});
    const TiffWriteResult refused = WritePicture(cmyk.get(), folder / "print.png", PictureFormat::png, true);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.reason, kNoCmykInFormat);
    EXPECT_TRUE(filesIn(folder.path()).empty());
}
