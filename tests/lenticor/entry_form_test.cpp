// SPDX-License-Identifier: MIT
// The program's entry forms: the window (with or without views) or headless batch mode.
#include "session/entry_form.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

TEST(EntryForm, WindowUnlessExactlyBatchModeAndAProject) {
    const struct {
        std::vector<const char*> arguments;
        EntryForm form;
        std::vector<std::string> views;
    } cases[] = {
        {{}, EntryForm::window, {}},
        {{"2,/a.tif,/b.tif"}, EntryForm::window, {"/a.tif", "/b.tif"}},
        {{"2,/my", "views/a.tif,/b.tif"}, EntryForm::window, {"/my views/a.tif", "/b.tif"}},
        {{"BatchMode,/p/job.ini"}, EntryForm::batch, {}},
        {{"BatchMode,/my", "projects/job.ini"}, EntryForm::batch, {}},
        {{"batchmode,/p/job.ini"}, EntryForm::window, {}},        // compared with case
        {{"BatchMode,/p/job.ini,/x.tif"}, EntryForm::window, {}}, // three tokens
        {{"BatchMode"}, EntryForm::window, {}},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"lenticor"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const ProgramEntry entry = ChooseEntry(static_cast<int>(argv.size()), argv.data());
        const std::string line = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(entry.form, c.form) << line;
        EXPECT_EQ(entry.request.viewPaths, c.views) << line;
        EXPECT_EQ(entry.request.batchMode, c.form == EntryForm::batch) << line;
    }
}

} // namespace
} // namespace lenticor
