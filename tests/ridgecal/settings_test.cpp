// SPDX-License-Identifier: MIT
// Ridgecal.ini of both forms and the per-user compression value, checked as bytes.
#include "settings.h"
#include "test_support.h"

#include <platform/ini_file.h>

namespace ridgecal {
namespace {

using fixtures::FileBytes;
using fixtures::TempFolder;

// With no file, every key takes its default: background 0, custom colour 0, and the usual size,
// gap, pitch and resolution texts.
TEST(RidgecalSettings, MissingFileAndKeysGiveTheDefaults) {
    TempFolder folder;
    const RidgecalSettings none = LoadRidgecalSettings(folder / "Ridgecal.ini");
    EXPECT_EQ(none.background, 0);
    EXPECT_EQ(none.customColour, 0u);
    EXPECT_EQ(none.width, "10");
    EXPECT_EQ(none.gaps, "0.1");
    EXPECT_EQ(none.startLpi, "60");
    EXPECT_EQ(none.printResolution, "300");

    const std::string longText(100, '7');
    // The section is written with LF-only line endings and is still read. Keys that are absent
    // here, such as Height, keep their defaults.
    ASSERT_TRUE(platform::writeFileAtomically(folder / "Ridgecal.ini",
                                              "[Project file]\nStartLpi=55.5\nWidth=" + longText +
                                                  "\nBgColorValue=9889280\n"));
    const RidgecalSettings some = LoadRidgecalSettings(folder / "Ridgecal.ini");
    EXPECT_EQ(some.startLpi, "55.5");
    EXPECT_EQ(some.width, std::string(79, '7')); // read into 80 characters
    // The stored number 9889280 is the same value as kGreenValue.
    EXPECT_EQ(some.customColour, kGreenValue);
    EXPECT_EQ(some.height, "1");
}

// StoreCustomColour rewrites only BgColorValue in place; the other keys and their order stay as
// they were.
TEST(RidgecalSettings, CustomColourIsWrittenAtOnceKeepingTheOtherKeys) {
    TempFolder folder;
    ASSERT_TRUE(platform::writeFileAtomically(
        folder / "Ridgecal.ini", "[Project file]\r\nBgColor=1\r\nBgColorValue=5\r\nWidth=3\r\n"));
    ASSERT_TRUE(StoreCustomColour(folder / "Ridgecal.ini", folder / "Ridgecal.ini", 65535));
    EXPECT_EQ(FileBytes(folder / "Ridgecal.ini"),
              "[Project file]\r\nBgColor=1\r\nBgColorValue=65535\r\nWidth=3\r\n");
    EXPECT_EQ(LoadCustomColour(folder / "Ridgecal.ini"), 65535u);
}

TEST(RidgecalSettings, OlderFormReadsFirstStartValuesOrOnes) {
    TempFolder folder;
    // With no file, the older form gets its first-start values. With a section that has no keys,
    // every value, numbers and texts alike, reads as 1.
    const Ridgecal10Settings first = LoadRidgecal10Settings(folder / "Ridgecal.ini");
    EXPECT_EQ(std::tuple(first.white, first.bilinear, first.fifty), std::tuple(1, 0, 0));
    EXPECT_EQ(first.stepLpi, "0.1");
    ASSERT_TRUE(platform::writeFileAtomically(folder / "Ridgecal.ini", "[Project file]\r\n"));
    const Ridgecal10Settings empty = LoadRidgecal10Settings(folder / "Ridgecal.ini");
    EXPECT_EQ(std::tuple(empty.white, empty.bilinear, empty.fifty), std::tuple(1, 1, 1));
    EXPECT_EQ(empty.width, "1");
    EXPECT_EQ(empty.stripNumber, "1");
}

TEST(RidgecalSettings, CompressionValueAndListPositions) {
    // Values outside the list, here 7 and 0, fall back to position 0.
    const std::pair<std::uint32_t, int> positions[] = {{1, 0},     {5, 1}, {32946, 2},
                                                       {32773, 3}, {7, 0}, {0, 0}};
    for (const auto& [value, position] : positions)
        EXPECT_EQ(CompressionListPosition(value), position) << value;

    TempFolder folder;
    // Nothing is stored yet, so LoadCompression gives 5. StoreCompression writes to userStore
    // under a section named by the second argument of inFolder.
    const auto storage = RidgecalStorage::inFolder(folder.path(), "ridgecal");
    EXPECT_EQ(LoadCompression(storage), 5u);
    ASSERT_TRUE(StoreCompression(storage, 32946));
    EXPECT_EQ(LoadCompression(storage), 32946u);
    EXPECT_EQ(FileBytes(storage.userStore), "[ridgecal]\r\nTIFF Compression=32946\r\n");
}

} // namespace
} // namespace ridgecal
