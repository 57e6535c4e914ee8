// SPDX-License-Identifier: MIT
// The print of the final image: size rule, placement, question 140 and the device calls.
#include "tools/printing.h"

#include "core/strings.h"
#include "workspace/batch.h"

#include <cmath>

namespace lenticor {
namespace {

// String ids of the position names, one after another from position 0.
constexpr int kFirstPositionNameId = 970;

// A printed side in single precision, as the size rule computes it: the ratio in
// double, the product in float.
float printedSide(int pixels, int devicePixelsPerInch, double printResolution) {
    const double ratio = devicePixelsPerInch / printResolution;
    return static_cast<float>(pixels) * static_cast<float>(ratio);
}

// Truncates a printed side; nullopt when it does not fit an int.
std::optional<int> truncatedSide(float side) {
    if (!std::isfinite(side) || std::fabs(side) >= 2147483648.0f) return std::nullopt;
    return static_cast<int>(side);
}

} // namespace

const std::string& PrintPositionName(int position) {
    if (position < 0 || position >= kPrintPositionCount) position = 0;
    return Str(kFirstPositionNameId + position);
}

std::optional<PrintPlacement> PlaceOnPrintableArea(int width, int height, double printResolution,
                                                   DeviceResolution resolution, DeviceSize printable,
                                                   int position) {
    if (!(printResolution > 0) || resolution.dx <= 0 || resolution.dy <= 0) return std::nullopt;
    PrintPlacement placement;
    float printedWidth = static_cast<float>(width);
    float printedHeight = static_cast<float>(height);
    placement.stretched = resolution.dx != printResolution || resolution.dy != printResolution;
    if (placement.stretched) {
        printedWidth = printedSide(width, resolution.dx, printResolution);
        printedHeight = printedSide(height, resolution.dy, printResolution);
    }
    const std::optional<int> w = truncatedSide(printedWidth);
    const std::optional<int> h = truncatedSide(printedHeight);
    if (!w || !h) return std::nullopt;
    placement.tooLarge = printedWidth > static_cast<float>(printable.width) ||
                         printedHeight > static_cast<float>(printable.height);
    if (position < 0 || position >= kPrintPositionCount) position = 0;
    const int column = position % 3;
    const int row = position / 3;
    // Integer division truncates toward zero, also for a picture wider than the area.
    const int xs[] = {0, printable.width / 2 - *w / 2, printable.width - *w};
    const int ys[] = {0, printable.height / 2 - *h / 2, printable.height - *h};
    placement.rect = {xs[column], ys[row], *w, *h};
    return placement;
}

PrintOutcome PrintFinalImage(std::unique_ptr<PrinterDevice> device, int position,
                             const LenticorSession& session, UiService& ui) {
    if (!device) {
        ui.message("No printer DC.");
        return PrintOutcome::noDevice;
    }
    FIBITMAP* image = session.finalImage.get();
    if (!image) {
        ui.message("No bitmap.");
        return PrintOutcome::noImage;
    }
    if (!device->beginDocument(kPrintJobName)) return PrintOutcome::refused;
    if (!device->beginPage()) {
        device->endDocument();
        return PrintOutcome::refused;
    }
    const std::optional<PrintPlacement> placement = PlaceOnPrintableArea(
        static_cast<int>(FreeImage_GetWidth(image)), static_cast<int>(FreeImage_GetHeight(image)),
        session.job.printResolution, device->resolution(), device->printableSize(), position);
    if (!placement) {
        device->abortDocument();
        return PrintOutcome::failed;
    }
    // Cancel is the default: Enter must not print a picture that will be cut off.
    if (placement->tooLarge && !ui.ask(Str(140), Buttons::okCancel, false)) {
        device->abortDocument();
        return PrintOutcome::cancelled;
    }
    const DeviceRect& rect = placement->rect;
    const bool drawn = placement->stretched ? device->drawStretched(image, rect)
                                            : device->drawOneToOne(image, rect.x, rect.y);
    if (!drawn) {
        device->abortDocument();
        return PrintOutcome::failed;
    }
    const bool pageEnded = device->endPage();
    if (!device->endDocument() || !pageEnded) return PrintOutcome::failed;
    return PrintOutcome::printed;
}

bool PrintInBatch(const LenticorSession& session, UiService& ui, const PrinterOpener& openDefaultPrinter) {
    std::unique_ptr<PrinterDevice> printer = openDefaultPrinter ? openDefaultPrinter() : nullptr;
    if (!printer) {
        ui.message(kNoDefaultPrinterMessage);
        return false;
    }
    switch (PrintFinalImage(std::move(printer), 0, session, ui)) {
    case PrintOutcome::printed:
        return true;
    case PrintOutcome::refused:
    case PrintOutcome::failed:
        ui.message("Batch processing error: the image could not be printed.");
        return false;
    default:
        // The question or the message has said why.
        return false;
    }
}

} // namespace lenticor
