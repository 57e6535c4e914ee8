// SPDX-License-Identifier: MIT
// "HIST.dat": any bytes read as the recent-projects list, its menu texts made, a
// project added, and the list written and read back unchanged.
#include "fuzz_support.h"
#include "project/options_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumivex::RecentProjects recent;
    recent.read(fuzz::inputFile(data, size, "HIST.dat"));
    (void)recent.menuTexts();
    recent.add("/projects/a.fpf");
    const auto written = fuzz::workFolder() / "HIST-again.dat";
    if (!recent.write(written)) return 0;
    lumivex::RecentProjects again;
    again.read(written);
    if (again.paths() != recent.paths()) __builtin_trap();
    return 0;
}
