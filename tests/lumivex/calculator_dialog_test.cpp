// SPDX-License-Identifier: MIT
// The Process Calculator window on the offscreen platform: typing keeps the fields
// consistent, forcing an existing barrier disables what follows from it, "&Done" puts
// the focus on a refused field or stores into the working settings, both menu commands
// open it from the window, labels follow unit and mode, names, and German captions.
#include "io/language.h"
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "qt_application.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "ui/calculator_dialog.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using namespace ids::calculator;
using testing::control;
using testing::ScriptedUi;
using testing::TempDir;
using testing::whenModal;

using CalculatorDialogTest = testing::QtApplicationTest;

// Settings for one mode and unit, with line screen 40 in both directions, a 5 × 7 output and a
// barrier transparency of one strip width.
SettingsRecord settingsOf(int mode, std::uint8_t unit) {
    SettingsRecord settings = SettingsRecord::defaults();
    settings.modeFlags = static_cast<std::int16_t>(mode);
    settings.unit = unit;
    settings.lineScreen = settings.lineScreenRows = 40;
    settings.outputWidth = 5;
    settings.outputHeight = 7;
    settings.barrierTransparency = 1;
    return settings;
}

// Returns the text of the line edit with the given id.
QString shown(QDialog& dialog, int id) {
    return control<QLineEdit>(dialog, id)->text();
}

TEST_F(CalculatorDialogTest, TypingKeepsTheFieldsConsistentAndForcingDisablesTheDerived) {
    ScriptedUi ui;
    SettingsRecord working = settingsOf(kModeBarrier, kUnitInch);
    // Opened from the output side with four pictures. The input is 4 × 5 × 40 = 800 by 4 × 7 × 40
    // = 1120. One strip width of four is 25%: clear is 1 / (40 × 4) = 0.00625 and black the other
    // three, 0.01875. Black stays disabled until Force is checked.
    CalculatorDialog dialog(nullptr, CalculatorModel(working, 4, CalculatorDirection::FromOutput), working,
                            ui);
    EXPECT_EQ(dialog.objectName(), "dlg142");
    EXPECT_EQ(dialog.windowTitle(), "Process Calculator");
    EXPECT_EQ(shown(dialog, kInputWidth), "800");
    EXPECT_EQ(shown(dialog, kInputHeight), "1120");
    EXPECT_EQ(shown(dialog, kPercent), "25");
    EXPECT_EQ(shown(dialog, kClear), "0.00625");
    EXPECT_EQ(shown(dialog, kBlack), "0.01875");
    EXPECT_FALSE(control<QLineEdit>(dialog, kBlack)->isEnabled());

    // setText triggers the edit at once: width 2.5 gives 4 × 2.5 × 40 = 400, and the typed "2.5"
    // is left as typed.
    control<QLineEdit>(dialog, kWidth)->setText("2.5");
    EXPECT_EQ(shown(dialog, kInputWidth), "400");
    EXPECT_EQ(shown(dialog, kWidth), "2.5");
    // Six strip widths are more than four pictures allow, so the field is rewritten to 4, which is
    // 100%.
    control<QLineEdit>(dialog, kStripWidths)->setText("6");
    EXPECT_EQ(shown(dialog, kStripWidths), "4");
    EXPECT_EQ(shown(dialog, kPercent), "100");
    // Zero pictures blanks the fields that depend on N. 4 is then put back, so the forced part
    // starts from the original values.
    control<QLineEdit>(dialog, kPictures)->setText("0");
    EXPECT_EQ(shown(dialog, kInputWidth), "");
    EXPECT_EQ(shown(dialog, kPercent), "");
    control<QLineEdit>(dialog, kPictures)->setText("4");

    // Forcing disables the three fields the barrier then determines. Black 0.02 and clear 0.005
    // give 1 / 0.025 = 40 bpi. Clear takes 0.005 / 0.025, a fifth of the four strip widths: 0.8,
    // or 20%.
    control<QCheckBox>(dialog, kForce)->setChecked(true);
    for (const int id : {kLineScreen, kStripWidths, kPercent})
        EXPECT_FALSE(control<QLineEdit>(dialog, id)->isEnabled()) << id;
    control<QLineEdit>(dialog, kBlack)->setText("0.02");
    control<QLineEdit>(dialog, kClear)->setText("0.005");
    EXPECT_EQ(shown(dialog, kLineScreen), "40");
    EXPECT_EQ(shown(dialog, kStripWidths), "0.8");
    EXPECT_EQ(shown(dialog, kPercent), "20");
    // Unchecking Force makes the line screen editable again.
    control<QCheckBox>(dialog, kForce)->setChecked(false);
    EXPECT_TRUE(control<QLineEdit>(dialog, kLineScreen)->isEnabled());
}

