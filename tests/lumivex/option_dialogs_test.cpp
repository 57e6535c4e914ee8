// SPDX-License-Identifier: MIT
// The small option dialogs on the offscreen platform: the mark options show the stored
// indices and blackness and go to the working or the defaults copy from the menu; the
// separator options open the CMYK selector and the colour chooser with the program's
// custom colours, which survive a restart; names and German captions.
#include "io/dialog_texts.h"
#include "io/language.h"
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "project/session.h"
#include "qt_application.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "ui/color_swatch.h"
#include "ui/main_window.h"
#include "ui/option_dialogs.h"
#include "ui/qt_translation.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

using OptionDialogsTest = testing::QtApplicationTest;
using testing::control;
using testing::whenModal;

// Reads the colour a swatch control currently shows, looked up by control id.
QColor swatchColor(QWidget& dialog, int id) {
    return control<ColorSwatch>(dialog, id)->color();
}

TEST_F(OptionDialogsTest, MarkOptionsShowTheStoredIndicesAndBlackness) {
    SettingsRecord settings = SettingsRecord::defaults();
    // Marks are off, so every size combo opens disabled.
    settings.alignmentMarks = 0;
    const std::uint8_t sizes[4] = {1, 8, 3, 7}; // left, right, top, bottom
    std::copy(std::begin(sizes), std::end(sizes), settings.markSizes);
    settings.markBlackness = 0;

    MarkOptionsDialog dialog(nullptr, markOptionsOf(settings), false, {});
    using namespace ids::marks;
    const std::pair<int, QString> shown[] = {
        {kTop, "1.00\""}, {kLeft, "0.50\""}, {kRight, "None"}, {kBottom, "4.00\""}};
    for (const auto& [id, text] : shown) {
        EXPECT_EQ(control<QComboBox>(dialog, id)->currentText(), text) << id;
        EXPECT_FALSE(control<QComboBox>(dialog, id)->isEnabled()) << id << ": marks are off";
    }
    // Ticking the enable box turns all four combos on.
    control(dialog, kEnabled)->click();
    for (const auto& [id, text] : shown)
        EXPECT_TRUE(control<QComboBox>(dialog, id)->isEnabled()) << id;

    auto* slider = control<QSlider>(dialog, kBlackness);
    auto* percent = control<QLabel>(dialog, kBlacknessText);
    EXPECT_EQ(slider->value(), 50) << "a stored 0 opens at 50";
    EXPECT_EQ(percent->text(), "50%");
    // Slider position 1 is labelled "min" instead of "1%".
    slider->setValue(1);
    EXPECT_EQ(percent->text(), "min");
    slider->setValue(2);
    EXPECT_EQ(percent->text(), "2%");
    EXPECT_TRUE(control(dialog, kSaveAsDefault)->isHidden()) << "nowhere to save defaults";

    control<QComboBox>(dialog, kTop)->setCurrentIndex(0);
    // storeMarkOptions writes the dialog's values into the settings: marks on becomes 1, and
    // blackness takes the slider's 2.
    storeMarkOptions(dialog.values(), settings);
    EXPECT_EQ(settings.alignmentMarks, 1);
    EXPECT_EQ((std::vector<int>(settings.markSizes, settings.markSizes + 4)), (std::vector<int>{1, 8, 8, 7}));
    EXPECT_EQ(settings.markBlackness, 2);

    // A dialog left untouched still rewrites blackness, because it opened the stored 0 as 50.
    SettingsRecord zero = SettingsRecord::defaults();
    zero.markBlackness = 0;
    MarkOptionsDialog untouched(nullptr, markOptionsOf(zero), false, {});
    storeMarkOptions(untouched.values(), zero);
    EXPECT_EQ(zero.markBlackness, 50) << "a stored 0 is stored back as 50";
}

