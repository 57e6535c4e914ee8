// SPDX-License-Identifier: MIT
// The view queue: natural order of names, the drop filter and the editor operations.
#include "workspace/view_names.h"
#include "workspace/view_queue.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

std::vector<std::string> namesOf(const ViewList& list) {
    std::vector<std::string> names;
    for (const bitmapdata& view : list.views)
        names.push_back(view.fileName);
    return names;
}

// aFirst and bFirst are the results with the arguments in each order, so both false means neither
// sorts first. Digit runs compare as numbers (2 before 10), case is ignored, and leading zeros do
// not count. 99999999999 taken modulo 2^32 is 1215752191, which still sorts after 1.
TEST(CompareViewNames, NaturalOrder) {
    const struct {
        std::string a, b;
        bool aFirst, bFirst;
    } cases[] = {
        {"view2.tif", "view10.tif", true, false},
        {"Left.jpg", "left.jpg", false, false},
        {"img01.tif", "img1.tif", false, false},
        {"a1.tif", "a.tif", true, false},
        {"a", "a1", true, false},
        {"1.tif", "a.tif", true, false},
        {"View1.tif", "view9.tif", true, false},
        {"/z/b.tif", "/a/c.tif", true, false},       // only the file names count
        {"x99999999999.tif", "x1.tif", false, true}, // runs beyond 32 bits wrap around
        {"same", "same", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareViewNames(c.a, c.b), c.aFirst) << c.a << " < " << c.b;
        EXPECT_EQ(CompareViewNames(c.b, c.a), c.bFirst) << c.b << " < " << c.a;
    }
}

// Only the last extension counts (a.tif.txt is refused). .JPG, .PNG, .tif and .bmp are accepted,
// while the mixed-case .Jpg and the unlisted .jpeg are refused.
TEST(DropFilter, ExactExtensionsOnly) {
    const struct {
        std::string path;
        bool accepted;
    } cases[] = {{"/p/photo.JPG", true}, {"/p/photo.Jpg", false},   {"/p/notes.txt", false},
                 {"/p/a.jpeg", false},   {"/p/a.tif", true},        {"/p/a.PNG", true},
                 {"/p/a.bmp", true},     {"/p/noextension", false}, {"/p/a.tif.txt", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsDroppableViewFile(c.path), c.accepted) << c.path;
}

// 300 px / 72 dpi = 4.167 in = 10.583 cm and 150 px gives 5.292 cm; both are kept to two decimals.
TEST(ViewSize, EditsGetThePhysicalSizeWithTwoDecimalsWhateverTheLocale) {
    ViewList list;
    list.views.emplace_back();
    list.minViewWidth = 300;  // 10.583 cm at 72 dpi
    list.minViewHeight = 150; // 5.291 cm
    InterlaceJob job;
    ShowPhysicalViewSize(job, list);
    EXPECT_DOUBLE_EQ(job.widthCm, 10.58);
    EXPECT_DOUBLE_EQ(job.heightCm, 5.29);
    ShowPhysicalViewSize(job, ViewList{}); // no views: the edits keep their values
    EXPECT_DOUBLE_EQ(job.widthCm, 10.58);

    // The same values must come out while a locale with a decimal comma is active; the rest of the
    // test is skipped when no such locale exists.
    testing::CommaDecimalLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma installed";
    InterlaceJob german;
    ShowPhysicalViewSize(german, list);
    EXPECT_DOUBLE_EQ(german.widthCm, 10.58);
    EXPECT_DOUBLE_EQ(german.heightCm, 5.29);
}

// Each test writes its pictures in its own work folder, 30 x 20 unless sized otherwise; an editor
// works on the fixture's list and options.
class ViewQueueTest : public ::testing::Test {
protected:
    std::string view(const std::string& name, int width = 30, int height = 20) {
        const auto path = folder / name;
        testing::writePicture(path, width, height, 8, 128);
        return path.string();
    }
    WorkFolder folder;
    ScriptedUi ui;
    ViewList list;
    JobOptions options;
};

TEST_F(ViewQueueTest, DroppingAddsOnlyAcceptedFilesInNameOrder) {
    const std::string jpg = view("photo.JPG");
    const std::string mixed = view("photo.Jpg");
    const std::string second = view("b2.png");
    // Two of the four paths are accepted. notes.txt is never written and photo.Jpg is refused, and
    // b2.png comes first although it was given last.
    EXPECT_EQ(DropViewFiles(list, {mixed, jpg, (folder / "notes.txt").string(), second}, ui), 2);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"b2.png", "photo.JPG"}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ViewQueueTest, AddSortsMovesAndInvertsLast) {
    ViewQueueEditor editor(list, options);
    editor.addFiles({view("view10.tif"), view("view9.tif"), view("View1.tif")}, ui);
    EXPECT_TRUE(editor.added());
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"View1.tif", "view9.tif", "view10.tif"}));
    // After adding, no entry is current.
    EXPECT_EQ(editor.current(), -1);

    editor.moveUp(); // no current entry: nothing
    editor.select(0);
    editor.moveUp(); // first stays first
    EXPECT_EQ(namesOf(list)[0], "View1.tif");
    // Moving down swaps View1.tif with the next entry, and the current index follows it to 1.
    editor.moveDown();
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"view9.tif", "View1.tif", "view10.tif"}));
    EXPECT_EQ(editor.current(), 1);
    editor.moveDown();
    editor.moveDown(); // last stays last
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"view9.tif", "view10.tif", "View1.tif"}));
    EXPECT_EQ(editor.current(), 2);

    // Inverting reverses the list and the current index follows its entry, from 2 to 0.
    editor.invert();
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"View1.tif", "view10.tif", "view9.tif"}));
    EXPECT_EQ(editor.current(), 0);
    editor.invert();
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"view9.tif", "view10.tif", "View1.tif"}));

    // Adding sorts the whole list again, so the order the inverts left is lost.
    editor.addFiles({view("view2.tif")}, ui);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"View1.tif", "view2.tif", "view9.tif", "view10.tif"}));
}

