// SPDX-License-Identifier: MIT
// The File Transparency Options model: which controls a picture with a mask, one with
// alpha, a separator and an animation object enable; the mode switches; depths typed in
// percent or as a parallax, kept in the layer's range; and Cancel.
#include "session/transparency_model.h"
#include "transparency_layers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lumivex {
namespace {

using namespace transparency_ids;
using testing::companion;
using testing::kLayerControls;
using testing::parallaxSettings;

// Every layer of the tests starts as this 24-bit TIF in transparency mode 3 (the mode the enable
// table calls fixed colour) and depth mode 1, with a range of 0 to 1000; depths are in tenths of a
// percent, so 1000 shows as 100.0.
ImageEntry picture(const std::string& name) {
    ImageEntry entry(name);
    entry.kind = kKindTif;
    entry.bits = 24;
    entry.transparencyMode = 3;
    entry.depthMode = 1;
    entry.rangeLow = 0;
    entry.rangeHigh = 1000;
    return entry;
}

// A picture with an 8-bit mask (mask mode), one with alpha (alpha mode), a separator, an
// animation object of two frames, and a variable-depth picture between depths 200 and 800.
std::vector<ImageEntry> scene() {
    std::vector<ImageEntry> list;
    list.push_back(picture("masked.tif"));
    // An 8-bit mask with transparency mode 1 makes entry 0 the mask-mode layer; variable
    // transparency is on so that the weighted case has something to keep.
    list[0].mask = companion(8);
    list[0].transparencyMode = 1;
    list[0].variableTransparency = 1;
    list.push_back(picture("alpha.tif"));
    // 32 bits with an extra channel give entry 1 an alpha channel, used in transparency mode 2.
    list[1].bits = 32;
    list[1].extraChannel = 1;
    list[1].transparencyMode = 2;
    // Only the kind marks the separator; the name is what the list shows.
    ImageEntry separator("*** New 3D Image ***");
    separator.kind = kKindSeparator;
    list.push_back(std::move(separator));
    // The object (entry 3) has depth mode 2 and its own range 200 to 800, which the range statics
    // show as 20.0 and 80.0; its two frames are plain pictures.
    ImageEntry object("/// 3D Animation Object (double click to expand) ///");
    object.kind = kKindAnimation;
    object.depthMode = 2;
    object.rangeLow = 200;
    object.rangeHigh = 800;
    object.layers.push_back(picture("f1.tif"));
    object.layers.push_back(picture("f2.tif"));
    list.push_back(std::move(object));
    // Entry 4 has a depth map, depth mode 2 and the same 200 to 800 range, and starts half-way at
    // 500, so typed and stepped depths can hit either bound.
    list.push_back(picture("deep.tif"));
    list[4].depthMap = companion(8);
    list[4].depthMode = 2;
    list[4].rangeLow = 200;
    list[4].rangeHigh = 800;
    list[4].depth = 500;
    return list;
}

// Keeps only the enabled controls of kLayerControls, in that list's order, so each expected vector
// must name its controls in the same order.
std::vector<int> enabledControls(const TransparencyModel& model) {
    std::vector<int> result;
    for (const int control : kLayerControls)
        if (model.enabled(control)) result.push_back(control);
    return result;
}

TEST(TransparencyModelTest, EnableTableFollowsTheSelectedLayer) {
    auto list = scene();
    SettingsRecord s = parallaxSettings();
    // The empty third argument gives the model no prepare-layers callback; the first entry is
    // selected from the start, which later tests rely on when they set controls without calling
    // select.
    TransparencyModel model(list, s, {});
    struct Case {
        std::string what;
        int index;
        std::vector<int> enabled;
    };
    const std::vector<Case> cases = {
        {"a picture with a mask: no alpha, no depth map",
         0,
         {kMaskMode, kFixedColorMode, kChooseColor, kSwatch, kVariation, kVariableTransparency, kInvert,
          kDepth, kDepthSpin, kParallax, kZeroLock}},
        {"a picture with alpha: no mask",
         1,
         {kAlphaMode, kFixedColorMode, kChooseColor, kSwatch, kVariation, kVariableTransparency, kInvert,
          kDepth, kDepthSpin, kParallax, kZeroLock}},
        {"a separator: nothing", 2, {}},
        {"an animation object: neither transparency nor depth", 3, {}},
        {"a variable-depth picture in fixed-colour mode: no invert, scaled depth offered",
         4,
         {kFixedColorMode, kChooseColor, kSwatch, kVariation, kVariableDepth, kDepth, kDepthSpin, kParallax,
          kZeroLock, kScaledDepth}},
    };
    // One model serves every case, so select alone must rebuild the enable table; move-anywhere
    // and equal spacing stay enabled whatever is selected, a separator included.
    for (const Case& c : cases) {
        model.select(c.index);
        EXPECT_EQ(enabledControls(model), c.enabled) << c.what;
        EXPECT_TRUE(model.enabled(kMoveAnywhere)) << c.what;
        EXPECT_TRUE(model.enabled(kEquallySpace)) << c.what;
    }
    // Scaled forward and back follow their check box.
    model.setChecked(kScaledDepth, true);
    EXPECT_TRUE(model.enabled(kScaledForward));
    EXPECT_TRUE(model.enabled(kScaledBackSpin));
    // A disabled control cannot be set: the masked picture keeps its mode.
    model.select(1);
    model.setChecked(kMaskMode, true);
    EXPECT_TRUE(model.checked(kAlphaMode));
}

// The frames of an object that opens its image set are its background: their
// transparency cannot be set, their depth can.
TEST(TransparencyModelTest, BackgroundFramesOfferOnlyTheirDepth) {
    auto list = scene();
    // A reference, so the moves below put the masked and the variable-depth pictures into the
    // object's own frames; only object.layers is used after them.
    ImageEntry& object = list[3];
    // Frames like the masked picture and the variable-depth one of the scene.
    object.layers[0] = std::move(list[0]);
    object.layers[1] = std::move(list[4]);
    SettingsRecord s = parallaxSettings();
    // The true fourth argument opens the model as the animation twin (dialog() reports
    // kAnimationDialog in a later test); setBackgroundFrames then takes away every transparency
    // control.
    TransparencyModel frames(object.layers, s, {}, true);
    frames.setBackgroundFrames(true);
    struct Case {
        std::string what;
        int index;
        std::vector<int> enabled;
    };
    const std::vector<Case> cases = {
        {"a masked frame: depth only", 0, {kDepth, kDepthSpin, kParallax, kZeroLock}},
        {"a frame with a depth map: its depth controls",
         1,
         {kVariableDepth, kDepth, kDepthSpin, kParallax, kZeroLock, kScaledDepth}},
    };
    for (const Case& c : cases) {
        frames.select(c.index);
        EXPECT_EQ(enabledControls(frames), c.enabled) << c.what;
    }
    frames.select(0);
    // Taken before the three transparency setters; equality afterwards shows that each of them was
    // ignored for a background frame.
    const LayerSettings before = LayerSettings::of(object.layers[0]);
    frames.setChecked(kFixedColorMode, true);
    frames.setChecked(kVariableTransparency, false);
    frames.setKeyColor(0x00ff00);
    EXPECT_EQ(LayerSettings::of(object.layers[0]), before) << "the transparency stays as it was";
    // 25 % is 250 tenths; frame 0 has a fixed depth with range 0 to 1000, so nothing is clamped.
    frames.setText(kDepth, "25");
    EXPECT_EQ(object.layers[0].depth, 250);

    // The frames of an object later in its set keep every control.
    TransparencyModel overlay(object.layers, s, {}, true);
    EXPECT_TRUE(overlay.enabled(kFixedColorMode));
    EXPECT_TRUE(overlay.enabled(kMaskMode));
}

TEST(TransparencyModelTest, RangeStaticsShowNotApplicableForASeparatorOnly) {
    auto list = scene();
    SettingsRecord s = parallaxSettings();
    TransparencyModel model(list, s, {});
    // A separator has no range, so both statics read -NA- and the depth edit is empty.
    model.select(2);
    EXPECT_EQ(model.text(kRangeHigh), "-NA-");
    EXPECT_EQ(model.text(kRangeLow), "-NA-");
    EXPECT_EQ(model.text(kDepth), "");
    // The object shows its own range at one decimal: 800 tenths read as 80.0 and 200 as 20.0.
    model.select(3);
    EXPECT_EQ(model.text(kRangeHigh), "80.0");
    EXPECT_EQ(model.text(kRangeLow), "20.0");
}

TEST(TransparencyModelTest, ModeSwitchesTurnVariableTransparencyOffWhenItCannotApply) {
    struct Case {
        std::string what;
        int maskBits;
        int mode;
        bool variableAfter;
    };
    // Each case starts from a layer with both a mask of the given depth and an alpha channel, in
    // alpha mode with variable transparency on; only an 8-bit mask or alpha keeps the weight, and
    // checked and enabled must agree.
    const std::vector<Case> cases = {
        {"an 8-bit mask keeps the weight", 8, kMaskMode, true},
        {"a 1-bit mask has no weight", 1, kMaskMode, false},
        {"a 4-bit mask has no weight", 4, kMaskMode, false},
        {"fixed colour never has one", 8, kFixedColorMode, false},
        {"alpha keeps it", 8, kAlphaMode, true},
    };
    for (const Case& c : cases) {
        std::vector<ImageEntry> list;
        list.push_back(picture("p.tif"));
        list[0].mask = companion(c.maskBits);
        list[0].extraChannel = 1;
        list[0].transparencyMode = 2;
        list[0].variableTransparency = 1;
        SettingsRecord s = parallaxSettings();
        TransparencyModel model(list, s, {});
        // For kAlphaMode the layer is already in that mode, so the flag must survive a re-check of
        // the same radio.
        model.setChecked(c.mode, true);
        EXPECT_TRUE(model.checked(c.mode)) << c.what;
        EXPECT_EQ(model.checked(kVariableTransparency), c.variableAfter) << c.what;
        EXPECT_EQ(model.enabled(kVariableTransparency), c.variableAfter) << c.what;
    }
}

TEST(TransparencyModelTest, TypedDepthsAreRoundedAndKeptInTheLayerRange) {
    struct Case {
        std::string what;
        int index;
        bool moveAnywhere;
        std::string typed;
        int depth;
        bool edited;
    };
    // Typed percent becomes tenths: 45.05 gives 450 and 45.06 gives 451. A variable layer (entry
    // 4, 200 to 800) clamps 12.3 (123) up to 200 and 95 (950) down to 800; move-anywhere lifts the
    // range, but 150 (1500) still stops at 1000. Text that does not parse leaves depth 500 and
    // depthEdited 0, and the edit always keeps what was typed.
    const std::vector<Case> cases = {
        {"one decimal: 45.05 % is 450", 0, false, "45.05", 450, true},
        {"45.06 % rounds up to 451", 0, false, "45.06", 451, true},
        {"a variable layer stops at its range low", 4, false, "12.3", 200, true},
        {"and at its range high", 4, false, "95", 800, true},
        {"move-anywhere frees it", 4, true, "12.3", 123, true},
        {"move-anywhere still stops at 100 %", 4, true, "150", 1000, true},
        {"a fixed layer takes any depth", 0, false, "3.5", 35, true},
        {"text that is no number changes nothing", 4, false, "12,3", 500, false},
    };
    for (const Case& c : cases) {
        auto list = scene();
        list[0].depth = 500;
        SettingsRecord s = parallaxSettings();
        // Move-anywhere comes from the settings record, not from the entry, so each case sets it
        // on s.
        s.layersMoveAnywhere = c.moveAnywhere ? 1 : 0;
        TransparencyModel model(list, s, {});
        model.select(c.index);
        model.setText(kDepth, c.typed);
        EXPECT_EQ(list[static_cast<std::size_t>(c.index)].depth, c.depth) << c.what;
        EXPECT_EQ(list[static_cast<std::size_t>(c.index)].depthEdited != 0, c.edited) << c.what;
        EXPECT_EQ(model.text(kDepth), c.typed) << c.what;
    }
}

TEST(TransparencyModelTest, ParallaxShowsTheDepthAndTypesItBack) {
    auto list = scene();
    list[0].depth = 500;
    SettingsRecord s = parallaxSettings(); // forward 0.2, rear 0.1
    TransparencyModel model(list, s, {});
    // 500 x 0.3 / 1000 - 0.1: half-way between the rear and forward shifts.
    EXPECT_EQ(model.text(kParallax), "0.05");
    // Typing a parallax back inverts the formula: (0.2 + 0.1) / 0.3 x 1000 gives 1000, and -0.1,
    // the rear shift, gives 0.
    model.setText(kParallax, "0.2");
    EXPECT_EQ(list[0].depth, 1000);
    model.setText(kParallax, "-0.1");
    EXPECT_EQ(list[0].depth, 0);
    EXPECT_EQ(model.text(kDepth), "0.0") << "the depth edit shows what the parallax made";
    // Every depth survives being shown as a parallax and typed back.
    for (const double forward : {0.2, 0.35, 1.0}) {
        // The model writes move-anywhere through to s (see the test below), so it holds this
        // record, and each new forward value changes the parallax it shows.
        s.parallaxForward = forward;
        for (int depth = 0; depth <= 1000; ++depth) {
            list[0].depth = depth;
            // The depth was written on the entry, not through the model, so selecting again
            // reloads the edits from it before the shown parallax is typed back; every depth from
            // 0 to 1000 must come back unchanged.
            model.select(0);
            model.setText(kParallax, model.text(kParallax));
            ASSERT_EQ(list[0].depth, depth) << "forward " << forward;
        }
    }
}

TEST(TransparencyModelTest, SpinsAndScaledDepthStayInRange) {
    auto list = scene();
    SettingsRecord s = parallaxSettings();
    TransparencyModel model(list, s, {});
    model.select(4);
    // One spin step is one tenth, 500 to 501; a step of 1000 stops at the range high of 800.
    model.step(kDepthSpin, 1);
    EXPECT_EQ(list[4].depth, 501);
    model.step(kDepthSpin, 1000);
    EXPECT_EQ(list[4].depth, 800);
    model.setChecked(kScaledDepth, true);
    model.setText(kScaledForward, "70");
    // Forward 70 % is 700; back 10 % would be 100 but ends at 200, the layer's range low, and the
    // depth edit still shows the 800 the spin left.
    model.setText(kScaledBack, "10");
    EXPECT_EQ(list[4].scaledDepthForward, 700);
    EXPECT_EQ(list[4].scaledDepthBack, 200);
    EXPECT_EQ(model.text(kDepth), "80.0");
}

TEST(TransparencyModelTest, FixedLayersAreNotPinnedByAStaleRange) {
    auto list = scene();
    list[0].rangeLow = 0;
    list[0].rangeHigh = 0; // a record that never had a range
    SettingsRecord s = parallaxSettings();
    TransparencyModel model(list, s, {});
    // No select is needed because entry 0 is selected from the start; a range high of 0 does not
    // clamp a fixed layer, and the static shows 100.0 instead of 0.
    model.setText(kDepth, "50");
    EXPECT_EQ(list[0].depth, 500);
    EXPECT_EQ(model.text(kRangeHigh), "100.0");

    // A variable layer between 200 and 800 made fixed may go anywhere.
    model.select(4);
    // Unchecking variable depth makes the layer fixed (depth mode 1) and resets its range to 0 to
    // 1000, so 90 % gives 900 and a parallax of -0.1 reaches depth 0.
    model.setChecked(kVariableDepth, false);
    EXPECT_EQ(list[4].depthMode, 1);
    EXPECT_EQ(list[4].rangeLow, 0);
    EXPECT_EQ(list[4].rangeHigh, 1000);
    EXPECT_EQ(model.text(kRangeLow), "0.0");
    EXPECT_EQ(model.text(kRangeHigh), "100.0");
    model.setText(kDepth, "90");
    EXPECT_EQ(list[4].depth, 900);
    model.setText(kParallax, "-0.1");
    EXPECT_EQ(list[4].depth, 0);
}

TEST(TransparencyModelTest, MoveAnywhereAndEqualSpacingPrepareTheLayersAgain) {
    auto list = scene();
    list[0].depthEdited = 1;
    list[3].layers[1].depthEdited = 1;
    SettingsRecord s = parallaxSettings();
    int prepared = 0;
    // The callback counts its calls and returns 0 through the comma operator.
    TransparencyModel model(list, s, [&prepared] { return ++prepared, 0; });
    model.setChecked(kMoveAnywhere, true);
    EXPECT_EQ(s.layersMoveAnywhere, 1);
    model.setChecked(kMoveAnywhere, false);
    EXPECT_EQ(s.layersMoveAnywhere, 0);
    // Each change of move-anywhere, on and off, runs the callback once, and equallySpace runs it
    // once more; equal spacing also clears depthEdited on every layer, the frames of the object
    // included.
    EXPECT_EQ(prepared, 2);
    model.equallySpace();
    EXPECT_EQ(prepared, 3);
    EXPECT_EQ(list[0].depthEdited, 0);
    EXPECT_EQ(list[3].layers[1].depthEdited, 0);

    // The animation twin has no move-anywhere choice.
    SettingsRecord frameSettings = parallaxSettings();
    // The twin, opened with a true fourth argument, reports kAnimationDialog, keeps move-anywhere
    // disabled and ignores setting it, so its own settings record stays at 0.
    TransparencyModel frames(
        list[3].layers, frameSettings, [&prepared] { return ++prepared, 0; }, true);
    EXPECT_EQ(frames.dialog(), kAnimationDialog);
    EXPECT_FALSE(frames.enabled(kMoveAnywhere));
    frames.setChecked(kMoveAnywhere, true);
    EXPECT_EQ(frameSettings.layersMoveAnywhere, 0);
}

TEST(TransparencyModelTest, CancelPutsBackEveryLayerAsItWasOpened) {
    auto list = scene();
    SettingsRecord s = parallaxSettings();
    std::vector<LayerSettings> before;
    for (const ImageEntry& entry : list)
        before.push_back(LayerSettings::of(entry));
    const LayerSettings frameBefore = LayerSettings::of(list[3].layers[0]);

    // The callback overwrites entry 4's depth when move-anywhere is set below; Cancel must undo
    // this change even though the model did not make it.
    TransparencyModel model(list, s, [&list] {
        list[4].depth = 321; // what a new Prepare layers might give
        return 0;
    });
    model.setChecked(kFixedColorMode, true);
    model.setChecked(kInvert, true); // disabled in fixed-colour mode: no change
    model.setKeyColor(0x808080);
    model.setText(kDepth, "12.5");
    model.setChecked(kZeroLock, true);
    model.select(1);
    model.setChecked(kVariation, true);
    model.select(4);
    model.setChecked(kScaledDepth, true);
    model.setText(kScaledForward, "70");
    model.setChecked(kVariableDepth, false);
    model.setChecked(kMoveAnywhere, true);
    // Changed on the entry directly, as the animation twin would change it, not through this
    // model; Cancel still has to restore this frame.
    list[3].layers[0].depth = 999; // edited in the animation twin opened from here
    list[3].layers[0].depthEdited = 1;
    // Checks that the edits took hold, so the comparisons after Cancel prove a restore and not a
    // list that never changed.
    ASSERT_NE(LayerSettings::of(list[0]), before[0]);

    // Cancel also puts move-anywhere in s back to 0; the model is still on entry 4, whose restored
    // depth of 500 shows as 50.0.
    model.cancel();
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(LayerSettings::of(list[i]), before[i]) << "entry " << i;
    EXPECT_EQ(LayerSettings::of(list[3].layers[0]), frameBefore);
    EXPECT_EQ(s.layersMoveAnywhere, 0);
    EXPECT_EQ(model.text(kDepth), "50.0") << "the edits show the settings put back";
}

TEST(TransparencyModelTest, FramesReorderedInTheirOwnDialogKeepTheirSettingsOnCancel) {
    auto list = scene();
    SettingsRecord s = parallaxSettings();
    list[3].layers[0].depth = 111;
    list[3].layers[1].depth = 222;
    const LayerSettings objectBefore = LayerSettings::of(list[3]);
    TransparencyModel model(list, s, [] { return 0; });
    model.select(3);
    // The object's dialog swaps the two frames and adds a third, then the person cancels 150.
    std::swap(list[3].layers[0], list[3].layers[1]);
    list[3].layers.push_back(picture("f3.tif"));
    list[3].layers[2].depth = 333;
    // Tells the model that the object's frames were changed in their own dialog: Cancel then keeps
    // the three frames in their new order with their own depths (222, 111, 333), while the
    // object's own settings go back to objectBefore.
    model.keepFramesOf(3);
    model.cancel();
    ASSERT_EQ(list[3].layers.size(), 3u);
    EXPECT_EQ(list[3].layers[0].depth, 222) << "each frame keeps its own settings, wherever it moved";
    EXPECT_EQ(list[3].layers[1].depth, 111);
    EXPECT_EQ(list[3].layers[2].depth, 333);
    EXPECT_EQ(LayerSettings::of(list[3]), objectBefore) << "the object itself is still put back";
}

} // namespace
} // namespace lumivex
