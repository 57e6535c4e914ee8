// SPDX-License-Identifier: MIT
// Project files: the written bytes in key order, the loader's order and failures,
// and the reading rules of the profile functions.
#include "workspace/project_file.h"

#include "core/strings.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

// Two sheets (ids 4 and 7) and two image types (ids 2 and 5). The loads below show that an image
// type's third value is the number of views it needs, 4 for id 2 and 2 for id 5. They also show
// that an unknown id falls back to the first entry of its list.
TypeDatabases testDatabases() {
    TypeDatabases databases;
    databases.sheets = {{4, "PET 60", 60, 0.2117, 0.46, 1.57}, {7, "PET 40", 40, 0.7261, 2, 1.57}};
    databases.imageTypes = {{2, "Four views", 4, 8, 32.5, 600, 0}, {5, "Two views", 2, 4, 65, 600, 0}};
    return databases;
}

// .ini is appended unless the name already ends in .ini in any letter case. Any other extension
// stays and gets .ini after it, as job.txt.ini shows.
TEST(ProjectSavePath, IniAppendedUnlessAlreadyThere) {
    const struct {
        std::string chosen, written;
    } cases[] = {{"/p/job", "/p/job.ini"},
                 {"/p/job.INI", "/p/job.INI"},
                 {"/p/job.Ini", "/p/job.Ini"},
                 {"/p/job.txt", "/p/job.txt.ini"},
                 {"/p/my.job", "/p/my.job.ini"}};
    for (const auto& c : cases)
        EXPECT_EQ(ProjectSavePath(c.chosen).string(), c.written);
}

// Every key is written on its own CRLF line, and doubles get six decimals; the expected text fixes
// the order of the keys.
TEST(ProjectSave, KeysInOrderWithViewsAndOutputType) {
    WorkFolder folder;
    LenticorSession session;
    session.job.sheetId = 7;
    session.job.imageTypeId = 2;
    session.job.outputTypeIndex = 1;
    session.job.widthCm = 10.5;
    session.job.heightCm = 7;
    session.job.printResolution = 600;
    session.job.interpolation = Interpolation::bilinear;
    session.job.rotateCanvas = 1;
    session.job.rotationAngle = 32.15;
    session.options.bottomMarkSize = 0.5;
    session.options.topMarkSize = 2;
    session.options.copiesAcross = 3;
    session.options.exposure = 1.25;
    // The mode keys in the expected text, such as 3D, Flip and Mirrored strips, come from this
    // call, since no mode field is set directly.
    SetMode(session.job, session.options, true);
    for (const char* path : {"/v/a.tif", "/v/b c.tif"}) {
        bitmapdata view;
        view.path = path;
        session.viewList.views.push_back(std::move(view));
    }
    const auto path = folder / "job.ini";
    // The old contents are written first, so the check shows that the file is replaced rather than
    // appended to.
    writeText(path, "old contents\r\n");
    ASSERT_TRUE(SaveProject(path, session, ProjectKind::project));
    // The mark sizes are swapped: bottomMarkSize 0.5 goes under "Top alignment marks" and
    // topMarkSize 2 under "Bottom alignment marks"; "Hight" is the key as written. Views are
    // numbered from 1 and quoted, so a path with a space stays whole.
    EXPECT_EQ(
        readText(path),
        "[Project file]\r\nLenticular Type=7\r\nImage Type=2\r\nSave as=png\r\nAlignment marks=1\r\n"
        "Top alignment marks=0.500000\r\nBottom alignment marks=2.000000\r\nLeft alignment marks=1.000000\r\n"
        "Right alignment marks=1.000000\r\nType marks=0\r\nVertical number of images=1\r\n"
        "Horizontal number of images=3\r\nRed=255\r\nGreen=255\r\nBlue=255\r\nIntensity value=2\r\n3D=0\r\n"
        "Parallax correction=0\r\nFlip=1\r\nHorizontal strips=0\r\nMirrored strips=1\r\n"
        "Intensity correction=1\r\nWidth=10.500000\r\nHight=7.000000\r\nExposure=1.250000\r\n"
        "Print resolution=600.000000\r\nInterpolation=1\r\nRotation=1\r\nAngle=32.150000\r\n"
        "[Views names]\r\n1=\"/v/a.tif\"\r\n2=\"/v/b c.tif\"\r\n");

    // The settings kind writes the same keys but leaves out the output type and the view list.
    ASSERT_TRUE(SaveProject(folder / "settings.ini", session, ProjectKind::settings));
    const std::string settings = readText(folder / "settings.ini");
    EXPECT_EQ(settings.find("Save as"), std::string::npos);
    EXPECT_EQ(settings.find("Views names"), std::string::npos);
    // Saving into a folder that does not exist returns false.
    EXPECT_FALSE(SaveProject(folder / "no such folder" / "job.ini", session, ProjectKind::project));
    // Offset 16 is the length of "[Project file]\r\n". The sheet key follows the header directly,
    // and Alignment marks follows Image Type directly once Save as is left out.
    EXPECT_EQ(settings.find("Lenticular Type=7\r\nImage Type=2\r\nAlignment marks=1\r\n"), 16u);
}

