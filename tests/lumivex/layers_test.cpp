// SPDX-License-Identifier: MIT
// Preparing the layers of a 3D list: companions, modes, automatic depths, ranges,
// the move-anywhere rule, image sets and the messages of each.
#include "engine/layers.h"

#include "layer_scene.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedUi;

/// Picture facts the fake probe answers with; a name not listed cannot be read.
struct Facts {
    // The defaults match the scene size (36 x 6) and a 24-bit picture with no extra channel. Tests
    // that want an 8-bit companion pass {36, 6, 8, 0}.
    int width = 36, height = 6, bits = 24, extra = 0;
};

// Each test gets a fresh temporary folder and fact table. probe() captures this, so a probe made
// earlier still sees facts added or erased later; tests erase entries midway to make a picture
// fail.
class LayersTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    // The table is keyed by bare file name, because the probe strips the folder before the lookup.
    // Any path whose file name is listed is therefore answered.
    std::map<std::string, Facts> facts;

    // The probe looks up the entry's file name. On a miss it returns false, so the picture counts
    // as unreadable. On a hit it copies width, height, bits and extra channel into the entry and
    // returns true.
    PictureProbe probe() {
        return [this](ImageEntry& entry) {
            const auto found = facts.find(std::filesystem::path(entry.name).filename().string());
            if (found == facts.end()) return false;
            entry.width = found->second.width;
            entry.height = found->second.height;
            entry.bits = found->second.bits;
            entry.extraChannel = found->second.extra;
            // Resetting error lets an entry that failed before be read again, as the animation
            // test checks with list[0].error.
            entry.error = 0;
            return true;
        };
    }
    /// A picture the probe knows; companions also exist on disk so that the search finds them.
    std::string picture(const std::string& name, Facts f = {}) {
        // The file holds only "x" because the probe, not a decoder, supplies the facts. The file
        // must exist only so that the companion search can find it on disk.
        facts[name] = f;
        std::ofstream(testing::fileIn(folder, name)) << "x";
        return testing::fileIn(folder, name);
    }
    std::vector<ImageEntry> listOf(const std::vector<std::string>& names) {
        std::vector<ImageEntry> list;
        // Names starting with '*' (a separator) or '/' (an animation object) stay raw entry names,
        // with no file and no facts. Every other name becomes a known picture in the folder.
        for (const auto& name : names)
            list.emplace_back(name.front() == '*' || name.front() == '/' ? name : picture(name));
        return list;
    }
    // Separators map to -1 so that expected vectors can mark where they stand. Animation objects
    // report their own depth.
    std::vector<int> depths(const std::vector<ImageEntry>& list) {
        std::vector<int> result;
        for (const auto& entry : list)
            result.push_back(entry.kind == kKindSeparator ? -1 : entry.depth);
        return result;
    }
};

// Fixed layers spread evenly from 0 to 1000: three give 0/500/1000, five step by 250, and a single
// layer sits at 500. A separator splits the list, so a and b spread over 0 and 1000, while c,
// alone after it, gets 500.
TEST_F(LayersTest, AutomaticDepthsSpreadTheFixedLayers) {
    struct Case {
        std::vector<std::string> names;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {{"a.tif", "b.tif", "c.tif"}, {0, 500, 1000}},
        {{"a.tif", "b.tif"}, {0, 1000}},
        {{"a.tif"}, {500}},
        {{"a.tif", "b.tif", "c.tif", "d.tif", "e.tif"}, {0, 250, 500, 750, 1000}},
        {{"a.tif", "b.tif", "*** New 3D Image ***", "c.tif"}, {0, 1000, -1, 500}},
    };
    for (const auto& c : cases) {
        auto list = listOf(c.names);
        ScriptedUi ui;
        // A return of 0 means the list is ready; 1 means it stopped with a message. The selected
        // pointer may be null when no failure is expected.
        ASSERT_EQ(prepareLayers(list, false, ui, nullptr, probe()), 0);
        EXPECT_EQ(depths(list), c.expected);
        EXPECT_TRUE(ui.messages.empty());
    }
}

