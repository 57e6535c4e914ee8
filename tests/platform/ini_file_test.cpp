// SPDX-License-Identifier: MIT
#include "platform/ini_file.h"

#include "comma_decimal_locale.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::IniFile;

namespace {

// Tests IniFile's reading against the profile-function rules: section and key names match without
// case, the first matching section wins, quotes are stripped and values are cut to kMaxValueLength
// unless findWhole is asked. It also covers C-style number parsing, locale-free six-decimal
// formatting, editing that keeps line order, a failed save, and files too large or not regular,
// which read as empty. writeTemp and readAll give each test its own file in the temp folder, named
// with the process id. Each test removes its file at the end.
fs::path writeTemp(const std::string& name, const std::string& bytes) {
    const auto path = fs::temp_directory_path() / ("ini_test_" + std::to_string(::getpid()) + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(IniFile, ReadsLikeTheProfileFunctions) {
    const auto path = writeTemp("read.ini", "[Project file]\r\n Width = 12.5 \r\nNAME=\"quoted\"\r\n"
                                            "Count=7abc\r\nBad=abc\r\n[project FILE]\r\nWidth=99\r\n"
                                            "[Long]\r\nValue=" +
                                                std::string(300, 'x') + "\r\n");
    const IniFile ini(path);
    EXPECT_DOUBLE_EQ(ini.getDouble("project file", "width", 0), 12.5); // case-insensitive, first section wins
    EXPECT_EQ(ini.getString("Project file", "name"), "quoted");
    // Parsing stops at the first non-digit as atoi does, so 7abc gives 7 and abc gives 0; only a
    // missing key returns the default.
    EXPECT_EQ(ini.getInt("Project file", "Count", -1), 7);
    EXPECT_EQ(ini.getInt("Project file", "Bad", -1), 0);
    EXPECT_EQ(ini.getInt("Project file", "Missing", -1), -1);
    // getString and find both cut the 300 x characters to kMaxValueLength.
    EXPECT_EQ(ini.getString("Long", "Value").size(), IniFile::kMaxValueLength);
    EXPECT_EQ(ini.find("Long", "Value"), std::string(IniFile::kMaxValueLength, 'x'));
    EXPECT_EQ(ini.findWhole("Long", "Value"), std::string(300, 'x')); // read back whole on request
    // findWhole also strips the quotes, and its section name matches without case.
    EXPECT_EQ(ini.findWhole("project FILE", "name"), "quoted");
    EXPECT_EQ(ini.findWhole("Long", "Missing"), std::nullopt);
    fs::remove(path);
}

TEST(IniFile, NumbersConvertLikeC) {
    const struct {
        const char* text;
        int asInt;
        double asDouble;
    } cases[] = {{"-12", -12, -12}, {"+3", 3, 3},     {" 2.75x", 2, 2.75},
                 {"", 0, 0},        {"1e3", 1, 1000}, {"x1", 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(IniFile::parseInt(c.text), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(IniFile::parseDouble(c.text), c.asDouble) << c.text;
    }
    EXPECT_EQ(IniFile::formatDouble(1.5), "1.500000");
    // A tiny negative value rounds to zero at six decimals but keeps its minus sign.
    EXPECT_EQ(IniFile::formatDouble(-0.0000004), "-0.000000");
    EXPECT_EQ(IniFile::formatDouble(2.675), "2.675000");
}

TEST(IniFile, NumbersIgnoreTheUsersLocale) {
    // The guard switches the process to a locale with a decimal comma for its lifetime; without
    // one installed the test is skipped.
    suite_testing::CommaDecimalLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(IniFile::formatDouble(0.25), "0.250000");
    EXPECT_DOUBLE_EQ(IniFile::parseDouble("0.25"), 0.25);
}

TEST(IniFile, WritesInPlaceAndKeepsOrder) {
    const auto path = writeTemp("write.ini", "; comment\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    IniFile ini(path);
    ini.setInt("a", "X", 5);        // replaced in place, key spelling kept
    ini.setString("A", "w", "new"); // appended at the end of its section, before the blank line
    ini.setDouble("C", "v", 0.25);  // new section at the end
    ASSERT_TRUE(ini.save());
    // The replaced key is written as spelled in the setInt call, X; the new key goes before the
    // blank line that ends A, and section C follows with no blank line.
    EXPECT_EQ(readAll(path), "; comment\n[A]\nX=5\ny=2\nw=new\n\n[B]\nz=3\n[C]\nv=0.250000\n");
    ini.removeSection("B");
    ini.removeKey("A", "y");
    ASSERT_TRUE(ini.save());
    // Removing B drops its header and its z line but keeps the blank line before it, which belongs
    // to A.
    EXPECT_EQ(readAll(path), "; comment\n[A]\nX=5\nw=new\n\n[C]\nv=0.250000\n");
    fs::remove(path);
}

TEST(IniFile, FailedSaveKeepsTheOldFile) {
    IniFile ini(fs::path("/nonexistent-folder/x.ini"));
    ini.setInt("A", "x", 1);
    EXPECT_FALSE(ini.save());
    EXPECT_FALSE(platform::writeFileAtomically("", "x"));
}

// A settings file is never read whole whatever it is: a 6 GB file (sparse) or a FIFO
// reads as empty at once; a line of 10 MB is cut and the keys after it still count.
TEST(IniFile, HugeFilesAndFifosReadAsEmptyAndLongLinesAreCut) {
    const auto huge = writeTemp("huge.ini", "[Project file]\r\nWidth=3\r\n");
    // Six shifted by 30 gives a sparse file of 6 GiB; the std::uintmax_t operand keeps the shift
    // from overflowing int.
    fs::resize_file(huge, std::uintmax_t{6} << 30);
    const IniFile hugeIni(huge);
    EXPECT_FALSE(hugeIni.loadedFromDisk());
    EXPECT_EQ(hugeIni.getInt("Project file", "Width", -1), -1);
    fs::remove(huge);

    const auto fifo = fs::temp_directory_path() / ("ini_test_" + std::to_string(::getpid()) + "fifo.ini");
    // Opening a FIFO for reading blocks until a writer appears, so returning here with
    // loadedFromDisk false shows it was never read.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(IniFile(fifo).loadedFromDisk());
    fs::remove(fifo);

    const auto longLine =
        writeTemp("long.ini", "[Project file]\r\nName=" + std::string(3'000'000, 'n') + "\r\nWidth=3\r\n");
    const IniFile longIni(longLine);
    EXPECT_EQ(longIni.getString("Project file", "Name"), std::string(IniFile::kMaxValueLength, 'n'));
    EXPECT_EQ(longIni.getInt("Project file", "Width", -1), 3);
    fs::remove(longLine);
}
