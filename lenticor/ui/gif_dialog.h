// SPDX-License-Identifier: MIT
// CAviDialog (dialog 134, "Animated GIF creation"): the frame size (width and height
// follow each other with the views' aspect), frames per second, wigwag, the anaglyph
// settings enabled by their check box, and progress bar 1033 that the GIF writer
// moves. "Save" (the default button) asks for the file, writes it under the wait
// cursor and leaves the dialog open for the next one; "Close" ends it.
#pragma once

#include "session/gif_dialog.h"
#include "session/main_dialog.h"

#include <QDialog>

#include <map>

class QAbstractButton;
class QLineEdit;
class QProgressBar;

namespace lenticor {

class CAviDialog : public QDialog {
    Q_OBJECT
public:
    /// The dialog over `values`; messages, questions and the save dialog go to `ui`.
    CAviDialog(AnimatedGifDialog& values, UiService& ui, QWidget* parent = nullptr);

    /// "Save": the file is written and the dialog stays open.
    void save();

private:
    void showValues();

    AnimatedGifDialog& values_;
    UiService& ui_;
    std::map<int, QLineEdit*> edits_;
    std::map<int, QAbstractButton*> checks_;
    std::map<int, QWidget*> controls_; ///< every control the model enables
    QProgressBar* progress_ = nullptr;
};

/// The opener of "Make animated GIF...": the dialog over the window's view list.
void OpenAnimatedGifDialog(QWidget* parent, MainDialogModel& model);

} // namespace lenticor
