// SPDX-License-Identifier: MIT
// TiffFile on disk and in memory, and where libtiff's errors go.
#include "platform/tiff_handles.h"

#include "platform/freeimage_handles.h"

#include "child_process.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;

TEST(TiffFile, ReportsErrorsToTheCallerInsteadOfPrinting) {
    const auto path = fs::temp_directory_path() / ("garbage_" + std::to_string(::getpid()) + ".tif");
    std::ofstream(path, std::ios::binary) << "II*\0garbage";
    testing::internal::CaptureStderr();
    auto file = platform::TiffFile::open(path, "r");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(file);
    EXPECT_FALSE(file.error().empty());
    EXPECT_EQ(printed, "");
    fs::remove(path);
}

TEST(TiffFile, WritesAndClosesCleanly) {
    const auto path = fs::temp_directory_path() / ("ok_" + std::to_string(::getpid()) + ".tif");
    auto file = platform::TiffFile::open(path, "w");
    ASSERT_TRUE(file);
    TIFFSetField(file.get(), TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(file.get(), TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(file.get(), TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(file.get(), TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(file.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    unsigned char row[4] = {0, 1, 2, 3};
    ASSERT_EQ(TIFFWriteScanline(file.get(), row, 0, 0), 1);
    EXPECT_TRUE(file.close());
    EXPECT_GT(fs::file_size(path), 8u);
    fs::remove(path);
}

TEST(TiffFile, TiffInMemoryRoundTripsAndKeepsItsErrorsToItself) {
    std::vector<std::uint8_t> reserved;
    reserved.reserve(4096);
    auto written = platform::TiffFile::openMemory(std::move(reserved), "w");
    ASSERT_TRUE(written) << written.error();
    TIFF* tiff = written.get();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 5);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    for (std::uint32_t y = 0; y < 3; ++y) {
        unsigned char row[5];
        for (unsigned char x = 0; x < 5; ++x)
            row[x] = static_cast<unsigned char>(10 * y + x);
        ASSERT_EQ(TIFFWriteScanline(tiff, row, y, 0), 1);
    }
    ASSERT_TRUE(written.close()) << written.error();
    const std::vector<std::uint8_t> bytes = written.memoryBytes(); // kept after close()
    ASSERT_GT(bytes.size(), 8u);

    auto read = platform::TiffFile::openMemory(bytes, "r");
    ASSERT_TRUE(read) << read.error();
    std::uint32_t width = 0;
    ASSERT_TRUE(TIFFGetField(read.get(), TIFFTAG_IMAGEWIDTH, &width));
    EXPECT_EQ(width, 5u);
    unsigned char row[5];
    for (std::uint32_t y = 0; y < 3; ++y) // LZW strips are read in order
        ASSERT_EQ(TIFFReadScanline(read.get(), row, y, 0), 1) << read.error();
    EXPECT_EQ(std::vector<unsigned char>(row, row + 5), (std::vector<unsigned char>{20, 21, 22, 23, 24}));

    // A cut buffer: the error is this handle's, and nothing is printed.
    testing::internal::CaptureStderr();
    auto cut =
        platform::TiffFile::openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 12), "r");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(cut);
    EXPECT_FALSE(cut.error().empty());
    EXPECT_TRUE(read.error().empty());
}

TEST(TiffFile, ErrorsOfHandlesOpenedElsewhereJoinTheThreadMessages) {
    // FreeImage's TIFF plugin opens its own handles: their errors must still say why a load failed.
    const auto path = fs::temp_directory_path() / ("plain_" + std::to_string(::getpid()) + ".tif");
    std::ofstream(path, std::ios::binary) << "not a picture";
    platform::routeTiffErrorsToThreadMessages();
    platform::silenceTiffGlobalHandlers(); // keeps them routed
    platform::takeFreeImageMessages();
    testing::internal::CaptureStderr();
    TIFF* unopened = TIFFOpen(path.c_str(), "r");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(unopened, nullptr);
    const std::string messages = platform::takeFreeImageMessages();
    EXPECT_NE(messages.find("Not a TIFF"), std::string::npos) << messages;
    EXPECT_EQ(platform::takeFreeImageMessages(), ""); // taken once
    fs::remove(path);
}

// A disk that fills while a TIFF is written: the close that flushes the last strip
// reports the write error. Closing by moving another handle over it used to free the
// error buffer before the close wrote into it (a heap use-after-free, then bad_alloc or
// length_error in release builds); the child ends normally only when neither happens.
TEST(TiffFile, AFullDiskIsReportedWhenTheHandleCloses) {
    const auto path = fs::temp_directory_path() / ("full_" + std::to_string(::getpid()) + ".tif");
    for (const bool closedByMove : {false, true}) {
        SCOPED_TRACE(closedByMove ? "closed by a move" : "closed by close()");
        const int code = child::run(
            [&] {
                auto file = platform::TiffFile::open(path, "w");
                if (!file) return 10;
                TIFFSetField(file.get(), TIFFTAG_IMAGEWIDTH, 1024);
                TIFFSetField(file.get(), TIFFTAG_IMAGELENGTH, 64);
                TIFFSetField(file.get(), TIFFTAG_BITSPERSAMPLE, 8);
                TIFFSetField(file.get(), TIFFTAG_SAMPLESPERPIXEL, 1);
                TIFFSetField(file.get(), TIFFTAG_ROWSPERSTRIP, 64);
                TIFFSetField(file.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
                std::vector<std::uint8_t> row(1024, 0x55);
                for (std::uint32_t y = 0; y < 64; ++y)
                    TIFFWriteScanline(file.get(), row.data(), y, 0);
                if (closedByMove) {
                    file = platform::TiffFile(); // closes the handle held, then takes the empty one
                    return file ? 11 : 0;
                }
                const bool closed = file.close();
                return !closed && !file.error().empty() ? 0 : 12;
            },
            {30, 16 * 1024});
        EXPECT_EQ(code, 0);
    }
    fs::remove(path);
}