TEST_F(ViewQueueTest, DuplicateDeleteAndClear) {
    ViewQueueEditor editor(list, options);
    // The missing file is reported once and skipped; the two others are added in name order.
    editor.addFiles({view("b.tif", 50, 40), view("a.tif", 30, 20), (folder / "missing.tif").string()}, ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "File not found: " + (folder / "missing.tif").string() + "!");
    ASSERT_EQ(list.views.size(), 2u);

    editor.select(0);
    // The copy goes right after the original. It is not selected, has the same width and gets its
    // own thumbnail, while the original stays current.
    editor.duplicate();
    ASSERT_EQ(list.views.size(), 3u);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a.tif", "a.tif", "b.tif"}));
    EXPECT_EQ(list.views[1].selected, 0);
    EXPECT_EQ(list.views[1].width, 30);
    EXPECT_TRUE(list.views[1].thumbnail);
    EXPECT_NE(list.views[1].thumbnail.get(), list.views[0].thumbnail.get());
    EXPECT_EQ(editor.current(), 0);

    // Deleting the narrowest view leaves the minimum view width as it was.
    editor.remove();
    // After the first remove nothing is current, so the second a.tif has to be selected again
    // before it can be removed.
    editor.select(0);
    editor.remove();
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"b.tif"}));
    EXPECT_EQ(list.minViewWidth, 30);
    EXPECT_EQ(editor.current(), -1);
    editor.remove(); // no current entry: nothing
    EXPECT_EQ(list.views.size(), 1u);

    // The selected row loses its selection: no current entry and no flag left behind,
    // so the buttons that need one do nothing and the next opening selects no row.
    editor.select(0);
    editor.deselect();
    EXPECT_EQ(editor.current(), -1);
    EXPECT_EQ(list.views[0].selected, 0);
    editor.remove();
    EXPECT_EQ(list.views.size(), 1u);
    EXPECT_EQ(ViewQueueEditor(list, options).current(), -1);

    // Clearing resets copies across and down to 1 and both smallest sizes to kNoViewSize.
    options.copiesAcross = 3;
    options.copiesDown = 2;
    editor.clear();
    EXPECT_TRUE(list.views.empty());
    EXPECT_EQ(list.minViewWidth, kNoViewSize);
    EXPECT_EQ(list.minViewHeight, kNoViewSize);
    EXPECT_EQ(options.copiesAcross, 1);
    EXPECT_EQ(options.copiesDown, 1);
}

} // namespace
} // namespace lenticor