// "v-depth.tif" is an 8-bit companion of the right size, so v gets a depth map and depth mode 2.
// Its range then comes from its edited neighbours, 200 and 800, and its own depth is their
// midpoint, 500.
TEST_F(LayersTest, VariableLayerTakesTheRangeOfItsFixedNeighbours) {
    picture("v-depth.tif", {36, 6, 8, 0});
    auto list = listOf({"a.tif", "v.tif", "b.tif"});
    list[0].depth = 200;
    list[0].depthEdited = 1;
    list[2].depth = 800;
    list[2].depthEdited = 1;
    ScriptedUi ui;
    ASSERT_EQ(prepareLayers(list, false, ui, nullptr, probe()), 0);
    EXPECT_EQ(list[1].depthMode, 2);
    EXPECT_EQ(list[1].depth, 500);
    EXPECT_EQ(list[1].rangeLow, 200);
    EXPECT_EQ(list[1].rangeHigh, 800);
    EXPECT_EQ(list[1].scaledDepthBack, 200);
    EXPECT_EQ(list[1].scaledDepthForward, 800);
    EXPECT_EQ(depths(list), (std::vector<int>{200, 500, 800}));
}

// b is edited to 800, above c's edited 600. Without move-anywhere, b loses its edit, falls back to
// the midpoint of its neighbours and raises one error naming b. With move-anywhere, the order is
// not enforced and no message appears.
TEST_F(LayersTest, MisplacedEditedDepthIsResetUnlessLayersMoveAnywhere) {
    for (bool moveAnywhere : {false, true}) {
        auto list = listOf({"a.tif", "b.tif", "c.tif"});
        list[1].depth = 800; // above its upper neighbour
        list[1].depthEdited = 1;
        list[2].depth = 600;
        list[2].depthEdited = 1;
        ScriptedUi ui;
        ASSERT_EQ(prepareLayers(list, moveAnywhere, ui, nullptr, probe()), 0);
        if (moveAnywhere) {
            EXPECT_EQ(depths(list), (std::vector<int>{0, 800, 600}));
            EXPECT_TRUE(ui.messages.empty());
        } else {
            EXPECT_EQ(depths(list), (std::vector<int>{0, 300, 600})); // (0 + max(0, 600)) / 2
            EXPECT_EQ(list[1].depthEdited, 0);
            ASSERT_EQ(ui.messages.size(), 1u);
            // The text is compared exactly, misspellings included, so any change to the engine's
            // string breaks this check.
            EXPECT_EQ(ui.messages[0].text,
                      "Depth setting for file is invialid, and has been modified.\n\n" + list[1].name);
            EXPECT_EQ(ui.messages[0].title, "ERROR!");
        }
    }
}

