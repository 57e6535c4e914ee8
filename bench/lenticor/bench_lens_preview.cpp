// SPDX-License-Identifier: MIT
// Wall time of looking at a full print through the lens sheet: a 20 x 15 cm colour
// flip print of two views at 720 dpi (5669 x 4252 pixels) made for a 60 lpi sheet.
// Preparing the print (its rows averaged once per dialog), one eye's picture (what
// every slider step costs, twice for the two eyes), the flip-angle sweep and the
// banding period (each sheet or distance change).
#include "tools/lens_preview.h"

#include <platform/freeimage_handles.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>

using namespace lenticor;

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

template <class Work> double bestOfThree(Work&& work) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, seconds(start));
    }
    return best;
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main() {
    constexpr double kResolution = 720;
    const int width = static_cast<int>(std::lround(20 / 2.54 * kResolution));
    const int height = static_cast<int>(std::lround(15 / 2.54 * kResolution));
    PrintLayout layout;
    layout.printResolution = kResolution;
    layout.interlacingResolution = 240; // 60 lpi, n = 4
    layout.pixelsPerPeriod = 4;
    layout.views = 2;
    layout.interlacedWidthMm = 200;
    layout.viewAngles = {-0.2, 0.2};
    const PreviewSheet sheet{60, 0.3, 0.3 * 1.57 / 0.57, 1.57};

    platform::FreeImageBitmap print(FreeImage_Allocate(width, height, 24));
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(print.get(), y);
        for (int x = 0; x < width; ++x) {
            const bool first = layout.viewAt((x + 0.5) * 25.4 / kResolution) == 0;
            row[x * 3 + FI_RGBA_RED] = first ? 255 : static_cast<BYTE>(y % 256);
            row[x * 3 + FI_RGBA_GREEN] = 40;
            row[x * 3 + FI_RGBA_BLUE] = first ? 0 : 255;
        }
    }
    std::printf("Lens preview of a %d x %d print at %.0f dpi (20 x 15 cm, 60 lpi, 2 views)\n", width, height,
                kResolution);
    std::unique_ptr<LensPreview> preview;
    const double prepare = bestOfThree([&] { preview = std::make_unique<LensPreview>(print.get(), layout); });
    EyePicture picture;
    const double look = bestOfThree([&] { picture = preview->look(sheet, LeftEye(-0.1, 600)); });
    const double flips = bestOfThree([&] {
        FlipAngles(layout, sheet, 600, preview->printWidthMm(), {-0.5236, 0.5236, 0.00349});
    });
    const double banding = bestOfThree([&] {
        BandingPeriodMm(layout, sheet, {0, 1e7, 0}, preview->printWidthMm());
    });
    std::printf("  prepare the print:        %.3f s (best of 3)\n", prepare);
    std::printf("  one eye's picture:        %.3f s, %d x %d pixels\n", look, picture.width, picture.height);
    std::printf("  flip angles (301 angles): %.3f s\n", flips);
    std::printf("  banding period:           %.3f s\n", banding);
    std::printf("  peak RSS: %.0f MB\n", peakRssMb());
    return 0;
}
