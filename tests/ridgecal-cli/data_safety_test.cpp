// SPDX-License-Identifier: MIT
// The ridgecal-cli program with the page of an earlier run in place: refused options,
// the folder made unwritable while the page is written, a kill mid-write and a small
// file system that fills each leave the old page intact and no partial file under its
// name; the run after a kill removes the killed run's temporary file.
#include "data_safety.h"

#include <gtest/gtest.h>

namespace {

using namespace data_safety;

const std::string kOldPage = "the page of an earlier run";

class RidgecalCliDataSafety : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"out", "home"}) {
            fs::create_directories(work / folder);
            ::chmod((work / folder).c_str(), 0777);
        }
        writeOldOutput(page(), kOldPage);
    }
    fs::path page() const { return work / "out" / "page.tif"; }
    // A page of 13 x 19 in at 300 ppi (3900 x 5700 pixels) when `large`, else 2 x 2 in at 50 ppi.
    Command command(bool large, const std::string& ppi = "") const {
        const std::string home = (work / "home").string();
        return {fs::read_symlink("/proc/self/exe").parent_path() / "ridgecal-cli",
                {"--o", page().string(), "--ppi",
                 !ppi.empty() ? ppi
                 : large      ? "300"
                              : "50",
                 "--strips-height", "0.4in", "--strips-separation", "0.1in", "--initial-pitch", "60",
                 "--pitch-increment", "0.1", "--width", large ? "13in" : "2in", "--height",
                 large ? "19in" : "2in", "--border", "0.1in"},
                {"HOME=" + home, "XDG_CONFIG_HOME=" + home}};
    }

    Folder work{"ridgecal-cli-safety"};
    Folder logs{"ridgecal-cli-safety-log"};
};

TEST_F(RidgecalCliDataSafety, RefusedOptionsKeepTheOldPage) {
    for (const std::string ppi : {"0", "nan", "100000"}) {
        const Outcome outcome = run(command(true, ppi), logs.path());
        EXPECT_EQ(outcome.exitCode, 1) << ppi;
        EXPECT_EQ(afterFailure(page(), kOldPage, {"page.tif"}), "") << ppi << ": " << outcome.errors;
    }
}

TEST_F(RidgecalCliDataSafety, FolderMadeUnwritableMidWriteKeepsTheOldPage) {
    const RunAs user = unprivilegedUser();
    if (::geteuid() == 0 && !user.other()) GTEST_SKIP() << "no unprivileged user to run as";
    bool closed = false;
    const Outcome outcome = runActingMidWay(
        command(true), logs.path(), user, [&] { return !temporariesOf(page()).empty(); },
        [&](Process&) { ::chmod((work / "out").c_str(), 0555); }, closed);
    ASSERT_TRUE(closed) << "the run ended before it wrote: " << outcome.errors;
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("Unable to write file"), std::string::npos) << outcome.errors;
    EXPECT_EQ(afterFailure(page(), kOldPage, {"page.tif"}, true), "");
    ::chmod((work / "out").c_str(), 0777);
    EXPECT_EQ(run(command(false), logs.path(), user).exitCode, 0);
    EXPECT_TRUE(temporariesOf(page()).empty());
}

TEST_F(RidgecalCliDataSafety, KillMidWriteKeepsTheOldPageAndTheNextRunRemovesTheRest) {
    bool killed = false;
    const Outcome outcome = runActingMidWay(
        command(true), logs.path(), {}, [&] { return temporaryBytes(page()) >= (256u << 10); },
        [](Process& process) { process.kill(); }, killed);
    ASSERT_TRUE(killed) << "the run ended before it wrote 256 KB";
    EXPECT_EQ(outcome.exitCode, 128 + SIGKILL);
    EXPECT_EQ(afterFailure(page(), kOldPage, {"page.tif"}, true), "");
    EXPECT_FALSE(temporariesOf(page()).empty()) << "a killed run cannot remove its temporary file";
    EXPECT_EQ(run(command(false), logs.path()).exitCode, 0);
    EXPECT_TRUE(temporariesOf(page()).empty());
    EXPECT_NE(fileText(page()), kOldPage);
}

TEST_F(RidgecalCliDataSafety, FullFileSystemKeepsTheOldPage) {
    fs::remove_all(work / "out");
    std::string skipReason;
    const auto report = inSmallFileSystem(
        work / "out", 1u << 20,
        [&]() -> std::string {
            writeOldOutput(page(), kOldPage);
            const Outcome outcome = run(command(true), logs.path());
            std::string problems = afterFailure(page(), kOldPage, {"page.tif"});
            if (outcome.exitCode != 1) problems += "exit code " + std::to_string(outcome.exitCode) + "; ";
            if (outcome.errors.find("Caught exception: ") == std::string::npos)
                problems += "no message: " + outcome.errors;
            return problems;
        },
        skipReason);
    if (!report) GTEST_SKIP() << skipReason;
    EXPECT_EQ(*report, "");
}

} // namespace
