// SPDX-License-Identifier: MIT
// Printing a streamed output read back from its file: RGB TIFFs of growing size (up to
// more than 1 GB) printed at 8 x 10 inches on a 1200 dpi page through a device that
// only counts what it is sent. Prints, for each size, the wall time, the bytes drawn
// and the peak RSS of the process so far: the peak stays flat while the file grows,
// because rows are read one at a time and thinned to the printed pixels while read.
// Files live in out/bench and are deleted at the end.
#include "bench_pictures.h"
#include "engine/printing.h"
#include "io/ui_service.h"

#include <platform/tiff_handles.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// A 1200 dpi Letter page less its margins that keeps nothing it is sent.
class CountingPrinter : public lumivex::PrinterDevice {
public:
    explicit CountingPrinter(std::size_t& bytes) : bytes_(bytes) {}
    bool beginDocument(const std::string&) override { return true; }
    bool beginPage() override { return true; }
    lumivex::DeviceResolution resolution() const override { return {1200, 1200}; }
    lumivex::DeviceSize printableSize() const override { return {9600, 12000}; }
    bool drawBand(const lumivex::RgbBand& band, const lumivex::DeviceArea&) override {
        bytes_ += band.bytesPerRow * static_cast<std::size_t>(band.rows);
        return true;
    }
    bool endPage() override { return true; }
    bool endDocument() override { return true; }
    void abortDocument() override {}

private:
    std::size_t& bytes_;
};

class BenchUi : public lumivex::HeadlessUiService {
public:
    std::size_t bytes = 0;
    std::unique_ptr<lumivex::PrinterDevice> choosePrinter() override {
        return std::make_unique<CountingPrinter>(bytes);
    }
};

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main() {
    platform::silenceTiffGlobalHandlers();
    const std::filesystem::path folder = std::filesystem::absolute("print-streamed");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const struct { int width, height; } sizes[] = {{4800, 6000}, {9600, 12000}, {19200, 24000}};
    std::printf("%-14s %10s %10s %14s %12s\n", "picture", "file MB", "seconds", "drawn MB", "peak RSS MB");
    int status = 0;
    for (const auto& size : sizes) {
        const auto path = folder / "output.tif";
        if (!bench::writeRgbTiff(
                path, size.width, size.height,
                [&](int y, std::uint8_t* row) {
                    for (int x = 0; x < size.width; ++x) {
                        row[x * 3] = static_cast<std::uint8_t>(x);
                        row[x * 3 + 1] = static_cast<std::uint8_t>(y);
                        row[x * 3 + 2] = static_cast<std::uint8_t>(x + y);
                    }
                },
                true)) {
            std::printf("could not write %s\n", path.c_str());
            status = 1;
            break;
        }
        BenchUi ui;
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = lumivex::printPicture({nullptr, path}, {8, 10}, "Vexel! Image", ui);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (outcome != lumivex::PrintOutcome::Printed) status = 1;
        std::printf("%6d x %-6d %10.0f %10.2f %14.1f %12.1f\n", size.width, size.height,
                    std::filesystem::file_size(path) / 1e6, seconds, ui.bytes / 1e6, peakKb() / 1024.0);
        std::filesystem::remove(path);
    }
    std::filesystem::remove_all(folder);
    return status;
}
