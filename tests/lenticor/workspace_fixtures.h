// SPDX-License-Identifier: MIT
// Fixtures of the workspace tests: a temporary folder that also stands in for the
// user's documents, configuration and program folders, and small pictures and text
// files written in it.
#pragma once

#include "comma_decimal_locale.h"
#include "scripted_ui.h"

#include "platform/freeimage_handles.h"
#include "platform/paths.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace lenticor::testing {

/// A fresh folder under the system's temporary folder, removed at the end. While it
/// lives, the documents folder, the configuration folder and the program folder of
/// the platform point into it, so no test reads or writes the real ones.
class WorkFolder {
public:
    WorkFolder() {
        std::random_device random;
        root_ = std::filesystem::temp_directory_path() /
                ("lenticor-ws-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(root_ / "program");
        ::setenv("XDG_DOCUMENTS_DIR", (root_ / "documents").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        platform::setProgramDirOverride(root_ / "program");
        platform::installFreeImageMessageHandler();
    }
    ~WorkFolder() {
        platform::setProgramDirOverride({});
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(const std::string& name) const { return root_ / name; }
    std::filesystem::path programDir() const { return root_ / "program"; }
    std::filesystem::path userDataDir() const { return root_ / "documents" / "Quillon" / "Lenticor"; }

private:
    std::filesystem::path root_;
};

/// The source tree the tests were built from.
inline std::filesystem::path sourceDir() {
    return SUITE_SOURCE_DIR;
}

inline void writeText(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Writes a picture of one colour; `bitsPerPixel` 8 gives a grey picture of `red`.
inline void writePicture(const std::filesystem::path& path, int width, int height, int bitsPerPixel, BYTE red,
                         BYTE green = 0, BYTE blue = 0) {
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(width, height, bitsPerPixel));
    ASSERT_TRUE(bitmap);
    if (bitsPerPixel == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        for (int i = 0; i < 256; ++i)
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
    }
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), y);
        for (int x = 0; x < width; ++x) {
            if (bitsPerPixel == 8) {
                row[x] = red;
            } else if (bitsPerPixel >= 24) {
                BYTE* pixel = row + x * (bitsPerPixel / 8);
                pixel[FI_RGBA_RED] = red;
                pixel[FI_RGBA_GREEN] = green;
                pixel[FI_RGBA_BLUE] = blue;
                if (bitsPerPixel == 32) pixel[FI_RGBA_ALPHA] = 255;
            }
        }
    }
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(FreeImage_Save(FreeImage_GetFIFFromFilename(path.c_str()), bitmap.get(), path.c_str(), 0));
}

using suite_testing::CommaDecimalLocale;

/// The shipped-like databases of the tests, beside the "executable".
inline void writeTestDatabases(const WorkFolder& folder) {
    writeText(folder.programDir() / "Lenticular.dat",
              "1;PET 60;60.0000;0.2117;0.4600;1.5700\r\n2;PET 40;40.0000;0.7261;2.0000;1.5700\r\n");
    writeText(folder.programDir() / "Image.dat",
              "1;Four views;4;8;32.5000;600.0000;0\r\n2;Two views;2;4;65.0000;600.0000;0\r\n");
}

} // namespace lenticor::testing

namespace lenticor {
// The fixture names every workspace test uses, without repeating them in each file.
using testing::readText;
using testing::ScriptedUi;
using testing::WorkFolder;
using testing::writeText;
} // namespace lenticor
