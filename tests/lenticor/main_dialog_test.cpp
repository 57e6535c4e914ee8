// SPDX-License-Identifier: MIT
// The main dialog's model driven by control number, as the window drives it: start-up
// and shutdown, the couplings of the edits, the canvas labels after every change, the
// dialogs it names, the refreshes after the queue editor, a drop and a project load
// (also a failed one), emptied databases, the preview and the anaglyph frames when the
// views change, and runs with their output format and the Print button.
#include "session/main_dialog.h"

#include "core/strings.h"
#include "session/control_ids.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace lenticor {
namespace {

namespace fs = std::filesystem;

// The scripted person, who can also look at the window while a run reports its status.
struct ProbingUi : ScriptedUi {
    // Called after each status report of a run, so a test can look at the model, or click on it,
    // while the run is still going.
    std::function<void()> onStatus;
    // The base is called first, so the scripted record keeps every status text whether or not a
    // probe is set.
    void status(const std::string& text) override {
        ScriptedUi::status(text);
        if (onStatus) onStatus();
    }
};

// One thing the person does to a control.
struct Step {
    // Each kind maps to one model call in apply: type to editChanged, check and uncheck to
    // checkToggled (true only for check), choose to listChosen, and click to clicked.
    enum Kind { type, check, uncheck, choose, click } kind;
    int control;
    // For type, the text put in the edit. For choose, the list index written as decimal text,
    // since apply parses it with std::stoi. Check, uncheck and click ignore it.
    std::string value = {};
};

// Each test gets its own WorkFolder holding the test databases, a fresh scripted person, a
// settings store in that folder and no model until start is called.
class MainDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The language is global, so every test starts in English. The test that switches it sets
        // it back at its end.
        SetLanguage(0);
        testing::writeTestDatabases(folder);
    }

    // Writes an 8-bit picture of grey 100 under views/. At the default 300 x 150 pixels and 72 dpi
    // this is 300 / 72 x 2.54 = 10.58 cm by 5.29 cm, the sizes the edits are expected to show.
    fs::path view(const std::string& name, int width = 300, int height = 150) {
        const fs::path path = folder / "views" / name;
        testing::writePicture(path, width, height, 8, 100);
        return path;
    }
    // Keeps the order of the names, because the command line's order is the order the views are
    // expected to appear in.
    std::vector<std::string> views(std::initializer_list<const char*> names) {
        std::vector<std::string> paths;
        for (const char* name : names)
            paths.push_back(view(name).string());
        return paths;
    }
    // emplace destroys any earlier model before building the new one, so a reference returned by
    // an earlier start must not be used after the next. The page opener records every page it is
    // asked to open and answers with openerWorks at the time of the call.
    MainDialogModel& start(std::vector<std::string> viewPaths = {}) {
        MainDialogSetup setup{ThumbnailBox{100, 80}, settingsPath, settingsPath,
                              [this](const fs::path& page) {
                                  openedPages.push_back(page);
                                  return openerWorks;
                              }};
        model.emplace(ui, store, setup);
        CommandLineRequest request;
        request.viewPaths = std::move(viewPaths);
        // start runs the whole start-up: it reads the settings, then loads the command-line views.
        model->start(request);
        return *model;
    }
    // Drives the model exactly as the window would for one Step, so a test can list its steps as
    // data.
    void apply(const Step& step) {
        switch (step.kind) {
        case Step::type:
            model->editChanged(step.control, step.value);
            break;
        case Step::check:
        case Step::uncheck:
            model->checkToggled(step.control, step.kind == Step::check);
            break;
        case Step::choose:
            model->listChosen(step.control, std::stoi(step.value));
            break;
        case Step::click:
            model->clicked(step.control);
            break;
        }
    }
    // Reads through the current model, so it is only valid after start.
    const ViewList& viewList() { return model->session().viewList; }
    fs::path writeProject(const std::string& name, const std::string& text) {
        writeText(folder / name, text);
        return folder / name;
    }

    // Members are built in declaration order, so folder exists before store and settingsPath are
    // made from it. The model, declared last, is destroyed first, before the ui and store it was
    // given.
    WorkFolder folder;
    ProbingUi ui;
    platform::SettingsStore store{folder / "store.ini"};
    fs::path settingsPath = folder.programDir() / "Lenticor.ini";
    std::vector<fs::path> openedPages;
    // The help test sets this to false to make the page opener fail.
    bool openerWorks = true;
    std::optional<MainDialogModel> model;
};

