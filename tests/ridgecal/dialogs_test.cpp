// SPDX-License-Identifier: MIT
// Both dialogs and the About box on Qt's offscreen platform, driven through their
// controls with a scripted UI service for the modal dialogs.
#include "about_dlg.h"
#include "ridgecal10_dlg.h"
#include "ridgecal_dlg.h"
#include "test_support.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <platform/ini_file.h>

namespace ridgecal {
namespace {

using fixtures::TempFolder;

// One application for the whole run, never destroyed: tearing Qt down from the exit
// handlers (after the test input devices) crashes inside Qt.
QApplication& application() {
    // argc and argv are static because QApplication keeps references to them for its whole
    // lifetime.
    static int argc = 1;
    static char name[] = "ridgecal_dialogs_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The Qt service with scripted answers in place of the modal dialogs.
class ScriptedQtUi : public QtRidgecalUi {
public:
    using QtRidgecalUi::QtRidgecalUi;
    // Every text the dialog would have shown in a message box, in order.
    std::vector<std::string> messages;
    // Answers for the save-file and colour dialogs, taken from the front. An empty queue answers
    // nullopt, as if the user cancelled.
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<std::optional<ColourValue>> colourAnswers;
    // Becomes true if the Generate button was enabled at any pump during a run, and stays true
    // after that.
    bool generateEnabledDuringRun = false;
    int pumps = 0;

    void message(const std::string& text) override { messages.push_back(text); }
    std::optional<std::string> saveFile(const SaveFileRequest&) override { return next(fileAnswers); }
    std::optional<ColourValue> chooseColour() override { return next(colourAnswers); }
    // Counts pumps and samples the Generate button's state before letting the real service process
    // events.
    void pump() override {
        ++pumps;
        generateEnabledDuringRun =
            generateEnabledDuringRun || control<QPushButton>(ids::kGenerate)->isEnabled();
        QtRidgecalUi::pump();
    }

private:
    // Takes the front answer from the queue, or gives nullopt when the queue is empty.
    template <class T> static std::optional<T> next(std::deque<std::optional<T>>& answers) {
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The QApplication is made first, before any widget. The factory lambda keeps a raw pointer to the
// scripted service while handing ownership to the dialog, so tests can script answers and read
// messages.
template <class Dialog> struct Opened {
    explicit Opened(const TempFolder& folder) {
        application();
        dialog = std::make_unique<Dialog>(RidgecalStorage::inFolder(folder.path()), [this](QWidget* d) {
            auto scripted = std::make_unique<ScriptedQtUi>(d);
            ui = scripted.get();
            return scripted;
        });
        dialog->show();
        // Processes pending events so that showing the dialog has finished before the test looks
        // at it.
        QApplication::processEvents();
    }
    // Finds a control by the object name ControlName gives its id. Gives null when no child of
    // that type has the name.
    template <class Widget> Widget* control(int id) const {
        return dialog->template findChild<Widget*>(ControlName(id));
    }
    std::unique_ptr<Dialog> dialog;
    ScriptedQtUi* ui = nullptr;
};

// Texts of all QLabel descendants, nested ones included, since findChildren searches recursively
// by default.
QStringList labelTexts(const QWidget* dialog) {
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// A null list gives an empty list, so a missing combo box fails only the comparison.
QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Renders the widget into a pixmap and saves it in the folder. A width over 200 shows a real
// layout was drawn.
void savePicture(QWidget* widget, const TempFolder& folder, const char* name) {
    const QPixmap picture = widget->grab();
    EXPECT_GT(picture.width(), 200);
    EXPECT_TRUE(picture.save(QString::fromStdString((folder / name).string())));
}

TEST(RidgecalDialogs, CurrentFormHasEveryControlWithItsNumberAndCaption) {
    TempFolder folder;
    Opened<CRidgecalDlg> opened(folder);
    EXPECT_EQ(opened.dialog->windowTitle(), "Ridgecal 2.3");
    EXPECT_EQ(opened.dialog->objectName(), "dlg102");
    for (const int id : {ids::kStartLpi, ids::kStepLpi, ids::kStripWidth, ids::kStripHeight,
                         ids::kStripNumber, ids::kPrintResolution})
        EXPECT_NE(opened.control<CMiEdit>(id), nullptr) << id;
    ASSERT_NE(opened.control<QLineEdit>(ids::kGaps), nullptr);
    // Gaps is a plain QLineEdit, unlike the six numeric edits, which is why it keeps any text in
    // the typing test below.
    EXPECT_EQ(opened.control<CMiEdit>(ids::kGaps), nullptr);
    EXPECT_EQ(items(opened.control<QComboBox>(ids::kBackgroundList)),
              QStringList({"White", "Green", "Custom"}));
    EXPECT_EQ(items(opened.control<QComboBox>(ids::kStripsList)), QStringList({"Thin", "Thick"}));
    EXPECT_EQ(items(opened.control<QComboBox>(ids::kScalingList)), QStringList({"Bilinear", "By neighbor"}));
    EXPECT_EQ(items(opened.control<QComboBox>(ids::kCompressionList)),
              QStringList({"None", "LZW", "Gzip", "Packbits"}));
    EXPECT_NE(opened.control<CColorButton>(ids::kColourButton), nullptr);
    ASSERT_NE(opened.control<QLabel>(ids::kStripsPicture), nullptr);
    EXPECT_FALSE(opened.control<QLabel>(ids::kStripsPicture)->pixmap().isNull());
    EXPECT_EQ(opened.control<QPushButton>(ids::kGenerate)->text(), "Generate");
    EXPECT_NE(opened.control<QProgressBar>(ids::kProgress), nullptr);
    EXPECT_EQ(opened.control<QLabel>(ids::kStatus)->text(), ""); // "Ready" is replaced when the dialog opens
    const QStringList labels = labelTexts(opened.dialog.get());
    for (const char* caption :
         {"Starting lenses per inch, lpi:", "Step of lenses per inch, lpi:", "Width of strips, cm:",
          "Height of strip, cm:", "Gaps between strips, cm:", "Number of strips:", "Print resolution, dpi:",
          "Background:", "Strips:", "Scaling:", "TIFF compression:"})
        EXPECT_TRUE(labels.contains(caption)) << caption;
    // There must be exactly one group box, titled "Settings".
    ASSERT_EQ(opened.dialog->findChildren<QGroupBox*>().size(), 1);
    EXPECT_EQ(opened.dialog->findChildren<QGroupBox*>()[0]->title(), "Settings");
    // The About action is found by its object name "cmd16".
    const auto* about = opened.dialog->findChild<QAction*>("cmd16");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "&About Ridgecal...");
    savePicture(opened.dialog.get(), folder, "ridgecal.png");
}

TEST(RidgecalDialogs, OlderFormAndAboutBoxHaveTheirControls) {
    TempFolder folder;
    Opened<CRidgecal10Dlg> opened(folder);
    EXPECT_EQ(opened.dialog->windowTitle(), "Ridgecal");
    for (const int id : {ids::kStartLpi, ids::kStepLpi, ids::kStripWidth, ids::kStripHeight,
                         ids::kStripNumber, ids::kPrintResolution}) {
        // In the older form the six edits are plain QLineEdit, not CMiEdit.
        ASSERT_NE(opened.control<QLineEdit>(id), nullptr) << id;
        EXPECT_EQ(opened.control<CMiEdit>(id), nullptr) << id;
    }
    for (const int id : {ids::kWhiteRadio, ids::kGreenRadio, ids::kThinRadio, ids::kThickRadio})
        EXPECT_FALSE(opened.control<QRadioButton>(id)->icon().isNull()) << id;
    EXPECT_EQ(opened.control<QRadioButton>(ids::kBilinearRadio)->text(), "Bilinear");
    EXPECT_EQ(opened.control<QRadioButton>(ids::kByNeighborRadio)->text(), "By Neighbor");
    EXPECT_TRUE(opened.control<QRadioButton>(ids::kGreenRadio)->isChecked());
    EXPECT_EQ(items(opened.control<QComboBox>(ids::kFormatList)), QStringList({"BMP", "PNG", "TIF"}));
    // The format list exists but is hidden.
    EXPECT_TRUE(opened.control<QComboBox>(ids::kFormatList)->isHidden());
    EXPECT_EQ(opened.control<QPushButton>(ids::kAboutButton)->text(), "About...");
    EXPECT_EQ(opened.control<QPushButton>(ids::kGenerate)->text(), "Save");
    EXPECT_EQ(opened.control<QPushButton>(ids::kCloseButton)->text(), "Close");
    const QStringList labels = labelTexts(opened.dialog.get());
    for (const char* caption :
         {"Starting Lenses per Inch, lpi:", "Step of Lenses per Inch, lpi:", "Width of Strips, cm:",
          "Height of Strip, cm:", "Number of Strips:", "Print Resolution, dpi:"})
        EXPECT_TRUE(labels.contains(caption)) << caption;
    savePicture(opened.dialog.get(), folder, "ridgecal-1.0.png");

    // The version passed to CAboutDlg appears in the "Ridgecal Version" label.
    CAboutDlg about("2.3");
    about.show();
    EXPECT_EQ(about.windowTitle(), "About Ridgecal");
    const QStringList aboutLabels = labelTexts(&about);
    EXPECT_TRUE(aboutLabels.contains("Ridgecal Version 2.3"));
    EXPECT_TRUE(aboutLabels.contains("This program uses FreeImage and LibTiff libraries"));
    auto* link = about.findChild<CHyperLink*>("ctl1003");
    ASSERT_NE(link, nullptr);
    // The link is drawn in colour (0, 0, 238), and its tooltip holds the program's web page.
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 238));
    EXPECT_EQ(link->toolTip(), kProgramWebPage);
}

// Gives an empty name when Qt has no accessibility interface for the widget.
std::string accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name).toStdString() : std::string();
}

// The label a screen reader announces for a field: on Linux a list's accessible name is its
// current item, and the label reaches the reader through the "labelled by" relation.
std::string announcedLabel(QWidget* widget) {
    // Gives the name of the first control in a Label relation, or empty when there is none.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible) return {};
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label))
        return other->text(QAccessible::Name).toStdString();
    return {};
}

