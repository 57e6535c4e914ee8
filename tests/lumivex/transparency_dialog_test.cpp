// SPDX-License-Identifier: MIT
// File Transparency Options (150) and ANIM Transparency Options (167) on the offscreen
// platform: named controls, enable state of a picture with a mask, one with alpha, a
// separator and an animation object, typing that updates the layer at each key without
// losing the text, the key colour through the RGB chooser or the CMYK selector, Cancel,
// the double click on an object, the background frames of 167, and from the window:
// Prepare layers first (its stop keeps the dialog closed) and a run after typing a depth
// that writes what `lumivex --process` writes for a project holding that depth.
#include "ui/transparency_dialog.h"

#include "io/dialog_texts.h"
#include "project/session.h"
#include "qt_application.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "session/process_setup_model.h"
#include "transparency_layers.h"
#include "ui/animation_object_dialog.h"
#include "ui/main_window.h"
#include "ui/option_dialogs.h"
#include "ui/window_process_dialogs.h"
#include "window_runs.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace lumivex {
namespace {

using namespace transparency_ids;
using testing::companion;
using testing::control;
using testing::kLayerControls;
using testing::parallaxSettings;

// Adds nothing to QtApplicationTest. It gives these TEST_F cases one fixture name.
class TransparencyDialogTest : public testing::QtApplicationTest {};

// Builds a 24-bit TIF entry with the given transparency mode and depth 500 within a range up to
// 1000. The dialog shows this depth as "50.0", so depth is counted in tenths of a percent.
ImageEntry picture(const std::string& name, std::int32_t mode) {
    ImageEntry entry(name);
    entry.kind = kKindTif;
    entry.bits = 24;
    entry.transparencyMode = mode;
    entry.depthMode = 1;
    entry.rangeHigh = 1000;
    entry.depth = 500;
    return entry;
}

// A picture with an 8-bit mask, one with alpha, a separator, an animation object of two
// frames, and a CMYK picture keyed by a fixed colour.
std::vector<ImageEntry> scene() {
    // The order is relied on by row number throughout: 0 masked, 1 alpha, 2 separator, 3 animation
    // object, 4 CMYK.
    std::vector<ImageEntry> list;
    list.push_back(picture("masked.tif", 1));
    list[0].mask = companion(8);
    list.push_back(picture("alpha.tif", 2));
    // The alpha picture is made 32-bit with one extra channel; the enabled-controls test expects
    // the alpha mode to be offered on this row.
    list[1].bits = 32;
    list[1].extraChannel = 1;
    ImageEntry& separator = list.emplace_back("*** New 3D Image ***");
    separator.kind = kKindSeparator;
    ImageEntry& object = list.emplace_back("/// 3D Animation Object (double click to expand) ///");
    object.kind = kKindAnimation;
    object.depth = 500;
    object.layers.push_back(picture("f1.tif", 1));
    object.layers[0].mask = companion(8);
    object.layers.push_back(picture("f2.tif", 3));
    // layerCount is set by hand to match the two frames pushed above.
    object.layerCount = 2;
    list.push_back(picture("cmyk.tif", 3));
    list[4].bits = 32;
    // The cmyk flag makes Choose Color open the CMYK selector (dlg151) for row 4 instead of
    // QColorDialog.
    list[4].cmyk = 1;
    return list;
}

// The person types `text` into the edit as it stands (one key after the other).
void typeKeys(QWidget& dialog, int edit, const QString& text) {
    // Each character is sent as a key press with key code 0 and the character as text. The line
    // edit then applies its own editing (replacing a selection, moving the cursor), and any
    // per-change handler runs between keys, as it would for a person typing.
    auto* field = control<QLineEdit>(dialog, edit);
    field->setFocus();
    for (const QChar key : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QApplication::sendEvent(field, &press);
    }
}

// Collects the ids of enabled controls in kLayerControls order, which is the order the expected
// vectors in the tests are written in.
std::vector<int> enabledWidgets(QDialog& dialog) {
    std::vector<int> enabled;
    for (const int id : kLayerControls)
        if (control<QWidget>(dialog, id)->isEnabled()) enabled.push_back(id);
    return enabled;
}

// Both variants must name 20 controls. Only 150 shows Move Anywhere; its list prefixes rows with a
// role such as "back", while 167 prefixes a frame number.
TEST_F(TransparencyDialogTest, ControlsAreNamedAndTheAnimationTwinHidesMoveAnywhere) {
    auto list = scene();
    SettingsRecord s = parallaxSettings();
    std::array<std::uint32_t, kCustomColorCount> colours{};
    TransparencyModel files(list, s, {});
    TransparencyDialog dialog(files, colours);
    testing::expectControlsNamed(dialog, 20);
    EXPECT_EQ(dialog.objectName(), "dlg150");
    EXPECT_EQ(dialog.windowTitle(), "File Transparency Options");
    EXPECT_EQ(control<QListWidget>(dialog, kFiles)->accessibleName(), "Files");
    EXPECT_EQ(control<QLineEdit>(dialog, kDepth)->accessibleName(), "Depth (%)");
    EXPECT_FALSE(control(dialog, kMoveAnywhere)->isHidden());
    EXPECT_EQ(control<QListWidget>(dialog, kFiles)->item(0)->text(), "back\tmasked.tif");

    // The trailing true builds the model over an object's frames, and the dialog then presents
    // itself as 167 with the "Frames" list.
    TransparencyModel frames(list[3].layers, s, {}, true);
    TransparencyDialog twin(frames, colours);
    testing::expectControlsNamed(twin, 20);
    EXPECT_EQ(twin.objectName(), "dlg167");
    EXPECT_EQ(twin.windowTitle(), "ANIM Transparency Options");
    EXPECT_EQ(control<QListWidget>(twin, kFiles)->accessibleName(), "Frames");
    EXPECT_TRUE(control(twin, kMoveAnywhere)->isHidden());
    EXPECT_EQ(control<QListWidget>(twin, kFiles)->item(0)->text(), "1\tf1.tif");
}

TEST_F(TransparencyDialogTest, ControlsFollowTheSelectedLayer) {
    auto list = scene();
    SettingsRecord s = parallaxSettings();
    std::array<std::uint32_t, kCustomColorCount> colours{};
    TransparencyModel model(list, s, {});
    TransparencyDialog dialog(model, colours);
    struct Case {
        std::string what;
        int row;
        std::vector<int> enabled;
        int mode; // the radio checked, 0 for none
        QString high, low;
    };
    // A separator disables every layer control and shows "-NA-" for the range and an empty depth.
    // The animation object shows the range and depth but enables nothing. Fixed colour (row 4,
    // mode 3) leaves out variable transparency and invert.
    const std::vector<Case> cases = {
        {"a picture with a mask",
         0,
         {kMaskMode, kFixedColorMode, kChooseColor, kSwatch, kVariation, kVariableTransparency, kInvert,
          kDepth, kDepthSpin, kParallax, kZeroLock},
         kMaskMode,
         "100.0",
         "0.0"},
        {"a picture with alpha",
         1,
         {kAlphaMode, kFixedColorMode, kChooseColor, kSwatch, kVariation, kVariableTransparency, kInvert,
          kDepth, kDepthSpin, kParallax, kZeroLock},
         kAlphaMode,
         "100.0",
         "0.0"},
        {"a separator", 2, {}, 0, "-NA-", "-NA-"},
        {"an animation object", 3, {}, 0, "100.0", "0.0"},
        {"fixed colour: no variable transparency, no invert",
         4,
         {kFixedColorMode, kChooseColor, kSwatch, kVariation, kDepth, kDepthSpin, kParallax, kZeroLock},
         kFixedColorMode,
         "100.0",
         "0.0"},
    };
    auto* list_ = control<QListWidget>(dialog, kFiles);
    for (const Case& c : cases) {
        // Setting the row on the list widget must drive model.selected(); the model is not told
        // directly.
        list_->setCurrentRow(c.row);
        EXPECT_EQ(model.selected(), c.row) << c.what;
        EXPECT_EQ(enabledWidgets(dialog), c.enabled) << c.what;
        for (const int mode : {kMaskMode, kAlphaMode, kFixedColorMode})
            EXPECT_EQ(control(dialog, mode)->isChecked(), mode == c.mode) << c.what << " " << mode;
        EXPECT_EQ(control<QLabel>(dialog, kRangeHigh)->text(), c.high) << c.what;
        EXPECT_EQ(control<QLabel>(dialog, kRangeLow)->text(), c.low) << c.what;
        EXPECT_EQ(control<QLineEdit>(dialog, kDepth)->text(), c.row == 2 ? "" : "50.0") << c.what;
        // Equally Space stays enabled whichever row is selected, even a separator.
        EXPECT_TRUE(control(dialog, kEquallySpace)->isEnabled()) << c.what;
    }

    // A click on a mode goes to the layer and the controls follow: fixed colour turns the
    // weight off and disables invert.
    list_->setCurrentRow(0);
    // The model edits the caller's vector in place, so list[0] shows the click at once.
    control(dialog, kVariableTransparency)->click();
    EXPECT_EQ(list[0].variableTransparency, 1);
    // Choosing fixed colour stores mode 3, clears the variable-transparency check, disables invert
    // and unchecks mask mode, all from one click.
    control(dialog, kFixedColorMode)->click();
    EXPECT_EQ(list[0].transparencyMode, 3);
    EXPECT_FALSE(control(dialog, kVariableTransparency)->isChecked());
    EXPECT_FALSE(control(dialog, kInvert)->isEnabled());
    EXPECT_FALSE(control(dialog, kMaskMode)->isChecked());
    // A click on the mode already chosen leaves it chosen.
    control(dialog, kFixedColorMode)->click();
    EXPECT_TRUE(control(dialog, kFixedColorMode)->isChecked());
}

// Depth is stored in tenths of a percent while typing: "2" gives 20, "25." gives 250 and "25.06"
// rounds to 251. The edit keeps the raw text and cursor instead of being rewritten from the stored
// value.
TEST_F(TransparencyDialogTest, TypingUpdatesTheLayerAtEachKeyAndKeepsTheText) {
    auto list = scene();
    SettingsRecord s = parallaxSettings(); // forward 0.2, rear 0.1
    std::array<std::uint32_t, kCustomColorCount> colours{};
    TransparencyModel model(list, s, {});
    TransparencyDialog dialog(model, colours);
    auto* depth = control<QLineEdit>(dialog, kDepth);
    // Selecting all first makes the first key replace the shown "50.0".
    depth->selectAll();
    typeKeys(dialog, kDepth, "2");
    EXPECT_EQ(list[0].depth, 20);
    typeKeys(dialog, kDepth, "5.");
    EXPECT_EQ(list[0].depth, 250);
    EXPECT_EQ(depth->text(), "25.") << "the edit keeps what is being typed";
    EXPECT_EQ(depth->cursorPosition(), 3);
    typeKeys(dialog, kDepth, "06");
    EXPECT_EQ(list[0].depth, 251) << "25.06 % rounds to 251 tenths";
    EXPECT_EQ(list[0].depthEdited, 1);
    EXPECT_EQ(depth->text(), "25.06");
    // The parallax shows the new depth: 251 x 0.3 / 1000 - 0.1.
    EXPECT_NEAR(control<QLineEdit>(dialog, kParallax)->text().toDouble(), 251 * 0.3 / 1000 - 0.1, 0.0005);

    // The spin steps by a tenth of a percent and shows the stored depth.
    control<QAbstractSpinBox>(dialog, kDepthSpin)->stepUp();
    EXPECT_EQ(list[0].depth, 252);
    EXPECT_EQ(depth->text(), "25.2");

    // Typed into the parallax, the depth edit follows.
    auto* parallax = control<QLineEdit>(dialog, kParallax);
    parallax->selectAll();
    // Parallax 0.2 inverts the formula above: (0.2 + 0.1) × 1000 / 0.3 = 1000, shown as "100.0",
    // while the parallax edit keeps "0.2".
    typeKeys(dialog, kParallax, "0.2");
    EXPECT_EQ(list[0].depth, 1000);
    EXPECT_EQ(depth->text(), "100.0");
    EXPECT_EQ(parallax->text(), "0.2");
}

TEST_F(TransparencyDialogTest, TheKeyColourComesFromTheChooserOrTheCmykSelector) {
    auto list = scene();
    SettingsRecord s = parallaxSettings();
    std::array<std::uint32_t, kCustomColorCount> colours{};
    // Slot 3 of the program's custom colours must reach QColorDialog as its custom colour 3 before
    // the chooser opens.
    colours[3] = 0x123456;
    TransparencyModel model(list, s, {});
    TransparencyDialog dialog(model, colours);
    auto* swatch = control<ColorSwatch>(dialog, kSwatch);

    control<QListWidget>(dialog, kFiles)->setCurrentRow(0);
    // The handler is registered before the click that opens the modal dialog, so it runs while
    // exec() blocks and closes the dialog itself.
    testing::whenModal<QColorDialog>([](QColorDialog& chooser) {
        EXPECT_EQ(QColorDialog::customColor(3), qColorOfRgb(0x123456)) << "the program's custom colours";
        chooser.setCurrentColor(QColor(10, 20, 30));
        chooser.accept();
    });
    control(dialog, kChooseColor)->click();
    EXPECT_EQ(list[0].keyColor, packRgb({10, 20, 30}));
    EXPECT_EQ(swatch->color(), QColor(10, 20, 30));

    // Row 4 is the CMYK picture, so the same button opens the CMYK selector.
    control<QListWidget>(dialog, kFiles)->setCurrentRow(4);
    testing::whenModal([](QDialog& selector) {
        EXPECT_EQ(selector.objectName(), "dlg151");
        control<QSpinBox>(selector, ids::cmyk::kCyan)->setValue(200);
        control<QSpinBox>(selector, ids::cmyk::kBlack)->setValue(10);
        // In these tests, control 1 accepts a dialog and control 2 cancels it.
        control(selector, 1)->click();
    });
    control(dialog, kChooseColor)->click();
    EXPECT_EQ(list[4].keyColor, packCmyk({200, 0, 0, 10}));
    // The key colour is stored as packed CMYK, while the swatch shows its on-screen RGB
    // approximation.
    EXPECT_EQ(swatch->color(), qColorOfRgb(packRgb(cmykOnScreen({200, 0, 0, 10}))));

    // A cancelled selector keeps the colour.
    testing::whenModal([](QDialog& selector) {
        control<QSpinBox>(selector, ids::cmyk::kCyan)->setValue(1);
        control(selector, 2)->click();
    });
    control(dialog, kChooseColor)->click();
    EXPECT_EQ(list[4].keyColor, packCmyk({200, 0, 0, 10}));
}

// For both Cancel and Esc, every layer is snapshotted before the dialog opens. The changes are
// spread over two rows (mode and depth on row 0; invert, zero lock and Move Anywhere on row 1). A
// rejected dialog must restore every entry and leave layersMoveAnywhere at 0.
TEST_F(TransparencyDialogTest, CancelAndEscPutEveryLayerBack) {
    for (const bool escape : {false, true}) {
        auto list = scene();
        SettingsRecord s = parallaxSettings();
        std::vector<LayerSettings> before;
        for (const ImageEntry& entry : list)
            before.push_back(LayerSettings::of(entry));
        std::array<std::uint32_t, kCustomColorCount> colours{};
        // The prepare callback returns 0, which lets the dialog proceed; the animation test shows
        // a 1 keeps it closed.
        TransparencyModel model(list, s, [] { return 0; });
        testing::whenModal([escape](QDialog& dialog) {
            auto* files = control<QListWidget>(dialog, kFiles);
            control(dialog, kFixedColorMode)->click();
            typeKeys(dialog, kDepth, "1");
            files->setCurrentRow(1);
            control(dialog, kInvert)->click();
            control(dialog, kZeroLock)->click();
            control(dialog, kMoveAnywhere)->click();
            if (escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&dialog, &esc);
            } else {
                control(dialog, 2)->click();
            }
        });
        TransparencyDialog dialog(model, colours);
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(LayerSettings::of(list[i]), before[i]) << "entry " << i << (escape ? " after Esc" : "");
        EXPECT_EQ(s.layersMoveAnywhere, 0);
    }

