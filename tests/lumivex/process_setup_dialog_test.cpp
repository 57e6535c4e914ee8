// SPDX-License-Identifier: MIT
// The Process Setup dialogs (132, and 145 for 3D runs) on the offscreen platform: their
// controls show the model in the words of the unit and mode, a keystroke moves the
// coupled values, OK keeps the dialog open with the focus on the field it refused, the
// buttons call their hooks, and the German library speaks German.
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

// An empty fixture; everything it adds comes from testing::QtApplicationTest.
class ProcessSetupDialogTest : public testing::QtApplicationTest {};

// Three pictures of 120 x 90 at 40 lpi, asked 0.4 x 0.3 inch (already of their shape).
ProcessSetup flipSetup() {
    ProcessSetup setup;
    setup.settings = SettingsRecord::defaults();
    setup.settings.modeFlags = kModeFlip;
    setup.settings.unit = kUnitInch;
    setup.settings.lineScreen = setup.settings.lineScreenRows = 40;
    // The model fits the width to the 4:3 shape of 120 x 90, and 0.4 x 0.3 already has that shape,
    // so it opens unchanged. The pixel width is then 3 pictures x 40 x 0.4 = 48.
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

// setText alone does not emit textEdited, so the signal is emitted by hand to drive the same path
// as a keystroke.
void type(QWidget& dialog, int edit, const QString& text) {
    auto* field = control<QLineEdit>(dialog, edit);
    field->setText(text);
    Q_EMIT field->textEdited(text);
}

// Finds the label whose buddy is the edit, so the test reads the wording shown beside a field,
// including its & mnemonic.
QString labelOf(QWidget& dialog, int edit) {
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() == control<QWidget>(dialog, edit)) return label->text();
    return {};
}

TEST_F(ProcessSetupDialogTest, ShowsTheModelInTheWordsOfTheModeAndFollowsKeystrokes) {
    ScriptedUi ui;
    ProcessSetup setup = flipSetup();
    // Barrier mode changes the wording of the line-screen label and of the direction group.
    // sizeMismatch with a quick crop leaves the input size unknown ("-NA-") and fixes the crop
    // controls.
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
    // Typing W = 1 gives 3 x 40 x 1 = 120 pixels.
    type(dialog, kWidth, "1");
    EXPECT_EQ(control<QLabel>(dialog, kPixelWidth)->text(), "120");
    EXPECT_FALSE(control<QLineEdit>(dialog, kResampleResolution)->isEnabled());
    // Checking resampling enables P, and the pixel width becomes W x P = 1 x 300.
    control(dialog, kResampleOutput)->click();
    EXPECT_TRUE(control<QLineEdit>(dialog, kResampleResolution)->isEnabled());
    EXPECT_EQ(control<QLabel>(dialog, kPixelWidth)->text(), "300");
    // Colour separations clear resampling and disable its box, so it cannot be turned back on
    // while separations are checked.
    control(dialog, kColorSeparations)->click();
    EXPECT_FALSE(control(dialog, kResampleOutput)->isChecked());
    EXPECT_FALSE(control(dialog, kResampleOutput)->isEnabled());
}

