// SPDX-License-Identifier: MIT
// The file list: where added entries go and which is selected after, the limit of 300,
// the exchange sort, the display lines, the enable rules after each command, and the
// frame list of an animation object whose masks and depth records stay in step.
#include "session/file_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lumivex {
namespace {

// The list recognises these exact texts as a 3D separator and an animation object, and the tests
// compare names against them as plain text.
const std::string kSeparator = "*** New 3D Image ***";
const std::string kAnimation = "/// 3D Animation Object (double click to expand) ///";

// Each entry is built from its name alone, with every other field left as the constructor sets it.
std::vector<ImageEntry> entriesNamed(const std::vector<std::string>& names) {
    std::vector<ImageEntry> entries;
    for (const auto& name : names)
        entries.emplace_back(name);
    return entries;
}

std::vector<std::string> namesOf(const std::vector<ImageEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    return names;
}

// The names are distinct paths "/pictures/0.tif" upward, used to fill the list up to its limit.
std::vector<std::string> numberedNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("/pictures/" + std::to_string(i) + ".tif");
    return names;
}

TEST(FileList, AddedFilesGoAfterTheSelectionInReverseOrder) {
    struct Case {
        int selection;
        std::vector<std::string> added;
        std::vector<std::string> list;
        int selectionAfter;
    };
    // Added names go right after the selection, last name first, and the selection moves to the
    // last one placed. With selection 1, adding A, B and C gives C, B, A at indices 2 to 4, and A
    // at index 4 becomes selected. With no selection the block goes to the front, and an empty add
    // changes nothing.
    const std::vector<Case> cases = {
        {1, {"A", "B", "C"}, {"1", "2", "C", "B", "A", "3", "4"}, 4},
        {-1, {"A", "B"}, {"B", "A", "1", "2", "3", "4"}, 1},
        {3, {"A"}, {"1", "2", "3", "4", "A"}, 4},
        {0, {}, {"1", "2", "3", "4"}, 0},
    };
    for (const auto& c : cases) {
        auto entries = entriesNamed({"1", "2", "3", "4"});
        FileList list(entries);
        list.select(c.selection);
        // The return value is the number of entries actually inserted.
        EXPECT_EQ(list.insertAfterSelection(c.added), static_cast<int>(c.added.size()));
        EXPECT_EQ(namesOf(entries), c.list) << "selection " << c.selection;
        EXPECT_EQ(list.selection(), c.selectionAfter) << "selection " << c.selection;
    }
}

TEST(FileList, EveryCommandThatAddsStopsAt300) {
    auto entries = entriesNamed(numberedNames(299));
    FileList list(entries);
    list.select(10);
    // With 299 entries only one of the three names fits. /a.tif lands at index 11, right after the
    // selection, and becomes the selected entry.
    EXPECT_EQ(list.insertAfterSelection({"/a.tif", "/b.tif", "/c.tif"}), 1);
    ASSERT_EQ(list.count(), 300);
    EXPECT_EQ(entries[11].name, "/a.tif");
    EXPECT_EQ(list.selection(), 11);

    // Once the list is full, every command that adds entries leaves both the count and the
    // selection unchanged.
    const std::vector<std::pair<const char*, std::function<void()>>> adders = {
        {"Add", [&] { list.insertAfterSelection({"/d.tif"}); }},
        {"Duplicate", [&] { list.duplicate(); }},
        {"New Image", [&] { list.insertNewImage(); }},
        {"Insert Anim", [&] { list.insertAnimation(); }},
    };
    for (const auto& [name, add] : adders) {
        add();
        EXPECT_EQ(list.count(), 300) << name;
        EXPECT_EQ(list.selection(), 11) << name;
    }
}

