// SPDX-License-Identifier: MIT
// The queue editor's model: rows and the open dialog of "&Add...".
#include "session/queue_editor.h"

#include "core/strings.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

// The editor is driven through one scripted sequence: a cancelled add, a real add, then select,
// move, remove, invert and clear, with each step checked against the rows it reports.
TEST(QueueEditor, RowsAddAndChangeReports) {
    WorkFolder folder;
    SetLanguage(0);
    // The names are written out of order and in mixed case, so the sorted rows below show the
    // order the editor gives them.
    for (const char* name : {"view10.tif", "view9.tif", "View1.tif"})
        testing::writePicture(folder / name, 40, 20, 8, 100);
    ViewList list;
    list.thumbnailBox = {20, 20};
    JobOptions options;
    ScriptedUi ui;
    QueueEditorModel editor(list, options, ui);
    EXPECT_EQ(QueueEditorModel::ColumnCaptions(), (std::vector<std::string>{"#", "File name"}));

    // No open paths are queued yet, so ScriptedUi records the dialog and returns an empty list,
    // and added() stays false.
    editor.add(); // cancelled: nothing
    ASSERT_EQ(ui.openDialogs.size(), 1u);
    const FileDialogSpec& spec = ui.openDialogs[0];
    EXPECT_EQ(spec.title, "Open image file");
    EXPECT_EQ(spec.filter, "Image files (.bmp;.png;.tif;.jpg)|*.bmp;*.png;*.tif;*.jpg|");
    EXPECT_TRUE(spec.multipleSelection);
    EXPECT_TRUE(spec.fileMustExist);
    EXPECT_TRUE(spec.pathMustExist);
    EXPECT_FALSE(editor.added());

    ui.openPaths.push_back({folder / "view10.tif", folder / "view9.tif", folder / "View1.tif"});
    editor.add();
    EXPECT_TRUE(editor.added());
    EXPECT_EQ(editor.rows(),
              (std::vector<QueueRow>{
                  {"1", "View1.tif", false}, {"2", "view9.tif", false}, {"3", "view10.tif", false}}));
    // Thumbnails fit the box the list was given.
    EXPECT_EQ(FreeImage_GetWidth(list.views[0].thumbnail.get()), 20u);
    // A 40 x 20 picture in a 20 x 20 box keeps its 2:1 shape, so the thumbnail comes out 20 x 10.
    EXPECT_EQ(FreeImage_GetHeight(list.views[0].thumbnail.get()), 10u);

    // Index 2 is the third row, view10.tif. Moving it up puts it at index 1, renumbered "2", and
    // it stays selected.
    editor.select(2);
    editor.moveUp();
    EXPECT_EQ(editor.rows()[1], (QueueRow{"2", "view10.tif", true}));
    editor.deselect();
    // After deselect nothing is current, so remove leaves all 3 rows.
    editor.remove(); // no current entry
    EXPECT_EQ(editor.rows().size(), 3u);
    // Invert reverses View1, view10, view9 into view9, view10, View1, and every row comes out
    // unselected.
    editor.invert();
    EXPECT_EQ(editor.rows(),
              (std::vector<QueueRow>{
                  {"1", "view9.tif", false}, {"2", "view10.tif", false}, {"3", "View1.tif", false}}));
    editor.clear();
    EXPECT_TRUE(editor.rows().empty());
}

} // namespace
} // namespace lenticor
