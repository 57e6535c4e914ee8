// SPDX-License-Identifier: MIT
#include "engine/printing.h"

#include "engine/job_geometry.h"
#include "io/image_entry.h"
#include "io/language.h"
#include "io/ui_service.h"
#include "io/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace lumivex {
namespace {

// Device pixels of a printed length; nullopt when there are none or too many to draw.
std::optional<std::int64_t> devicePixels(double inches, int pixelsPerInch) {
    if (!(inches > 0) || pixelsPerInch <= 0) return std::nullopt;
    const std::int64_t pixels = roundHalf(inches * pixelsPerInch);
    if (pixels <= 0 || pixels > std::numeric_limits<int>::max()) return std::nullopt;
    return pixels;
}

// Along one axis: the top-left end, or centred when the picture covers the whole area.
std::int64_t placeAlong(std::int64_t size, int area) {
    return size >= area ? (area - size) / 2 : 0;
}

// The red, green and blue of a pixel value of a picture of `bits` bits.
std::array<std::uint8_t, 3> rgbOf(std::uint32_t value, int bits, bool cmyk) {
    const auto byte = [value](int i) { return static_cast<std::uint8_t>(value >> (8 * i)); };
    if (cmyk) {
        // Held as Y, M, C, K: each ink takes its share of the light that black leaves.
        const int black = 255 - byte(3);
        const auto light = [black](std::uint8_t ink) {
            return static_cast<std::uint8_t>((255 - ink) * black / 255);
        };
        return {light(byte(2)), light(byte(1)), light(byte(0))};
    }
    // 32-bit pixels are the raw bytes blue, green, red, alpha; the others colour values.
    if (bits == 32) return {byte(2), byte(1), byte(0)};
    return {byte(0), byte(1), byte(2)};
}

// A picture seen row by row from the top: a locked picture in memory, or a file read
// forward one row at a time.
class PrintRows {
public:
    bool open(const PrintPicture& picture, UiService& ui) {
        if (picture.inMemory) {
            picture_ = picture.inMemory;
            if (!picture_->locked() && !picture_->lock()) return false;
            return picture_->width > 0 && picture_->height > 0;
        }
        file_ = ImageEntry(picture.file.string());
        if (!file_.openForRows(ui)) return false;
        picture_ = &file_;
        return file_.width > 0 && file_.height > 0;
    }
    ~PrintRows() { file_.closeRows(); }

    int width() const { return picture_->width; }
    int height() const { return picture_->height; }

    // Converts row `y` (forward only) at the source columns `columns` into `rgb`.
    bool read(int y, const std::vector<int>& columns, std::uint8_t* rgb) {
        const bool fromFile = picture_ == &file_;
        if (fromFile && !file_.fetchRow(y)) return false;
        const int bits = picture_->bits;
        const bool cmyk = picture_->cmyk != 0;
        const int dibRow = picture_->height - 1 - y; // DIB rows run bottom up
        for (const int x : columns) {
            const std::uint32_t value = fromFile ? file_.rowPixel(x) : picture_->getPixel(x, dibRow);
            const auto colour = rgbOf(value, bits, cmyk);
            rgb[0] = colour[0];
            rgb[1] = colour[1];
            rgb[2] = colour[2];
            rgb += 3;
        }
        return true;
    }

private:
    ImageEntry* picture_ = nullptr;
    ImageEntry file_;
};

// Index i of `drawn` samples taken evenly from `source` (the middle of each share).
std::int64_t nearestSource(std::int64_t i, std::int64_t source, std::int64_t drawn) {
    return (2 * i + 1) * source / (2 * drawn);
}

PrintOutcome failed(UiService& ui) {
    ui.message(LangString(916), LangString(54), Icon::Error);
    return PrintOutcome::Failed;
}

// Draws the rows of `rows` onto `rect`, thinned to at most its pixels, in bands.
bool drawPicture(PrintRows& rows, const DeviceRect& rect, PrinterDevice& device, UiService& ui,
                 std::size_t bandBytes) {
    const std::int64_t drawnWidth = std::min<std::int64_t>(rows.width(), rect.width);
    const std::int64_t drawnHeight = std::min<std::int64_t>(rows.height(), rect.height);
    std::vector<int> columns(static_cast<std::size_t>(drawnWidth));
    for (std::int64_t j = 0; j < drawnWidth; ++j)
        columns[j] = static_cast<int>(nearestSource(j, rows.width(), drawnWidth));
    // Rows padded to whole 32-bit words, as image rows usually are.
    const std::size_t bytesPerRow = (static_cast<std::size_t>(drawnWidth) * 3 + 3) & ~std::size_t{3};
    const std::int64_t rowsPerBand =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(bandBytes / bytesPerRow), 1, drawnHeight);
    std::vector<std::uint8_t> band(bytesPerRow * static_cast<std::size_t>(rowsPerBand));
    for (std::int64_t top = 0; top < drawnHeight; top += rowsPerBand) {
        const std::int64_t count = std::min(rowsPerBand, drawnHeight - top);
        for (std::int64_t i = 0; i < count; ++i) {
            const auto y = static_cast<int>(nearestSource(top + i, rows.height(), drawnHeight));
            if (!rows.read(y, columns, band.data() + i * bytesPerRow)) return false;
        }
        // Each band covers its share of the rectangle, so the bands meet without a gap.
        const double bandTop = static_cast<double>(rect.height) * top / drawnHeight;
        const double bandBottom = static_cast<double>(rect.height) * (top + count) / drawnHeight;
        const DeviceArea target{static_cast<double>(rect.x), rect.y + bandTop,
                                static_cast<double>(rect.width), bandBottom - bandTop};
        const RgbBand rgb{band.data(), static_cast<int>(drawnWidth), static_cast<int>(count), bytesPerRow};
        if (!device.drawBand(rgb, target)) return false;
        ui.pump(); // keeps the window painted; printing has no Cancel of its own
    }
    return true;
}

} // namespace

