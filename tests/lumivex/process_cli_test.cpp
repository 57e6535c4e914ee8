// SPDX-License-Identifier: MIT
// The headless run of the program: lumivex --process PROJECT --output OUT.tif on
// projects written in a temporary folder; exit codes, the written print and its
// processing record; the bytes of the prints compared with those the program wrote
// before its Process command was split into prepare, setup and run.
#include "flip_fixtures.h"
#include "io/processing_record.h"
#include "program_runner.h"
#include "project/project_file.h"
#include "project/settings_record.h"
#include "session/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace lumivex {
namespace {

using testing::TempFolder;

using testing::RunOutcome;
using testing::runProgram;

// Writes `pictures` marked pictures named view0.tif, view1.tif, … (each pictureWidth x 12) and a
// project job.fpf that lists them, all in the given folder. Because the names are fixed, a second
// call in the same folder overwrites the project and the pictures it shares with the first call;
// FailuresExitNonZeroAndWriteNothing and FailedRunsKeepTheOldOutput depend on that.
std::filesystem::path writeProject(const TempFolder& folder, const SettingsRecord& settings, int pictures,
                                   int pictureWidth = 16) {
    std::vector<ImageEntry> entries;
    for (int t = 0; t < pictures; ++t) {
        const auto path = folder / ("view" + std::to_string(t) + ".tif");
        testing::writeMarkedPicture(path, t, pictureWidth, 12);
        entries.emplace_back(path.string());
    }
    const auto project = folder / "job.fpf";
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the path is returned and the program reads the project.
    std::ofstream(project, std::ios::binary) << projectBytes(settings, entries, 0, project);
    return project;
}

// These are the settings every headless run here starts from; each test changes only the fields it
// checks.
SettingsRecord flipSettings() {
    SettingsRecord s = testing::smallFlipSettings();
    s.autoSave = 0; // a headless run saves anyway
    return s;
}

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, so
// callers that need the file to exist check that first.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 3D layer 16 x 12 whose columns 5 .. 10 hold the colour (200, 40 x layer, 9) and the
// rest black, the key colour of the layers that follow the first.
void write3dLayer(const std::filesystem::path& path, int layer) {
    // Layer 0 is a gradient: red 10 x column (0 .. 150), green 20 x row (0 .. 220) and blue 7, all
    // within a byte for 16 x 12. Layer 1 has green 40 in its band and layer 2 has green 80.
    testing::writeTiff(path, 16, 12, 3, [layer](int x, int y, int sample) -> std::uint8_t {
        if (layer == 0) return static_cast<std::uint8_t>(sample == 0 ? 10 * x : sample == 1 ? 20 * y : 7);
        if (x < 5 || x > 10) return 0;
        return static_cast<std::uint8_t>(sample == 0 ? 200 : sample == 1 ? 40 * layer : 9);
    });
}

// Prints recorded from the program as it stood before the split, one per path through
// the run; the project of each is made here the same way it was made then.
struct RecordedPrint {
    // The name also picks the folder the recorded bytes are read from; it is the text reported
    // when a print differs.
    std::string name; // fixture tests/lumivex/fixtures/<name>.tif (and <name>000.tif for view files)
    // Extra command-line text appended after --output; an empty string leaves the strategy to the
    // program.
    std::string strategy;
    // Applied after the 3D defaults, so a print can override any of them.
    std::function<void(SettingsRecord&)> settings;
    bool threeD = false;
    // Its length sets the number of pictures. The sizes are used only for flip prints, because
    // write3dLayer always writes 16 x 12.
    std::vector<std::pair<int, int>> pictureSizes{{16, 12}, {16, 12}, {16, 12}};
    bool viewFile = false; // the run also writes view files; the first is compared too
};

std::filesystem::path writeRecordedProject(const TempFolder& folder, const RecordedPrint& print) {
    SettingsRecord s = flipSettings();
    // The 3D projects share one setup: 3 views at 10 lines each way over a 1 x 0.4 print with
    // forward and rear parallax.
    if (print.threeD) {
        s.modeFlags = kMode3d | kModeFlip;
        s.viewCount = 3;
        s.lineScreen = s.lineScreenRows = 10;
        s.outputWidth = 1;
        s.outputHeight = 0.4;
        s.parallaxForward = 0.2;
        s.parallaxRear = 0.1;
    }
    // Called once per project. Every print in the list sets this function, even when it is the
    // no-op `none`.
    print.settings(s);
    std::vector<ImageEntry> entries;
    for (std::size_t t = 0; t < print.pictureSizes.size(); ++t) {
        const auto path = folder / ("view" + std::to_string(t) + ".tif");
        if (print.threeD)
            write3dLayer(path, static_cast<int>(t));
        else
            testing::writeMarkedPicture(path, static_cast<int>(t), print.pictureSizes[t].first,
                                        print.pictureSizes[t].second);
        entries.emplace_back(path.string());
    }
    // The extension follows the kind of project: .f3d for 3D and .fpf for flip.
    const auto project = folder / (print.threeD ? "job.f3d" : "job.fpf");
    std::ofstream(project, std::ios::binary) << projectBytes(s, entries, 0, project);
    return project;
}

TEST(ProcessCliTest, PrintsAreByteForByteThoseRecordedBefore) {
    // Leaves the settings as writeRecordedProject made them.
    auto none = [](SettingsRecord&) {};
    const std::vector<RecordedPrint> prints = {
        {"flip-memory", "--strategy memory", none},
        {"flip-streamed-marks", "--strategy streaming",
         [](SettingsRecord& s) {
             s.alignmentMarks = 1;
             // These are the same mark sizes as in WritesTheFlipPrintOfAProject, with no marks on
             // sides 0 and 2 and size 8 on sides 1 and 3.
             s.markSizes[0] = s.markSizes[2] = 0;
             s.markSizes[1] = s.markSizes[3] = 8;
         }},
        {"flip-separators-horizontal-cm", "--strategy memory",
         [](SettingsRecord& s) {
             s.unit = kUnitCm;
             // 0.762 cm and 0.381 cm are exactly 0.3 and 0.15 inch.
             s.outputWidth = 0.762;
             s.outputHeight = 0.381;
             // The line screen is scaled by kInchPerCm so that it fits the centimetre unit set
             // above.
             s.lineScreen = s.lineScreenRows = 40 * kInchPerCm;
             s.directionVertical = 0;
             s.useSeparators = 1;
             s.separatorType = 1;
             s.separatorRatio = 2;
         }},
        {"flip-boost-streamed",
         "--strategy streaming",
         [](SettingsRecord& s) {
             // A stored boost level is the headless answer to the boost dialog. The 60-pixel-wide
             // pictures listed below give the run room to enlarge.
             s.lastBoost = 3;
             s.outputHeight = 0.1;
         },
         false,
         {{60, 12}, {60, 12}, {60, 12}}},
        {"flip-resampled-streamed", "--strategy streaming",
         [](SettingsRecord& s) {
             // Resampling is the only change here; the next print adds a horizontal direction to
             // it.
             s.resampleOutput = 1;
             s.resampleResolution = 100;
         }},
        {"flip-resampled-horizontal-resaved", "--strategy streaming",
         [](SettingsRecord& s) {
             s.resampleOutput = 1;
             s.resampleResolution = 100;
             s.directionVertical = 0;
         }},
        {"flip-shapes-cropped-same", "", none, false, {{16, 12}, {20, 10}, {16, 12}}},
        {"3d-memory", "--strategy memory", none, true},
        {"3d-streamed-boost", "--strategy streaming", [](SettingsRecord& s) { s.lastBoost = 2; }, true},
        {"3d-view-files",
         "--strategy memory",
         [](SettingsRecord& s) {
             s.generateViewFiles = 1;
             s.autoSave = 1;
         },
         true,
         {{16, 12}, {16, 12}, {16, 12}},
         true},
    };
    // SUITE_SOURCE_DIR points at the source tree, so the recorded prints are read in place rather
    // than copied into the build.
    const std::filesystem::path fixtures = std::filesystem::path(SUITE_SOURCE_DIR) / "tests/lumivex/fixtures";
    for (const RecordedPrint& print : prints) {
        // Each print gets its own folder, so no picture, project or print is left over from
        // another.
        TempFolder folder;
        const auto project = writeRecordedProject(folder, print);
        const auto out = folder / "print.tif";
        // The paths are in single quotes because the command goes through a shell; the --help test
        // depends on shell redirection in the same way.
        const RunOutcome outcome = runProgram(
            "--process '" + project.string() + "' --output '" + out.string() + "' " + print.strategy, folder);
        // ASSERT ends the whole test at the first print that fails to run, so the prints after it
        // are not tried.
        ASSERT_EQ(outcome.exitCode, 0) << print.name << ": " << outcome.errors;
        const auto recorded = fixtures / (print.name + ".tif");
        // Without this check, a missing fixture would read as empty and the failure would look
        // like a byte mismatch.
        ASSERT_TRUE(std::filesystem::is_regular_file(recorded)) << recorded;
        // Comparing with == inside EXPECT_TRUE keeps a mismatch from dumping both TIFFs as text.
        EXPECT_TRUE(fileBytes(out) == fileBytes(recorded)) << print.name;
        if (print.viewFile) {
            // The first view file takes the output's stem plus 000, so print.tif gives
            // print000.tif.
            EXPECT_TRUE(fileBytes(folder / "print000.tif") == fileBytes(fixtures / (print.name + "000.tif")))
                << print.name;
        }
    }
}

TEST(ProcessCliTest, WritesTheFlipPrintOfAProject) {
    struct Case {
        std::string what;
        std::string strategy;
        bool vertical, marks, separators, resample;
        int width, height;
        // Zero means no level is stored.
        int storedBoost = 0; // level of the last run, the headless answer of the boost dialog
        int pictureWidth = 16;
        // The boost level expected in the processing record of the print.
        int boost = 1;
    };
    // Worked sizes, at 120 pixels per inch: marks add 0.25 inch = 30 pixels, so 60 x 36 becomes 90
    // x 66; resampling gives 0.5 x 300 = 150 by 0.3 x 300 = 90; boost 3 on 60-pixel pictures gives
    // 180 x 108; separators multiply by B, so B = 3 gives 180 x 108 and B = 6 gives 360 x 216.
    const std::vector<Case> cases = {
        // 3 pictures at 40 lpi: 120 pixels per inch over 0.5 x 0.3 inch
        {"plain, chosen by memory", "", true, false, false, false, 60, 36},
        {"streamed, with 0.25-inch marks left and top", "--strategy streaming", true, true, false, false, 90,
         66},
        {"in memory, separators (B = 3), horizontal", "--strategy memory", false, false, true, false, 180,
         108, 0, 16, 3},
        {"streamed and resampled to 300 ppi", "--strategy streaming", true, false, false, true, 150, 90},
        {"boost level 3 stored in the project, streamed", "--strategy streaming", true, false, false, false,
         180, 108, 3, 60, 3},
        {"boost level 2 with separators (B = 6), in memory", "--strategy memory", true, false, true, false,
         360, 216, 2, 100, 6},
        // margins 0.25 x B x R = 90 pixels left and top around 180 x 108
        {"horizontal, streamed, separators (B = 3) and marks", "--strategy streaming", false, true, true,
         false, 270, 198, 0, 16, 3},
        {"horizontal, streamed, resampled to 300 ppi and saved again", "--strategy streaming", false, false,
         false, true, 150, 90},
    };
    // Every case writes its own project in its own folder, from flipSettings.
    for (const Case& c : cases) {
        TempFolder folder;
        SettingsRecord s = flipSettings();
        // The booleans of the case become 0 or 1 in the settings.
        s.directionVertical = c.vertical;
        s.alignmentMarks = c.marks;
        // The mark sizes are set in every case, but only the cases with marks turned on use them.
        s.markSizes[0] = 0; // 0.25 inch
        s.markSizes[1] = 8;
        s.markSizes[2] = 0;
        s.markSizes[3] = 8;
        s.useSeparators = c.separators;
        s.separatorRatio = 2;
        s.resampleOutput = c.resample;
        s.resampleResolution = 300;
        s.lastBoost = c.storedBoost;
        const auto project = writeProject(folder, s, 3, c.pictureWidth);
        const auto out = folder / "print.tif";
        const RunOutcome outcome = runProgram(
            "--process '" + project.string() + "' --output '" + out.string() + "' " + c.strategy, folder);
        EXPECT_EQ(outcome.exitCode, 0) << c.what << ": " << outcome.errors;
        // The expected width and height come from the worked sizes above.
        const auto pixels = testing::readTiff(out);
        EXPECT_EQ(pixels.width, c.width) << c.what;
        EXPECT_EQ(pixels.height, c.height) << c.what;
        const auto data = readProcessingData(out, true, false);
        // ASSERT returns from the test, so a print with no processing record also skips every case
        // after it.
        ASSERT_TRUE(data) << c.what;
        EXPECT_EQ(data->images, 3) << c.what;
        EXPECT_EQ(data->boost, c.boost) << c.what;
        // The record keeps 40 lpi even for prints resampled to 300 ppi.
        EXPECT_DOUBLE_EQ(data->lpi, 40) << c.what;
    }
}

TEST(ProcessCliTest, FailuresExitNonZeroAndWriteNothing) {
    TempFolder folder;
    SettingsRecord bad = flipSettings();
    // A line screen of 45 is outside the accepted ranges, so the run stops before it writes
    // anything.
    bad.lineScreen = bad.lineScreenRows = 45;
    const auto project = writeProject(folder, bad, 2);
    const auto out = folder / "print.tif";
    RunOutcome outcome =
        runProgram("--process '" + project.string() + "' --output '" + out.string() + "'", folder);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("Line Screen setting must be in the ranges of"), std::string::npos)
        << outcome.errors;
    EXPECT_FALSE(std::filesystem::exists(out));

