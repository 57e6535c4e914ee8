// SPDX-License-Identifier: MIT
// "File Transparency Options" (150) and its animation twin "ANIM Transparency Options"
// (167) over TransparencyModel (session/transparency_model.h): the list of layers or
// frames, the transparency modes and key colour, the depth as a percentage or a
// parallax with its spin, the zero lock, the scaled depth, the range of the layer,
// "Allow layers to move anywhere" (150 only) and "Equally Space All Images". Every
// change goes to the model at once and the controls show the model again; Cancel (and
// Esc) puts every layer back as it was when the dialog opened.
//
// The main window opens 150 from "Transparenc&y" (1114) once registerTransparencyCommand
// has run; the 3D setup opens it through transparencySettingsDialog(); the animation
// object dialog opens 167 with runAnimationTransparencyDialog().
#pragma once

#include "session/color_values.h"
#include "session/transparency_model.h"
#include "ui/options_dialog.h"

#include <QAbstractSpinBox>
#include <QDialog>

#include <functional>
#include <map>
#include <vector>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lumivex {

class ColorSwatch;
class MainWindow;

/// A double click on an animation object in the list of 150: its frames are edited in
/// dialog 166 (`index` is the object's place in the list).
using OpenAnimationObject = std::function<void(int index)>;

/// The up and down arrows beside a depth edit: each step is one tenth of a percent.
/// They hold no value of their own (the edit beside them shows it).
class StepArrows : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit StepArrows(QWidget* parent);
    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void stepped(int steps);

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class TransparencyDialog : public QDialog {
    Q_OBJECT
public:
    /// The dialog over `model`; the RGB colour chooser shows and keeps `customColors`.
    TransparencyDialog(TransparencyModel& model, CustomColors customColors, QWidget* parent = nullptr);

    /// Called on a double click on an animation object of the list (150 only).
    void setOpenAnimationObject(OpenAnimationObject open) { openAnimationObject_ = std::move(open); }

    /// Shows the model: list lines and selection, check marks, edits (not the one being
    /// typed in), the key colour, enabled controls.
    void refresh();
    /// Cancel and Esc: the layers get back the settings they had when the dialog opened.
    void reject() override;

private:
    QWidget* buildList();
    QWidget* buildTransparency();
    QWidget* buildDepth();
    QWidget* buildScaledDepth();
    QAbstractButton* makeCheck(int id, bool radio);
    QLineEdit* makeEdit(int id, QWidget* parent);
    StepArrows* makeSpin(int id, int edit, QWidget* parent);
    QLabel* makeShown(int id, QWidget* parent);
    QPushButton* makeButton(int id, QWidget* parent, const std::function<void()>& action);
    QGroupBox* makeGroup(int id);
    QString caption(int id) const;
    void chooseColor();
    void listDoubleClicked(int row);

    TransparencyModel& model_;
    CustomColors customColors_;
    OpenAnimationObject openAnimationObject_;
    QListWidget* list_ = nullptr;
    ColorSwatch* swatch_ = nullptr;
    QPushButton* chooseColor_ = nullptr;
    QPushButton* equallySpace_ = nullptr;
    std::map<int, QAbstractButton*> checks_;
    std::map<int, QLineEdit*> edits_;
    std::map<int, StepArrows*> spins_;
    std::map<int, QLabel*> shown_;
    std::map<int, QLabel*> labels_; // the caption of each edit and shown value
};

/// Dialog 150 on the file list `entries` with `selected` (a list position) shown first and
/// `settings` (the parallax values, the unit and the move-anywhere choice). `prepare` runs
/// Prepare layers on `entries` and returns 1 when it stopped after a message: it runs
/// first, and the dialog does not open then. True on OK; on Cancel the layers and the
/// move-anywhere choice are as they were.
bool runTransparencyDialog(QWidget* parent, std::vector<ImageEntry>& entries, int selected,
                           SettingsRecord& settings, const TransparencyModel::PrepareLayers& prepare,
                           CustomColors customColors, const OpenAnimationObject& openAnimationObject = {});

/// Dialog 167 on the frames of `animation`, for dialog 166's "Transparenc&y\nDepth".
/// `prepare` runs Prepare layers on the list that holds the object (first, as for 150,
/// so that new frames have their companions, and again for "Equally Space All Images").
/// With `firstOfImageSet` (the object is the first entry of the list or follows a
/// separator) its frames are backgrounds and their transparency cannot be set. True on
/// OK; on Cancel the frames are as they were.
bool runAnimationTransparencyDialog(QWidget* parent, ImageEntry& animation, SettingsRecord& settings,
                                    bool firstOfImageSet, const TransparencyModel::PrepareLayers& prepare,
                                    CustomColors customColors);

/// Makes "Transparenc&y" (1114) of `window` open dialog 150 on its file list and working
/// settings, at the selected entry (nothing happens without one), after Prepare layers;
/// when Prepare layers stops, the entry it names is selected and the dialog stays closed. A double click on
/// an animation object of the dialog's list calls `openAnimationObject`.
void registerTransparencyCommand(MainWindow& window, OpenAnimationObject openAnimationObject = {});

/// "&Transparency\nDepth" of the 3D setup (145): dialog 150 on the window's file list,
/// at its selected entry, with the settings being edited.
SettingsDialog transparencySettingsDialog(MainWindow& window, OpenAnimationObject openAnimationObject = {});

/// What "Transparenc&y\nDepth" of an animation object's dialog (166) runs in the window:
/// dialog 167 on the object's frames, with Prepare layers on the window's file list and
/// its working settings, in front of the dialog that is open.
std::function<void(ImageEntry& animation, bool firstOfImageSet)>
animationTransparencyOnWindow(MainWindow& window);

} // namespace lumivex
