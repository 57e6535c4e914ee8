// SPDX-License-Identifier: MIT
// What every benchmark reports alike: the load it ran under, the process's time and
// memory, and the summary lines that ./run bench gathers into one table at the end.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

/// Seconds since `start` on the steady clock.
inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Processor time of the whole process (all threads, user and system), seconds.
inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Peak resident memory of the process so far, MB.
inline double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

/// The 1-, 5- and 15-minute load averages: speed-ups and ratios need a quiet machine
/// (the cores are shared), so every figure says what it ran under.
inline std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    file >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

/// Sends every file written so far to the disk, outside the timed part of a run: the
/// kernel would otherwise write them back on the same two cores while the next run is
/// being timed (and a run that does not sync its own file would slow the run after it).
inline void settleDisk() {
    ::sync();
}

/// Whether a figure must stay at or below its target (times, ratios to a baseline,
/// memory) or reach it (speed-ups, throughput).
enum class Goal { atMost, atLeast };

/// One line of the summary table, "summary: figure | value | target | met | load", which
/// ./run bench gathers from every benchmark's output.
inline bool summary(const char* figure, double value, Goal goal, double target) {
    const bool met = goal == Goal::atMost ? value <= target : value >= target;
    std::printf("summary: %s | %.2f | %s %.2f | %s | %s\n", figure, value,
                goal == Goal::atMost ? "<=" : ">=", target, met ? "met" : "NOT met", loadAverage().c_str());
    return met;
}

} // namespace bench
