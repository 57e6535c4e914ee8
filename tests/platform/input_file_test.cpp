// SPDX-License-Identifier: MIT
#include "platform/input_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own fixture, so the FIFO, files and names of one test never meet another's.
class InputFileTest : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& bytes) const {
        // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes
        // it, so every byte is on disk before the path is returned and read.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }

    suite_testing::TempFolder folder{"input_file"};
};

} // namespace

// A FIFO, a folder, a device or a missing name is never read: the FIFO would block a
// reader for ever and /dev/zero would fill memory.
TEST_F(InputFileTest, OnlyRegularFilesAreRead) {
    const auto fifo = folder / "settings.ini";
    // A FIFO with no writer makes an open for reading wait until one appears, so any of the four
    // calls below that opened it would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    // The list also holds an empty path; all four functions must answer it with an empty or false
    // result too.
    for (const fs::path& path :
         {fifo, folder.path(), fs::path("/dev/zero"), folder / "missing", fs::path()}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(platform::isRegularFile(path));
        EXPECT_FALSE(platform::regularFileSize(path));
        EXPECT_FALSE(platform::readSmallFile(path, platform::kMaxTextFileBytes));
        EXPECT_FALSE(platform::readTextLines(path));
    }
    // Five seconds is far more than five refusals take, but a blocked open on the FIFO or a read
    // of /dev/zero would never finish within it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "a read waited";
    const auto file = write("small.ini", "[a]\nb=c\n");
    EXPECT_TRUE(platform::isRegularFile(file));
    // "[a]\nb=c\n" is 3 + 1 + 3 + 1 = 8 bytes, so a limit of 8 equals the size and the file is
    // still read.
    EXPECT_EQ(platform::regularFileSize(file), 8u);
    EXPECT_EQ(platform::readSmallFile(file, 8), "[a]\nb=c\n");
}

// A file beyond the limit is refused without being read, however large (6 GB, sparse).
TEST_F(InputFileTest, FilesBeyondTheLimitAreRefusedUnread) {
    const auto exact = write("exact", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
    EXPECT_EQ(platform::readSmallFile(exact, 100)->size(), 100u);
    EXPECT_FALSE(platform::readSmallFile(exact, 99));
    const auto huge = folder / "huge.ini";
    { std::ofstream(huge) << "[Project file]\n"; }
    // 6 << 30 is 6442450944 bytes; resize_file extends the file past its 15 written bytes without
    // writing the rest.
    fs::resize_file(huge, std::uintmax_t{6} << 30);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::readSmallFile(huge, platform::kMaxTextFileBytes));
    EXPECT_FALSE(platform::readTextLines(huge));
    // One second is far too short to read 6 GB, so passing shows the size alone decided.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(InputFileTest, LinesAreSplitAtLfWithLongLinesCut) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A final LF adds no empty line, a CR stays on its line, an empty line between two LFs is
    // kept, and a line longer than 4096 bytes is cut to 4096 with its tail ("=v" here) dropped
    // while the next line is untouched.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\n\nc", {"a\r", "b", "", "c"}},
        {std::string(5000, 'k') + "=v\nnext=1\n", {std::string(4096, 'k'), "next=1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::splitLines(c.bytes), c.lines) << c.bytes.substr(0, 20);
    // With a limit of 3, "abcdef" keeps "abc" and loses "def"; "gh" is shorter and stays whole.
    EXPECT_EQ(platform::splitLines("abcdef\ngh", 3), (std::vector<std::string>{"abc", "gh"}));
}