// Each case gets its own folder and a cleared fact table, so earlier candidates cannot be found. A
// mask is looked for as .tif before .bmp. A candidate of the wrong size, or a depth map that is
// not 8 bits, gives one warning, and the search moves on to the next extension.
TEST_F(LayersTest, CompanionsAreFoundInExtensionOrderAndCheckedForSize) {
    struct Case {
        std::string what;
        std::vector<std::pair<std::string, Facts>> files; // companion files on disk
        std::string mask, depth;                          // file names found ("" = none)
        std::vector<std::string> messages;                // message text prefixes
    };
    const Facts right{36, 6, 8, 0};
    const Facts wrongSize{35, 6, 8, 0};
    const Facts deep24{36, 6, 24, 0};
    const std::vector<Case> cases = {
        {"-mask.bmp found when there is no -mask.tif", {{"p-mask.bmp", right}}, "p-mask.bmp", "", {}},
        {"-mask.tif comes before -mask.bmp",
         {{"p-mask.bmp", right}, {"p-mask.tif", right}},
         "p-mask.tif",
         "",
         {}},
        {"a mask of another size is reported and skipped",
         {{"p-mask.tif", wrongSize}, {"p-mask.bmp", right}},
         "p-mask.bmp",
         "",
         {"Size of Mask file does not match image thus cannot be used!"}},
        {"a depth map that is not 8 bits is reported",
         {{"p-depth.tif", deep24}},
         "",
         "",
         {"Depth file is not 8 bits deep thus cannot be used!"}},
        {"a depth map of another size is reported, the next one taken",
         {{"p-depth.tif", wrongSize}, {"p-depth.png", right}},
         "",
         "p-depth.png",
         {"Size of Depth file does not match image thus cannot be used!"}},
        {"an unreadable candidate is skipped quietly", {{"p-mask.TIF", {}}}, "", "", {}},
    };
    for (const auto& c : cases) {
        testing::TempFolder files;
        facts.clear();
        ImageEntry p(testing::fileIn(files, "p.tif"));
        // The probe must know the main picture; the assert below checks this before companions are
        // resolved.
        facts["p.tif"] = Facts{};
        for (const auto& [name, f] : c.files) {
            std::ofstream(testing::fileIn(files, name)) << "x";
            // p-mask.TIF exists on disk but has no facts, so the probe fails it. The case expects
            // no mask and no message.
            if (name != "p-mask.TIF") facts[name] = f;
        }
        p.identify();
        ScriptedUi ui;
        ASSERT_TRUE(probe()(p));
        resolveCompanions(p, ui, probe());
        EXPECT_EQ(p.mask ? std::filesystem::path(p.mask->name).filename().string() : "", c.mask) << c.what;
        EXPECT_EQ(p.depthMap ? std::filesystem::path(p.depthMap->name).filename().string() : "", c.depth)
            << c.what;
        ASSERT_EQ(ui.messages.size(), c.messages.size()) << c.what;
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            // rfind(prefix, 0) == 0 holds exactly when the text starts with the prefix; the full
            // message goes on past it.
            EXPECT_EQ(ui.messages[i].text.rfind(c.messages[i], 0), 0u) << c.what;
            EXPECT_EQ(ui.messages[i].icon, Icon::Warning) << c.what;
        }
    }
}

// With nothing chosen (0), transparency becomes 1 if a mask exists, else 2 if there is an extra
// channel, else 3. Depth becomes 2 only with a depth map, and 1 otherwise. A chosen mode the
// picture cannot support falls through the same order, with one message ending in the file name.
TEST_F(LayersTest, ModesSettleByWhatThePictureHas) {
    struct Case {
        std::string what;
        bool mask, alpha, depthMap;
        int transparencyBefore, depthBefore;
        int transparencyAfter, depthAfter;
        std::string message; // prefix, "" for none
    };
    const std::vector<Case> cases = {
        {"unset with a mask and a depth map", true, true, true, 0, 0, 1, 2, ""},
        {"unset with alpha only", false, true, false, 0, 0, 2, 1, ""},
        {"unset with nothing", false, false, false, 0, 0, 3, 1, ""},
        {"mask chosen, none there, alpha there", false, true, false, 1, 1, 2, 1,
         "File does not have a mask, switching to alterative trasparency mode."},
        {"mask chosen, nothing there", false, false, false, 1, 1, 3, 1,
         "File does not have a mask, switching to alterative trasparency mode."},
        {"alpha chosen, mask there", true, false, false, 2, 1, 1, 1,
         "File does not have an alpha channel, switching to alterative trasparency mode."},
        {"alpha chosen, nothing there", false, false, false, 2, 1, 3, 1,
         "File does not have an alpha channel, switching to alterative trasparency mode."},
        {"depth map chosen, none there", false, false, false, 3, 2, 3, 1,
         "File does not have a valid depth map, switching to fixed depth."},
    };
    for (const auto& c : cases) {
        ImageEntry p("p.tif");
        // An extra channel of 1 is what these cases treat as alpha.
        p.extraChannel = c.alpha ? 1 : 0;
        // The companions are bare entries, with no file on disk and no facts in the probe.
        if (c.mask) p.mask = std::make_unique<ImageEntry>("p-mask.tif");
        if (c.depthMap) p.depthMap = std::make_unique<ImageEntry>("p-depth.tif");
        p.transparencyMode = c.transparencyBefore;
        p.depthMode = c.depthBefore;
        ScriptedUi ui;
        settleLayerModes(p, ui);
        EXPECT_EQ(p.transparencyMode, c.transparencyAfter) << c.what;
        EXPECT_EQ(p.depthMode, c.depthAfter) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(ui.messages.empty()) << c.what;
        } else {
            ASSERT_EQ(ui.messages.size(), 1u) << c.what;
            EXPECT_EQ(ui.messages[0].text, c.message + "\n\np.tif") << c.what;
        }
    }
}

