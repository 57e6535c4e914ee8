// SPDX-License-Identifier: MIT
// The language library: the built-in English strings and dialog texts, the shipped
// English and German libraries with the English fallback per text, the version check
// of string 1 with message 2, labels that follow the unit and mode, the soundness of
// both tables, and the safe replacement of arguments.
#include "io/dialog_texts.h"
#include "io/language.h"
#include "io/string_table.h"
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

// Fixture shared by every test here: it provides a scratch program folder and a scripted UI that
// records the messages shown to the user.
class LanguageTest : public ::testing::Test {
protected:
    // The loaded library and the program-folder override are process-wide state. Resetting both
    // after each test means the next test starts from the built-in English texts and the real
    // program folder.
    void TearDown() override {
        unloadLanguageLibrary();
        platform::setProgramDirOverride({});
    }
    // A program folder holding `library` under the language library's name.
    void useLibraryAs(const std::string& library) {
        // This reads platform::programDir() before the override is set, so the library is copied
        // from the real program folder. Setting the override first would make the source path
        // point into the empty scratch folder.
        std::filesystem::copy_file(platform::programDir() / library, folder / kLanguageLibraryName);
        platform::setProgramDirOverride(folder.path());
    }
    // Temporary folder that stands in for the program folder; useLibraryAs and
    // MissingLibraryIsSilent point the override at it.
    TempDir folder;
    // Records every message the loader shows; tests inspect ui.messages for count, text and title.
    ScriptedUi ui;
};

TEST_F(LanguageTest, BuiltInStringsAnswerWithoutALibrary) {
    EXPECT_EQ(LangString(1), "4.3");
    EXPECT_EQ(LangString(220), "Cannot open library %s");
    // LangFormat looks up string 220 and replaces its %s with the one argument.
    EXPECT_EQ(LangFormat(220, {"tiflib32.so"}), "Cannot open library tiflib32.so");
    EXPECT_EQ(LangString(106), "TIFF Files  (*.tif)%*.tif%%%%");
    // An id with no entry yields an empty string rather than failing.
    EXPECT_EQ(LangString(99999), "");
    // Adjacent ids must strictly increase, so both an out-of-order entry and a duplicate id fail
    // here.
    for (std::size_t i = 1; i < std::size(kLangTable); ++i)
        ASSERT_LT(kLangTable[i - 1].id, kLangTable[i].id);
}

struct CaptionCase {
    int dialog;
    int control;
    const char* caption;
};

// Takes the array by reference so N is deduced and no size has to be passed. Each failure names
// its dialog/control pair.
template <std::size_t N> void expectCaptions(const CaptionCase (&cases)[N]) {
    for (const CaptionCase& c : cases)
        EXPECT_EQ(DialogText(c.dialog, c.control), c.caption) << c.dialog << "/" << c.control;
}

// The cases walk the lookup order: a dialog's own row first, then the dialog it shares captions
// with, then the controls common to every dialog (1 OK, 2 Cancel). An unknown dialog or control
// gives "".
TEST_F(LanguageTest, BuiltInDialogTextsAnswerWithoutALibrary) {
    const CaptionCase cases[] = {
        {102, 0, "Vexel!"},
        {102, 1001, "&Add"},
        {134, 1023, "&Quick Crop (Crop Images to Ouptut size)"},
        {142, 0, "Process Calculator"},      // shared with 133
        {142, 1039, "&Barriers (bpi)"},      // its own over 133's
        {145, 1114, "&Generate View Files"}, // its own over 132's "Alignment &Marks"
        {145, 1021, "&Crop Input Images"},   // shared with 132
        {132, 1, "OK"},                      // common to every dialog
        {187, 2, "&Cancel"},                 // its own over the common "Cancel"
        {133, 1, "&Done"},
        {140, kIdStatusLine, "Saving file %s."},
        {102, 9999, ""},
        {9999, 1, ""}, // no such dialog: not even the common OK
    };
    expectCaptions(cases);
    EXPECT_EQ(MenuText(141, 32787), "None");
    EXPECT_EQ(MenuText(141, kMenuRecentProjects), "&Recent Projects");
    // Menu 141 and dialog 141 are separate resources, so a dialog control id finds nothing in the
    // menu.
    EXPECT_EQ(MenuText(141, 1001), "") << "menu 141 is not dialog 141";
}

