// SPDX-License-Identifier: MIT
// The database editors and their record dialogs, opened from the main window on Qt's
// offscreen platform: add, edit, duplicate, delete, save and discard, each checked in
// the files the editors wrote and in the window's lists; the checks at OK with the
// focus on the field at fault; Calculate; the texts of the dialogs in both languages.
#include "ui/database_dialogs.h"

#include "core/strings.h"
#include "editor_fixtures.h"
#include "workspace/databases.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <functional>

namespace lenticor {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// "id:name" of every record of a database file as the program reads it back.
std::vector<std::string> sheetsInFile() {
    std::vector<std::string> records;
    for (const lentSheet& sheet : ReadSheetsFile(UserDatabasePath(kSheetsFileName)))
        records.push_back(std::to_string(sheet.id) + ":" + sheet.name);
    return records;
}
std::vector<std::string> imageTypesInFile() {
    std::vector<std::string> records;
    for (const imgType& type : ReadImageTypesFile(UserDatabasePath(kImageTypesFileName)))
        records.push_back(std::to_string(type.id) + ":" + type.name);
    return records;
}

class DatabaseDialogsTest : public EditorFixture {
protected:
    /// Clicks `button` of `editor` and runs `fill` in the record dialog it opens.
    static void inRecordDialog(QDialog* editor, int button, const std::function<void(QDialog*)>& fill) {
        SCOPED_TRACE(button);
        inModal([&] { ClickIn(editor, button); }, fill);
    }
    static void fill(QDialog* dialog, const std::vector<std::pair<int, QString>>& fields) {
        for (const auto& [control, text] : fields)
            TypeInto(dialog, control, text);
    }
    std::vector<std::string> listItems(int id) const {
        std::vector<std::string> items;
        for (int i = 0; i < control<QComboBox>(id)->count(); ++i)
            items.push_back(control<QComboBox>(id)->itemText(i).toStdString());
        return items;
    }
};

// What tells the two databases apart in these tests.
struct Database {
    const char* what;
    int openButton;
    int windowList;
    int editorList;
    std::vector<std::pair<int, QString>> newRecord;
    std::string newRow;
    std::vector<std::string> (*inFile)();
    const char* firstName;
    const char* secondName;
    int columnsString; ///< the string of the editor's column captions
    const char* fileName;
    std::int32_t InterlaceJob::*currentId;
    /// A value the job takes from the record chosen, and its value for the first and second records.
    std::function<double(const InterlaceJob&)> jobValue;
    double firstValue, secondValue;
};

const Database kDatabases[] = {
    {"sheets",
     ids::kOpenSheetDatabase,
     ids::kSheetList,
     ids::kSheetsEditorList,
     {{ids::kTypeNameEdit, "PET 75"},
      {ids::kLensesPerInchEdit, "75"},
      {ids::kRadiusEdit, "0.2"},
      {ids::kThicknessEdit, "0.3"},
      {ids::kRefractiveIndexEdit, "1.56"}},
     "PET 75|75.0000|0.2000|0.3000|1.5600",
     sheetsInFile,
     "PET 60",
     "PET 40",
     127,
     kSheetsFileName,
     &InterlaceJob::sheetId,
     [](const InterlaceJob& job) { return job.lensesPerInch; },
     60,
     40},
    {"image types",
     ids::kOpenImageTypeDatabase,
     ids::kImageTypeList,
     ids::kImageTypesEditorList,
     {{ids::kTypeNameEdit, "Eight"},
      {ids::kViewsEdit, "8"},
      {ids::kPixelsPerPeriodEdit, "16"},
      {ids::kViewsDistanceEdit, "12.5"},
      {ids::kViewingDistanceEdit, "500"},
      {ids::kDepthEdit, "2"}},
     "Eight|8|16|12.5000|500.0000|2",
     imageTypesInFile,
     "Four views",
     "Two views",
     128,
     kImageTypesFileName,
     &InterlaceJob::imageTypeId,
     [](const InterlaceJob& job) { return double(job.views); },
     4,
     2},
};

TEST_F(DatabaseDialogsTest, AddEditDuplicateDeleteAndSaveReachTheFileAndTheWindow) {
    open();
    for (const Database& database : kDatabases) {
        SCOPED_TRACE(database.what);
        ui->questions.clear();
        const std::string added = database.newRecord[0].second.toStdString();
        const std::string second = database.secondName;
        inDialogOf(database.openButton, [&](QDialog* editor) {
            auto* list = Child<QTreeWidget>(editor, database.editorList);
            inRecordDialog(editor, ids::kEditorAdd, [&](QDialog* dialog) {
                fill(dialog, database.newRecord);
                ClickIn(dialog, 1);
            });
            ASSERT_EQ(list->topLevelItemCount(), 3);
            EXPECT_EQ(RowTexts(list)[2], database.newRow);

            ClickRow(list, 0);
            inRecordDialog(editor, ids::kEditorEdit, [&](QDialog* dialog) {
                EXPECT_EQ(dialog->windowTitle().toStdString(), "Edit type");
                EXPECT_EQ(Child<QLineEdit>(dialog, ids::kTypeNameEdit)->text().toStdString(),
                          database.firstName);
                fill(dialog, {{ids::kTypeNameEdit, "Renamed"}});
                ClickIn(dialog, 1);
            });
            ClickRow(list, 1);
            const int width = list->minimumWidth();
            ClickIn(editor, ids::kEditorDuplicate);
            EXPECT_TRUE(SelectedRows(list).empty()); // the list was rebuilt
            EXPECT_EQ(list->minimumWidth(), width);  // to the same columns
            ClickIn(editor, ids::kEditorDelete);     // no row selected: nothing asked, nothing gone
            EXPECT_TRUE(ui->questions.empty());
            ClickRow(list, 0);
            ClickIn(editor, ids::kEditorDelete); // OK is the question's default
            EXPECT_EQ(ui->questions, std::vector<std::string>{"Delete item 'Renamed'?"});
            ClickIn(editor, ids::kEditorSave);

            // The copy of the second record stands behind it, with the id after the added one's.
            EXPECT_EQ(database.inFile(),
                      (std::vector<std::string>{"2:" + second, "4:Copy of " + second, "3:" + added}));
            ClickRow(list, 2);
            ClickIn(editor, ids::kEditorDuplicate); // unsaved: OK on the closing question saves it
        });
        EXPECT_EQ(ui->questions.back(), Str(110));
        EXPECT_EQ(database.inFile(), (std::vector<std::string>{"2:" + second, "4:Copy of " + second,
                                                               "3:" + added, "5:Copy of " + added}));
        EXPECT_EQ(listItems(database.windowList),
                  (std::vector<std::string>{second, "Copy of " + second, added, "Copy of " + added}));
    }
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front();
}

TEST_F(DatabaseDialogsTest, DiscardReloadsAndTheWindowChoosesItsPositionsAgain) {
    for (const Database& database : kDatabases) {
        SCOPED_TRACE(database.what);
        open();
        const std::string first = database.firstName;
        const std::string second = database.secondName;
        const InterlaceJob& job = model().session().job;
        auto* windowList = control<QComboBox>(database.windowList);
        QTest::keyClick(windowList, Qt::Key_Down);
        ASSERT_EQ(job.*database.currentId, 2);

        // Deleted and not saved: Cancel on the closing question reads the files again.
        ui->answers = {true, false};
        inDialogOf(database.openButton, [&](QDialog* editor) {
            ClickRow(Child<QTreeWidget>(editor, database.editorList), 0);
            ClickIn(editor, ids::kEditorDelete);
            ClickIn(editor, 2);
        });
        EXPECT_EQ(ui->questions, (std::vector<std::string>{"Delete item '" + first + "'?", Str(110)}));
        EXPECT_FALSE(fs::exists(UserDatabasePath(database.fileName)));
        EXPECT_EQ(listItems(database.windowList), (std::vector<std::string>{first, second}));
        EXPECT_EQ(windowList->currentIndex(), 1);
        EXPECT_EQ(job.*database.currentId, 2);
        EXPECT_EQ(database.jobValue(job), database.secondValue);

        // Saved on the closing question: the noted position is gone, the last entry is chosen.
        inDialogOf(database.openButton, [&](QDialog* editor) {
            ClickRow(Child<QTreeWidget>(editor, database.editorList), 1);
            ClickIn(editor, ids::kEditorDelete);
        });
        EXPECT_EQ(database.inFile(), std::vector<std::string>{"1:" + first});
        EXPECT_EQ(listItems(database.windowList), std::vector<std::string>{first});
        EXPECT_EQ(windowList->currentIndex(), 0);
        EXPECT_EQ(job.*database.currentId, 1);
        EXPECT_EQ(database.jobValue(job), database.firstValue);
    }
}

TEST_F(DatabaseDialogsTest, RecordDialogsRefuseOkWithTheFocusOnTheFieldAtFault) {
    open();
    const struct {
        int control;
        const char* text;
        std::string message; ///< empty: the dialog closes
        int focus;
    } steps[] = {
        {ids::kViewsEdit, "0", Str(111), ids::kTypeNameEdit},
        {ids::kTypeNameEdit, "Eight", Str(112), ids::kViewsEdit},
        {ids::kPixelsPerPeriodEdit, "4", Str(112), ids::kViewsEdit},
        {ids::kViewsEdit, "8", Str(113), ids::kViewsEdit},
        {ids::kPixelsPerPeriodEdit, "20", Str(114), ids::kPixelsPerPeriodEdit},
        {ids::kPixelsPerPeriodEdit, "24", "", 0},
    };
    inDialogOf(ids::kOpenImageTypeDatabase, [&](QDialog* editor) {
        inRecordDialog(editor, ids::kEditorAdd, [&](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Add New Type");
            for (const auto& step : steps) {
                ui->messages.clear();
                TypeInto(dialog, step.control, step.text);
                ClickIn(dialog, 1);
                EXPECT_EQ(dialog->isVisible(), !step.message.empty()) << step.text;
                if (step.message.empty()) break;
                EXPECT_EQ(ui->messages, std::vector<std::string>{step.message}) << step.text;
                EXPECT_EQ(dialog->focusWidget(), Child<QLineEdit>(dialog, step.focus)) << step.text;
            }
        });
        EXPECT_EQ(RowTexts(Child<QTreeWidget>(editor, ids::kImageTypesEditorList)).back(),
                  "Eight|8|24|0.0000|0.0000|0");
        ui->answers = {false}; // the closing question: the change is discarded
    });

    // The sheet dialog: Calculate fills the radius; a number field that holds no
    // number is refused with its name and the focus.
    inDialogOf(ids::kOpenSheetDatabase, [&](QDialog* editor) {
        inRecordDialog(editor, ids::kEditorAdd, [&](QDialog* dialog) {
            fill(dialog, {{ids::kTypeNameEdit, "Calculated"},
                          {ids::kLensesPerInchEdit, "60"},
                          {ids::kThicknessEdit, "0.46"}});
            ClickIn(dialog, ids::kCalculateRadius);
            EXPECT_EQ(Child<QLineEdit>(dialog, ids::kRadiusEdit)->text(), "0.2117");
            TypeInto(dialog, ids::kRefractiveIndexEdit, "1,57");
            ui->messages.clear();
            ClickIn(dialog, 1);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(ui->messages, std::vector<std::string>{
                                        "Please enter a number in \"Refractive index\", with a point as the "
                                        "decimal separator (for example 1.57)."});
            EXPECT_EQ(dialog->focusWidget(), Child<QLineEdit>(dialog, ids::kRefractiveIndexEdit));
            TypeInto(dialog, ids::kRefractiveIndexEdit, "1.57");
            ClickIn(dialog, 1);
        });
        EXPECT_EQ(RowTexts(Child<QTreeWidget>(editor, ids::kSheetsEditorList)).back(),
                  "Calculated|60.0000|0.2117|0.4600|1.5700");
        ui->answers = {false};
    });
    EXPECT_EQ(listItems(ids::kSheetList), (std::vector<std::string>{"PET 60", "PET 40"}));
    EXPECT_EQ(listItems(ids::kImageTypeList), (std::vector<std::string>{"Four views", "Two views"}));
}

TEST_F(DatabaseDialogsTest, EveryTextComesFromTheTablesInBothLanguages) {
    for (int language : {0, 1}) {
        open({}, language);
        for (const Database& database : kDatabases) {
            std::set<QString> columns;
            for (const std::string& caption : SplitFields(Str(database.columnsString), ';'))
                columns.insert(QString::fromStdString(caption));
            inDialogOf(database.openButton, [&](QDialog* editor) {
                auto* list = Child<QTreeWidget>(editor, database.editorList);
                EXPECT_EQ(list->columnCount(), static_cast<int>(columns.size()));
                EXPECT_EQ(list->columnWidth(0), 130);
                ExpectTextsFromTheTable(*editor, language, columns);
                inRecordDialog(editor, ids::kEditorAdd,
                               [&](QDialog* dialog) { ExpectTextsFromTheTable(*dialog, language); });
            });
        }
    }
}

} // namespace
} // namespace lenticor
