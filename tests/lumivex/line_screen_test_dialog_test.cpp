// SPDX-License-Identifier: MIT
// The line-screen test dialog on the offscreen platform: its controls, names and first
// values, the file fields following "Print to File", the labels by unit (also with line
// screens shown as lpi in cm), OK's checks, the menu command that writes the test with
// the window busy, and German captions.
#include "io/language.h"
#include "io/processing_record.h"
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "qt_application.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "ui/line_screen_test_dialog.h"
#include "ui/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using namespace ids::lineScreenTest;
using testing::control;
using testing::ScriptedUi;
using testing::TempDir;
using testing::whenModal;

using LineScreenTestDialogTest = testing::QtApplicationTest;

// Labels are found by the object name "lbl" plus the control id. A missing label fails the test
// through EXPECT_NE and yields empty text, so the caller's comparison fails instead of
// dereferencing null.
QString labelOf(QDialog& dialog, int id) {
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("lbl%1").arg(id));
    EXPECT_NE(label, nullptr) << id;
    return label ? label->text() : QString();
}

// These settings use flip mode, with one line screen for both directions. The unit and alwaysLpi
// decide how the dialog shows and labels the starting value.
SettingsRecord settingsIn(std::uint8_t unit, bool alwaysLpi, double lineScreen) {
    SettingsRecord s = SettingsRecord::defaults();
    s.modeFlags = kModeFlip;
    s.unit = unit;
    s.alwaysLpi = alwaysLpi;
    s.lineScreen = s.lineScreenRows = lineScreen;
    return s;
}

// With 40 lpi in inches, the dialog opens with a width of 7.5, a strip height of 0.5, and 600
// selected among four resolutions. Width, resolution and RGB stay disabled until Print to File is
// checked. choices() then reports resolution index 1, the 600 entry, because index 0 is 300.
TEST_F(LineScreenTestDialogTest, OpensWithItsChoicesAndEnablesTheFileFieldsWithPrintToFile) {
    ScriptedUi ui;
    LineScreenTestDialog dialog(nullptr, settingsIn(kUnitInch, false, 40), ui);
    EXPECT_EQ(dialog.objectName(), "dlg152");
    EXPECT_EQ(dialog.windowTitle(), "Pitch Test");
    testing::expectControlsNamed(dialog, 16);
    EXPECT_EQ(control<QLineEdit>(dialog, kStart)->text(), "40");
    EXPECT_TRUE(control(dialog, 1140)->isChecked());
    EXPECT_TRUE(control(dialog, 1156)->isChecked());
    EXPECT_FALSE(control(dialog, kWhiteInsteadOfRed)->isChecked());
    EXPECT_EQ(control<QLineEdit>(dialog, kWidth)->text(), "7.5");
    auto* resolution = control<QComboBox>(dialog, kResolution);
    ASSERT_EQ(resolution->count(), 4) << "each resolution once";
    EXPECT_EQ(resolution->itemText(3), "2400");
    EXPECT_EQ(resolution->currentText(), "600");
    EXPECT_EQ(control<QComboBox>(dialog, kStripHeight)->currentText(), "0.5");
    EXPECT_EQ(control<QComboBox>(dialog, kStripHeight)->count(), 4);
    EXPECT_EQ(control<QLineEdit>(dialog, kStart)->accessibleName(), "Starting Lines Per Inch");
    EXPECT_EQ(control<QComboBox>(dialog, kResolution)->accessibleName(), "Resolution (dpi)");

    for (const int id : {kWidth, kResolution, kRgb})
        EXPECT_FALSE(control<QWidget>(dialog, id)->isEnabled()) << id;
    control(dialog, kPrintToFile)->click();
    for (const int id : {kWidth, kResolution, kRgb})
        EXPECT_TRUE(control<QWidget>(dialog, id)->isEnabled()) << id;

    const LineScreenTestChoices choices = dialog.choices();
    EXPECT_TRUE(choices.printToFile);
    EXPECT_EQ(choices.accuracy, 2);
    EXPECT_EQ(choices.resolution, 1);
}

