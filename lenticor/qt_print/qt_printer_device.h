// SPDX-License-Identifier: MIT
// The printer device over QPrinter, in high-resolution mode: the page's resolution
// is QPrinter::resolution() (Qt's own rendering resolution, 1200 dpi, whatever the
// queue's driver names) and the printable area is its page rectangle in device
// pixels. The picture is drawn in bands of converted rows, so a gigapixel print never
// becomes one QImage, and embedded losslessly. A QPrinter whose painting failed to
// begin cannot be used again, so every print gets a fresh QPrinter made from the
// settings of a setup printer (the default printer's, or what the print setup
// dialog chose).
#pragma once

#include "tools/printing.h"

#include <QPainter>
#include <QPrinter>
#include <QString>

#include <cstddef>
#include <memory>

namespace lenticor {

/// A PrinterDevice that prints through one QPrinter. Painting begins with the first
/// drawing: Qt cannot withdraw a document once its painter has begun, so a document
/// abandoned before anything was drawn never reaches the printer.
class QtPrinterDevice final : public PrinterDevice {
public:
    /// Bytes of converted rows drawn at a time unless told otherwise.
    static constexpr std::size_t kDefaultBandBytes = std::size_t{16} << 20;

    /// Prints through `printer`, which must be in high-resolution mode and not yet painted on.
    explicit QtPrinterDevice(std::unique_ptr<QPrinter> printer, std::size_t bandBytes = kDefaultBandBytes);
    ~QtPrinterDevice() override;

    bool beginDocument(const std::string& name) override;
    bool beginPage() override;
    DeviceResolution resolution() const override;
    DeviceSize printableSize() const override;
    bool drawStretched(FIBITMAP* image, const DeviceRect& target) override;
    bool drawOneToOne(FIBITMAP* image, int x, int y) override;
    bool endPage() override;
    bool endDocument() override;
    void abortDocument() override;

    /// The printer, for its settings.
    const QPrinter& printer() const { return *printer_; }

private:
    bool beginPainting();

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    std::size_t bandBytes_;
    bool documentOpen_ = false;
};

/// The name of the user's default print queue; empty when there is none.
QString DefaultPrinterName();

/// A setup printer for the user's default queue: one copy, portrait, the queue's
/// default page size and its printable area (Qt would otherwise keep its own A4 page
/// and margins). nullptr when there is no default queue.
std::unique_ptr<QPrinter> DefaultPrinterSetup();

/// Gives `printer` the settings of `setup`: queue or PDF file, page layout, copies,
/// collation, colour mode, duplex, page order and paper source. False when the queue
/// of `setup` is no longer there.
bool ApplyPrinterSetup(const QPrinter& setup, QPrinter& printer);

/// What a dialog names `setup` by: its queue, or the PDF file it writes.
QString PrinterTitle(const QPrinter& setup);

/// A device on a fresh high-resolution QPrinter with the settings of `setup`
/// (ApplyPrinterSetup); nullptr when its queue has gone. `setup` itself is never
/// painted on, so it serves any number of prints.
std::unique_ptr<QtPrinterDevice>
MakePrinterDevice(const QPrinter& setup, std::size_t bandBytes = QtPrinterDevice::kDefaultBandBytes);

/// The program's OpenDefaultPrinter: a device for the user's default queue with one
/// copy, portrait; nullptr when there is none or it cannot be used. Needs a
/// QGuiApplication.
std::unique_ptr<PrinterDevice> OpenDefaultPrinter();

} // namespace lenticor
