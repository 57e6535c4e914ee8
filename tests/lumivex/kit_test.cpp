// SPDX-License-Identifier: MIT
// The format kit: every library reads what another library wrote, CMYK TIFF
// included; missing libraries and entry points, truncated and hostile files fail
// cleanly; WriteTIFFFile writes an upright TIFF with its texts and resolution.
#include "hostile_pictures.h"
#include "io/image_entry.h"
#include "io/kit.h"
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <functional>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

// With 13 columns a 24-bit row holds 39 bytes and is padded to 40, so the round trips meet padded
// rows.
constexpr int kWidth = 13;
constexpr int kHeight = 7;

// This is the pattern colour with red and blue swapped and an alpha byte of (x + y) x 20 kept to 8
// bits, which is 140 at (3, 4).
std::uint32_t rgbaValue(int x, int y) {
    // 32-bit pixels come back as their bytes in memory order: blue, green, red, alpha.
    const std::uint32_t c = testing::patternColour(x, y);
    return ((c >> 16) & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16 |
           static_cast<std::uint32_t>((x + y) * 20 & 0xFF) << 24;
}

// The case name also picks the expected flags. Names beginning "tiff_cmyk" expect CMYK, and names
// containing "alpha" expect an extra channel. tolerance is the largest difference allowed in any
// one byte.
struct RoundTrip {
    const char* name;
    const char* fileName;
    int expectedBits;
    std::function<void(const std::filesystem::path&)> write;
    std::function<std::uint32_t(int, int)> expected; // colour at (x, y from the top)
    int tolerance;
    int width = kWidth;
    int height = kHeight;
};

void saveWithFreeImage(const platform::FreeImageBitmap& bitmap, FREE_IMAGE_FORMAT format,
                       const std::filesystem::path& path, int flags = 0) {
    ASSERT_TRUE(FreeImage_Save(format, bitmap.get(), path.c_str(), flags));
}

// Blocks of 8 x 8 pixels of one colour survive JPEG compression almost unchanged.
std::uint32_t blockColour(int x, int y) {
    return testing::patternColour(x / 8 * 3, y / 8 * 2);
}

void writeBlockJpeg(const std::filesystem::path& path) {
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(16, 16, 24));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // FreeImage keeps rows bottom first, so picture row y lives in scanline 15 - y.
            BYTE* p = FreeImage_GetScanLine(bitmap.get(), 15 - y) + x * 3;
            const std::uint32_t c = blockColour(x, y);
            p[FI_RGBA_RED] = c & 0xFF;
            p[FI_RGBA_GREEN] = (c >> 8) & 0xFF;
            p[FI_RGBA_BLUE] = (c >> 16) & 0xFF;
        }
    // Superb quality with 4:4:4 subsampling keeps every block within the case's tolerance of 6.
    saveWithFreeImage(bitmap, FIF_JPEG, path, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444);
}

// CMYK samples (C, M, Y, K) = (x * 20, y * 30, 200 - x, 17) written by libtiff, with
// an alpha sample x * 10 after them when `alpha`.
void writeCmykTiff(const std::filesystem::path& path, bool alpha) {
    testing::TiffSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.samples = alpha ? 5 : 4;
    spec.extraSamples = alpha ? 1 : 0;
    spec.photometric = PHOTOMETRIC_SEPARATED;
    // Each row interleaves the four or five samples of every pixel.
    std::vector<std::vector<std::uint8_t>> rows;
    for (int y = 0; y < kHeight; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < kWidth; ++x) {
            row.insert(row.end(), {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 30),
                                   static_cast<std::uint8_t>(200 - x), 17});
            if (alpha) row.push_back(static_cast<std::uint8_t>(x * 10));
        }
        rows.push_back(row);
    }
    ASSERT_TRUE(testing::writeTiff(path, spec, rows));
}

// 16 bits per sample, the high byte the pattern: read through FreeImage and narrowed.
void writeRgb16Tiff(const std::filesystem::path& path) {
    testing::TiffSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.samples = 3;
    // Each sample pairs a low byte 0x7F with the pattern byte as its high byte. Narrowing to 8
    // bits must give the pattern exactly, with tolerance 0.
    spec.bitsPerSample = 16;
    std::vector<std::vector<std::uint8_t>> rows;
    for (int y = 0; y < kHeight; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t c = testing::patternColour(x, y);
            for (int channel = 0; channel < 3; ++channel) // little-endian 16-bit samples
                row.insert(row.end(), {0x7F, static_cast<std::uint8_t>(c >> (8 * channel))});
        }
        rows.push_back(row);
    }
    ASSERT_TRUE(testing::writeTiff(path, spec, rows));
}

