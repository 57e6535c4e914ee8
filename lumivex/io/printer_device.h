// SPDX-License-Identifier: MIT
// What Lumivex needs of a printer: one document of one or more pages, their resolution
// and printable area, and a way to draw a band of picture rows stretched onto a part
// of it. The window plugs in one over Qt's print support; tests use fakes and Qt's PDF
// output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumivex {

/// A device's pixels per inch across (dx) and down (dy).
struct DeviceResolution {
    int dx = 0;
    int dy = 0;
};

/// A size in device pixels.
struct DeviceSize {
    int width = 0;
    int height = 0;
};

/// A rectangle in device pixels; (0, 0) is the top-left corner of the printable area,
/// and x or y is negative for a picture cut off on both sides.
struct DeviceRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool operator==(const DeviceRect&) const = default;
};

/// A part of the page in device pixels, with fractional edges so that bands drawn one
/// below the other meet without a gap.
struct DeviceArea {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

/// Rows of pixels as red, green and blue bytes, top row first.
struct RgbBand {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int rows = 0;
    std::size_t bytesPerRow = 0;
};

/// A printer for one document. Releasing the device releases the printer.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    /// Starts a document named `name`; false when the printer refuses it.
    virtual bool beginDocument(const std::string& name) = 0;
    /// Starts a page (the first, or the next after endPage()); false when the printer refuses it.
    virtual bool beginPage() = 0;
    /// The page's pixels per inch.
    virtual DeviceResolution resolution() const = 0;
    /// The printable area of the page in device pixels.
    virtual DeviceSize printableSize() const = 0;
    /// Draws `band` stretched onto `target`; what lies outside the printable area is cut off.
    virtual bool drawBand(const RgbBand& band, const DeviceArea& target) = 0;
    /// Ends the page.
    virtual bool endPage() = 0;
    /// Ends the document and hands it to the printer; false when that failed.
    virtual bool endDocument() = 0;
    /// Abandons the document: nothing of it is printed.
    virtual void abortDocument() = 0;
};

} // namespace lumivex
