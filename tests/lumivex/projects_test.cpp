// SPDX-License-Identifier: MIT
// Project files, the options file, recent projects and the shell association:
// byte layout and byte-identical round trips, ":*:" names, every failure message,
// the missing-file choices, the full list, and the desktop files.
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "project/options_file.h"
#include "project/project_file.h"
#include "project/session.h"
#include "project/settings_check.h"
#include "project/shell_association.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

// storedEntryName turns a name under the project's folder into ":*:" plus the rest of the path.
// The table shows the folder is compared without case ("/WORK/Img" counts as under "/work"), while
// the rest keeps its own spelling. The match must end at a whole folder, so "/workshop" is not
// under "/work". Names holding ".." stay absolute. A name that is no path, such as the separator
// text, passes through unchanged.
TEST(ProjectNames, FilesUnderTheProjectFolderAreStoredRelative) {
    struct Case {
        const char* name;
        const char* project;
        const char* stored;
    };
    // Worked case: for project "/work/job.fpf" the folder is "/work", so "/work/img/a.tif" is
    // stored as ":*:img/a.tif". The project's extension (.fpf or .f3d) makes no difference.
    const Case cases[] = {
        {"/work/img/a.tif", "/work/job.fpf", ":*:img/a.tif"},
        {"/WORK/Img/a.tif", "/work/job.fpf", ":*:Img/a.tif"},
        {"/work/a.tif", "/work/job.f3d", ":*:a.tif"},
        {"/workshop/a.tif", "/work/job.fpf", "/workshop/a.tif"},
        {"/other/a.tif", "/work/job.fpf", "/other/a.tif"},
        {"/work/../etc/a.tif", "/work/job.fpf", "/work/../etc/a.tif"},
        {"/work/img/../../a.tif", "/work/job.fpf", "/work/img/../../a.tif"},
        {"*** New 3D Image ***", "/work/job.f3d", "*** New 3D Image ***"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storedEntryName(c.name, c.project), c.stored) << c.name;
        // Round trip check: whatever storedEntryName writes, resolvedEntryName against the same
        // project must give a non-empty name, so no saved entry is lost on reading.
        EXPECT_FALSE(resolvedEntryName(storedEntryName(c.name, c.project), c.project).empty())
            << c.name << ": every stored name reads back";
    }
}

// resolvedEntryName joins a ":*:" name to the project's folder. It turns backslashes into slashes
// and folds "..", but it returns an empty string whenever the result would leave the folder. An
// absolute path after the prefix, or a bare prefix, also gives an empty string. Names without the
// prefix come back unchanged.
TEST(ProjectNames, RelativeNamesResolveInsideTheProjectFolderOnly) {
    struct Case {
        const char* stored;
        const char* resolved;
    };
    // Worked cases with folder "/p": ":*:img/../b.tif" folds to "/p/b.tif", which stays inside.
    // ":*:img/../../x.tif" climbs one level above "/p", so it is refused with "".
    const Case cases[] = {
        {":*:img\\a.tif", "/p/img/a.tif"},
        {":*:img/a.tif", "/p/img/a.tif"},
        {":*:img/../b.tif", "/p/b.tif"},
        {":*:../etc/passwd", ""},
        {":*:img/../../x.tif", ""},
        {":*:/etc/passwd", ""},
        {":*:", ""},
        {"/elsewhere/a.tif", "/elsewhere/a.tif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolvedEntryName(c.stored, "/p/job.fpf"), c.resolved) << c.stored;
}

// The fixture writes four 4×4 24-bit PNGs under a temporary "img" folder, so the pictures named by
// sampleList exist and ask no missing-file question. The scripted UI records every message, choice
// and dialog, and gives the scripted answers back.
class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the first FreeImage_Save of the fixture.
        platform::installFreeImageMessageHandler();
        std::filesystem::create_directories(dir / "img");
        for (const char* name : {"img/a.png", "img/b.png", "img/f1.png", "img/f2.png"})
            FreeImage_Save(FIF_PNG, testing::patternBitmap(4, 4, 24).get(), (dir / name).c_str(), 0);
    }

    // Builds the four-entry list used by most tests. The first entry is a picture with every
    // per-entry field set away from zero. Then come a separator, an animation object with two
    // frames, and "/outside/b.png". That last file does not exist, so loading the list raises one
    // missing-file choice.
    std::vector<ImageEntry> sampleList() {
        std::vector<ImageEntry> list;
        list.emplace_back((dir / "img/a.png").string());
        list.back().transparencyMode = 3;
        list.back().keyColor = 0x00FF00;
        list.back().depth = 650;
        list.back().depthEdited = 1;
        list.back().invertTransparency = 1;
        list.back().depthMode = 2;
        list.back().zeroLock = 1;
        list.back().scaledDepth = 1;
        list.back().scaledDepthBack = 100;
        list.back().scaledDepthForward = 900;
        list.back().fillColor = 0x112233;
        list.back().variation = 1;
        list.back().variableTransparency = 1;
        list.emplace_back("*** New 3D Image ***");
        ImageEntry animation("/// 3D Animation Object (double click to expand) ///");
        animation.identify();
        animation.layers.emplace_back((dir / "img/f1.png").string());
        animation.layers.emplace_back((dir / "img/f2.png").string());
        animation.layers[1].depth = 300;
        // layerCount is set by hand to match the two layers added above. The writer emits one
        // frame record per layer after the object's own record.
        animation.layerCount = 2;
        list.push_back(std::move(animation));
        list.emplace_back("/outside/b.png");
        return list;
    }

    TempDir dir;
    ScriptedUi ui;
};

