// SPDX-License-Identifier: MIT
// The model of `CPrnDlg` (dialog 163, "Printing Properties"): the name of the printer
// Print will use, the print position (kept in the session for the program run) with
// its name, and Print itself. The printer is the window's (its print system's); the
// model only knows its name and receives its device when Print is pressed.
#pragma once

#include "tools/printing.h"

#include <memory>
#include <string>

namespace lenticor {

class PrintingDialog {
public:
    /// Takes over the session's print position; `session` must outlive the dialog.
    explicit PrintingDialog(LenticorSession& session);

    /// Label 1141: the printer Print will use; kNoPrinterName while there is none.
    const std::string& printerName() const { return printerName_; }
    /// The printer changed (an empty name: there is none).
    void setPrinterName(const std::string& name);

    /// The print position, 0 (top left) to 8 (bottom right).
    int position() const { return session_.printPosition; }
    /// Label 1143: the position's name in the program language.
    const std::string& positionName() const { return PrintPositionName(position()); }
    /// A position button was pressed: its position becomes the print position, also for
    /// later openings. Values outside 0..8 are ignored.
    void choosePosition(int position);
    /// The position of button `control` (1140 ... 1153); -1 for another control.
    static int positionOfButton(int control);

    /// Print: the final image at the print position on `device` (nullptr: "No printer DC.").
    PrintOutcome print(std::unique_ptr<PrinterDevice> device, UiService& ui) const;

private:
    LenticorSession& session_;
    std::string printerName_ = kNoPrinterName;
};

} // namespace lenticor