// Screen readers and desktop test tools see the dialogs through the accessibility tree:
// every edit and list is named by its label, and picture-only controls say what they are.
TEST(RidgecalDialogs, EveryControlIsNamedForScreenReaders) {
    TempFolder folder;
    Opened<CRidgecalDlg> current(folder);
    const std::pair<int, const char*> currentLabels[] = {{ids::kStartLpi, "Starting lenses per inch, lpi:"},
                                                         {ids::kStepLpi, "Step of lenses per inch, lpi:"},
                                                         {ids::kStripWidth, "Width of strips, cm:"},
                                                         {ids::kStripHeight, "Height of strip, cm:"},
                                                         {ids::kGaps, "Gaps between strips, cm:"},
                                                         {ids::kStripNumber, "Number of strips:"},
                                                         {ids::kPrintResolution, "Print resolution, dpi:"},
                                                         {ids::kBackgroundList, "Background:"},
                                                         {ids::kStripsList, "Strips:"},
                                                         {ids::kScalingList, "Scaling:"},
                                                         {ids::kCompressionList, "TIFF compression:"}};
    for (const auto& [id, label] : currentLabels)
        EXPECT_EQ(announcedLabel(current.control<QWidget>(id)), label) << id;
    // These edits must also carry the label as their own accessible name.
    for (const int edit : {ids::kStartLpi, ids::kGaps, ids::kPrintResolution}) // an edit is also named so
        EXPECT_EQ(accessibleName(current.control<QWidget>(edit)),
                  announcedLabel(current.control<QWidget>(edit)));
    // Controls that show only a picture are named by what they show.
    EXPECT_EQ(accessibleName(current.control<QWidget>(ids::kColourButton)), "Background colour");
    EXPECT_EQ(accessibleName(current.control<QWidget>(ids::kStripsPicture)), "Line thickness preview");

    Opened<CRidgecal10Dlg> older(folder);
    const std::pair<int, const char*> olderLabels[] = {{ids::kStartLpi, "Starting Lenses per Inch, lpi:"},
                                                       {ids::kStepLpi, "Step of Lenses per Inch, lpi:"},
                                                       {ids::kStripWidth, "Width of Strips, cm:"},
                                                       {ids::kStripHeight, "Height of Strip, cm:"},
                                                       {ids::kStripNumber, "Number of Strips:"},
                                                       {ids::kPrintResolution, "Print Resolution, dpi:"}};
    for (const auto& [id, label] : olderLabels)
        EXPECT_EQ(announcedLabel(older.control<QWidget>(id)), label) << id;
    const std::pair<int, const char*> olderPictures[] = {{ids::kWhiteRadio, "White background"},
                                                         {ids::kGreenRadio, "Green background"},
                                                         {ids::kThinRadio, "Thin lines"},
                                                         {ids::kThickRadio, "Thick lines"}};
    for (const auto& [id, name] : olderPictures)
        EXPECT_EQ(accessibleName(older.control<QWidget>(id)), name) << id;
}

