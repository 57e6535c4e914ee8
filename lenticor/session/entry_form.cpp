// SPDX-License-Identifier: MIT
// The program's entry forms.
#include "session/entry_form.h"

namespace lenticor {

ProgramEntry ChooseEntry(int argc, const char* const* argv) {
    ProgramEntry entry;
    entry.request = ParseCommandLine(SplitCommandLine(JoinArguments(argc, argv)));
    entry.form = entry.request.batchMode ? EntryForm::batch : EntryForm::window;
    return entry;
}

} // namespace lenticor
