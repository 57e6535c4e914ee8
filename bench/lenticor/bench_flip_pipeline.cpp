// SPDX-License-Identifier: MIT
// A realistic flip job through "Create interlaced image": 12 views of 3000 x 2000
// (8-bit TIFF), 40 lpi, n = 12 (R = 480), width 25.4 cm, marks on, P = 720,
// bicubic. Prints wall time with 1 and 2 threads, the time of each phase, peak
// memory against the budget (canvas + final image + one view + thumbnails + 10%),
// and the ratio to a FreeImage baseline: the same views decoded, one bicubic
// FreeImage_Rescale of a canvas of the same size to the same final size, one save;
// and, where libopencv-dev is installed, OpenCV's INTER_CUBIC resize of that canvas as
// the baseline of the bicubic resampling alone.
#include "bench_report.h"
#include "core/canvas.h"
#include "core/flip_kernels.h"
#include "core/pipeline.h"
#include "core/resample.h"
#include "core/tiff_output.h"
#include "core/ui_service.h"
#include "machine_scaling.h"
#include "platform/freeimage_handles.h"
#include "platform/parallel_for.h"
#include "platform/tiff_handles.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#if SUITE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace lenticor;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double currentRssMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Records when each status text first appears, so the phases of a run can be timed.
class TimingUi : public HeadlessUiService {
public:
    void status(const std::string& text) override {
        if (!seen.count(text)) seen[text] = Clock::now();
    }
    std::map<std::string, Clock::time_point> seen;
};

struct RunFigures {
    double wall = 0;
    double cpu = 0;      // user + system time of the process
    double views = 0;    // canvas, marks and the twelve views
    double parallax = 0; // parallax pass
    double resize = 0;   // resampling and saving
};

RunFigures runPipeline(LenticorSession& session, const fs::path& output, int threads) {
    platform::ParallelThreadLimit limit(threads);
    TimingUi ui;
    const auto start = Clock::now();
    const double cpuStart = bench::cpuSeconds();
    const CreateResult result = CreateInterlacedImage(session, ui, output);
    RunFigures figures;
    figures.wall = bench::secondsSince(start);
    figures.cpu = bench::cpuSeconds() - cpuStart;
    if (result != CreateResult::written) std::fprintf(stderr, "the run wrote nothing\n");
    auto at = [&](const std::string& key) { return ui.seen.count(key) ? ui.seen[key] : start; };
    const auto parallaxStart = at("Parallax correction"), resizeStart = at("Resizing");
    figures.views = std::chrono::duration<double>(parallaxStart - start).count();
    figures.parallax = std::chrono::duration<double>(resizeStart - parallaxStart).count();
    figures.resize = std::chrono::duration<double>(at("Ready") - resizeStart).count();
    return figures;
}

struct BaselineFigures {
    double wall = 0;
    double cpu = 0;
};

BaselineFigures runBaseline(const std::vector<fs::path>& views, FIBITMAP* canvas, long long finalWidth,
                            long long finalHeight, const fs::path& output) {
    const auto start = Clock::now();
    const double cpuStart = bench::cpuSeconds();
    for (const fs::path& path : views) {
        platform::FreeImageBitmap view(FreeImage_Load(FIF_TIFF, path.c_str(), 0));
        if (!view) std::fprintf(stderr, "baseline: cannot decode %s\n", path.c_str());
    }
    platform::FreeImageBitmap final(FreeImage_Rescale(canvas, static_cast<int>(finalWidth),
                                                      static_cast<int>(finalHeight), FILTER_BICUBIC));
    FreeImage_Save(FIF_TIFF, final.get(), output.c_str(), 0);
    return BaselineFigures{bench::secondsSince(start), bench::cpuSeconds() - cpuStart};
}