// F1 on an edit must open the About box modally. The zero-delay timer, started before the key
// click, fires inside the modal box's event loop, records its title and closes it, so keyClick
// returns.
TEST(RidgecalDialogs, AboutBoxOpensFromTheKeyboard) {
    TempFolder folder;
    Opened<CRidgecalDlg> opened(folder);
    QApplication::setActiveWindow(opened.dialog.get());
    opened.control<QLineEdit>(ids::kStartLpi)->setFocus();
    QString shownTitle;
    QTimer closer; // owned here, so it cannot fire after the test when no box opened
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&shownTitle] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shownTitle = box->windowTitle();
            box->close();
        }
    });
    closer.start(0);
    QTest::keyClick(opened.control<QLineEdit>(ids::kStartLpi), Qt::Key_F1);
    EXPECT_EQ(shownTitle, "About Ridgecal");
}

// The numeric edits drop every character except digits and the point: "6a0.5x" becomes "60.5", and
// minus, comma, plus, space and letters vanish. Gaps keeps everything typed.
TEST(RidgecalDialogs, NumericEditsDropOtherCharactersAndMoveOnWithEnter) {
    TempFolder folder;
    Opened<CRidgecalDlg> opened(folder);
    QApplication::setActiveWindow(opened.dialog.get());
    struct Case {
        int id;
        const char* typed;
        const char* result;
    };
    for (const Case c : {Case{ids::kStartLpi, "6a0.5x", "60.5"}, Case{ids::kStepLpi, "-0,1e", "01"},
                         Case{ids::kPrintResolution, "+3 0,0", "300"}, Case{ids::kGaps, "-abc", "-abc"}}) {
        auto* edit = opened.control<QLineEdit>(c.id);
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.result) << c.typed;
    }
    // Backspace still edits.
    auto* step = opened.control<QLineEdit>(ids::kStepLpi);
    // "01" loses its last character, leaving "0".
    QTest::keyClick(step, Qt::Key_Backspace);
    EXPECT_EQ(step->text(), "0");
    auto* start = opened.control<QLineEdit>(ids::kStartLpi);
    start->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(start->hasFocus());
    // Return moves focus to another control instead of triggering a default button.
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_FALSE(start->hasFocus());
    EXPECT_TRUE(opened.dialog->isVisible()); // Enter never closes the dialog
}

