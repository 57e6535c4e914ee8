// SPDX-License-Identifier: MIT
// Printing the final image of the last run at its physical size: one pixel covers
// 1/P inch, P being the job's print resolution. The engine talks to a printer through
// PrinterDevice (the program plugs in one over its print system; tests use a fake),
// places the picture at one of nine positions of the printable area and draws it
// stretched to the device's resolution, or 1:1 when that equals P.
#pragma once

#include "core/job_records.h"
#include "core/ui_service.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lenticor {

/// The name every print document carries.
inline constexpr const char* kPrintJobName = "Parallo print job";
/// What the printing dialog shows as the printer's name when there is none.
inline constexpr const char* kNoPrinterName = "N/A";
/// Print positions 0 to 8: rows from top to bottom, each from left to right.
inline constexpr int kPrintPositionCount = 9;

/// The name of print position `position` ("Top left" ... "Bottom right") in the current
/// language; any value outside 0..8 names position 0.
const std::string& PrintPositionName(int position);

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

/// A rectangle in device pixels; (0, 0) is the top-left corner of the printable area.
struct DeviceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const DeviceRect&) const = default;
};

/// What printing needs of a printer: one document of one page, the page's resolution
/// and printable size, and a way to place a bitmap on it. The engine owns a device
/// for one print; releasing it releases the printer.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    /// Starts a document named `name`; false when the printer refuses it.
    virtual bool beginDocument(const std::string& name) = 0;
    /// Starts the page; false when the printer refuses it.
    virtual bool beginPage() = 0;
    /// The page's pixels per inch.
    virtual DeviceResolution resolution() const = 0;
    /// The printable area of the page in device pixels.
    virtual DeviceSize printableSize() const = 0;
    /// Draws all pixels of `image` onto `target`, scaled to its size; the parts outside
    /// the printable area are cut off. `image` rows are FreeImage's (bottom-up).
    virtual bool drawStretched(FIBITMAP* image, const DeviceRect& target) = 0;
    /// Draws `image` pixel for pixel with its top-left corner at (x, y).
    virtual bool drawOneToOne(FIBITMAP* image, int x, int y) = 0;
    /// Ends the page.
    virtual bool endPage() = 0;
    /// Ends the document and hands it to the printer; false when that failed.
    virtual bool endDocument() = 0;
    /// Abandons the document: nothing of it is printed.
    virtual void abortDocument() = 0;
};

/// Where a picture lands on the printable area.
struct PrintPlacement {
    DeviceRect rect;        ///< top-left corner and printed size W x H; x or y negative when cut off
    bool stretched = false; ///< false: dx and dy equal P and the pixels are copied 1:1
    bool tooLarge = false;  ///< the printed size exceeds the printable area (question 140)
};

/// The placement of a w x h picture at print resolution P: when dx or dy differs from
/// P, the printed size is wp = w x (dx / P) and hp = h x (dy / P), each ratio taken in
/// double and the products in single precision, W and H truncated; otherwise W = w and
/// H = h. Position 0 (top left) to 8 (bottom right) in rows, centred with truncating
/// integer division (position 4: (PW/2 - W/2, PH/2 - H/2)); any other value counts as
/// 0. nullopt when P or the resolution is not positive or the printed size does not
/// fit an int.
std::optional<PrintPlacement> PlaceOnPrintableArea(int width, int height, double printResolution,
                                                   DeviceResolution resolution, DeviceSize printable,
                                                   int position);

/// How a print ended.
enum class PrintOutcome {
    printed,   ///< the document went to the printer
    noDevice,  ///< no printer: "No printer DC." was shown
    noImage,   ///< no final image: "No bitmap." was shown
    refused,   ///< the printer refused the document or the page; nothing printed, no message
    cancelled, ///< Cancel on question 140; nothing printed
    failed,    ///< the picture could not be placed, drawn or handed over; nothing printed
};

/// Prints the session's final image on `device` at `position` (0..8), at its physical
/// size; the device is released at the end. A picture larger than the printable area
/// asks string 140 (OK/Cancel, Cancel by default): OK prints the part that fits.
PrintOutcome PrintFinalImage(std::unique_ptr<PrinterDevice> device, int position,
                             const LenticorSession& session, UiService& ui);

/// Opens the user's default printer with one copy, portrait; nullptr when there is
/// none or it cannot be opened. The program plugs in its print system's.
using PrinterOpener = std::function<std::unique_ptr<PrinterDevice>()>;

/// The print of a batch run: the final image at position 0 on the printer that
/// `openDefaultPrinter` opens. Without a printer kNoDefaultPrinterMessage is shown; a
/// refused or failed print says so too. True only when the document went to the printer.
bool PrintInBatch(const LenticorSession& session, UiService& ui, const PrinterOpener& openDefaultPrinter);

} // namespace lenticor