// A canvas with the same strips as the pipeline's (before the parallax pass), so that
// the baseline resamples and compresses the same kind of picture.
platform::FreeImageBitmap interlacedCanvas(const LenticorSession& session, const CanvasGeometry& geometry) {
    platform::FreeImageBitmap canvas(FreeImage_Allocate(static_cast<int>(geometry.bitmapWidth),
                                                        static_cast<int>(geometry.bitmapHeight), 8));
    const FlipContext context = MakeFlipContext(session, geometry, 255);
    const CopyWriter writer(ViewOf(canvas.get()), geometry);
    for (int v = 0; v < session.job.views; ++v) {
        platform::FreeImageBitmap view =
            LoadViewForJob(session.viewList.views[static_cast<std::size_t>(v)].path, 8);
        FlipInterlaceView(context, writer, ViewOf(view.get()), v);
    }
    return canvas;
}

// Rounds of every measurement: the best of them counts.
constexpr int kRounds = 9;

// The parallel loops alone, on data already in memory: the flip kernel over twelve
// views and the bicubic resampling of the canvas; and the save of the final image
// alone.
struct KernelFigures {
    double flip = 1e30;
    double resample = 1e30;
    double save = 1e30; // FreeImage's TIFF writer, serial: the floor of the whole run
};

// One round of each loop with `threads` workers, folded into the best figures so far.
void runKernels(const LenticorSession& session, const CanvasGeometry& geometry, FIBITMAP* view,
                const fs::path& output, int threads, KernelFigures& figures) {
    platform::ParallelThreadLimit limit(threads);
    platform::FreeImageBitmap canvas(FreeImage_Allocate(static_cast<int>(geometry.bitmapWidth),
                                                        static_cast<int>(geometry.bitmapHeight), 8));
    const FlipContext context = MakeFlipContext(session, geometry, 255);
    const CopyWriter writer(ViewOf(canvas.get()), geometry);
    HeadlessUiService ui;
    const ResampleSettings settings = PrintResampleSettings(session, geometry.scaleX, geometry.scaleY, false);
    {
        auto start = Clock::now();
        for (int v = 0; v < session.job.views; ++v)
            FlipInterlaceView(context, writer, ViewOf(view), v);
        figures.flip = std::min(figures.flip, bench::secondsSince(start));
        start = Clock::now();
        platform::FreeImageBitmap final = ResampleCanvas(canvas.get(), settings, ui);
        figures.resample = std::min(figures.resample, bench::secondsSince(start));
        start = Clock::now();
        SaveTiff(final.get(), output, false, ui);
        figures.save = std::min(figures.save, bench::secondsSince(start));
    }
}

#if SUITE_HAVE_OPENCV
// Best of three OpenCV INTER_CUBIC resizes of `canvas` (8-bit grey) on one thread.
double openCvCubicSeconds(FIBITMAP* canvas, long long finalWidth, long long finalHeight) {
    cv::setNumThreads(1);
    const cv::Mat source(static_cast<int>(FreeImage_GetHeight(canvas)),
                         static_cast<int>(FreeImage_GetWidth(canvas)), CV_8UC1, FreeImage_GetBits(canvas),
                         FreeImage_GetPitch(canvas));
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        cv::Mat final;
        const auto start = Clock::now();
        cv::resize(source, final, cv::Size(static_cast<int>(finalWidth), static_cast<int>(finalHeight)), 0, 0,
                   cv::INTER_CUBIC);
        best = std::min(best, bench::secondsSince(start));
    }
    return best;
}
#endif

} // namespace