TEST_F(MainDialogTest, FirstStartShowsTheDefaults) {
    MainDialogModel& m = start();
    // With no settings file the only message names the missing file, and every control below keeps
    // its default.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"File '" + settingsPath.string() + "' not found!"});
    const std::pair<int, const char*> texts[] = {{ids::kWidthEdit, ""},
                                                 {ids::kHeightEdit, "0.00"},
                                                 {ids::kPrintResolutionEdit, ""},
                                                 {ids::kAngleEdit, "0.00"},
                                                 {ids::kFrameShiftEdit, "3"},
                                                 {ids::kCanvasWidthLabel, "0.00"},
                                                 {ids::kCanvasHeightLabel, "0.00"},
                                                 {ids::kStatusLabel, "Ready"}};
    for (const auto& [control, text] : texts)
        EXPECT_EQ(m.text(control), text) << control;
    const struct {
        int control;
        std::vector<std::string> items;
        int position;
    } lists[] = {
        {ids::kModeList, {"3D", "Flip/3D"}, 0},
        {ids::kSheetList, {"PET 60", "PET 40"}, 0},
        {ids::kImageTypeList, {"Four views", "Two views"}, 0},
        {ids::kInterpolationList, {"Bicubic", "Bilinear", "By neighbor"}, 0},
        {ids::kOutputTypeList, {"BMP", "PNG", "TIF"}, 2},
    };
    for (const auto& list : lists) {
        EXPECT_EQ(m.listItems(list.control), list.items) << list.control;
        EXPECT_EQ(m.listPosition(list.control), list.position) << list.control;
    }
    const std::pair<int, bool> checks[] = {{ids::kAlignmentMarksCheck, true},
                                           {ids::kRotateCanvasCheck, false},
                                           {ids::kPlayCheck, false},
                                           {ids::kAnaglyphCheck, false}};
    for (const auto& [control, checked] : checks)
        EXPECT_EQ(m.isChecked(control), checked) << control;
    const std::pair<int, bool> enabled[] = {{ids::kCreateInterlaced, false}, {ids::kCreateBarrier, false},
                                            {ids::kPrintImage, false},       {ids::kMarksSize, true},
                                            {ids::kAngleEdit, false},        {ids::kSettings, true}};
    for (const auto& [control, on] : enabled)
        EXPECT_EQ(m.isEnabled(control), on) << control;
    // With no views the slider still spans one position and stands on it.
    EXPECT_EQ(m.sliderMaximum(), 1);
    EXPECT_EQ(m.sliderPosition(), 1);
    EXPECT_EQ(m.previewBitmap(), nullptr);
    EXPECT_TRUE(m.viewRows().empty());
    EXPECT_EQ(ViewListColumns()[1].caption, "Filename");
}

// A stored index outside the known languages, such as 7 or -1, falls back to English, and
// destroyed writes back the language in use, so the bad value is replaced by 0.
TEST_F(MainDialogTest, StoredLanguageIndexAnUnknownOneIsEnglish) {
    const struct {
        std::optional<int> stored;
        int language;
        const char* firstInterpolation;
    } cases[] = {{std::nullopt, 0, "Bicubic"}, {1, 1, "Бикубическая"}, {7, 0, "Bicubic"}, {-1, 0, "Bicubic"}};
    // The cases share one store and run in order, each start replacing the model of the case
    // before.
    for (const auto& c : cases) {
        if (c.stored) {
            ASSERT_TRUE(WriteLanguage(store, *c.stored));
        }
        MainDialogModel& m = start();
        EXPECT_EQ(Language(), c.language);
        EXPECT_EQ(m.listItems(ids::kInterpolationList)[0], c.firstInterpolation);
        EXPECT_EQ(m.listPosition(ids::kLanguageList), c.language);
        m.destroyed();
        EXPECT_EQ(ReadLanguage(store), c.language);
    }
    // A switch is stored when the window goes, and applies at the next start.
    MainDialogModel& m = start();
    ui.messages.clear();
    // A cancelled dialog says nothing. Choosing language 1 with OK only announces the restart and
    // leaves the running language at 0 until destroyed stores the choice.
    m.closeLanguageDialog(0, false);
    EXPECT_TRUE(ui.messages.empty());
    m.closeLanguageDialog(1, true);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Changes will be applied when you restart the program."});
    EXPECT_EQ(Language(), 0);
    m.destroyed();
    EXPECT_EQ(ReadLanguage(store), 1);
    SetLanguage(0);
}