// At (2, 1) the samples C 40, M 30, Y 198 and K 17 give 0x11281EC6.
std::uint32_t cmykValue(int x, int y) {
    // Held as Y, M, C, K in memory, like BGR for RGB.
    return static_cast<std::uint32_t>(200 - x) | static_cast<std::uint32_t>(y * 30) << 8 |
           static_cast<std::uint32_t>(x * 20) << 16 | 17u << 24;
}

// File names mix letter case, as in "cmyk.TIF" and "p.BMP", since kinds are recognised in any
// case. Five CMYK samples with alpha read back as 40 bits, and 16-bit RGB reads back as 24.
std::vector<RoundTrip> roundTrips() {
    auto rgb = [](FREE_IMAGE_FORMAT format, int bpp, int flags = 0) {
        return [=](const std::filesystem::path& path) {
            saveWithFreeImage(testing::patternBitmap(kWidth, kHeight, bpp), format, path, flags);
        };
    };
    auto paletted = [](FREE_IMAGE_FORMAT format) {
        return [=](const std::filesystem::path& path) {
            saveWithFreeImage(testing::palettedBitmap(kWidth, kHeight), format, path);
        };
    };
    auto paletteColour = [](int x, int y) { return testing::palettedColour(x, y, kWidth); };
    return {
        {"tiff_rgb", "a.tif", 24, rgb(FIF_TIFF, 24, TIFF_LZW), testing::patternColour, 0},
        {"tiff_cmyk", "cmyk.TIF", 32, [](const auto& path) { writeCmykTiff(path, false); }, cmykValue, 0},
        {"tiff_cmyk_alpha", "cmyka.tif", 40, [](const auto& path) { writeCmykTiff(path, true); }, cmykValue,
         0},
        {"tiff_rgb16", "deep.tif", 24, writeRgb16Tiff, testing::patternColour, 0},
        {"gif_palette", "a.gif", 8, paletted(FIF_GIF), paletteColour, 0},
        {"pcx_rgb", "a.pcx", 24, [](const auto& path) { testing::writePcx24(path, kWidth, kHeight); },
         testing::patternColour, 0},
        {"bmp_rgb", "a.bmp", 24, rgb(FIF_BMP, 24), testing::patternColour, 0},
        {"bmp_palette", "p.BMP", 8, paletted(FIF_BMP), paletteColour, 0},
        {"tga_rgb", "a.tga", 24, rgb(FIF_TARGA, 24), testing::patternColour, 0},
        {"tga_alpha", "b.tga", 32, rgb(FIF_TARGA, 32), rgbaValue, 0},
        {"png_rgb", "a.png", 24, rgb(FIF_PNG, 24), testing::patternColour, 0},
        {"png_alpha", "b.png", 32, rgb(FIF_PNG, 32), rgbaValue, 0},
        {"jpg_blocks", "a.jpg", 24, writeBlockJpeg, blockColour, 6, 16, 16},
    };
}

// Returns the largest difference over the four bytes. 0x0000FF10 against 0x0000F812 gives max(2,
// 7) = 7.
int byteDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

class KitTest : public ::testing::Test {
protected:
    void SetUp() override { testing::quietPictureLibraries(); }
    // Clearing the override after each test sends later tests back to the real program folder.
    void TearDown() override { platform::setProgramDirOverride({}); }
    TempDir dir;
    ScriptedUi ui;
};

// Each format is written by another library. The kit then reads only the header, checks it, and
// only then loads the pixels.
TEST_F(KitTest, EveryLibraryReadsWhatAnotherLibraryWrote) {
    for (const auto& trip : roundTrips()) {
        SCOPED_TRACE(trip.name);
        const auto path = dir / trip.fileName;
        trip.write(path);
        ImageEntry entry(path.string());
        ASSERT_TRUE(entry.readInformation(ui));
        const int width = trip.width;
        const int height = trip.height;
        EXPECT_EQ(entry.width, width);
        EXPECT_EQ(entry.height, height);
        EXPECT_EQ(entry.bits, trip.expectedBits);
        EXPECT_EQ(entry.cmyk, std::string(trip.name).rfind("tiff_cmyk", 0) == 0 ? 1 : 0);
        EXPECT_EQ(entry.extraChannel, std::string(trip.name).find("alpha") != std::string::npos ? 1 : 0);
        // shape is the height per 1000 of width, truncated: 7000 / 13 gives 538.
        EXPECT_EQ(entry.shape, height * 1000 / width);
        EXPECT_TRUE(entry.dib.empty()) << "the information call must not load pixels";
        ASSERT_TRUE(entry.load(ui));
        ASSERT_TRUE(entry.locked());
        EXPECT_EQ(entry.header()->height, height) << "rows stored bottom first";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_LE(byteDistance(entry.getPixel(x, height - 1 - y), trip.expected(x, y)),
                          trip.tolerance)
                    << "pixel " << x << "," << y;
    }
    EXPECT_TRUE(ui.messages.empty());
}

