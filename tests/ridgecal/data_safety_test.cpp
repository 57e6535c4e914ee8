// SPDX-License-Identifier: MIT
// Both forms of the ridgecal program, "--generate PATH", with the pitch test of an
// earlier run in place: refused settings, the folder made unwritable while the picture
// is written, a kill mid-write and a small file system that fills each leave the old
// picture intact and no partial file under its name; the run after a kill removes the
// killed run's temporary file. Each program runs from a link beside its own settings file.
#include "data_safety.h"
#include "settings.h"

#include <gtest/gtest.h>

namespace ridgecal {
namespace {

using namespace data_safety;

const std::string kOldPicture = "the pitch test of an earlier run";

struct Form {
    const char* program;
    bool current;
};

class RidgecalDataSafety : public ::testing::TestWithParam<Form> {
protected:
    void SetUp() override {
        for (const char* folder : {"bin", "out", "home"}) {
            fs::create_directories(work / folder);
            ::chmod((work / folder).c_str(), 0777);
        }
        // A hard link keeps the program's folder (where it reads its settings) in the test's folder.
        const fs::path built = fs::read_symlink("/proc/self/exe").parent_path() / GetParam().program;
        std::error_code error;
        fs::create_hard_link(built, program(), error);
        if (error) fs::copy_file(built, program());
        writeSettings(true);
        writeOldOutput(picture(), kOldPicture);
    }
    fs::path program() const { return work / "bin" / GetParam().program; }
    fs::path picture() const { return work / "out" / "pitch.tif"; }
    // Settings of 200 x 13 cm of RGB strips at 300 dpi (92 MB uncompressed) when `large`,
    // else 1 cm; or, with a resolution of 10 dpi, settings every run refuses.
    void writeSettings(bool large, const char* resolution = "300") const {
        const fs::path file = work / "bin" / kSettingsFileName;
        const std::string width = large ? "200" : "1";
        if (GetParam().current) {
            RidgecalSettings s;
            s.background = 1; // green: RGB
            s.width = width;
            s.printResolution = resolution;
            ASSERT_TRUE(SaveRidgecalSettings(file, s));
        } else {
            Ridgecal10Settings s;
            s.white = 1; // green: RGB
            s.width = width;
            s.startLpi = "60";
            s.stepLpi = "0.1";
            s.stripNumber = "10";
            s.printResolution = resolution;
            ASSERT_TRUE(SaveRidgecal10Settings(file, s));
        }
    }
    Command command(const fs::path& output) const {
        const std::string home = (work / "home").string();
        return {program(), {"--generate", output.string()}, {"HOME=" + home, "XDG_CONFIG_HOME=" + home}};
    }

    Folder work{"ridgecal-safety"};
    Folder logs{"ridgecal-safety-log"};
};

TEST_P(RidgecalDataSafety, RefusedSettingsKeepTheOldPicture) {
    writeSettings(true, "10");
    const Outcome outcome = run(command(picture()), logs.path());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("Print Resolution is too small"), std::string::npos) << outcome.errors;
    EXPECT_EQ(afterFailure(picture(), kOldPicture, {"pitch.tif"}), "");
}

TEST_P(RidgecalDataSafety, FolderMadeUnwritableMidWriteKeepsTheOldPicture) {
    const RunAs user = unprivilegedUser();
    if (::geteuid() == 0 && !user.other()) GTEST_SKIP() << "no unprivileged user to run as";
    bool closed = false;
    const Outcome outcome = runActingMidWay(
        command(picture()), logs.path(), user, [&] { return temporaryBytes(picture()) > 0; },
        [&](Process&) { ::chmod((work / "out").c_str(), 0555); }, closed);
    ASSERT_TRUE(closed) << "the run ended before it wrote: " << outcome.exitCode << " " << outcome.errors;
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("Couldn't save the image."), std::string::npos) << outcome.errors;
    EXPECT_EQ(afterFailure(picture(), kOldPicture, {"pitch.tif"}, true), "");
    ::chmod((work / "out").c_str(), 0777);
    writeSettings(false);
    EXPECT_EQ(run(command(picture()), logs.path(), user).exitCode, 0);
    EXPECT_TRUE(temporariesOf(picture()).empty());
}

TEST_P(RidgecalDataSafety, KillMidWriteKeepsTheOldPictureAndTheNextRunRemovesTheRest) {
    bool killed = false;
    const Outcome outcome = runActingMidWay(
        command(picture()), logs.path(), {}, [&] { return temporaryBytes(picture()) >= (256u << 10); },
        [](Process& process) { process.kill(); }, killed);
    ASSERT_TRUE(killed) << "the run ended before it wrote 256 KB";
    EXPECT_EQ(outcome.exitCode, 128 + SIGKILL);
    EXPECT_EQ(afterFailure(picture(), kOldPicture, {"pitch.tif"}, true), "");
    EXPECT_FALSE(temporariesOf(picture()).empty()) << "a killed run cannot remove its temporary file";
    writeSettings(false);
    EXPECT_EQ(run(command(picture()), logs.path()).exitCode, 0);
    EXPECT_TRUE(temporariesOf(picture()).empty());
    EXPECT_NE(fileText(picture()), kOldPicture);
}

TEST_P(RidgecalDataSafety, FullFileSystemKeepsTheOldPicture) {
    fs::remove_all(work / "out");
    std::string skipReason;
    const auto report = inSmallFileSystem(
        work / "out", 1u << 20,
        [&]() -> std::string {
            writeOldOutput(picture(), kOldPicture);
            const Outcome outcome = run(command(picture()), logs.path());
            std::string problems = afterFailure(picture(), kOldPicture, {"pitch.tif"});
            if (outcome.exitCode != 1) problems += "exit code " + std::to_string(outcome.exitCode) + "; ";
            if (outcome.errors.find("Couldn't save the image.") == std::string::npos)
                problems += "no message: " + outcome.errors;
            return problems;
        },
        skipReason);
    if (!report) GTEST_SKIP() << skipReason;
    EXPECT_EQ(*report, "");
}

INSTANTIATE_TEST_SUITE_P(BothForms, RidgecalDataSafety,
                         ::testing::Values(Form{"ridgecal", true}, Form{"ridgecal-1.0", false}),
                         [](const auto& info) {
                             return std::string(info.param.current ? "Current" : "Version10");
                         });

} // namespace
} // namespace ridgecal
