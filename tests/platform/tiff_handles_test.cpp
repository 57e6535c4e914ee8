// SPDX-License-Identifier: MIT
#include "platform/tiff_handles.h"

#include <fstream>
#include <gtest/gtest.h>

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
