// SPDX-License-Identifier: MIT
// Helpers of the print tests: a temporary folder per test and TIFF loading.
#pragma once

#include <platform/freeimage_handles.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lenticor::testing {

/// A fresh folder for the current test, removed with the object.
class TestFolder {
public:
    TestFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("lenticor_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Loads a TIFF file written by the engine; nullptr when it cannot be read.
inline platform::FreeImageBitmap loadTiff(const std::filesystem::path& path) {
    platform::installFreeImageMessageHandler();
    platform::FreeImageBitmap image(FreeImage_Load(FIF_TIFF, path.c_str(), 0));
    platform::takeFreeImageMessages();
    return image;
}

/// First channel of pixel (x, y) of an 8-bit picture; y = 0 is the first scanline.
inline int greyAt(FIBITMAP* image, long long x, long long y) {
    return FreeImage_GetScanLine(image, static_cast<int>(y))[x];
}

} // namespace lenticor::testing
