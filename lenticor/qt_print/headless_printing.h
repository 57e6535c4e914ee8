// SPDX-License-Identifier: MIT
// Printing without a window: a batch run that prints (or writes a PDF page) needs a QGuiApplication for
// QPrinter, and makes one on the offscreen platform only when it prints, so batch
// runs need no display.
#pragma once

#include "core/job_records.h"
#include "core/ui_service.h"
#include "tools/pdf_export.h"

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
    /// Writes the session's final image into a PDF page (ExportPdf) in the same way.
    bool exportPdf(const LenticorSession& session, int paper, const std::filesystem::path& path,
                   UiService& ui);

private:
    void makeApplication();
    std::unique_ptr<QGuiApplication> application_;
};

} // namespace lenticor