// Layout: a 1184-byte settings record, a 4-byte entry count, then 792-byte entry records, with an
// animation's frame records right after it. Four entries plus two frames make six records: 1184 +
// 4 + 4752 = 5940 bytes.
TEST_F(ProjectFileTest, BytesFollowTheRecordLayout) {
    SettingsRecord settings = SettingsRecord::defaults();
    const std::string bytes = projectBytes(settings, sampleList(), 7, dir / "job.f3d");
    // settings, count, 4 entry records and 2 frame records
    ASSERT_EQ(bytes.size(), 1184u + 4u + 6u * 792u);
    std::int32_t count, selected;
    std::memcpy(&count, bytes.data() + 1184, 4);
    // The selected index sits inside the settings record at offset 676. Asked for 7 with only four
    // entries, the writer stores 3, the last index.
    std::memcpy(&selected, bytes.data() + 676, 4);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(selected, 3) << "the selection is limited to the last entry";
    ProjectEntryRecord first;
    // The first entry record starts after the settings and the count: 1184 + 4 = 1188.
    std::memcpy(&first, bytes.data() + 1188, sizeof first);
    EXPECT_STREQ(first.name, ":*:img/a.png");
    EXPECT_EQ(first.transparencyMode, 3);
    EXPECT_EQ(first.keyColor, 0x00FF00u);
    EXPECT_EQ(first.depth, 650);
    EXPECT_EQ(first.depthMode, 2);
    EXPECT_EQ(first.fillColor, 0x112233u);
    EXPECT_EQ(first.frameCount, 0);
    ProjectEntryRecord animation, frame2, last;
    // Record order: the picture is 0, the separator 1, the animation 2, its frames 3 and 4, and
    // "/outside/b.png" 5. So the second frame sits at 1188 + 4·792.
    std::memcpy(&animation, bytes.data() + 1188 + 2 * 792, sizeof animation);
    std::memcpy(&frame2, bytes.data() + 1188 + 4 * 792, sizeof frame2);
    std::memcpy(&last, bytes.data() + 1188 + 5 * 792, sizeof last);
    EXPECT_EQ(animation.frameCount, 2);
    EXPECT_STREQ(frame2.name, ":*:img/f2.png") << "frames follow their object";
    EXPECT_EQ(frame2.depth, 300);
    EXPECT_STREQ(last.name, "/outside/b.png");
    // Every byte from offset 560 to the end of the last 792-byte record must be zero. Leftover
    // bytes there would also break the byte-identical round trip tested next.
    for (std::size_t i = 560; i < 792; ++i)
        ASSERT_EQ(bytes[1188 + i], 0);
}

// Save, load, then save the loaded data under a second name in the same folder. Both files must be
// byte for byte equal. Because the folder is the same, the relative ":*:" names come out the same.
TEST_F(ProjectFileTest, SavedProjectReadsBackAndSavesByteIdentical) {
    SettingsRecord working = SettingsRecord::defaults();
    working.lineScreen = 60;
    const auto first = dir / "job.f3d";
    ASSERT_TRUE(saveProject(first, working, sampleList(), 2, ui));
    // saveProject also writes the selected index back into the settings it was given.
    EXPECT_EQ(working.selectedEntry, 2);
    ui.choiceAnswers = {1}; // "/outside/b.png" is missing: load it anyway
    auto loaded = loadProject(first, ui);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->entries.size(), 4u);
    // On reading, ":*:img/a.png" is resolved back to the absolute path inside the temporary
    // folder.
    EXPECT_EQ(loaded->entries[0].name, (dir / "img/a.png").string());
    EXPECT_EQ(loaded->entries[0].depth, 650);
    // fillSet was never set in sampleList, yet after reading it is 1 for the first entry.
    EXPECT_EQ(loaded->entries[0].fillSet, 1);
    EXPECT_EQ(loaded->entries[1].kind, kKindSeparator);
    EXPECT_EQ(loaded->entries[2].layerCount, 2);
    EXPECT_EQ(loaded->entries[2].layers[1].name, (dir / "img/f2.png").string());
    EXPECT_EQ(loaded->selected, 2);
    EXPECT_EQ(loaded->settings.lineScreen, 60.0);
    // Only the absent "/outside/b.png" was asked about. Its choice is titled "Cannot Find File!"
    // and shows the stored name.
    ASSERT_EQ(ui.choices.size(), 1u);
    EXPECT_EQ(ui.choices[0].title, "Cannot Find File!");
    EXPECT_EQ(ui.choices[0].text, "/outside/b.png");
    const auto second = dir / "again.f3d";
    ASSERT_TRUE(saveProject(second, loaded->settings, loaded->entries, loaded->selected, ui));
    EXPECT_EQ(testing::readBytes(second), testing::readBytes(first));
    // Neither save nor load raised an error message along the way.
    EXPECT_TRUE(ui.messages.empty());
}

// Four damaged copies of a good project, each giving exactly one message titled "Error opening
// project". Three of them are refused outright. The fourth keeps what was fully read.
TEST_F(ProjectFileTest, BrokenFilesGiveTheirMessages) {
    const std::string good = projectBytes(SettingsRecord::defaults(), sampleList(), 0, dir / "x.fpf");
    std::string wrongSignature = good;
    wrongSignature[0] = 0;
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
        bool loads;
        std::size_t entries;
    };
    const Case cases[] = {
        {"short.fpf", good.substr(0, 100), "Unable to open project file %s!\nError reading file!", false, 0},
        {"nocount.fpf", good.substr(0, 1186), "Unable to open project file %s!\nError reading file!", false,
         0},
        {"signature.fpf", wrongSignature,
         "Unable to open project file %s!\nThis is not a project file for this program or version!", false,
         0},
        {"cut.fpf", good.substr(0, 1188 + 792 + 100), "Unable to open project file %s!\nError reading file!",
         true, 1},
    };
    for (const auto& c : cases) {
        ScriptedUi caseUi;
        const auto path = dir / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        const auto loaded = loadProject(path, caseUi);
        EXPECT_EQ(loaded.has_value(), c.loads) << c.name;
        if (loaded) {
            EXPECT_EQ(loaded->entries.size(), c.entries) << c.name;
        }
        ASSERT_EQ(caseUi.messages.size(), 1u) << c.name;
        std::string expected = c.message;
        // The expected text is the message template with "%s" replaced by the project's path.
        expected.replace(expected.find("%s"), 2, path.string());
        EXPECT_EQ(caseUi.messages[0].text, expected);
        EXPECT_EQ(caseUi.messages[0].title, "Error opening project");
    }
    // A file that does not exist fails at opening rather than at reading.
    ScriptedUi missingUi;
    EXPECT_FALSE(loadProject(dir / "missing.fpf", missingUi));
    ASSERT_EQ(missingUi.messages.size(), 1u);
    EXPECT_EQ(missingUi.messages[0].text,
              "Unable to open project file " + (dir / "missing.fpf").string() + "!\nError opening file!");
}