    // OK keeps what was set.
    auto list = scene();
    SettingsRecord s = parallaxSettings();
    std::array<std::uint32_t, kCustomColorCount> colours{};
    testing::whenModal([](QDialog& dialog) {
        control(dialog, kFixedColorMode)->click();
        control(dialog, 1)->click();
    });
    // runTransparencyDialog returns true on OK, and the mode set in the dialog stays in list[0].
    EXPECT_TRUE(runTransparencyDialog(nullptr, list, 0, s, {}, colours));
    EXPECT_EQ(list[0].transparencyMode, 3);
}

// Double clicks on a picture, a separator and the object reach the handler only for the object,
// with its list index 3.
TEST_F(TransparencyDialogTest, ADoubleClickOnAnObjectOpensItsFrames) {
    auto list = scene();
    SettingsRecord s = parallaxSettings();
    std::array<std::uint32_t, kCustomColorCount> colours{};
    TransparencyModel model(list, s, {});
    TransparencyDialog dialog(model, colours);
    std::vector<int> opened;
    dialog.setOpenAnimationObject([&opened](int index) { opened.push_back(index); });
    auto* files = control<QListWidget>(dialog, kFiles);
    for (const int row : {0, 2, 3})
        Q_EMIT files->itemDoubleClicked(files->item(row));
    EXPECT_EQ(opened, std::vector<int>{3}) << "only the object opens dialog 166";
}