TEST_F(OptionDialogsTest, TheMenuEditsTheWorkingCopyAndSaveAsDefaultTheDefaults) {
    ScriptedUi ui;
    Session session;
    session.working = SettingsRecord::defaults();
    session.working.unit = kUnitCm;
    session.working.markBlackness = 0;
    session.defaults = SettingsRecord::defaults();
    session.defaults.markBlackness = 30;
    MainDialogModel model(std::move(session));
    MainWindow window(model, ui);
    // The menu item stays disabled until registerOptionDialogCommands attaches the dialogs to the
    // window.
    ASSERT_FALSE(window.menuAction(ids::kAlignmentSettings)->isEnabled()) << "no dialog registered yet";
    registerOptionDialogCommands(window);
    ASSERT_TRUE(window.menuAction(ids::kAlignmentSettings)->isEnabled());
    // References into the model's session, so they show what each menu run stored.
    const SettingsRecord& working = model.session().working;
    const SettingsRecord& defaults = model.session().defaults;
    using namespace ids::marks;

    // Save as Default, then Cancel: only the defaults change.
    QString firstLine;
    // The script drives the dialog the menu opens. Id 2 is Cancel and id 1 is OK, as the German
    // caption check below also shows.
    whenModal<MarkOptionsDialog>([&](MarkOptionsDialog& dialog) {
        firstLine = control<QComboBox>(dialog, kTop)->itemText(1);
        control<QComboBox>(dialog, kTop)->setCurrentIndex(2);
        control(dialog, kSaveAsDefault)->click();
        control(dialog, 2)->click();
    });
    window.menuAction(ids::kAlignmentSettings)->trigger();
    EXPECT_EQ(firstLine, "0.25 cm");
    EXPECT_EQ(defaults.markSizes[kMarkTop], 1);
    EXPECT_EQ(defaults.markBlackness, 50);
    EXPECT_EQ(working.markSizes[kMarkTop], 0);
    EXPECT_EQ(working.markBlackness, 0);

    // OK: the working copy takes what the dialog shows, the defaults stay.
    int topLine = -1;
    whenModal<MarkOptionsDialog>([&](MarkOptionsDialog& dialog) {
        topLine = control<QComboBox>(dialog, kTop)->currentIndex();
        control<QSlider>(dialog, kBlackness)->setValue(1);
        control(dialog, 1)->click();
    });
    window.menuAction(ids::kAlignmentSettings)->trigger();
    EXPECT_EQ(topLine, 1) << "the dialog shows the working copy";
    EXPECT_EQ(working.markSizes[kMarkTop], 0);
    EXPECT_EQ(working.markBlackness, 1);
    EXPECT_EQ(defaults.markBlackness, 50);
}

