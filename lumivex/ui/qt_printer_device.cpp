// SPDX-License-Identifier: MIT
#include "ui/qt_printer_device.h"

#include <QImage>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinterInfo>

namespace lumivex {

// Takes sole ownership of the printer. With a null or invalid printer, beginDocument() returns
// false.
QtPrinterDevice::QtPrinterDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

QtPrinterDevice::~QtPrinterDevice() = default;

// Only names the document and marks it open. The painter starts lazily in beginPainting(). It
// refuses while a painter from an earlier document is still active.
bool QtPrinterDevice::beginDocument(const std::string& name) {
    if (!printer_ || !printer_->isValid() || painter_.isActive()) return false;
    printer_->setDocName(QString::fromStdString(name));
    documentOpen_ = true;
    return true;
}

// The first sheet is opened by QPainter::begin(), so newPage() is asked for only after an ended
// page and once painting has begun. For example, begin, end, begin with no band drawn in between
// yields no blank leading sheet.
bool QtPrinterDevice::beginPage() {
    if (!documentOpen_) return false;
    // The first page comes with the painter; the next ones are asked for.
    if (pageEnded_ && painter_.isActive() && !printer_->newPage()) return false;
    pageEnded_ = false;
    return true;
}

// The same dpi is reported on both axes.
DeviceResolution QtPrinterDevice::resolution() const {
    const int dpi = printer_->resolution();
    return {dpi, dpi};
}

DeviceSize QtPrinterDevice::printableSize() const {
    // Painter coordinates start at the printable area's top-left corner.
    return {printer_->width(), printer_->height()};
}

// Does nothing once painting has begun. The clip keeps a band from drawing outside the printable
// area.
bool QtPrinterDevice::beginPainting() {
    if (!documentOpen_) return false;
    if (painter_.isActive()) return true;
    if (!painter_.begin(printer_.get())) return false;
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    painter_.setClipRect(QRect(0, 0, printer_->width(), printer_->height()));
    return true;
}

// The QImage wraps the band's pixels without copying them, and bytesPerRow allows padded rows. The
// band is scaled into the target rectangle, which is in device pixels.
bool QtPrinterDevice::drawBand(const RgbBand& band, const DeviceArea& target) {
    if (!band.pixels || band.width <= 0 || band.rows <= 0 || !beginPainting()) return false;
    const QImage rows(band.pixels, band.width, band.rows, static_cast<qsizetype>(band.bytesPerRow),
                      QImage::Format_RGB888);
    painter_.drawImage(QRectF(target.x, target.y, target.width, target.height), rows);
    return true;
}

// Only marks the page as ended. The sheet break is made by the next beginPage(), so the last
// endPage() leaves no trailing blank sheet.
bool QtPrinterDevice::endPage() {
    pageEnded_ = true;
    return documentOpen_;
}

bool QtPrinterDevice::endDocument() {
    if (!documentOpen_) return false;
    documentOpen_ = false;
    // A document with nothing drawn was never begun: no empty page goes out.
    return painter_.isActive() && painter_.end();
}

// An abort reaches the printer only once painting has started; before that there is no job to
// cancel.
void QtPrinterDevice::abortDocument() {
    documentOpen_ = false;
    if (painter_.isActive()) printer_->abort();
}

std::unique_ptr<QPrinter> DefaultPrinter() {
    // High-resolution mode is what QtPrinterDevice's constructor requires.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QPrinterInfo queue = QPrinterInfo::defaultPrinter();
    if (!queue.isNull()) {
        printer->setPrinterName(queue.printerName());
        printer->setPageSize(queue.defaultPageSize());
        // Margins of zero are raised to the queue's unprintable margins.
        printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
    return printer;
}

// The dialog edits the same QPrinter that becomes the device. On Cancel that printer is destroyed
// with its unique_ptr.
std::unique_ptr<PrinterDevice> RunPrintDialog(QWidget* parent) {
    std::unique_ptr<QPrinter> printer = DefaultPrinter();
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return std::make_unique<QtPrinterDevice>(std::move(printer));
}

} // namespace lumivex