    SettingsRecord good = flipSettings();
    const auto goodProject = writeProject(folder, good, 2);
    for (const std::string strategy : {"memory", "streaming"}) {
        // The output's folder does not exist, so writing fails with either strategy, after the
        // work has been done.
        const auto unwritable = folder / "no-such-folder" / "print.tif";
        outcome = runProgram("--process '" + goodProject.string() + "' --output '" + unwritable.string() +
                                 "' --strategy " + strategy,
                             folder);
        EXPECT_EQ(outcome.exitCode, 1) << strategy;
        EXPECT_FALSE(std::filesystem::exists(unwritable)) << strategy;
    }

    // This overwrites job.fpf again, with one entry only; view1.tif stays on disk but is no longer
    // listed.
    const auto single = writeProject(folder, good, 1);
    outcome = runProgram("--process '" + single.string() + "' --output '" + out.string() + "'", folder);
    EXPECT_EQ(outcome.exitCode, 1) << "one entry: Process is not available";
    EXPECT_FALSE(std::filesystem::exists(out));

    // none.fpf is never created.
    outcome = runProgram("--process '" + (folder / "none.fpf").string() + "' --output '" + out.string() + "'",
                         folder);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(out));

    // A usage error exits with 2, while the failures above exit with 1.
    outcome = runProgram("--process '" + project.string() + "'", folder);
    EXPECT_EQ(outcome.exitCode, 2) << "no output named";
    EXPECT_NE(outcome.errors.find("Usage: lumivex --process PROJECT --output OUT.tif"), std::string::npos);

    // The unknown option must be refused before the output is touched.
    outcome = runProgram("--output '" + out.string() + "' --colour red", folder);
    EXPECT_EQ(outcome.exitCode, 2) << "an option the program does not know";
    EXPECT_FALSE(std::filesystem::exists(out));
}