// Frames of the first object of a set enable only the depth controls, while frames over a
// background enable every layer control. Equally Space runs prepare a second time and replaces the
// typed "0" with "50.0". Typing after it still marks the first frame's depth as edited.
TEST_F(TransparencyDialogTest, FramesOfTheFirstObjectOfASetAreBackgrounds) {
    for (const bool first : {true, false}) {
        auto list = scene();
        SettingsRecord s = parallaxSettings();
        std::array<std::uint32_t, kCustomColorCount> colours{};
        int prepared = 0;
        std::vector<int> enabled;
        testing::whenModal([&enabled](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "dlg167");
            enabled = enabledWidgets(dialog);
            typeKeys(dialog, kDepth, "0");
            control(dialog, kEquallySpace)->click();
            EXPECT_EQ(control<QLineEdit>(dialog, kDepth)->text(), "50.0") << "the typed text gives way";
            typeKeys(dialog, kDepth, "0");
            control(dialog, 1)->click();
        });
        EXPECT_TRUE(runAnimationTransparencyDialog(
            nullptr, list[3], s, first, [&prepared] { return ++prepared, 0; }, colours));
        EXPECT_EQ(prepared, 2) << "before the dialog opens, and for Equally Space All Images";
        const std::vector<int> depthOnly = {kDepth, kDepthSpin, kParallax, kZeroLock};
        const std::vector<int> all = {
            kMaskMode, kFixedColorMode, kChooseColor, kSwatch,   kVariation, kVariableTransparency,
            kInvert,   kDepth,          kDepthSpin,   kParallax, kZeroLock};
        EXPECT_EQ(enabled, first ? depthOnly : all) << (first ? "first of its set" : "over a background");
        EXPECT_EQ(list[3].layers[0].depthEdited, 1);
    }
    // Prepare layers that stops keeps the dialog closed.
    auto list = scene();
    SettingsRecord s = parallaxSettings();
    std::array<std::uint32_t, kCustomColorCount> colours{};
    // Prepare returns 1, so the function returns false without opening a dialog; no modal handler
    // is registered here.
    EXPECT_FALSE(runAnimationTransparencyDialog(
        nullptr, list[3], s, false, [] { return 1; }, colours));
}

