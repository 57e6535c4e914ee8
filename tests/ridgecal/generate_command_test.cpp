// SPDX-License-Identifier: MIT
// The headless form: inputs from the settings file, messages on the error stream,
// exit status 0 only for a file written without any message.
#include "generate_command.h"
#include "test_support.h"

#include <platform/ini_file.h>
#include <sstream>

namespace ridgecal {
namespace {

using fixtures::TempFolder;

TEST(GenerateCommand, DefaultSettingsWriteTheGivenPathAsItStands) {
    TempFolder folder;
    std::ostringstream errors;
    EXPECT_EQ(RunGenerateCommand(ProgramForm::Current, RidgecalStorage::inFolder(folder.path()), folder / "x",
                                 errors),
              0);
    EXPECT_EQ(errors.str(), "");
    const auto t = fixtures::ReadTiff(folder / "x"); // no ".tif" appended in this form
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.width, 1181u);
    EXPECT_EQ(t.height, 1300u);
    EXPECT_EQ(t.strips, 10u);
    EXPECT_FALSE(std::filesystem::exists(folder / "Ridgecal.ini")); // the settings are only read

    std::ostringstream errors10;
    EXPECT_EQ(RunGenerateCommand(ProgramForm::Version10, RidgecalStorage::inFolder(folder.path()),
                                 folder / "y.png", errors10),
              0);
    EXPECT_EQ(fixtures::ReadTiff(folder / "y.png").height, 1180u);
}

TEST(GenerateCommand, SettingsAndRegistryValueAreUsedAsTheDialogLoadsThem) {
    TempFolder folder;
    const auto storage = RidgecalStorage::inFolder(folder.path());
    ASSERT_TRUE(platform::writeFileAtomically(
        storage.settingsWrite,
        "[Project "
        "file]\r\nBgColor=2\r\nScaling=1\r\nBgColorValue=255\r\nWidth=2\r\nStripNumber=3\r\nGaps=0\r\n"));
    StoreCompression(storage, 32773);
    std::ostringstream errors;
    EXPECT_EQ(RunGenerateCommand(ProgramForm::Current, storage, folder / "c.tif", errors), 0);
    const auto t = fixtures::ReadTiff(folder / "c.tif");
    EXPECT_EQ(t.width, 236u);
    EXPECT_EQ(t.height, 3 * 118u);
    EXPECT_EQ(t.samplesPerPixel, 3);
    EXPECT_EQ(t.compression, 32773);
    EXPECT_EQ(t.at(11, 110), (std::array<std::uint8_t, 3>{255, 0, 0})); // custom red between the lines
}

TEST(GenerateCommand, AnyMessageGoesToTheErrorStreamAndFails) {
    struct Case {
        const char* settings;
        const char* message;
    };
    for (const Case c : {Case{"PrintResolution=100", "Print Resolution is too small\n"},
                         Case{"StripNumber=0", "Number of strips must be at least 1.\n"}}) {
        TempFolder folder;
        const auto storage = RidgecalStorage::inFolder(folder.path());
        ASSERT_TRUE(platform::writeFileAtomically(storage.settingsWrite,
                                                  std::string("[Project file]\r\n") + c.settings + "\r\n"));
        std::ostringstream errors;
        EXPECT_EQ(RunGenerateCommand(ProgramForm::Current, storage, folder / "x.tif", errors), 1);
        EXPECT_EQ(errors.str(), c.message);
        EXPECT_FALSE(std::filesystem::exists(folder / "x.tif"));
    }
    TempFolder folder;
    std::ostringstream errors;
    EXPECT_EQ(RunGenerateCommand(ProgramForm::Current, RidgecalStorage::inFolder(folder.path()),
                                 folder / "none" / "x.tif", errors),
              1);
    EXPECT_EQ(errors.str(), "Couldn't create image\nCannot create TIFF image!\n");
}

// Each program's help names that program in its usage lines (the manual pages of both are
// made from it) and says only of the 1.0 form that its dialog lacks the later controls.
TEST(GenerateCommand, HelpNamesItsOwnProgram) {
    const struct {
        ProgramForm form;
        const char* usage;
        bool tellsOfThe10Dialog;
    } cases[] = {
        {ProgramForm::Current, "Usage: ridgecal [--generate PATH]\n  or:  ridgecal --help\n", false},
        {ProgramForm::Version10, "Usage: ridgecal-1.0 [--generate PATH]\n  or:  ridgecal-1.0 --help\n", true},
    };
    for (const auto& c : cases) {
        const std::string help = ProgramHelp(c.form);
        EXPECT_EQ(help.rfind(c.usage, 0), 0u) << help;
        EXPECT_EQ(help.find("1.0 form") != std::string::npos, c.tellsOfThe10Dialog) << help;
        EXPECT_NE(help.find("  --generate PATH  "), std::string::npos) << help;
        EXPECT_EQ(help.back(), '\n');
    }
}

} // namespace
} // namespace ridgecal
