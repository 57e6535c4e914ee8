// SPDX-License-Identifier: MIT
// CRidgecal10Dlg: the main dialog of the 1.0 form (dialog 102, "Ridgecal"), radio
// buttons for background, lines and scaling, Save, About... and Close.
#pragma once

#include "ridgecal10_session.h"
#include "ridgecal_dlg.h"

namespace ridgecal {

class CRidgecal10Dlg : public QDialog {
    Q_OBJECT
public:
    /// Builds the controls and loads the settings from `storage`; `makeUi` replaces the
    /// Qt UI service (tests).
    explicit CRidgecal10Dlg(RidgecalStorage storage, QtUiFactory makeUi = {}, QWidget* parent = nullptr);
    /// Saves the settings (the window is going).
    ~CRidgecal10Dlg() override;

    Ridgecal10Session& session() { return *session_; }

private:
    void buildControls();

    std::unique_ptr<QtRidgecalUi> ui_;
    std::unique_ptr<Ridgecal10Session> session_;
};

} // namespace ridgecal
