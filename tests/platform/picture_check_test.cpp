// SPDX-License-Identifier: MIT
#include "platform/picture_check.h"

#include "hostile_pictures.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class PictureCheckTest : public ::testing::Test {
protected:
    void SetUp() override { platform::installFreeImageMessageHandler(); }

    fs::path file(const std::string& name, const hostile::Bytes& bytes) const {
        hostile::write(folder / name, bytes);
        return folder / name;
    }
    // A small picture FreeImage writes in `format`.
    fs::path saved(FREE_IMAGE_FORMAT format, const std::string& name, int bits = 24) const {
        platform::FreeImageBitmap picture(FreeImage_Allocate(37, 21, bits));
        const auto path = folder / name;
        EXPECT_TRUE(FreeImage_Save(format, picture.get(), path.c_str(), 0)) << name;
        return path;
    }

    suite_testing::TempFolder folder{"picture_check"};
};

} // namespace

// The memory bombs found by hand: tiny files declaring 65535 x 65535 pixels (12 GB at
// 24 bits, 4 GB for the 8-bit GIF) are refused before anything is decoded.
TEST_F(PictureCheckTest, TinyFilesDeclaringHugePicturesAreRefused) {
    struct Case {
        const char* name;
        FREE_IMAGE_FORMAT format;
        hostile::Bytes bytes;
    };
    const Case cases[] = {
        {"bomb.pcx", FIF_PCX, hostile::pcx(65535, 65535, 5 * 1024)},
        {"bomb.tga", FIF_TARGA, hostile::targa(65535, 65535, true, 112 * 1024)},
        {"bomb.gif", FIF_GIF, hostile::gif(65535, 65535, 13 * 1024)},
        {"bomb.bmp", FIF_BMP, hostile::bmp(65535, 65535, 4096)},
        {"bomb.png", FIF_PNG, hostile::png(65535, 65535, 4096)},
        {"bomb.jpg", FIF_JPEG, hostile::jpeg(65535, 65535, 4096)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = file(c.name, c.bytes);
        const auto declared = platform::readDeclaredPicture(path, c.format);
        ASSERT_TRUE(declared);
        EXPECT_EQ(declared->width, 65535u);
        EXPECT_EQ(declared->height, 65535u);
        const std::string refusal = platform::pictureDecodeRefusal(path, c.format);
        EXPECT_NE(refusal.find("declares 65535 x 65535 pixels"), std::string::npos) << refusal;
        std::string failure;
        EXPECT_FALSE(platform::decodePicture(path, c.format, 0, &failure));
        EXPECT_EQ(failure, refusal);
    }
}

// Below the pixel limit a file must still be able to hold what it declares at the best
// compression its format allows; one byte more and it can.
TEST_F(PictureCheckTest, FilesTooShortForTheirPictureAreRefused) {
    struct Case {
        const char* name;
        FREE_IMAGE_FORMAT format;
        hostile::Bytes tooShort;
        hostile::Bytes longEnough;
    };
    // 4000 x 4000 x 3 bytes: 48 MB of pixels.
    const std::size_t pixelBytes = 4000u * 4000u * 3u;
    const Case cases[] = {
        {"short.pcx", FIF_PCX, hostile::pcx(4000, 4000, 128 + pixelBytes * 2 / 63 - 1),
         hostile::pcx(4000, 4000, 128 + pixelBytes * 2 / 63 + 1)},
        {"short.tga", FIF_TARGA, hostile::targa(4000, 4000, true, 18 + 4000 * 4000 / 128 * 4 - 1),
         hostile::targa(4000, 4000, true, 18 + 4000 * 4000 / 128 * 4)},
        {"plain.tga", FIF_TARGA, hostile::targa(400, 400, false, 18 + 400 * 400 * 3 - 1),
         hostile::targa(400, 400, false, 18 + 400 * 400 * 3)},
        {"short.bmp", FIF_BMP, hostile::bmp(400, 400, 54 + 400 * 1200 - 1),
         hostile::bmp(400, 400, 54 + 400 * 1200)},
        // Runs are only for 8 or 4 bits: a 16-bit picture that says RLE8 has plain rows.
        {"runs-on-16-bits.bmp", FIF_BMP, hostile::bmp(400, 400, 54 + 400 * 800 - 1, 16, 1),
         hostile::bmp(400, 400, 54 + 400 * 800, 16, 1)},
        {"short.png", FIF_PNG, hostile::png(4000, 4000, 33 + 4000 * 12001 / 1032 - 1),
         hostile::png(4000, 4000, 33 + 4000 * 12001 / 1032 + 2)},
        {"short.jpg", FIF_JPEG, hostile::jpeg(4000, 4000, 2 + 250 * 250 / 8 - 1),
         hostile::jpeg(4000, 4000, 2 + 250 * 250 / 8 + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shortFile = file(std::string("a-") + c.name, c.tooShort);
        EXPECT_EQ(platform::pictureDecodeRefusal(shortFile, c.format),
                  "the file is too short for the picture it declares");
        const auto longFile = file(std::string("b-") + c.name, c.longEnough);
        EXPECT_EQ(platform::pictureDecodeRefusal(longFile, c.format), "");
    }
    // A GIF's data sub-blocks are what it holds of its picture: 8000 x 8000 pixels need
    // more than 13 KB of them, whatever the file's length.
    EXPECT_EQ(platform::pictureDecodeRefusal(file("short.gif", hostile::gif(8000, 8000, 13 * 1024)), FIF_GIF),
              "the file is too short for the picture it declares");
    EXPECT_EQ(platform::pictureDecodeRefusal(file("long.gif", hostile::gif(400, 400, 1024)), FIF_GIF), "");
    // A TIFF strip that reaches past the end of the file.
    EXPECT_EQ(
        platform::pictureDecodeRefusal(file("short.tif", hostile::tiff(4000, 4000, 16'000'000)), FIF_TIFF),
        "the file is too short for the picture it declares");
    EXPECT_EQ(platform::pictureDecodeRefusal(file("long.tif", hostile::tiff(8, 8, 64)), FIF_TIFF), "");
}

TEST_F(PictureCheckTest, PicturesOfEveryFormatAndDepthPassAndDecode) {
    struct Case {
        FREE_IMAGE_FORMAT format;
        const char* name;
        int bits;
    };
    const Case cases[] = {{FIF_TIFF, "a.tif", 24},  {FIF_TIFF, "b.tif", 8}, {FIF_BMP, "a.bmp", 24},
                          {FIF_BMP, "b.bmp", 8},    {FIF_BMP, "c.bmp", 1},  {FIF_TARGA, "a.tga", 24},
                          {FIF_TARGA, "b.tga", 32}, {FIF_GIF, "a.gif", 8},  {FIF_PNG, "a.png", 24},
                          {FIF_PNG, "b.png", 32},   {FIF_JPEG, "a.jpg", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = saved(c.format, c.name, c.bits);
        const auto declared = platform::readDeclaredPicture(path, c.format);
        ASSERT_TRUE(declared);
        EXPECT_EQ(declared->width, 37u);
        EXPECT_EQ(declared->height, 21u);
        EXPECT_EQ(platform::pictureDecodeRefusal(path, c.format), "");
        const platform::FreeImageBitmap bitmap = platform::decodePicture(path, c.format, 0);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(FreeImage_GetWidth(bitmap.get()), 37u);
    }
}

// Formats are told by their signatures alone, read here: FreeImage's detection runs the
// checks of every format it knows, and fuzzing found heap corruption on that path.
TEST_F(PictureCheckTest, FormatsAreToldByTheirOwnSignatures) {
    struct Case {
        FREE_IMAGE_FORMAT format;
        const char* name;
    };
    for (const Case& c : {Case{FIF_TIFF, "s.tif"}, Case{FIF_BMP, "s.bmp"}, Case{FIF_GIF, "s.gif"},
                          Case{FIF_PNG, "s.png"}, Case{FIF_JPEG, "s.jpg"}}) {
        const fs::path path = saved(c.format, c.name, c.format == FIF_GIF ? 8 : 24);
        EXPECT_EQ(platform::pictureFormatOf(path), c.format) << c.name;
    }
    EXPECT_EQ(platform::pictureFormatOf(file("s.pcx", hostile::pcx(8, 4, 300))), FIF_PCX);
    EXPECT_EQ(platform::pictureFormatOf(saved(FIF_TARGA, "s.tga")), FIF_UNKNOWN) << "Targa has no signature";
    const hostile::Bytes xpm{'/', '*', ' ', 'X', 'P', 'M', ' ', '*', '/'};
    EXPECT_EQ(platform::pictureFormatOf(file("s.xpm", xpm)), FIF_UNKNOWN);
    EXPECT_EQ(platform::pictureFormatOf(folder.path()), FIF_UNKNOWN);
}

// Only regular files are looked into: a FIFO would block the reader, a folder or a
// device is no picture; each is refused with its name.
TEST_F(PictureCheckTest, WhatIsNoRegularFileIsRefusedWithoutBeingOpened) {
    const auto fifo = folder / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {fifo, folder.path(), fs::path("/dev/zero"), folder / "missing.png"}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(platform::readDeclaredPicture(path, FIF_PNG));
        EXPECT_EQ(platform::pictureDecodeRefusal(path, FIF_PNG), path.string() + ": not a regular file");
    }
}

// Packed samples with several samples a pixel (fuzzing found FreeImage's TIFF reader
// aborting on an assertion for them) are refused before decoding; one packed sample a
// pixel decodes.
TEST_F(PictureCheckTest, TiffSampleLayoutsTheDecoderCannotTakeAreRefused) {
    const auto packed = file("packed.tif", hostile::tiff(9, 7, 56, 1, 8));
    EXPECT_NE(platform::pictureDecodeRefusal(packed, FIF_TIFF)
                  .find("8 samples of 1 bits a pixel cannot be decoded"),
              std::string::npos);
    std::string failure;
    EXPECT_FALSE(platform::decodePicture(packed, FIF_TIFF, 0, &failure));
    EXPECT_FALSE(failure.empty());
    const auto bilevel = file("bilevel.tif", hostile::tiff(16, 7, 14, 1, 1));
    EXPECT_EQ(platform::pictureDecodeRefusal(bilevel, FIF_TIFF), "");
    EXPECT_TRUE(platform::decodePicture(bilevel, FIF_TIFF, 0, nullptr));
}

// The library's own words say why a header cannot be read.
TEST_F(PictureCheckTest, UnreadableHeaderIsRefusedInTheLibrarysWords) {
    const auto broken = file("broken.tif", hostile::Bytes{'n', 'o', 't', ' ', 'a', ' ', 't', 'i', 'f', 'f'});
    EXPECT_NE(platform::pictureDecodeRefusal(broken, FIF_TIFF).find("Not a TIFF"), std::string::npos);
    const auto text = file("notes.png", hostile::Bytes{'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(platform::pictureDecodeRefusal(text, FIF_PNG),
              text.string() + ": the picture's header cannot be read");
}
