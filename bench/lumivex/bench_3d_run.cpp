// SPDX-License-Identifier: MIT
// Direct 3D run of a layered scene, in memory and streamed: a background, a layer
// with a "-mask" companion, a key-colour layer and a layer with a "-depth" map, all
// 2400 x 1600, interlaced into 8 views at 40 lpi (a 2400 x 1600 print). The inputs are
// made in ./bench3d; each run goes in its own child process so that its peak memory
// is its own. Prints wall time and peak resident memory of each strategy.
#include "engine/process.h"
#include "engine/process_context.h"
#include "io/ui_service.h"
#include "platform/freeimage_handles.h"
#include "platform/tiff_handles.h"
#include "project/settings_record.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Every picture of the scene shares this size; the print is the same size too, 7.5 x 5 inches at
// 320 pixels per inch.
constexpr int kWidth = 2400;
constexpr int kHeight = 1600;

// For 8-bit pictures only r is written, as the grey level; g and b are ignored.
struct Colour {
    int r, g, b;
};

// `pixel` is called with top-down coordinates for every one of the 2400 x 1600 pixels; 8-bit
// pictures get an identity grey palette first. The file is saved uncompressed; false comes back
// when allocation or saving fails.
bool writePicture(const std::filesystem::path& path, int bits,
                  const std::function<Colour(int x, int y)>& pixel) {
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(kWidth, kHeight, bits));
    if (!bitmap) return false;
    if (bits == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        for (int i = 0; i < 256; ++i)
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
    }
    for (int y = 0; y < kHeight; ++y) {
        // FreeImage keeps scanlines bottom-up, so y = 0 goes to scanline 1599, the top of the
        // picture.
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), kHeight - 1 - y);
        for (int x = 0; x < kWidth; ++x) {
            const Colour c = pixel(x, y);
            if (bits == 8) {
                line[x] = static_cast<BYTE>(c.r);
                continue;
            }
            // The FI_RGBA offsets put each channel where FreeImage expects it in a 24-bit pixel on
            // this platform.
            line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(c.r);
            line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(c.g);
            line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(c.b);
        }
    }
    return FreeImage_Save(FIF_TIFF, bitmap.get(), path.string().c_str(), TIFF_NONE) != 0;
}

// The && chain stops at the first picture that cannot be written and returns false, leaving the
// later files unwritten.
bool makeScene(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // Strictly inside: at (1300, 800) from (800, 800) with radius 500, 250000 < 250000 is false,
    // so the rim counts as outside.
    auto inside = [](int x, int y, int cx, int cy, int radius) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius;
    };
    return writePicture(folder / "background.tif", 24,
                        [](int x, int y) {
                            // A gradient that never quite reaches 255: at x = 2399, 2399 x 255 /
                            // 2400 = 254 in integer division.
                            return Colour{x * 255 / kWidth, y * 255 / kHeight, 128};
                        }) &&
           writePicture(folder / "disc.tif", 24,
                        [](int x, int y) {
                            return Colour{200, (x ^ y) & 255, 40};
                        }) &&
           writePicture(folder / "disc-mask.tif", 8,
                        [&](int x, int y) {
                            // 0 inside the disc of radius 500 around (800, 800), 255 everywhere
                            // else.
                            return Colour{inside(x, y, 800, 800, 500) ? 0 : 255, 0, 0};
                        }) &&
           writePicture(folder / "bars.tif", 24,
                        [](int x, int) {
                            // Alternating stripes 100 pixels wide: x 0 to 99 black, 100 to 199
                            // blue, and so on.
                            return (x / 100) % 2 ? Colour{30, 60, 220} : Colour{0, 0, 0};
                        }) &&
           writePicture(
               folder / "relief.tif", 24,
               [&](int x, int y) {
                   return inside(x, y, 1700, 900, 450) ? Colour{240, 240, (x + y) & 255} : Colour{0, 0, 0};
               }) &&
           writePicture(folder / "relief-depth.tif", 8, [&](int x, int y) {
               const int dx = x - 1700, dy = y - 900;
               // 255 at the centre, falling with the squared distance over 800: at dx = 400, dy =
               // 0, 160000 / 800 = 200 gives 55; at the relief's rim, radius 450, it is 255 - 253
               // = 2.
               const int d = 255 - std::min(255, (dx * dx + dy * dy) / 800);
               return Colour{d, 0, 0};
           });
}

/// Resident memory of this process now, in MB (VmRSS of /proc/self/status).
double residentMegabytes() {
    // Returns 0 when the file cannot be opened or has no VmRSS line, since kilobytes stays 0.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    double kilobytes = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %lf kB", &kilobytes) == 1) break;
    std::fclose(status);
    return kilobytes / 1024.0;
}

