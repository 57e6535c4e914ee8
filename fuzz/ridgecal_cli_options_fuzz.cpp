// SPDX-License-Identifier: MIT
// ridgecal-cli's command line: any lines as arguments, taken through the option
// checks and the output format's capacity check; the strips of a page that passes
// are laid out and their lines placed (nothing is drawn or written).
#include "command_line.h"
#include "fuzz_support.h"
#include "magick_io.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (initializeGraphicsMagick(nullptr, {}), true);
    (void)started;
    std::vector<std::string> arguments{"ridgecal-cli"};
    for (std::string& line : fuzz::lines(data, size, 24))
        arguments.push_back(std::move(line));
    std::vector<const char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(argument.c_str());
    std::ostringstream out, err;
    const auto page = parseRidgecalCli(static_cast<int>(argv.size()), argv.data(), out, err);
    if (!page || page->help ||
        !pageCapacityRefusal(page->output, page->width, page->height, page->ppi).empty())
        return 0;
    const Ridgecal ridgecal = pageDrawing(*page);
    // Pages of a size worth laying out in a moment: at most 64 strips of 4096 columns.
    if (page->height / (std::int64_t{page->stripHeight} + page->stripSeparation) > 64 || page->width > 4096)
        return 0;
    for (const auto& strip : ridgecal.strips())
        (void)ridgecal.lineColumns(strip.pitch);
    return 0;
}
