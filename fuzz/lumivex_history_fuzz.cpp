// SPDX-License-Identifier: MIT
// "HIST.dat": any bytes read as the recent-projects list, its menu texts made, a
// project added, and the list written and read back (stable from the first reading on:
// carriage returns at a name's end go at the first reading).
#include "fuzz_support.h"
#include "project/options_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumivex::RecentProjects recent;
    recent.read(fuzz::inputFile(data, size, "HIST.dat"));
    (void)recent.menuTexts();
    recent.add("/projects/a.fpf");
    // What a written list reads back as is stable: written again, it reads back the same.
    const auto first = fuzz::workFolder() / "HIST-1.dat";
    const auto second = fuzz::workFolder() / "HIST-2.dat";
    if (!recent.write(first)) return 0;
    lumivex::RecentProjects again;
    again.read(first);
    if (!again.write(second)) return 0;
    lumivex::RecentProjects third;
    third.read(second);
    if (third.paths() != again.paths()) __builtin_trap();
    return 0;
}