// --help is the one option that stands alone: it prints the usage and the help on standard
// output (the manual page is made from it) and succeeds; with anything after it the
// command line is not understood.
TEST(ProcessCliTest, HelpGoesToStandardOutputAndSucceeds) {
    TempFolder folder;
    const auto help = folder / "help.txt";
    // The shell sends standard output to the file; outcome.errors holds what went to standard
    // error.
    RunOutcome outcome = runProgram("--help >'" + help.string() + "'", folder);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, "");
    // The output is the usage followed directly by the help, with nothing between them.
    EXPECT_EQ(fileBytes(help), std::string(kCommandLineUsage) + kCommandLineHelp);

    // The redirection truncates the file, so empty bytes mean that this run printed nothing.
    outcome = runProgram("--help --process job.fpf >'" + help.string() + "'", folder);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(fileBytes(help), "");
}

// The names are sorted because directory_iterator gives no fixed order, so two listings compare
// equal whatever order the entries come in.
std::vector<std::string> folderNames(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The print of an earlier run stays until a new one is complete: a run that fails for
// any reason leaves it as it was and no other file beside it.
TEST(ProcessCliTest, FailedRunsKeepTheOldOutput) {
    struct Case {
        std::string what;
        // Called after the good project is written in the same folder, so rewriting job.fpf or a
        // picture replaces the copy the run will use.
        std::function<void(const TempFolder&)> spoil; // applied to a good project of two pictures
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a picture that cannot be read",
         [](const TempFolder& folder) { std::ofstream(folder / "view1.tif", std::ios::trunc) << "broken"; },
         "Cannot Proceed, Error Processing File!"},
        {"a line screen outside the ranges",
         [](const TempFolder& folder) {
             SettingsRecord bad = flipSettings();
             bad.lineScreen = bad.lineScreenRows = 45;
             // The bad settings go to the same job.fpf that the run is given.
             writeProject(folder, bad, 2);
         },
         "Line Screen setting must be in the ranges of"},
        {"a resampled print wider than any picture (the unresampled one is written first)",
         [](const TempFolder& folder) {
             SettingsRecord wide = flipSettings();
             wide.outputWidth = 1e4;
             // 1e4 inch at 1e5 pixels per inch asks for a print 1e9 pixels wide.
             wide.resampleOutput = 1; // 10,000 in at 100,000 pixels per inch
             wide.resampleResolution = 1e5;
             writeProject(folder, wide, 2);
         },
         ""},
    };
    for (const Case& c : cases) {
        for (const std::string strategy : {"memory", "streaming"}) {
            SCOPED_TRACE(c.what + ", " + strategy);
            TempFolder folder;
            const auto project = writeProject(folder, flipSettings(), 2);
            c.spoil(folder);
            const auto out = folder / "print.tif";
            // Stands in the folder as the print of an earlier run. Its exact text is checked
            // afterwards.
            std::ofstream(out, std::ios::binary) << "the print of an earlier run";
            // The listing is taken after the old print exists, so it is part of what must remain.
            const auto before = folderNames(folder);
            const RunOutcome outcome = runProgram("--process '" + project.string() + "' --output '" +
                                                      out.string() + "' --strategy " + strategy,
                                                  folder);
            EXPECT_EQ(outcome.exitCode, 1);
            EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
            EXPECT_TRUE(fileBytes(out) == "the print of an earlier run") << "the old output was replaced";
            std::vector<std::string> after = folderNames(folder);
            // The run leaves its standard error as stderr.txt in the folder; that file does not
            // count as output.
            std::erase(after, "stderr.txt");
            EXPECT_EQ(after, before);
        }
    }
}