TEST_F(OptionDialogsTest, SeparatorOptionsChooseBothColoursAndKeepThemOnlyOnOk) {
    // The same script runs twice, once ending with OK and once with Cancel.
    for (const bool ok : {true, false}) {
        SettingsRecord settings = SettingsRecord::defaults();
        // A custom colour stored as 0x123456 appears in Qt's chooser as red 0x56, green 0x34, blue
        // 0x12, so the low byte holds red.
        settings.customColors[3] = 0x123456;
        const SeparatorOptions before = separatorOptionsOf(settings);
        SeparatorOptions options = before;
        using namespace ids::separators;
        QColor customShown;
        whenModal<SeparatorOptionsDialog>([&](SeparatorOptionsDialog& dialog) {
            auto* ratioText = control<QLabel>(dialog, kRatioText);
            EXPECT_EQ(ratioText->text(), "(separator ratio 1:2)");
            control<QSpinBox>(dialog, kRatio)->setValue(4);
            EXPECT_EQ(ratioText->text(), "(separator ratio 1:4)");

            EXPECT_TRUE(control(dialog, kChooseRgb)->isEnabled()) << "fixed colour by default";
            // Averaging adjacent colours disables both colour buttons; choosing the fixed colour
            // enables them again.
            control(dialog, kAverageAdjacent)->click();
            EXPECT_FALSE(control(dialog, kChooseRgb)->isEnabled());
            EXPECT_FALSE(control(dialog, kChooseCmyk)->isEnabled());
            control(dialog, kFixedColor)->click();
            EXPECT_TRUE(control(dialog, kChooseCmyk)->isEnabled());

            // A nested script for the CMYK selector that the button below opens; it sets each ink
            // and presses OK.
            whenModal<CmykColorDialog>([](CmykColorDialog& cmyk) {
                const std::pair<int, int> inks[] = {{ids::cmyk::kCyan, 10},
                                                    {ids::cmyk::kMagenta, 20},
                                                    {ids::cmyk::kYellow, 30},
                                                    {ids::cmyk::kBlack, 40}};
                for (const auto& [id, value] : inks)
                    control<QSpinBox>(cmyk, id)->setValue(value);
                control(cmyk, 1)->click();
            });
            control(dialog, kChooseCmyk)->click();
            // The CMYK swatch shows the inks converted for the screen, not the ink values
            // themselves.
            EXPECT_EQ(swatchColor(dialog, kIdCmykSwatch),
                      qColorOfRgb(packRgb(cmykOnScreen({10, 20, 30, 40}))));

            whenModal<QColorDialog>([&](QColorDialog& chooser) {
                customShown = QColorDialog::customColor(3);
                chooser.setCurrentColor(QColor(1, 2, 3));
                QColorDialog::setCustomColor(5, QColor(9, 8, 7)); // what "Add to Custom Colors" does
                chooser.accept();
            });
            control(dialog, kChooseRgb)->click();
            EXPECT_EQ(swatchColor(dialog, kRgbSwatch), QColor(1, 2, 3));
            control(dialog, ok ? 1 : 2)->click();
        });
        // EditSeparatorOptions returns whether OK was pressed, and only then writes back the
        // options and the custom colours.
        EXPECT_EQ(EditSeparatorOptions(nullptr, options, settings.customColors), ok);
        EXPECT_EQ(customShown, QColor(0x56, 0x34, 0x12)) << "the chooser shows the program's custom colours";
        if (ok) {
            // RGB (1, 2, 3) packs as 0x030201, and the chooser's new custom colour (9, 8, 7) as
            // 0x070809, both with red in the low byte.
            EXPECT_EQ(options, (SeparatorOptions{4, false, 0x030201, packCmyk({10, 20, 30, 40})}));
            EXPECT_EQ(settings.customColors[5], 0x070809u);
        } else {
            // After Cancel, neither the options nor the added custom colour are kept, even though
            // the chooser itself was accepted.
            EXPECT_EQ(options, before);
            EXPECT_EQ(settings.customColors[5], 0u);
        }
        // The custom colour that was not touched keeps its value either way.
        EXPECT_EQ(settings.customColors[3], 0x123456u);
    }
}

TEST_F(OptionDialogsTest, CustomColoursSurviveARestart) {
    TempDir programFolder;
    // startSession and endSession here work in a temporary program folder, which is restored at
    // the end.
    platform::setProgramDirOverride(programFolder.path());
    ScriptedUi ui;
    Session first = startSession(ui, false);
    // Options works on a copy of the defaults and gives it to both copies on OK.
    SettingsRecord copy = first.defaults;
    SeparatorOptions options = separatorOptionsOf(copy);
    whenModal<SeparatorOptionsDialog>([](SeparatorOptionsDialog& dialog) {
        whenModal<QColorDialog>([](QColorDialog& chooser) {
            QColorDialog::setCustomColor(7, QColor(0x12, 0x34, 0x56));
            chooser.accept();
        });
        control(dialog, ids::separators::kChooseRgb)->click();
        control(dialog, 1)->click();
    });
    ASSERT_TRUE(EditSeparatorOptions(nullptr, options, copy.customColors));
    // Both copies take the edited copy before the session ends, so endSession has the colour to
    // store.
    first.defaults = first.working = copy;
    ASSERT_TRUE(endSession(first, ui));

    // A new session reads the colour back into both copies.
    Session second = startSession(ui, false);
    EXPECT_EQ(second.defaults.customColors[7], 0x563412u);
    EXPECT_EQ(second.working.customColors[7], 0x563412u);
    // Resets Qt's own custom colour, so the chooser can only show 0x123456 if ChooseRgbColor loads
    // it from the working copy.
    QColorDialog::setCustomColor(7, Qt::white); // as a new run starts
    QColor shown;
    whenModal<QColorDialog>([&](QColorDialog& chooser) {
        shown = QColorDialog::customColor(7);
        chooser.reject();
    });
    std::uint32_t rgb = 0;
    // Rejecting the chooser makes ChooseRgbColor return false.
    EXPECT_FALSE(ChooseRgbColor(nullptr, rgb, second.working.customColors));
    EXPECT_EQ(shown, QColor(0x12, 0x34, 0x56));
    platform::setProgramDirOverride({});
}

