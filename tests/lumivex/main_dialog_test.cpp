// SPDX-License-Identifier: MIT
// The main dialog's model: the result of a run and what discards it, drops of projects
// and pictures, Add's dialog, Clear All, and the title and buttons by mode.
#include "engine/process_dialogs.h"
#include "flip_fixtures.h"
#include "io/language.h"
#include "project/project_file.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "session/main_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// Collects each entry's name in list order, so a test can compare the whole list, order included,
// against one expected vector.
std::vector<std::string> listNames(MainDialogModel& model) {
    std::vector<std::string> names;
    for (const auto& entry : model.entries())
        names.push_back(entry.name);
    return names;
}

// A flip job whose run keeps its output for Save.
Session flipSession() {
    Session session;
    session.working = testing::inMemoryFlipSettings();
    // Autosave set to 0 is what keeps the output in memory, so Save and Print become enabled after
    // a run.
    session.working.autoSave = 0;
    return session;
}

// Each case starts fresh: three pictures are dropped, a run leaves a result, and then one change
// is applied. Selecting the row that is already selected keeps the result. Moving the selection,
// clearing it, Sort, Up and Delete all discard it.
TEST(MainDialog, AnyChangeOfTheListOrItsSelectionDiscardsTheResult) {
    struct Case {
        const char* what;
        std::function<void(MainDialogModel&)> change;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"nothing", [](MainDialogModel&) {}, true},
        {"the same line selected again", [](MainDialogModel& m) { m.select(m.list().selection()); }, true},
        {"another line selected", [](MainDialogModel& m) { m.select(0); }, false},
        {"nothing selected", [](MainDialogModel& m) { m.select(-1); }, false},
        {"Sort", [](MainDialogModel& m) { m.runListCommand(ids::kSort); }, false},
        {"Up", [](MainDialogModel& m) { m.runListCommand(ids::kUp); }, false},
        {"Delete", [](MainDialogModel& m) { m.runListCommand(ids::kDelete); }, false},
    };
    TempFolder folder;
    const auto pictures = testing::markedPicturePaths(folder, {16, 16, 16});
    // A new UI and model for each case, so a result or selection from one case cannot reach the
    // next.
    for (const auto& c : cases) {
        ScriptedUi ui;
        MainDialogModel model(flipSession());
        model.drop(pictures, ui);
        // Dropping three pictures into an empty list leaves the selection on row 2. The "same line
        // selected again" case reselects this row.
        ASSERT_EQ(model.list().selection(), 2);
        HeadlessProcessDialogs dialogs(ui);
        ASSERT_EQ(model.process(ui, dialogs), 0) << c.what;
        ASSERT_TRUE(model.enabled(ids::kSave)) << c.what;
        c.change(model);
        EXPECT_EQ(model.enabled(ids::kSave), c.kept) << c.what;
        EXPECT_EQ(model.enabled(ids::kPrint), c.kept) << c.what;
        // The result pointer is tested with the Save and Print states, so the buttons and the
        // stored result must agree.
        EXPECT_EQ(model.results().result() != nullptr, c.kept) << c.what;
    }
}

TEST(MainDialog, SaveWritesTheResultThroughTheSaveDialog) {
    TempFolder folder;
    ScriptedUi ui;
    MainDialogModel model(flipSession());
    model.drop(testing::markedPicturePaths(folder, {16, 16}), ui);
    HeadlessProcessDialogs dialogs(ui);
    ASSERT_EQ(model.process(ui, dialogs), 0);
    // The path is queued before save(), so the scripted save dialog answers with it.
    ui.savePaths.push_back(folder / "print.tif");
    EXPECT_TRUE(model.save(ui));
    ASSERT_EQ(ui.saveDialogs.size(), 1u);
    // The save dialog's filter must be language string 106.
    EXPECT_EQ(ui.saveDialogs[0].filter, LangString(106));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "print.tif"));
}

