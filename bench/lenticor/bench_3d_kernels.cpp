// SPDX-License-Identifier: MIT
// Wall time of the two 3D kernels on a realistic job: 8 views of 3000 x 2000,
// a 60 lpi sheet, n = 16 (R = 960), a 10 cm wide print (canvas 3776 x 2000 at R),
// with 1 and 2 worker threads. Then one whole run ("Create interlaced image" from
// TIFF views to the TIFF at 720 dpi) for context.
#include "bench_report.h"
#include "core/kernels_3d.h"
#include "core/pipeline.h"
#include "core/ui_service.h"
#include "machine_scaling.h"

#include <platform/freeimage_handles.h>
#include <platform/parallel_for.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace lenticor;
namespace fs = std::filesystem;

namespace {

// Used by benchJob's image type, makeView and every view loop in timeKernel and main, so the job's
// view count and the number of bitmaps in the views vector stay equal.
constexpr int kViews = 8;
constexpr int kViewWidth = 3000;
constexpr int kViewHeight = 2000;

// Answers every question with its default, offers no file from either dialog (no path to save to,
// an empty list to open), drops status and progress, and pump returns false; only messages reach
// the console, on stderr, so a kernel that complains during a timed run is still seen.
class QuietUi : public UiService {
public:
    bool ask(const std::string&, Buttons, bool defaultYes) override { return defaultYes; }
    std::optional<fs::path> saveFile(const FileDialogSpec&) override { return std::nullopt; }
    std::vector<fs::path> openFiles(const FileDialogSpec&) override { return {}; }
    void status(const std::string&) override {}
    void progress(int, int) override {}
    bool pump() override { return false; }

protected:
    void showMessage(const std::string& text, const std::string& details) override {
        std::fprintf(stderr, "message: %s %s\n", text.c_str(), details.c_str());
    }
};

// The sheet is selected before the image type, and paper and ink are set last, once sizes and
// colour depth are known. The height keeps the views' shape: 10 x 2000 / 3000 = 6.67 cm. The view
// list's minimum sizes are written directly, so ComputeCanvas can size the canvas with no view
// added; main puts kNoViewSize back before adding real files.
LenticorSession benchJob() {
    LenticorSession session;
    SelectSheet(session.job, session.options, lentSheet{1, "60 lpi", 60, 0.25, 0.45, 1.57});
    SelectImageType(session.job, session.options, imgType{1, "3D", kViews, 16, 65, 600, 0});
    session.job.widthCm = 10;
    session.job.heightCm = 10.0 * kViewHeight / kViewWidth;
    session.job.printResolution = 720;
    session.viewList.minViewWidth = kViewWidth;
    session.viewList.minViewHeight = kViewHeight;
    session.viewList.colorDepth = 8;
    SetPaperAndInk(session.job, session.viewList);
    return session;
}

// An 8-bit palettised view with an identity grey palette; the diagonal bands shift by 19 grey
// levels per view index, so no two views are alike: at x = 7, y = 5 view 1 holds (1 + 1 + 19) %
// 256 = 21.
platform::FreeImageBitmap makeView(int index) {
    platform::FreeImageBitmap view(FreeImage_Allocate(kViewWidth, kViewHeight, 8));
    RGBQUAD* palette = FreeImage_GetPalette(view.get());
    for (int i = 0; i < 256; ++i)
        palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = BYTE(i);
    for (int y = 0; y < kViewHeight; ++y) {
        BYTE* row = FreeImage_GetScanLine(view.get(), y);
        for (int x = 0; x < kViewWidth; ++x)
            row[x] = BYTE((x / 7 + y / 5 + index * 19) % 256);
    }
    return view;
}

// Wall and processor seconds of one kernel run; processor time well above wall time shows both
// workers were busy.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

// Runs one kernel over every view through its frame hooks; returns the wall and
// processor time of prepare .. finish (canvas allocation included, view decoding not).
Timing timeKernel(bool rayTraced, const std::vector<platform::FreeImageBitmap>& views) {
    // A fresh session per call, so the parallax3D choice of one call never leaks into the next;
    // the geometry is computed before the clock starts and is left out of the time.
    LenticorSession session = benchJob();
    session.options.parallax3D = rayTraced ? 1 : 0;
    const CanvasGeometry geometry =
        ComputeCanvas(CanvasInputsOf(session.job, session.options, session.viewList));
    QuietUi ui;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = bench::cpuSeconds();
    // The kernel is picked from options.parallax3D, so that field must be set before this call; if
    // prepare fails, a zero Timing is returned.
    auto kernel = Make3DKernel(session.options);
    if (!kernel->prepare(session.job, session.options, session.viewList, geometry, ui)) return {};
    // Allocated as the pipeline allocates its canvas.
    const platform::FreeImageBitmap canvas = platform::allocateClearedBitmap(
        static_cast<int>(geometry.bitmapWidth), static_cast<int>(geometry.bitmapHeight), 8);
    // The kernel is driven in a fixed order: begin once, interlaceView for views 0 to 7 in turn,
    // then finish, all writing through this one CopyWriter over the canvas.
    const CopyWriter writer(ViewOf(canvas.get()), geometry);
    kernel->begin(writer);
    for (int v = 0; v < kViews; ++v)
        kernel->interlaceView(v, ViewOf(views[v].get()), writer);
    kernel->finish(writer, ui);
    return {bench::secondsSince(start), bench::cpuSeconds() - cpuStart};
}

} // namespace