TEST(ProjectSave, SaveProjectDialogAppendsIniAndReportsFailures) {
    WorkFolder folder;
    ScriptedUi ui;
    LenticorSession session;
    session.job.sheetId = 3;
    writeText(folder / "kept.ini", "[Project file]\r\nLenticular Type=9\r\n");
    std::filesystem::create_directories(folder / "kept.ini.ini"); // the file cannot be put in place
    // ScriptedUi hands out the save paths in order, and nullopt stands for a cancelled dialog.
    // "job" becomes job.ini, other.INI is kept as chosen, and kept.ini.ini is a folder, so writing
    // fails with a message. The cancel returns false with no message. None of the four raised the
    // overwrite question, the folder included.
    ui.savePaths = {folder / "job", folder / "other.INI", folder / "kept.ini.ini", std::nullopt};
    EXPECT_TRUE(SaveProjectAs(session, ui));
    EXPECT_TRUE(SaveProjectAs(session, ui));
    EXPECT_FALSE(SaveProjectAs(session, ui));
    EXPECT_FALSE(SaveProjectAs(session, ui)); // cancelled
    // The 35 characters are the header (16) plus "Lenticular Type=3\r\n" (19).
    EXPECT_EQ(readText(folder / "job.ini").substr(0, 35), "[Project file]\r\nLenticular Type=3\r\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "other.INI"));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Couldn't open " + (folder / "kept.ini.ini").string() +
                                                    " for writing!"});
    // The failed write leaves the folder in place.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "kept.ini.ini"));
    ASSERT_EQ(ui.saveDialogs.size(), 4u);
    EXPECT_EQ(ui.saveDialogs[0].title, "Save project");
    EXPECT_EQ(ui.saveDialogs[0].filter, "INI Files|*.INI|");
    // The dialog's own overwrite prompt is off; the overwrite question comes from SaveProjectAs,
    // as the second half shows.
    EXPECT_FALSE(ui.saveDialogs[0].overwritePrompt);
    EXPECT_TRUE(ui.questions.empty());

    // "kept" stands for kept.ini, which exists: it is replaced only after a Yes.
    ui.savePaths = {folder / "kept", folder / "kept"};
    // The first answer, No, leaves kept.ini untouched and makes the call return false; the Yes
    // then replaces the file.
    ui.answers = {false, true};
    EXPECT_FALSE(SaveProjectAs(session, ui));
    EXPECT_EQ(readText(folder / "kept.ini"), "[Project file]\r\nLenticular Type=9\r\n");
    EXPECT_TRUE(SaveProjectAs(session, ui));
    EXPECT_EQ(readText(folder / "kept.ini").substr(0, 35), "[Project file]\r\nLenticular Type=3\r\n");
    // Both times the question is string 960 formatted with the full path with .ini appended, not
    // the name that was chosen.
    EXPECT_EQ(ui.questions,
              std::vector<std::string>(2, StrFormat(960, (folder / "kept.ini").string().c_str())));
}