TEST(FileList, SortIsTheExchangeSortByNameAfterTheLastSeparatorIgnoringCase) {
    struct Case {
        const char* what;
        std::vector<std::string> list;
        int selected;
        std::vector<std::string> sorted;
        int selectedAfter;
    };
    // The first case compares only the file name after the last '/' without case, so "a.TIF" and
    // "A.tif" tie and keep their order. The selection follows /d/x/b.tif from index 0 to index 2.
    const std::vector<Case> cases = {
        {"equal names without case keep their order",
         {"/d/x/b.tif", "/c/a.TIF", "/e/y/A.tif"},
         0,
         {"/c/a.TIF", "/e/y/A.tif", "/d/x/b.tif"},
         2},
        {"separators and objects by their whole text",
         {kSeparator, "/x/b.tif", kAnimation, "/y/a.tif"},
         1,
         {kSeparator, kAnimation, "/y/a.tif", "/x/b.tif"},
         3},
        // Exchanging the first with a later entry carries it past its equal: not stable.
        {"equal names can change places",
         {"/1/b.tif", "/2/B.tif", "/3/a.tif"},
         1,
         {"/3/a.tif", "/2/B.tif", "/1/b.tif"},
         1},
        {"nothing selected", {"/b.tif", "/a.tif"}, -1, {"/a.tif", "/b.tif"}, -1},
    };
    for (const auto& c : cases) {
        auto entries = entriesNamed(c.list);
        FileList list(entries);
        list.select(c.selected);
        list.sort();
        EXPECT_EQ(namesOf(entries), c.sorted) << c.what;
        EXPECT_EQ(list.selection(), c.selectedAfter) << c.what;
    }
}