TEST_F(MainDialogTest, StartUpOrderSettingsThenCommandLineViews) {
    // The stored Lenticular Type and Image Type of 2 show up as list position 1, so the file
    // counts from 1 and the lists count from 0.
    writeText(settingsPath, "[Project file]\r\nLenticular Type=2\r\nImage Type=2\r\nPrint resolution=600\r\n"
                            "Angle=12.5\r\nRotation=1\r\nWidth=7\r\nVertical number of images=3\r\n"
                            "Alignment marks=0\r\n");
    const fs::path z = view("z.png"), a = view("a.png");
    // The missing file in the middle gives one message and is skipped. The two that exist keep
    // their command-line order, z before a.
    MainDialogModel& m = start({z.string(), (folder / "gone.png").string(), a.string()});
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"File not found: " + (folder / "gone.png").string() + "!"});
    EXPECT_EQ(m.listPosition(ids::kSheetList), 1);
    EXPECT_EQ(m.listPosition(ids::kImageTypeList), 1);
    EXPECT_EQ(m.text(ids::kPrintResolutionEdit), "600");
    EXPECT_EQ(m.text(ids::kAngleEdit), "12.5");
    EXPECT_TRUE(m.isChecked(ids::kRotateCanvasCheck));
    EXPECT_TRUE(m.isEnabled(ids::kAngleEdit));
    EXPECT_FALSE(m.isChecked(ids::kAlignmentMarksCheck));
    // With the alignment marks off, the marks size button is disabled.
    EXPECT_FALSE(m.isEnabled(ids::kMarksSize));
    EXPECT_EQ(m.session().options.copiesDown, 1);
    // The views come last and in their own order; the edits show their size in cm (300 x 150 at 72 dpi).
    EXPECT_EQ(m.viewRows(), (std::vector<ViewRow>{{"1", z.string()}, {"2", a.string()}}));
    EXPECT_EQ(m.text(ids::kWidthEdit), "10.58");
    EXPECT_EQ(m.text(ids::kHeightEdit), "5.29");
    EXPECT_EQ(m.sliderMaximum(), 2);
    EXPECT_EQ(m.sliderPosition(), 1);
    ASSERT_EQ(m.previewBitmap(), viewList().views[0].thumbnail.get());
    // The 300 x 150 thumbnail is scaled by a third to fit the 100 x 80 box, giving 100 x 50.
    EXPECT_EQ(m.previewPicture().width, 100); // the thumbnail fits the caller's box of 100 x 80
    EXPECT_EQ(m.previewPicture().height, 50);
    EXPECT_TRUE(m.isEnabled(ids::kCreateInterlaced));
    EXPECT_TRUE(m.isEnabled(ids::kCreateBarrier));
    EXPECT_NE(m.text(ids::kCanvasWidthLabel), "0.00");
}

TEST_F(MainDialogTest, EmptyPrintResolutionGivesZeroLabelsWithViews) {
    MainDialogModel& m = start(views({"a.png", "b.png", "c.png", "d.png"}));
    EXPECT_EQ(m.text(ids::kPrintResolutionEdit), "");
    EXPECT_EQ(m.text(ids::kCanvasWidthLabel), "0.00");
    EXPECT_EQ(m.text(ids::kCanvasHeightLabel), "0.00");
    // Once a print resolution is typed, the canvas labels become non-zero, and clearing it brings
    // them back to 0.00.
    apply({Step::type, ids::kPrintResolutionEdit, "480"});
    EXPECT_NE(m.text(ids::kCanvasWidthLabel), "0.00");
    apply({Step::type, ids::kPrintResolutionEdit, ""});
    EXPECT_EQ(m.text(ids::kCanvasWidthLabel), "0.00");
}

// Typing one size sets the other from the first view's 2:1 proportions. When the window echoes
// back the model's own text, nothing is coupled again, so the edited value stays as typed.
TEST_F(MainDialogTest, WidthAndHeightFollowEachOtherOnce) {
    const struct {
        Step step;
        const char* width;
        const char* height;
    } withViews[] = {
        {{Step::type, ids::kWidthEdit, "10"}, "10", "5.00"},
        {{Step::type, ids::kHeightEdit, "5.00"}, "10", "5.00"}, // the echo of the model's own text
        {{Step::type, ids::kHeightEdit, "4"}, "8.00", "4"},
        {{Step::type, ids::kWidthEdit, "8.00"}, "8.00", "4"}, // echo again: the height stays as typed
        {{Step::type, ids::kWidthEdit, "abc"}, "abc", "0.00"},
    };
    MainDialogModel& m = start(views({"a.png"}));
    for (const auto& row : withViews) {
        apply(row.step);
        EXPECT_EQ(m.text(ids::kWidthEdit), row.width) << row.step.value;
        EXPECT_EQ(m.text(ids::kHeightEdit), row.height) << row.step.value;
    }
    // The unparsable width leaves 0 in the job while the edit still shows abc.
    EXPECT_DOUBLE_EQ(m.session().job.widthCm, 0);

    // This start replaces the model, so m is no longer usable. With no views, the typed width is
    // kept in the job but nothing follows it.
    MainDialogModel& without = start();
    apply({Step::type, ids::kWidthEdit, "10"});
    EXPECT_EQ(without.text(ids::kHeightEdit), "0.00"); // no views: nothing follows
    EXPECT_DOUBLE_EQ(without.session().job.widthCm, 10);
}

