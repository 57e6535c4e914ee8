// SPDX-License-Identifier: MIT
// Printing without a window: a batch run that prints needs a QGuiApplication for
// QPrinter, and makes one on the offscreen platform only when it prints, so batch
// runs need no display.
#pragma once

#include "core/job_records.h"
#include "core/ui_service.h"

#include <memory>

class QGuiApplication;

namespace lenticor {

/// The batch print step of the program. Holds the QGuiApplication it made until it is
/// destroyed.
class HeadlessPrinting {
public:
    HeadlessPrinting();
    ~HeadlessPrinting();
    HeadlessPrinting(const HeadlessPrinting&) = delete;
    HeadlessPrinting& operator=(const HeadlessPrinting&) = delete;

    /// Prints the session's final image at position 0 on the user's default printer
    /// (PrintInBatch with OpenDefaultPrinter), first making a QGuiApplication on the
    /// offscreen platform unless the program has an application already. True when the
    /// document went to the printer.
    bool print(const LenticorSession& session, UiService& ui);

private:
    std::unique_ptr<QGuiApplication> application_;
};

} // namespace lenticor