TEST_F(LanguageTest, GermanCaptionsShowAndEnglishFillsTheirGaps) {
    useLibraryAs("Lumivex_lang_de.so");
    // ASSERT rather than EXPECT, since every check below is meaningless if the German library did
    // not load.
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    const CaptionCase cases[] = {
        {102, 1001, "&Hinzufügen"},
        {132, 1009, "Hori&zontal"},              // no German words: English
        {142, 0, "Verarbeitungsrechner"},        // shared with 133, in German
        {167, 1124, "&Maskendatei (-mask.tif)"}, // shared with 150
        {132, 2, "Abbrechen"},                   // common Cancel
        {132, 1, "OK"},                          // common OK, English in both
        {147, 1004, "ANSICHT %d"},
        {152, 1138, "1 LPI"},
    };
    expectCaptions(cases);
    EXPECT_EQ(MenuText(141, 32781), "Zur Barriere");
    EXPECT_EQ(MenuText(141, 32787), "Keine");
    EXPECT_EQ(LangString(183), "&Über %s");
    // String 8 has no German text, so the English text shows even with the German library loaded.
    EXPECT_EQ(LangString(8), "ERROR! Unable to intialize window classes!") << "no German words: English";
}

TEST_F(LanguageTest, LabelsFollowTheUnitAndTheMode) {
    struct Case {
        int dialog;
        int control;
        LabelWording wording; // centimetres, line screen per inch, barrier
        const char* label;
    };
    // Lengths change only with centimetres. Line-screen labels read per cm only when centimetres
    // is set and lineScreenPerInch is not, e.g. {true, true, false} keeps "(lpi)". The barrier
    // flag swaps "Line Screen" for "Barriers" and "Interlace" for "Barrier".
    const Case cases[] = {
        {132, 1001, {false, false, false}, "&Width (inches):"},
        {132, 1001, {true, false, false}, "&Width (cm):"},
        {132, 1001, {true, true, false}, "&Width (cm):"}, // lengths ignore the lpi option
        {132, 1000, {false, false, false}, "&Line Screen (lpi):"},
        {132, 1000, {true, false, false}, "&Line Screen (lpcm):"},
        {132, 1000, {true, true, false}, "&Line Screen (lpi):"},
        {132, 1000, {false, false, true}, "&Barriers (bpi):"},
        {132, 1000, {true, false, true}, "&Barriers (bpcm):"},
        {132, 1000, {true, true, true}, "&Barriers (bpi):"},
        {145, 1000, {true, false, true}, "&Barriers (bpcm):"}, // shared with 132
        {145, 1110, {true, false, false}, "&Forward (cm):"},
        {145, 1111, {true, false, false}, "&Rear (cm):"},
        {142, 1037, {true, false, true}, "&Width (cm):"}, // shared with 133
        {142, 1039, {true, false, true}, "&Barriers (bpcm)"},
        {142, 1061, {true, false, true}, "B&lack (cm):"},
        {141, 1035, {true, false, true}, "&Barriers (bpcm):"},
        {141, 1035, {true, true, true}, "&Barriers (bpi):"},
        {137, 1176, {true, false, false}, "&Resample ppcm:"},
        {152, 1140, {true, false, false}, "0.01 LPCM"},
        {152, 1109, {true, false, false}, "Width (cm):"},
        {152, 1159, {true, false, false}, "&Height of Strips (cm):"},
        {163, 1188, {true, false, false}, "Height (cm):"},
        {132, kIdDirectionGroup, {true, false, false}, "Interlace Direction"},
        {132, kIdDirectionGroup, {false, false, true}, "Barrier Direction"},
        {132, 1114, {true, false, true}, "Alignment &Marks"}, // not a unit label
    };
    // The failure message prints all three wording flags so the failing combination can be read
    // off directly.
    for (const Case& c : cases)
        EXPECT_EQ(DialogText(c.dialog, c.control, c.wording), c.label)
            << c.dialog << "/" << c.control << " cm " << c.wording.centimetres << " lpi "
            << c.wording.lineScreenPerInch << " barrier " << c.wording.barrier;

    // The same unit switching applies to translated captions once the German library is loaded.
    useLibraryAs("Lumivex_lang_de.so");
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    EXPECT_EQ(DialogText(132, 1001, {true, false, false}), "&Breite (cm):");
    EXPECT_EQ(DialogText(132, 1001, {false, false, false}), "&Breite (Zoll):");
}

