// SPDX-License-Identifier: MIT
// The queue editor opened from the main window on Qt's offscreen platform: its buttons
// change the rows and the selection shown, and after it closes the window's list,
// slider, preview and size edits follow; deleting the shown view empties the pane; its
// texts in both languages.
#include "ui/queue_dialog.h"

#include "core/strings.h"
#include "editor_fixtures.h"
#include "ui/preview_pane.h"
#include "workspace/databases.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSlider>

namespace lenticor {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class QueueDialogTest : public EditorFixture {
protected:
    QTreeWidget* queueList(QDialog* editor) const { return Child<QTreeWidget>(editor, ids::kQueueList); }
    QImage pane() const { return window->findChild<CPreviewPane*>()->picture(); }
};

// The steps run in order on one editor, each starting from the rows the one before left. For
// example, "add, then sorted" clicks row 0, which is b.png after the invert. The added d.png and
// e.png are then sorted in with the rest, and the selection follows b.png to row 1. "move down on
// the last" clicks e.png in row 4, and the row stays where it is.
TEST_F(QueueDialogTest, ButtonsChangeTheQueueAndTheWindowFollowsAfterwards) {
    open({view("a.png", 10).string(), view("b.png", 20).string(), view("c.png", 30).string()});
    type(ids::kWidthEdit, "20");
    const fs::path d = view("d.png", 40, 600, 300);
    const fs::path e = view("e.png", 50);

    const struct {
        const char* what;
        int button;
        int clickedRow; ///< -1: none clicked before the button
        std::vector<std::string> rows;
        std::vector<int> selected;
    } steps[] = {
        {"move up", ids::kQueueMoveUp, 2, {"1|a.png", "2|c.png", "3|b.png"}, {1}},
        {"duplicate", ids::kQueueDuplicate, -1, {"1|a.png", "2|c.png", "3|c.png", "4|b.png"}, {1}},
        {"delete", ids::kQueueDelete, -1, {"1|a.png", "2|c.png", "3|b.png"}, {}},
        {"delete without a row", ids::kQueueDelete, -1, {"1|a.png", "2|c.png", "3|b.png"}, {}},
        {"invert", ids::kQueueInvert, -1, {"1|b.png", "2|c.png", "3|a.png"}, {}},
        {"add, then sorted", ids::kQueueAdd, 0, {"1|a.png", "2|b.png", "3|c.png", "4|d.png", "5|e.png"}, {1}},
        {"move down on the last",
         ids::kQueueMoveDown,
         4,
         {"1|a.png", "2|b.png", "3|c.png", "4|d.png", "5|e.png"},
         {4}},
    };
    // The paths are queued as e.png before d.png, so the sorted rows after the add step show that
    // adding sorts the whole queue; d.png is 600 x 300 and so does not set the smallest size.
    ui->openPaths.push_back({QString::fromStdString(e.string()), QString::fromStdString(d.string())});
    inDialogOf(ids::kEditQueue, [&](QDialog* editor) {
        QTreeWidget* list = queueList(editor);
        EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"1|a.png", "2|b.png", "3|c.png"}));
        EXPECT_TRUE(SelectedRows(list).empty());
        EXPECT_EQ(list->columnWidth(0), 100);
        EXPECT_FALSE(list->header()->sectionsClickable());
        for (const auto& step : steps) {
            if (step.clickedRow >= 0) ClickRow(list, step.clickedRow);
            ClickIn(editor, step.button);
            EXPECT_EQ(RowTexts(list), step.rows) << step.what;
            EXPECT_EQ(SelectedRows(list), step.selected) << step.what;
        }
        // Only the add step asks for files, so exactly one open dialog was shown, and it allowed
        // picking several files.
        ASSERT_EQ(ui->openDialogs.size(), 1u);
        EXPECT_TRUE(ui->openDialogs[0].multipleSelection);
        // Control 1 closes the editor, so the Esc that inDialogOf sends when a dialog is still
        // visible is not needed here.
        ClickIn(editor, 1); // Cl&ose
        EXPECT_FALSE(editor->isVisible());
    });
    // Each row of the window's list is its number and the full path joined by a space, so the
    // expected rows are built on this prefix.
    const std::string folder = (this->folder / "views").string() + "/";
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"1 " + folder + "a.png", "2 " + folder + "b.png",
                                                     "3 " + folder + "c.png", "4 " + folder + "d.png",
                                                     "5 " + folder + "e.png"}));
    // After closing, the slider covers all five views and is back on frame 1, and the pane shows
    // a.png, written with grey 10.
    EXPECT_EQ(control<QSlider>(ids::kFrameSlider)->maximum(), 5);
    EXPECT_EQ(control<QSlider>(ids::kFrameSlider)->value(), 1);
    EXPECT_EQ(qRed(pane().pixel(0, 0)), 10);
    // Files were added: the edits show the views' size (the smallest, 300 x 150 at 72 dpi).
    EXPECT_EQ(control<QLineEdit>(ids::kWidthEdit)->text(), "10.58");
    EXPECT_TRUE(control<QPushButton>(ids::kCreateBarrier)->isEnabled());

    // The entry selected last is shown selected when the editor opens again; closing
    // with Esc refreshes the window as well.
    inDialogOf(ids::kEditQueue, [&](QDialog* editor) {
        // Row 4 is e.png, the row clicked in the last step of the first opening.
        EXPECT_EQ(SelectedRows(queueList(editor)), std::vector<int>{4});
        ClickIn(editor, ids::kQueueInvert);
    });
    EXPECT_EQ(shownRows().front(), "1 " + folder + "e.png");
    // e.png was written with grey 50, so after the invert the pane shows it as the first frame.
    EXPECT_EQ(qRed(pane().pixel(0, 0)), 50);
    EXPECT_EQ(control<QLineEdit>(ids::kWidthEdit)->text(), "10.58");
}