TEST(MainDialog, ADropHoldingAProjectOpensItAndInsertsNothingElse) {
    TempFolder folder;
    const auto pictures = testing::markedPicturePaths(folder, {16, 16, 16, 16});
    std::vector<ImageEntry> projectEntries;
    projectEntries.emplace_back(pictures[2].string());
    projectEntries.emplace_back(pictures[3].string());
    // Any name: a project is told by its signature.
    const auto project = folder / "project.data";
    std::ofstream(project, std::ios::binary)
        << projectBytes(testing::smallFlipSettings(), projectEntries, 1, project);

    ScriptedUi ui;
    MainDialogModel model(flipSession());
    // One picture goes in first, so the list is not empty when the project replaces it.
    EXPECT_EQ(model.drop({pictures[0]}, ui).inserted, 1);
    // Pictures on both sides of the project are ignored. The list becomes exactly the project's
    // two entries.
    const DropOutcome outcome = model.drop({pictures[1], project, pictures[0]}, ui);
    EXPECT_TRUE(outcome.projectOpened);
    EXPECT_EQ(outcome.inserted, 0);
    EXPECT_EQ(listNames(model), (std::vector<std::string>{pictures[2].string(), pictures[3].string()}));
    EXPECT_EQ(model.list().selection(), 1);
    EXPECT_EQ(model.session().currentProject, project);

    // Pictures go after the selection, the last one dropped first.
    model.select(0);
    EXPECT_EQ(model.drop({pictures[0], pictures[1]}, ui).inserted, 2);
    EXPECT_EQ(listNames(model), (std::vector<std::string>{pictures[2].string(), pictures[1].string(),
                                                          pictures[0].string(), pictures[3].string()}));
    EXPECT_EQ(model.list().selection(), 2);

    // Clear All empties the list and forgets the current project without showing any message.
    model.runListCommand(ids::kClearAll);
    EXPECT_EQ(model.list().count(), 0);
    EXPECT_TRUE(model.session().currentProject.empty());
    EXPECT_TRUE(ui.messages.empty());

    // Near the limit the selection moves by the files inserted, not by those dropped.
    model.drop(std::vector<std::filesystem::path>(kMaxListEntries - 1, pictures[0]), ui);
    model.select(0);
    // Of the three dropped files only one fits. The selection moves from 0 to 1, not to 3, and the
    // row that lands is pictures[1].
    EXPECT_EQ(model.drop({pictures[1], pictures[2], pictures[3]}, ui).inserted, 1);
    EXPECT_EQ(model.list().count(), kMaxListEntries);
    EXPECT_EQ(model.list().selection(), 1);
    EXPECT_EQ(model.entries()[1].name, pictures[1].string());
}

// The dialog returns a path that was never created, and it is still added. With the queue empty,
// the next call acts as Cancel and returns 0.
TEST(MainDialog, AddOffersGraphicFilesFromTheFileList) {
    TempFolder folder;
    ScriptedUi ui;
    MainDialogModel model(flipSession());
    ui.openPaths.push_back(folder / "a.tif");
    EXPECT_EQ(model.addFiles(ui), 1);
    ASSERT_EQ(ui.openDialogs.size(), 1u);
    EXPECT_EQ(ui.openDialogs[0].filter, LangString(186));
    EXPECT_EQ(ui.openDialogs[0].filterIndex, 1);
    EXPECT_EQ(listNames(model), (std::vector<std::string>{(folder / "a.tif").string()}));
    EXPECT_EQ(model.addFiles(ui), 0) << "Cancel adds nothing";
}

// Modes 1 and 17 give the Lumivex title, 2 and 18 Grillex, and 16 Stratix. Only 16, 17 and 18 show
// the three 3D controls. Add is visible in every mode.
TEST(MainDialog, TitleAndThreeDButtonsFollowTheMode) {
    struct Case {
        int mode;
        std::string title;
        bool threeD;
    };
    const std::vector<Case> cases = {
        {1, "Lumivex! 4.3    10/15/20/30/40/50/60", false},
        {2, "Grillex! 4.3    10/15/20/30/40/50/60", false},
        {17, "Lumivex! 4.3    10/15/20/30/40/50/60", true},
        {18, "Grillex! 4.3    10/15/20/30/40/50/60", true},
        {16, "Stratix! 4.3    10/15/20/30/40/50/60", true},
    };
    for (const auto& c : cases) {
        Session session;
        session.working.modeFlags = static_cast<std::int16_t>(c.mode);
        // The model is const here, so windowTitle() and visible() must work on a const model.
        const MainDialogModel model(std::move(session));
        EXPECT_EQ(model.windowTitle(), c.title) << c.mode;
        for (const int id : {ids::kNewImage, ids::kInsertAnim, ids::kTransparency})
            EXPECT_EQ(model.visible(id), c.threeD) << c.mode << " control " << id;
        EXPECT_TRUE(model.visible(ids::kAdd));
    }
}

} // namespace
} // namespace lumivex
