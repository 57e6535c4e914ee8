// SPDX-License-Identifier: MIT
// Writing the final image into a PDF page through QPrinter's PDF output.
#include "qt_print/pdf_writer.h"

#include "core/strings.h"
#include "platform/replacement_file.h"
#include "qt_print/qt_printer_device.h"

#include <QPageLayout>
#include <QPageSize>

#include <cmath>

namespace lenticor {

// Without a final image there is nothing to lay out, so it stops before any file is touched.
bool ExportPdf(const LenticorSession& session, int paper, const std::filesystem::path& path, UiService& ui) {
    FIBITMAP* image = session.finalImage.get();
    if (!image) {
        ui.message("No bitmap.");
        return false;
    }
    const int width = static_cast<int>(FreeImage_GetWidth(image));
    const int height = static_cast<int>(FreeImage_GetHeight(image));
    // LayOutPdfPage gives the page size and the print's offset and size in millimetres; nullopt
    // makes it show message 986 instead of writing anything.
    const std::optional<PdfPageLayout> page =
        LayOutPdfPage(width, height, session.job.printResolution, paper);
    if (!page) {
        // A paper number outside kPdfPaperSizes is shown as "?" rather than read past the table.
        const char* paperName = paper >= 0 && paper < kPdfPaperCount ? kPdfPaperSizes[paper].name : "?";
        // Message 986 gets the print's size in centimetres, pixels over dots per inch times 2.54:
        // 3000 pixels at 300 dpi give 25.4 cm.
        ui.message(StrFormat(986, width * 2.54 / session.job.printResolution,
                             height * 2.54 / session.job.printResolution, paperName));
        return false;
    }
    // The PDF goes to the file's temporary path and takes the name `path` only on commit, so a
    // failed export leaves an older file of that name as it was.
    platform::ReplacementFile file(path);
    // Each failure from here on drops the temporary file, shows message 987 with `reason` as its
    // details, and returns false.
    const auto failed = [&](const std::string& reason) {
        file.discard();
        ui.message(StrFormat(987, path.string().c_str()), reason);
        return false;
    };
    if (!file.ready()) return failed(file.error());

    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(file.temporaryPath().string()));
    printer->setResolution(kPdfDotsPerInch);
    printer->setFullPage(true);
    // ExactMatch keeps the computed millimetre size instead of letting Qt round it to a nearby
    // standard paper.
    const QPageSize size(QSizeF(page->pageWidthMm, page->pageHeightMm), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    printer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QtPrinterDevice device(std::move(printer));
    // Millimetres to 1/1200-inch dots, rounded: 25.4 mm gives 1200 and 10 mm gives 472.44, so 472.
    const auto dots = [](double mm) { return static_cast<int>(std::lround(mm * kPdfDotsPerInch / 25.4)); };
    const DeviceRect target{dots(page->leftMm), dots(page->topMm), dots(page->printWidthMm),
                            dots(page->printHeightMm)};
    // The steps short-circuit in order; the first one that fails skips the rest, and the document
    // is aborted.
    if (!device.beginDocument(kPrintJobName) || !device.beginPage() || !device.drawStretched(image, target) ||
        !device.endPage() || !device.endDocument()) {
        device.abortDocument();
        return failed("the PDF writer failed");
    }
    if (!file.commit()) return failed(file.error());
    return true;
}

} // namespace lenticor