// Builds a zeroed 792-byte entry record. The name is copied up to the field's size, and frames
// goes into frameCount. With terminate false the whole name field is filled with 'n' and no
// terminating NUL, to check that the reader bounds the name.
std::string recordBytes(const std::string& name, std::int32_t frames = 0, bool terminate = true) {
    ProjectEntryRecord record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name));
    if (!terminate) std::memset(record.name, 'n', sizeof record.name);
    record.frameCount = frames;
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Default settings, then the raw count, then the records as given. The count need not agree with
// how many records follow, which the hostile-count cases rely on.
std::string projectWith(std::int32_t count, const std::string& records) {
    const SettingsRecord settings = SettingsRecord::defaults();
    std::string bytes(reinterpret_cast<const char*>(&settings), sizeof settings);
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    return bytes + records;
}

// 400 separator records exceed the list's capacity. Reading stops quietly at kFileListCapacity
// entries, with no message and no missing-file questions.
TEST_F(ProjectFileTest, LoadingStopsWhenTheListIsFullAndSurvivesHostileCounts) {
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += recordBytes("*** New 3D Image ***");
    const auto full = dir / "full.f3d";
    std::ofstream(full, std::ios::binary) << projectWith(400, many);
    const auto loaded = loadProject(full, ui);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->entries.size(), static_cast<std::size_t>(kFileListCapacity));
    EXPECT_TRUE(ui.messages.empty());

    const auto hostile = dir / "hostile.f3d";
    // The count claims two billion entries, and the second record claims a billion frames. The
    // file ends after two records, so loading keeps the two entries, gives the animation no
    // layers, and reports one message instead of reserving or looping on the counts.
    std::ofstream(hostile, std::ios::binary)
        << projectWith(2'000'000'000, recordBytes("*a") + recordBytes("/// anim", 1'000'000'000));
    ScriptedUi hostileUi;
    const auto partial = loadProject(hostile, hostileUi);
    ASSERT_TRUE(partial);
    ASSERT_EQ(partial->entries.size(), 2u) << "what was read before the end is kept";
    EXPECT_EQ(partial->entries[1].layerCount, 0);
    ASSERT_EQ(hostileUi.messages.size(), 1u);

    const auto unterminated = dir / "unterminated.fpf";
    // The unterminated name is cut to 511 characters. It names no file, so the scripted answer 1
    // keeps it anyway.
    std::ofstream(unterminated, std::ios::binary) << projectWith(1, recordBytes("", 0, false));
    ScriptedUi nameUi;
    nameUi.choiceAnswers = {1};
    const auto named = loadProject(unterminated, nameUi);
    ASSERT_TRUE(named);
    ASSERT_EQ(named->entries.size(), 1u);
    EXPECT_EQ(named->entries[0].name, std::string(511, 'n'));
}

