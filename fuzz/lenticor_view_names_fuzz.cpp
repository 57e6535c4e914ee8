// SPDX-License-Identifier: MIT
// The natural order of view names: any names sorted with it, which std::sort only
// survives when the order is strict and weak; the order is checked to be one.
#include "fuzz_support.h"
#include "workspace/view_names.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using lenticor::CompareViewNames;
    std::vector<std::string> names = fuzz::lines(data, size);
    for (const auto& a : names) {
        if (CompareViewNames(a, a)) __builtin_trap(); // irreflexive
        for (const auto& b : names)
            if (CompareViewNames(a, b) && CompareViewNames(b, a)) __builtin_trap(); // asymmetric
    }
    std::sort(names.begin(), names.end(), CompareViewNames);
    for (std::size_t i = 1; i < names.size(); ++i)
        if (CompareViewNames(names[i], names[i - 1])) __builtin_trap(); // sorted
    for (const auto& name : names)
        (void)lenticor::IsDroppableViewFile(name);
    return 0;
}
