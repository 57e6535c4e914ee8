// SPDX-License-Identifier: MIT
// The printing dialog's model.
#include "session/printing_dialog.h"

#include "session/control_ids.h"

#include <iterator>

namespace lenticor {

PrintingDialog::PrintingDialog(LenticorSession& session) : session_(session) {
    // A position from outside the dialog that names none is shown, and printed, as top left.
    if (session_.printPosition < 0 || session_.printPosition >= kPrintPositionCount)
        session_.printPosition = 0;
}

void PrintingDialog::setPrinterName(const std::string& name) {
    printerName_ = name.empty() ? kNoPrinterName : name;
}

void PrintingDialog::choosePosition(int position) {
    if (position >= 0 && position < kPrintPositionCount) session_.printPosition = position;
}

int PrintingDialog::positionOfButton(int control) {
    for (int position = 0; position < static_cast<int>(std::size(ids::kPositionButtons)); ++position)
        if (ids::kPositionButtons[position] == control) return position;
    return -1;
}

PrintOutcome PrintingDialog::print(std::unique_ptr<PrinterDevice> device, UiService& ui) const {
    return PrintFinalImage(std::move(device), session_.printPosition, session_, ui);
}

} // namespace lenticor
