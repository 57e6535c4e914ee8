// SPDX-License-Identifier: MIT
// The lumivex program with the print of an earlier run in place: a picture that cannot
// be read, the folder made unwritable while the print is written, a kill mid-write and
// a small file system that fills each leave the old print intact and no partial file
// under its name; the run after a kill removes the killed run's temporary file.
#include "data_safety.h"
#include "flip_fixtures.h"
#include "project/project_file.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using namespace data_safety;

const std::string kOldPrint = "the print of an earlier run";

fs::path programPath() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "lumivex";
}

// A project of two pictures in `folder`. Large: a streamed print of 4000 x 4800 pixels
// (57 MB uncompressed), long enough to be caught while it is written; else a small one.
fs::path writeJob(const fs::path& folder, bool large) {
    SettingsRecord s = testing::smallFlipSettings();
    s.outputWidth = large ? 50 : 0.5;
    s.outputHeight = large ? 60 : 0.3;
    s.noCompression = 1;
    std::vector<ImageEntry> entries;
    for (int t = 0; t < 2; ++t) {
        const fs::path picture = folder / ("p" + std::to_string(t) + ".tif");
        testing::writeMarkedPicture(picture, t, 16, 12);
        entries.emplace_back(picture.string());
    }
    const fs::path project = folder / (large ? "large.fpf" : "small.fpf");
    writeText(project, projectBytes(s, entries, 0, project));
    return project;
}

class LumivexDataSafety : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(inputs / "config");
        ::chmod((inputs / "config").c_str(), 0777);
        fs::create_directories(outputs.path());
        large = writeJob(inputs.path(), true);
        small = writeJob(inputs.path(), false);
        writeOldOutput(print(), kOldPrint);
    }
    fs::path print() const { return outputs / "print.tif"; }
    Command command(const fs::path& project, const fs::path& output) const {
        return {programPath(),
                {"--process", project.string(), "--output", output.string(), "--strategy", "streaming"},
                {"XDG_CONFIG_HOME=" + (inputs / "config").string(), "HOME=" + (inputs / "config").string()}};
    }

    Folder inputs{"lumivex-safety-in"};
    Folder outputs{"lumivex-safety-out"};
    Folder logs{"lumivex-safety-log"};
    fs::path large, small;
};

TEST_F(LumivexDataSafety, PictureThatCannotBeReadKeepsTheOldPrint) {
    writeText(inputs / "p1.tif", "not a picture");
    const Outcome outcome = run(command(large, print()), logs.path());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(afterFailure(print(), kOldPrint, {"print.tif"}), "") << outcome.errors;
}

TEST_F(LumivexDataSafety, FolderMadeUnwritableMidWriteKeepsTheOldPrint) {
    const RunAs user = unprivilegedUser();
    if (::geteuid() == 0 && !user.other()) GTEST_SKIP() << "no unprivileged user to run as";
    bool closed = false;
    const Outcome outcome = runActingMidWay(
        command(large, print()), logs.path(), user, [&] { return temporaryBytes(print()) > 0; },
        [&](Process&) { ::chmod(outputs.path().c_str(), 0555); }, closed);
    ASSERT_TRUE(closed) << "the run ended before it wrote";
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("Unable to create output image"), std::string::npos) << outcome.errors;
    // The temporary file cannot be removed from a closed folder; the next run does it.
    EXPECT_EQ(afterFailure(print(), kOldPrint, {"print.tif"}, true), "");
    ::chmod(outputs.path().c_str(), 0777);
    EXPECT_EQ(run(command(small, print()), logs.path(), user).exitCode, 0);
    EXPECT_TRUE(temporariesOf(print()).empty());
}

TEST_F(LumivexDataSafety, KillMidWriteKeepsTheOldPrintAndTheNextRunRemovesTheRest) {
    bool killed = false;
    const Outcome outcome = runActingMidWay(
        command(large, print()), logs.path(), {}, [&] { return temporaryBytes(print()) >= (1u << 20); },
        [](Process& process) { process.kill(); }, killed);
    ASSERT_TRUE(killed) << "the run ended before it wrote 1 MB";
    EXPECT_EQ(outcome.exitCode, 128 + SIGKILL);
    EXPECT_EQ(afterFailure(print(), kOldPrint, {"print.tif"}, true), "");
    EXPECT_FALSE(temporariesOf(print()).empty()) << "a killed run cannot remove its temporary file";
    // The next run for the same print removes the temporary file of the dead run.
    EXPECT_EQ(run(command(small, print()), logs.path()).exitCode, 0);
    EXPECT_TRUE(temporariesOf(print()).empty());
    EXPECT_EQ(testing::readTiff(print()).width, 40);
}

TEST_F(LumivexDataSafety, FullFileSystemKeepsTheOldPrint) {
    const fs::path small = inputs / "small-disk";
    std::string skipReason;
    const auto report = inSmallFileSystem(
        small, 4u << 20,
        [&]() -> std::string {
            const fs::path target = small / "print.tif";
            writeOldOutput(target, kOldPrint);
            const Outcome outcome = run(command(large, target), logs.path());
            std::string problems = afterFailure(target, kOldPrint, {"print.tif"});
            if (outcome.exitCode != 1) problems += "exit code " + std::to_string(outcome.exitCode) + "; ";
            if (outcome.errors.find("Unable to create output image") == std::string::npos)
                problems += "no message 154: " + outcome.errors;
            return problems;
        },
        skipReason);
    if (!report) GTEST_SKIP() << skipReason;
    EXPECT_EQ(*report, "");
}

} // namespace
} // namespace lumivex