// OK refuses a line screen out of range with the focus on it, and stays open on a No to
// the resample warning; a Yes ends the dialog with the values typed.
TEST_F(ProcessSetupDialogTest, RefusalsKeepTheDialogOpenWithTheFocusOnTheFieldAtFault) {
    ScriptedUi ui;
    // The answers are used in order: No for the first resample warning, Yes for the second.
    ui.answers = {Answer::No, Answer::Yes};
    ProcessSetup setup = flipSetup();
    setup.settings.resampleOutput = 1;
    // The line screen later becomes 50, which makes the bound 3 x 50 = 150, so 100 still triggers
    // the warning on each OK.
    setup.settings.resampleResolution = 100; // below 3 x 40
    bool reachedEnd = false;
    // The callback is registered before runProcessSetup opens the modal dialog. reachedEnd shows
    // afterwards that it ran to its last click.
    testing::whenModal([&](QDialog& dialog) {
        auto* lineScreen = control<QLineEdit>(dialog, kLineScreen);
        type(dialog, kLineScreen, "45");
        // Focus moves away first, so the later focus check shows that the refusal moved it back to
        // the line screen.
        control<QWidget>(dialog, kWidth)->setFocus();
        // Control 1 is the OK button here, and control 2 is Cancel.
        control(dialog, 1)->click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Line Screen Out of Range");
        EXPECT_EQ(dialog.focusWidget(), lineScreen);
        // The range check comes first, so no resample question is asked while the line screen is
        // refused.
        EXPECT_TRUE(ui.questions.empty()) << "the range comes first";

        type(dialog, kLineScreen, "50");
        control(dialog, 1)->click(); // the warning, answered No
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_EQ(ui.questions[0].title, "Resample Warning!");
        reachedEnd = true;
        control(dialog, 1)->click(); // answered Yes
    });
    // OK returns true and writes the typed line screen back into setup. Two questions were asked:
    // the No and then the Yes.
    ASSERT_TRUE(runProcessSetup(setup, ui, {}, nullptr));
    EXPECT_TRUE(reachedEnd);
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_DOUBLE_EQ(setup.settings.lineScreen, 50);

    // Cancel leaves the setup as it was.
    ProcessSetup cancelled = flipSetup();
    // The dialog is cancelled after 60 is typed, so runProcessSetup returns false and the setup
    // keeps 40.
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
    // Each hook edits the SettingsRecord it is given and returns true. The checks below show that
    // the dialog reloads its controls from the edited values.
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
    // Records the width of each save, so the result shows both how many saves happened and which
    // values they saw.
    hooks.saveProject = [&saved](const ProcessSetup& shown, QWidget*) {
        saved.push_back(shown.settings.outputWidth);
    };
    testing::whenModal([&](QDialog& dialog) {
        control(dialog, kAlignmentMarkOptions)->click();
        EXPECT_TRUE(control(dialog, kAlignmentMarks)->isChecked());
        control(dialog, kSeparatorSettings)->click();
        EXPECT_TRUE(control(dialog, kUseSeparators)->isChecked());
        // The separator ratio of 3 gives c = 4, so the pixel width is 4 x 3 entries x 40 x 0.4 =
        // 192.
        EXPECT_EQ(control<QLabel>(dialog, kPixelWidth)->text(), "192"); // c = 4
        type(dialog, kLineScreen, "45");
        // 45 fails validation, so the hook is not called; this refusal is the single message
        // counted at the end.
        control(dialog, kSaveProject)->click(); // refused: nothing saved
        type(dialog, kLineScreen, "40");
        type(dialog, kWidth, "0.8");
        control(dialog, kSaveProject)->click();
        // Cancel ends the run with false, but the save made before it stays recorded with the
        // typed width of 0.8.
        control(dialog, 2)->click();
    });
    EXPECT_FALSE(runProcessSetup(setup, ui, hooks, nullptr));
    EXPECT_EQ(saved, std::vector<double>{0.8});
    EXPECT_EQ(ui.messages.size(), 1u);
}

// 3 views over two image sets at 40 lpi, 0.4 x 0.3 inch, forward 0.2 and rear 0.1.
ProcessSetup setup3D() {
    ProcessSetup setup = flipSetup();
    setup.settings.modeFlags = kMode3d | kModeFlip;
    // 3 views with one image-set separator give N = 3 x 2 = 6 pictures per lenticule.
    setup.settings.viewCount = 3;
    setup.settings.parallaxForward = 0.2;
    setup.settings.parallaxRear = 0.1;
    setup.settings.generateViewFiles = 0;
    setup.entries = 4;
    setup.imageSetSeparators = 1;
    return setup;
}

