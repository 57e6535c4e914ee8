// SPDX-License-Identifier: MIT
// Start-up: databases, the settings file, the command-line views; the language
// value and the help file names.
#include "workspace/settings.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

// Each test starts with the test databases written into a fresh folder. The settings file path is
// only a path: it exists only in the tests that write it.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override { testing::writeTestDatabases(folder); }
    WorkFolder folder;
    ScriptedUi ui;
    Workspace workspace;
    // This initialiser reads folder, so it depends on folder being declared above it. Members are
    // built in declaration order.
    std::filesystem::path settingsFile = folder.programDir() / "Lenticor.ini";
};

TEST_F(StartUpTest, MissingSettingsFileIsReportedAndDefaultsStay) {
    // An empty request is a window start, and with no settings file the start reports the missing
    // file but still fills the job from the databases.
    StartWorkspace(workspace, ui, {}, settingsFile);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"File '" + settingsFile.string() + "' not found!"});
    EXPECT_EQ(workspace.databases.sheets.size(), 2u);
    EXPECT_DOUBLE_EQ(workspace.session.job.lensesPerInch, 60); // first entries applied
    EXPECT_EQ(workspace.session.job.views, 4);
    EXPECT_EQ(workspace.session.job.sheetId, 1);
    EXPECT_EQ(workspace.session.job.outputTypeIndex, 2);
    EXPECT_EQ(workspace.session.job.mode3D, 1);
}

// A batch start skips the missing-file message.
TEST_F(StartUpTest, BatchRunWithoutSettingsFileSaysNothingAboutIt) {
    CommandLineRequest batch;
    batch.batchMode = true;
    StartWorkspace(workspace, ui, batch, settingsFile);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(workspace.session.job.sheetId, 1); // the same defaults as a window start
}

// The file sets sheet, views, marks, flip and resolution. It also asks for 3 x 2 copies, png
// output and one view name. The copies stay 1 x 1, the output type index stays 2, and no view is
// loaded.
TEST_F(StartUpTest, SettingsFileRestoresTheJobButNeverCopiesViewsOrOutputType) {
    testing::writePicture(folder / "v.png", 30, 20, 8, 50);
    writeText(settingsFile, "[Project file]\r\nLenticular Type=2\r\nImage Type=2\r\nSave as=png\r\n"
                            "Vertical number of images=3\r\nHorizontal number of images=2\r\nType marks=2\r\n"
                            "Flip=1\r\nPrint resolution=300\r\n[Views names]\r\n1=\"" +
                                (folder / "v.png").string() + "\"\r\n");
    StartWorkspace(workspace, ui, {}, settingsFile);
    EXPECT_TRUE(ui.messages.empty());
    const LenticorSession& session = workspace.session;
    EXPECT_EQ(session.job.sheetId, 2);
    EXPECT_EQ(session.job.views, 2);
    EXPECT_EQ(session.options.markType, 2);
    EXPECT_EQ(session.job.modeFlip, 1);
    EXPECT_DOUBLE_EQ(session.job.printResolution, 300);
    EXPECT_EQ(session.options.copiesDown, 1);
    EXPECT_EQ(session.options.copiesAcross, 1);
    EXPECT_EQ(session.job.outputTypeIndex, 2);
    EXPECT_TRUE(session.viewList.views.empty());
}

// The values are changed after the start and saved. A second workspace then starts from the same
// file.
TEST_F(StartUpTest, SavedSettingsComeBackAtTheNextStart) {
    StartWorkspace(workspace, ui, {}, settingsFile);
    workspace.session.job.sheetId = 2;
    workspace.session.options.intensityLevel = 0;
    workspace.session.options.copiesAcross = 4;
    workspace.session.job.printResolution = 720;
    ASSERT_TRUE(SaveSettings(workspace, settingsFile));
    Workspace next;
    // The first start reported the missing file. Clearing it lets the check below see only what
    // the second start says.
    ui.messages.clear();
    StartWorkspace(next, ui, {}, settingsFile);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(next.session.job.sheetId, 2);
    EXPECT_EQ(next.session.options.intensityLevel, 0);
    // copiesAcross was set to 4 but comes back as 1, while sheet, intensity and resolution come
    // back as saved.
    EXPECT_EQ(next.session.options.copiesAcross, 1);
    EXPECT_DOUBLE_EQ(next.session.job.printResolution, 720);
}

// The missing middle path gives exactly one message. The other two views load in command-line
// order, and the list's colour depth is 8 although a.png is written with 24 bits.
TEST_F(StartUpTest, CommandLineViewsKeepTheirOrderAndReportFailures) {
    testing::writePicture(folder / "b.png", 300, 150, 8, 50);
    testing::writePicture(folder / "a.png", 300, 150, 24, 200, 100, 0);
    writeText(settingsFile, "[Project file]\r\nLenticular Type=1\r\n");
    CommandLineRequest request;
    request.viewPaths = {(folder / "b.png").string(), (folder / "gone.png").string(),
                         (folder / "a.png").string()};
    StartWorkspace(workspace, ui, request, settingsFile);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"File not found: " + (folder / "gone.png").string() + "!"});
    const ViewList& views = workspace.session.viewList;
    ASSERT_EQ(views.views.size(), 2u);
    EXPECT_EQ(views.views[0].fileName, "b.png");
    EXPECT_EQ(views.views[1].fileName, "a.png");
    EXPECT_EQ(views.colorDepth, 8);
    // 300 x 150 pixels at 72 dpi, as the edits show them ("%.2f"): 10.583 x 5.292 cm.
    EXPECT_DOUBLE_EQ(workspace.session.job.widthCm, 10.58);
    EXPECT_DOUBLE_EQ(workspace.session.job.heightCm, 5.29);
}

// An empty store reads language 0. The store is reopened from its file to check that the value
// written was stored there. Only language 1 gets help.htm; 0 and an unknown 7 both get
// help_eng.htm.
TEST(Language, StoredValueAndHelpFiles) {
    WorkFolder folder;
    platform::SettingsStore store(folder / "store.ini");
    EXPECT_EQ(ReadLanguage(store), 0);
    ASSERT_TRUE(WriteLanguage(store, 1));
    EXPECT_EQ(ReadLanguage(platform::SettingsStore(folder / "store.ini")), 1);
    EXPECT_EQ(HelpFilePath(1), folder.programDir() / "help" / "help.htm");
    EXPECT_EQ(HelpFilePath(0), folder.programDir() / "help" / "help_eng.htm");
    EXPECT_EQ(HelpFilePath(7), folder.programDir() / "help" / "help_eng.htm");
    EXPECT_EQ(SettingsFilePath(false), folder.programDir() / "Lenticor.ini");
}

// Each case is current, chosen, OK pressed, expected result and message count. Cancelling keeps
// the current language, choosing the current one returns it silently, and any accepted change
// returns the new value with one restart notice.
TEST(Language, SwitchingAndCancellingKeepsTheOldLanguage) {
    const struct {
        int current, chosen;
        bool ok;
        int result;
        std::size_t messages;
    } cases[] = {{0, 1, false, 0, 0}, {0, 1, true, 1, 1}, {1, 1, true, 1, 0}, {1, 0, true, 0, 1}};
    for (const auto& c : cases) {
        ScriptedUi ui;
        EXPECT_EQ(CloseLanguageDialog(c.current, c.chosen, c.ok, ui), c.result);
        ASSERT_EQ(ui.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(ui.messages[0], "Changes will be applied when you restart the program.");
        }
    }
}

} // namespace
} // namespace lenticor
