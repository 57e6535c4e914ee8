// SPDX-License-Identifier: MIT
// QPrinter as a PrinterDevice, and the setup printers it is made from.
#include "qt_print/qt_printer_device.h"

#include "tools/picture_rows.h"

#include <QCoreApplication>
#include <QImage>
#include <QPageLayout>
#include <QPrinterInfo>

#include <algorithm>

namespace lenticor {

QtPrinterDevice::QtPrinterDevice(std::unique_ptr<QPrinter> printer, std::size_t bandBytes)
    : printer_(std::move(printer)), bandBytes_(std::max<std::size_t>(bandBytes, 1)) {}

QtPrinterDevice::~QtPrinterDevice() = default;

bool QtPrinterDevice::beginDocument(const std::string& name) {
    if (!printer_ || !printer_->isValid() || painter_.isActive()) return false;
    printer_->setDocName(QString::fromStdString(name));
    documentOpen_ = true;
    return true;
}

bool QtPrinterDevice::beginPage() {
    // The first page comes with the painter.
    return documentOpen_;
}

DeviceResolution QtPrinterDevice::resolution() const {
    const int dpi = printer_->resolution();
    return {dpi, dpi};
}

DeviceSize QtPrinterDevice::printableSize() const {
    // Painter coordinates start at the printable area's top-left corner.
    return {printer_->width(), printer_->height()};
}

bool QtPrinterDevice::beginPainting() {
    if (!documentOpen_) return false;
    if (painter_.isActive()) return true;
    if (!painter_.begin(printer_.get())) return false;
    // JPEG would smear the strips of an interlaced print.
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    painter_.setClipRect(QRect(0, 0, printer_->width(), printer_->height()));
    return true;
}

bool QtPrinterDevice::drawStretched(FIBITMAP* image, const DeviceRect& target) {
    const PictureRowReader reader(image);
    if (!reader.valid() || !beginPainting()) return false;
    const int height = reader.height();
    if (reader.width() <= 0 || height <= 0) return true;
    const int rowsPerBand =
        static_cast<int>(std::clamp<std::size_t>(bandBytes_ / reader.bytesPerRow(), 1, height));
    const QImage::Format format =
        reader.format() == RowFormat::grey8 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    PictureRows band;
    for (int top = 0; top < height; top += rowsPerBand) {
        reader.read(top, rowsPerBand, band);
        const QImage rows(band.bytes.data(), band.width, band.rows,
                          static_cast<qsizetype>(band.bytesPerRow()), format);
        // Each band covers its share of the target, so the bands meet without a gap.
        const double bandTop = target.y + static_cast<double>(target.height) * top / height;
        const double bandBottom = target.y + static_cast<double>(target.height) * (top + band.rows) / height;
        painter_.drawImage(QRectF(target.x, bandTop, target.width, bandBottom - bandTop), rows);
        // Keeps the window painted while the spool file grows; no clicks in between.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

bool QtPrinterDevice::drawOneToOne(FIBITMAP* image, int x, int y) {
    if (!image) return false;
    // At one device pixel per picture pixel, the target is the picture's own size.
    return drawStretched(image, {x, y, static_cast<int>(FreeImage_GetWidth(image)),
                                 static_cast<int>(FreeImage_GetHeight(image))});
}

bool QtPrinterDevice::endPage() {
    return documentOpen_;
}

bool QtPrinterDevice::endDocument() {
    if (!documentOpen_) return false;
    documentOpen_ = false;
    // A document with nothing drawn was never begun: no empty page goes out.
    return painter_.isActive() && painter_.end();
}

void QtPrinterDevice::abortDocument() {
    documentOpen_ = false;
    if (painter_.isActive()) printer_->abort();
}

QString DefaultPrinterName() {
    return QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<QPrinter> DefaultPrinterSetup() {
    const QPrinterInfo queue = QPrinterInfo::defaultPrinter();
    if (queue.isNull()) return nullptr;
    auto setup = std::make_unique<QPrinter>(queue, QPrinter::HighResolution);
    if (!setup->isValid() || setup->outputFormat() != QPrinter::NativeFormat) return nullptr;
    setup->setCopyCount(1);
    setup->setPageOrientation(QPageLayout::Portrait);
    setup->setPageSize(queue.defaultPageSize());
    // Margins of zero are raised to the queue's unprintable margins.
    setup->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    return setup;
}

bool ApplyPrinterSetup(const QPrinter& setup, QPrinter& printer) {
    if (setup.outputFormat() == QPrinter::PdfFormat) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(setup.outputFileName());
    } else {
        printer.setPrinterName(setup.printerName());
        // A queue that has gone away leaves Qt on another one; print nowhere instead.
        if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != setup.printerName())
            return false;
    }
    printer.setPageLayout(setup.pageLayout());
    printer.setFullPage(setup.fullPage());
    printer.setCopyCount(setup.copyCount());
    printer.setCollateCopies(setup.collateCopies());
    printer.setColorMode(setup.colorMode());
    printer.setDuplex(setup.duplex());
    printer.setPageOrder(setup.pageOrder());
    printer.setPaperSource(setup.paperSource());
    return true;
}

std::unique_ptr<QtPrinterDevice> MakePrinterDevice(const QPrinter& setup, std::size_t bandBytes) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!ApplyPrinterSetup(setup, *printer)) return nullptr;
    return std::make_unique<QtPrinterDevice>(std::move(printer), bandBytes);
}

QString PrinterTitle(const QPrinter& setup) {
    return setup.outputFormat() == QPrinter::PdfFormat ? setup.outputFileName() : setup.printerName();
}

std::unique_ptr<PrinterDevice> OpenDefaultPrinter() {
    const std::unique_ptr<QPrinter> setup = DefaultPrinterSetup();
    if (!setup) return nullptr;
    return MakePrinterDevice(*setup);
}

} // namespace lenticor
