// SPDX-License-Identifier: MIT
// The lenticor program's batch mode with the print of an earlier run in place: a view
// that cannot be read, the folder made unwritable while the print is written, a kill
// mid-write and a small file system that fills each leave the old print intact and no
// partial file under its name; the run after a kill removes the killed run's temporary file.
#include "data_safety.h"

#include <platform/freeimage_handles.h>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace data_safety;

const std::string kOldPrint = "the print of an earlier run";

fs::path programPath() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "lenticor";
}

// A grey view of noise, so that the print does not compress to nothing.
void writeView(const fs::path& path, unsigned seed) {
    platform::FreeImageBitmap view(FreeImage_Allocate(200, 150, 8));
    std::minstd_rand noise(seed);
    for (unsigned y = 0; y < 150; ++y) {
        BYTE* row = FreeImage_GetScanLine(view.get(), static_cast<int>(y));
        for (unsigned x = 0; x < 200; ++x)
            row[x] = static_cast<BYTE>(noise());
    }
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, view.get(), path.c_str(), TIFF_NONE));
}

// A flip project of two views whose print goes to out/print.tif: 30 cm at 600 dpi, a
// 7087 x 5315 grey picture (38 MB), when `large`; else 1 cm.
void writeProject(const fs::path& path, bool large) {
    std::string text = "[Project file]\r\nLenticular Type=3\r\nImage Type=5\r\nSave as=tif\r\n";
    text.append("Alignment marks=0\r\nFlip=1\r\n3D=0\r\nWidth=").append(large ? "30" : "1");
    text.append("\r\nPrint resolution=600\r\nFileName=out/print.tif\r\n");
    text.append("[Views names]\r\n1=\"view1.tif\"\r\n2=\"view2.tif\"\r\n");
    writeText(path, text);
}

class LenticorDataSafety : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installFreeImageMessageHandler();
        for (const char* folder : {"out", "home"}) {
            fs::create_directories(inputs / folder);
            ::chmod((inputs / folder).c_str(), 0777);
        }
        writeView(inputs / "view1.tif", 1);
        writeView(inputs / "view2.tif", 2);
        writeProject(inputs / "large.ini", true);
        writeProject(inputs / "small.ini", false);
        writeOldOutput(print(), kOldPrint);
    }
    fs::path print() const { return inputs / "out" / "print.tif"; }
    Command command(const std::string& project) const {
        const std::string home = (inputs / "home").string();
        return {programPath(),
                {"BatchMode," + (inputs / project).string()},
                {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_DOCUMENTS_DIR=" + home}};
    }

    Folder inputs{"lenticor-safety"};
    Folder logs{"lenticor-safety-log"};
};

TEST_F(LenticorDataSafety, ViewThatCannotBeReadKeepsTheOldPrint) {
    writeText(inputs / "view2.tif", "not a picture");
    const Outcome outcome = run(command("large.ini"), logs.path());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(afterFailure(print(), kOldPrint, {"print.tif"}), "") << outcome.errors;
}

TEST_F(LenticorDataSafety, FolderMadeUnwritableMidWriteKeepsTheOldPrint) {
    const RunAs user = unprivilegedUser();
    if (::geteuid() == 0 && !user.other()) GTEST_SKIP() << "no unprivileged user to run as";
    bool closed = false;
    const Outcome outcome = runActingMidWay(
        command("large.ini"), logs.path(), user, [&] { return temporaryBytes(print()) > 0; },
        [&](Process&) { ::chmod((inputs / "out").c_str(), 0555); }, closed);
    ASSERT_TRUE(closed) << "the run ended before it wrote";
    EXPECT_EQ(outcome.exitCode, 1);
    // The temporary file cannot be removed from a closed folder; the next run does it.
    EXPECT_EQ(afterFailure(print(), kOldPrint, {"print.tif"}, true), "") << outcome.errors;
    ::chmod((inputs / "out").c_str(), 0777);
    EXPECT_EQ(run(command("small.ini"), logs.path(), user).exitCode, 0);
    EXPECT_TRUE(temporariesOf(print()).empty());
}

TEST_F(LenticorDataSafety, KillMidWriteKeepsTheOldPrintAndTheNextRunRemovesTheRest) {
    bool killed = false;
    const Outcome outcome = runActingMidWay(
        command("large.ini"), logs.path(), {}, [&] { return temporaryBytes(print()) >= (1u << 20); },
        [](Process& process) { process.kill(); }, killed);
    ASSERT_TRUE(killed) << "the run ended before it wrote 1 MB";
    EXPECT_EQ(outcome.exitCode, 128 + SIGKILL);
    EXPECT_EQ(afterFailure(print(), kOldPrint, {"print.tif"}, true), "");
    EXPECT_FALSE(temporariesOf(print()).empty()) << "a killed run cannot remove its temporary file";
    EXPECT_EQ(run(command("small.ini"), logs.path()).exitCode, 0);
    EXPECT_TRUE(temporariesOf(print()).empty());
    EXPECT_NE(fileText(print()), kOldPrint);
}

TEST_F(LenticorDataSafety, FullFileSystemKeepsTheOldPrint) {
    fs::remove_all(inputs / "out");
    std::string skipReason;
    const auto report = inSmallFileSystem(
        inputs / "out", 4u << 20,
        [&]() -> std::string {
            writeOldOutput(print(), kOldPrint);
            const Outcome outcome = run(command("large.ini"), logs.path());
            std::string problems = afterFailure(print(), kOldPrint, {"print.tif"});
            if (outcome.exitCode != 1) problems += "exit code " + std::to_string(outcome.exitCode) + "; ";
            return problems;
        },
        skipReason);
    if (!report) GTEST_SKIP() << skipReason;
    EXPECT_EQ(*report, "");
}

} // namespace