class ProjectLoadTest : public ::testing::Test {
protected:
    // Five 30 x 20 8-bit pictures, v1.png to v5.png, so a test can list as many views as it needs.
    void SetUp() override {
        for (int i = 1; i <= 5; ++i)
            testing::writePicture(viewFile(i), 30, 20, 8, 50);
    }
    // Built with append: GCC 12 warns (-Wrestrict) about "v" + std::to_string(i) here.
    std::filesystem::path viewFile(int i) const {
        return folder / std::string("v").append(std::to_string(i)).append(".png");
    }
    // Writes absolute, quoted paths, numbered from 1, under a [Views names] header.
    std::string viewLines(int count) const {
        std::string lines = "[Views names]\r\n";
        for (int i = 1; i <= count; ++i)
            lines += std::to_string(i) + "=\"" + viewFile(i).string() + "\"\r\n";
        return lines;
    }
    // Each load rewrites p.ini and loads into the fixture's session, so values from an earlier
    // load in the same test carry over.
    ProjectLoadResult load(const std::string& text, bool batch = false) {
        writeText(folder / "p.ini", text);
        return LoadProject(folder / "p.ini", session, databases, ui, ProjectKind::project, batch);
    }
    WorkFolder folder;
    ScriptedUi ui;
    LenticorSession session;
    TypeDatabases databases = testDatabases();
};

// Image type 5 needs two views, so of the five listed only v1 and v2 are loaded. fileName holds
// just the name, without the folder.
TEST_F(ProjectLoadTest, MoreViewsThanTheTypeNeedsLoadsTheFirstN) {
    const auto result =
        load("[Project file]\r\nLenticular Type=7\r\nImage Type=5\r\nFlip=1\r\n" + viewLines(5));
    EXPECT_TRUE(result.viewsLoaded);
    ASSERT_EQ(session.viewList.views.size(), 2u);
    EXPECT_EQ(session.viewList.views[1].fileName, "v2.png");
    EXPECT_EQ(session.job.sheetId, 7);
    EXPECT_EQ(session.job.views, 2);
    EXPECT_EQ(session.job.modeFlip, 1);
    EXPECT_EQ(session.job.mode3D, 0);
    EXPECT_TRUE(ui.messages.empty());
}

// Image type 2 needs four views but only three are listed. The fourth name reads as empty, so the
// message has nothing between ": " and "!". The failure stops the load before Alignment marks is
// applied, so the preset 1 stays.
TEST_F(ProjectLoadTest, FewerViewsStopWithAnEmptyNameAndSkipLaterKeys) {
    session.job.alignmentMarks = 1;
    const auto result =
        load("[Project file]\r\nLenticular Type=4\r\nImage Type=2\r\nAlignment marks=0\r\n" + viewLines(3));
    EXPECT_FALSE(result.viewsLoaded);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"File not found: !"});
    EXPECT_EQ(session.viewList.views.size(), 3u);
    EXPECT_EQ(session.job.alignmentMarks, 1);
}

// Sheet 99 and image type -1 fall back to ids 4 and 2. "TIF" matches no output type as written, so
// the preset index 2 stays, while lower-case "png" and "bmp" select 1 and 0.
TEST_F(ProjectLoadTest, UnknownIdsSelectTheFirstEntriesAndSaveAsIsCaseSensitive) {
    session.job.outputTypeIndex = 2;
    load("[Project file]\r\nLenticular Type=99\r\nImage Type=-1\r\nSave as=TIF\r\n" + viewLines(4));
    EXPECT_EQ(session.job.sheetId, 4);
    EXPECT_EQ(session.job.imageTypeId, 2);
    EXPECT_EQ(session.job.outputTypeIndex, 2);
    load("[Project file]\r\nImage Type=2\r\nSave as=png\r\n" + viewLines(4));
    EXPECT_EQ(session.job.outputTypeIndex, 1);
    load("[Project file]\r\nImage Type=2\r\nSave as=bmp\r\n" + viewLines(4));
    EXPECT_EQ(session.job.outputTypeIndex, 0);
}