// For each case the window is opened on the views, stepped to the 1-based frame shownFrame, and
// changed in the editor; the pane must then be empty or show the expected grey.
TEST_F(QueueDialogTest, DeletingTheShownViewEmptiesThePane) {
    const struct {
        const char* what;
        std::vector<std::string> views;
        int shownFrame;
        std::function<void(QDialog*)> change;
        int paneGrey; ///< -1: the pane shows nothing
    } cases[] = {
        {"the only view",
         {"a.png"},
         1,
         [](QDialog* editor) {
             ClickRow(Child<QTreeWidget>(editor, ids::kQueueList), 0);
             ClickIn(editor, ids::kQueueDelete);
         },
         -1},
        {"the shown one of three",
         {"a.png", "b.png", "c.png"},
         3,
         [](QDialog* editor) {
             ClickRow(Child<QTreeWidget>(editor, ids::kQueueList), 2);
             ClickIn(editor, ids::kQueueDelete);
         },
         10},
        {"clear list",
         {"a.png", "b.png", "c.png"},
         2,
         [](QDialog* editor) { ClickIn(editor, ids::kQueueClear); },
         -1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> paths;
        // The views get greys 10, 20 and 30 in list order, so the pane's red value tells which
        // view is shown.
        BYTE grey = 10;
        for (const std::string& name : c.views) {
            paths.push_back(view(name, grey).string());
            grey = static_cast<BYTE>(grey + 10);
        }
        open(paths);
        // Each click moves one frame on from frame 1, so frame 3 takes two clicks.
        for (int frame = 1; frame < c.shownFrame; ++frame)
            click(ids::kNextFrame);
        ASSERT_FALSE(pane().isNull()) << c.what;
        inDialogOf(ids::kEditQueue, c.change);
        EXPECT_EQ(pane().isNull(), c.paneGrey < 0) << c.what;
        if (c.paneGrey >= 0) {
            EXPECT_EQ(qRed(pane().pixel(0, 0)), c.paneGrey) << c.what;
        }
        // When the pane ends up empty every row is gone, otherwise exactly one: 1 - 1 = 0, 3 - 1 =
        // 2 and 3 - 3 = 0 rows for the three cases.
        EXPECT_EQ(shownRows().size(), c.views.size() - (c.paneGrey < 0 ? c.views.size() : 1)) << c.what;
        EXPECT_EQ(control<QSlider>(ids::kFrameSlider)->value(), 1) << c.what;
    }
}

TEST_F(QueueDialogTest, EveryTextComesFromTheTablesInBothLanguages) {
    for (int language : {0, 1}) {
        open({view("a.png").string()}, language);
        std::set<QString> columns;
        // The column captions come from the numbered string entry 129, split at ';'. They are
        // accepted as shown texts besides the rows of the dialog-text table.
        for (const std::string& caption : SplitFields(Str(129), ';'))
            columns.insert(QString::fromStdString(caption));
        inDialogOf(ids::kEditQueue, [&](QDialog* editor) {
            EXPECT_EQ(editor->objectName(), DialogName(ids::kQueueEditorDialog));
            ExpectTextsFromTheTable(*editor, language, columns);
            EXPECT_TRUE(Child<QPushButton>(editor, 1)->isDefault());
            // Control 2 exists in the editor but is not shown.
            EXPECT_TRUE(Child<QPushButton>(editor, 2)->isHidden());
        });
    }
}

} // namespace
} // namespace lenticor