// In cm with alwaysLpi, the stored 15.75 lines per cm is shown as 15.75 x 2.54 = 40.005 lines per
// inch and labelled per inch. Width and strip height stay in cm.
TEST_F(LineScreenTestDialogTest, LabelsAndStartFollowTheUnit) {
    struct Case {
        const char* what;
        std::uint8_t unit;
        bool alwaysLpi;
        double lineScreen; // per unit
        const char *start, *startLabel, *accuracy, *width, *stripHeight;
    };
    const Case cases[] = {
        {"inches", kUnitInch, false, 40, "40", "&Starting Lines Per Inch:", "1 LPI",
         "&Width (inches):", "&Height of Strips (inches):"},
        {"cm", kUnitCm, false, 15.75, "15.75", "Starting Lines per CM:", "1 LPCM",
         "Width (cm):", "&Height of Strips (cm):"},
        // Shown per inch, and labelled so.
        {"cm, line screens as lpi", kUnitCm, true, 15.75, "40.005", "&Starting Lines Per Inch:", "1 LPI",
         "Width (cm):", "&Height of Strips (cm):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUi ui;
        LineScreenTestDialog dialog(nullptr, settingsIn(c.unit, c.alwaysLpi, c.lineScreen), ui);
        EXPECT_EQ(control<QLineEdit>(dialog, kStart)->text(), c.start);
        EXPECT_EQ(labelOf(dialog, kStart), c.startLabel);
        EXPECT_EQ(control(dialog, 1138)->text(), c.accuracy);
        EXPECT_EQ(labelOf(dialog, kWidth), c.width);
        EXPECT_EQ(labelOf(dialog, kStripHeight), c.stripHeight);
        // OK takes the start in the unit it is shown in: the range check passes.
        control(dialog, 1)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        ASSERT_TRUE(dialog.spec());
        // linesPerCm is set only when the start is shown per cm. centimetres follows the unit
        // alone, so the cm-with-lpi case has centimetres without linesPerCm.
        EXPECT_EQ(dialog.spec()->linesPerCm, c.unit == kUnitCm && !c.alwaysLpi);
        EXPECT_EQ(dialog.spec()->centimetres, c.unit == kUnitCm);
        EXPECT_TRUE(ui.messages.empty());
    }
}

// Each refusal leaves the dialog rejected, with no spec and one message titled by language string
// 920 or 227. The refused inputs are a start that is not a number, a start of 45, and, when
// printing to file, a width that is not a number or is zero.
TEST_F(LineScreenTestDialogTest, OkRefusesWhatIsNoStartOrNoWidth) {
    const struct {
        const char *start, *width;
        bool toFile;
        int title;
    } refusals[] = {{"forty", "7.5", false, 920},
                    {"45", "7.5", false, 227},
                    {"40", "wide", true, 920},
                    {"40", "0", true, 920}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(std::string(refusal.start) + " / " + refusal.width);
        ScriptedUi ui;
        LineScreenTestDialog dialog(nullptr, settingsIn(kUnitInch, false, 40), ui);
        control<QLineEdit>(dialog, kStart)->setText(refusal.start);
        // The width cases click Print to File first, because the width field is disabled until
        // then.
        if (refusal.toFile) control(dialog, kPrintToFile)->click();
        control<QLineEdit>(dialog, kWidth)->setText(refusal.width);
        control(dialog, 1)->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.spec());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, LangString(refusal.title));
    }
}

// Notes whether the window could be used while the work moved its progress.
struct WindowWatchingUi : ScriptedUi {
    // This is the central widget, set once the window exists; while it is null, nothing is
    // recorded.
    QWidget* window = nullptr;
    bool usableDuringWork = false;
    // At each progress step, this records whether the window could be used, then passes the call
    // on so the scripted ui still logs the progress.
    void progress(ProgressBar bar, int position, int range) override {
        if (window && window->isEnabled()) usableDuringWork = true;
        ScriptedUi::progress(bar, position, range);
    }
};

// The dialog answers Print to File at 1 inch and 300 dpi, and the single save dialog takes
// dir/test.tif. The written record starts with the settings' 40 lpi and the 1-inch width. The
// central widget is disabled at every progress step and enabled again afterwards.
TEST_F(LineScreenTestDialogTest, TheMenuCommandWritesTheTestToTheFileChosen) {
    testing::quietPictureLibraries();
    const TempDir dir;
    WindowWatchingUi ui;
    MainDialogModel model(Session{});
    model.session().working = settingsIn(kUnitInch, false, 40);
    MainWindow window(model, ui);
    ui.window = window.centralWidget();
    // The menu item stays disabled until registerLineScreenTestCommand connects it.
    EXPECT_FALSE(window.menuAction(ids::kLineScreenTest)->isEnabled()) << "nothing registered yet";
    registerLineScreenTestCommand(window);
    ASSERT_TRUE(window.menuAction(ids::kLineScreenTest)->isEnabled());

    // The handler must be set before trigger(), which runs the dialog modally.
    whenModal<LineScreenTestDialog>([&](LineScreenTestDialog& dialog) {
        control(dialog, kPrintToFile)->click();
        control<QLineEdit>(dialog, kWidth)->setText("1");
        control<QComboBox>(dialog, kResolution)->setCurrentIndex(0); // 300
        control(dialog, 1)->click();
    });
    // savePaths answers the one save dialog the command shows, which offers tif as its default
    // extension.
    ui.savePaths = {dir / "test.tif"};
    window.menuAction(ids::kLineScreenTest)->trigger();
    ASSERT_EQ(ui.saveDialogs.size(), 1u);
    EXPECT_EQ(ui.saveDialogs[0].defaultExtension, "tif");
    ASSERT_EQ(ui.progressShown.size(), 1u);
    EXPECT_EQ(ui.progressShown[0].kind, ProgressKind::TestFile);
    const auto data = readProcessingRecord(dir / "test.tif");
    EXPECT_EQ(data.rfind("PRINT TEST: LPI=40 X=1inch Y=", 0), 0u) << data;
    EXPECT_FALSE(ui.usableDuringWork);
    EXPECT_TRUE(window.centralWidget()->isEnabled()) << "usable again afterwards";
    EXPECT_TRUE(ui.messages.empty());
}

// The German library is copied into a temporary folder under the expected library name, and the
// program directory is pointed there so loadLanguageLibrary finds it. The dialog lives in its own
// block, so it is gone before the library is unloaded. Clearing the override afterwards restores
// the real program directory for later tests.
TEST_F(LineScreenTestDialogTest, SpeaksGermanWithTheGermanLibrary) {
    TempDir folder;
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang_de.so", folder / kLanguageLibraryName);
    platform::setProgramDirOverride(folder.path());
    ScriptedUi ui;
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    {
        LineScreenTestDialog dialog(nullptr, settingsIn(kUnitInch, false, 40), ui);
        EXPECT_EQ(dialog.windowTitle(), "Rastertest");
        EXPECT_EQ(labelOf(dialog, kStart), "&Anfangswert Linien pro Zoll:");
        EXPECT_EQ(control(dialog, kPrintToFile)->text(), "In &Datei drucken");
        EXPECT_EQ(control(dialog, 2)->text(), "Abbrechen");
    }
    unloadLanguageLibrary();
    platform::setProgramDirOverride({});
}

} // namespace
} // namespace lumivex