TEST(FileList, NamesOf48CharactersOrMoreShowTheLongestTailShorterThan48) {
    struct Case {
        std::string name;
        std::string shown;
    };
    // The string is 17 characters of path plus 30 'x', which makes 47.
    const std::string fortySeven = "/pictures/summer/" + std::string(30, 'x'); // 47 characters
    // When a name is 48 characters or longer, it shows "..." followed by the longest tail that
    // starts at a '/' and has fewer than 48 characters.
    // "/Lenticular/Projects/Summer/Set01/View_0001.tif" is 47 characters, while the next longer
    // tail from "/Images" is 54. When no tail is short enough, the tail from the last '/' is shown
    // anyway. A name without '/' and the animation text are shown whole.
    const std::vector<Case> cases = {
        {"/C/Images/Lenticular/Projects/Summer/Set01/View_0001.tif",
         ".../Lenticular/Projects/Summer/Set01/View_0001.tif"},
        {fortySeven, fortySeven},
        {fortySeven + "y", ".../summer/" + std::string(30, 'x') + "y"},
        {"/a/" + std::string(50, 'n') + ".tif", ".../" + std::string(50, 'n') + ".tif"},
        {std::string(60, 'n'), std::string(60, 'n')},
        {kAnimation, kAnimation},
        // 47 characters, more bytes: the list shows characters.
        {"/bilder/" + std::string(20, 'a') + "\xc3\xa4\xc3\xb6\xc3\xbc" + std::string(16, 'b'),
         "/bilder/" + std::string(20, 'a') + "\xc3\xa4\xc3\xb6\xc3\xbc" + std::string(16, 'b')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayName(c.name), c.shown) << c.name;
}

TEST(FileList, LinesAreNumberedAndA3dListStartsWithTheBackground) {
    auto entries = entriesNamed({"/p/a.tif", kSeparator, "/p/b.tif"});
    const FileList list(entries);
    // Each line is the 1-based number, a tab and the display name. In a 3D list the first line is
    // labelled "back" instead of 1.
    EXPECT_EQ(list.displayLines(false),
              (std::vector<std::string>{"1\t/p/a.tif", "2\t" + kSeparator, "3\t/p/b.tif"}));
    EXPECT_EQ(list.displayLines(true),
              (std::vector<std::string>{"back\t/p/a.tif", "2\t" + kSeparator, "3\t/p/b.tif"}));
}

// The words of a blank-separated list, in any order.
std::set<std::string> words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The names of the enabled buttons.
std::set<std::string> enabledButtons(const ListButtons& b) {
    // Each flag is paired with the word a step uses for it. Only the names of flags that are on
    // are collected.
    const std::pair<bool, const char*> flags[] = {
        {b.add, "add"},         {b.remove, "delete"},   {b.up, "up"},           {b.down, "down"},
        {b.duplicate, "dup"},   {b.sort, "sort"},       {b.invert, "invert"},   {b.fileInfo, "info"},
        {b.clearAll, "clear"},  {b.newImage, "new"},    {b.insertAnim, "anim"}, {b.transparency, "transp"},
        {b.process, "process"}, {b.calcOutput, "calc"},
    };
    std::set<std::string> names;
    for (const auto& [on, name] : flags)
        if (on) names.insert(name);
    return names;
}

TEST(FileList, ButtonsFollowCountAndSelectionAfterEveryCommand) {
    std::vector<ImageEntry> entries;
    FileList list(entries);
    // Compared with a single entry, two or more entries add sort, invert and process and lose
    // nothing else. Add, new and anim depend on the selection and on the limit, so the steps list
    // them separately.
    const std::string one = "add delete dup info clear new anim transp calc";
    const std::string many = "delete dup sort invert info clear transp process calc";
    struct Step {
        const char* command;
        std::function<void()> run;
        std::string enabled;
    };
    // The steps run in order on one list, so each expected set depends on the state the earlier
    // steps left. Up needs a selection that is not first, and down needs one that is not last.
    // With nothing selected, New Image turns off and Down stays on.
    const std::vector<Step> steps = {
        {"empty", [] {}, "add anim"},
        {"Add one", [&] { list.insertAfterSelection({"/p/a.tif"}); }, one},
        {"Add another (last selected)", [&] { list.insertAfterSelection({"/p/b.tif"}); },
         "add up " + many + " new anim"},
        {"Up (first selected)", [&] { list.moveUp(); }, "add down " + many + " new anim"},
        {"Down", [&] { list.moveDown(); }, "add up " + many + " new anim"},
        {"Duplicate", [&] { list.duplicate(); }, "add up " + many + " new anim"},
        {"Sort", [&] { list.sort(); }, "add up " + many + " new anim"},
        {"Invert Order (first selected)", [&] { list.invert(); }, "add down " + many + " new anim"},
        {"New Image", [&] { list.insertNewImage(); }, "add up down " + many + " new anim"},
        {"Insert Anim", [&] { list.insertAnimation(); }, "add up down " + many + " new anim"},
        {"nothing selected", [&] { list.select(-1); }, "add down " + many + " anim"},
        {"Delete without a selection", [&] { list.deleteSelected(); }, "add down " + many + " anim"},
        {"Delete the last",
         [&] {
             list.select(list.count() - 1);
             list.deleteSelected();
         },
         "add up " + many + " new anim"},
        {"Clear All", [&] { list.clear(); }, "add anim"},
        {"full", [&] { list.insertAfterSelection(numberedNames(300)); }, "up " + many},
    };
    for (const auto& step : steps) {
        step.run();
        EXPECT_EQ(enabledButtons(list.buttons()), words(step.enabled)) << step.command;
    }
}

TEST(FileList, DeleteKeepsTheIndexOrMovesToTheNewLast) {
    struct Case {
        int selected;
        std::vector<std::string> left;
        int selectedAfter;
    };
    // Deleting in the middle keeps the same index, which now holds the next entry. Deleting the
    // last entry moves the selection to the new last one, and with nothing selected no entry is
    // deleted.
    const std::vector<Case> cases = {
        {1, {"a", "c"}, 1},
        {2, {"a", "b"}, 1},
        {-1, {"a", "b", "c"}, -1},
    };
    for (const auto& c : cases) {
        auto entries = entriesNamed({"a", "b", "c"});
        FileList list(entries);
        list.select(c.selected);
        list.deleteSelected();
        EXPECT_EQ(namesOf(entries), c.left);
        EXPECT_EQ(list.selection(), c.selectedAfter);
    }
    auto single = entriesNamed({"a"});
    FileList list(single);
    list.select(0);
    list.deleteSelected();
    // Removing the only entry leaves nothing to select, so the selection becomes -1.
    EXPECT_EQ(list.selection(), -1);
}

TEST(FileList, DuplicateCopiesTheNameOnly) {
    auto entries = entriesNamed({"/p/a.tif", kAnimation});
    entries[0].depth = 400;
    entries[0].cropped = 1;
    entries[1].layers = entriesNamed({"/p/f1.tif", "/p/f2.tif"});
    entries[1].layerCount = 2;
    FileList list(entries);
    // After the first duplicate the list reads a, a, animation, so index 2 is the animation
    // object. Its copy takes the name but neither its frames nor its frame count.
    for (const int index : {0, 2}) {
        list.select(index);
        list.duplicate();
        ASSERT_EQ(list.selection(), index + 1);
        const ImageEntry& copy = entries[index + 1];
        EXPECT_EQ(copy.name, entries[index].name);
        EXPECT_EQ(copy.depth, 0);
        EXPECT_EQ(copy.cropped, 0);
        EXPECT_TRUE(copy.layers.empty());
        EXPECT_EQ(copy.layerCount, 0);
    }
}

TEST(FileList, InvertMirrorsTheSelection) {
    auto entries = entriesNamed({"a", "b", "c", "d"});
    FileList list(entries);
    list.select(1);
    list.invert();
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"d", "c", "b", "a"}));
    // In a 4-entry list, selection 1 becomes 4 - 1 - 1 = 2, so the selection stays on "b".
    EXPECT_EQ(list.selection(), 2);
}

