// SPDX-License-Identifier: MIT
// MainDialogModel: the logic of Lenticor's main dialog (dialog 102) without a toolkit.
// It holds the value and the enabled state of every control, reacts to the person's
// changes by control number, runs the commands, and keeps the couplings: the width
// and height edits follow each other, the print resolution suggests an angle, and one
// "job changed" step recomputes the canvas-size labels after every change of the job.
// The window shows what the model says after each call (signals blocked while it sets
// a widget) and opens the dialogs the model names; the model talks to the person only
// through the UI service.
#pragma once

#include "core/canvas.h"
#include "core/ui_service.h"
#include "platform/settings_store.h"
#include "session/frame_browser.h"
#include "session/option_dialogs.h"
#include "session/preview.h"
#include "session/queue_editor.h"
#include "workspace/database_editor.h"
#include "workspace/settings.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lenticor {

/// What the window opens after a button (MainDialogModel::clicked).
enum class WindowAction {
    none,                 ///< the model did all there was to do
    marksDialog,          ///< CMarksDlg on marksDialog(), then closeMarksDialog
    arrangementDialog,    ///< CArrangementDlg on arrangementDialog(), then closeArrangementDialog
    threeDSettingsDialog, ///< CThreeDDlg on threeDSettingsDialog(), then closeThreeDSettingsDialog
    flipSettingsDialog,   ///< CFlipDlg on flipSettingsDialog(), then closeFlipSettingsDialog
    queueEditor,          ///< CEditQueue on openQueueEditor(), then closeQueueEditor
    sheetsEditor,         ///< CSheetsEditorDlg on openSheetsEditor(), then closeDatabaseEditor
    imageTypesEditor,     ///< CImagesEditorDlg on openImageTypesEditor(), then closeDatabaseEditor
    animatedGifDialog,    ///< the GIF dialog over session().viewList
    printDialog,          ///< the print dialog over session().finalImage
    lensPreviewDialog,    ///< the lens preview over session().finalImage
};

/// One row of list view 1167.
struct ViewRow {
    std::string number; ///< 1-based position
    std::string path;   ///< the view's full path
    bool operator==(const ViewRow&) const = default;
};

/// A column of a list view: its fixed caption and width in pixels.
struct ListColumn {
    std::string caption;
    int width;
};

/// Columns of list view 1167: "#" (32 pixels) and "Filename" (640 pixels).
std::vector<ListColumn> ViewListColumns();

/// Items of list 1148 in `language` (0 English, 1 Russian).
std::vector<std::string> InterpolationNames(int language);

/// The stored language index as the program uses it: 1 is Russian, every other
/// value (an unknown one too) English.
int StartupLanguage(const platform::SettingsStore& store);

/// What the model needs from around it.
struct MainDialogSetup {
    ThumbnailBox thumbnailBox;               ///< the preview pane's size: thumbnails fit it
    std::filesystem::path settingsReadPath;  ///< "Lenticor.ini" read at start
    std::filesystem::path settingsWritePath; ///< "Lenticor.ini" written at close
    /// Opens a document with the desktop's handler (the help pages); false when that failed.
    std::function<bool(const std::filesystem::path&)> openDocument;
    /// The program's own places: the settings file beside the executable (or in the
    /// configuration folder), the given opener.
    static MainDialogSetup forProgram(ThumbnailBox box,
                                      std::function<bool(const std::filesystem::path&)> openDocument);
};

/// The window's UI service as the model hands it on: texts of the status label 1058
/// and the progress bar 1033 are kept as control values on their way through.
class RecordingUi : public ForwardingUi {
public:
    using ForwardingUi::ForwardingUi;
    void status(const std::string& text) override;
    void progress(int position, int range) override;

    const std::string& statusText() const { return status_; }
    int progressPosition() const { return progressPosition_; }
    int progressRange() const { return progressRange_; }

private:
    std::string status_;
    int progressPosition_ = 0;
    int progressRange_ = 0;
};

