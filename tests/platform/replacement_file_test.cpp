// SPDX-License-Identifier: MIT
#include "platform/replacement_file.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::ReplacementFile;

namespace {

class ReplacementFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test runs that happen at the same time apart.
        folder_ = fs::temp_directory_path() / ("replacement_test_" + std::to_string(::getpid()));
        // Clearing first removes what a crashed earlier run left, which would otherwise show up as
        // stray files.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file(const std::string& name) const { return folder_ / name; }

    static std::string readAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads every byte as is; a missing file gives an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void writeAll(const fs::path& path, const std::string& bytes) {
        // The unnamed stream is closed at the end of this statement, so the bytes are written
        // before the caller goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Everything in the folder but the named target: temporaries left behind show up here.
    std::vector<std::string> strayFiles(const fs::path& target) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path() != target) names.push_back(entry.path().filename().string());
        return names;
    }
    static unsigned permissions(const fs::path& path) {
        struct stat info {};
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type; a
        // failed stat gives 0, which no expected mode here equals.
        return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
    }

    fs::path folder_;
};

} // namespace

TEST_F(ReplacementFileTest, CommitReplacesTheTargetAndKeepsItsPermissions) {
    const fs::path target = file("print.tif");
    writeAll(target, "old");
    // 0640 is not what a new file would get under the usual umask, so keeping it shows the old
    // mode was carried over.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    {
        ReplacementFile replacement(target);
        ASSERT_TRUE(replacement.ready()) << replacement.error();
        // The temporary sits in the target's own folder, so the commit is a rename within one
        // filesystem.
        EXPECT_EQ(replacement.temporaryPath().parent_path(), folder_);
        EXPECT_EQ(replacement.temporaryPath().extension(), ".tif"); // libraries that choose by name
        ASSERT_TRUE(replacement.write("new content", 11));
        EXPECT_EQ(readAll(target), "old"); // nothing visible before the commit
        ASSERT_TRUE(replacement.commit()) << replacement.error();
    }
    EXPECT_EQ(readAll(target), "new content");
    EXPECT_EQ(permissions(target), 0640u);
    EXPECT_TRUE(strayFiles(target).empty());
}

TEST_F(ReplacementFileTest, NewFileGetsTheUmaskPermissions) {
    const fs::path target = file("new.ini");
    // Under umask 022 a new file gets 0666 & ~022 = 0644.
    const mode_t previous = ::umask(022);
    ASSERT_TRUE(platform::writeFileAtomically(target, "x=1\n"));
    ::umask(previous);
    EXPECT_EQ(permissions(target), 0644u);
}

TEST_F(ReplacementFileTest, LibraryWritingByNameIsCommitted) {
    const fs::path target = file("by-name.dat");
    ReplacementFile replacement(target);
    ASSERT_TRUE(replacement.ready());
    // Writes through the temporary's name instead of write(); commit must still publish what a
    // library wrote this way.
    writeAll(replacement.temporaryPath(), "written through the name");
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(readAll(target), "written through the name");
}

TEST_F(ReplacementFileTest, WithoutCommitTheTargetStaysAndTheTemporaryGoes) {
    const fs::path target = file("kept.tif");
    writeAll(target, "old");
    {
        ReplacementFile replacement(target);
        ASSERT_TRUE(replacement.write("half", 4));
    }
    EXPECT_EQ(readAll(target), "old");
    EXPECT_TRUE(strayFiles(target).empty());

    ReplacementFile discarded(target);
    discarded.discard();
    // After discard() the commit has nothing to publish and fails.
    EXPECT_FALSE(discarded.commit());
    EXPECT_EQ(readAll(target), "old");
    EXPECT_TRUE(strayFiles(target).empty());
}

TEST_F(ReplacementFileTest, MissingFolderIsReportedBeforeAnyWrite) {
    ReplacementFile replacement(folder_ / "no-such-folder" / "x.tif");
    EXPECT_FALSE(replacement.ready());
    // The message carries the system's text for the missing folder, and write and commit then
    // refuse too.
    EXPECT_NE(replacement.error().find("No such file"), std::string::npos) << replacement.error();
    EXPECT_FALSE(replacement.write("x", 1));
    EXPECT_FALSE(replacement.commit());
    EXPECT_FALSE(ReplacementFile(fs::path()).ready());
}

TEST_F(ReplacementFileTest, FolderAsTargetIsNotReplaceable) {
    fs::create_directories(file("folder"));
    EXPECT_FALSE(ReplacementFile::replaceable(file("folder")));
    EXPECT_TRUE(ReplacementFile::replaceable(file("absent.tif")));
    ReplacementFile replacement(file("folder"));
    // The parent folder exists, so a temporary can be made; only the rename over a folder fails.
    ASSERT_TRUE(replacement.ready());
    EXPECT_FALSE(replacement.commit()); // rename over a folder fails; nothing left behind
    EXPECT_TRUE(fs::is_directory(file("folder")));
    EXPECT_EQ(strayFiles(file("folder")).size(), 0u);
}

TEST_F(ReplacementFileTest, WriterKilledMidWayKeepsTheOldFileAndItsTemporaryIsRemovedNextTime) {
    const fs::path target = file("print.tif");
    writeAll(target, "old print");
    // The pipe tells the parent that the child has written, so the kill cannot come before the
    // write.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ReplacementFile replacement(target);
        const std::string half(4096, 'n');
        replacement.write(half.data(), half.size());
        (void)!::write(ready[1], "w", 1);
        ::pause(); // killed here, mid-way through its output
        ::_exit(0);
    }
    char signal = 0;
    // Blocks until the child has written its half file.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    EXPECT_EQ(readAll(target), "old print");
    // SIGKILL gives the child no chance to clean up, so exactly its one temporary remains.
    ASSERT_EQ(strayFiles(target).size(), 1u); // the dead writer's temporary

    // A temporary of a process that still runs (this one's parent) is left alone.
    const fs::path living = file(".print.tif.partial-" + std::to_string(::getppid()) + "-0.tif");
    writeAll(living, "busy");
    ReplacementFile::removeStaleTemporaries(target);
    // Only the dead writer's temporary was removed; the living one is left.
    EXPECT_EQ(strayFiles(target), std::vector<std::string>{living.filename().string()});
    fs::remove(living);

    ASSERT_TRUE(platform::writeFileAtomically(target, "new print"));
    EXPECT_EQ(readAll(target), "new print");
    // The new write leaves no temporary of its own behind.
    EXPECT_TRUE(strayFiles(target).empty());
}

// Files replaced as a set are each flushed before the first is renamed: a flushed file
// still leaves its target as it was until commit(), and a flush is not repeated.
TEST_F(ReplacementFileTest, FlushLeavesTheTargetUntilCommit) {
    const fs::path target = file("print-r.tif");
    writeAll(target, "old");
    ReplacementFile replacement(target);
    ASSERT_TRUE(replacement.write("new", 3));
    ASSERT_TRUE(replacement.flush()) << replacement.error();
    // A second flush succeeds again and still leaves the target as it was.
    ASSERT_TRUE(replacement.flush());
    EXPECT_EQ(readAll(target), "old");
    ASSERT_TRUE(replacement.commit()) << replacement.error();
    EXPECT_EQ(readAll(target), "new");
    EXPECT_TRUE(strayFiles(target).empty());
}
