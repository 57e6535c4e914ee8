// SPDX-License-Identifier: MIT
// The Options dialog (137 in flip mode, 141 in barrier mode) over its model
// (session/options_model.h). Its "Alignment Mark Options" (1295) and "Separator
// Settin&gs" (1179) buttons open the dialogs given in OptionsHooks on the settings being
// edited; a button whose dialog is not given is disabled.
#pragma once

#include "project/settings_record.h"

#include <QDialog>

#include <functional>
#include <map>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace lumivex {

class OptionsModel;
class UiService;
struct Session;

/// A dialog that edits `settings` over `parent`; true when it changed them (OK).
using SettingsDialog = std::function<bool(SettingsRecord& settings, QWidget* parent)>;

/// The dialogs the Options open from their buttons.
struct OptionsHooks {
    SettingsDialog alignmentMarks; ///< 1295 "Alignment Mark Options": dialog 158
    SettingsDialog separators;     ///< 1179 "Separator Settin&gs": dialog 162
};

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(OptionsModel& model, UiService& ui, OptionsHooks hooks, QWidget* parent = nullptr);

    /// Shows the model: labels in the unit's words, edits, check marks, enabled controls.
    void refresh();
    /// OK: ends the dialog when the model accepts its values, else puts the focus on the
    /// edit at fault.
    void accept() override;

private:
    QWidget* buildSize();
    QWidget* buildUnits();
    QWidget* buildOutput();
    QWidget* buildDirection();
    QWidget* buildAutomatic();
    QWidget* buildSeparators();
    QWidget* buildBarrierDefaults();
    QLineEdit* makeEdit(int id);
    QAbstractButton* makeCheck(int id, bool radio);
    QAbstractButton* makeButton(int id, const std::function<void()>& action);
    void openSettingsDialog(const SettingsDialog& dialog);

    OptionsModel& model_;
    UiService& ui_;
    OptionsHooks hooks_;
    std::map<int, QLabel*> labels_; // the label of each edit, by the edit's number
    std::map<int, QLineEdit*> edits_;
    std::map<int, QAbstractButton*> checks_;
    std::map<int, QAbstractButton*> buttons_;
};

/// "&Options...": dialog 137 or 141 over `session`. OK makes its values the defaults and
/// the working copy, the working mode kept. True on OK.
bool runOptions(Session& session, UiService& ui, const OptionsHooks& hooks, QWidget* parent);

} // namespace lumivex