// The eight views are made once, before any timing, and every timed run reads the same bitmaps.
int main() {
    platform::installFreeImageMessageHandler();
    std::vector<platform::FreeImageBitmap> views;
    for (int v = 0; v < kViews; ++v)
        views.push_back(makeView(v));
    // Only for the printed figures; each timed run builds its own session.
    const LenticorSession probe = benchJob();
    const CanvasGeometry geometry = ComputeCanvas(CanvasInputsOf(probe.job, probe.options, probe.viewList));
    std::printf(
        "load average at start: %s (other processes share the 2 cores; speed-ups need a quiet machine)\n",
        bench::loadAverage().c_str());
    std::printf(
        "3D job: %d views %d x %d, 60 lpi, n = 16, R = %.0f, canvas %lld x %lld at R (marks included)\n",
        kViews, kViewWidth, kViewHeight, probe.job.interlacingResolution, geometry.bitmapWidth,
        geometry.bitmapHeight);

    for (bool rayTraced : {false, true}) {
        const char* name = rayTraced ? "ray-traced kernel" : "lens-table kernel";
        // One and two workers take turns, so that a slow spell of the machine does not fall
        // on one side only; the fastest of nine rounds counts.
        constexpr int kRounds = 9;
        // Indexed by thread count, 1 and 2; slot 0 is never used. A wall of 1e30 lets the first
        // round always replace it.
        Timing fastest[3] = {{1e30, 0}, {1e30, 0}, {1e30, 0}};
        // measure is called once per round, after both thread counts have run, and report once
        // after all rounds, under the kernel's name.
        bench::MachineScaling control;
        for (int round = 0; round < kRounds; ++round) {
            for (int threads : {1, 2}) {
                // The limit lasts only for this iteration's body, so it covers exactly one
                // timeKernel call.
                const platform::ParallelThreadLimit limit(threads);
                const Timing timing = timeKernel(rayTraced, views);
                if (timing.wall < fastest[threads].wall) fastest[threads] = timing;
            }
            control.measure();
        }
        // The speed-up is one-thread wall over two-thread wall: 2.00 s / 1.05 s = 1.90 just meets
        // the 1.9 target.
        double best[3] = {0, fastest[1].wall, fastest[2].wall};
        for (int threads : {1, 2})
            std::printf("  %-18s %d thread%s: %.3f s wall, %.3f s processor (best of %d)\n", name, threads,
                        threads == 1 ? " " : "s", fastest[threads].wall, fastest[threads].cpu, kRounds);
        std::printf("  %-18s 2-thread speed-up: %.2f\n", name, best[1] / best[2]);
        bench::summary(rayTraced ? "3D ray-traced kernel, 2-thread speed-up"
                                 : "3D lens-table kernel, 2-thread speed-up",
                       best[1] / best[2], bench::Goal::atLeast, 1.9);
        control.report(name);
    }

    // The whole run for context: TIFF views on disk to the final TIFF at 720 dpi.
    const fs::path folder = fs::temp_directory_path() / "lenticor_bench_3d";
    fs::create_directories(folder);
    LenticorSession session = benchJob();
    QuietUi ui;
    // Cleared so that the sizes come from the TIFF files that AddView reads, not from the values
    // benchJob wrote.
    session.viewList.minViewWidth = session.viewList.minViewHeight = kNoViewSize;
    for (int v = 0; v < kViews; ++v) {
        const fs::path path = folder / ("view" + std::to_string(v) + ".tif");
        FreeImage_Save(FIF_TIFF, views[v].get(), path.c_str(), 0);
        AddView(session.viewList, path, ui);
    }
    // Frees the eight in-memory views (3000 x 2000 bytes each, about 46 MB in all) before the
    // whole runs; peak RSS still counts them, since it is the process's peak so far.
    views.clear();
    for (bool rayTraced : {false, true}) {
        session.options.parallax3D = rayTraced ? 1 : 0;
        const auto start = std::chrono::steady_clock::now();
        // The timed span includes decoding the TIFF views and writing print.tif; the same session
        // is reused, only parallax3D changes between the two runs.
        const CreateResult result = CreateInterlacedImage(session, ui, folder / "print.tif");
        std::printf("  whole run, %s, 2 threads: %.3f s (%s), final %u x %u\n",
                    rayTraced ? "ray-traced" : "lens-table", bench::secondsSince(start),
                    result == CreateResult::written ? "written" : "NOT written",
                    session.finalImage ? FreeImage_GetWidth(session.finalImage.get()) : 0u,
                    session.finalImage ? FreeImage_GetHeight(session.finalImage.get()) : 0u);
    }
    std::printf("  peak RSS: %.0f MB\n", bench::peakRssMb());
    // Removes the views and the print written by both runs.
    fs::remove_all(folder);
    return 0;
}