// The conversions of a format in order ("%s", "%d", ...), which a translation must keep.
std::string conversionsOf(const char* text) {
    // Collects the conversion letters in order, e.g. "Minimum %g, %d%%" gives "gd".
    std::string found;
    for (const char* c = text; *c; ++c)
        if (*c == '%' && c[1]) {
            // Only s, d, g, c and f are recorded. Other letters after '%' are consumed but leave
            // no trace.
            if (std::strchr("sdgcf", c[1])) found += c[1];
            ++c;
        }
    return found;
}

TEST_F(LanguageTest, EveryTextHasEnglishAndItsGermanKeepsConversionsAndAccelerators) {
    auto check = [](const char* english, const char* german, const std::string& where) {
        // A failed ASSERT inside the lambda returns from the lambda only, so checking moves on to
        // the next entry.
        ASSERT_TRUE(english && *english) << where << " has no English";
        // A null German text means the entry has no translation and English is used, so there is
        // nothing more to compare.
        if (!german) return;
        EXPECT_NE(*german, '\0') << where;
        // Comparing the sequences catches a dropped, added or reordered conversion, any of which
        // would misplace the arguments.
        EXPECT_EQ(conversionsOf(german), conversionsOf(english)) << where << ": " << german;
        // Only the presence of an accelerator marker is compared, not its position or how many
        // there are.
        EXPECT_EQ(std::strchr(german, '&') != nullptr, std::strchr(english, '&') != nullptr)
            << where << ": " << german;
    };
    for (const auto& entry : kLangTable)
        check(entry.english, entry.german, "string " + std::to_string(entry.id));
    for (const auto& row : kDialogTexts)
        check(row.english, row.german,
              (row.resource == TextResource::Menu ? "menu " : "dialog ") + std::to_string(row.resourceId) +
                  " control " + std::to_string(row.control));
}

// Control 0 holds a dialog's title. Every listed dialog, menu command and pop-up must resolve to a
// non-empty caption.
TEST_F(LanguageTest, EveryDialogAndMenuCommandHasItsCaption) {
    const int dialogs[] = {102, 129, 131, 132, 133, 134, 137, 139, 140, 141, 142,
                           145, 147, 150, 151, 152, 153, 156, 157, 158, 159, 162,
                           163, 164, 165, 166, 167, 168, 169, 171, 187, 199, 212};
    for (const int dialog : dialogs)
        EXPECT_NE(DialogText(dialog, 0), "") << "dialog " << dialog << " has no title";
    const int commands[] = {32771, 32772, 32773, 32774, 32775, 32776, 32778, 32779,
                            32780, 32781, 32782, 32783, 32784, 32785, 32786, 32787};
    for (const int command : commands)
        EXPECT_NE(MenuText(141, command), "") << "command " << command;
    for (const int popup : {kMenuProject, kMenuRecentProjects, kMenuTools, kMenuMode, kMenuHelp})
        EXPECT_NE(MenuText(141, popup), "") << "pop-up " << popup;
}

