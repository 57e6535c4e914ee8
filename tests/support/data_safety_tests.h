// SPDX-License-Identifier: MIT
// The data-safety tests every program runs, as one typed test suite. A program's test
// file defines a setup type and instantiates the suite with it:
//   static Scenario make(const fs::path& work, const fs::path& logs)
//     writes the inputs into `work` (which any user may write) and returns the scenario,
//     its output under `work`, alone in a folder of its own;
//   static Command spoiled(const fs::path& work, Scenario& scenario)
//     the large run made to fail on bad input (files spoiled or a bad option), with the
//     scenario's failure message set to what it says then.
#pragma once

#include "data_safety.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace data_safety {

template <typename Setup> class DataSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenario = Setup::make(work.path(), logs.path());
        writeOldOutput(scenario.target, scenario.oldOutput);
    }

    suite_testing::TempFolder work{"data-safety", true};
    suite_testing::TempFolder logs{"data-safety-log"};
    Scenario scenario;
};

TYPED_TEST_SUITE_P(DataSafetyTest);

TYPED_TEST_P(DataSafetyTest, BadInputKeepsTheOldOutput) {
    const Command spoiled = TypeParam::spoiled(this->work.path(), this->scenario);
    EXPECT_EQ(failedRunReport(this->scenario, run(spoiled, this->scenario.logs)), "");
}

TYPED_TEST_P(DataSafetyTest, FolderUnwritableBeforeTheRunKeepsTheOldOutput) {
    std::string skipReason;
    const auto report = closedBeforeRunReport(this->scenario, skipReason);
    if (!report) GTEST_SKIP() << skipReason;
    EXPECT_EQ(*report, "");
}

TYPED_TEST_P(DataSafetyTest, FolderMadeUnwritableMidWriteKeepsTheOldOutput) {
    std::string skipReason;
    const auto report = closedFolderReport(this->scenario, skipReason);
    if (!report) GTEST_SKIP() << skipReason;
    EXPECT_EQ(*report, "");
}

TYPED_TEST_P(DataSafetyTest, KillMidWriteKeepsTheOldOutputAndTheNextRunRemovesTheRest) {
    EXPECT_EQ(killMidWriteReport(this->scenario, this->scenario.killAfterBytes), "");
}

TYPED_TEST_P(DataSafetyTest, FullFileSystemKeepsTheOldOutput) {
    std::string skipReason;
    const auto report = fullFileSystemReport(this->scenario, this->scenario.fileSystemBytes, skipReason);
    if (!report) GTEST_SKIP() << skipReason;
    EXPECT_EQ(*report, "");
}

REGISTER_TYPED_TEST_SUITE_P(DataSafetyTest, BadInputKeepsTheOldOutput,
                            FolderUnwritableBeforeTheRunKeepsTheOldOutput,
                            FolderMadeUnwritableMidWriteKeepsTheOldOutput,
                            KillMidWriteKeepsTheOldOutputAndTheNextRunRemovesTheRest,
                            FullFileSystemKeepsTheOldOutput);

/// Makes the folders `names` under `work`, writable by any user.
inline void makeFolders(const fs::path& work, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        fs::create_directories(work / name);
        ::chmod((work / name).c_str(), 0777);
    }
}

/// A program built beside the running test.
inline fs::path builtProgram(const std::string& name) {
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

} // namespace data_safety
