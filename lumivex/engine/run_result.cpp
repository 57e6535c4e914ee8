// SPDX-License-Identifier: MIT
#include "engine/run_result.h"

#include <utility>

namespace lumivex {

// Moves the run's result in, so the holder owns it from now on, and records the selection against
// which later selection changes are compared.
void ResultHolder::keep(RunResult result, int selection) {
    result_ = std::move(result);
    selection_ = selection;
}

void ResultHolder::listChanged() {
    result_.reset();
}

void ResultHolder::selectionChanged(int selection) {
    // Re-selecting the entry the run left selected keeps the result. Any other index drops it, and
    // either way the new index becomes the reference.
    if (selection != selection_) result_.reset();
    selection_ = selection;
}

} // namespace lumivex