// Each bad list returns 1 and shows one "File Error!" message. It also writes the index of the
// offending entry to selected: the second separator of a pair, a trailing separator, the
// unreadable picture, or the frameless animation object.
TEST_F(LayersTest, BadListsStopWithTheirMessage) {
    struct Case {
        std::string what;
        std::vector<std::string> names;
        std::string message;
        int selected;
    };
    const std::vector<Case> cases = {
        {"two separators in a row",
         {"a.tif", "*** New 3D Image ***", "*** New 3D Image ***", "b.tif"},
         "Cannot have two file seperators without an image between them!",
         2},
        {"a separator at the end",
         {"a.tif", "b.tif", "*** New 3D Image ***"},
         "Cannot have two file seperators without an image between them!",
         2},
        {"an unreadable picture", {"a.tif", "missing.tif"}, "Cannot Proceed, Error Processing File!", 1},
        {"an animation object without frames",
         {"a.tif", "/// 3D Animation Object (double click to expand) ///"},
         "Cannot Proceed, Error Processing ANIM File:",
         1},
    };
    for (const auto& c : cases) {
        auto list = listOf(c.names);
        // listOf registered every plain name, so the missing picture is made unreadable afterwards
        // by removing its facts. Its file still exists.
        if (c.what == "an unreadable picture") facts.erase("missing.tif");
        ScriptedUi ui;
        int selected = -1;
        EXPECT_EQ(prepareLayers(list, false, ui, &selected, probe()), 1) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text.rfind(c.message, 0), 0u) << c.what;
        EXPECT_EQ(ui.messages[0].title, "File Error!") << c.what;
        EXPECT_EQ(selected, c.selected) << c.what;
    }
}

// The object sits between a and b, so it takes their midpoint, 500, and the range 0 to 1000. Its
// unedited frame takes 500 and that range; the edited frame keeps 123.
TEST_F(LayersTest, AnimationFramesTakeTheObjectDepthAndAFrameFailureNamesTheFrame) {
    auto list = listOf({"a.tif", "b.tif"});
    ImageEntry animation("/// 3D Animation Object (double click to expand) ///");
    animation.layers.emplace_back(picture("f0.tif"));
    animation.layers.emplace_back(picture("f1.tif"));
    animation.layers[1].depth = 123;
    animation.layers[1].depthEdited = 1;
    // layerCount is kept equal to the number of frames pushed.
    animation.layerCount = 2;
    // The object is inserted after a and b were registered, so it is at index 1 and b moves to
    // index 2.
    list.insert(list.begin() + 1, std::move(animation));
    ScriptedUi ui;
    ASSERT_EQ(prepareLayers(list, false, ui, nullptr, probe()), 0);
    EXPECT_EQ(depths(list), (std::vector<int>{0, 500, 1000}));
    EXPECT_EQ(list[1].depthMode, 2);
    EXPECT_EQ(list[1].layers[0].depth, 500);
    EXPECT_EQ(list[1].layers[1].depth, 123);         // edited frames keep their depth
    EXPECT_EQ(list[1].layers[0].scaledDepthBack, 0); // the object's range: between depths 0 and 1000
    EXPECT_EQ(list[1].layers[0].scaledDepthForward, 1000);
    EXPECT_EQ(list[1].layers[1].scaledDepthForward, 0); // edited: left as the person set it
    // With two frames over three views, view 0 shows frame 0 and view 2 shows frame 1. A plain
    // picture answers with itself.
    EXPECT_EQ(layerForView(list[1], 0, 3), &list[1].layers[0]);
    EXPECT_EQ(layerForView(list[1], 2, 3), &list[1].layers[1]);
    EXPECT_EQ(layerForView(list[0], 2, 3), &list[0]);

    // A picture that failed once and can be read now is taken again.
    list[0].error = 1;
    // The same ui is reused, so messages pile up; the later check reads messages.back().
    ASSERT_EQ(prepareLayers(list, false, ui, nullptr, probe()), 0);
    EXPECT_EQ(list[0].error, 0);

    // Without its facts, frame f1 cannot be read. The message names the frame's file, but selected
    // points at the object, index 1.
    facts.erase("f1.tif");
    int selected = -1;
    EXPECT_EQ(prepareLayers(list, false, ui, &selected, probe()), 1);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text,
              "Cannot Proceed, Error Processing ANIM File:\n\n" + list[1].layers[1].name);
    EXPECT_EQ(selected, 1);
}

