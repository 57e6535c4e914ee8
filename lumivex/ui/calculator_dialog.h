// SPDX-License-Identifier: MIT
// The Process Calculator window (dialog 133, and 142 in barrier mode) over its model
// (session/calculator.h), and the menu commands that open it: "Calc &Input..." and
// "&Calc Output...". The window only wires its edits to the model; "&Done" stores
// into the working settings.
#pragma once

#include "session/calculator.h"

#include <QDialog>

#include <map>

class QCheckBox;
class QLineEdit;

namespace lumivex {

class MainWindow;
class UiService;

/// Dialog 133 / 142.
class CalculatorDialog : public QDialog {
    Q_OBJECT
public:
    /// The calculator `model`; "&Done" stores into `working` and closes, or shows the
    /// refusal through `ui` and puts the focus on the field at fault.
    CalculatorDialog(QWidget* parent, CalculatorModel model, SettingsRecord& working, UiService& ui);
    const CalculatorModel& model() const { return model_; }

private:
    void doneClicked();
    void showEnabled();

    CalculatorModel model_;
    SettingsRecord& working_;
    UiService& ui_;
    std::map<int, QLineEdit*> edits_;
    QCheckBox* force_ = nullptr;
};

/// Registers "Calc &Input..." and "&Calc Output..." with `window`: each opens the
/// calculator on the working settings of the window's session.
void registerCalculatorCommands(MainWindow& window);

} // namespace lumivex
