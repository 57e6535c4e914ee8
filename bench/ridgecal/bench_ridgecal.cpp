// SPDX-License-Identifier: MIT
// Pitch-test benchmark, each run in a child process of its own so that its peak
// memory is its own:
//  - memory: a 4-strip and a 40-strip test, 50 cm wide at 2400 dpi; the band writer
//    holds one band, so the peak must not grow with the strips (target: within 10%);
//  - speed: the 40-strip test against libtiff writing a picture of the same size, kind
//    and compression from a prepared band (target: ratio <= 1.5), with the Qt UI
//    service's message pump called for every column as in the program.
#include "bench_report.h"
#include "qt_ui.h"
#include "render/generate_lpi_test.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <platform/tiff_handles.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using ridgecal::LpiTestParams;

struct RunFigures {
    double seconds = 0;
    double cpuSeconds = 0;
    std::uintmax_t fileBytes = 0;
    long peakRssKb = 0;
    bool ok = false;
};

double cpuSecondsOfThisProcess() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// The timed part of a run: wall and CPU time between start() and stop(). The machine
// is shared, so CPU time is the steadier figure.
struct Timing {
    double wall = 0, cpu = 0;
    std::chrono::steady_clock::time_point wallStart;
    double cpuStart = 0;
    void start() {
        wallStart = std::chrono::steady_clock::now();
        cpuStart = cpuSecondsOfThisProcess();
    }
    void stop() {
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        cpu = cpuSecondsOfThisProcess() - cpuStart;
    }
};

// Runs `body` in a child process; the child's exit status says whether it worked, its
// timing comes back through a pipe and its peak memory from wait4.
RunFigures inChild(const std::function<bool(Timing&)>& body) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        Timing timing;
        const bool ok = body(timing);
        const double times[2] = {timing.wall, timing.cpu};
        const bool sent = write(channel[1], times, sizeof times) == static_cast<ssize_t>(sizeof times);
        _exit(ok && sent ? 0 : 1);
    }
    close(channel[1]);
    double times[2] = {0, 0};
    const bool received = read(channel[0], times, sizeof times) == static_cast<ssize_t>(sizeof times);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    RunFigures figures;
    figures.seconds = times[0];
    figures.cpuSeconds = times[1];
    figures.peakRssKb = usage.ru_maxrss;
    figures.ok = received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

LpiTestParams largeTest(int strips) {
    LpiTestParams p;
    p.stripWidthCm = 50;
    p.printResolution = 2400;
    p.stripCount = strips;
    return p; // White, Bilinear: 8-bit grey, LZW
}

// The program's own path: Qt application, a window, the Qt UI service as callbacks.
bool runProgramGeneration(const LpiTestParams& params, const char* file, Timing& timing) {
    static int argc = 1;
    static char name[] = "bench_ridgecal";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget window;
    ridgecal::QtRidgecalUi ui(&window);
    timing.start();
    const bool ok = ridgecal::GenerateLpiTest(params, file, ui);
    timing.stop();
    return ok;
}

// One real band of the test (strip 20's pitch), rendered and read back untimed, so that
// plain libtiff compresses the same kind of content.
std::vector<unsigned char> preparedBand() {
    LpiTestParams one = largeTest(1);
    one.startingLpi = 62;
    Timing untimed;
    if (!runProgramGeneration(one, "band.tif", untimed)) return {};
    auto tiff = platform::TiffFile::open("band.tif", "r");
    std::vector<unsigned char> band(tiff ? static_cast<std::size_t>(TIFFStripSize(tiff.get())) : 0);
    if (tiff && TIFFReadEncodedStrip(tiff.get(), 0, band.data(), static_cast<tmsize_t>(band.size())) < 0)
        band.clear();
    std::filesystem::remove("band.tif");
    return band;
}

// libtiff alone: the same tags, the prepared band written as every strip.
bool runPlainLibtiff(int strips, const char* file, Timing& timing) {
    const auto g = ridgecal::ComputeGeometry(largeTest(strips));
    const std::vector<unsigned char> band = preparedBand();
    if (band.size() != static_cast<std::size_t>(g.width) * g.bandHeight) return false;
    timing.start();
    auto tiff = platform::TiffFile::open(file, "w");
    if (!tiff) return false;
    TIFF* t = tiff.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, g.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, g.height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, g.bandHeight);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 2400.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 2400.0f);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    for (int strip = 0; strip < strips; ++strip)
        if (TIFFWriteEncodedStrip(t, strip, const_cast<unsigned char*>(band.data()),
                                  static_cast<tmsize_t>(band.size())) < 0)
            return false;
    const bool closed = tiff.close();
    timing.stop();
    return closed;
}

RunFigures measured(const char* file, const std::function<bool(Timing&)>& body) {
    RunFigures figures = inChild(body);
    std::error_code ec;
    figures.fileBytes = std::filesystem::file_size(file, ec);
    std::filesystem::remove(file, ec);
    return figures;
}

void report(const char* what, const RunFigures& f) {
    std::printf("%-42s wall %6.2f s  cpu %6.2f s  peak RSS %6.1f MB  file %7.1f MB  %s\n", what, f.seconds,
                f.cpuSeconds, f.peakRssKb / 1024.0, f.fileBytes / 1048576.0, f.ok ? "ok" : "FAILED");
}

} // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto g = ridgecal::ComputeGeometry(largeTest(40));
    std::printf("pitch test 50 cm x 2400 dpi: %d x %d pixels per band (grey, LZW)\n", g.width, g.bandHeight);

    const RunFigures four =
        measured("r4.tif", [](Timing& t) { return runProgramGeneration(largeTest(4), "r4.tif", t); });
    report("ridgecal, 4 strips", four);
    const RunFigures forty =
        measured("r40.tif", [](Timing& t) { return runProgramGeneration(largeTest(40), "r40.tif", t); });
    report("ridgecal, 40 strips", forty);
    const RunFigures plain = measured("l40.tif", [](Timing& t) { return runPlainLibtiff(40, "l40.tif", t); });
    report("libtiff from a prepared band, 40 strips", plain);

    const double memoryRatio = static_cast<double>(forty.peakRssKb) / four.peakRssKb;
    bench::summary("ridgecal peak memory, 40 / 4 strips", memoryRatio, bench::Goal::atMost, 1.10);
    bench::summary("ridgecal / libtiff, cpu time", forty.cpuSeconds / plain.cpuSeconds, bench::Goal::atMost,
                   1.5);
    std::printf("wall time ridgecal / libtiff:   %.2f (shared machine: wall time varies with the load)\n",
                forty.seconds / plain.seconds);
    return four.ok && forty.ok && plain.ok ? 0 : 1;
}
