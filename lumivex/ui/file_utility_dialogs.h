// SPDX-License-Identifier: MIT
// The Adjust File (dialog 164) and Resample File (dialog 165) windows over their models
// (session/file_utilities.h), and the menu commands "A&djust File Linescreen..." and
// "&Resample File..." that choose the file and open them.
#pragma once

#include "session/file_utilities.h"

#include <QDialog>

#include <optional>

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

/// Registers "A&djust File Linescreen..." and "&Resample File..." with `window`: each asks
/// for the file (filter 198 or 201), reads its processing data (message 199/200 or
/// 202/203 without it) and opens its dialog on the window's working settings.
void registerFileUtilityCommands(MainWindow& window);

} // namespace lumivex
