// SPDX-License-Identifier: MIT
// CLensPreviewDlg (dialog 190, "Preview through the lens"): the two eyes' pictures of
// the final image seen through the sheet side by side, the viewing angle slider with
// Play sweeping it, the sheet's lenses per inch and the viewing distance, the measures
// of what the eyes see, and the PDF export at the print's physical size.
#pragma once

#include "session/lens_preview_dialog.h"
#include "session/main_dialog.h"

#include <QDialog>

#include <map>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;

namespace lenticor {

class CLensPreviewDlg : public QDialog {
    Q_OBJECT
public:
    /// Milliseconds between two steps of Play.
    static constexpr int kPlayStepMilliseconds = 80;
    /// The box each eye's picture is scaled to fit.
    static constexpr int kPictureWidth = 400;
    static constexpr int kPictureHeight = 300;

    /// The dialog over `values`; messages and the save dialog of the export go to `ui`.
    CLensPreviewDlg(LensPreviewDialog& values, UiService& ui, QWidget* parent = nullptr);

    /// "Export PDF...".
    void exportPdf();

private:
    void showValues();

    LensPreviewDialog& values_;
    UiService& ui_;
    QSlider* slider_ = nullptr;
    QAbstractButton* play_ = nullptr;
    QTimer* playTimer_ = nullptr;
    QComboBox* paper_ = nullptr;
    std::map<int, QLineEdit*> edits_;
    std::map<int, QLabel*> valueLabels_;
    QLabel* leftPicture_ = nullptr;
    QLabel* rightPicture_ = nullptr;
};

/// The opener of "Preview through the lens...": the dialog over the window's final
/// image, or the message that says why it cannot be looked at.
void OpenLensPreviewDialog(QWidget* parent, MainDialogModel& model);

} // namespace lenticor
