// SPDX-License-Identifier: MIT
// The printing dialog's model: the position buttons, the chosen position kept for the
// next opening and used by Print, and the printer's name with "N/A" for none.
#include "session/printing_dialog.h"

#include "fake_printer.h"
#include "scripted_ui.h"
#include "session/control_ids.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

using testing::FakePrinter;
using testing::FakePrinterDevice;
using testing::ScriptedUi;

TEST(PrintingDialog, ButtonsPositionsAndTheirNames) {
    // Buttons by position, rows from the top, each from the left.
    const int buttons[] = {1140, 1152, 1146, 1150, 1147, 1151, 1149, 1153, 1148};
    for (int position = 0; position < kPrintPositionCount; ++position)
        EXPECT_EQ(PrintingDialog::positionOfButton(buttons[position]), position);
    EXPECT_EQ(PrintingDialog::positionOfButton(1141), -1);

    LenticorSession session;
    {
        PrintingDialog dialog(session);
        EXPECT_EQ(dialog.position(), 0);
        EXPECT_EQ(dialog.positionName(), "Top left");
        dialog.choosePosition(7);
        dialog.choosePosition(9); // no such button
        EXPECT_EQ(dialog.positionName(), "Bottom centre");
    }
    // The next opening in the same run starts from the chosen position.
    EXPECT_EQ(PrintingDialog(session).position(), 7);
    session.printPosition = 12;
    EXPECT_EQ(PrintingDialog(session).position(), 0);
}

TEST(PrintingDialog, PrinterNameAndPrintAtThePosition) {
    LenticorSession session;
    session.job.printResolution = 600;
    session.finalImage.reset(FreeImage_Allocate(1200, 600, 8));
    PrintingDialog dialog(session);
    EXPECT_EQ(dialog.printerName(), "N/A");
    dialog.setPrinterName("office");
    EXPECT_EQ(dialog.printerName(), "office");
    dialog.setPrinterName("");
    EXPECT_EQ(dialog.printerName(), "N/A");

    ScriptedUi ui;
    EXPECT_EQ(dialog.print(nullptr, ui), PrintOutcome::noDevice);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"No printer DC."});

    // Position 5 (middle right) on 4800 x 6600 at 600 dpi: (3600, 3000), copied 1:1.
    auto printer = std::make_shared<FakePrinter>();
    dialog.choosePosition(5);
    EXPECT_EQ(dialog.print(std::make_unique<FakePrinterDevice>(printer), ui), PrintOutcome::printed);
    EXPECT_EQ(printer->calls,
              (std::vector<std::string>{"begin Parallo print job", "page", "copy 3600,3000 of 1200x600",
                                        "end page", "end", "released"}));
}

} // namespace
} // namespace lenticor
