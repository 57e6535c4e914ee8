// SPDX-License-Identifier: MIT
// Early write-back: started in steps behind the writer, never past what was written,
// and harmless where there is no file.
#include "platform/writeback.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(WritebackPacer, StartsInStepsBehindTheWriterAndKeepsTheBytes) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("writeback_test_" + std::to_string(::getpid()));
    const int descriptor = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(descriptor, 0);
    platform::WritebackPacer pacer(4096 * 4);
    std::vector<char> block(4096);
    std::vector<std::int64_t> started;
    for (int i = 0; i < 10; ++i) {
        std::fill(block.begin(), block.end(), static_cast<char>('a' + i));
        ASSERT_EQ(::write(descriptor, block.data(), block.size()), static_cast<ssize_t>(block.size()));
        pacer.wrote(descriptor);
        started.push_back(pacer.started());
    }
    ::close(descriptor);
    // After blocks 4 and 8 the part written so far is handed on; the tail waits for the flush.
    EXPECT_EQ(started, (std::vector<std::int64_t>{0, 0, 0, 16384, 16384, 16384, 16384, 32768, 32768, 32768}));
    EXPECT_EQ(std::filesystem::file_size(path), 40960u);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::vector<char> back(40960);
    EXPECT_EQ(std::fread(back.data(), 1, back.size(), in), back.size());
    std::fclose(in);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(back[static_cast<std::size_t>(i) * 4096 + 17], 'a' + i) << "block " << i;
    std::filesystem::remove(path);
}

TEST(WritebackPacer, LeavesPipesAlone) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    platform::WritebackPacer pacer(1);
    ASSERT_EQ(::write(ends[1], "xy", 2), 2);
    pacer.wrote(ends[1]);
    EXPECT_EQ(pacer.started(), 0);
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