// Without an Exposure key the value computed for the job is kept, and without Print resolution the
// resolution takes R.
TEST_F(ProjectLoadTest, ExposureKeptWithoutItsKeyAndPrintResolutionDefaultsToR) {
    load("[Project file]\r\nLenticular Type=4\r\nImage Type=2\r\n" + viewLines(4));
    const double computed = session.options.exposure;
    EXPECT_GT(computed, 0);
    EXPECT_DOUBLE_EQ(session.job.printResolution, 480); // R = 60 lpi x 8 pixels
    // Numbers are read from their leading digits, so "720abc" gives 720; "none" has no digits and
    // reads as 0.
    load("[Project file]\r\nImage Type=2\r\nExposure=2.5\r\nPrint resolution=720abc\r\n" + viewLines(4));
    EXPECT_DOUBLE_EQ(session.options.exposure, 2.5);
    EXPECT_DOUBLE_EQ(session.job.printResolution, 720);
    load("[Project file]\r\nImage Type=2\r\nExposure=none\r\n" + viewLines(4));
    EXPECT_DOUBLE_EQ(session.options.exposure, 0); // a present key is applied as read
}

// A view path longer than the 259 characters the profile functions read back: the
// project loads with the view it was saved with.
TEST_F(ProjectLoadTest, LongViewPathsComeBackWhole) {
    std::filesystem::path longFolder = folder.root();
    // Appends 60-character folder names until the path string reaches 300 characters.
    while (longFolder.string().size() < 300)
        longFolder /= std::string(60, 'd');
    const std::filesystem::path longView = longFolder / "view.png";
    testing::writePicture(longView, 30, 20, 8, 50);
    ASSERT_GT(longView.string().size(), 300u);
    // The long view plus three short ones make up the four views that image type 2 needs, and each
    // one must be added.
    for (const std::filesystem::path& view : {longView, viewFile(2), viewFile(3), viewFile(4)})
        ASSERT_EQ(AddView(session.viewList, view, ui), AddViewResult::added);
    session.job.imageTypeId = 2;
    ASSERT_TRUE(SaveProject(folder / "long.ini", session, ProjectKind::project));

    LenticorSession loaded;
    // Loads into a fresh session, so the view paths can only come from long.ini.
    const auto result = LoadProject(folder / "long.ini", loaded, databases, ui, ProjectKind::project);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(result.viewsLoaded);
    ASSERT_EQ(loaded.viewList.views.size(), 4u);
    EXPECT_EQ(loaded.viewList.views[0].path, longView.string());
}

TEST_F(ProjectLoadTest, WidthOnlyTheHeightFollowsTheViews) {
    // Width 10.004 reads back as 10.0, and the given height is ignored: 10 x 20 / 30 = 6.67
    // follows from the views' aspect.
    load("[Project file]\r\nImage Type=2\r\nWidth=10.004\r\nHight=99\r\n" + viewLines(4));
    EXPECT_DOUBLE_EQ(session.job.widthCm, 10.0);
    EXPECT_NEAR(session.job.heightCm, 6.67, 0.006); // views of 30 x 20 pixels
}

TEST_F(ProjectLoadTest, ReadingRulesOfTheProfileFunctions) {
    const std::string longName = std::string(300, 'x');
    // This load uses batch mode and LF line endings. Section and key names match in any case,
    // "2junk" reads as 2, an empty or non-numeric value reads as 0, and the absent Green keeps its
    // 255. The second [Project file] and [Views names] sections have no effect: Type marks stays
    // 2, and the four views load without a message.
    load("[project FILE]\nimage type=2\nALIGNMENT MARKS=0\nType marks=2junk\nRed=\nBlue=abc\n"
         "Top alignment marks=0.25\nBottom alignment marks=3\nFileName=" +
             longName + "\n[Project file]\nType marks=1\n" + viewLines(4) +
             "[Views names]\n1=\"/elsewhere.png\"\n",
         true);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(session.viewList.views.size(), 4u);
    EXPECT_EQ(session.job.alignmentMarks, 0);
    EXPECT_EQ(session.options.markType, 2);
    EXPECT_EQ(session.options.blankRed, 0);
    EXPECT_EQ(session.options.blankBlue, 0);
    EXPECT_EQ(session.options.blankGreen, 255);
    EXPECT_DOUBLE_EQ(session.options.bottomMarkSize, 0.25); // "Top alignment marks" is the bottom edge
    EXPECT_DOUBLE_EQ(session.options.topMarkSize, 3);

    // FileName is cut to 259 characters, and AutoPrint=1 turns the print request on.
    const auto batch =
        load("[Project file]\r\nImage Type=2\r\nFileName=" + longName + "\r\nAutoPrint=1\r\n" + viewLines(4),
             true);
    EXPECT_EQ(batch.outputFileName, std::string(259, 'x'));
    EXPECT_TRUE(batch.printRequest);
    // Without those keys the batch output name is output.tif and no print is requested.
    const auto defaults = load("[Project file]\r\nImage Type=2\r\n" + viewLines(4), true);
    EXPECT_EQ(defaults.outputFileName, "output.tif");
    EXPECT_FALSE(defaults.printRequest);
}