class MainDialogModel {
public:
    /// Reads the language from `languageStore` (StartupLanguage) and makes it the
    /// program's: construct the model before the window builds its texts.
    MainDialogModel(UiService& ui, platform::SettingsStore& languageStore, MainDialogSetup setup);
    MainDialogModel(const MainDialogModel&) = delete;
    MainDialogModel& operator=(const MainDialogModel&) = delete;

    // ---- Start and end --------------------------------------------------------------
    /// Start-up after the window exists: job defaults, databases with their first
    /// entries, output type "TIF", status "Ready", height and angle "0.00", frame shift
    /// "3", the settings file (a missing one is reported; copies back to 1), the
    /// command line's views, the view browser, the canvas size.
    void start(const CommandLineRequest& request);
    /// The close box: refused (false) while a run goes on; otherwise Play stops and the
    /// settings file is written (string 121 when it cannot be) and true is returned.
    bool closeRequested();
    /// The window is destroyed: the language index is stored.
    void destroyed();

    // ---- Values of the controls ----------------------------------------------------
    /// Text of an edit (1046, 1052, 1118, 1146, 1075) or label (1178, 1179, 1058).
    const std::string& text(int control) const;
    /// Check boxes 1032, 1144, 1157, 1158.
    bool isChecked(int control) const;
    /// Enabled state of any control of the dialog (the angle's label follows 1146).
    bool isEnabled(int control) const;
    /// Selected position of lists 1115, 1086, 1088, 1148, 1038 (-1: none).
    int listPosition(int control) const;
    /// Items of those lists (and of the language list 1124).
    std::vector<std::string> listItems(int control) const;
    /// Rows of list view 1167.
    std::vector<ViewRow> viewRows() const;
    /// Slider 1150: range 1 to sliderMaximum(), position sliderPosition().
    int sliderMaximum() const { return browser_.sliderMaximum(); }
    int sliderPosition() const { return browser_.sliderPosition(); }
    /// Progress bar 1033.
    int progressPosition() const { return ui_.progressPosition(); }
    int progressRange() const { return ui_.progressRange(); }
    /// The picture of the preview pane, looked up now (nullptr: the pane shows none).
    /// Never keep it: convert it (previewPicture) when previewGeneration() changed.
    FIBITMAP* previewBitmap() const { return browser_.shownBitmap(); }
    RgbPicture previewPicture() const { return ToRgbPicture(previewBitmap()); }
    int previewGeneration() const { return browser_.pictureGeneration(); }
    /// True while "Create interlaced image" or "Create barrier-screen" runs: every
    /// command is refused and every control but the status and progress reads disabled.
    bool busy() const { return busy_; }
    /// The canvas arithmetic as the labels show it.
    const CanvasGeometry& canvasGeometry() const { return geometry_; }

    // ---- The person's changes ------------------------------------------------------
    /// An edit's text changed (typed or pasted). An echo of the text the model set is no change.
    void editChanged(int control, const std::string& text);
    /// A check box was clicked.
    void checkToggled(int control, bool checked);
    /// An entry was chosen in a list.
    void listChosen(int control, int position);
    /// Slider 1150 moved by the person.
    void sliderMoved(int position);
    /// The dialog a button opens (none for the model's own commands): "Settings..."
    /// names the dialog of the current mode.
    WindowAction dialogOf(int control) const;
    /// A button was pressed. Commands of the model run here; a button that opens a
    /// dialog names it (dialogOf). Disabled buttons and every button during a run do nothing.
    WindowAction clicked(int control);
    /// Timer of "Play", every kPlayStepMilliseconds while isChecked(1157): the next
    /// frame; false when Play ended (the box is unchecked).
    bool playTick();
    /// Files dropped on the window, in the order given.
    void filesDropped(const std::vector<std::string>& paths);