// Percent maps onto 0 to 1000, limited to rangeLow through rangeHigh, or to 0 through 1000 with
// move-anywhere: 12.3 % gives 200 or 123, and 150 % gives 1000. Parallax maps the rear shift to 0
// and the forward shift to 1000: (0.3 + 0.1) / (0.1 + 0.4) x 1000 = 800. With no parallax either
// way, the depth stays at 444.
TEST_F(LayersTest, TypedDepthsStayInTheLayerRange) {
    ImageEntry layer("p.tif");
    layer.rangeLow = 200;
    layer.rangeHigh = 800;
    layer.depth = 444;
    struct Case {
        std::string what;
        int value;
    };
    const std::vector<Case> cases = {
        {"45.05 % rounds to 450", depthFromPercent(45.05, layer, false)},
        {"12.3 % is kept at the range low 200", depthFromPercent(12.3, layer, false)},
        {"12.3 % with move-anywhere", depthFromPercent(12.3, layer, true)},
        {"150 % with move-anywhere stops at 1000", depthFromPercent(150, layer, true)},
        {"parallax 0 with rear 1 and forward 1: the middle", depthFromParallax(0, 1, 1, layer, false)},
        {"parallax -1 (all the rear shift) with move-anywhere", depthFromParallax(-1, 1, 1, layer, true)},
        {"parallax 0.3 with rear 0.1, forward 0.4: (0.4 x 1000 / 0.5)",
         depthFromParallax(0.3, 0.4, 0.1, layer, false)},
        {"no parallax at all keeps the depth", depthFromParallax(0.3, 0, 0, layer, false)},
    };
    // The expected values follow the cases by index, so a new case needs its value at the same
    // position.
    const std::vector<int> expected = {450, 200, 123, 1000, 500, 0, 800, 444};
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].value, expected[i]) << cases[i].what;
}

// After the first run, b keeps its edited 100. clearEditedDepths then drops the edits of list
// entries and of animation frames, so the rerun spreads a, b and c to 0/500/1000. The trailing
// object gets 1000, and its frame, no longer edited, takes that depth.
TEST_F(LayersTest, EqualSpacingForgetsEveryPlacedDepth) {
    auto list = listOf({"a.tif", "b.tif", "c.tif"});
    list[1].depth = 100;
    list[1].depthEdited = 1;
    ImageEntry animation("/// 3D Animation Object (double click to expand) ///");
    animation.layers.emplace_back(picture("f0.tif"));
    animation.layers[0].depth = 10;
    animation.layers[0].depthEdited = 1;
    list.push_back(std::move(animation));
    ScriptedUi ui;
    ASSERT_EQ(prepareLayers(list, false, ui, nullptr, probe()), 0);
    EXPECT_EQ(list[1].depth, 100);
    clearEditedDepths(list);
    ASSERT_EQ(prepareLayers(list, false, ui, nullptr, probe()), 0);
    EXPECT_EQ(depths(list), (std::vector<int>{0, 500, 1000, 1000}));
    EXPECT_EQ(list[3].layers[0].depth, 1000);
}

} // namespace
} // namespace lumivex
