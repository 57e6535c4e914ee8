// SPDX-License-Identifier: MIT
// Streaming flip run: 8 RGB TIFF pictures of 6000 x 4000 interlaced into an output
// of more than 1 GB by the lumivex program (run as a child process, so the figures
// are its own), then the same output copied by tiffcp, three times in turn. Prints
// the fastest wall time of each, the child's peak RSS and the time ratio. Inputs and outputs live in
// out/bench and are deleted at the end.
#include "bench_pictures.h"
#include "bench_report.h"
#include "io/image_entry.h"
#include "project/project_file.h"
#include "project/settings_record.h"

#include <platform/tiff_handles.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ChildRun {
    int exitCode = -1;
    double seconds = 0;
    double userSeconds = 0, systemSeconds = 0;
    long peakKb = 0;
};

// Runs `arguments` as a child process and measures it alone. The page cache is
// flushed before the start and the wall time runs until the child's output is on
// disk, so neither run pays for the other's write-back.
ChildRun runChild(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ChildRun run;
    sync();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    sync();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKb = usage.ru_maxrss;
    run.userSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
    run.systemSeconds = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    return run;
}

} // namespace

int main(int, char** argv) {
    platform::silenceTiffGlobalHandlers();
    const std::filesystem::path program = std::filesystem::canonical(argv[0]).parent_path() / "lumivex";
    const std::filesystem::path folder = std::filesystem::absolute("flip-streaming");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    constexpr int kPictures = 8, kWidth = 6000, kHeight = 4000;
    std::vector<lumivex::ImageEntry> entries;
    for (int t = 0; t < kPictures; ++t) {
        const auto path = folder / ("view" + std::to_string(t) + ".tif");
        const auto fillRow = [t](int y, std::uint8_t* row) {
            for (int x = 0; x < kWidth; ++x) {
                row[x * 3] = static_cast<std::uint8_t>(t * 30);
                row[x * 3 + 1] = static_cast<std::uint8_t>(x);
                row[x * 3 + 2] = static_cast<std::uint8_t>(y);
            }
        };
        if (!bench::writeRgbTiff(path, kWidth, kHeight, fillRow)) {
            std::printf("could not write %s\n", path.c_str());
            std::filesystem::remove_all(folder);
            return 1;
        }
        entries.emplace_back(path.string());
    }
    // 8 pictures at 40 lpi: 320 pixels per inch; 60 x 60 inch is 19200 x 19200 pixels, 1.1 GB of RGB.
    lumivex::SettingsRecord settings = lumivex::SettingsRecord::defaults();
    settings.modeFlags = 1;
    settings.outputWidth = 60;
    settings.outputHeight = 60;
    settings.lineScreen = settings.lineScreenRows = 40;
    settings.noCompression = 1;
    settings.autoSave = 0;
    const auto project = folder / "bench.fpf";
    std::ofstream(project, std::ios::binary) << lumivex::projectBytes(settings, entries, 0, project);

    const auto output = folder / "print.tif";
    const auto copyPath = folder / "copy.tif";
    // Both are bound by the disk as much as by the processor, and the disk's speed drifts
    // from one second to the next: the run and the copy take turns, kRounds times, and the
    // fastest of each counts (the highest peak RSS of the runs).
    constexpr int kRounds = 5;
    ChildRun run, copy;
    for (int round = 0; round < kRounds; ++round) {
        std::filesystem::remove(copyPath);
        const ChildRun thisRun = runChild({program.string(), "--process", project.string(), "--output",
                                           output.string(), "--strategy", "streaming"});
        const ChildRun thisCopy =
            runChild({"/usr/bin/tiffcp", "-c", "none", output.string(), copyPath.string()});
        std::printf("  round %d: run %.2f s, tiffcp %.2f s\n", round + 1, thisRun.seconds, thisCopy.seconds);
        const long peakKb = std::max(run.peakKb, thisRun.peakKb);
        if (round == 0 || thisRun.exitCode != 0 || (run.exitCode == 0 && thisRun.seconds < run.seconds))
            run = thisRun;
        run.peakKb = peakKb;
        if (round == 0 || thisCopy.exitCode != 0 || (copy.exitCode == 0 && thisCopy.seconds < copy.seconds))
            copy = thisCopy;
    }
    std::error_code error;
    const auto bytes = std::filesystem::file_size(output, error);
    std::printf("streaming plain variant: %d pictures %dx%d -> %.2f GB output (fastest of %d)\n", kPictures,
                kWidth, kHeight, error ? 0.0 : bytes / 1e9, kRounds);
    std::printf("  exit %d, wall %.2f s (user %.2f s, system %.2f s), peak RSS %.1f MB\n", run.exitCode,
                run.seconds, run.userSeconds, run.systemSeconds, run.peakKb / 1024.0);
    std::printf(
        "tiffcp of the same file: exit %d, wall %.2f s (user %.2f s, system %.2f s), peak RSS %.1f MB\n",
        copy.exitCode, copy.seconds, copy.userSeconds, copy.systemSeconds, copy.peakKb / 1024.0);
    if (copy.seconds > 0)
        bench::summary("flip streaming / tiffcp, wall", run.seconds / copy.seconds, bench::Goal::atMost, 1.3);
    bench::summary("flip streaming, peak RSS MB", run.peakKb / 1024.0, bench::Goal::atMost, 64);
    std::filesystem::remove_all(folder);
    return run.exitCode == 0 && copy.exitCode == 0 ? 0 : 1;
}