TEST_F(CalculatorDialogTest, DoneFocusesARefusedFieldOrStoresAndCloses) {
    ScriptedUi ui;
    const SettingsRecord before = settingsOf(kModeFlip, kUnitInch);
    SettingsRecord working = before;
    // Opened from the input side with 1200 × 1800 pixels and three pictures, in flip mode, which
    // builds the dialog without barrier fields.
    CalculatorDialog dialog(nullptr, CalculatorModel(working, 3, CalculatorDirection::FromInput, 1200, 1800),
                            working, ui);
    EXPECT_EQ(dialog.objectName(), "dlg133");
    EXPECT_EQ(dialog.findChild<QLineEdit*>(controlName(kBlack)), nullptr) << "flip mode has no barrier";
    // 35 is outside the allowed line screen, so Done shows one message and leaves the dialog open,
    // its result still Rejected. It focuses the field and writes nothing.
    control<QLineEdit>(dialog, kLineScreen)->setText("35");
    control(dialog, kDone)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Line Screen Out of Range");
    EXPECT_EQ(dialog.focusWidget(), control<QLineEdit>(dialog, kLineScreen));
    EXPECT_EQ(working.lineScreen, before.lineScreen);

    // With line screen 20 the output is 1200 / 3 / 20 = 20 by 1800 / 3 / 20 = 30. Done then
    // accepts and stores both screen directions and both sizes.
    control<QLineEdit>(dialog, kLineScreen)->setText("20");
    control<QLineEdit>(dialog, kInputWidth)->setText("1200");
    control<QLineEdit>(dialog, kInputHeight)->setText("1800");
    EXPECT_EQ(shown(dialog, kWidth), "20");
    control(dialog, kDone)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(working.lineScreen, 20);
    EXPECT_EQ(working.lineScreenRows, 20);
    EXPECT_DOUBLE_EQ(working.outputWidth, 20);
    EXPECT_DOUBLE_EQ(working.outputHeight, 30);
}

