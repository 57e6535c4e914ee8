// SPDX-License-Identifier: MIT
// The marks, arrangement, 3D, flip and blank-colour dialogs opened from the main
// window's buttons and driven through their widgets: the sizes as "%.2f" shows them,
// the exposure slider and edit that never drive each other, the blank colour clamped
// and kept after the flip dialog's Cancel, fewer than one copy refused, the canvas
// labels after each dialog, and every caption from the table in both languages.
#include "ui/option_dialogs.h"

#include "core/strings.h"
#include "qt_fixtures.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace lenticor {
namespace {

using testing::answerModal;
using testing::Child;
using testing::TypeInto;

// Each test opens the window through openWithViews, then presses a window button and works the
// dialog it opens, and finally compares the session's options and the window's canvas labels with
// what the dialog was given.
class OptionDialogs : public testing::WindowFixture {
protected:
    /// Opens the main window with two views of 300 x 150 pixels at 72 dpi.
    void openWithViews(int language = 0) {
        open({view("a.png").string(), view("b.png").string()}, language);
        // The resolution is typed into the window before any dialog opens, so every canvas label
        // the tests compare is worked out at 300.
        type(ids::kPrintResolutionEdit, "300");
    }
    /// Presses `button` of the main window and lets `answer` work the dialog it opens.
    void inDialog(int button, std::function<void(QDialog*)> answer) {
        // The answer is registered before the click, because the dialog runs modally inside the
        // click and must find its answer waiting.
        answerModal(std::move(answer));
        click(button);
    }
    // Read as std::string so that it compares directly with model().text(id) for the same control.
    std::string canvasLabel(int id) const { return control<QLabel>(id)->text().toStdString(); }
    // One Down key on the mode list moves to the next mode; after it the Settings button opens the
    // flip dialog instead of the 3D one.
    void switchToFlip() { QTest::keyClick(control<QComboBox>(ids::kModeList), Qt::Key_Down); }
};

TEST_F(OptionDialogs, MarksSizesRoundTripAndTheCanvasFollows) {
    openWithViews();
    // Set in the model behind the dialog, so the edit shows it with two decimals and an OK without
    // typing stores 1.23, not 1.234.
    model().session().options.topMarkSize = 1.234;
    const std::string heightBefore = canvasLabel(ids::kCanvasHeightLabel);

    // OK without typing: every size is what its edit shows.
    inDialog(ids::kMarksSize, [](QDialog* d) {
        EXPECT_EQ(d->objectName(), DialogName(ids::kMarksDialog));
        EXPECT_EQ(Child<QLineEdit>(d, ids::kTopMarkEdit)->text(), "1.23");
        EXPECT_EQ(Child<QLineEdit>(d, ids::kRightMarkEdit)->text(), "1.00");
        EXPECT_TRUE(Child<QRadioButton>(d, ids::kMarkTypeRadio)->isChecked());
        d->accept();
    });
    EXPECT_DOUBLE_EQ(model().session().options.topMarkSize, 1.23);

    // Typed sizes and another type; the picture shows the type checked.
    inDialog(ids::kMarksSize, [](QDialog* d) {
        // The letter does not survive: the stored size checked after OK is 3.5.
        TypeInto(d, ids::kTopMarkEdit, "3x.5");
        auto* picture = Child<QLabel>(d, ids::kFramedPicture);
        const QImage before = picture->pixmap().toImage();
        // The mark-type radio ids run on from kMarkTypeRadio, so +2 selects mark type 2, as
        // checked after OK.
        Child<QRadioButton>(d, ids::kMarkTypeRadio + 2)->click();
        EXPECT_NE(picture->pixmap().toImage(), before);
        d->accept();
    });
    EXPECT_DOUBLE_EQ(model().session().options.topMarkSize, 3.5);
    EXPECT_EQ(model().session().options.markType, 2);
    const std::string heightAfterOk = canvasLabel(ids::kCanvasHeightLabel);
    // A larger top mark changes the canvas height, and the window's label must agree with the
    // model's text for that label.
    EXPECT_NE(heightAfterOk, heightBefore);
    EXPECT_EQ(heightAfterOk, model().text(ids::kCanvasHeightLabel));

    // Cancel keeps the options and the labels.
    inDialog(ids::kMarksSize, [](QDialog* d) {
        // These edits are made only to be thrown away by the reject below.
        TypeInto(d, ids::kTopMarkEdit, "9");
        Child<QRadioButton>(d, ids::kMarkTypeRadio + 1)->click();
        d->reject();
    });
    EXPECT_DOUBLE_EQ(model().session().options.topMarkSize, 3.5);
    EXPECT_EQ(model().session().options.markType, 2);
    EXPECT_EQ(canvasLabel(ids::kCanvasHeightLabel), heightAfterOk);
}

TEST_F(OptionDialogs, ArrangementRefusesFewerThanOneCopy) {
    openWithViews();
    const std::string widthBefore = canvasLabel(ids::kCanvasWidthLabel);
    bool stayedOpen = false;
    inDialog(ids::kNesting, [&](QDialog* d) {
        EXPECT_EQ(Child<QLineEdit>(d, ids::kCopiesAcrossEdit)->text(), "1");
        EXPECT_FALSE(Child<QLabel>(d, ids::kCopiesPicture)->pixmap().isNull());
        TypeInto(d, ids::kCopiesAcrossEdit, "0");
        // Button 1 is the one that commits: with 0 copies across it leaves the dialog shown and
        // not accepted, and with 2 and 3 the options are stored.
        Child<QAbstractButton>(d, 1)->click();
        // Both are checked, since a dialog could be accepted and still be visible until it hides.
        stayedOpen = d->isVisible() && d->result() != QDialog::Accepted;
        TypeInto(d, ids::kCopiesAcrossEdit, "2");
        TypeInto(d, ids::kCopiesDownEdit, "3");
        Child<QAbstractButton>(d, 1)->click();
    });
    EXPECT_TRUE(stayedOpen);
    // Exactly one message: the refusal is shown once and the later valid OK adds none.
    EXPECT_EQ(ui->messages, std::vector<std::string>{Str(961)});
    EXPECT_EQ(model().session().options.copiesAcross, 2);
    EXPECT_EQ(model().session().options.copiesDown, 3);
    EXPECT_NE(canvasLabel(ids::kCanvasWidthLabel), widthBefore);
    EXPECT_EQ(canvasLabel(ids::kCanvasWidthLabel), model().text(ids::kCanvasWidthLabel));
}

TEST_F(OptionDialogs, ExposureSliderAndEditNeverDriveEachOther) {
    openWithViews();
    model().session().options.exposure = 1.234;
    inDialog(ids::kSettings, [](QDialog* d) {
        EXPECT_EQ(d->objectName(), DialogName(ids::kThreeDSettingsDialog));
        auto* slider = Child<QSlider>(d, ids::kExposureSlider);
        auto* edit = Child<QLineEdit>(d, ids::kExposureEdit);
        // The slider works in hundredths: 1.234 gives 123.4, shown as 123, while the edit first
        // shows the stored value with six decimals.
        EXPECT_EQ(slider->maximum(), 200);
        EXPECT_EQ(slider->value(), 123);
        EXPECT_EQ(edit->text(), "1.234000");
        // Moving the slider rewrites the edit as value / 100 with two decimals: 150 gives "1.50".
        slider->setValue(150); // as a drag or a key would
        EXPECT_EQ(edit->text(), "1.50");
        // Typed beyond the slider: the slider goes to its end, the text stays as typed.
        TypeInto(d, ids::kExposureEdit, "3");
        EXPECT_EQ(edit->text(), "3");
        EXPECT_EQ(slider->value(), 200);
        // The letter is dropped and 0.75 puts the slider at 75, the value in hundredths.
        TypeInto(d, ids::kExposureEdit, "a0.75");
        EXPECT_EQ(edit->text(), "0.75");
        EXPECT_EQ(slider->value(), 75);
        // Parallax correction disables the exposure controls.
        auto* label = Child<QLabel>(d, ids::kExposureLabel);
        EXPECT_TRUE(label->isEnabled());
        // Only the parallax box changes here; the exposure controls follow it without being
        // touched.
        Child<QAbstractButton>(d, ids::kThreeDParallaxCheck)->click();
        EXPECT_FALSE(slider->isEnabled());
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_FALSE(label->isEnabled());
        d->accept();
    });
    // The stored exposure is the edit's value, not the slider's.
    EXPECT_DOUBLE_EQ(model().session().options.exposure, 0.75);
    EXPECT_EQ(model().session().options.parallax3D, 1);

    inDialog(ids::kSettings, [](QDialog* d) {
        EXPECT_FALSE(Child<QSlider>(d, ids::kExposureSlider)->isEnabled());
        // Cancel leaves the stored exposure at 0.75 whatever the edit holds.
        TypeInto(d, ids::kExposureEdit, "1.5");
        d->reject();
    });
    EXPECT_DOUBLE_EQ(model().session().options.exposure, 0.75);
}

TEST_F(OptionDialogs, BlankColourIsClampedAndKeptAfterTheFlipDialogsCancel) {
    openWithViews();
    switchToFlip();
    inDialog(ids::kSettings, [](QDialog* flip) {
        EXPECT_EQ(flip->objectName(), DialogName(ids::kFlipSettingsDialog));
        // The level's radio button and the boxes show the options.
        EXPECT_TRUE(Child<QRadioButton>(flip, ids::kIntensityLightRadio + 2)->isChecked());
        EXPECT_TRUE(Child<QAbstractButton>(flip, ids::kMirrorStripsCheck)->isChecked());
        // Registered before the blank-colour button is clicked at 595, as the blank dialog opens
        // modally inside that click.
        answerModal([](QDialog* blank) {
            EXPECT_EQ(blank->objectName(), DialogName(ids::kBlankColourDialog));
            // A value above 255 is clamped in the edit and the slider follows it.
            TypeInto(blank, ids::kRedEdit, "300");
            EXPECT_EQ(Child<QLineEdit>(blank, ids::kRedEdit)->text(), "255");
            EXPECT_EQ(Child<QSlider>(blank, ids::kRedSlider)->value(), 255);
            // The edits and sliders for red, green and blue have consecutive ids, so +1 is green
            // and +2 is blue, as the swatch's colour (255, 12, 40) shows.
            TypeInto(blank, ids::kRedEdit + 1, "1-2a");
            EXPECT_EQ(Child<QLineEdit>(blank, ids::kRedEdit + 1)->text(), "12"); // digits only
            EXPECT_EQ(Child<QSlider>(blank, ids::kRedSlider + 1)->value(), 12);
            // Unlike the exposure pair, here the slider also writes its edit.
            Child<QSlider>(blank, ids::kRedSlider + 2)->setValue(40);
            EXPECT_EQ(Child<QLineEdit>(blank, ids::kRedEdit + 2)->text(), "40");
            auto* swatch = Child<CColourView>(blank, ids::kColourSwatch);
            EXPECT_EQ(swatch->colour(), QColor(255, 12, 40));
            // The swatch is checked twice: by its colour() and by the painted pixel at its centre.
            EXPECT_EQ(swatch->grab().toImage().pixelColor(swatch->rect().center()), QColor(255, 12, 40));
            blank->accept();
        });
        Child<QAbstractButton>(flip, ids::kBlankColourButton)->click();
        Child<QAbstractButton>(flip, ids::kMirrorStripsCheck)->click();
        Child<QAbstractButton>(flip, ids::kIntensityLightRadio)->click();
        // The flip dialog is cancelled after its box and level were changed, while the blank
        // dialog inside it was accepted.
        flip->reject();
    });
    const JobOptions& options = model().session().options;
    // The blank colour survives the flip dialog's Cancel, but the mirror box and the level go back
    // to their stored values.
    EXPECT_EQ(options.blankRed, 255);
    EXPECT_EQ(options.blankGreen, 12);
    EXPECT_EQ(options.blankBlue, 40);
    EXPECT_EQ(options.mirrorStrips, 1);
    EXPECT_EQ(options.intensityLevel, 2);

    // OK stores the boxes and the level; horizontal orientation turns the strips.
    inDialog(ids::kSettings, [](QDialog* flip) {
        Child<QAbstractButton>(flip, ids::kMirrorStripsCheck)->click();
        Child<QAbstractButton>(flip, ids::kIntensityLightRadio + 3)->click();
        Child<QAbstractButton>(flip, ids::kHorizontalOrientationCheck)->click();
        flip->accept();
    });
    EXPECT_EQ(options.mirrorStrips, 0);
    EXPECT_EQ(options.intensityLevel, 3);
    // The orientation is stored in the job, not in the options.
    EXPECT_EQ(model().session().job.horizontalStrips, 1);
}

TEST_F(OptionDialogs, EveryCaptionComesFromTheTableInBothLanguages) {
    for (int language : {0, 1}) {
        openWithViews(language);
        std::set<QString> tableTexts;
        for (const DialogText& row : kDialogTexts)
            tableTexts.insert(QString::fromUtf8(language == 1 && row.russian ? row.russian : row.english));
        std::vector<QString> seen;
        // Shared by every dialog: it records the dialog's object name, checks each shown text
        // against the table and for unnamed controls, and then closes the dialog.
        const auto check = [&](QDialog* d) {
            seen.push_back(d->objectName());
            for (const auto& [where, text] : testing::ShownTexts(*d)) {
                EXPECT_FALSE(text.isEmpty()) << where.toStdString();
                EXPECT_TRUE(tableTexts.count(text)) << language << " " << d->objectName().toStdString() << " "
                                                    << where.toStdString() << ": " << text.toStdString();
            }
            EXPECT_EQ(testing::UnnamedControls(*d), std::vector<std::string>{})
                << d->objectName().toStdString();
            d->reject();
        };
        inDialog(ids::kMarksSize, check);
        inDialog(ids::kNesting, check);
        inDialog(ids::kSettings, check);
        switchToFlip();
        // The blank dialog is checked inside the flip dialog before the flip dialog itself, so its
        // name comes first in the order below.
        inDialog(ids::kSettings, [&](QDialog* flip) {
            answerModal(check);
            Child<QAbstractButton>(flip, ids::kBlankColourButton)->click();
            check(flip);
        });
        // The order is marks, arrangement, 3D settings, blank colour, flip settings, matching the
        // calls above with the nested blank dialog before its flip dialog.
        EXPECT_EQ(seen, (std::vector<QString>{"dlg135", "dlg139", "dlg151", "dlg162", "dlg152"}));
    }
}

} // namespace
} // namespace lenticor