    // ---- Dialogs: a copy to show, and its result -------------------------------------
    MarksDialog marksDialog() const { return MarksDialog(workspace_.session.options); }
    void closeMarksDialog(const MarksDialog& dialog, bool ok);
    ArrangementDialog arrangementDialog() const { return ArrangementDialog(workspace_.session.options); }
    /// False when OK was refused (the dialog stays open; nothing changed).
    bool closeArrangementDialog(const ArrangementDialog& dialog, bool ok);
    ThreeDSettingsDialog threeDSettingsDialog() const {
        return ThreeDSettingsDialog(workspace_.session.options);
    }
    void closeThreeDSettingsDialog(const ThreeDSettingsDialog& dialog, bool ok);
    FlipSettingsDialog flipSettingsDialog() const { return FlipSettingsDialog(workspace_.session.options); }
    void closeFlipSettingsDialog(const FlipSettingsDialog& dialog, bool ok);
    /// The blank colour dialog of the flip settings: OK stores at once, whatever the
    /// flip dialog does afterwards.
    BlankColourDialog blankColourDialog() const { return BlankColourDialog(workspace_.session.options); }
    void closeBlankColourDialog(const BlankColourDialog& dialog, bool ok);
    /// The queue editor works on the view list directly: while it is open the preview
    /// shows nothing, the anaglyph frames are released and Play is stopped.
    QueueEditorModel& openQueueEditor();
    /// After the editor: list 1167, the view size when files were added, the slider
    /// and view 0.
    void closeQueueEditor();
    /// A database editor, SheetsEditor or ImageTypesEditor (the positions of both lists
    /// are noted first).
    template <typename Record> DatabaseEditor<Record> openDatabaseEditor();
    SheetsEditor openSheetsEditor() { return openDatabaseEditor<lentSheet>(); }
    ImageTypesEditor openImageTypesEditor() { return openDatabaseEditor<imgType>(); }
    /// Closes the editor (its save question) and chooses the noted positions again; an
    /// emptied database leaves empty lists and a job without that sheet or type.
    template <typename Record> void closeDatabaseEditor(DatabaseEditor<Record>& editor);
    /// "Switch Language": the index that will be stored (selected in list 1124), and
    /// the dialog's end (message 104 when OK changed it).
    int storedLanguage() const { return storedLanguage_; }
    void closeLanguageDialog(int chosen, bool ok);

    // ---- For the dialogs of later commands --------------------------------------------
    LenticorSession& session() { return workspace_.session; }
    const Workspace& workspace() const { return workspace_; }
    /// The service to hand to engine calls made for this window.
    UiService& ui() { return ui_; }

private:
    InterlaceJob& job() { return workspace_.session.job; }
    JobOptions& options() { return workspace_.session.options; }
    ViewList& views() { return workspace_.session.viewList; }
    void setEdit(int control, std::string text) { edits_[control] = std::move(text); }
    void showJob();
    void showPhysicalViewSize();
    void refreshViews(bool viewsAdded);
    void followAngleSuggestion();
    void printResolutionTyped();
    /// A confirmed choice in list 1086 or 1088: the record goes into the job through `select`.
    template <typename Record>
    void chooseRecord(const std::vector<Record>& records, int position, int& shownPosition,
                      void (*select)(InterlaceJob&, JobOptions&, const Record&));
    void calculate();
    void clearQueue();
    void loadProject();
    void openHelp();
    template <typename Run> void runLong(Run&& run);
    /// Recomputes the canvas arithmetic and its labels; runs after every change of the job.
    void jobChanged();

    RecordingUi ui_;
    platform::SettingsStore& languageStore_;
    MainDialogSetup setup_;
    Workspace workspace_;
    FrameBrowser browser_;
    std::optional<QueueEditorModel> queueEditor_;
    std::map<int, std::string> edits_;
    std::string canvasWidthText_ = "0.00", canvasHeightText_ = "0.00";
    CanvasGeometry geometry_;
    int sheetPosition_ = -1, typePosition_ = -1;
    int notedSheet_ = -1, notedType_ = -1;
    int storedLanguage_ = 0;
    bool createEnabled_ = false;
    bool angleFollowsSuggestion_ = false;
    bool busy_ = false;
};

} // namespace lenticor