TEST_F(MainDialogTest, AngleSuggestionCalculateAndLabelsAfterASheetChange) {
    MainDialogModel& m = start(views({"a.png", "b.png", "c.png", "d.png"}));
    const struct {
        Step step;
        const char* printResolution;
        const char* angle;
        const char* labelWidth; // nullptr: not looked at
        const char* labelHeight;
    } rows[] = {
        {{Step::uncheck, ids::kAlignmentMarksCheck}, "", "0.00", "0.00", "0.00"},
        {{Step::type, ids::kWidthEdit, "10"}, "", "0.00", "0.00", "0.00"},
        // P = 600, R = 60 lpi x 8 = 480: acos(480 / 600).
        {{Step::type, ids::kPrintResolutionEdit, "600"}, "600", "36.87", nullptr, nullptr},
        // P = R: 1888 columns at R (236 periods of 8), 945 rows: 9.99 x 5.00 cm.
        {{Step::click, ids::kCalculate}, "480.000000", "0.00", "9.99", "5.00"},
        // R = 40 x 8 = 320 with P = 480: 1256 columns x 1.5; the suggestion follows the sheet.
        {{Step::choose, ids::kSheetList, "1"}, "480.000000", "48.19", "9.97", "5.00"},
        {{Step::type, ids::kAngleEdit, "5"}, "480.000000", "5", "9.97", "5.00"},
        {{Step::choose, ids::kSheetList, "0"}, "480.000000", "5", "9.99", "5.00"}, // a typed angle stays
        {{Step::type, ids::kPrintResolutionEdit, "600"}, "600", "36.87", nullptr, nullptr},
        {{Step::type, ids::kPrintResolutionEdit, "0"}, "0", "0.00", "0.00", "0.00"},
    };
    for (const auto& row : rows) {
        apply(row.step);
        SCOPED_TRACE(::testing::Message() << row.step.control << " " << row.step.value);
        EXPECT_EQ(m.text(ids::kPrintResolutionEdit), row.printResolution);
        EXPECT_EQ(m.text(ids::kAngleEdit), row.angle);
        if (row.labelWidth) {
            EXPECT_EQ(m.text(ids::kCanvasWidthLabel), row.labelWidth);
            EXPECT_EQ(m.text(ids::kCanvasHeightLabel), row.labelHeight);
        }
    }
}

TEST_F(MainDialogTest, CanvasSizeFollowsEveryChangeOfTheJob) {
    MainDialogModel& m = start(views({"a.png", "b.png", "c.png", "d.png"}));
    apply({Step::type, ids::kWidthEdit, "10"});
    apply({Step::type, ids::kPrintResolutionEdit, "600"});
    const auto labels = [&] {
        return m.text(ids::kCanvasWidthLabel) + " x " + m.text(ids::kCanvasHeightLabel);
    };
    // The labels and the pixel sizes behind them: a new R keeps the size in cm nearly as it was.
    const auto canvas = [&] {
        const CanvasGeometry& g = m.canvasGeometry();
        return labels() + " cm, " + std::to_string(g.bitmapWidth) + " x " + std::to_string(g.bitmapHeight) +
               " at R, " + std::to_string(g.finalWidth) + " x " + std::to_string(g.finalHeight);
    };
    // Sets all four marks to 2 cm and closes the marks dialog with OK.
    const auto marksOf2Cm = [&] {
        MarksDialog marks = m.marksDialog();
        for (const int edit :
             {ids::kTopMarkEdit, ids::kBottomMarkEdit, ids::kLeftMarkEdit, ids::kRightMarkEdit})
            marks.edited(edit, "2");
        m.closeMarksDialog(marks, true);
    };
    const auto twoCopiesAcross = [&] {
        ArrangementDialog copies = m.arrangementDialog();
        copies.edited(ids::kCopiesAcrossEdit, "2");
        // An ASSERT inside a lambda only returns from the lambda, so on failure the loop goes on
        // with the next change.
        ASSERT_TRUE(m.closeArrangementDialog(copies, true));
    };
    const auto horizontalStrips = [&] {
        FlipSettingsDialog flip = m.flipSettingsDialog();
        flip.horizontalOrientation = true;
        m.closeFlipSettingsDialog(flip, true);
    };
    const struct {
        const char* change;
        // When this is empty, dialog makes the change instead.
        std::optional<Step> step; // a control, or else a dialog
        std::function<void()> dialog;
        bool changesCanvas;
    } changes[] = {
        {"marks of 2 cm", std::nullopt, marksOf2Cm, true},
        {"two copies across", std::nullopt, twoCopiesAcross, true},
        {"image type of 4 pixels", Step{Step::choose, ids::kImageTypeList, "1"}, {}, true},
        {"sheet of 40 lpi", Step{Step::choose, ids::kSheetList, "1"}, {}, true},
        {"flip mode, vertical strips", Step{Step::choose, ids::kModeList, "1"}, {}, false},
        {"horizontal strips", std::nullopt, horizontalStrips, true},
        {"3D mode", Step{Step::choose, ids::kModeList, "0"}, {}, true},
        {"marks off", Step{Step::uncheck, ids::kAlignmentMarksCheck}, {}, true},
        {"canvas rotated by the suggested angle", Step{Step::check, ids::kRotateCanvasCheck}, {}, true},
        {"angle 0", Step{Step::type, ids::kAngleEdit, "0"}, {}, true},
        {"queue cleared", Step{Step::click, ids::kClearQueue}, {}, true},
    };
    // The changes accumulate on one model, and each is compared only with the canvas just before
    // it.
    for (const auto& change : changes) {
        const std::string before = canvas();
        if (change.step)
            apply(*change.step);
        else
            change.dialog();
        EXPECT_EQ(canvas() != before, change.changesCanvas) << change.change << ": " << before;
    }
    // Clearing the queue brings the labels back to zero and the copies across back to 1.
    EXPECT_EQ(labels(), "0.00 x 0.00");
    EXPECT_EQ(m.session().options.copiesAcross, 1); // cleared with the queue
}