// --- from the window ----------------------------------------------------------------------

TEST_F(TransparencyDialogTest, TheWindowPreparesTheLayersFirstAndAStopSelectsTheEntry) {
    testing::TempFolder folder;
    const auto project = testing::write3DProject(folder, testing::tinyPrintSettings(), true);
    testing::ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    registerTransparencyCommand(window);
    ASSERT_TRUE(model.openProject(project, ui));
    window.refresh();
    ASSERT_FALSE(control(window, ids::kTransparency)->isHidden());
    ASSERT_TRUE(control(window, ids::kTransparency)->isEnabled());

    // Nothing selected: nothing opens.
    model.select(-1);
    window.refresh();
    bool opened = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    guard.start(200);
    window.runCommand(ids::kTransparency);
    // The timer is stopped so it cannot fire during the later steps.
    guard.stop();
    EXPECT_FALSE(opened);

    // The dialog opens at the entry selected in the window.
    model.select(1);
    window.refresh();
    QStringList seen;
    // The dialog opens at row 1, the window's selection, with depth "100.0" and fixed colour
    // checked. Row 0 then shows "0.0", the automatic depth of the back layer.
    testing::whenModal([&seen](QDialog& dialog) {
        auto* files = control<QListWidget>(dialog, kFiles);
        // The companions are resolved: the front layer, with no mask, is keyed by colour.
        seen << dialog.objectName() << QString::number(files->currentRow())
             << control<QLineEdit>(dialog, kDepth)->text()
             << QString::number(control(dialog, kFixedColorMode)->isChecked());
        files->setCurrentRow(0);
        seen << control<QLineEdit>(dialog, kDepth)->text();
        control(dialog, 2)->click();
    });
    control(window, ids::kTransparency)->click();
    EXPECT_EQ(seen, (QStringList{"dlg150", "1", "100.0", "1", "0.0"}))
        << "the automatic depths of two layers";
    EXPECT_TRUE(ui.messages.empty());

    // Two separators in a row: message 166, the second selected, no dialog.
    model.select(2);
    // The new separator follows the one at index 2. Even with the selection at 0, the check finds
    // the pair, shows one message, selects the second separator (index 3) and opens no dialog.
    model.runListCommand(ids::kNewImage);
    model.select(0);
    window.refresh();
    control(window, ids::kTransparency)->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Cannot have two file seperators without an image between them!");
    EXPECT_EQ(model.list().selection(), 3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TransparencyDialogTest, FromTheWindowAnObjectIn150OpensItsFramesAndTheirTwin) {
    testing::TempFolder folder;
    const auto project = testing::write3DProject(folder, testing::tinyPrintSettings(), true);
    testing::ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    // Wired as the program wires them.
    const auto transparencyDepth = animationTransparencyOnWindow(window);
    registerTransparencyCommand(window, animationObjectOnWindow(window, transparencyDepth));
    ASSERT_TRUE(model.openProject(project, ui));
    // An object after the first picture (so its frames lie over a background), with that
    // picture as its one frame.
    model.select(0);
    model.runListCommand(ids::kInsertAnim);
    const int object = model.list().selection();
    ImageEntry& animation = model.entries()[static_cast<std::size_t>(object)];
    // The frame name, its mask slot and its depth slot are added together and layerCount is set to
    // 1, so all of them describe the one frame.
    animation.layers.emplace_back(model.entries()[0].name);
    animation.layerMasks.emplace_back();
    animation.layerDepths.emplace_back();
    animation.layerCount = 1;
    model.select(0);
    window.refresh();

    QStringList seen;
    // Each nested handler is registered inside its parent's handler before the action that opens
    // the child. seen records the order 150, 166, 167, and fixed colour is enabled in 167 because
    // these frames lie over a background.
    testing::whenModal([&seen, object](QDialog& transparency) {
        seen << transparency.objectName();
        testing::whenModal([&seen](QDialog& frames) {
            seen << frames.objectName();
            testing::whenModal([&seen](QDialog& twin) {
                seen << twin.objectName() << QString::number(control(twin, kFixedColorMode)->isEnabled());
                typeKeys(twin, kDepth, "0");
                control(twin, 1)->click();
            });
            control(frames, 1114)->click();
            control(frames, 1)->click();
        });
        auto* files = control<QListWidget>(transparency, kFiles);
        Q_EMIT files->itemDoubleClicked(files->item(object));
        // 150 is cancelled only after 167 was accepted inside it; the frame's edited depth must
        // survive that cancel.
        control(transparency, 2)->click();
    });
    control(window, ids::kTransparency)->click();
    EXPECT_EQ(seen, (QStringList{"dlg150", "dlg166", "dlg167", "1"}));
    ASSERT_EQ(animation.layers.size(), 1u);
    EXPECT_EQ(animation.layers[0].depthEdited, 1) << "what 167 set stays after 150 was cancelled";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TransparencyDialogTest, ARunAfterTypingADepthWritesWhatTheCommandLineWritesForThatDepth) {
    testing::TempFolder folder;
    const auto project = testing::write3DProject(folder, testing::tinyPrintSettings(), false);
    const auto fromWindow = folder / "window.tif";

    testing::ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    registerTransparencyCommand(window);
    registerProcessDialogs(window, transparencySettingsDialog(window));
    ASSERT_TRUE(model.openProject(project, ui));
    window.refresh();
    testing::whenModal([](QDialog& dialog) {
        control<QListWidget>(dialog, kFiles)->setCurrentRow(1);
        control<QLineEdit>(dialog, kDepth)->selectAll();
        typeKeys(dialog, kDepth, "20");
        control(dialog, 1)->click();
    });
    // Typing "20" into row 1 stores depth 200 after OK.
    control(window, ids::kTransparency)->click();
    ASSERT_EQ(model.entries()[1].depth, 200);

    // The queued path answers the save prompt of the processing run. The nested handler accepts
    // the boost dialog that opens inside setup.
    ui.savePaths.push_back(fromWindow);
    testing::whenModal([](QDialog& setup) {
        EXPECT_TRUE(control(setup, setup_ids::kTransparency)->isEnabled());
        testing::whenModal([](QDialog& boost) { control(boost, 1)->click(); });
        control(setup, 1)->click();
    });
    control(window, ids::kProcess)->click();
    // gtest evaluates the streamed message only when the expectation fails, so front() is read
    // only when messages is not empty.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;

    // The same scene saved with the front layer placed at 20 %.
    Session session;
    std::vector<ImageEntry> entries;
    int selected = 0;
    ASSERT_TRUE(openProject(session, project, entries, selected, ui));
    // The same project is reopened, and the depth typed in the window is applied by hand, with
    // depthEdited set as the dialog sets it, before saving.
    entries[1].depth = 200;
    entries[1].depthEdited = 1;
    const auto placed = folder / "placed.f3d";
    ASSERT_TRUE(saveProject(placed, session.working, entries, 0, ui));
    testing::expectSameOutputAsTheCommandLine(folder, placed, fromWindow);
    // The depth typed made a difference: the scene as first saved prints otherwise.
    const auto unplaced = folder / "unplaced.tif";
    // The paths are quoted for the shell command line.
    ASSERT_EQ(testing::runProgram("--process '" + project.string() + "' --output '" + unplaced.string() + "'",
                                  folder)
                  .exitCode,
              0);
    // The unplaced output must differ, which shows the depth typed above changed the result and
    // the earlier equality is not trivial.
    EXPECT_FALSE(testing::readBytes(unplaced) == testing::readBytes(fromWindow));
}

} // namespace
} // namespace lumivex
