// SPDX-License-Identifier: MIT
// Lumivex's printer device over QPrinter in high-resolution mode, and the system print
// dialog that chooses one. The page's resolution is QPrinter::resolution() (Qt renders
// at 1200 dpi whatever the queue's driver names) and the printable area its page
// rectangle in device pixels. Bands are embedded losslessly: JPEG would smear the
// strips of an interlaced print.
#pragma once

#include "io/printer_device.h"

#include <QPainter>
#include <QPrinter>

#include <memory>

class QWidget;

namespace lumivex {

/// A PrinterDevice over one QPrinter. Painting begins with the first band: a document
/// abandoned before anything was drawn never reaches the printer. A page begun after
/// one was ended is a new sheet.
class QtPrinterDevice final : public PrinterDevice {
public:
    /// Prints through `printer`, which must be in high-resolution mode and not yet painted on.
    explicit QtPrinterDevice(std::unique_ptr<QPrinter> printer);
    ~QtPrinterDevice() override;

    bool beginDocument(const std::string& name) override;
    bool beginPage() override;
    DeviceResolution resolution() const override;
    DeviceSize printableSize() const override;
    bool drawBand(const RgbBand& band, const DeviceArea& target) override;
    bool endPage() override;
    bool endDocument() override;
    void abortDocument() override;

    const QPrinter& printer() const { return *printer_; }

private:
    bool beginPainting();

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    bool documentOpen_ = false;
    bool pageEnded_ = false; // the next beginPage() starts a new sheet
};

/// A printer on the user's default queue with its default page and its printable area
/// (Qt would otherwise keep its own A4 page and margins); Qt's default when there is no queue.
std::unique_ptr<QPrinter> DefaultPrinter();

/// The system print dialog over `parent`: no page range, no selection, copies and
/// collation by the printer, printing to a file offered. The device for the printer
/// chosen, or null on Cancel.
std::unique_ptr<PrinterDevice> RunPrintDialog(QWidget* parent);

} // namespace lumivex