// An output naming a file the run reads is refused before any work: the project itself,
// one of its pictures, or a picture that one of the separation files would replace.
TEST(ProcessCliTest, OutputThatIsAnInputIsRefused) {
    TempFolder folder;
    const auto project = writeProject(folder, flipSettings(), 2);
    SettingsRecord separations = flipSettings();
    // Colour separations turn a picture name like print-g.tif into a file that the print.tif
    // output would replace.
    separations.colorSeparations = 1;
    const auto separationProject = folder / "separations.fpf";
    std::vector<ImageEntry> entries;
    entries.emplace_back((folder / "view0.tif").string());
    entries.emplace_back((folder / "print-g.tif").string());
    testing::writeMarkedPicture(folder / "print-g.tif", 1, 16, 12);
    std::ofstream(separationProject, std::ios::binary)
        << projectBytes(separations, entries, 0, separationProject);
    // An output through the link resolves to view1.tif, so the refusal must compare the files the
    // paths resolve to, not the path text.
    std::filesystem::create_symlink(folder / "view1.tif", folder / "link.tif");
    struct Case {
        std::filesystem::path project, output, input;
    };
    // Each case gives the project to run, the output named, and the input whose bytes must
    // survive.
    const std::vector<Case> cases = {
        {project, project, project},
        {project, folder / "view1.tif", folder / "view1.tif"},
        {project, folder / "link.tif", folder / "view1.tif"},
        {separationProject, folder / "print.tif", folder / "print-g.tif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.string());
        const std::string inputBytes = fileBytes(c.input);
        const RunOutcome outcome =
            runProgram("--process '" + c.project.string() + "' --output '" + c.output.string() + "'", folder);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.errors.find("would replace the input"), std::string::npos) << outcome.errors;
        EXPECT_EQ(fileBytes(c.input), inputBytes);
    }
}

