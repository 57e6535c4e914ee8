// SPDX-License-Identifier: MIT
// The model of the animation-object dialog: every frame command keeps the masks, depth
// records and frame count in step with the frames, Add stops at 300 frames, the enable
// rules follow the frames, and the model says whether anything changed.
#include "session/animation_object_model.h"

#include "animation_frames.h"
#include "scripted_ui.h"
#include "session/control_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::animationOf;
using testing::framesAligned;
using testing::ScriptedUi;

// Each case starts from frames "c a b" with one row selected, runs a single command, then compares
// the frame string and the selection afterward. The selection follows the frame it was on. Up at 1
// moves "a" to 0 and Down at 1 moves it to 2. After Sort or Invert Order the formerly selected "c"
// ends at index 2. Deleting the last row leaves the selection on the new last row, 1, and Clear
// All leaves -1.
TEST(AnimationObjectModel, EveryFrameCommandKeepsMasksAndDepthsWithTheirFrames) {
    struct Case {
        int command;
        int selection;
        const char* frames; // after the command
        int selectionAfter;
    };
    const Case cases[] = {
        {ids::kDelete, 1, "c b", 1},        {ids::kDelete, 2, "c a", 1},         {ids::kUp, 1, "a c b", 0},
        {ids::kDown, 1, "c b a", 2},        {ids::kDuplicate, 0, "c +c a b", 1}, {ids::kSort, 0, "a b c", 2},
        {ids::kInvertOrder, 0, "b a c", 2}, {ids::kClearAll, 1, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case builds a fresh animation, so no command sees another case's result.
        ImageEntry animation = animationOf({"c", "a", "b"});
        AnimationObjectModel model(animation, false);
        model.select(c.selection);
        // changed() stays false after construction and select alone, and turns true once a command
        // has run. runCommand returns true for these enabled commands.
        EXPECT_FALSE(model.changed());
        EXPECT_TRUE(model.runCommand(c.command));
        EXPECT_TRUE(model.changed());
        EXPECT_EQ(framesAligned(animation), c.frames);
        EXPECT_EQ(model.frames().selection(), c.selectionAfter);
    }
}

TEST(AnimationObjectModel, AddInsertsAfterTheSelectionAndStopsAt300Frames) {
    ImageEntry animation = animationOf({"c", "a"});
    AnimationObjectModel model(animation, true);
    // With "c" selected, the two picked files go in right after it and read back as "+y +x". The
    // selection moves to index 2, the frame from x.
    model.select(0);
    ScriptedUi ui;
    ui.openPathLists.push_back({"/f/x.tif", "/f/y.tif"});
    EXPECT_EQ(model.addFrames(ui), 2);
    EXPECT_TRUE(model.changed());
    ASSERT_EQ(ui.openDialogs.size(), 1u);
    EXPECT_EQ(ui.openDialogs[0].filterIndex, 1) << "\"Graphic Files\" of filter 186";
    EXPECT_EQ(framesAligned(animation), "c +y +x a");
    EXPECT_EQ(model.frames().selection(), 2);

    // Four frames are already in the list, so of 400 offered paths only kMaxListEntries - 4 are
    // added. The count lands exactly on the limit, with one mask and one depth record per frame.
    std::vector<std::filesystem::path> many;
    for (int i = 0; i < 400; ++i)
        many.push_back("/f/n" + std::to_string(i) + ".tif");
    ui.openPathLists.push_back(many);
    EXPECT_EQ(model.addFrames(ui), kMaxListEntries - 4);
    EXPECT_EQ(animation.layerCount, kMaxListEntries);
    EXPECT_EQ(animation.layerMasks.size(), animation.layers.size());
    EXPECT_EQ(animation.layerDepths.size(), animation.layers.size());
    // At the limit Add is disabled, and Duplicate runs without adding a frame.
    EXPECT_FALSE(model.enabled(ids::kAdd));
    model.runCommand(ids::kDuplicate);
    EXPECT_EQ(animation.layerCount, kMaxListEntries) << "Duplicate does not pass the limit either";
    // The queued path list is never asked for: addFrames returns 0 before any dialog, so
    // openDialogs stays at the two earlier ones.
    ui.openPathLists.push_back({"/f/z.tif"});
    EXPECT_EQ(model.addFrames(ui), 0);
    EXPECT_EQ(ui.openDialogs.size(), 2u) << "a full list opens no dialog";
}

// The enabled ids are collected in buttonIds() order, so each expected list must follow that order
// too. With no frames only Add is on, and one frame adds the single-frame commands. Two frames add
// Sort and Invert Order, plus only the move the selection can make: Down at 0 or Up at 1.
TEST(AnimationObjectModel, ButtonsFollowTheFramesAndNothingChangesWithoutACommand) {
    struct Case {
        std::vector<std::string> frames;
        int selection;
        std::vector<int> enabled;
    };
    const Case cases[] = {
        {{}, -1, {ids::kAdd}},
        {{"a"},
         0,
         {ids::kAdd, ids::kDelete, ids::kDuplicate, ids::kFileInfo, ids::kClearAll, ids::kTransparency}},
        {{"a", "b"},
         0,
         {ids::kAdd, ids::kDelete, ids::kDown, ids::kDuplicate, ids::kSort, ids::kInvertOrder, ids::kFileInfo,
          ids::kClearAll, ids::kTransparency}},
        {{"a", "b"},
         1,
         {ids::kAdd, ids::kDelete, ids::kUp, ids::kDuplicate, ids::kSort, ids::kInvertOrder, ids::kFileInfo,
          ids::kClearAll, ids::kTransparency}},
    };
    for (const Case& c : cases) {
        ImageEntry animation = animationOf(c.frames);
        AnimationObjectModel model(animation, false);
        model.select(c.selection);
        std::vector<int> enabled;
        for (const int id : AnimationObjectModel::buttonIds())
            if (model.enabled(id)) enabled.push_back(id);
        EXPECT_EQ(enabled, c.enabled) << c.frames.size() << " frames, selection " << c.selection;
        // The main list's own commands are not the frames'.
        for (const int id : {ids::kNewImage, ids::kInsertAnim, ids::kProcess}) {
            // These ids are never enabled or run here, and trying them leaves changed() false.
            EXPECT_FALSE(model.enabled(id)) << id;
            EXPECT_FALSE(model.runCommand(id)) << id;
        }
        EXPECT_FALSE(model.changed());
    }

    ImageEntry animation = animationOf({"a", "b"});
    AnimationObjectModel model(animation, false);
    // Without select the model has no selected frame, so Up is refused.
    EXPECT_EQ(model.selectedFrame(), nullptr);
    EXPECT_FALSE(model.runCommand(ids::kUp)) << "Up is disabled without a selection";
    // A ScriptedUi with no queued path list answers the open dialog as Cancel.
    ScriptedUi ui;
    EXPECT_EQ(model.addFrames(ui), 0) << "Cancel adds nothing";
    EXPECT_FALSE(model.changed());
    model.select(1);
    // selectedFrame points into the caller's animation, at the same layer object.
    EXPECT_EQ(model.selectedFrame(), &animation.layers[1]);
    // framesEdited alone sets changed(), with no command run.
    model.framesEdited();
    EXPECT_TRUE(model.changed());
}

} // namespace
} // namespace lumivex