/// Runs one direct 3D run; returns 0 when the output was written.
int runOnce(const std::filesystem::path& folder, lumivex::Strategy strategy,
            const std::filesystem::path& output) {
    using namespace lumivex;
    SettingsRecord settings = SettingsRecord::defaults();
    // Both mode bits are set together in one flags field.
    settings.modeFlags = kMode3d | kModeFlip;
    settings.viewCount = 8;
    settings.lineScreen = settings.lineScreenRows = 40;
    settings.outputWidth = 7.5; // x 320 pixels per inch = 2400
    settings.outputHeight = 5;  // 1600
    settings.parallaxForward = 0.15;
    settings.parallaxRear = 0.15;
    settings.lastBoost = 1;
    settings.autoSave = 1;
    settings.noCompression = 1;
    std::vector<ImageEntry> list;
    // Only the four layer pictures are listed; the -mask and -depth files lie beside them in the
    // same folder under the companion names.
    for (const char* name : {"background.tif", "disc.tif", "bars.tif", "relief.tif"})
        list.emplace_back((folder / name).string()).identify();
    HeadlessUiService ui;
    ProcessContext context(ui, settings, list);
    context.strategy = strategy;
    context.outputPath = output;
    // Returns runProcess's result unchanged; main treats 0 as success.
    return runProcess(context);
}

/// True when both TIFFs have the same size and the same scanlines.
bool samePictures(const std::filesystem::path& a, const std::filesystem::path& b, std::uint32_t& width,
                  std::uint32_t& height) {
    // `width` and `height` come from the first file and are filled even when the pictures differ;
    // when either file cannot be opened they keep the caller's values.
    platform::TiffFile first = platform::TiffFile::open(a, "r");
    platform::TiffFile second = platform::TiffFile::open(b, "r");
    if (!first || !second) return false;
    std::uint32_t w2 = 0, h2 = 0;
    TIFFGetField(first.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(first.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(second.get(), TIFFTAG_IMAGEWIDTH, &w2);
    TIFFGetField(second.get(), TIFFTAG_IMAGELENGTH, &h2);
    // Sizes and scanline lengths are checked before any reading, so the two line buffers below can
    // share one length.
    if (width != w2 || height != h2 || TIFFScanlineSize(first.get()) != TIFFScanlineSize(second.get()))
        return false;
    std::vector<std::uint8_t> lineA(static_cast<std::size_t>(TIFFScanlineSize(first.get())));
    std::vector<std::uint8_t> lineB(lineA.size());
    for (std::uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(first.get(), lineA.data(), y) < 0 ||
            TIFFReadScanline(second.get(), lineB.data(), y) < 0 || lineA != lineB)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    platform::installFreeImageMessageHandler();
    platform::silenceTiffGlobalHandlers();
    // The scene is rebuilt on every start of the program and removed at the end of every path that
    // returns.
    const std::filesystem::path folder = std::filesystem::absolute("bench3d");
    if (!makeScene(folder)) {
        std::fprintf(stderr, "bench_3d_run: cannot write the scene into %s\n", folder.string().c_str());
        return 1;
    }
    if (argc > 1) {
        // One strategy in this process, for a profiler: bench_3d_run memory|streaming
        const bool streaming = std::string(argv[1]) == "streaming";
        const int result =
            runOnce(folder, streaming ? lumivex::Strategy::Streaming : lumivex::Strategy::InMemory,
                    folder / "out-profiled.tif");
        std::filesystem::remove_all(folder);
        return result;
    }
    std::printf("3D direct run: 4 layers (mask, key colour, depth map) of %d x %d, V = 8, 40 lpi\n", kWidth,
                kHeight);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    std::printf("  (peak RSS of the process that made the inputs, inherited by each run: %.1f MB)\n",
                before.ru_maxrss / 1024.0);
    int status = 0;
    for (const auto& [strategy, label] : {std::pair{lumivex::Strategy::InMemory, "in memory"},
                                          std::pair{lumivex::Strategy::Streaming, "streaming"}}) {
        // Flushed before fork so that text still buffered in the parent is not written a second
        // time by the child.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            const double residentAtStart = residentMegabytes();
            const auto start = std::chrono::steady_clock::now();
            const int result =
                runOnce(folder, strategy,
                        folder / (std::string("out-") + (label[0] == 'i' ? "memory" : "streaming") + ".tif"));
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("  %-10s %s  wall %.2f s  peak RSS %.1f MB (%.1f MB at the start of the run)\n",
                        label, result == 0 ? "ok    " : "FAILED", seconds, usage.ru_maxrss / 1024.0,
                        residentAtStart);
            std::fflush(stdout);
            // _exit skips the normal exit path, so the child's stdout is flushed by hand just
            // before it.
            _exit(result == 0 ? 0 : 1);
        }
        int childStatus = 0;
        waitpid(child, &childStatus, 0);
        // A child that crashed or returned non-zero makes the whole benchmark exit with 1.
        if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) status = 1;
    }
    std::uint32_t width = 0, height = 0;
    // Compared even when a run failed; a missing output cannot be opened, so the pictures count as
    // not identical.
    const bool same = samePictures(folder / "out-memory.tif", folder / "out-streaming.tif", width, height);
    std::printf("  output %u x %u; in memory and streaming pictures identical: %s\n", width, height,
                same ? "yes" : "NO");
    if (!same) status = 1;
    std::filesystem::remove_all(folder);
    return status;
}