// True while the library at `path` is mapped into the process.
bool libraryIsLoaded(const std::filesystem::path& path) {
    // With RTLD_NOLOAD, dlopen returns a handle only for a library already mapped and never maps
    // one. dlclose releases the reference that handle took.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

TEST_F(KitTest, EveryCallUnloadsItsLibraryAndLeavesNoHandlerBehind) {
    for (const auto& trip : roundTrips()) {
        SCOPED_TRACE(trip.name);
        const auto path = dir / trip.fileName;
        trip.write(path);
        ImageEntry entry(path.string());
        entry.identify();
        // The library for each kind lives in the program folder, and load() must leave it unmapped
        // when it returns.
        const auto library = platform::programDir() / kitLibraryName(entry.kind);
        ASSERT_TRUE(entry.load(ui));
        EXPECT_FALSE(libraryIsLoaded(library)) << "loaded for one call, unloaded after it";
    }
    ImageEntry written;
    ASSERT_TRUE(written.create(2, 2, 24));
    ASSERT_TRUE(kitWriteTiffFile(dir / "w.tif", written.dib, 100, 100, false, "", "", ui));
    // Writing a TIFF through the kit must also leave tiflib32.so unmapped.
    EXPECT_FALSE(libraryIsLoaded(platform::programDir() / "tiflib32.so"));
    // FreeImage outlives the kit: a message it reports now must not call into an unloaded library.
    const auto broken = dir / "broken.png";
    // A PNG signature followed by junk makes FreeImage fail and report through whatever message
    // handler it still holds.
    std::ofstream(broken, std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
    FreeImage_Unload(FreeImage_Load(FIF_PNG, broken.c_str(), 0));
}

// Pointing the program folder at an empty folder leaves no library to open. readInformation fails
// with exactly one message, and the width stays 0.
TEST_F(KitTest, MissingLibraryShowsMessage220AndSetsTheErrorFlag) {
    const auto path = dir / "a.tif";
    saveWithFreeImage(testing::patternBitmap(4, 4, 24), FIF_TIFF, path);
    TempDir emptyProgramDir;
    platform::setProgramDirOverride(emptyProgramDir.path());
    ImageEntry entry(path.string());
    EXPECT_FALSE(entry.readInformation(ui));
    EXPECT_EQ(entry.error, 1);
    EXPECT_EQ(entry.width, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Cannot open library tiflib32.so");
    EXPECT_EQ(ui.messages[0].title, "File Processing ERROR!");
}

TEST_F(KitTest, LibraryWithoutTheEntryPointSetsTheErrorFlagOnly) {
    const auto path = dir / "a.png";
    saveWithFreeImage(testing::patternBitmap(4, 4, 24), FIF_PNG, path);
    TempDir fakeProgramDir;
    // A library that exists but exports no kit entry point.
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang.so", fakeProgramDir / "pnglib32.so");
    platform::setProgramDirOverride(fakeProgramDir.path());
    ImageEntry entry(path.string());
    // The library opens but lacks the entry point. load fails with the error flag set and, unlike
    // a missing library, shows no message.
    EXPECT_FALSE(entry.load(ui));
    EXPECT_EQ(entry.error, 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KitTest, TruncatedAndMismatchedFilesFailWithoutCrashing) {
    for (const auto& trip : roundTrips()) {
        SCOPED_TRACE(trip.name);
        const auto good = dir / trip.fileName;
        trip.write(good);
        const std::string bytes = testing::readBytes(good);
        // The cuts keep nothing, 10 bytes, half the file, and all but the last byte. Only the
        // first two must fail, and any cut that still loads must hold exactly packedDibSize of its
        // header.
        for (const std::size_t keep : {std::size_t{0}, std::size_t{10}, bytes.size() / 2, bytes.size() - 1}) {
            const auto cut = dir / ("cut_" + std::to_string(keep) + "_" + trip.fileName);
            std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(keep));
            ImageEntry entry(cut.string());
            const bool loaded = entry.load(ui);
            if (keep <= 10) {
                EXPECT_FALSE(loaded) << keep;
            }
            if (loaded) {
                EXPECT_EQ(static_cast<std::int64_t>(entry.dib.size()), packedDibSize(*entry.header()));
            }
        }
    }
    // A PNG file behind a ".bmp" name is not a BMP picture.
    const auto png = dir / "real.png";
    saveWithFreeImage(testing::patternBitmap(4, 4, 24), FIF_PNG, png);
    // The kind comes from the ".bmp" name, so the BMP reader gets PNG bytes and load fails.
    std::filesystem::copy_file(png, dir / "fake.bmp");
    ImageEntry fake((dir / "fake.bmp").string());
    EXPECT_FALSE(fake.load(ui));
    EXPECT_EQ(fake.error, 1);
}

TEST_F(KitTest, HostileBmpHeaderPromisingAHugePictureIsRefused) {
    // A 54-byte BMP header announcing 60000 x 60000 pixels at 24 bits and no pixel data.
    std::string header(54, '\0');
    // put32 writes little-endian, low byte first.
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The offsets follow the BMP layout: file size at 2, pixel offset at 10, info header size at
    // 14, width at 18, height at 22, planes at 26 and bit count at 28.
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 60000);
    put32(22, 60000);
    header[26] = 1;
    header[28] = 24;
    const auto path = dir / "huge.bmp";
    std::ofstream(path, std::ios::binary) << header;
    ImageEntry entry(path.string());
    // At 3 bytes per pixel the header announces 10.8 billion bytes. load refuses it, sets the
    // error flag and keeps no pixels.
    EXPECT_FALSE(entry.load(ui));
    EXPECT_EQ(entry.error, 1);
    EXPECT_TRUE(entry.dib.empty());
}

// Tiny files declaring 65535 x 65535 pixels were decoded whole (4.1 GB for the 8-bit
// GIF, whose reader has no header-only load, even for the information alone); every
// library now reads the header first and refuses them.
TEST_F(KitTest, TinyFilesDeclaringHugePicturesAreRefusedUndecoded) {
    struct Case {
        const char* name;
        hostile::Bytes bytes;
    };
    const Case cases[] = {{"bomb.gif", hostile::gif(65535, 65535, 13 * 1024)},
                          {"bomb.pcx", hostile::pcx(65535, 65535, 5 * 1024)},
                          {"bomb.tga", hostile::targa(65535, 65535, true, 112 * 1024)},
                          {"short.gif", hostile::gif(8000, 8000, 1024)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / c.name;
        hostile::write(path, c.bytes);
        ImageEntry entry(path.string());
        entry.identify();
        // The information call must fail as well, not only the full load.
        EXPECT_FALSE(kitGetFileInformation(entry.kind, path.string(), ui));
        EXPECT_FALSE(entry.load(ui));
        EXPECT_TRUE(entry.dib.empty());
    }
}

TEST_F(KitTest, WriteTiffFileWritesAnUprightTiffWithItsTextsAndResolution) {
    ImageEntry picture;
    ASSERT_TRUE(picture.create(5, 3, 24));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, 2 - y, testing::patternColour(x, y));
    struct Case {
        bool noCompression;
        std::uint16_t compression;
    };
    // The uncompressed and LZW paths must carry the same texts, resolutions and pixels.
    for (const Case c : {Case{true, COMPRESSION_NONE}, Case{false, COMPRESSION_LZW}}) {
        const auto path = dir / (c.noCompression ? "plain.tif" : "lzw.tif");
        // The two strings go into the Software and Artist tags, and the resolutions into the X and
        // Y resolution tags.
        ASSERT_TRUE(kitWriteTiffFile(path, picture.dib, 120.0, 240.0, c.noCompression, "Lumivex! 4.3",
                                     "FINAL: IMAGES=2", ui));
        auto file = platform::TiffFile::open(path, "r");
        ASSERT_TRUE(file);
        std::uint16_t compression = 0;
        float xResolution = 0, yResolution = 0;
        const char* software = nullptr;
        const char* artist = nullptr;
        TIFFGetField(file.get(), TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(file.get(), TIFFTAG_XRESOLUTION, &xResolution);
        TIFFGetField(file.get(), TIFFTAG_YRESOLUTION, &yResolution);
        TIFFGetField(file.get(), TIFFTAG_SOFTWARE, &software);
        TIFFGetField(file.get(), TIFFTAG_ARTIST, &artist);
        EXPECT_EQ(compression, c.compression);
        EXPECT_FLOAT_EQ(xResolution, 120.0f);
        EXPECT_FLOAT_EQ(yResolution, 240.0f);
        EXPECT_STREQ(software, "Lumivex! 4.3");
        EXPECT_STREQ(artist, "FINAL: IMAGES=2");
        // Holds 5 pixels of 3 bytes each.
        std::vector<std::uint8_t> row(15);
        for (int y = 0; y < 3; ++y) {
            ASSERT_EQ(TIFFReadScanline(file.get(), row.data(), static_cast<std::uint32_t>(y), 0), 1);
            for (int x = 0; x < 5; ++x) {
                const std::uint32_t c = testing::patternColour(x, y);
                EXPECT_EQ(row[x * 3], c & 0xFF) << "top row first, red first";
                EXPECT_EQ(row[x * 3 + 1], (c >> 8) & 0xFF);
                EXPECT_EQ(row[x * 3 + 2], (c >> 16) & 0xFF);
            }
        }
    }
}

} // namespace
} // namespace lumivex