TEST_F(ProcessSetupDialogTest, ThreeDimensionalSetupShowsItsControls) {
    ScriptedUi ui;
    ProcessSetup setup = setup3D();
    setup.settings.unit = kUnitCm;
    setup.viewFileBase = "/work/scene";
    ProcessSetupModel model(setup);
    int previews = 0;
    ProcessSetupHooks hooks;
    // The hook counts its calls. It returns 0 when there are 5 views, and otherwise returns
    // kViews, which the dialog treats as a refusal that moves the focus to the views field.
    hooks.compositionPreview = [&previews](const SettingsRecord& settings, QWidget*) {
        ++previews;
        return settings.viewCount == 5 ? 0 : static_cast<int>(kViews);
    };
    ProcessSetupDialog dialog(model, ui, hooks);
    testing::expectControlsNamed(dialog, 20);
    EXPECT_EQ(dialog.windowTitle(), "3D Process Setup Dialog");
    EXPECT_EQ(labelOf(dialog, kViews), "&Views:");
    EXPECT_EQ(labelOf(dialog, kForward), "&Forward (cm):");
    EXPECT_EQ(labelOf(dialog, kRear), "&Rear (cm):");
    EXPECT_EQ(control<QLineEdit>(dialog, kRear)->accessibleName(), "Rear (cm)");
    EXPECT_EQ(labelOf(dialog, kBaseName), "Base &Name:");
    EXPECT_EQ(control<QGroupBox>(dialog, kIdParallaxGroup)->title(), "Parallax Shift");
    EXPECT_EQ(control<QGroupBox>(dialog, kIdViewFilesGroup)->title(), "Intermediate View Files");
    EXPECT_EQ(control(dialog, kGenerateViewFiles)->text(), "&Generate View Files");
    EXPECT_EQ(control(dialog, kAlignmentMarks3D)->text(), "Alignment &Marks");
    EXPECT_EQ(control(dialog, kTransparency)->text(), "&Transparency\nDepth");
    EXPECT_EQ(dialog.findChild<QWidget*>("ctl1178"), nullptr) << "no separators between 3D views";
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("ctl%1").arg(kIdDirectionGroup)), nullptr);
    // N = 3 x 2 = 6 pictures per lenticule.
    EXPECT_EQ(control<QLabel>(dialog, kPictureCount)->text(), "6");
    // 6 x 40 x 0.4 = 96. With 5 views N becomes 10, which gives 10 x 40 x 0.4 = 160.
    EXPECT_EQ(control<QLabel>(dialog, kPixelWidth)->text(), "96");
    type(dialog, kViews, "5");
    EXPECT_EQ(control<QLabel>(dialog, kPixelWidth)->text(), "160");

    // The base name and "Browse" come with 1114; "Browse" keeps the name without extension.
    EXPECT_EQ(control<QLineEdit>(dialog, kBaseName)->text(), "/work/scene");
    // The base name and Browse stay disabled until Generate View Files is checked.
    EXPECT_FALSE(control<QLineEdit>(dialog, kBaseName)->isEnabled());
    EXPECT_FALSE(control(dialog, kBrowseBaseName)->isEnabled());
    control(dialog, kGenerateViewFiles)->click();
    EXPECT_TRUE(control<QLineEdit>(dialog, kBaseName)->isEnabled());
    // The queued path answers the save dialog opened by Browse, and only its extension is dropped.
    ui.savePaths.push_back(std::filesystem::path("/tmp/views/eye.tif"));
    control(dialog, kBrowseBaseName)->click();
    EXPECT_EQ(control<QLineEdit>(dialog, kBaseName)->text(), "/tmp/views/eye");

    // No transparency dialog given: its button is disabled. The preview gets the values
    // typed, and its refusal puts the focus on the field at fault.
    EXPECT_FALSE(control(dialog, kTransparency)->isEnabled());
    EXPECT_TRUE(control(dialog, kCompositionPreview)->isEnabled());
    // The first preview runs with the 5 views typed earlier, so the hook returns 0 and the focus
    // stays put.
    control(dialog, kCompositionPreview)->click();
    type(dialog, kViews, "4");
    control<QWidget>(dialog, kWidth)->setFocus();
    // With 4 views the hook returns kViews, which moves the focus from the width to the views
    // field.
    control(dialog, kCompositionPreview)->click();
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(dialog.focusWidget(), control<QWidget>(dialog, kViews));
    type(dialog, kViews, "x");
    // "x" fails the number check, so the hook is not called and only the Not a Number message
    // appears.
    control(dialog, kCompositionPreview)->click();
    EXPECT_EQ(previews, 2) << "text that is no number is refused before the preview";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Not a Number");

    ProcessSetup cmyk = setup3D();
    cmyk.cmyk = true;
    ProcessSetupModel cmykModel(cmyk);
    ProcessSetupDialog cmykDialog(cmykModel, ui, hooks);
    // The same hooks but a CMYK setup: the preview button is disabled.
    EXPECT_FALSE(control(cmykDialog, kCompositionPreview)->isEnabled());
}

