// SPDX-License-Identifier: MIT
// The Print File (dialog 163), Adjust File (dialog 164) and Resample File (dialog 165)
// windows over their models (session/print_file.h, session/file_utilities.h), the menu
// commands "A&djust File Linescreen..." and "&Resample File..." that choose the file and
// open them, and "P&rint" and "Print &File..." of the main window.
#pragma once

#include "session/file_utilities.h"
#include "session/print_file.h"

#include <QDialog>

#include <map>
#include <optional>

class QAbstractButton;
class QFormLayout;
class QLineEdit;

namespace lumivex {

class MainWindow;
class UiService;

/// Dialog 164.
class AdjustFileDialog : public QDialog {
    Q_OBJECT
public:
    AdjustFileDialog(QWidget* parent, AdjustFileModel model, UiService& ui);
    const AdjustFileModel& model() const { return model_; }

private:
    void okClicked();

    AdjustFileModel model_;
    UiService& ui_;
    QLineEdit* newLineScreen_ = nullptr;
};

/// Dialog 165.
class ResampleFileDialog : public QDialog {
    Q_OBJECT
public:
    ResampleFileDialog(QWidget* parent, ResampleFileModel model, UiService& ui);
    const ResampleFileModel& model() const { return model_; }
    /// The output OK chose; the resampling itself runs after the dialog has closed.
    const std::optional<ResampleOutput>& output() const { return output_; }

private:
    void okClicked();

    ResampleFileModel model_;
    UiService& ui_;
    QLineEdit* newResolution_ = nullptr;
    QLineEdit* newWidth_ = nullptr;
    QLineEdit* newHeight_ = nullptr;
    std::optional<ResampleOutput> output_;
};

/// Dialog 163.
class PrintFileDialog : public QDialog {
    Q_OBJECT
public:
    PrintFileDialog(QWidget* parent, PrintFileModel model, UiService& ui);
    const PrintFileModel& model() const { return model_; }
    /// What "&Print" chose; the printing itself runs after the dialog has closed.
    const std::optional<PrintFileJob>& job() const { return job_; }

private:
    // Shows the model; the line screen typed only when the source changed.
    void showModel(bool withLineScreen);
    void printClicked();

    PrintFileModel model_;
    UiService& ui_;
    std::map<int, QLineEdit*> fields_;
    std::map<int, QAbstractButton*> buttons_;
    std::optional<PrintFileJob> job_;
};

/// Registers "Print &File..." (dialog 163, then the print with the window busy) and
/// "P&rint" (the output of the last run, with the window busy; Print File when the run
/// left no picture) with `window`.
void registerPrintCommands(MainWindow& window);

/// Registers "A&djust File Linescreen..." and "&Resample File..." with `window`: each asks
/// for the file (filter 198 or 201), reads its processing data (message 199/200 or
/// 202/203 without it) and opens its dialog on the window's working settings.
void registerFileUtilityCommands(MainWindow& window);

} // namespace lumivex
