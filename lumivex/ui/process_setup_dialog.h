// SPDX-License-Identifier: MIT
// The Process Setup dialogs over their model (session/process_setup_model.h): 132 for
// flip and barrier runs, 145 for 3D runs. "Alignment Mark Options" (1295), "Advanced
// Separator Settings" (1179), "Transparency Depth" (1100), "Composition Preview" (1194)
// and "Save Project" (1042) call the hooks they are given; a button whose hook is
// missing is disabled.
#pragma once

#include "ui/options_dialog.h"

#include <QDialog>

#include <functional>
#include <map>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace lumivex {

class ProcessSetupModel;
class UiService;
struct ProcessSetup;

/// What the buttons of dialogs 132 and 145 open.
struct ProcessSetupHooks {
    SettingsDialog alignmentMarks; ///< 1295: dialog 158 on the settings being edited
    SettingsDialog separators;     ///< 1179: dialog 162 on the settings being edited
    SettingsDialog transparency;   ///< 1100 (145): dialog 150 on the layers and the settings being edited
    /// 1194 (145): the composition preview of the settings being edited; returns the
    /// field its checks found at fault (0 for none).
    std::function<int(const SettingsRecord& settings, QWidget* parent)> compositionPreview;
    /// 1042, once the values passed the checks of OK: keeps them and saves the project.
    std::function<void(const ProcessSetup& setup, QWidget* parent)> saveProject;
};

class ProcessSetupDialog : public QDialog {
    Q_OBJECT
public:
    ProcessSetupDialog(ProcessSetupModel& model, UiService& ui, ProcessSetupHooks hooks,
                       QWidget* parent = nullptr);

    /// Shows the model: labels in the words of the unit and mode, edits, shown values,
    /// check marks and enabled controls.
    void refresh();
    /// OK: ends the dialog when the model accepts, else puts the focus on the edit at fault.
    void accept() override;

private:
    QWidget* buildSizes();
    QWidget* buildOutput();
    QWidget* buildInput();
    QWidget* buildDirection();
    QWidget* buildParallax();
    QWidget* buildViewFiles();
    QLineEdit* makeTextEdit(int id);
    void browseBaseName();
    void compositionPreview();
    bool hooked(int button) const;
    QLineEdit* makeEdit(int id);
    QLabel* makeShown(int id);
    QAbstractButton* makeCheck(int id, bool radio);
    QAbstractButton* makeButton(int id, const std::function<void()>& action);
    void openSettingsDialog(const SettingsDialog& dialog);
    void saveProject();
    // Puts the focus on `edit` after a refusal (nothing for 0).
    void focusEdit(int edit);

    ProcessSetupModel& model_;
    UiService& ui_;
    ProcessSetupHooks hooks_;
    std::map<int, QLabel*> labels_; // the caption of each edit and shown value
    std::map<int, QLineEdit*> edits_;
    std::map<int, QLabel*> shown_;
    std::map<int, QAbstractButton*> checks_;
    std::map<int, QAbstractButton*> buttons_;
    QGroupBox* direction_ = nullptr; // its caption follows the mode
};

/// Dialog 132, or 145 for a 3D run, on `setup`: true on OK with `setup` holding the values and the crop
/// choice confirmed; false on Cancel (what "Save Project" stored stays where the hook put it).
bool runProcessSetup(ProcessSetup& setup, UiService& ui, const ProcessSetupHooks& hooks, QWidget* parent);

} // namespace lumivex
