// SPDX-License-Identifier: MIT
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/shared_library.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(Paths, ProgramFileFallsBackToUserFolderWhenProgramFolderIsReadOnly) {
    const auto root = fs::temp_directory_path() / ("paths_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "prog");
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    platform::setProgramDirOverride(root / "prog");
    EXPECT_EQ(platform::programFile("Ridgecal", "Ridgecal.ini", false), root / "prog" / "Ridgecal.ini");

    if (::geteuid() != 0) { // root writes everywhere, so the read-only case needs a normal user
        ::chmod((root / "prog").c_str(), 0555);
        EXPECT_EQ(platform::programFile("Ridgecal", "Ridgecal.ini", false),
                  root / "config" / "Quillon" / "Ridgecal" / "Ridgecal.ini");
        ::chmod((root / "prog").c_str(), 0755);
    }
    platform::setProgramDirOverride({});
    fs::remove_all(root);
}

// An installed tree is writable by root and by whoever installed into a prefix of their
// own; its marker still sends every written file to the per-user folder, while a file
// shipped beside the programs is read until the person has a copy of their own.
TEST(Paths, ProgramFileOfAnInstalledTreeIsPerUserEvenWhenTheFolderIsWritable) {
    const auto root = fs::temp_directory_path() / ("paths_installed_test_" + std::to_string(::getpid()));
    const auto program = root / "usr" / "lib" / "suite";
    const auto perUser = root / "config" / "Quillon" / "Lumivex";
    fs::create_directories(program);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    platform::setProgramDirOverride(program);
    EXPECT_FALSE(platform::runsFromInstalledTree());
    std::ofstream(program / platform::kInstalledTreeMarker) << "installed\n";
    std::ofstream(program / "USER.cfg") << "shipped";
    EXPECT_TRUE(platform::runsFromInstalledTree());

    struct Case {
        const char* file;
        bool forReading;
        bool perUserCopy;
        fs::path expected;
    };
    const Case cases[] = {
        {"USER.cfg", false, false, perUser / "USER.cfg"}, // writing never goes beside the programs
        {"USER.cfg", true, false, program / "USER.cfg"},  // the shipped copy is read until...
        {"USER.cfg", true, true, perUser / "USER.cfg"},   // ...the person has one
        {"HIST.dat", true, false, perUser / "HIST.dat"},  // nothing shipped: the per-user path
    };
    for (const Case& c : cases) {
        fs::remove_all(perUser);
        if (c.perUserCopy) {
            fs::create_directories(perUser);
            std::ofstream(perUser / c.file) << "mine";
        }
        EXPECT_EQ(platform::programFile("Lumivex", c.file, c.forReading), c.expected)
            << c.file << (c.forReading ? " read" : " written") << (c.perUserCopy ? " with a copy" : "");
    }
    platform::setProgramDirOverride({});
    fs::remove_all(root);
}

TEST(SettingsStore, KeepsValuesAcrossInstances) {
    const auto file = fs::temp_directory_path() / ("store_" + std::to_string(::getpid()) + ".ini");
    {
        platform::SettingsStore store(file);
        EXPECT_EQ(store.getInt("Settings", "TIFF Compression", 5), 5);
        ASSERT_TRUE(store.setInt("Settings", "TIFF Compression", 7));
    }
    EXPECT_EQ(platform::SettingsStore(file).getInt("Settings", "TIFF Compression", 5), 7);
    fs::remove(file);
}

TEST(SharedLibrary, OpensByBareNameAndFindsSymbols) {
    const auto libc = platform::SharedLibrary::open("libc.so.6");
    ASSERT_TRUE(libc);
    EXPECT_NE(libc.symbol("strlen"), nullptr);
    EXPECT_EQ(libc.symbol("no_such_symbol_here"), nullptr);
    const auto missing = platform::SharedLibrary::open("no-such-library.so");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().empty());
    EXPECT_FALSE(platform::SharedLibrary::open("../escape.so")); // names only, never paths
}