std::optional<DeviceRect> placeOnPrintableArea(PrintLengths lengths, DeviceResolution resolution,
                                               DeviceSize printable) {
    const auto width = devicePixels(lengths.width, resolution.dx);
    const auto height = devicePixels(lengths.height, resolution.dy);
    if (!width || !height) return std::nullopt;
    return DeviceRect{placeAlong(*width, printable.width), placeAlong(*height, printable.height), *width,
                      *height};
}

PrintLengths runPrintLengths(const RunSnapshot& run) {
    const SettingsRecord& s = run.settings;
    const auto mark = [&s](int side) { return s.alignmentMarks ? markSizeLength(s.markSizes[side]) : 0.0; };
    // Mark sizes in the order left, right, top, bottom.
    PrintLengths lengths{run.geometry.actualW + mark(0) + mark(1), run.geometry.actualH + mark(2) + mark(3)};
    if (s.unit == kUnitCm) {
        lengths.width *= kInchPerCm;
        lengths.height *= kInchPerCm;
    }
    return lengths;
}

std::string printDocumentName(const SettingsRecord& settings) {
    return settings.isBarrier() ? "Grillex! Image" : "Vexel! Image";
}

PrintOutcome printPicture(const PrintPicture& picture, PrintLengths lengths, const std::string& documentName,
                          UiService& ui, std::size_t bandBytes) {
    PrintRows rows;
    if (!rows.open(picture, ui)) {
        ui.message(LangString(26), LangString(27), Icon::Error);
        return PrintOutcome::Unreadable;
    }
    const std::unique_ptr<PrinterDevice> device = ui.choosePrinter();
    if (!device) return PrintOutcome::Cancelled;
    if (!device->beginDocument(documentName)) return failed(ui);
    if (!device->beginPage()) {
        device->abortDocument();
        return failed(ui);
    }
    const auto rect = placeOnPrintableArea(lengths, device->resolution(), device->printableSize());
    if (!rect || !drawPicture(rows, *rect, *device, ui, bandBytes)) {
        device->abortDocument();
        return failed(ui);
    }
    if (!device->endPage()) {
        device->abortDocument();
        return failed(ui);
    }
    return device->endDocument() ? PrintOutcome::Printed : failed(ui);
}

PrintOutcome printOutput(RunResult& result, UiService& ui) {
    PrintPicture picture;
    if (result.outputInMemory)
        picture.inMemory = &result.output;
    else
        picture.file = result.writtenPath;
    return printPicture(picture, runPrintLengths(result.run), printDocumentName(result.run.settings), ui);
}

} // namespace lumivex