TEST_F(MainDialogTest, ButtonsNameTheirDialogsAndOptionsComeBack) {
    MainDialogModel& m = start();
    // In 3D mode Settings names the 3D settings dialog. After the mode list is set to flip, it
    // names the flip settings dialog.
    EXPECT_EQ(m.clicked(ids::kSettings), WindowAction::threeDSettingsDialog);
    ThreeDSettingsDialog threeD = m.threeDSettingsDialog();
    threeD.exposureEdited("1.5");
    // Closing with Cancel leaves the exposure as it was. Closing the same dialog with OK applies
    // the 1.5.
    m.closeThreeDSettingsDialog(threeD, false);
    EXPECT_NE(m.session().options.exposure, 1.5);
    m.closeThreeDSettingsDialog(threeD, true);
    EXPECT_DOUBLE_EQ(m.session().options.exposure, 1.5);

    apply({Step::choose, ids::kModeList, "1"});
    EXPECT_EQ(m.clicked(ids::kSettings), WindowAction::flipSettingsDialog);
    // The blank colour is stored at its own OK, even when the flip dialog is cancelled.
    BlankColourDialog blank = m.blankColourDialog();
    blank.edited(0, "10");
    m.closeBlankColourDialog(blank, true);
    FlipSettingsDialog flip = m.flipSettingsDialog();
    flip.intensityLevel = 0;
    m.closeFlipSettingsDialog(flip, false);
    EXPECT_EQ(m.session().options.blankRed, 10);
    // The cancelled flip dialog keeps the intensity level at 2 instead of the 0 that was set in
    // it.
    EXPECT_EQ(m.session().options.intensityLevel, 2);

    ArrangementDialog copies = m.arrangementDialog();
    copies.edited(ids::kCopiesDownEdit, "0");
    // Zero copies down is refused with message 961, the dialog reports that it stays open, and the
    // option keeps 1.
    EXPECT_FALSE(m.closeArrangementDialog(copies, true)); // refused: the dialog stays open
    EXPECT_EQ(ui.messages.back(), Str(961));
    EXPECT_EQ(m.session().options.copiesDown, 1);

    const std::pair<int, WindowAction> buttons[] = {
        {ids::kMarksSize, WindowAction::marksDialog},
        {ids::kNesting, WindowAction::arrangementDialog},
        {ids::kEditQueue, WindowAction::queueEditor},
        {ids::kOpenSheetDatabase, WindowAction::sheetsEditor},
        {ids::kOpenImageTypeDatabase, WindowAction::imageTypesEditor},
        {ids::kAnimatedGif, WindowAction::animatedGifDialog},
        {ids::kCreateInterlaced, WindowAction::none}, // disabled: no views yet
    };
    for (const auto& [button, action] : buttons)
        EXPECT_EQ(m.clicked(button), action) << button;
    apply({Step::uncheck, ids::kAlignmentMarksCheck});
    // With the marks off, the marks size button does nothing.
    EXPECT_EQ(m.clicked(ids::kMarksSize), WindowAction::none);
}

TEST_F(MainDialogTest, QueueEditorAndDropRefreshTheWindow) {
    MainDialogModel& m = start();
    const fs::path a = view("a.png"), b = view("b.png"), photo = view("photo.JPG");
    writeText(folder / "notes.txt", "notes");

    QueueEditorModel& editor = m.openQueueEditor();
    // The open dialog returns b before a, yet the rows come out a then b.
    ui.openPaths.push_back({b, a});
    editor.add();
    // Closing the editor refreshes everything: the sizes from the first view, the create buttons,
    // the slider range and the preview.
    m.closeQueueEditor();
    EXPECT_EQ(m.viewRows(), (std::vector<ViewRow>{{"1", a.string()}, {"2", b.string()}}));
    EXPECT_EQ(m.text(ids::kWidthEdit), "10.58");
    EXPECT_EQ(m.text(ids::kHeightEdit), "5.29");
    EXPECT_TRUE(m.isEnabled(ids::kCreateInterlaced));
    EXPECT_TRUE(m.isEnabled(ids::kCreateBarrier));
    EXPECT_EQ(m.sliderMaximum(), 2);
    EXPECT_EQ(m.previewBitmap(), viewList().views[0].thumbnail.get());

    // Opened and closed without adding: the size edits keep what was typed; the views
    // are shown again from the first.
    apply({Step::type, ids::kWidthEdit, "20"});
    // The slider is moved off the first view, so the check below can show the reopened editor put
    // it back to 1.
    apply({Step::click, ids::kNextFrame});
    m.openQueueEditor();
    m.closeQueueEditor();
    EXPECT_EQ(m.text(ids::kWidthEdit), "20");
    EXPECT_EQ(m.sliderPosition(), 1);

    ui.messages.clear();
    // None of the three dropped paths gives a message: the text file adds nothing, and only one
    // photo row is added for the two spellings of its name.
    m.filesDropped(
        {(folder / "notes.txt").string(), photo.string(), (folder / "views" / "photo.Jpg").string()});
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(m.viewRows(),
              (std::vector<ViewRow>{{"1", a.string()}, {"2", b.string()}, {"3", photo.string()}}));
    EXPECT_EQ(m.text(ids::kWidthEdit), "10.58");
    EXPECT_EQ(m.sliderMaximum(), 3);
    EXPECT_EQ(m.previewBitmap(), viewList().views[0].thumbnail.get());

    // previewGeneration counts preview refreshes, so an unchanged count shows that a drop adding
    // nothing refreshed nothing.
    const int generation = m.previewGeneration();
    apply({Step::type, ids::kWidthEdit, "20"});
    m.filesDropped({(folder / "notes.txt").string()}); // nothing added: nothing refreshed
    EXPECT_EQ(m.text(ids::kWidthEdit), "20");
    EXPECT_EQ(m.previewGeneration(), generation);
}

