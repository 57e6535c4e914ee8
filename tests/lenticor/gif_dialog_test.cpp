// SPDX-License-Identifier: MIT
// The animated GIF dialog's model: width and height following each other without
// driving each other, the anaglyph controls enabled by their box, the two radio
// buttons, and the settings Save is given.
#include "session/gif_dialog.h"

#include "session/control_ids.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

ViewList viewsOf(int width, int height) {
    ViewList views;
    views.minViewWidth = width;
    views.minViewHeight = height;
    return views;
}

TEST(AnimatedGifDialog, WidthAndHeightFollowEachOther) {
    const ViewList views = viewsOf(3000, 2000);
    AnimatedGifDialog dialog(views);
    EXPECT_EQ(dialog.text(ids::kGifWidthEdit), "400");
    EXPECT_EQ(dialog.text(ids::kGifHeightEdit), "266");
    EXPECT_EQ(dialog.text(ids::kGifFramesPerSecondEdit), "150");
    EXPECT_EQ(dialog.text(ids::kGifFrameShiftEdit), "3");

    const struct {
        int control;
        const char* typed;
        const char* width;
        const char* height;
    } steps[] = {
        {ids::kGifWidthEdit, "600", "600", "400"},
        {ids::kGifHeightEdit, "300", "450", "300"},
        // The text the dialog put into the width edit comes back as its echo: no change,
        // so the height typed stays (a second round would make it 300 again, or worse).
        {ids::kGifWidthEdit, "450", "450", "300"},
        {ids::kGifWidthEdit, "601", "601", "400"},
        {ids::kGifHeightEdit, "400", "601", "400"},
        {ids::kGifWidthEdit, "12x", "12x", "8"},
        {ids::kGifWidthEdit, "", "", "0"},
    };
    for (const auto& step : steps) {
        dialog.edited(step.control, step.typed);
        EXPECT_EQ(dialog.text(ids::kGifWidthEdit), step.width) << step.typed;
        EXPECT_EQ(dialog.text(ids::kGifHeightEdit), step.height) << step.typed;
        EXPECT_EQ(dialog.settings().frameWidth, std::atoi(step.width)) << step.typed;
        EXPECT_EQ(dialog.settings().frameHeight, std::atoi(step.height)) << step.typed;
    }

    // 32-bit arithmetic: a typed width whose product leaves 32 bits wraps instead of
    // overflowing, and the write refuses the size.
    dialog.edited(ids::kGifWidthEdit, "2000000");
    EXPECT_EQ(dialog.settings().frameHeight, static_cast<std::int32_t>(2000000u * 2000u) / 3000);

    dialog.edited(ids::kGifFramesPerSecondEdit, "25");
    dialog.edited(ids::kGifFrameShiftEdit, "2");
    EXPECT_EQ(dialog.settings().framesPerSecond, 25);
    EXPECT_EQ(dialog.settings().frameShift, 2);
}

TEST(AnimatedGifDialog, AnaglyphControlsFollowTheirBox) {
    const ViewList views = viewsOf(300, 300);
    AnimatedGifDialog dialog(views);
    const int anaglyphControls[] = {ids::kGifAnaglyphGroup, ids::kGifFrameShiftLabel, ids::kGifFrameShiftEdit,
                                    ids::kGifGreyAnaglyphRadio, ids::kGifColourAnaglyphRadio};
    EXPECT_TRUE(dialog.isChecked(ids::kGifWigwagCheck));
    EXPECT_FALSE(dialog.isChecked(ids::kGifAnaglyphCheck));
    EXPECT_TRUE(dialog.isChecked(ids::kGifGreyAnaglyphRadio));
    for (int control : anaglyphControls)
        EXPECT_FALSE(dialog.isEnabled(control)) << control;
    EXPECT_TRUE(dialog.isEnabled(ids::kGifWidthEdit));

    dialog.checkToggled(ids::kGifAnaglyphCheck, true);
    for (int control : anaglyphControls)
        EXPECT_TRUE(dialog.isEnabled(control)) << control;
    dialog.checkToggled(ids::kGifColourAnaglyphRadio, true);
    EXPECT_TRUE(dialog.settings().colourAnaglyph);
    EXPECT_FALSE(dialog.isChecked(ids::kGifGreyAnaglyphRadio));
    dialog.checkToggled(ids::kGifGreyAnaglyphRadio, true);
    EXPECT_FALSE(dialog.settings().colourAnaglyph);
    EXPECT_TRUE(dialog.isChecked(ids::kGifGreyAnaglyphRadio));
    dialog.checkToggled(ids::kGifWigwagCheck, false);
    EXPECT_FALSE(dialog.settings().wigwag);
    EXPECT_TRUE(dialog.settings().anaglyph);
}

} // namespace
} // namespace lenticor
