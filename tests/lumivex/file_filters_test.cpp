// SPDX-License-Identifier: MIT
// File-dialog filters: the program's '%' lists as a Linux dialog needs them.
#include "io/language.h"
#include "session/file_filters.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

// Parses a '%'-separated spec and collects the display text of each resulting filter in order, so
// a test can compare whole lists at once.
std::vector<std::string> texts(const std::string& spec) {
    std::vector<std::string> shown;
    for (const FileFilter& filter : fileFilters(spec))
        shown.push_back(filterText(filter));
    return shown;
}

TEST(FileFilters, EveryPatternInBothCasesAndAnyNameForAllFiles) {
    struct Case {
        std::string spec;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {LangString(106), {"TIFF Files (*.tif *.TIF)"}},
        {LangString(188),
         {"2D Files (*.fpf *.FPF)", "3D Projects (*.f3d *.F3D)", "Project Files (*.fpf *.FPF *.f3d *.F3D)"}},
        {"Mixed%*.Tif;*.tif%%", {"Mixed (*.tif *.TIF)"}},
        {"", {}},
    };
    // The "Mixed" case shows that "*.Tif" and "*.tif" merge into one lowercase and uppercase pair,
    // and that the trailing "%%" adds no filter. An empty spec gives an empty list.
    for (const auto& c : cases)
        EXPECT_EQ(texts(c.spec), c.shown) << c.spec;

    // Language string 186 gives nine filters. Only the first, the combined second and the last are
    // spelled out here.
    const std::vector<std::string> add = texts(LangString(186));
    ASSERT_EQ(add.size(), 9u);
    EXPECT_EQ(add[0], "All Files (*)");
    EXPECT_EQ(add[1],
              "Graphic Files (*.tif *.TIF *.gif *.GIF *.bmp *.BMP *.jpg *.JPG *.tga *.TGA *.png *.PNG "
              "*.pcx *.PCX)");
    EXPECT_EQ(add[8], "PCX Files (*.pcx *.PCX)");
}

} // namespace
} // namespace lumivex
