// SPDX-License-Identifier: MIT
// Lens-sheet and image-type databases: file format, user copy over the shipped
// default, ids, the add-dialog checks, the radius calculator and the editor model.
#include "core/strings.h"
#include "workspace/database_editor.h"
#include "workspace/databases.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace lenticor {
namespace {

namespace fs = std::filesystem;

// Every separator ends a piece, so n separators give n + 1 pieces. A trailing ';' adds an empty
// last piece, and text without a separator comes back whole as one piece.
TEST(SplitFields, PiecesBetweenSeparatorsAlwaysWithTheRest) {
    const struct {
        std::string text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"1;PET;60", {"1", "PET", "60"}},
        {"a;b;", {"a", "b", ""}},
        {";", {"", ""}},
        {"no separator", {"no separator"}},
        {"", {""}},
        {";;x", {"", "", "x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitFields(c.text, ';'), c.pieces) << c.text;
}

// Ids of 0 or below are ignored, and an empty list starts at 1. When the largest id is 2147483647,
// adding one would overflow, and the expected result is 2, an id not yet in the list.
TEST(NextIds, LargestPositiveIdPlusOne) {
    const struct {
        std::vector<std::int32_t> ids;
        std::int32_t next;
    } cases[] = {{{}, 1}, {{3, 7, 5}, 8}, {{0, -4}, 1}, {{-2, 2}, 3}, {{2147483647, 1, 3}, 2}};
    // The sheets and the image types get the same ids, so one table checks both functions.
    for (const auto& c : cases) {
        std::vector<lentSheet> sheets;
        std::vector<imgType> types;
        for (std::int32_t id : c.ids) {
            sheets.push_back(lentSheet{id, "s"});
            types.push_back(imgType{id, "t"});
        }
        EXPECT_EQ(NextSheetId(sheets), c.next);
        EXPECT_EQ(NextImageTypeId(types), c.next);
    }
}

// Saving writes the user data folder's files with CRLF line ends. Every real field has four
// decimals, rounding 0.123456 to 0.1235 and 0.00005 to 0.0001, while views, pixels and depth stay
// plain integers.
TEST(DatabaseFiles, SavedBytesHaveFourDecimalsAndCrLfAndReadBackRounded) {
    WorkFolder folder;
    const std::vector<lentSheet> sheets{{1, "Thin", 60, 0.2117, 0.25, 1.57},
                                        {4, "Odd", 75.5, 0.1, 0.123456, 1.5}};
    const std::vector<imgType> types{{2, "Eight", 8, 24, 32.5, 600, 1}, {3, "Flip", 2, 0, 65, 0.00005, -1}};
    ASSERT_TRUE(SaveSheets(sheets));
    ASSERT_TRUE(SaveImageTypes(types));
    EXPECT_EQ(readText(folder.userDataDir() / "Lenticular.dat"),
              "1;Thin;60.0000;0.2117;0.2500;1.5700\r\n4;Odd;75.5000;0.1000;0.1235;1.5000\r\n");
    EXPECT_EQ(readText(folder.userDataDir() / "Image.dat"),
              "2;Eight;8;24;32.5000;600.0000;1\r\n3;Flip;2;0;65.0000;0.0001;-1\r\n");

    // Loading reads the rounded text back, so the thickness is 0.1235 and not the value that was
    // saved.
    TypeDatabases loaded;
    LoadDatabases(loaded);
    ASSERT_EQ(loaded.sheets.size(), 2u);
    EXPECT_DOUBLE_EQ(loaded.sheets[1].thickness, 0.1235);
    EXPECT_EQ(loaded.sheets[1].name, "Odd");
    ASSERT_EQ(loaded.imageTypes.size(), 2u);
    EXPECT_EQ(loaded.imageTypes[0].pixelsPerPeriod, 24);
    EXPECT_EQ(loaded.imageTypes[1].depth, -1);
}

// The files are read with "." only, so they are written with "." for users whose
// locale writes a decimal comma, too.
TEST(DatabaseFiles, DecimalPointWhateverTheLocale) {
    // The results are declared outside the block because the comma locale guard lives only inside
    // it. The comparisons then run after the guard is gone.
    std::string sheetLine, typeLine, radiusText;
    {
        testing::CommaDecimalLocale comma;
        // Without an installed comma locale the test would prove nothing, so it is skipped rather
        // than passed.
        if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma installed";
        sheetLine = FormatSheetLine(lentSheet{1, "Thin", 60, 0.2117, 0.25, 1.57});
        typeLine = FormatImageTypeLine(imgType{2, "Eight", 8, 24, 32.5, 600, 1});
        radiusText = CalculateRadius("60", "0.46", "1.57").radiusText;
    }
    EXPECT_EQ(sheetLine, "1;Thin;60.0000;0.2117;0.2500;1.5700");
    EXPECT_EQ(typeLine, "2;Eight;8;24;32.5000;600.0000;1");
    EXPECT_EQ(radiusText, "0.2117");
}

// A line starting with '#' is a comment, but a leading space makes " #2" a record. Only two of the
// six lines become records.
TEST(DatabaseFiles, CommentsShortLinesAndGarbage) {
    WorkFolder folder;
    writeText(folder.userDataDir() / "Lenticular.dat",
              "#1;comment;60;0.2;0.4;1.5\r\n"
              " #2;not a comment;60;0.2;0.4;1.5\n" // LF only, leading space: a record
              "\r\n"                               // empty line: skipped
              "3;short;60\r\n"                     // too few fields: skipped
              "x;letters;abc;;0.5junk;1.5;extra;fields\r\n"
              "\x01\xff\xfe;\x00bin;\x7f\r\n");
    const auto sheets = ReadSheetsFile(folder.userDataDir() / "Lenticular.dat");
    ASSERT_EQ(sheets.size(), 2u);
    // " #2" is not a number, so the id reads as 0, yet the line is still kept.
    EXPECT_EQ(sheets[0].id, 0);
    EXPECT_EQ(sheets[0].name, "not a comment");
    EXPECT_DOUBLE_EQ(sheets[0].lpi, 60);
    // Unparseable numbers read as 0 and "0.5junk" as 0.5. Fields past the sixth are ignored.
    EXPECT_EQ(sheets[1].id, 0);
    EXPECT_EQ(sheets[1].lpi, 0);
    EXPECT_EQ(sheets[1].radius, 0);
    EXPECT_DOUBLE_EQ(sheets[1].thickness, 0.5);
    EXPECT_DOUBLE_EQ(sheets[1].refractiveIndex, 1.5);
    // A file that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ReadImageTypesFile(folder.root() / "missing.dat").empty());
}

// Image types with counts far beyond any sheet are no records: the job multiplies them
// (a depth of 2^31 - 1 once overflowed the margin d x n).
TEST(DatabaseFiles, ImageTypesWithImpossibleCountsAreNoRecords) {
    struct Case {
        std::string line;
        bool record;
    };
    const Case cases[] = {
        {"1;ok;8;8;32.5;600;0", true},
        {"2;deepest;8;16;32.5;600;10000", true},
        {"3;odd but harmless;0;-16;32.5;600;-10000", true},
        {"4;depth 2^31 - 1;8;8;32.5;600;2147483647", false},
        {"5;depth -2^31;8;8;32.5;600;-2147483648", false},
        {"6;too many views;20000;8;32.5;600;0", false},
        {"7;too many pixels;8;10001;32.5;600;0", false},
    };
    // Depths of plus or minus 10000 and a count of -16 pixels are accepted. Depths at the int32
    // limits, 20000 views and 10001 pixels per period are refused.
    for (const Case& c : cases) {
        imgType type;
        EXPECT_EQ(ParseImageTypeLine(c.line, type), c.record) << c.line;
    }
}

// A database file is never read whole whatever it is: a FIFO, a folder or a file of
// 6 GB (sparse) reads as no records at once.
TEST(DatabaseFiles, FifosFoldersAndHugeFilesReadAsEmpty) {
    WorkFolder folder;
    const fs::path fifo = folder.root() / "fifo.dat";
    // A FIFO with no writer blocks a plain open for reading, so this test finishes only if the
    // reader does not wait on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = folder.root() / "huge.dat";
    writeText(huge, "1;PET 20 lpi;20.0000;1.0892;3.0000;1.5700\r\n");
    // resize_file extends the file to 6 GiB (6 << 30 bytes) with a hole after its one valid line.
    // The line is a real record, so only the size can make the reader return nothing.
    fs::resize_file(huge, std::uintmax_t{6} << 30);
    // The root folder itself is passed as the folder case.
    for (const fs::path& path : {fifo, folder.root(), huge}) {
        EXPECT_TRUE(ReadSheetsFile(path).empty()) << path;
        EXPECT_TRUE(ReadImageTypesFile(path).empty()) << path;
    }
}

TEST(DatabaseFiles, UserCopyTakesPrecedenceAsAWholeAndSavingWritesOnlyIt) {
    WorkFolder folder;
    const std::string shipped =
        "1;Shipped A;20.0000;1.0000;3.0000;1.5700\r\n2;Shipped B;40.0000;0.7000;2.0000;1.5700\r\n";
    // With only the shipped file in the program folder, its two records are loaded.
    writeText(folder.programDir() / "Lenticular.dat", shipped);
    TypeDatabases databases;
    LoadDatabases(databases);
    ASSERT_EQ(databases.sheets.size(), 2u);

    // Once a user file exists, it replaces the shipped list as a whole: one record remains, not
    // three.
    writeText(folder.userDataDir() / "Lenticular.dat", "9;Mine;100.0000;0.1300;0.3600;1.5700\r\n");
    LoadDatabases(databases);
    ASSERT_EQ(databases.sheets.size(), 1u);
    EXPECT_EQ(databases.sheets[0].name, "Mine");

    databases.sheets.push_back(lentSheet{10, "Second", 60, 0.2, 0.46, 1.57});
    ASSERT_TRUE(SaveSheets(databases.sheets));
    // Saving writes only the user copy, and the shipped file keeps its bytes.
    EXPECT_EQ(readText(folder.programDir() / "Lenticular.dat"), shipped);
    LoadDatabases(databases);
    EXPECT_EQ(databases.sheets.size(), 2u);
}

// The shipped defaults are real sheets and types: every record passes the add-dialog
// checks, every radius is the calculator's value, and every pair drives the lens model.
TEST(ShippedDatabases, PassTheChecksAndTheLensModel) {
    // The shipped data files are read from the source tree, so the test is skipped when
    // sourceDir() gives no path.
    const auto source = testing::sourceDir();
    if (source.empty()) GTEST_SKIP() << "sources not at hand";
    const auto sheets = ReadSheetsFile(source / "data/Lenticular.dat");
    const auto types = ReadImageTypesFile(source / "data/Image.dat");
    ASSERT_GE(sheets.size(), 5u);
    ASSERT_GE(types.size(), 4u);
    for (const lentSheet& sheet : sheets) {
        EXPECT_EQ(CheckNewSheet(sheet.name), 0) << sheet.name;
        // The calculator takes the dialog's strings, so the numbers are turned back into text. The
        // 0.00005 tolerance is half of the fourth decimal kept in the file.
        const auto radius = CalculateRadius(std::to_string(sheet.lpi), std::to_string(sheet.thickness),
                                            std::to_string(sheet.refractiveIndex));
        EXPECT_NEAR(radius.radius, sheet.radius, 0.00005) << sheet.name;
        // NextSheetId must not return an id a shipped record already has.
        EXPECT_NE(NextSheetId(sheets), sheet.id);
    }
    for (const imgType& type : types) {
        EXPECT_EQ(
            CheckNewImageType(type.name, std::to_string(type.views), std::to_string(type.pixelsPerPeriod)), 0)
            << type.name;
        for (const lentSheet& sheet : sheets) {
            InterlaceJob job;
            JobOptions options;
            SelectSheet(job, options, sheet);
            SelectImageType(job, options, type);
            // Only types with at least two views and two pixels per period must give a positive
            // exposure with every sheet.
            if (type.views >= 2 && type.pixelsPerPeriod >= 2) {
                EXPECT_GT(options.exposure, 0) << sheet.name << " / " << type.name;
            }
        }
    }
}

// For 8 views, 8 and 24 pixels pass while 20 and 4 are refused under different message ids. A bad
// view count, an empty name, or a name holding ';' (the files' field separator) are refused too.
TEST(AddDialogChecks, ImageTypeAndSheetRefusals) {
    const struct {
        std::string name, views, pixels;
        int message;
    } cases[] = {
        {"T", "8", "8", 0},    {"T", "8", "24", 0},  {"T", "8", "20", 114},
        {"T", "8", "4", 113},  {"T", "0", "8", 112}, {"T", "8", "x", 112},
        {"T", "-2", "8", 112}, {"", "8", "8", 111},  {"A;B", "8", "8", kNameWithSeparatorMessage},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNewImageType(c.name, c.views, c.pixels), c.message) << c.views << "/" << c.pixels;
    EXPECT_EQ(CheckNewSheet(""), 111);
    EXPECT_EQ(CheckNewSheet("PET;60"), kNameWithSeparatorMessage);
    EXPECT_EQ(CheckNewSheet("PET 60"), 0);
}

// 60 lpi: half the pitch, 25.4 / 60 / 2 = 0.2117, beats 0.46 x 0.57 / 1.57 = 0.167. 20 lpi, 3,
// 1.5: 3 x 0.5 / 1.5 = 1.0000 beats 0.635. Each refused input gives a message id and empty radius
// text.
TEST(RadiusCalculator, LargerOfHalfPitchAndFocalRadius) {
    const struct {
        std::string lpi, thickness, index;
        int message;
        std::string radius;
    } cases[] = {
        {"60", "0.46", "1.57", 0, "0.2117"}, {"20", "3", "1.5", 0, "1.0000"}, {"0", "3", "1.5", 148, ""},
        {"abc", "3", "1.5", 148, ""},        {"20", "", "1.5", 149, ""},      {"20", "3", "1", 150, ""},
        {"20", "3", "0", 150, ""},
    };
    for (const auto& c : cases) {
        const RadiusCalculation result = CalculateRadius(c.lpi, c.thickness, c.index);
        EXPECT_EQ(result.messageId, c.message) << c.lpi << " " << c.thickness << " " << c.index;
        EXPECT_EQ(result.radiusText, c.radius);
    }
}

TEST(DatabaseEditor, RowTextsAndColumns) {
    // Row texts leave out the id and show reals at four decimals, so 0.21167 becomes 0.2117.
    // Integer fields stay plain.
    EXPECT_EQ(SheetRowTexts(lentSheet{1, "PET 60", 60, 0.21167, 0.46, 1.57}),
              (std::vector<std::string>{"PET 60", "60.0000", "0.2117", "0.4600", "1.5700"}));
    EXPECT_EQ(ImageTypeRowTexts(imgType{1, "Eight", 8, 24, 32.5, 600, 1}),
              (std::vector<std::string>{"Eight", "8", "24", "32.5000", "600.0000", "1"}));
    // No pixels per period shows an empty cell.
    EXPECT_EQ(ImageTypeRowTexts(imgType{2, "No pixels", 2, 0, 65, 600, 0}),
              (std::vector<std::string>{"No pixels", "2", "", "65.0000", "600.0000", "0"}));
    EXPECT_EQ(SheetColumnCaptions(),
              (std::vector<std::string>{"Name", "Lpi", "Curv. Radius", "Thickness", "Refr. Index"}));
    EXPECT_EQ(ImageTypeColumnCaptions().size(), 6u);
    EXPECT_EQ(ImageTypeColumnCaptions()[2], "# of Pixels");
}

// A duplicate is inserted right after its source, named with "Copy of " in front and given the
// next free id. After ids 3 and 5 that is 6, then 7.
TEST(DatabaseEditor, DuplicateNamesAndIds) {
    WorkFolder folder;
    ScriptedUi ui;
    TypeDatabases databases;
    databases.sheets = {{3, "Sample", 60, 0.2, 0.46, 1.57}, {5, "Other", 40, 0.7, 2, 1.57}};
    SheetsEditor editor(databases, ui);
    editor.duplicate(0);
    ASSERT_EQ(databases.sheets.size(), 3u);
    EXPECT_EQ(databases.sheets[1].name, "Copy of Sample");
    EXPECT_EQ(databases.sheets[1].id, 6);
    EXPECT_DOUBLE_EQ(databases.sheets[1].lpi, 60);
    editor.duplicate(1);
    EXPECT_EQ(databases.sheets[2].name, "Copy of Copy of Sample");
    EXPECT_EQ(databases.sheets[2].id, 7);
    // "Other" moved from index 1 to 3 after the two insertions.
    EXPECT_EQ(databases.sheets[3].name, "Other");
    EXPECT_TRUE(editor.modified());

    // Editing keeps the row's own id, so the 99 passed in is dropped.
    editor.edit(0, lentSheet{99, "Renamed", 75, 0.17, 0.45, 1.57});
    EXPECT_EQ(databases.sheets[0].id, 3);
    EXPECT_EQ(databases.sheets[0].name, "Renamed");
    // Adding also ignores the id given and takes the next one, 8.
    editor.add(lentSheet{0, "New", 100, 0.13, 0.36, 1.57});
    EXPECT_EQ(databases.sheets.back().id, 8);
}

TEST(DatabaseEditor, DeleteAsksAndCancelKeeps) {
    WorkFolder folder;
    ScriptedUi ui;
    TypeDatabases databases;
    databases.imageTypes = {{1, "Eight", 8, 8, 30, 600, 0}, {2, "Two", 2, 4, 65, 600, 0}};
    ImageTypesEditor editor(databases, ui);
    // Answers are used in order. The first question is declined and the row stays; the second is
    // accepted and the row goes.
    ui.answers = {false, true};
    editor.remove(1);
    EXPECT_EQ(databases.imageTypes.size(), 2u);
    editor.remove(1);
    ASSERT_EQ(databases.imageTypes.size(), 1u);
    ASSERT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(ui.questions[0], "Delete item 'Two'?");
    editor.remove(5); // no such row: nothing asked
    EXPECT_EQ(ui.questions.size(), 2u);
}

// Under language 1 the sheet question stays in English while the image-type question is
// translated. Both answers decline, so nothing is deleted.
TEST(DatabaseEditor, OnlyTheImageTypeDeleteQuestionFollowsTheLanguage) {
    WorkFolder folder;
    ScriptedUi ui;
    TypeDatabases databases;
    databases.sheets = {{1, "PET", 60, 0.2117, 0.46, 1.57}};
    databases.imageTypes = {{1, "Eight", 8, 8, 30, 600, 0}};
    SheetsEditor sheets(databases, ui);
    ImageTypesEditor types(databases, ui);
    ui.answers = {false, false};
    SetLanguage(1);
    sheets.remove(0);
    types.remove(0);
    // The language is set back to 0 so later tests do not run under language 1.
    SetLanguage(0);
    EXPECT_EQ(ui.questions, (std::vector<std::string>{"Delete item 'PET'?", "Удалить элемент 'Eight'?"}));
}

TEST(DatabaseEditor, CancelOnCloseReloadsBothDatabases) {
    WorkFolder folder;
    testing::writeTestDatabases(folder);
    ScriptedUi ui;
    TypeDatabases databases;
    LoadDatabases(databases);
    // Clearing the types shows that closing reloads this database too, not only the one being
    // edited.
    databases.imageTypes.clear(); // an unsaved change of the other database
    SheetsEditor editor(databases, ui);
    editor.add(lentSheet{0, "Unsaved", 10, 1, 3, 1.5});
    // Declining the save question on close reloads both databases, bringing back the two sheets
    // and the two image types.
    ui.answers = {false};
    editor.close();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "Save changed database?");
    EXPECT_EQ(databases.sheets.size(), 2u);
    EXPECT_EQ(databases.imageTypes.size(), 2u);
}

TEST(DatabaseEditor, SaveThatCannotWriteShowsMessageAndStaysModified) {
    WorkFolder folder;
    ScriptedUi ui;
    TypeDatabases databases;
    // A folder where the file should be: the file cannot be put in place.
    std::filesystem::create_directories(folder.userDataDir() / "Lenticular.dat" / "occupied");
    SheetsEditor editor(databases, ui);
    editor.add(lentSheet{0, "New", 60, 0.2, 0.46, 1.57});
    // The failed save leaves the blocking folder in place and keeps the editor modified, so the
    // added row is not lost.
    EXPECT_FALSE(editor.save());
    EXPECT_TRUE(editor.modified());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              "Couldn't open " + (folder.userDataDir() / "Lenticular.dat").string() + " for writing!");
    EXPECT_TRUE(std::filesystem::is_directory(folder.userDataDir() / "Lenticular.dat" / "occupied"));

    // Once the folder is removed, the same editor saves and clears its modified flag.
    std::filesystem::remove_all(folder.userDataDir() / "Lenticular.dat");
    EXPECT_TRUE(editor.save());
    EXPECT_FALSE(editor.modified());
}

TEST(TypeSelection, FindByIdApplyTypesAndPositionAfterEdit) {
    TypeDatabases databases;
    databases.sheets = {{4, "A", 60, 0.2117, 0.46, 1.57}, {7, "B", 40, 0.7261, 2, 1.57}};
    databases.imageTypes = {{2, "T", 8, 16, 30, 600, 1}};
    // FindSheetById returns the position in the list, not the id, or -1 for an id that is not
    // there.
    EXPECT_EQ(FindSheetById(databases.sheets, 7), 1);
    EXPECT_EQ(FindSheetById(databases.sheets, 5), -1);
    EXPECT_EQ(FindImageTypeById(databases.imageTypes, 2), 0);

    InterlaceJob job;
    JobOptions options;
    // Positions 1 and 0 choose sheet B and type T: 40 lpi x 16 pixels gives the interlacing
    // resolution 640.
    ApplyTypes(databases, 1, 0, job, options);
    EXPECT_DOUBLE_EQ(job.lensesPerInch, 40);
    EXPECT_EQ(job.pixelsPerPeriod, 16);
    EXPECT_DOUBLE_EQ(job.interlacingResolution, 640);
    EXPECT_EQ(job.sheetId, 1); // ApplyTypes leaves the current ids
    EXPECT_EQ(job.imageTypeId, 1);

    // An index still below the count is kept. One at the count moves back to the last row, and an
    // empty list gives -1.
    EXPECT_EQ(PositionAfterEdit(1, 3), 1);
    EXPECT_EQ(PositionAfterEdit(3, 3), 2);
    EXPECT_EQ(PositionAfterEdit(0, 0), -1);

    // The editor deleted the last sheet, which was current: the new last one is chosen,
    // with its id; the image type stays at its position.
    databases.imageTypes.push_back(imgType{9, "U", 4, 8, 30, 600, 0});
    InterlaceJob edited;
    JobOptions editedOptions;
    // Sheet index 2 is past the two sheets, so sheet B (id 7) is taken. Type index 1 now names the
    // added type U with its 4 views.
    ReselectTypesAfterEdit(databases, 2, 1, edited, editedOptions);
    EXPECT_EQ(edited.sheetId, 7);
    EXPECT_DOUBLE_EQ(edited.lensesPerInch, 40);
    EXPECT_EQ(edited.imageTypeId, 9);
    EXPECT_EQ(edited.views, 4);
}

TEST(TypeSelection, EmptiedDatabaseLeavesTheJobWithoutSheetOrType) {
    TypeDatabases databases;
    databases.sheets = {{4, "A", 60, 0.2117, 0.46, 1.57}};
    databases.imageTypes = {{2, "T", 8, 16, 30, 600, 1}};
    InterlaceJob job;
    JobOptions options;
    ReselectTypesAfterEdit(databases, 0, 0, job, options);
    // Before anything is removed, 60 lpi x 16 pixels gives 960.
    ASSERT_DOUBLE_EQ(job.interlacingResolution, 960);

    // Each database emptied in turn: the values of the deleted record do not stay.
    databases.sheets.clear();
    // With no sheets left, the sheet id and every lens value go to 0, while the type's 8 views
    // remain.
    ReselectTypesAfterEdit(databases, 0, 0, job, options);
    EXPECT_EQ(job.sheetId, 0);
    EXPECT_DOUBLE_EQ(job.lensesPerInch, 0);
    EXPECT_DOUBLE_EQ(job.lensRadius, 0);
    EXPECT_DOUBLE_EQ(job.interlacingResolution, 0);
    EXPECT_EQ(job.views, 8);
    databases.imageTypes.clear();
    // With no types left, the views go to -1 and the pixels per period and margin to 0.
    ReselectTypesAfterEdit(databases, 0, 0, job, options);
    EXPECT_EQ(job.imageTypeId, 0);
    EXPECT_EQ(job.views, -1);
    EXPECT_EQ(job.pixelsPerPeriod, 0);
    EXPECT_EQ(job.margin, 0);
}

} // namespace
} // namespace lenticor