// OK of the 3D setup: each refusal keeps the dialog open with the focus on its field.
TEST_F(ProcessSetupDialogTest, ThreeDimensionalRefusalsPutTheFocusOnTheFieldAtFault) {
    // Each step types its values, moves the focus to the line screen, clicks OK and expects the
    // dialog to stay open with the focus on the named field. The later steps undo the earlier
    // fault, so each OK meets a new refusal.
    struct Step {
        std::vector<std::pair<int, QString>> typed;
        int focus;
    };
    const std::vector<Step> steps = {
        {{{kBaseName, ""}, {kRear, "-0.1"}}, kRear},  // 145
        {{{kRear, "0"}, {kForward, "0"}}, kForward},  // 148, answered No
        {{{kForward, "0.2"}, {kViews, "1"}}, kViews}, // 147
        {{{kViews, "3"}}, kBaseName},                 // view files without a base
    };
    ScriptedUi ui;
    // Only the zero-parallax step asks a question, so a single No is enough.
    ui.answers = {Answer::No};
    ProcessSetup setup = setup3D();
    setup.settings.generateViewFiles = 1;
    bool reachedEnd = false;
    testing::whenModal([&](QDialog& dialog) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            for (const auto& [field, text] : steps[i].typed)
                type(dialog, field, text);
            // The focus is parked on a field that no step refuses, so each focus check shows that
            // OK moved it.
            control<QWidget>(dialog, kLineScreen)->setFocus();
            control(dialog, 1)->click();
            EXPECT_TRUE(dialog.isVisible()) << i;
            EXPECT_EQ(dialog.focusWidget(), control<QWidget>(dialog, steps[i].focus)) << i;
        }
        // With the views back at 3 and a base name typed, the next OK passes and closes the
        // dialog.
        type(dialog, kBaseName, "/tmp/scene");
        reachedEnd = true;
        control(dialog, 1)->click();
    });
    ASSERT_TRUE(runProcessSetup(setup, ui, {}, nullptr));
    EXPECT_TRUE(reachedEnd);
    std::vector<std::string> titles;
    for (const auto& shown : ui.messages)
        titles.push_back(shown.title);
    // The three message titles come from the negative rear, the single view and the missing base,
    // in that order; the zero parallax was asked as a question instead.
    EXPECT_EQ(titles, (std::vector<std::string>{"Separtation Value", "Views Error!", "View Files"}));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].title, "Are you sure?");
    EXPECT_EQ(setup.viewFileBase, "/tmp/scene");
    // The last views typed were 3, so that value is what OK keeps.
    EXPECT_EQ(setup.settings.viewCount, 3);
}

TEST_F(ProcessSetupDialogTest, TheGermanLibrarySpeaksGerman) {
    testing::TempFolder folder;
    // The German library is copied under the standard library name into a temporary folder, and
    // the program directory is pointed there so loadLanguageLibrary finds it.
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang_de.so", folder / kLanguageLibraryName);
    platform::setProgramDirOverride(folder.path());
    ScriptedUi ui;
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    {
        // The dialogs live only inside this block, so they are destroyed before the library is
        // unloaded.
        ProcessSetup setup = flipSetup();
        setup.settings.unit = kUnitCm;
        ProcessSetupModel model(setup);
        ProcessSetupDialog dialog(model, ui, {});
        EXPECT_EQ(dialog.windowTitle(), "Verarbeitung einrichten");
        EXPECT_EQ(labelOf(dialog, kLineScreen), "&Rasterweite (lpcm):");
        EXPECT_EQ(labelOf(dialog, kWidth), "&Breite (cm):");
        EXPECT_EQ(control(dialog, kCropInput)->text(), "Eingabebilder &zuschneiden");
        EXPECT_EQ(control(dialog, 2)->text(), "Abbrechen");

        ProcessSetup threeD = setup3D();
        threeD.settings.unit = kUnitCm;
        ProcessSetupModel model3D(threeD);
        ProcessSetupDialog dialog3D(model3D, ui, {});
        EXPECT_EQ(dialog3D.windowTitle(), "3D-Verarbeitung einrichten");
        EXPECT_EQ(labelOf(dialog3D, kViews), "&Ansichten:");
        EXPECT_EQ(labelOf(dialog3D, kForward), "&Vorne (cm):");
        EXPECT_EQ(labelOf(dialog3D, kBaseName), "Basis&name:");
        EXPECT_EQ(control(dialog3D, kGenerateViewFiles)->text(), "Ansichtsdateien &erzeugen");
        EXPECT_EQ(control<QGroupBox>(dialog3D, kIdParallaxGroup)->title(), "Parallaxenverschiebung");
    }
    // Unloading and clearing the override restore the default texts and paths for the tests that
    // follow.
    unloadLanguageLibrary();
    platform::setProgramDirOverride({});
}

} // namespace
} // namespace lumivex
