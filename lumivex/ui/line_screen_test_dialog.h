// SPDX-License-Identifier: MIT
// The line-screen test dialog (152, "Pitch Test") over its model
// (session/line_screen_test_options.h), and the menu command "&Print Line Screen
// Test..." that opens it and then prints or writes the test with the window busy.
#pragma once

#include "session/line_screen_test_options.h"

#include <QDialog>

#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lumivex {

class MainWindow;
class UiService;

/// Dialog 152.
class LineScreenTestDialog : public QDialog {
    Q_OBJECT
public:
    LineScreenTestDialog(QWidget* parent, const SettingsRecord& settings, UiService& ui);
    /// The choices as the controls show them.
    LineScreenTestChoices choices() const;
    /// The test OK chose; it is printed or written after the dialog has closed.
    const std::optional<LineScreenTestSpec>& spec() const { return spec_; }

private:
    void okClicked();
    void showFileFields();

    SettingsRecord settings_;
    UiService& ui_;
    QLineEdit* start_ = nullptr;
    std::vector<QAbstractButton*> accuracies_;
    std::vector<QAbstractButton*> patterns_;
    QCheckBox* printToFile_ = nullptr;
    QLineEdit* width_ = nullptr;
    QComboBox* resolution_ = nullptr;
    QCheckBox* rgb_ = nullptr;
    QCheckBox* white_ = nullptr;
    QComboBox* stripHeight_ = nullptr;
    std::optional<LineScreenTestSpec> spec_;
};

/// Registers "&Print Line Screen Test..." with `window`.
void registerLineScreenTestCommand(MainWindow& window);

} // namespace lumivex
