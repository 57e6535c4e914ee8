// SPDX-License-Identifier: MIT
// The Process Setup dialog (132) on the offscreen platform: its controls show the model
// in the words of the unit and mode, a keystroke moves the coupled values, OK keeps the
// dialog open with the focus on the line screen it refused and on a No to the resample
// warning, the buttons call their hooks, and the German library speaks German.
#include "flip_fixtures.h"
#include "io/dialog_texts.h"
#include "io/language.h"
#include "platform/paths.h"
#include "qt_application.h"
#include "scripted_ui.h"
#include "session/process_setup_model.h"
#include "ui/process_setup_dialog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>

namespace lumivex {
namespace {

using namespace setup_ids;
using testing::control;
using testing::ScriptedUi;

class ProcessSetupDialogTest : public testing::QtApplicationTest {};

// Three pictures of 120 x 90 at 40 lpi, asked 0.4 x 0.3 inch (already of their shape).
ProcessSetup flipSetup() {
    ProcessSetup setup;
    setup.settings = SettingsRecord::defaults();
    setup.settings.modeFlags = kModeFlip;
    setup.settings.unit = kUnitInch;
    setup.settings.lineScreen = setup.settings.lineScreenRows = 40;
    setup.settings.outputWidth = 0.4;
    setup.settings.outputHeight = 0.3;
    setup.settings.useSeparators = 0;
    setup.settings.resampleOutput = 0;
    setup.settings.preserveAspectOff = 0;
    setup.settings.resampleResolution = 300;
    setup.entries = 3;
    setup.commonW = 120;
    setup.commonH = 90;
    return setup;
}

void type(QWidget& dialog, int edit, const QString& text) {
    auto* field = control<QLineEdit>(dialog, edit);
    field->setText(text);
    Q_EMIT field->textEdited(text);
}

QString labelOf(QWidget& dialog, int edit) {
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() == control<QWidget>(dialog, edit)) return label->text();
    return {};
}

TEST_F(ProcessSetupDialogTest, ShowsTheModelInTheWordsOfTheModeAndFollowsKeystrokes) {
    ScriptedUi ui;
    ProcessSetup setup = flipSetup();
    setup.settings.modeFlags = kModeBarrier;
    setup.sizeMismatch = true;
    setup.cropChoice = CropChoice::QuickCrop;
    ProcessSetupModel model(setup);
    ProcessSetupDialog dialog(model, ui, {});
    testing::expectControlsNamed(dialog, 12);
    EXPECT_EQ(dialog.windowTitle(), "Process Setup Dialog");
    EXPECT_EQ(labelOf(dialog, kLineScreen), "&Barriers (bpi):");
    EXPECT_EQ(control<QLineEdit>(dialog, kLineScreen)->accessibleName(), "Barriers (bpi)");
    EXPECT_EQ(control<QGroupBox>(dialog, kIdDirectionGroup)->title(), "Barrier Direction");
    EXPECT_EQ(control<QLabel>(dialog, kPixelWidth)->text(), "48");
    EXPECT_EQ(control<QLabel>(dialog, kInputWidth)->text(), "-NA-");
    EXPECT_EQ(control<QLabel>(dialog, kColorMode)->text(), "RGB");
    // After a quick crop the crop controls are there but fixed.
    for (const int fixed : {kCropInput, kPreserveAspect, kSizeFromInput}) {
        EXPECT_TRUE(control(dialog, fixed)->isVisibleTo(&dialog)) << fixed;
        EXPECT_FALSE(control(dialog, fixed)->isEnabled()) << fixed;
    }
    // No hooks given: the buttons that open other dialogs are disabled.
    for (const int hooked : {kAlignmentMarkOptions, kSeparatorSettings, kSaveProject})
        EXPECT_FALSE(control(dialog, hooked)->isEnabled()) << hooked;
    type(dialog, kWidth, "1");
    EXPECT_EQ(control<QLabel>(dialog, kPixelWidth)->text(), "120");
    EXPECT_FALSE(control<QLineEdit>(dialog, kResampleResolution)->isEnabled());
    control(dialog, kResampleOutput)->click();
    EXPECT_TRUE(control<QLineEdit>(dialog, kResampleResolution)->isEnabled());
    EXPECT_EQ(control<QLabel>(dialog, kPixelWidth)->text(), "300");
    control(dialog, kColorSeparations)->click();
    EXPECT_FALSE(control(dialog, kResampleOutput)->isChecked());
    EXPECT_FALSE(control(dialog, kResampleOutput)->isEnabled());
}

// OK refuses a line screen out of range with the focus on it, and stays open on a No to
// the resample warning; a Yes ends the dialog with the values typed.
TEST_F(ProcessSetupDialogTest, RefusalsKeepTheDialogOpenWithTheFocusOnTheFieldAtFault) {
    ScriptedUi ui;
    ui.answers = {Answer::No, Answer::Yes};
    ProcessSetup setup = flipSetup();
    setup.settings.resampleOutput = 1;
    setup.settings.resampleResolution = 100; // below 3 x 40
    bool reachedEnd = false;
    testing::whenModal([&](QDialog& dialog) {
        auto* lineScreen = control<QLineEdit>(dialog, kLineScreen);
        type(dialog, kLineScreen, "45");
        control<QWidget>(dialog, kWidth)->setFocus();
        control(dialog, 1)->click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Line Screen Out of Range");
        EXPECT_EQ(dialog.focusWidget(), lineScreen);
        EXPECT_TRUE(ui.questions.empty()) << "the range comes first";

        type(dialog, kLineScreen, "50");
        control(dialog, 1)->click(); // the warning, answered No
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_EQ(ui.questions[0].title, "Resample Warning!");
        reachedEnd = true;
        control(dialog, 1)->click(); // answered Yes
    });
    ASSERT_TRUE(runProcessSetup(setup, ui, {}, nullptr));
    EXPECT_TRUE(reachedEnd);
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_DOUBLE_EQ(setup.settings.lineScreen, 50);

    // Cancel leaves the setup as it was.
    ProcessSetup cancelled = flipSetup();
    testing::whenModal([](QDialog& dialog) {
        type(dialog, kLineScreen, "60");
        control(dialog, 2)->click();
    });
    EXPECT_FALSE(runProcessSetup(cancelled, ui, {}, nullptr));
    EXPECT_DOUBLE_EQ(cancelled.settings.lineScreen, 40);
}

// The marks and separator buttons edit the values shown; Save Project validates first
// and hands over what the dialog shows.
TEST_F(ProcessSetupDialogTest, ButtonsCallTheirHooksOnTheValuesShown) {
    ScriptedUi ui;
    ProcessSetup setup = flipSetup();
    ProcessSetupHooks hooks;
    hooks.alignmentMarks = [](SettingsRecord& settings, QWidget*) {
        settings.alignmentMarks = 1;
        return true;
    };
    hooks.separators = [](SettingsRecord& settings, QWidget*) {
        settings.useSeparators = 1;
        settings.separatorRatio = 3;
        return true;
    };
    std::vector<double> saved;
    hooks.saveProject = [&saved](const ProcessSetup& shown, QWidget*) {
        saved.push_back(shown.settings.outputWidth);
    };
    testing::whenModal([&](QDialog& dialog) {
        control(dialog, kAlignmentMarkOptions)->click();
        EXPECT_TRUE(control(dialog, kAlignmentMarks)->isChecked());
        control(dialog, kSeparatorSettings)->click();
        EXPECT_TRUE(control(dialog, kUseSeparators)->isChecked());
        EXPECT_EQ(control<QLabel>(dialog, kPixelWidth)->text(), "192"); // c = 4
        type(dialog, kLineScreen, "45");
        control(dialog, kSaveProject)->click(); // refused: nothing saved
        type(dialog, kLineScreen, "40");
        type(dialog, kWidth, "0.8");
        control(dialog, kSaveProject)->click();
        control(dialog, 2)->click();
    });
    EXPECT_FALSE(runProcessSetup(setup, ui, hooks, nullptr));
    EXPECT_EQ(saved, std::vector<double>{0.8});
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(ProcessSetupDialogTest, TheGermanLibrarySpeaksGerman) {
    testing::TempFolder folder;
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang_de.so", folder / kLanguageLibraryName);
    platform::setProgramDirOverride(folder.path());
    ScriptedUi ui;
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    {
        ProcessSetup setup = flipSetup();
        setup.settings.unit = kUnitCm;
        ProcessSetupModel model(setup);
        ProcessSetupDialog dialog(model, ui, {});
        EXPECT_EQ(dialog.windowTitle(), "Verarbeitung einrichten");
        EXPECT_EQ(labelOf(dialog, kLineScreen), "&Rasterweite (lpcm):");
        EXPECT_EQ(labelOf(dialog, kWidth), "&Breite (cm):");
        EXPECT_EQ(control(dialog, kCropInput)->text(), "Eingabebilder &zuschneiden");
        EXPECT_EQ(control(dialog, 2)->text(), "Abbrechen");
    }
    unloadLanguageLibrary();
    platform::setProgramDirOverride({});
}

} // namespace
} // namespace lumivex