TEST_F(MainDialogTest, FailedProjectLoadStillRefreshesTheWindow) {
    const fs::path one = view("one.png");
    MainDialogModel& m = start(views({"a.png", "b.png", "c.png"}));
    // Frame shift, anaglyph and Play are set up so the test can check that a load clears them.
    apply({Step::type, ids::kFrameShiftEdit, "1"});
    apply({Step::check, ids::kAnaglyphCheck});
    apply({Step::check, ids::kPlayCheck});
    ASSERT_TRUE(m.isChecked(ids::kPlayCheck));

    const fs::path project =
        writeProject("p.ini", "[Project file]\r\nImage Type=1\r\n[Views names]\r\n1=\"" + one.string() +
                                  "\"\r\n2=\"" + (folder / "gone.png").string() + "\"\r\n");
    ui.openPaths.push_back({project});
    ui.messages.clear();
    // The load asks for one existing INI file through the open dialog, and the click itself names
    // no dialog.
    EXPECT_EQ(m.clicked(ids::kLoadProject), WindowAction::none);
    ASSERT_EQ(ui.openDialogs.size(), 1u);
    EXPECT_EQ(ui.openDialogs[0].title, "Open project");
    EXPECT_EQ(ui.openDialogs[0].filter, "INI Files|*.INI|");
    EXPECT_TRUE(ui.openDialogs[0].pathMustExist);
    EXPECT_FALSE(ui.openDialogs[0].multipleSelection);
    // The missing view gives one message. The list is replaced by the one view that exists, and
    // the anaglyph and Play boxes are cleared.
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"File not found: " + (folder / "gone.png").string() + "!"});
    EXPECT_EQ(m.viewRows(), (std::vector<ViewRow>{{"1", one.string()}}));
    EXPECT_EQ(m.sliderMaximum(), 1);
    EXPECT_EQ(m.previewBitmap(), viewList().views[0].thumbnail.get());
    EXPECT_FALSE(m.isChecked(ids::kAnaglyphCheck));
    EXPECT_FALSE(m.isChecked(ids::kPlayCheck));
    EXPECT_TRUE(m.isEnabled(ids::kCreateInterlaced));

    // A project with no views section empties the list: there is no preview and the slider falls
    // back to one position.
    const fs::path none = writeProject("none.ini", "[Project file]\r\nImage Type=1\r\n");
    ui.openPaths.push_back({none});
    m.clicked(ids::kLoadProject);
    EXPECT_TRUE(m.viewRows().empty());
    EXPECT_EQ(m.previewBitmap(), nullptr);
    EXPECT_EQ(m.sliderMaximum(), 1);

    // No scripted path is left, so the open dialog cancels. The count of 3 shows it was still
    // asked.
    m.clicked(ids::kLoadProject); // the open dialog cancelled: nothing happens
    EXPECT_EQ(ui.openDialogs.size(), 3u);
}

TEST_F(MainDialogTest, EmptiedDatabaseLeavesEmptyListsAndCreateSaysSo) {
    MainDialogModel& m = start(views({"a.png", "b.png", "c.png", "d.png"}));
    apply({Step::type, ids::kPrintResolutionEdit, "600"});
    const struct {
        int list;
        std::function<void()> emptyIt;
    } databases[] = {
        {ids::kSheetList,
         [&] {
             SheetsEditor editor = m.openSheetsEditor();
             editor.remove(0);
             editor.remove(0);
             m.closeDatabaseEditor(editor); // saved: OK is the default of the question
         }},
        {ids::kImageTypeList,
         [&] {
             ImageTypesEditor editor = m.openImageTypesEditor();
             // Removing index 1 before 0 empties the two-entry image type database.
             editor.remove(1);
             editor.remove(0);
             m.closeDatabaseEditor(editor);
         }},
    };
    for (const auto& database : databases) {
        database.emptyIt();
        EXPECT_TRUE(m.listItems(database.list).empty());
        // An emptied list has no item and stands at position -1.
        EXPECT_EQ(m.listPosition(database.list), -1);
        // The window may still report position 0, and the model must not index the empty database
        // with it.
        m.listChosen(database.list, 0); // a stale position of the window indexes nothing
        ui.messages.clear();
        // Create is refused with message 903 before any save dialog is shown.
        EXPECT_EQ(m.clicked(ids::kCreateInterlaced), WindowAction::none);
        EXPECT_EQ(ui.messages, std::vector<std::string>{Str(903)});
        EXPECT_TRUE(ui.saveDialogs.empty());
    }
    // After both databases are emptied, the job holds sheet 0 and -1 views, and the labels are
    // zero.
    EXPECT_EQ(m.session().job.sheetId, 0);
    EXPECT_EQ(m.session().job.views, -1);
    EXPECT_EQ(m.text(ids::kCanvasWidthLabel), "0.00");
}

