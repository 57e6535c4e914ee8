// SPDX-License-Identifier: MIT
// The "3D Animation Object" dialog (166) over session/animation_object_model.h: the frame
// list of one animation object and the buttons of the main list acting on it, "File
// I&nfo" on the selected frame (dialog 129), and "Transparenc&y\nDepth", which hands the
// object to whoever edits its frames' transparency and depth. It registers as the dialog
// "File I&nfo" and a double click open for an animation object in the main window.
#pragma once

#include "session/animation_object_model.h"

#include <QDialog>

#include <functional>
#include <map>

class QAbstractButton;
class QListWidget;

namespace lumivex {

class MainWindow;
class UiService;

/// What "Transparenc&y\nDepth" does: edits the transparency and depth of the frames of
/// `animation`, told whether the object begins its image set.
using TransparencyDepthHook = std::function<void(ImageEntry& animation, bool firstOfImageSet)>;

/// Dialog 166 on `model`; its commands change the frames at once, and the model tells
/// afterwards whether anything changed.
class AnimationObjectDialog : public QDialog {
    Q_OBJECT
public:
    AnimationObjectDialog(QWidget* parent, AnimationObjectModel& model, UiService& ui);
    /// Sets what "Transparenc&y\nDepth" runs; the button is disabled without one.
    void setTransparencyDepthHook(TransparencyDepthHook hook);
    /// Shows the model: list lines and selection, enabled buttons.
    void refresh();

private:
    void runButton(int id);
    void showFileInformation();

    AnimationObjectModel& model_;
    UiService& ui_;
    TransparencyDepthHook transparencyDepth_;
    QListWidget* list_ = nullptr;
    std::map<int, QAbstractButton*> buttons_; // by control number
};

/// Opens dialog 166 on the frames of `animation` (for the main list and for any other list
/// of layers that shows animation objects). True when the frames or their settings changed.
bool runAnimationObjectDialog(QWidget* parent, ImageEntry& animation, bool firstOfImageSet, UiService& ui,
                              const TransparencyDepthHook& transparencyDepth);

/// Registers dialog 166 with `window` for "File I&nfo" and a double click on an
/// animation object; `transparencyDepth` is what its "Transparenc&y\nDepth" runs. When
/// the dialog changed the frames, the window's buttons are refreshed and the result of
/// the last run is dropped.
void registerAnimationObjectCommand(MainWindow& window, TransparencyDepthHook transparencyDepth = {});

/// Dialog 166 on entry `index` of the window's file list, in front of the dialog that is
/// open (a double click on an object in another list of the same entries, such as 150's).
/// A change drops the result of the last run.
std::function<void(int index)> animationObjectOnWindow(MainWindow& window,
                                                       TransparencyDepthHook transparencyDepth);

} // namespace lumivex
