// SPDX-License-Identifier: MIT
// The program's own commands, "About the Program..." and "Switch Language...": the
// About box (dialog 100), the language dialog CLangDlg (dialog 161), and the menu that
// offers both in the main window's context menu and behind a small menu button.
#pragma once

#include <QDialog>

class QComboBox;
class QToolButton;

namespace lenticor {

class MainDialogModel;

/// The About box: the program's name, version and what it uses.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

/// "Switch Language": list 1124 with the languages of string 102, the stored one selected.
class CLangDlg : public QDialog {
    Q_OBJECT
public:
    CLangDlg(const std::vector<std::string>& languages, int current, QWidget* parent = nullptr);
    /// The language chosen in the list.
    int chosen() const;

private:
    QComboBox* list_;
};

/// Adds both commands to `window`'s context menu (after a separator each) and returns
/// a small button that shows them as a menu; `model` takes the language dialog's result.
QToolButton* InstallProgramMenu(QWidget* window, MainDialogModel& model);

} // namespace lenticor