TEST_F(CalculatorDialogTest, TheMenuOpensBothFormsAndDoneStoresIntoTheWorkingSettings) {
    // A 120 × 90 PNG in a temporary folder serves as the picture dropped later.
    testing::quietPictureLibraries();
    TempDir dir;
    const std::string picture = (dir / "a.png").string();
    FreeImage_Save(FIF_PNG, testing::patternBitmap(120, 90, 24).get(), picture.c_str(), 0);

    ScriptedUi ui;
    Session session;
    session.working = settingsOf(kModeBarrier, kUnitInch);
    session.defaults = session.working;
    MainDialogModel model(std::move(session));
    MainWindow window(model, ui);
    // The menu action stays disabled until registerCalculatorCommands is called, and Calc Output
    // also needs a picture in the list.
    EXPECT_FALSE(window.menuAction(ids::kCalcInput)->isEnabled()) << "nothing registered yet";
    registerCalculatorCommands(window);
    EXPECT_TRUE(window.menuAction(ids::kCalcInput)->isEnabled());
    EXPECT_FALSE(window.menuAction(ids::kCalcOutput)->isEnabled()) << "the list is empty";

    // The handler is registered before the trigger that opens the modal dialog. With no pictures
    // the count shows 2. The typed width and strip widths go into the working settings only, and
    // the defaults keep 5.
    whenModal<CalculatorDialog>([](CalculatorDialog& dialog) {
        EXPECT_EQ(shown(dialog, kPictures), "2");
        control<QLineEdit>(dialog, kStripWidths)->setText("0.5");
        control<QLineEdit>(dialog, kWidth)->setText("6");
        control(dialog, kDone)->click();
    });
    window.menuAction(ids::kCalcInput)->trigger();
    EXPECT_DOUBLE_EQ(model.session().working.outputWidth, 6);
    EXPECT_DOUBLE_EQ(model.session().working.barrierTransparency, 0.5);
    EXPECT_EQ(model.session().defaults.outputWidth, 5) << "the defaults stay";

    // Three copies of the picture make Calc Output available after refresh. It reads 120 pixels,
    // giving 120 / 3 / 40 = 1 and 90 / 3 / 40 = 0.75.
    model.drop({picture, picture, picture}, ui);
    window.refresh();
    ASSERT_TRUE(window.menuAction(ids::kCalcOutput)->isEnabled());
    whenModal<CalculatorDialog>([](CalculatorDialog& dialog) {
        EXPECT_EQ(shown(dialog, kInputWidth), "120");
        EXPECT_EQ(shown(dialog, kWidth), "1"); // 120 / 3 / 40
        EXPECT_EQ(shown(dialog, kHeight), "0.75");
        // Closing by reject stores nothing and shows no message.
        dialog.reject();
    });
    window.menuAction(ids::kCalcOutput)->trigger();
    EXPECT_DOUBLE_EQ(model.session().working.outputWidth, 6) << "closed without Done";
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CalculatorDialogTest, LabelsFollowUnitAndModeAndEveryFieldIsNamed) {
    struct Case {
        int mode;
        std::uint8_t unit;
        bool lpi;
        const char* lineScreen;
        const char* width;
    };
    // Each case gives mode, unit, the always-lpi option, and the expected line-screen and width
    // labels. In cm with that option the line screen is labelled per inch while the width stays in
    // cm. Barrier mode labels the field Barriers instead.
    const Case cases[] = {
        {kModeFlip, kUnitInch, false, "&Line Screen (lpi):", "&Width (inches):"},
        {kModeFlip, kUnitCm, false, "&Line Screen (lpcm):", "&Width (cm):"},
        {kModeFlip, kUnitCm, true, "&Line Screen (lpi):", "&Width (cm):"},
        {kModeBarrier, kUnitInch, false, "&Barriers (bpi)", "&Width (inches):"},
        {kModeBarrier, kUnitCm, false, "&Barriers (bpcm)", "&Width (cm):"},
    };
    ScriptedUi ui;
    for (const Case& c : cases) {
        SettingsRecord working = settingsOf(c.mode, c.unit);
        working.alwaysLpi = c.lpi ? 1 : 0;
        CalculatorDialog dialog(nullptr, CalculatorModel(working, 4, CalculatorDirection::FromOutput),
                                working, ui);
        EXPECT_EQ(control<QLabel>(dialog, kLineScreenLabel)->text(), c.lineScreen);
        EXPECT_EQ(control<QLabel>(dialog, kWidthLabel)->text(), c.width);
        if (c.mode == kModeBarrier) {
            EXPECT_EQ(control<QLabel>(dialog, kBlackLabel)->text(),
                      c.unit == kUnitCm ? "B&lack (cm):" : "B&lack (inches):");
        }
        // Barrier mode has 13 named controls, flip mode 8.
        testing::expectControlsNamed(dialog, c.mode == kModeBarrier ? 13 : 8);
    }
    SettingsRecord working = settingsOf(kModeBarrier, kUnitInch);
    CalculatorDialog dialog(nullptr, CalculatorModel(working, 4, CalculatorDirection::FromOutput), working,
                            ui);
    // The line edit's accessible name is the barrier label text without its ampersand.
    EXPECT_EQ(control<QLineEdit>(dialog, kLineScreen)->accessibleName(), "Barriers (bpi)");
    EXPECT_EQ(control<QLineEdit>(dialog, kPercent)->accessibleName(), "Percent (%)");
    EXPECT_EQ(control(dialog, kForce)->accessibleName(), "Force these dimensions to be used.");
}

TEST_F(CalculatorDialogTest, SpeaksGermanWithTheGermanLibrary) {
    TempDir folder;
    // A copy of the German library goes into a temporary folder, under the name the loader looks
    // for, and that folder is set as the program folder.
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang_de.so", folder / kLanguageLibraryName);
    platform::setProgramDirOverride(folder.path());
    ScriptedUi ui;
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    {
        SettingsRecord working = settingsOf(kModeBarrier, kUnitInch);
        // The braces destroy the dialog before the library is unloaded.
        CalculatorDialog dialog(nullptr, CalculatorModel(working, 4, CalculatorDirection::FromOutput),
                                working, ui);
        EXPECT_EQ(dialog.windowTitle(), "Verarbeitungsrechner");
        EXPECT_EQ(control(dialog, kDone)->text(), "&Fertig");
        EXPECT_EQ(control<QLabel>(dialog, kBlackLabel)->text(), "&Schwarz (Zoll):");
        EXPECT_EQ(control(dialog, kForce)->text(), "Diese &Maße erzwingen.");
        // Zero pictures makes Done refuse, and the refusal message also comes in German.
        control<QLineEdit>(dialog, kPictures)->setText("0");
        control(dialog, kDone)->click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Die Anzahl der Bilder muss mindestens 1 sein.");
    }
    // Unloading the library and clearing the override restore the language and the program folder
    // for later tests.
    unloadLanguageLibrary();
    platform::setProgramDirOverride({});
}

} // namespace
} // namespace lumivex