// The answered name has no extension, and ".tif" is added to it. The settings the dialog started
// with give a 1181 x 1300 page.
TEST(RidgecalDialogs, GenerateWritesTheFileAndComesBackUsable) {
    TempFolder folder;
    Opened<CRidgecalDlg> opened(folder);
    opened.ui->fileAnswers.push_back((folder / "out").string());
    opened.control<QPushButton>(ids::kGenerate)->click();
    EXPECT_TRUE(opened.ui->messages.empty());
    const auto t = fixtures::ReadTiff(folder / "out.tif");
    EXPECT_EQ(t.width, 1181u);
    EXPECT_EQ(t.height, 1300u);
    EXPECT_GT(opened.ui->pumps, 0);
    // Generate stayed disabled at every pump, and pumps above 0 show the check ran at least once.
    EXPECT_FALSE(opened.ui->generateEnabledDuringRun);
    EXPECT_TRUE(opened.control<QPushButton>(ids::kGenerate)->isEnabled());
    // After a run the status returns to "Ready" and the progress bar to 0.
    EXPECT_EQ(opened.control<QLabel>(ids::kStatus)->text(), "Ready");
    EXPECT_EQ(opened.control<QProgressBar>(ids::kProgress)->value(), 0);

    // A print resolution of 100 is refused with a message, and Generate is enabled again
    // afterwards.
    opened.control<QLineEdit>(ids::kPrintResolution)->setText("100");
    opened.control<QPushButton>(ids::kGenerate)->click();
    EXPECT_EQ(opened.ui->messages, std::vector<std::string>{"Print Resolution is too small"});
    EXPECT_TRUE(opened.control<QPushButton>(ids::kGenerate)->isEnabled());
}