// A second view of another depth, or one that cannot be loaded, stops the load with one view kept.
// A 1-bit first view is refused at once and no view is kept.
TEST_F(ProjectLoadTest, ViewsOfOtherDepthsStopTheLoad) {
    testing::writePicture(folder / "colour.png", 30, 20, 24, 200, 10, 10);
    testing::writePicture(folder / "mono.bmp", 30, 20, 1, 0);
    writeText(folder / "broken.png", "not a picture");
    const struct {
        std::string secondView;
        std::string message;
        std::size_t views;
    } cases[] = {
        {(folder / "colour.png").string(), "The views aren't in the same colour modes!", 1},
        {(folder / "broken.png").string(), "Couldn't load bitmap!", 1},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        const auto result = load("[Project file]\r\nImage Type=5\r\n[Views names]\r\n1=\"" +
                                 (folder / "v1.png").string() + "\"\r\n2=\"" + c.secondView + "\"\r\n");
        EXPECT_FALSE(result.viewsLoaded);
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(session.viewList.views.size(), c.views);
    }
    ui.messages.clear();
    load("[Project file]\r\nImage Type=5\r\n[Views names]\r\n1=\"" + (folder / "mono.bmp").string() +
         "\"\r\n");
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"The image must be in Greyscale, RGB or CMYK colour mode!"});
    EXPECT_TRUE(session.viewList.views.empty());
}

TEST_F(ProjectLoadTest, RelativeViewPathsAreReadFromTheProjectFolder) {
    // Quotes are optional, and a relative name is joined to the folder of the project file.
    const auto result =
        load("[Project file]\r\nImage Type=5\r\n[Views names]\r\n1=\"v1.png\"\r\n2=v2.png\r\n");
    EXPECT_TRUE(result.viewsLoaded);
    ASSERT_EQ(session.viewList.views.size(), 2u);
    EXPECT_EQ(session.viewList.views[0].path, (folder / "v1.png").string());
}

TEST_F(ProjectLoadTest, SavedProjectLoadsBackTheSameJob) {
    // The job is loaded, saved and then loaded into a fresh session. Interpolation=2 reads back as
    // byNeighbor, and Vertical number of images sets copiesDown.
    load("[Project file]\r\nLenticular Type=7\r\nImage Type=2\r\nType marks=1\r\nAngle=12.5\r\nRotation=1\r\n"
         "Interpolation=2\r\nVertical number of images=2\r\nWidth=8\r\n" +
         viewLines(4));
    ASSERT_TRUE(SaveProject(folder / "again.ini", session, ProjectKind::project));
    LenticorSession reloaded;
    LoadProject(folder / "again.ini", reloaded, databases, ui, ProjectKind::project);
    EXPECT_EQ(reloaded.viewList.views.size(), 4u);
    EXPECT_EQ(reloaded.job.sheetId, 7);
    EXPECT_EQ(reloaded.options.markType, 1);
    EXPECT_EQ(reloaded.options.copiesDown, 2);
    EXPECT_EQ(reloaded.job.interpolation, Interpolation::byNeighbor);
    EXPECT_DOUBLE_EQ(reloaded.job.rotationAngle, 12.5);
    EXPECT_DOUBLE_EQ(reloaded.job.widthCm, 8);
    EXPECT_NEAR(reloaded.options.exposure, session.options.exposure, 1e-6); // written with "%f"
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace lenticor