TEST(FileList, FramesKeepTheirMasksAndDepthsInStep) {
    ImageEntry animation(kAnimation);
    animation.layers = entriesNamed({"/f/c.tif", "/f/a.tif", "/f/b.tif"});
    animation.layerMasks = entriesNamed({"mask c", "mask a", "mask b"});
    // The depth list is one entry short. Opening the frames must pad the mask and depth lists to
    // the frame count, since the first inStep check needs all three sizes equal.
    animation.layerDepths = entriesNamed({"depth c", "depth a"}); // one short, as a project may leave it
    animation.layerCount = 3;
    FileList frames = FileList::framesOf(animation);
    // The letter at position 3 of "/f/x.tif" names the frame, and its mask and depth must carry
    // the same letter. Empty names, which pad the shorter lists, are skipped.
    auto inStep = [&animation](const char* after) {
        ASSERT_EQ(animation.layerMasks.size(), animation.layers.size()) << after;
        ASSERT_EQ(animation.layerDepths.size(), animation.layers.size()) << after;
        EXPECT_EQ(animation.layerCount, static_cast<int>(animation.layers.size())) << after;
        for (std::size_t i = 0; i < animation.layers.size(); ++i) {
            const std::string tail = animation.layers[i].name.substr(3, 1);
            if (!animation.layerMasks[i].name.empty()) {
                EXPECT_EQ(animation.layerMasks[i].name, "mask " + tail) << after << " frame " << i;
            }
            if (!animation.layerDepths[i].name.empty()) {
                EXPECT_EQ(animation.layerDepths[i].name, "depth " + tail) << after << " frame " << i;
            }
        }
    };
    inStep("opening");
    frames.sort();
    inStep("Sort");
    EXPECT_EQ(namesOf(animation.layers), (std::vector<std::string>{"/f/a.tif", "/f/b.tif", "/f/c.tif"}));
    frames.select(0);
    frames.moveDown();
    inStep("Down");
    frames.invert();
    inStep("Invert Order");
    // This insert makes four frames, so deleting one afterwards leaves layerCount at 3.
    frames.insertAfterSelection({"/f/d.tif"});
    inStep("Add");
    frames.select(0);
    frames.deleteSelected();
    inStep("Delete");
    EXPECT_EQ(animation.layerCount, 3);
    frames.clear();
    inStep("Clear All");
    EXPECT_EQ(animation.layerCount, 0);
}

TEST(FileList, AnEntryBeginsItsImageSetFirstInTheListOrAfterASeparator) {
    auto entries =
        entriesNamed({kAnimation, "/a.tif", kAnimation, kSeparator, kAnimation, kSeparator, "/b.tif"});
    const FileList list(entries);
    std::vector<int> first;
    // The loop also asks about -1 and count(), and neither is reported. Index 0 begins a set, and
    // so does every index that directly follows a separator. That gives 4 and 6, while 2 follows
    // "/a.tif" and the separators at 3 and 5 follow entries that are not separators.
    for (int i = -1; i <= list.count(); ++i)
        if (list.firstOfImageSet(i)) first.push_back(i);
    EXPECT_EQ(first, (std::vector<int>{0, 4, 6}));
}

} // namespace
} // namespace lumivex