int main() {
    platform::installFreeImageMessageHandler();
    platform::silenceTiffGlobalHandlers();
    const fs::path folder = fs::temp_directory_path() / ("bench-flip-" + std::to_string(::getpid()));
    fs::create_directories(folder);

    constexpr int kViews = 12, kViewWidth = 3000, kViewHeight = 2000;
    std::vector<fs::path> viewPaths;
    for (int v = 0; v < kViews; ++v) {
        platform::FreeImageBitmap view(FreeImage_Allocate(kViewWidth, kViewHeight, 8));
        const PixelView pixels = ViewOf(view.get());
        for (int y = 0; y < kViewHeight; ++y)
            for (int x = 0; x < kViewWidth; ++x)
                pixels.pixel(x, y)[0] = static_cast<std::uint8_t>((x / 7 + y / 5 + 20 * v) & 0xff);
        viewPaths.push_back(folder / ("view" + std::to_string(v) + ".tif"));
        FreeImage_Save(FIF_TIFF, view.get(), viewPaths.back().c_str(), 0);
    }

    LenticorSession session;
    HeadlessUiService headless;
    SelectSheet(session.job, session.options, lentSheet{1, "40 lpi", 40, 0.55, 1.0, 1.56});
    SelectImageType(session.job, session.options, imgType{1, "flip 12", kViews, 12, 65, 600, 0});
    SetMode(session.job, session.options, true);
    // n / N = 1 pixel per view: the intensity correction would step aside with a message.
    session.options.intensityCorrection = 0;
    session.job.printResolution = 720;
    session.job.interpolation = Interpolation::bicubic;
    const auto addStart = Clock::now();
    for (const fs::path& path : viewPaths)
        AddView(session.viewList, path, headless);
    const double addSeconds = bench::secondsSince(addStart);
    SetWidthCm(session.job, session.viewList, 25.4);
    const CanvasGeometry geometry =
        ComputeCanvas(CanvasInputsOf(session.job, session.options, session.viewList));
    std::printf("flip job: %d views %dx%d, R = %.0f, canvas %lldx%lld, final %lldx%lld at P = 720\n", kViews,
                kViewWidth, kViewHeight, session.job.interlacingResolution, geometry.bitmapWidth,
                geometry.bitmapHeight, geometry.finalWidth, geometry.finalHeight);
    std::printf("adding the views (decode + thumbnails): %.2f s\n", addSeconds);

    double thumbnailMb = 0;
    for (const bitmapdata& view : session.viewList.views)
        thumbnailMb +=
            FreeImage_GetPitch(view.thumbnail.get()) * FreeImage_GetHeight(view.thumbnail.get()) / 1048576.0;
    const double budgetMb = (geometry.bitmapWidth * geometry.bitmapHeight +
                             geometry.finalWidth * geometry.finalHeight + double(kViewWidth) * kViewHeight) /
                                1048576.0 +
                            thumbnailMb;
    const double before = currentRssMb();
    const double peakBefore = bench::peakRssMb();

    // The machine is shared: every figure is the best of kRounds runs, taken in turns.
    const fs::path output = folder / "print.tif";
    bench::settleDisk();
    RunFigures two = runPipeline(session, output, 2);
    const double pipelinePeak = bench::peakRssMb();
    bench::MachineScaling pipelineControl; // allocated after the peak memory of a run is known
    session.finalImage.reset();
    bench::settleDisk();
    RunFigures one = runPipeline(session, output, 1);
    session.finalImage.reset();
    bench::settleDisk();
    const platform::FreeImageBitmap baselineCanvas = interlacedCanvas(session, geometry);
    BaselineFigures baseline = runBaseline(viewPaths, baselineCanvas.get(), geometry.finalWidth,
                                           geometry.finalHeight, folder / "baseline.tif");
    bench::settleDisk();
    pipelineControl.measure();
    for (int round = 1; round < kRounds; ++round) {
        const RunFigures twoAgain = runPipeline(session, output, 2);
        if (twoAgain.wall < two.wall) two = twoAgain;
        session.finalImage.reset();
        bench::settleDisk();
        const RunFigures oneAgain = runPipeline(session, output, 1);
        if (oneAgain.wall < one.wall) one = oneAgain;
        session.finalImage.reset();
        bench::settleDisk();
        const BaselineFigures again = runBaseline(viewPaths, baselineCanvas.get(), geometry.finalWidth,
                                                  geometry.finalHeight, folder / "baseline.tif");
        if (again.wall < baseline.wall) baseline = again;
        bench::settleDisk();
        pipelineControl.measure();
    }

    {
        platform::FreeImageBitmap view = LoadViewForJob(viewPaths[0], 8);
        // One and two workers take turns, so that a slow spell of the machine does not fall
        // on one side only.
        KernelFigures kernelsOne, kernelsTwo;
        bench::MachineScaling kernelsControl;
        for (int round = 0; round < kRounds; ++round) {
            runKernels(session, geometry, view.get(), output, 1, kernelsOne);
            runKernels(session, geometry, view.get(), output, 2, kernelsTwo);
            kernelsControl.measure();
        }
        std::printf(
            "parallel loops alone, 1 -> 2 threads: flip kernel (12 views) %.3f -> %.3f s (speed-up %.2f), "
            "bicubic resampling %.3f -> %.3f s (speed-up %.2f)\n",
            kernelsOne.flip, kernelsTwo.flip, kernelsOne.flip / kernelsTwo.flip, kernelsOne.resample,
            kernelsTwo.resample, kernelsOne.resample / kernelsTwo.resample);
        std::printf("TIFF save (LZW, serial) of the final image alone: %.3f s\n", kernelsOne.save);
        const double finalMegapixels = double(geometry.finalWidth) * double(geometry.finalHeight) / 1e6;
        bench::summary("bicubic resampling, one thread, MP/s", finalMegapixels / kernelsOne.resample,
                       bench::Goal::atLeast, 450);
        bench::summary("bicubic resampling, 2-thread speed-up", kernelsOne.resample / kernelsTwo.resample,
                       bench::Goal::atLeast, 1.8);
        kernelsControl.report("the parallel loops");
#if SUITE_HAVE_OPENCV
        // OpenCV's cubic resize of the same canvas to the same size, one thread: about
        // 945 MP/s on this machine kind, so 450 MP/s is a ratio of 2.1.
        const double openCv =
            openCvCubicSeconds(baselineCanvas.get(), geometry.finalWidth, geometry.finalHeight);
        std::printf("OpenCV INTER_CUBIC resize alone, one thread: %.3f s (%.0f MP/s)\n", openCv,
                    finalMegapixels / openCv);
        bench::summary("bicubic resampling / OpenCV INTER_CUBIC, one thread", kernelsOne.resample / openCv,
                       bench::Goal::atMost, 2.1);
#else
        std::printf(
            "OpenCV INTER_CUBIC baseline: not built (libopencv-dev missing; ./run bench installs it)\n");
#endif
    }
    auto phases = [](const char* label, const RunFigures& f) {
        std::printf(
            "%s: wall %.2f s, cpu %.2f s (canvas + views %.2f s, parallax %.2f s, resample + save %.2f s)\n",
            label, f.wall, f.cpu, f.views, f.parallax, f.resize);
    };
    phases("pipeline, 1 thread ", one);
    phases("pipeline, 2 threads", two);
    std::printf("thread speed-up (1 -> 2): whole run %.2f, canvas + views %.2f, resample + save %.2f\n",
                one.wall / two.wall, one.views / two.views, one.resize / two.resize);
    std::printf(
        "FreeImage baseline (decode 12 views, FreeImage_Rescale bicubic, save): wall %.2f s, cpu %.2f s\n",
        baseline.wall, baseline.cpu);
    std::printf("ratio pipeline (2 threads) / baseline, wall: %.2f (target <= 1.0); 1 thread: %.2f; cpu time "
                "1 thread: "
                "%.2f\n",
                two.wall / baseline.wall, one.wall / baseline.wall, one.cpu / baseline.cpu);
    std::printf("load average while measuring: %s\n", bench::loadAverage().c_str());
    bench::summary("flip pipeline / FreeImage baseline, wall, 2 threads", two.wall / baseline.wall,
                   bench::Goal::atMost, 1.0);
    bench::summary("flip pipeline, 2-thread speed-up", one.wall / two.wall, bench::Goal::atLeast, 1.85);
    pipelineControl.report("the flip pipeline");
    std::printf(
        "memory: RSS before the run %.1f MB (peak so far %.1f MB); peak during the run %.1f MB, i.e. %.1f MB "
        "above the state before it\n",
        before, peakBefore, pipelinePeak, pipelinePeak - before);
    std::printf(
        "budget: canvas + final + one view + thumbnails = %.1f MB, +10%% = %.1f MB; run used %.0f%% of it\n",
        budgetMb, budgetMb * 1.1, 100.0 * (pipelinePeak - before) / (budgetMb * 1.1));
    fs::remove_all(folder);
    return 0;
}