// A project that is a folder (once an uncaught exception), a FIFO (once waited on for
// ever) or a file far larger than any project (once read whole) is refused at once.
TEST_F(ProjectFileTest, FoldersFifosAndHugeFilesAreRefusedAtOnce) {
    // A FIFO, a folder, /dev/zero and an oversized file must each fail at once with one message.
    const auto fifo = dir / "pipe.fpf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = dir / "huge.fpf";
    std::ofstream(huge, std::ios::binary) << projectWith(0, "");
    // 6 << 30 is 6 GiB. The extension is sparse and the header stays valid, yet the size alone
    // gets the not-a-project message.
    std::filesystem::resize_file(huge, std::uintmax_t{6} << 30);
    struct Case {
        std::filesystem::path path;
        const char* message;
    };
    const Case cases[] = {
        {dir.path(), "Error opening file!"},
        {fifo, "Error opening file!"},
        {"/dev/zero", "Error opening file!"},
        {huge, "This is not a project file for this program or version!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        ScriptedUi caseUi;
        EXPECT_FALSE(loadProject(c.path, caseUi));
        ASSERT_EQ(caseUi.messages.size(), 1u);
        EXPECT_NE(caseUi.messages[0].text.find(c.message), std::string::npos) << caseUi.messages[0].text;
    }
}

// Settings no dialog can make are refused where they enter, in a project and in the
// options file: NaN, infinite or absurd lengths, line screens and counts once overflowed
// the run's arithmetic (a parallax of 1e6 made a 3D print computed after an overflow).
TEST_F(ProjectFileTest, SettingsValuesNoDialogMakesAreRefused) {
    // Each case is checked three ways with the same verdict: settingsValuesUsable directly,
    // loading a project holding those settings, and reading them as an options file.
    struct Case {
        const char* what;
        std::function<void(SettingsRecord&)> change;
        bool usable;
    };
    const Case cases[] = {
        {"defaults", [](SettingsRecord&) {}, true},
        {"width at the limit", [](SettingsRecord& s) { s.outputWidth = kMaxPrintLength; }, true},
        {"rear parallax negative (refused by the run, with its message)",
         [](SettingsRecord& s) { s.parallaxRear = -1; }, true},
        {"NaN width", [](SettingsRecord& s) { s.outputWidth = std::nan(""); }, false},
        {"infinite height", [](SettingsRecord& s) { s.outputHeight = HUGE_VAL; }, false},
        {"1e308 line screen", [](SettingsRecord& s) { s.lineScreen = 1e308; }, false},
        {"forward parallax 1e6", [](SettingsRecord& s) { s.parallaxForward = 1e6; }, false},
        {"separator ratio 2^31 - 1", [](SettingsRecord& s) { s.separatorRatio = 2147483647; }, false},
        {"negative view count", [](SettingsRecord& s) { s.viewCount = -5; }, false},
        {"NaN resample resolution", [](SettingsRecord& s) { s.resampleResolution = std::nan(""); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRecord settings = SettingsRecord::defaults();
        c.change(settings);
        EXPECT_EQ(settingsValuesUsable(settings), c.usable);
        const auto project = dir / "values.fpf";
        // The same path is truncated and rewritten for every case, with an empty entry list.
        std::ofstream(project, std::ios::binary | std::ios::trunc) << projectBytes(settings, {}, 0, project);
        ScriptedUi caseUi;
        EXPECT_EQ(loadProject(project, caseUi).has_value(), c.usable);
        const auto options = dir / "USER.cfg";
        std::ofstream(options, std::ios::binary | std::ios::trunc)
            << std::string(reinterpret_cast<const char*>(&settings), sizeof settings);
        // readOptionsFile must return false for unusable values, whatever the target record held
        // before.
        SettingsRecord read = SettingsRecord::zeroed();
        EXPECT_EQ(readOptionsFile(options, read), c.usable);
    }
}

// Missing-file answers, as the case comments show: 0 asks for a replacement through the open
// dialog, 1 keeps the name, 2 stops asking for the rest, 3 cancels, and a closed dialog also
// cancels. Every case gives back a project, with cancelled set when the load was abandoned.
TEST_F(ProjectFileTest, MissingFileChoices) {
    const std::string records =
        recordBytes("/gone/1.png") + recordBytes("/gone/2.png") + recordBytes("/gone/3.png");
    const auto path = dir / "missing.fpf";
    std::ofstream(path, std::ios::binary) << projectWith(3, records);
    struct Case {
        std::vector<std::optional<int>> answers;
        std::size_t questions;
        std::vector<std::string> names;
        bool cancelled;
    };
    const std::string replacement = (dir / "img/b.png").string();
    // Traces: {0,1,1} asks three times and swaps the first name for b.png. {2} asks once and keeps
    // all three. {1,3} keeps the first and cancels at the second. A closed dialog at the first
    // question keeps nothing.
    const Case cases[] = {
        {{0, 1, 1}, 3, {replacement, "/gone/2.png", "/gone/3.png"}, false}, // specify a file, then keep
        {{2}, 1, {"/gone/1.png", "/gone/2.png", "/gone/3.png"}, false},     // stop checking
        {{1, 3}, 2, {"/gone/1.png"}, true},                                 // cancel keeps what was read
        {{std::nullopt}, 1, {}, true},                                      // dialog closed
    };
    for (const auto& c : cases) {
        ScriptedUi caseUi;
        caseUi.choiceAnswers.assign(c.answers.begin(), c.answers.end());
        caseUi.openPaths = {replacement};
        const auto loaded = loadProject(path, caseUi);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(caseUi.choices.size(), c.questions);
        std::vector<std::string> names;
        for (const auto& entry : loaded->entries)
            names.push_back(entry.name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(loaded->cancelled, c.cancelled);
    }
    // The fixture's own ui was never used here.
    EXPECT_EQ(ui.choices.size(), 0u);

    // Cancelled at a frame: the animation object was already in the list and stays
    // with the frames read before; nothing after it is read.
    const auto animation = dir / "animation.f3d";
    // The count of 2 covers only the animation and the separator. Frame records follow their
    // object without being counted. f1.png exists, so the only question is for "/gone/f2.png".
    std::ofstream(animation, std::ios::binary)
        << projectWith(2, recordBytes("/// anim ///", 2) + recordBytes((dir / "img/f1.png").string()) +
                              recordBytes("/gone/f2.png") + recordBytes("*** New 3D Image ***"));
    ScriptedUi cancelUi;
    cancelUi.choiceAnswers = {3};
    const auto partial = loadProject(animation, cancelUi);
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->cancelled);
    ASSERT_EQ(partial->entries.size(), 1u);
    EXPECT_EQ(partial->entries[0].kind, kKindAnimation);
    ASSERT_EQ(partial->entries[0].layerCount, 1);
    EXPECT_EQ(partial->entries[0].layers[0].name, (dir / "img/f1.png").string());
}

// isProjectFile goes by the leading signature, not the extension, so the copy named ".tif" counts.
// A TIFF header, a 3-byte file, four other bytes, a folder and a missing path do not.
TEST_F(ProjectFileTest, ProjectsAreToldByTheirSignature) {
    SettingsRecord working = SettingsRecord::defaults();
    ASSERT_TRUE(saveProject(dir / "job.fpf", working, sampleList(), 0, ui));
    std::filesystem::copy_file(dir / "job.fpf", dir / "renamed.tif");
    std::ofstream(dir / "picture.fpf", std::ios::binary) << std::string("II*\0", 4) + std::string(2000, '\0');
    std::ofstream(dir / "short.fpf", std::ios::binary) << std::string("\x09\xDE\x34", 3);
    std::ofstream(dir / "reversed.fpf", std::ios::binary) << std::string("\xAC\x34\xDE\x09", 4);
    std::filesystem::create_directory(dir / "folder.fpf");
    const std::vector<std::pair<std::string, bool>> cases = {
        {"job.fpf", true},       {"renamed.tif", true}, {"picture.fpf", false}, {"short.fpf", false},
        {"reversed.fpf", false}, {"folder.fpf", false}, {"missing.fpf", false},
    };
    for (const auto& [name, project] : cases)
        EXPECT_EQ(isProjectFile(dir / name), project) << name;
}

// A path in a missing folder fails at opening. A path that is a folder fails with the writing
// error. Each failure adds one message titled "Error saving project".
TEST_F(ProjectFileTest, SaveFailuresAndTheSaveDialog) {
    SettingsRecord working = SettingsRecord::defaults();
    const auto list = sampleList();
    EXPECT_FALSE(saveProject(dir / "no/such/folder/job.fpf", working, list, 0, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Unable to save project file " +
                                       (dir / "no/such/folder/job.fpf").string() + "!\nError opening file!");
    EXPECT_EQ(ui.messages[0].title, "Error saving project");
    std::filesystem::create_directory(dir / "taken.fpf");
    EXPECT_FALSE(saveProject(dir / "taken.fpf", working, list, 0, ui));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].text.find("Error writing file!"), std::string::npos);

    RecentProjects recent;
    ScriptedUi dialogUi;
    dialogUi.savePaths = {dir / "chosen.f3d"};
    // Save As proposes the current project without its extension and returns the chosen path. It
    // puts that path at the top of the recent list. The filter uses '%' between its parts.
    EXPECT_EQ(saveProjectAs(dir / "current.f3d", working, list, 0, recent, dialogUi), dir / "chosen.f3d");
    ASSERT_EQ(dialogUi.saveDialogs.size(), 1u);
    EXPECT_EQ(dialogUi.saveDialogs[0].filter, "Project Files  (*.f3d)%*.f3d%%%%");
    EXPECT_EQ(dialogUi.saveDialogs[0].defaultExtension, "f3d");
    EXPECT_EQ(dialogUi.saveDialogs[0].proposed, dir / "current");
    EXPECT_EQ(recent.paths().front(), (dir / "chosen.f3d").string());
    working.modeFlags = 1;
    ScriptedUi flipUi;
    // With modeFlags 1 the dialog offers .fpf instead. No save path is scripted, so the dialog is
    // taken as cancelled and nothing is returned.
    EXPECT_FALSE(saveProjectAs({}, working, list, 0, recent, flipUi));
    EXPECT_EQ(flipUi.saveDialogs[0].filter, "Project Files  (*.fpf)%*.fpf%%%%");
}

// Missing, short or foreign options files leave the defaults, such as width 8.0, and return false.
// A good file brings its own width 12.5. noCompression shows that a rejected file leaves that
// field at its earlier value 1, while a good file sets it from the file.
TEST(OptionsFile, MissingShortOrForeignFilesGiveTheDefaults) {
    TempDir dir;
    SettingsRecord saved = SettingsRecord::defaults();
    saved.outputWidth = 12.5;
    const std::string good(reinterpret_cast<const char*>(&saved), sizeof saved);
    std::string foreign = good;
    // Zeroing the fourth byte changes the signature, as the project test does with the first.
    foreign[3] = 0;
    struct Case {
        const char* name;
        std::optional<std::string> bytes;
        bool used;
    };
    const Case cases[] = {{"missing", std::nullopt, false},
                          {"short", good.substr(0, 1000), false},
                          {"foreign", foreign, false},
                          {"good", good, true}};
    for (const auto& c : cases) {
        const auto path = dir / c.name;
        if (c.bytes) std::ofstream(path, std::ios::binary) << *c.bytes;
        SettingsRecord record = SettingsRecord::zeroed();
        record.noCompression = 1;
        EXPECT_EQ(readOptionsFile(path, record), c.used) << c.name;
        EXPECT_EQ(record.outputWidth, c.used ? 12.5 : 8.0) << c.name;
        EXPECT_EQ(record.noCompression, c.used ? 0 : 1) << c.name << ": no default, value kept";
    }
}

// The options file is exactly the 1184-byte settings record. At offset 66 it holds the current
// working folder as a NUL-terminated string.
TEST(OptionsFile, WritingStoresTheCurrentFolderAndReportsFailure) {
    TempDir dir;
    ScriptedUi ui;
    SettingsRecord defaults = SettingsRecord::defaults();
    const auto path = dir / "USER.cfg";
    ASSERT_TRUE(writeOptionsFile(path, defaults, ui));
    const std::string bytes = testing::readBytes(path);
    ASSERT_EQ(bytes.size(), 1184u);
    EXPECT_EQ(std::string(bytes.c_str() + 66), std::filesystem::current_path().string());
    EXPECT_FALSE(writeOptionsFile(dir / "missing/USER.cfg", defaults, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    // A write into a missing folder fails with one message, titled "Save ERROR!", that names the
    // path after a blank line.
    EXPECT_EQ(ui.messages[0].text, "Unable to save options file!\n\n" + (dir / "missing/USER.cfg").string());
    EXPECT_EQ(ui.messages[0].title, "Save ERROR!");
}

// An empty list shows one "None" item. Adding a path equal to an earlier one except for case keeps
// a single item, at the top, in the newest spelling.
TEST(RecentProjectsList, DeduplicatesWithoutCaseAndKeepsNine) {
    RecentProjects recent;
    EXPECT_EQ(recent.menuTexts(), std::vector<std::string>{"None"});
    recent.add("/p/Job.fpf");
    recent.add("/p/other.fpf");
    recent.add("/P/job.FPF");
    ASSERT_EQ(recent.paths().size(), 2u);
    EXPECT_EQ(recent.paths()[0], "/P/job.FPF") << "opening the same project again keeps one item, at the top";
    EXPECT_EQ(recent.menuTexts()[1], "&2 /p/other.fpf");
    // Ten more adds: the list holds at most nine, newest first. So "/p/1.fpf" and all earlier
    // items are pushed out.
    for (int i = 1; i <= 10; ++i)
        recent.add("/p/" + std::to_string(i) + ".fpf");
    ASSERT_EQ(recent.paths().size(), 9u);
    EXPECT_EQ(recent.paths().front(), "/p/10.fpf");
    EXPECT_EQ(recent.paths().back(), "/p/2.fpf") << "the tenth project pushes the oldest out";
    recent.add("/p/R&D/a&&b.fpf");
    // Menu texts start with "&N ". Each '&' of the path is doubled, so "R&D" shows as "R&&D" and
    // "&&" as "&&&&".
    EXPECT_EQ(recent.menuTexts()[0], "&1 /p/R&&D/a&&&&b.fpf") << "a '&' of a path is no accelerator";
    // Command ids run from 32788 for the first item to 32796 for the ninth.
    EXPECT_EQ(RecentProjects::commandId(0), 32788);
    EXPECT_EQ(RecentProjects::commandId(8), 32796);
}

TEST(RecentProjectsList, HistoryFileHoldsNineLinesItemNineFirst) {
    TempDir dir;
    RecentProjects recent;
    recent.add("/p/old.fpf");
    recent.add("/p/new.f3d");
    const auto path = dir / "HIST.dat";
    ASSERT_TRUE(recent.write(path));
    // The file always has nine lines, item nine first. With two items, seven empty lines come
    // before the older item and the newest is last.
    EXPECT_EQ(testing::readBytes(path), "\n\n\n\n\n\n\n/p/old.fpf\n/p/new.f3d\n");
    RecentProjects back;
    back.read(path);
    EXPECT_EQ(back.paths(), recent.paths());
    // Reading a missing history file empties the list rather than keeping the old items.
    back.read(dir / "missing.dat");
    EXPECT_TRUE(back.paths().empty());
}

// "HIST.dat" is read with a bound: a line of 10 MB is cut to a name's length, a FIFO or
// a 6 GB file (sparse) reads as no history at once.
TEST(RecentProjectsList, HugeLinesAndFilesAreNotReadWhole) {
    // A 10 MB file is over the 4 MiB bound and reads as no history. A 100,000-character line in a
    // small file is cut to 511 characters.
    TempDir dir;
    const auto longLine = dir / "long.dat";
    std::ofstream(longLine, std::ios::binary) << std::string(10'000'000, 'p') << "\n/p/a.fpf\n";
    RecentProjects recent;
    recent.read(longLine);
    EXPECT_TRUE(recent.paths().empty()) << "a file over 4 MiB is no history";
    const auto cut = dir / "cut.dat";
    std::ofstream(cut, std::ios::binary) << std::string(100'000, 'p') << "\n/p/a.fpf\n";
    recent.read(cut);
    // The file lists item nine first, so its last line, "/p/a.fpf", becomes the first path.
    EXPECT_EQ(recent.paths(), (std::vector<std::string>{"/p/a.fpf", std::string(511, 'p')}));
    // Carriage returns at a name's end go at the first reading (fuzzing found names that
    // lost one more at every write and read).
    const auto returns = dir / "returns.dat";
    std::ofstream(returns, std::ios::binary) << "/p/b.fpf\r\r\r\n" << std::string(510, 'p') << "\r\r\n";
    recent.read(returns);
    // All trailing carriage returns are stripped on reading, so the write and read that follow
    // keep the names unchanged.
    EXPECT_EQ(recent.paths(), (std::vector<std::string>{std::string(510, 'p'), "/p/b.fpf"}));
    ASSERT_TRUE(recent.write(returns));
    RecentProjects again;
    again.read(returns);
    EXPECT_EQ(again.paths(), recent.paths());
    const auto fifo = dir / "fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    recent.read(fifo);
    EXPECT_TRUE(recent.paths().empty());
}

// Registration writes a desktop entry and a MIME package under the given data folder. A second
// call leaves the desktop file untouched, as its unchanged write time shows. The installed MIME
// package must equal the one in the source tree's packaging folder.
TEST(ShellAssociation, WritesTheMimeTypeAndDesktopEntryOnce) {
    TempDir dir;
    const std::filesystem::path executable = "/opt/my $apps/lumivex";
    ASSERT_TRUE(registerShellAssociation(executable, dir.path()));
    const std::string desktop = testing::readBytes(dir / "applications/lumivex.desktop");
    // Quoted argument "/opt/my \$apps/lumivex", its backslash doubled as in every string value.
    EXPECT_NE(desktop.find("Exec=\"/opt/my \\\\$apps/lumivex\" %f\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("MimeType=application/x-lumivex-project;"), std::string::npos);
    const std::string mime = testing::readBytes(dir / "mime/packages/lumivex.xml");
    EXPECT_NE(mime.find("value=\"0xAC34DE09\""), std::string::npos);
    EXPECT_NE(mime.find("*.fpf"), std::string::npos);
    EXPECT_NE(mime.find("*.f3d"), std::string::npos);
    const auto written = std::filesystem::last_write_time(dir / "applications/lumivex.desktop");
    ASSERT_TRUE(registerShellAssociation(executable, dir.path()));
    EXPECT_EQ(std::filesystem::last_write_time(dir / "applications/lumivex.desktop"), written);
    EXPECT_EQ(testing::readBytes(std::filesystem::path(SUITE_SOURCE_DIR) / "packaging/mime/lumivex.xml"),
              mime)
        << "the shipped MIME package matches the one the program installs";
    struct Quoting {
        const char* argument;
        const char* written; // as it stands in the file
    };
    // Quoting rules: the argument goes in double quotes, and '"', '`' and '$' get a backslash.
    // Every backslash is then doubled for the string value, so one original backslash ends as
    // four. A '%' is doubled.
    const Quoting quotings[] = {
        {"/usr/bin/lumivex", R"("/usr/bin/lumivex")"},
        {"/opt/my apps/lumivex", R"("/opt/my apps/lumivex")"},
        {"a\"b`c$d", R"("a\\"b\\`c\\$d")"},
        {"back\\slash", R"("back\\\\slash")"},
        {"100%", R"("100%%")"},
    };
    for (const auto& q : quotings)
        EXPECT_EQ(quoteExecArgument(q.argument), q.written) << q.argument;

    const char* one[] = {"lumivex", "/p/job.fpf"};
    const char* two[] = {"lumivex", "/p/job.fpf", "more"};
    // Only exactly one argument after the program name is taken as a project. With none or two,
    // nothing is returned.
    EXPECT_EQ(projectFromCommandLine(2, one), std::filesystem::path("/p/job.fpf"));
    EXPECT_FALSE(projectFromCommandLine(3, two));
    EXPECT_FALSE(projectFromCommandLine(1, one));
}

// The package ships the MIME type and the menu entry for every user; an installed
// program writing its own copies into the person's data folder would hide them.
TEST(ShellAssociation, StartUpRegistersOnlyOutsideAnInstalledTree) {
    // XDG_DATA_HOME points at a temporary folder for the run and is restored or removed at the
    // end. A marker file in the overridden program folder marks an installed tree.
    TempDir dataHome;
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string savedDataHome = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
    for (const bool installed : {false, true}) {
        TempDir programFolder;
        if (installed) std::ofstream(programFolder / platform::kInstalledTreeMarker) << "installed\n";
        platform::setProgramDirOverride(programFolder.path());
        // Both output folders are cleared before each pass, so existence afterwards shows what
        // this startSession wrote.
        std::filesystem::remove_all(dataHome.path() / "applications");
        std::filesystem::remove_all(dataHome.path() / "mime");
        ScriptedUi ui;
        // With true as second argument, registration happens only when the marker is absent.
        startSession(ui, true);
        EXPECT_EQ(std::filesystem::exists(dataHome / "applications/lumivex.desktop"), !installed)
            << installed;
        EXPECT_EQ(std::filesystem::exists(dataHome / "mime/packages/lumivex.xml"), !installed) << installed;
    }
    platform::setProgramDirOverride({});
    if (saved)
        ::setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// With no options file in the program folder the session starts on built-in defaults. endSession
// writes USER.cfg there as one 1184-byte record.
TEST(ProjectSession, OptionsAndRecentProjectsSurviveARestart) {
    TempDir programFolder;
    platform::setProgramDirOverride(programFolder.path());
    ScriptedUi ui;
    Session first = startSession(ui, false);
    EXPECT_EQ(first.defaults.signature, kSettingsSignature) << "no options file: built-in defaults";
    EXPECT_EQ(first.working.outputWidth, 8.0);
    EXPECT_TRUE(first.recent.paths().empty());
    first.working.modeFlags = 2;
    first.defaults.outputWidth = 11;
    first.recent.add("/p/a.fpf");
    first.working.customColors[2] = 0x123456; // left by a colour chooser of a Process dialog
    ASSERT_TRUE(endSession(first, ui));
    EXPECT_EQ(testing::readBytes(programFolder / "USER.cfg").size(), 1184u);

    Session second = startSession(ui, false);
    // The saved defaults carry the mode and custom colours that the working settings had at exit.
    // The next session's working settings start from them, so width 11 comes back.
    EXPECT_EQ(second.defaults.modeFlags, 2) << "the mode at exit is kept";
    EXPECT_EQ(second.working.outputWidth, 11.0);
    EXPECT_EQ(second.recent.paths(), std::vector<std::string>{"/p/a.fpf"});
    EXPECT_EQ(second.working.customColors[2], 0x123456u) << "the colour chooser's custom colours are kept";
    second.working.outputWidth = 3;
    second.working.customColors[5] = 0xABCDEF; // chosen since the start
    // Reset brings width back to the built-in 8.0 in both records, not the 11 from the file. It
    // keeps the mode and copies the working custom colours into the defaults.
    resetToDefaultSettings(second);
    EXPECT_EQ(second.working.outputWidth, 8.0);
    EXPECT_EQ(second.defaults.outputWidth, 8.0);
    EXPECT_EQ(second.working.modeFlags, 2);
    EXPECT_EQ(second.working.customColors[5], 0xABCDEFu) << "Reset keeps the custom colours";
    EXPECT_EQ(second.defaults.customColors[5], 0xABCDEFu);

    SettingsRecord stored = SettingsRecord::defaults();
    stored.lineScreen = 60;
    std::vector<ImageEntry> list;
    list.emplace_back("*** New 3D Image ***");
    list.emplace_back("*** New 3D Image ***");
    ASSERT_TRUE(saveProject(programFolder / "job.f3d", stored, list, 1, ui));
    std::vector<ImageEntry> opened;
    int selected = 0;
    // Opening a project copies its settings into both working and defaults. It returns the entries
    // and the selection, makes the project current and adds it to the recent list.
    ASSERT_TRUE(openProject(second, programFolder / "job.f3d", opened, selected, ui));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(second.working.lineScreen, 60.0);
    EXPECT_EQ(second.defaults.lineScreen, 60.0);
    EXPECT_EQ(second.currentProject, programFolder / "job.f3d");
    ScriptedUi dialogUi;
    // The first scripted open dialog is cancelled and leaves no current project. The second picks
    // job.f3d. The filter lists three kinds with index 2 selected, the one showing both
    // extensions.
    dialogUi.openPaths = {std::nullopt, programFolder / "job.f3d"};
    second.currentProject.clear();
    EXPECT_FALSE(openProjectAsking(second, opened, selected, dialogUi)) << "Cancel";
    EXPECT_TRUE(second.currentProject.empty());
    ASSERT_TRUE(openProjectAsking(second, opened, selected, dialogUi));
    ASSERT_EQ(dialogUi.openDialogs.size(), 2u);
    EXPECT_EQ(dialogUi.openDialogs[0].filter, "2D Files   (*.fpf)%*.fpf%3D Projects  (*.f3d)%*.f3d%"
                                              "Project Files  (*.fpf,*.f3d)%*.fpf;*.f3d%%%%%%");
    EXPECT_EQ(dialogUi.openDialogs[0].filterIndex, 2) << "both kinds of project shown first";
    EXPECT_EQ(second.currentProject, programFolder / "job.f3d");
    EXPECT_EQ(second.recent.paths().front(), (programFolder / "job.f3d").string());
    // A failed open still puts the path at the top of the recent list. The entry list passed in is
    // left as it was.
    EXPECT_FALSE(openProject(second, programFolder / "none.fpf", opened, selected, ui));
    EXPECT_EQ(second.recent.paths().front(), (programFolder / "none.fpf").string());
    EXPECT_EQ(opened.size(), 2u) << "a failed open leaves the list";
    platform::setProgramDirOverride({});
}

TEST(ProjectSession, SaveAsksForTheNameByModeAndMakesTheProjectCurrent) {
    struct Case {
        int mode;
        const char* filter;
        const char* extension;
    };
    // Mode 17 saves as .f3d and mode 2 as .fpf. Each case uses a fresh folder and session.
    for (const Case& c : {Case{17, "Project Files  (*.f3d)%*.f3d%%%%", "f3d"},
                          Case{2, "Project Files  (*.fpf)%*.fpf%%%%", "fpf"}}) {
        TempDir dir;
        Session session;
        session.working = SettingsRecord::defaults();
        session.working.modeFlags = static_cast<std::int16_t>(c.mode);
        session.currentProject = dir / "old.fpf";
        std::vector<ImageEntry> list;
        list.emplace_back("*** New 3D Image ***");
        ScriptedUi ui;
        // The first save dialog is cancelled, which changes neither the current project nor the
        // recent list. The second returns a name ending in ".prj", which is used as given.
        ui.savePaths = {std::nullopt, dir / "new.prj"};
        EXPECT_FALSE(saveProjectAsking(session, list, 0, ui)) << "Cancel";
        EXPECT_EQ(session.currentProject, dir / "old.fpf");
        EXPECT_TRUE(session.recent.paths().empty());
        ASSERT_TRUE(saveProjectAsking(session, list, 0, ui));
        ASSERT_EQ(ui.saveDialogs.size(), 2u);
        EXPECT_EQ(ui.saveDialogs[1].filter, c.filter);
        EXPECT_EQ(ui.saveDialogs[1].defaultExtension, c.extension);
        // The proposed name is the current project without its extension, and the dialog asks
        // before overwriting.
        EXPECT_EQ(ui.saveDialogs[1].proposed, dir / "old") << "the current project without its extension";
        EXPECT_TRUE(ui.saveDialogs[1].overwritePrompt);
        EXPECT_EQ(session.currentProject, dir / "new.prj");
        EXPECT_EQ(session.recent.paths(), std::vector<std::string>{(dir / "new.prj").string()});
        // A successful save makes the new file current, the only recent item, and a file with the
        // project signature despite its extension.
        EXPECT_TRUE(isProjectFile(dir / "new.prj"));
    }
}

// A load abandoned at a missing file keeps the entries read so far in the list, but the
// project is not opened: a later Save must not write the partial list over it.
TEST(ProjectSession, AnAbandonedLoadIsNotTheCurrentProject) {
    // The saved project has three entries, the middle one a picture that does not exist, with
    // entry 2 selected.
    TempDir dir;
    SettingsRecord stored = SettingsRecord::defaults();
    stored.lineScreen = 60;
    std::vector<ImageEntry> entries;
    entries.emplace_back("*** New 3D Image ***");
    entries.emplace_back((dir / "gone.png").string());
    entries.emplace_back("*** New 3D Image ***");
    ScriptedUi ui;
    const auto project = dir / "job.f3d";
    ASSERT_TRUE(saveProject(project, stored, entries, 2, ui));

    Session session;
    session.working = session.defaults = SettingsRecord::defaults();
    session.currentProject = dir / "other.f3d";
    std::vector<ImageEntry> list;
    int selected = 2;
    ui.choiceAnswers = {3}; // Cancel at the missing picture
    // Cancelling at the missing picture makes openProject fail. The one entry read before it stays
    // in the list, and the selection drops from 2 to 0 to fit.
    EXPECT_FALSE(openProject(session, project, list, selected, ui));
    ASSERT_EQ(list.size(), 1u) << "the entry read before the missing one";
    EXPECT_EQ(selected, 0);
    // The abandoned project is not made current, and its line screen of 60 is not applied: both
    // records keep the default 40. Its path is still added to the recent list.
    EXPECT_EQ(session.currentProject, dir / "other.f3d");
    EXPECT_EQ(session.working.lineScreen, 40);
    EXPECT_EQ(session.defaults.lineScreen, 40);
    EXPECT_EQ(session.recent.paths().front(), project.string());

    // Keeping the missing name opens all three entries, restores the selection of 2 and makes the
    // project current.
    ui.choiceAnswers = {1}; // load it anyway: the project opens
    EXPECT_TRUE(openProject(session, project, list, selected, ui));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(session.currentProject, project);
    EXPECT_EQ(session.working.lineScreen, 60);
}

} // namespace
} // namespace lumivex
