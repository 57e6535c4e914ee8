// SPDX-License-Identifier: MIT
// CPrnDlg (dialog 163, "Printing Properties"): the printer Print will use (label 1141,
// "N/A" when there is none), "Setup printer..." with Qt's print dialog (Cancel keeps
// the printer there was), nine push-like buttons with pictures of the print
// positions, the position's name (label 1143), Print and Cancel. Print sends the final
// image at its physical size and closes the dialog.
#pragma once

#include "session/main_dialog.h"
#include "session/printing_dialog.h"

#include <QDialog>
#include <QPrinter>

#include <memory>

class QButtonGroup;
class QLabel;

namespace lenticor {

class CPrnDlg : public QDialog {
    Q_OBJECT
public:
    /// The dialog over `values`, printing to `printer` (the settings of each print;
    /// nullptr: no printer); messages and question 140 go to `ui`.
    CPrnDlg(PrintingDialog& values, std::unique_ptr<QPrinter> printer, UiService& ui,
            QWidget* parent = nullptr);

    /// The printer Print will use; nullptr when there is none.
    const QPrinter* printer() const { return printer_.get(); }
    /// "Setup printer...": Qt's print dialog on a copy of the printer's settings; OK
    /// makes its choice the printer, Cancel keeps the one there was.
    void setupPrinter();
    /// Print (the default button): prints, then closes the dialog whatever came of it.
    void accept() override;

private:
    void showValues();

    PrintingDialog& values_;
    std::unique_ptr<QPrinter> printer_;
    UiService& ui_;
    QLabel* printerLabel_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QButtonGroup* positions_ = nullptr;
};

/// The opener of "Print image...": the dialog over the session's final image and print
/// position, starting from the user's default printer.
void OpenPrintingDialog(QWidget* parent, MainDialogModel& model);

} // namespace lenticor