// The preview pane never shows a released picture, and every change of the views
// releases the anaglyph frames and stops Play.
TEST_F(MainDialogTest, ChangesOfTheViewsLetGoOfWhatIsShown) {
    const fs::path extra = view("extra.png");
    const fs::path broken = writeProject(
        "broken.ini", "[Project file]\r\nImage Type=2\r\n[Views names]\r\n1=\"" + extra.string() + "\"\r\n");
    const struct {
        const char* change;
        std::function<void(MainDialogModel&)> make;
    } changes[] = {
        {"clear queue", [&](MainDialogModel& m) { m.clicked(ids::kClearQueue); }},
        {"the shown view deleted in the queue editor",
         [&](MainDialogModel& m) {
             QueueEditorModel& editor = m.openQueueEditor();
             EXPECT_EQ(m.previewBitmap(), nullptr); // nothing shown while the editor changes the list
             editor.select(2);
             editor.remove();
             EXPECT_EQ(m.previewBitmap(), nullptr);
             m.closeQueueEditor();
         }},
        {"a view added in the queue editor",
         [&](MainDialogModel& m) {
             ui.openPaths.push_back({extra});
             m.openQueueEditor().add();
             m.closeQueueEditor();
         }},
        {"a drop", [&](MainDialogModel& m) { m.filesDropped({extra.string()}); }},
        {"a failed project load",
         [&](MainDialogModel& m) {
             ui.openPaths.push_back({broken});
             m.clicked(ids::kLoadProject);
         }},
        {"the anaglyph box unchecked",
         [&](MainDialogModel& m) { m.checkToggled(ids::kAnaglyphCheck, false); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        // Each change gets a fresh model, with three views, frame shift 1, anaglyph on, the last
        // frame and Play. The two asserts below check that state before the change.
        MainDialogModel& m = start(views({"a.png", "b.png", "c.png"}));
        apply({Step::type, ids::kFrameShiftEdit, "1"});
        apply({Step::check, ids::kAnaglyphCheck});
        apply({Step::click, ids::kLastFrame});
        apply({Step::check, ids::kPlayCheck});
        ASSERT_EQ(m.sliderMaximum(), 2);
        ASSERT_NE(m.previewBitmap(), nullptr);
        change.make(m);
        EXPECT_FALSE(m.isChecked(ids::kAnaglyphCheck));
        EXPECT_FALSE(m.isChecked(ids::kPlayCheck));
        EXPECT_FALSE(m.playTick());
        const auto& shown = viewList().views;
        // After any change the pane shows the first view's thumbnail, or nothing when no views
        // remain. The slider spans the view count, but never less than 1.
        EXPECT_EQ(m.previewBitmap(), shown.empty() ? nullptr : shown[0].thumbnail.get());
        EXPECT_EQ(m.sliderMaximum(), std::max<int>(1, static_cast<int>(shown.size())));
    }
}

TEST_F(MainDialogTest, PlayRunsOnTheTimerAndUnchecksItself) {
    MainDialogModel& m = start(views({"a.png", "b.png", "c.png"}));
    apply({Step::check, ids::kPlayCheck});
    std::vector<int> positions = {m.sliderPosition()};
    // playTick keeps returning true while Play runs. With three views it sweeps 1, 2, 3, 2, 1,
    // then stops and unchecks Play.
    while (m.playTick())
        positions.push_back(m.sliderPosition());
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 2, 1}));
    EXPECT_FALSE(m.isChecked(ids::kPlayCheck));
    // Slider positions count from 1, so position 3 shows the third view.
    m.sliderMoved(3);
    EXPECT_EQ(m.previewBitmap(), viewList().views[2].thumbnail.get());
}