TEST_F(LanguageTest, SharingAndUnitLabelsNameRealRows) {
    std::set<int> dialogsWithRows;
    for (const auto& row : kDialogTexts)
        if (row.resource == TextResource::Dialog) dialogsWithRows.insert(row.resourceId);
    for (const SharedCaptions& shared : kSharedCaptions) {
        EXPECT_TRUE(dialogsWithRows.count(shared.dialog)) << shared.dialog;
        EXPECT_TRUE(dialogsWithRows.count(shared.takesFrom)) << shared.takesFrom;
        // A dialog that others take captions from must itself take from none, so sharing is only
        // ever one level deep.
        EXPECT_EQ(sharedCaptionsOf(shared.takesFrom), 0) << "sharing does not chain: " << shared.takesFrom;
    }
    for (const UnitLabel& label : kUnitLabels) {
        EXPECT_TRUE(findDialogTextRow(TextResource::Dialog, label.dialog, label.control))
            << label.dialog << "/" << label.control << " has no caption to replace";
        // An id of 0 means the label has no such alternative wording. Any other id must name an
        // entry in the string table.
        for (const int id : {label.flipCm, label.barrierInch, label.barrierCm})
            EXPECT_TRUE(id == 0 || findLangEntry(id))
                << label.dialog << "/" << label.control << " string " << id;
    }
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
        // Each case gets a fresh program folder, because copy_file would fail if the target name
        // already existed.
        TempDir programFolder;
        std::filesystem::copy_file(platform::programDir() / c.library, programFolder / kLanguageLibraryName);
        platform::setProgramDirOverride(programFolder.path());
        ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded) << c.library;
        // String 1 must read "4.3" in each shipped library.
        EXPECT_EQ(LangString(1), "4.3");
        EXPECT_EQ(LangString(c.id), c.text) << c.library;
        // Reset inside the loop, because TearDown runs only once, after all the cases.
        unloadLanguageLibrary();
        platform::setProgramDirOverride({});
    }
    // A successful load shows no message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LanguageTest, WrongVersionShowsMessage2AndKeepsEnglishEverywhere) {
    useLibraryAs("Lumivex_lang_mismatch_fixture.so");
    EXPECT_EQ(loadLanguageLibrary(ui), LanguageLoad::Mismatch);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message ends with the full path of the refused library.
    EXPECT_EQ(ui.messages[0].text, "Language file does not match this program or version!\n"
                                   "Using English language default.\n\n" +
                                       (folder / kLanguageLibraryName).string());
    EXPECT_EQ(ui.messages[0].title, "Language file error!");
    EXPECT_EQ(LangString(1), "4.3");
    // The refused library is German: none of its words may show.
    EXPECT_EQ(LangString(229), "Save ERROR!");
    EXPECT_EQ(DialogText(102, 1001), "&Add");
    EXPECT_EQ(MenuText(141, kMenuProject), "&Project");
}

TEST_F(LanguageTest, MissingLibraryIsSilent) {
    // The scratch folder is still empty, so no language library is found and no message is shown.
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
    // Cases: "%%" yields a single '%'. A conversion with no argument left becomes empty. Unknown
    // conversions and a trailing lone '%' are copied unchanged.
    const std::vector<Case> cases = {
        {"%s\nDo you want to replace it?", {"a.tif"}, "a.tif\nDo you want to replace it?"},
        {"Minimum %g, %d%%", {"2.5", "7"}, "Minimum 2.5, 7%"},
        {"Enhance=%d%c  (%d times)", {"2", "*", "4"}, "Enhance=2*  (4 times)"},
        {"%s and %s", {"one"}, "one and "},
        {"%n %x %", {"unused"}, "%n %x %"},
    };
    for (const auto& c : cases) {
        std::string result;
        // Builds the braced argument list with the case's own count. The default branch assumes
        // three arguments, the only other size in the table.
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
