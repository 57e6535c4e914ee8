// SPDX-License-Identifier: MIT
// The windows a run shows while it works: the progress dialogs of the run's kinds (131
// pictures, 147 views, 159 streamed rows, 212 resampling) with their bars, texts and
// Cancel, and the "Action Status" box (140) that says what is being saved.
#pragma once

#include "io/ui_service.h"

#include <QDialog>

#include <map>

class QLabel;
class QProgressBar;

namespace lumivex {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    /// The window of dialog `dialog`: a ProgressKind number, or 140 for the status box
    /// (no bars, no Cancel).
    ProgressWindow(int dialog, QWidget* parent);
    /// Moves a bar the dialog has; others are ignored.
    void setBar(ProgressBar bar, int position, int range);
    /// The status line (static 1011).
    void setStatus(const QString& text);
    /// The view line of dialog 147 (static 1004).
    void setViewStatus(const QString& text);

Q_SIGNALS:
    /// Cancel was pressed (or the window was closed, or Esc).
    void cancelRequested();

protected:
    void reject() override;

private:
    std::map<ProgressBar, QProgressBar*> bars_;
    QLabel* status_ = nullptr;
    QLabel* view_ = nullptr;
    bool cancellable_ = false;
};

} // namespace lumivex
