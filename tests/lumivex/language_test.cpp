// SPDX-License-Identifier: MIT
// The language library: the built-in English strings, the shipped English and
// German libraries, the version check of string 1 with message 2, and the safe
// replacement of arguments.
#include "io/language.h"
#include "io/string_table.h"
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override {
        unloadLanguageLibrary();
        platform::setProgramDirOverride({});
    }
    // A program folder holding `library` under the language library's name.
    void useLibraryAs(const std::string& library) {
        std::filesystem::copy_file(platform::programDir() / library, folder / kLanguageLibraryName);
        platform::setProgramDirOverride(folder.path());
    }
    TempDir folder;
    ScriptedUi ui;
};

TEST_F(LanguageTest, BuiltInStringsAnswerWithoutALibrary) {
    EXPECT_EQ(LangString(1), "4.3");
    EXPECT_EQ(LangString(220), "Cannot open library %s");
    EXPECT_EQ(LangFormat(220, {"tiflib32.so"}), "Cannot open library tiflib32.so");
    EXPECT_EQ(LangString(106), "TIFF Files  (*.tif)%*.tif%%%%");
    EXPECT_EQ(LangString(99999), "");
    for (std::size_t i = 1; i < std::size(kLangTable); ++i)
        ASSERT_LT(kLangTable[i - 1].id, kLangTable[i].id);
}

TEST_F(LanguageTest, ShippedLibrariesSupplyTheirStrings) {
    struct Case {
        const char* library;
        int id;
        const char* text;
    };
    const Case cases[] = {
        {"Lumivex_lang.so", 229, "Save ERROR!"},
        {"Lumivex_lang_de.so", 229, "Fehler beim Speichern!"},
        {"Lumivex_lang_de.so", 158, "Cannot Proceed!\n\nRGB and CMYK image modes cannot be mixed!"},
    };
    for (const auto& c : cases) {
        TempDir programFolder;
        std::filesystem::copy_file(platform::programDir() / c.library, programFolder / kLanguageLibraryName);
        platform::setProgramDirOverride(programFolder.path());
        ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded) << c.library;
        EXPECT_EQ(LangString(1), "4.3");
        EXPECT_EQ(LangString(c.id), c.text) << c.library;
        unloadLanguageLibrary();
        platform::setProgramDirOverride({});
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LanguageTest, WrongVersionShowsMessage2AndKeepsEnglish) {
    useLibraryAs("Lumivex_lang_mismatch_fixture.so");
    EXPECT_EQ(loadLanguageLibrary(ui), LanguageLoad::Mismatch);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Language file does not match this program or version!\n"
                                   "Using English language default.\n\n" +
                                       (folder / kLanguageLibraryName).string());
    EXPECT_EQ(ui.messages[0].title, "Language file error!");
    EXPECT_EQ(LangString(1), "4.3");
}

TEST_F(LanguageTest, MissingLibraryIsSilent) {
    platform::setProgramDirOverride(folder.path());
    EXPECT_EQ(loadLanguageLibrary(ui), LanguageLoad::Missing);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LanguageTest, ArgumentsReplaceConversionsInOrderAndNothingElse) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* result;
    };
    const std::vector<Case> cases = {
        {"%s\nDo you want to replace it?", {"a.tif"}, "a.tif\nDo you want to replace it?"},
        {"Minimum %g, %d%%", {"2.5", "7"}, "Minimum 2.5, 7%"},
        {"Enhance=%d%c  (%d times)", {"2", "*", "4"}, "Enhance=2*  (4 times)"},
        {"%s and %s", {"one"}, "one and "},
        {"%n %x %", {"unused"}, "%n %x %"},
    };
    for (const auto& c : cases) {
        std::string result;
        switch (c.args.size()) {
        case 1:
            result = substituteArguments(c.format, {c.args[0]});
            break;
        case 2:
            result = substituteArguments(c.format, {c.args[0], c.args[1]});
            break;
        default:
            result = substituteArguments(c.format, {c.args[0], c.args[1], c.args[2]});
            break;
        }
        EXPECT_EQ(result, c.result) << c.format;
    }
}

} // namespace
} // namespace lumivex
