// SPDX-License-Identifier: MIT
// The File Information window's model: the fields and thumbnail mode for every kind
// of entry, the fitted thumbnail size and nearest sampling.
#include "io/file_information.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <tuple>

namespace lumivex {
namespace {

TEST(FileInformationWindow, DescribesEveryKindOfEntry) {
    testing::quietPictureLibraries();
    testing::TempDir dir;
    testing::ScriptedUi ui;
    struct Case {
        const char* name;
        // The case list covers the separator, a missing file, a small picture, a 32-bit picture
        // with alpha and a 500 x 4 picture.
        int width, height, bpp; // 0: no file is written
        const char* fields;     // width height depth mode alpha
        ThumbnailMode mode;
        const char* text;
        bool view;
    };
    const Case cases[] = {
        {"*** New 3D Image ***", 0, 0, 0, "-NA- -NA- -NA- -NA- ", ThumbnailMode::Text,
         "Separates images in a multi-image 3D project.", false},
        {"missing.png", 0, 0, 0, "ERROR! ERROR! ERROR! ERROR! ", ThumbnailMode::Text,
         "This Image Cannot Be Loaded!", false},
        {"small.png", 40, 30, 24, "40 30 24 RGB ", ThumbnailMode::Direct, "", false},
        {"alpha.png", 40, 30, 32, "40 30 32 RGB alpha", ThumbnailMode::Thumbnail, "", false},
        {"wide.png", 500, 4, 24, "500 4 24 RGB ", ThumbnailMode::Text, "Large Image! Click view to Load.",
         true},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        // Only cases with a width write a file. The missing name is still placed in the temporary
        // folder so that it names a path that does not exist, and the separator keeps its literal
        // text.
        if (c.width) {
            name = (dir / c.name).string();
            FreeImage_Save(FIF_PNG, testing::patternBitmap(c.width, c.height, c.bpp).get(), name.c_str(), 0);
        } else if (name[0] != '*') {
            name = (dir / c.name).string();
        }
        ImageEntry entry(name);
        // describeEntry gives every field as display text, so the same string join can compare all
        // five of them.
        const FileInformation info = describeEntry(entry, ui);
        EXPECT_EQ(info.fileName, name);
        EXPECT_EQ(info.width + " " + info.height + " " + info.depth + " " + info.colourMode + " " +
                      info.alpha,
                  c.fields)
            << c.name;
        // Each mode is decided by the file alone. The small picture is drawn directly, the alpha
        // picture needs a scaled thumbnail, and the 500 x 4 picture is left as text with View on.
        EXPECT_EQ(info.mode, c.mode) << c.name;
        EXPECT_EQ(info.thumbnailText, c.text) << c.name;
        EXPECT_EQ(info.viewEnabled, c.view) << c.name;
    }
    testing::TiffSpec cmykSpec;
    cmykSpec.width = 3;
    cmykSpec.height = 2;
    cmykSpec.samples = 4;
    cmykSpec.photometric = PHOTOMETRIC_SEPARATED;
    const auto cmykPath = dir / "cmyk.tif";
    const std::vector<std::vector<std::uint8_t>> rows(2, std::vector<std::uint8_t>(12));
    ASSERT_TRUE(testing::writeTiff(cmykPath, cmykSpec, rows));
    ImageEntry cmyk(cmykPath.string());
    const FileInformation info = describeEntry(cmyk, ui);
    // A CMYK file still reports its size, a depth of 32 and the mode CMYK, but it gets only a text
    // thumbnail and View stays off.
    EXPECT_EQ(info.width + " " + info.height + " " + info.depth + " " + info.colourMode, "3 2 32 CMYK");
    EXPECT_EQ(info.mode, ThumbnailMode::Text);
    EXPECT_EQ(info.thumbnailText, "Cannot view CMYK Image Files!");
    EXPECT_FALSE(info.viewEnabled);
}

TEST(FileInformationWindow, ThumbnailsKeepTheShapeAndSampleNearest) {
    // Each tuple holds a picture width and height, a box width and height, and the expected
    // thumbnail size. For example, 1000 x 500 in a 200 x 200 box is width-bound and gives 200 x
    // 100, and 10 x 10 in 300 x 100 is enlarged to 100 x 100.
    const std::tuple<int, int, int, int, int, int> fits[] = {{1000, 500, 200, 200, 200, 100},
                                                             {500, 1000, 200, 200, 100, 200},
                                                             {4000, 10, 200, 150, 200, 3},
                                                             {10, 10, 300, 100, 100, 100}};
    for (const auto& [w, h, boxW, boxH, tw, th] : fits) {
        const ThumbnailSize size = fitThumbnail(w, h, boxW, boxH);
        EXPECT_EQ(size.width, tw) << w << "x" << h;
        EXPECT_EQ(size.height, th) << w << "x" << h;
    }
    ImageEntry picture = testing::gradientPicture(10, 7);
    ImageEntry thumbnail;
    ASSERT_TRUE(makeThumbnail(picture, {4, 3}, thumbnail));
    // Nearest sampling takes thumbnail pixel (j, i) from source pixel (j*9/3, i*6/2), so the last
    // column 3 reads source column 9 and the last row 2 reads source row 6. The corners therefore
    // map onto corners.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(thumbnail.getPixel(j, i), picture.getPixel(j * 9 / 3, i * 6 / 2)) << j << "," << i;
    ImageEntry rgba;
    ASSERT_TRUE(rgba.create(2, 2, 32));
    rgba.setPixel(1, 1, 0x80332211); // blue 0x11, green 0x22, red 0x33
    ASSERT_TRUE(makeThumbnail(rgba, {3, 3}, thumbnail));
    // Pixel (2, 2) of the 3 x 3 thumbnail samples source pixel (2*1/2, 2*1/2) = (1, 1). The alpha
    // byte is dropped and the colour bytes come back reversed as 0x112233.
    EXPECT_EQ(thumbnail.getPixel(2, 2), 0x112233u);
}

} // namespace
} // namespace lumivex