TEST(RidgecalDialogs, ColourCompressionAndClosingReachTheSettings) {
    TempFolder folder;
    const auto storage = RidgecalStorage::inFolder(folder.path());
    {
        Opened<CRidgecalDlg> opened(folder);
        // Colour value 255 picks the Custom entry (index 2) and shows as pure red on the button.
        // BgColorValue is written to the settings file at once.
        opened.ui->colourAnswers.push_back(ColourValue{255});
        opened.control<CColorButton>(ids::kColourButton)->click();
        EXPECT_EQ(opened.control<QComboBox>(ids::kBackgroundList)->currentIndex(), 2);
        EXPECT_EQ(opened.control<CColorButton>(ids::kColourButton)->colour(), QColor(255, 0, 0));
        EXPECT_EQ(platform::IniFile(storage.settingsWrite).getInt("Project file", "BgColorValue", -1), 255);

        auto* compression = opened.control<QComboBox>(ids::kCompressionList);
        compression->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // test emits it to run the dialog's handler.
        Q_EMIT compression->activated(3);
        // Index 3, Packbits, is stored as the TIFF compression code 32773.
        EXPECT_EQ(LoadCompression(storage), 32773u);

        auto* strips = opened.control<QComboBox>(ids::kStripsList);
        strips->setCurrentIndex(1);
        Q_EMIT strips->activated(1);
        EXPECT_EQ(opened.control<QLabel>(ids::kStripsPicture)->pixmap().toImage(),
                  ResourceBitmap(ids::kThickLinesBitmap).toImage());
        // Set without any editing signal, yet it still reaches the settings when the dialog closes
        // at the end of this block.
        opened.control<QLineEdit>(ids::kStripNumber)->setText("12");
    }
    const platform::IniFile saved(storage.settingsWrite);
    // The saved keys must appear in exactly this order in the "Project file" section.
    EXPECT_EQ(saved.keys("Project file"),
              (std::vector<std::string>{"BgColor", "Scaling", "Stripes", "BgColorValue", "Width", "Height",
                                        "StepLpi", "Gaps", "StartLpi", "PrintResolution", "StripNumber"}));
    EXPECT_EQ(saved.getString("Project file", "StripNumber"), "12");
    EXPECT_EQ(saved.getInt("Project file", "Stripes", -1), 1);
    EXPECT_EQ(saved.getInt("Project file", "BgColor", -1), 2);
}

// The older form adds the chosen format's extension in capitals ("TIF"). Unlike the current form,
// its Generate button stays enabled during the run.
TEST(RidgecalDialogs, OlderFormSavesWithTheFormatExtension) {
    TempFolder folder;
    Opened<CRidgecal10Dlg> opened(folder);
    opened.ui->fileAnswers.push_back((folder / "pic").string());
    opened.control<QPushButton>(ids::kGenerate)->click();
    EXPECT_TRUE(opened.ui->messages.empty());
    EXPECT_TRUE(fixtures::ReadTiff(folder / "pic.TIF").ok);
    EXPECT_TRUE(opened.ui->generateEnabledDuringRun);
}

} // namespace
} // namespace ridgecal
