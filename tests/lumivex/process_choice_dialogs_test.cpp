// SPDX-License-Identifier: MIT
// The choices of a Process run on the offscreen platform: dialog 134 shows every way and
// disables the ones that do not apply, dialog 153 opens on the line the engine preselects
// and gives the line chosen, dialog 199 draws each crop choice over the fill colour, takes
// a click as the answer and a new fill colour from "Choose Color".
#include "engine/crop_chooser.h"
#include "qt_application.h"
#include "ui/color_swatch.h"
#include "ui/process_choice_dialogs.h"

#include <QColorDialog>
#include <QListWidget>

#include <gtest/gtest.h>

#include <vector>

namespace lumivex {
namespace {

using testing::control;

class ProcessChoiceDialogsTest : public testing::QtApplicationTest {};

TEST_F(ProcessChoiceDialogsTest, AspectButtonsThatDoNotApplyAreShownDisabled) {
    AspectChoice aspect;
    aspect.distortSelectedEnabled = false;
    aspect.quickCropEnabled = false;
    testing::whenModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "dlg134");
        EXPECT_EQ(dialog.windowTitle(), "Files Have Different Aspect Ratios!");
        testing::expectControlsNamed(dialog, 5);
        for (const int enabled : {1021, 1022})
            EXPECT_TRUE(control(dialog, enabled)->isEnabled()) << enabled;
        for (const int disabled : {1029, 1023}) {
            EXPECT_TRUE(control(dialog, disabled)->isVisibleTo(&dialog)) << disabled;
            EXPECT_FALSE(control(dialog, disabled)->isEnabled()) << disabled;
        }
        control(dialog, 1022)->click();
    });
    EXPECT_EQ(askAspectChoice(nullptr, aspect), CropChoice::DistortOut);

    testing::whenModal([](QDialog& dialog) {
        EXPECT_TRUE(control(dialog, 1023)->isEnabled());
        control(dialog, 1023)->click();
    });
    EXPECT_EQ(askAspectChoice(nullptr, AspectChoice{}), CropChoice::QuickCrop);

    testing::whenModal([](QDialog& dialog) { control(dialog, 2)->click(); });
    EXPECT_EQ(askAspectChoice(nullptr, AspectChoice{}), std::nullopt);
}

TEST_F(ProcessChoiceDialogsTest, BoostListOpensOnThePreselectedLine) {
    BoostChoice boost;
    boost.lines = {"No Boost", "Enhance=2*  (4 times the size w=80 h=48)",
                   "Enhance=3   (9 times the size w=120 h=72)"};
    boost.preselected = 1;
    testing::whenModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "dlg153");
        testing::expectControlsNamed(dialog, 2);
        auto* list = control<QListWidget>(dialog, 1143);
        EXPECT_EQ(list->accessibleName(), "Boost Level");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(2)->text(), "Enhance=3   (9 times the size w=120 h=72)");
        EXPECT_EQ(list->currentRow(), 1);
        list->setCurrentRow(2);
        control(dialog, 1)->click();
    });
    EXPECT_EQ(askBoostLevel(nullptr, boost), 2);

    testing::whenModal([](QDialog& dialog) { control(dialog, 1)->click(); });
    EXPECT_EQ(askBoostLevel(nullptr, boost), 1) << "OK takes the preselected line";

    testing::whenModal([](QDialog& dialog) { control(dialog, 2)->click(); });
    EXPECT_EQ(askBoostLevel(nullptr, boost), std::nullopt);
}

// A picture 40 x 20, red on its left half and blue on its right, for a square output.
// Thumbnails 1 .. 3 show it whole across, at the top, middle and bottom of the box with
// the fill colour in the rest; 4 .. 6 show its left, middle and right square.
TEST_F(ProcessChoiceDialogsTest, ThumbnailsPlaceThePictureOverTheFillColour) {
    QImage picture(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixelColor(x, y, x < 20 ? Qt::red : Qt::blue);
    ImageEntry entry("wide.tif");
    entry.width = 40;
    entry.height = 20;
    entry.fillColor = 0xFFFFFF;
    std::array<std::uint32_t, 16> colours{};
    colours[2] = 0x123456;
    const CropPicture crop = cropPicture(entry, 1.0, colours);
    CropChoiceDialog dialog(nullptr, crop, picture);
    testing::expectControlsNamed(dialog, 8);
    EXPECT_EQ(control(dialog, 5403)->accessibleName(), "Choice 3");

    // (thumbnail, x, y in the 150 x 150 box, colour expected)
    struct Probe {
        int thumbnail, x, y;
        QColor colour;
    };
    auto probe = [&dialog](const Probe& p) {
        const QImage shown = control<QWidget>(dialog, 5400 + p.thumbnail)->grab().toImage();
        EXPECT_EQ(shown.size(), QSize(156, 156)) << p.thumbnail;
        return shown.pixelColor(3 + p.x, 3 + p.y) == p.colour;
    };
    const std::vector<Probe> probes = {
        {1, 30, 20, Qt::red},  {1, 120, 20, Qt::blue},  {1, 30, 130, Qt::white}, {2, 30, 10, Qt::white},
        {2, 30, 75, Qt::red},  {2, 30, 140, Qt::white}, {3, 30, 20, Qt::white},  {3, 120, 130, Qt::blue},
        {4, 120, 75, Qt::red}, {5, 20, 75, Qt::red},    {5, 130, 75, Qt::blue},  {6, 30, 75, Qt::blue},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(probe(p)) << "thumbnail " << p.thumbnail << " at " << p.x << ", " << p.y;

    testing::whenModal<QColorDialog>([](QColorDialog& chooser) {
        EXPECT_EQ(QColorDialog::customColor(2), QColor(0x56, 0x34, 0x12));
        chooser.setCurrentColor(QColor(0, 255, 0));
        QColorDialog::setCustomColor(5, QColor(1, 2, 3));
        chooser.accept();
    });
    control(dialog, 1183)->click();
    EXPECT_EQ(control<ColorSwatch>(dialog, 1185)->color(), QColor(0, 255, 0));
    EXPECT_TRUE(probe({1, 30, 130, QColor(0, 255, 0)}));

    testing::whenModal([](QDialog& shown) { control(shown, 5405)->click(); });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    const CropPick pick = dialog.pick();
    EXPECT_EQ(pick.choice, 4);
    EXPECT_EQ(pick.fillColor, 0x00FF00u);
    EXPECT_EQ(pick.customColors[2], 0x123456u);
    EXPECT_EQ(pick.customColors[5], 0x030201u);

    testing::whenModal([](QDialog& shown) { control(shown, 2)->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

} // namespace
} // namespace lumivex
