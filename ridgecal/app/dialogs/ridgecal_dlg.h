// SPDX-License-Identifier: MIT
// CRidgecalDlg: the main dialog of the current form (dialog 102, "Ridgecal 2.3").
// It holds the controls and forwards every event to RidgecalSession.
#pragma once

#include "qt_ui.h"
#include "ridgecal_session.h"

#include <QDialog>
#include <functional>
#include <memory>

class QGridLayout;
class QProgressBar;
class QPushButton;

namespace ridgecal {

/// Makes the UI service of a dialog (tests hand in one with scripted answers).
using QtUiFactory = std::function<std::unique_ptr<QtRidgecalUi>(QWidget* dialog)>;

/// Adds "label" and `field` as one row of a form grid.
void AddFieldRow(QGridLayout* grid, int row, const QString& label, QWidget* field);
/// A push button that Enter never presses (the dialogs have no default action).
QPushButton* PlainButton(const QString& caption, int id, QWidget* parent);
/// The progress bar 1004, empty.
QProgressBar* ProgressBar(QWidget* parent);

class CRidgecalDlg : public QDialog {
    Q_OBJECT
public:
    /// Builds the controls and loads the settings from `storage`; `makeUi` replaces the
    /// Qt UI service (tests).
    explicit CRidgecalDlg(RidgecalStorage storage, QtUiFactory makeUi = {}, QWidget* parent = nullptr);
    /// Saves the settings (the window is going).
    ~CRidgecalDlg() override;

    /// The logic behind the controls.
    RidgecalSession& session() { return *session_; }

private:
    void buildControls();

    std::unique_ptr<QtRidgecalUi> ui_;
    std::unique_ptr<RidgecalSession> session_;
};

} // namespace ridgecal