TEST_F(MainDialogTest, RunsWriteTheNamedFormatEnablePrintAndRefuseEverythingElse) {
    MainDialogModel& m = start(views({"a.png", "b.png", "c.png", "d.png"}));
    apply({Step::uncheck, ids::kAlignmentMarksCheck});
    apply({Step::click, ids::kCalculate});
    apply({Step::choose, ids::kOutputTypeList, "0"}); // "BMP"
    ui.messages.clear();
    // Print before any run only says there is no bitmap.
    EXPECT_EQ(m.clicked(ids::kPrintImage), WindowAction::none);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"No bitmap."});

    // While the run goes on, the window can start nothing and cannot be closed.
    std::vector<bool> busy, createEnabled, closed;
    // Inside each status report of the run, the probe records the model's state and clicks Clear
    // Queue. The four rows left afterwards show that the click was ignored.
    ui.onStatus = [&] {
        busy.push_back(m.busy());
        createEnabled.push_back(m.isEnabled(ids::kCreateInterlaced));
        closed.push_back(m.closeRequested());
        m.clicked(ids::kClearQueue);
    };
    // The save path asks for .tif, but the output list says BMP, so the file is written as
    // out.BMP.
    ui.savePaths.push_back(folder / "out.tif");
    ui.messages.clear();
    EXPECT_EQ(m.clicked(ids::kCreateInterlaced), WindowAction::none);
    ui.onStatus = nullptr;
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0];
    ASSERT_FALSE(busy.empty());
    EXPECT_EQ(busy, std::vector<bool>(busy.size(), true));
    EXPECT_EQ(createEnabled, std::vector<bool>(busy.size(), false));
    EXPECT_EQ(closed, std::vector<bool>(busy.size(), false));
    EXPECT_FALSE(m.busy());
    EXPECT_EQ(m.viewRows().size(), 4u);
    EXPECT_EQ(m.text(ids::kStatusLabel), "Ready");
    // Progress ends at 4, one step for each of the four views.
    EXPECT_EQ(m.progressPosition(), 4);
    // A run does not write the settings file; only closing does.
    EXPECT_FALSE(fs::exists(settingsPath));

    // A BMP file under a BMP name, never TIFF bytes.
    const fs::path print = folder / "out.BMP";
    ASSERT_TRUE(fs::exists(print));
    EXPECT_EQ(FreeImage_GetFileType(print.c_str(), 0), FIF_BMP);
    EXPECT_FALSE(fs::exists(folder / "out.tif"));
    EXPECT_TRUE(m.isEnabled(ids::kPrintImage));
    EXPECT_EQ(m.clicked(ids::kPrintImage), WindowAction::printDialog);

    // The same name again: the person is asked about out.BMP, and No keeps it.
    const auto written = fs::last_write_time(print);
    // A name without extension gets the BMP one, which hits the existing out.BMP and raises
    // question 960. The unchanged write time shows the file was not rewritten.
    ui.savePaths.push_back(folder / "out");
    EXPECT_EQ(m.clicked(ids::kCreateInterlaced), WindowAction::none);
    EXPECT_EQ(ui.questions, std::vector<std::string>{StrFormat(960, print.string().c_str())});
    EXPECT_EQ(fs::last_write_time(print), written);
}

TEST_F(MainDialogTest, BarrierScreenEnablesPrinting) {
    MainDialogModel& m = start(views({"a.png", "b.png", "c.png", "d.png"}));
    apply({Step::click, ids::kCalculate});
    ui.savePaths.push_back(folder / "screen");
    m.clicked(ids::kCreateBarrier);
    // The barrier screen takes the default output type, TIF, which is position 2 of the output
    // list.
    EXPECT_TRUE(fs::exists(folder / "screen.TIF"));
    EXPECT_TRUE(m.isEnabled(ids::kPrintImage));
}

TEST_F(MainDialogTest, ClosingWritesTheSettingsTheNextStartReads) {
    MainDialogModel& m = start();
    apply({Step::type, ids::kPrintResolutionEdit, "600"});
    apply({Step::choose, ids::kSheetList, "1"});
    apply({Step::check, ids::kRotateCanvasCheck});
    apply({Step::type, ids::kAngleEdit, "7.5"});
    apply({Step::choose, ids::kInterpolationList, "2"});
    // closeRequested writes the settings at once, with the real numbers written to six decimals.
    EXPECT_TRUE(m.closeRequested());
    const std::string written = readText(settingsPath);
    for (const char* line : {"Lenticular Type=2\r\n", "Print resolution=600.000000\r\n", "Rotation=1\r\n",
                             "Angle=7.500000\r\n", "Interpolation=2\r\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    m.destroyed();

    ui.messages.clear();
    // With the settings file now present, the next start gives no message and reads back every
    // value, including the rotation that enables the angle edit.
    MainDialogModel& next = start();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(next.text(ids::kPrintResolutionEdit), "600");
    EXPECT_EQ(next.text(ids::kAngleEdit), "7.5");
    EXPECT_EQ(next.listPosition(ids::kSheetList), 1);
    EXPECT_EQ(next.listPosition(ids::kInterpolationList), 2);
    EXPECT_TRUE(next.isEnabled(ids::kAngleEdit));
}

TEST_F(MainDialogTest, HelpOpensThePageOfTheLanguageOrSaysItCannot) {
    MainDialogModel& m = start();
    ui.messages.clear();
    // With no help page beside the program, the opener is never called and one message is shown.
    m.clicked(ids::kHelp); // no page beside the program
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Couldn't launch application!"});
    EXPECT_TRUE(openedPages.empty());
    writeText(folder.programDir() / "help" / "help_eng.htm", "<html></html>");
    m.clicked(ids::kHelp);
    // In English the page is help/help_eng.htm beside the program.
    EXPECT_EQ(openedPages, std::vector<fs::path>{folder.programDir() / "help" / "help_eng.htm"});
    EXPECT_EQ(ui.messages.size(), 1u);
    openerWorks = false;
    // When the opener fails, the page still exists but the same message is shown again.
    m.clicked(ids::kHelp);
    EXPECT_EQ(ui.messages.size(), 2u);
}

} // namespace
} // namespace lenticor