TEST_F(OptionDialogsTest, TheCmykSelectorShowsTheInksOfAPackedColour) {
    // Packed inks come back unchanged in the four spin boxes and from value().
    CmykColorDialog dialog(nullptr, packCmyk({1, 2, 3, 250}));
    using namespace ids::cmyk;
    EXPECT_EQ(control<QSpinBox>(dialog, kCyan)->value(), 1);
    EXPECT_EQ(control<QSpinBox>(dialog, kMagenta)->value(), 2);
    EXPECT_EQ(control<QSpinBox>(dialog, kYellow)->value(), 3);
    EXPECT_EQ(control<QSpinBox>(dialog, kBlack)->value(), 250);
    EXPECT_EQ(dialog.value(), packCmyk({1, 2, 3, 250}));
    // Changing an ink updates the preview swatch at once.
    control<QSpinBox>(dialog, kBlack)->setValue(0);
    EXPECT_EQ(swatchColor(dialog, kIdColorPreview), qColorOfRgb(packRgb(cmykOnScreen({1, 2, 3, 0}))));
}

TEST_F(OptionDialogsTest, ControlsAreNamedAndSpeakGermanWithTheGermanLibrary) {
    {
        // Every control of each dialog must carry a name; the dialogs are built with default
        // options and empty colours.
        std::array<std::uint32_t, kCustomColorCount> colours{};
        MarkOptionsDialog marks(nullptr, MarkOptions{}, false, [](const MarkOptions&) {});
        SeparatorOptionsDialog separators(nullptr, SeparatorOptions{}, colours);
        CmykColorDialog cmyk(nullptr, 0);
        for (QDialog* dialog : std::initializer_list<QDialog*>{&marks, &separators, &cmyk})
            testing::expectControlsNamed(*dialog);
        EXPECT_EQ(control<QSpinBox>(cmyk, ids::cmyk::kYellow)->accessibleName(), "Yellow");
    }

    TempDir folder;
    // The German library is copied, under the name the loader looks for, into a folder that then
    // becomes the program folder.
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang_de.so", folder / kLanguageLibraryName);
    platform::setProgramDirOverride(folder.path());
    ScriptedUi ui;
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    // installQtTranslation runs after the load so that Qt's own dialogs, such as the colour
    // chooser, switch language too.
    installQtTranslation();
    {
        MarkOptionsDialog marks(nullptr, MarkOptions{}, false, {});
        EXPECT_EQ(marks.windowTitle(), "Passermarken-Optionen");
        EXPECT_EQ(control<QComboBox>(marks, ids::marks::kTop)->itemText(0), "Keine");
        EXPECT_EQ(control<QComboBox>(marks, ids::marks::kTop)->accessibleName(), "Oben");
        std::array<std::uint32_t, kCustomColorCount> colours{};
        SeparatorOptionsDialog separators(nullptr, SeparatorOptions{}, colours);
        EXPECT_EQ(control<QLabel>(separators, ids::separators::kRatioText)->text(), "(Trennverhältnis 1:2)");
        EXPECT_EQ(control(separators, 2)->text(), "Abbrechen");
        CmykColorDialog cmyk(nullptr, 0);
        EXPECT_EQ(control<QSpinBox>(cmyk, ids::cmyk::kYellow)->accessibleName(), "Gelb");
        EXPECT_NE(QColorDialog::tr("Select Color"), "Select Color") << "Qt's chooser in German";
    }
    // Unloading and installing again returns Qt's texts to English.
    unloadLanguageLibrary();
    installQtTranslation();
    EXPECT_EQ(QColorDialog::tr("Select Color"), "Select Color");
    platform::setProgramDirOverride({});
}

} // namespace
} // namespace lumivex
