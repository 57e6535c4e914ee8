// SPDX-License-Identifier: MIT
// The result kept between runs: what discards it and what does not.
#include "engine/run_result.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lumivex {
namespace {

// A finished in-memory run: Save and Print enabled.
RunResult finishedRun() {
    // finishedRun gives a 4 x 2, 24-bit output held in memory with Save and Print both on. The
    // kept cases check the width of 4 to show that this very result survived.
    RunResult result;
    result.output.create(4, 2, 24);
    result.outputInMemory = true;
    result.saveEnabled = result.printEnabled = true;
    return result;
}

TEST(ResultHolderTest, ListAndSelectionChangesDiscardTheResult) {
    struct Case {
        std::string what;
        std::function<void(ResultHolder&)> after;
        bool kept;
    };
    // Each case keeps a run that left entry 2 selected and then applies one event. Only a single
    // selection of that same entry 2 keeps Save, Print and the result. Selecting another entry,
    // changing the list, or a second selection after the refresh discards all three.
    const std::vector<Case> cases = {
        {"nothing happens", [](ResultHolder&) {}, true},
        {"the refresh right after Process selects the entry the run left",
         [](ResultHolder& holder) { holder.selectionChanged(2); }, true},
        {"another entry is selected", [](ResultHolder& holder) { holder.selectionChanged(0); }, false},
        {"the list changes", [](ResultHolder& holder) { holder.listChanged(); }, false},
        {"the refresh, then another entry",
         [](ResultHolder& holder) {
             holder.selectionChanged(2);
             holder.selectionChanged(1);
         },
         false},
    };
    for (const Case& c : cases) {
        // A fresh holder for each case keeps one case's discard from leaking into the next.
        ResultHolder holder;
        holder.keep(finishedRun(), 2);
        c.after(holder);
        EXPECT_EQ(holder.saveEnabled(), c.kept) << c.what;
        EXPECT_EQ(holder.printEnabled(), c.kept) << c.what;
        EXPECT_EQ(holder.result() != nullptr, c.kept) << c.what;
        if (c.kept) {
            EXPECT_EQ(holder.result()->output.width, 4) << c.what;
        }
    }
}

TEST(ResultHolderTest, TheNextRunReplacesTheResult) {
    // An empty holder offers no Save and no result.
    ResultHolder holder;
    EXPECT_FALSE(holder.saveEnabled());
    EXPECT_EQ(holder.result(), nullptr);
    holder.keep(finishedRun(), 0);
    RunResult written;
    written.writtenPath = "/tmp/print.tif";
    written.printEnabled = true; // a streamed run: Print reloads the file, Save has nothing
    // Keeping a second run replaces the first outright. Nothing of the in-memory result, such as
    // its Save, carries over.
    holder.keep(std::move(written), 0);
    EXPECT_FALSE(holder.saveEnabled());
    EXPECT_TRUE(holder.printEnabled());
    EXPECT_FALSE(holder.result()->outputInMemory);
    // A default RunResult has Print off, so keeping it turns Print off as well.
    holder.keep(RunResult{}, 0); // a failed run
    EXPECT_FALSE(holder.printEnabled());
}

} // namespace
} // namespace lumivex