// Projects that are no regular file, or far larger than any project, are refused at
// once with a message: a folder (once an uncaught exception), /dev/zero and a 6 GB file
// (once read whole until memory ran out) and a FIFO (once waited on for ever).
TEST(ProcessCliTest, ProjectsThatAreNoFilesOrHugeAreRefusedAtOnce) {
    TempFolder folder;
    const auto fifo = folder / "pipe.fpf";
    // A FIFO with no writer would block a plain open for ever.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = folder / "huge.fpf";
    // The file starts with a zero-filled settings record and is then extended to 6 GiB (6 << 30 =
    // 6,442,450,944 bytes).
    std::ofstream(huge, std::ios::binary) << std::string(sizeof(SettingsRecord), '\0');
    std::filesystem::resize_file(huge, std::uintmax_t{6} << 30);
    struct Case {
        std::filesystem::path project;
        std::string message;
    };
    const std::vector<Case> cases = {
        {folder.path(), "Error opening file!"},
        {"/dev/zero", "Error opening file!"},
        {fifo, "Error opening file!"},
        {huge, "This is not a project file for this program or version!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project.string());
        const RunOutcome outcome = runProgram("--process '" + c.project.string() + "' --output '" +
                                                  (folder / "print.tif").string() + "'",
                                              folder, "timeout 60 ");
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
    }
}

// A picture that is a FIFO is not opened (it would block the run for ever).
TEST(ProcessCliTest, PictureThatIsAFifoIsRefused) {
    TempFolder folder;
    const auto project = writeProject(folder, flipSettings(), 2);
    // The project already lists view1.tif, so the FIFO takes the picture's place under the same
    // name.
    std::filesystem::remove(folder / "view1.tif");
    ASSERT_EQ(::mkfifo((folder / "view1.tif").c_str(), 0600), 0);
    for (const std::string strategy : {"memory", "streaming"}) {
        const RunOutcome outcome =
            runProgram("--process '" + project.string() + "' --output '" + (folder / "print.tif").string() +
                           "' --strategy " + strategy,
                       folder, "timeout 60 ");
        EXPECT_EQ(outcome.exitCode, 1) << strategy;
        EXPECT_NE(outcome.errors.find("Cannot Proceed, Error Processing File!"), std::string::npos)
            << outcome.errors;
    }
}

// The two pictures differ in both width and height (16 x 12 and 20 x 10), so the run must crop
// them before interleaving.
TEST(ProcessCliTest, DifferentShapesAreCroppedToTheSameSize) {
    TempFolder folder;
    const SettingsRecord s = flipSettings();
    std::vector<ImageEntry> entries;
    testing::writeMarkedPicture(folder / "a.tif", 0, 16, 12);
    testing::writeMarkedPicture(folder / "b.tif", 1, 20, 10);
    entries.emplace_back((folder / "a.tif").string());
    entries.emplace_back((folder / "b.tif").string());
    const auto project = folder / "job.fpf";
    // Written by hand rather than with writeProject, because writeProject gives every picture the
    // same height.
    std::ofstream(project, std::ios::binary) << projectBytes(s, entries, 0, project);
    const auto out = folder / "print.tif";
    const RunOutcome outcome =
        runProgram("--process '" + project.string() + "' --output '" + out.string() + "'", folder);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    const auto pixels = testing::readTiff(out);
    // Two pictures at 40 lpi are 80 pixels per inch, and 80 x 0.5 inch is 40 pixels.
    ASSERT_EQ(pixels.width, 40);
    // crop to the same size: both pictures sampled over the common 16 x 10 from the top left
    for (int x = 0; x < pixels.width; ++x)
        EXPECT_EQ(pixels.at(x, 23)[2], 9) << x;
    // This checks one pixel in the top row of the last column.
    EXPECT_EQ(pixels.at(39, 0)[1], 15);
}

} // namespace
} // namespace lumivex
