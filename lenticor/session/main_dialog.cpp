// SPDX-License-Identifier: MIT
// The main dialog's model.
#include "session/main_dialog.h"

#include "core/barrier.h"
#include "core/pipeline.h"
#include "core/strings.h"
#include "platform/ini_file.h"
#include "session/control_ids.h"
#include "workspace/c_format.h"
#include "workspace/project_file.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace lenticor {
namespace {

using platform::IniFile;

// The output types in list order. job().outputTypeIndex indexes these, and listChosen accepts only
// positions 0 to 2.
const char* const kOutputTypeItems[] = {"BMP", "PNG", "TIF"};

// A number put into an edit "as read": the shortest text that reads back as the same value.
std::string asRead(double value) {
    char text[64];
    // std::to_chars without a format gives the shortest text that reads back exactly, so 0.1
    // becomes "0.1" rather than "0.100000". If the buffer is too small, "%f" in the C locale is
    // used instead.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc()) return FormatInCLocale("%f", value);
    return std::string(text, end);
}

// "%.2f" of a label; a value that is no number shows as 0.
std::string labelText(double value) {
    // Values that are NaN or infinite show as "0.00"; a finite value such as 12.5 shows as
    // "12.50".
    return FormatInCLocale("%.2f", std::isfinite(value) ? value : 0.0);
}

// The list position of the record found by id: the first entry for an unknown id, none for an empty list.
int positionOf(int found, std::size_t count) {
    // An empty list gives -1, meaning no selection. An id that was not found (a negative result)
    // gives 0, and a found position passes through; for example, -1 with 5 records gives 0.
    if (count == 0) return -1;
    return found < 0 ? 0 : found;
}

bool validPosition(int position, std::size_t count) {
    // The cast comes after the sign check, so a negative position can never wrap to a large
    // unsigned value.
    return position >= 0 && static_cast<std::size_t>(position) < count;
}

} // namespace

std::vector<ListColumn> ViewListColumns() {
    // The list has two columns: the view's number and its file path.
    return {{"#", 32}, {"Filename", 640}};
}

std::vector<std::string> InterpolationNames(int language) {
    // Language 1 gets the Russian names and any other value gets the English ones. The order must
    // match Interpolation, because listPosition and listChosen cast between the two directly.
    if (language == 1) return {"Бикубическая", "Билинейная", "По соседним"};
    return {"Bicubic", "Bilinear", "By neighbor"};
}

int StartupLanguage(const platform::SettingsStore& store) {
    // Any stored value other than 1 falls back to language 0.
    return ReadLanguage(store) == 1 ? 1 : 0;
}

MainDialogSetup MainDialogSetup::forProgram(ThumbnailBox box,
                                            std::function<bool(const std::filesystem::path&)> openDocument) {
    // The program's setup: the given thumbnail box and document opener, with the two settings file
    // paths chosen by SettingsFilePath(true) and SettingsFilePath(false).
    return {box, SettingsFilePath(true), SettingsFilePath(false), std::move(openDocument)};
}

void RecordingUi::status(const std::string& text) {
    // Keeps the last status so that text(kStatusLabel) can return it, then passes it on.
    status_ = text;
    ForwardingUi::status(text);
}

void RecordingUi::progress(int position, int range) {
    // Keeps the last progress position and range, then passes them on.
    progressPosition_ = position;
    progressRange_ = range;
    ForwardingUi::progress(position, range);
}

MainDialogModel::MainDialogModel(UiService& ui, platform::SettingsStore& languageStore, MainDialogSetup setup)
    : ui_(ui), languageStore_(languageStore), setup_(std::move(setup)),
      browser_(workspace_.session.viewList) {
    // The stored language is made current before any text is built. storedLanguage_ is also the
    // value destroyed() writes back.
    storedLanguage_ = StartupLanguage(languageStore_);
    SetLanguage(storedLanguage_);
    // The views are given the window's thumbnail box before start loads anything into them.
    views().thumbnailBox = setup_.thumbnailBox;
}

// ---- Start and end ------------------------------------------------------------------

void MainDialogModel::start(const CommandLineRequest& request) {
    std::error_code error;
    // Whether a settings file exists is noted before StartWorkspace runs. A failure to check
    // counts as not found.
    const bool settingsFound = std::filesystem::exists(setup_.settingsReadPath, error);
    StartWorkspace(workspace_, ui_, request, setup_.settingsReadPath);
    ui_.status(Str(124));
    // The frame shift edit starts at "3" on every start.
    setEdit(ids::kFrameShiftEdit, "3");
    // The edits and list positions are first filled from the job that StartWorkspace produced.
    showJob();
    if (!settingsFound) {
        // No width and no print resolution were ever typed: the edits stay empty.
        setEdit(ids::kWidthEdit, "");
        setEdit(ids::kPrintResolutionEdit, "");
        setEdit(ids::kAngleEdit, "0.00");
    }
    // When views are already loaded at start, the size edits are recomputed from them.
    // refreshViews(true) then enables creation if any views exist.
    if (!views().views.empty()) showPhysicalViewSize();
    refreshViews(true);
}

bool MainDialogModel::closeRequested() {
    // Closing is refused during a long run. Otherwise Play stops and the settings are saved; a
    // failed save is only reported, and the window still closes.
    if (busy_) return false;
    browser_.stopPlay();
    if (!SaveSettings(workspace_, setup_.settingsWritePath))
        ui_.message(StrFormat(121, setup_.settingsWritePath.string().c_str()));
    return true;
}

void MainDialogModel::destroyed() {
    // The language is stored only here, when the window is destroyed.
    WriteLanguage(languageStore_, storedLanguage_);
}

// ---- Values ---------------------------------------------------------------------------

const std::string& MainDialogModel::text(int control) const {
    static const std::string none;
    // The canvas labels come from the texts jobChanged made, and the status label from the ui's
    // last status. Any other control is looked up among the edits, and unknown ones get the shared
    // empty string.
    switch (control) {
    case ids::kCanvasWidthLabel:
        return canvasWidthText_;
    case ids::kCanvasHeightLabel:
        return canvasHeightText_;
    case ids::kStatusLabel:
        return ui_.statusText();
    default: {
        const auto found = edits_.find(control);
        return found == edits_.end() ? none : found->second;
    }
    }
}

bool MainDialogModel::isChecked(int control) const {
    const InterlaceJob& job = workspace_.session.job;
    switch (control) {
    case ids::kAlignmentMarksCheck:
        return job.alignmentMarks != 0;
    case ids::kRotateCanvasCheck:
        return job.rotateCanvas != 0;
    case ids::kPlayCheck:
        return browser_.playing();
    case ids::kAnaglyphCheck:
        return browser_.anaglyphShown();
    default:
        return false;
    }
}

bool MainDialogModel::isEnabled(int control) const {
    // During a run, only the status label and the progress bar are enabled.
    if (busy_) return control == ids::kStatusLabel || control == ids::kProgressBar;
    const LenticorSession& session = workspace_.session;
    switch (control) {
    case ids::kCreateInterlaced:
    case ids::kCreateBarrier:
        // Once views have been added, the create buttons stay enabled; clearing the queue does not
        // turn them off.
        return createEnabled_;
    case ids::kPrintImage:
    case ids::kLensPreview:
        return session.finalImage != nullptr;
    case ids::kMarksSize:
        return session.job.alignmentMarks != 0;
    case ids::kAngleEdit:
        return session.job.rotateCanvas != 0;
    default:
        return true;
    }
}

int MainDialogModel::listPosition(int control) const {
    const InterlaceJob& job = workspace_.session.job;
    switch (control) {
    case ids::kModeList:
        return job.modeFlip ? 1 : 0;
    case ids::kSheetList:
        return sheetPosition_;
    case ids::kImageTypeList:
        return typePosition_;
    case ids::kInterpolationList:
        return static_cast<int>(job.interpolation);
    case ids::kOutputTypeList:
        return job.outputTypeIndex;
    case ids::kLanguageList:
        return storedLanguage_;
    default:
        return -1;
    }
}

std::vector<std::string> MainDialogModel::listItems(int control) const {
    std::vector<std::string> items;
    switch (control) {
    case ids::kModeList:
        return SplitFields(Str(126), ';');
    case ids::kSheetList:
        for (const lentSheet& sheet : workspace_.databases.sheets)
            items.push_back(sheet.name);
        return items;
    case ids::kImageTypeList:
        for (const imgType& type : workspace_.databases.imageTypes)
            items.push_back(type.name);
        return items;
    case ids::kInterpolationList:
        return InterpolationNames(Language());
    case ids::kOutputTypeList:
        return {std::begin(kOutputTypeItems), std::end(kOutputTypeItems)};
    case ids::kLanguageList:
        return SplitFields(Str(102), ';');
    default:
        return items;
    }
}

std::vector<ViewRow> MainDialogModel::viewRows() const {
    std::vector<ViewRow> rows;
    for (const bitmapdata& view : workspace_.session.viewList.views)
        rows.push_back({std::to_string(rows.size() + 1), view.path});
    return rows;
}

// ---- The person's changes ----------------------------------------------------------

void MainDialogModel::editChanged(int control, const std::string& text) {
    const auto known = edits_.find(control);
    // Edits the dialog does not have, every edit during a run, and the echo of a text the
    // model set itself (the guard that keeps width and height from driving each other).
    if (busy_ || known == edits_.end() || known->second == text) return;
    // The stored text is updated first, so that a later echo of the same text returns early above.
    known->second = text;
    const double number = IniFile::parseDouble(text);
    switch (control) {
    case ids::kWidthEdit:
        // Without views, only the width is changed and the height edit is left as it is; the same
        // holds the other way round below.
        SetWidthCm(job(), views(), number);
        if (views().hasViews()) setEdit(ids::kHeightEdit, FormatInCLocale("%.2f", job().heightCm));
        break;
    case ids::kHeightEdit:
        SetHeightCm(job(), views(), number);
        if (views().hasViews()) setEdit(ids::kWidthEdit, FormatInCLocale("%.2f", job().widthCm));
        break;
    case ids::kPrintResolutionEdit:
        // The resolution is read again from the stored edit text, the path that calculate also
        // uses.
        printResolutionTyped();
        break;
    case ids::kAngleEdit:
        job().rotationAngle = number;
        angleFollowsSuggestion_ = false; // the person's own angle stays until P is typed again
        break;
    default: // the frame shift is read when the anaglyph box is checked
        break;
    }
    // Every accepted edit ends by recomputing the canvas labels.
    jobChanged();
}

void MainDialogModel::checkToggled(int control, bool checked) {
    if (busy_) return;
    switch (control) {
    case ids::kAlignmentMarksCheck:
        job().alignmentMarks = checked ? 1 : 0;
        break;
    case ids::kRotateCanvasCheck:
        job().rotateCanvas = checked ? 1 : 0;
        break;
    case ids::kAnaglyphCheck:
        browser_.setAnaglyphShown(checked, text(ids::kFrameShiftEdit));
        break;
    case ids::kPlayCheck:
        if (checked)
            browser_.startPlay();
        else
            browser_.stopPlay();
        break;
    default:
        return;
    }
    jobChanged();
}

void MainDialogModel::listChosen(int control, int position) {
    if (busy_) return;
    switch (control) {
    case ids::kModeList:
        // A position that is neither 0 nor 1 is ignored, and the canvas is not recomputed.
        if (position != 0 && position != 1) return;
        SetMode(job(), options(), position == 1);
        break;
    case ids::kSheetList:
        // chooseRecord ignores an invalid position, but jobChanged still runs after it.
        chooseRecord(workspace_.databases.sheets, position, sheetPosition_, SelectSheet);
        break;
    case ids::kImageTypeList:
        chooseRecord(workspace_.databases.imageTypes, position, typePosition_, SelectImageType);
        break;
    case ids::kInterpolationList:
        // There are three interpolation names and three output types, so only positions 0 to 2 are
        // taken.
        if (!validPosition(position, 3)) return;
        job().interpolation = static_cast<Interpolation>(position);
        break;
    case ids::kOutputTypeList:
        if (!validPosition(position, 3)) return;
        job().outputTypeIndex = position;
        break;
    default:
        return;
    }
    jobChanged();
}

void MainDialogModel::sliderMoved(int position) {
    if (!busy_) browser_.sliderMoved(position);
}

WindowAction MainDialogModel::clicked(int control) {
    if (busy_) return WindowAction::none;
    // Print is handled before the enabled check, so a click without a final image still reports
    // "No bitmap." instead of doing nothing.
    if (control == ids::kPrintImage) {
        if (workspace_.session.finalImage) return WindowAction::printDialog;
        ui_.message("No bitmap.");
        return WindowAction::none;
    }
    // A disabled control does nothing. A control that opens a dialog returns that dialog's action
    // without recomputing the canvas.
    if (!isEnabled(control)) return WindowAction::none;
    if (const WindowAction dialog = dialogOf(control); dialog != WindowAction::none) return dialog;
    switch (control) {
    case ids::kCalculate:
        calculate();
        break;
    case ids::kClearQueue:
        clearQueue();
        break;
    case ids::kCreateInterlaced:
        runLong([this] { CreateInterlacedImage(workspace_.session, ui_); });
        break;
    case ids::kCreateBarrier:
        runLong([this] { CreateBarrierScreen(workspace_.session, ui_); });
        break;
    case ids::kFirstFrame:
        browser_.showFirst();
        break;
    case ids::kLastFrame:
        browser_.showLast();
        break;
    case ids::kPreviousFrame:
        browser_.showPrevious();
        break;
    case ids::kNextFrame:
        browser_.showNext();
        break;
    case ids::kSaveProject:
        SaveProjectAs(workspace_.session, ui_);
        break;
    case ids::kLoadProject:
        loadProject();
        break;
    case ids::kHelp:
        openHelp();
        break;
    default:
        break;
    }
    // Every other click recomputes the canvas, including clicks on controls not listed here.
    jobChanged();
    return WindowAction::none;
}

WindowAction MainDialogModel::dialogOf(int control) const {
    switch (control) {
    case ids::kMarksSize:
        return WindowAction::marksDialog;
    case ids::kNesting:
        return WindowAction::arrangementDialog;
    case ids::kSettings:
        // The job's mode3D flag chooses between the 3D settings dialog and the flip settings
        // dialog.
        return workspace_.session.job.mode3D ? WindowAction::threeDSettingsDialog
                                             : WindowAction::flipSettingsDialog;
    case ids::kEditQueue:
        return WindowAction::queueEditor;
    case ids::kOpenSheetDatabase:
        return WindowAction::sheetsEditor;
    case ids::kOpenImageTypeDatabase:
        return WindowAction::imageTypesEditor;
    case ids::kAnimatedGif:
        return WindowAction::animatedGifDialog;
    case ids::kPrintImage:
        return WindowAction::printDialog;
    case ids::kLensPreview:
        return WindowAction::lensPreviewDialog;
    default:
        return WindowAction::none;
    }
}

bool MainDialogModel::playTick() {
    return browser_.playTick();
}

void MainDialogModel::filesDropped(const std::vector<std::string>& paths) {
    if (busy_) return;
    if (DropViewFiles(views(), paths, ui_) == 0) return;
    showPhysicalViewSize();
    refreshViews(true);
}

// ---- Dialogs ------------------------------------------------------------------------

void MainDialogModel::closeMarksDialog(const MarksDialog& dialog, bool ok) {
    // With OK, the marks settings go into the options; either way the canvas is recomputed.
    if (ok) dialog.accept(options());
    jobChanged();
}

bool MainDialogModel::closeArrangementDialog(const ArrangementDialog& dialog, bool ok) {
    // A failed accept returns false without recomputing the canvas, telling the caller that the
    // arrangement was not taken.
    if (ok && !dialog.accept(options(), ui_)) return false;
    jobChanged();
    return true;
}

void MainDialogModel::closeThreeDSettingsDialog(const ThreeDSettingsDialog& dialog, bool ok) {
    if (ok) dialog.accept(options());
    jobChanged();
}

void MainDialogModel::closeFlipSettingsDialog(const FlipSettingsDialog& dialog, bool ok) {
    if (ok) {
        dialog.accept(options());
        // The strips run horizontally exactly in flip mode with the orientation set.
        SetMode(job(), options(), job().modeFlip != 0);
    }
    jobChanged();
}

void MainDialogModel::closeBlankColourDialog(const BlankColourDialog& dialog, bool ok) {
    // Unlike the other dialogs, closing this one does not recompute the canvas.
    if (ok) dialog.accept(options());
}

QueueEditorModel& MainDialogModel::openQueueEditor() {
    // The editor may delete any view: nothing is shown from the list while it is open.
    browser_.viewsChanged();
    // emplace replaces any editor that is already open. The returned reference stays valid until
    // closeQueueEditor resets it.
    return queueEditor_.emplace(views(), options(), ui_);
}

void MainDialogModel::closeQueueEditor() {
    // added is read before reset destroys the editor. Only when views were added are the size
    // edits recomputed and creation enabled.
    const bool added = queueEditor_ && queueEditor_->added();
    queueEditor_.reset();
    if (added) showPhysicalViewSize();
    refreshViews(added);
}

template <typename Record> DatabaseEditor<Record> MainDialogModel::openDatabaseEditor() {
    // The shown list positions are noted when the editor opens, so the records can be chosen again
    // once the databases may have changed.
    notedSheet_ = sheetPosition_;
    notedType_ = typePosition_;
    return DatabaseEditor<Record>(workspace_.databases, ui_);
}

template <typename Record> void MainDialogModel::closeDatabaseEditor(DatabaseEditor<Record>& editor) {
    editor.close();
    const TypeDatabases& databases = workspace_.databases;
    // The job's sheet and image type are chosen again from the noted positions. PositionAfterEdit
    // then fits those positions to the list sizes after the edit.
    ReselectTypesAfterEdit(databases, notedSheet_, notedType_, job(), options());
    sheetPosition_ = PositionAfterEdit(notedSheet_, databases.sheets.size());
    typePosition_ = PositionAfterEdit(notedType_, databases.imageTypes.size());
    followAngleSuggestion();
    jobChanged();
}

// The templates are defined in this file, so each record type the window uses is instantiated
// here.
template SheetsEditor MainDialogModel::openDatabaseEditor<lentSheet>();
template ImageTypesEditor MainDialogModel::openDatabaseEditor<imgType>();
template void MainDialogModel::closeDatabaseEditor<lentSheet>(SheetsEditor&);
template void MainDialogModel::closeDatabaseEditor<imgType>(ImageTypesEditor&);

void MainDialogModel::closeLanguageDialog(int chosen, bool ok) {
    // Any chosen value other than 1 counts as language 0.
    storedLanguage_ = CloseLanguageDialog(storedLanguage_, chosen == 1 ? 1 : 0, ok, ui_);
}

// ---- Steps ----------------------------------------------------------------------------

void MainDialogModel::showJob() {
    const InterlaceJob& job = workspace_.session.job;
    setEdit(ids::kWidthEdit, FormatInCLocale("%.2f", job.widthCm));
    setEdit(ids::kHeightEdit, FormatInCLocale("%.2f", job.heightCm));
    setEdit(ids::kPrintResolutionEdit, asRead(job.printResolution));
    setEdit(ids::kAngleEdit, asRead(job.rotationAngle));
    const TypeDatabases& databases = workspace_.databases;
    sheetPosition_ = positionOf(FindSheetById(databases.sheets, job.sheetId), databases.sheets.size());
    typePosition_ =
        positionOf(FindImageTypeById(databases.imageTypes, job.imageTypeId), databases.imageTypes.size());
    // A shown job keeps its own angle until a print resolution is typed.
    angleFollowsSuggestion_ = false;
}

void MainDialogModel::showPhysicalViewSize() {
    ShowPhysicalViewSize(job(), views());
    setEdit(ids::kWidthEdit, FormatInCLocale("%.2f", job().widthCm));
    setEdit(ids::kHeightEdit, FormatInCLocale("%.2f", job().heightCm));
}

void MainDialogModel::refreshViews(bool viewsAdded) {
    // Only adding views enables creation; an empty list or a call without added views leaves it
    // unchanged.
    if (viewsAdded && !views().views.empty()) createEnabled_ = true;
    browser_.showViews();
    jobChanged();
}

void MainDialogModel::followAngleSuggestion() {
    // Typing a resolution switches following on, and typing an angle or showing a job switches it
    // off. While it is on, setting the resolution again recomputes the angle, which replaces the
    // angle edit.
    if (!angleFollowsSuggestion_) return;
    SetPrintResolution(job(), job().printResolution);
    setEdit(ids::kAngleEdit, FormatInCLocale("%.2f", job().rotationAngle));
}

void MainDialogModel::printResolutionTyped() {
    // The edit's stored text is read, so a resolution set through setEdit is taken the same way as
    // one that was typed.
    SetPrintResolution(job(), IniFile::parseDouble(text(ids::kPrintResolutionEdit)));
    angleFollowsSuggestion_ = true;
    followAngleSuggestion();
}

template <typename Record>
void MainDialogModel::chooseRecord(const std::vector<Record>& records, int position, int& shownPosition,
                                   void (*select)(InterlaceJob&, JobOptions&, const Record&)) {
    if (!validPosition(position, records.size())) return;
    select(job(), options(), records[static_cast<std::size_t>(position)]);
    shownPosition = position;
    followAngleSuggestion();
}

void MainDialogModel::calculate() {
    // The interlacing resolution is written with "%f", so 300 becomes "300.000000". It is then
    // taken as if typed, which makes the angle follow again.
    setEdit(ids::kPrintResolutionEdit, FormatInCLocale("%f", job().interlacingResolution));
    printResolutionTyped();
}

void MainDialogModel::clearQueue() {
    ClearViews(views(), options());
    refreshViews(false);
}

void MainDialogModel::loadProject() {
    FileDialogSpec spec;
    spec.title = Str(136);
    spec.filter = Str(135);
    spec.pathMustExist = true;
    spec.fileMustExist = true;
    const std::optional<std::filesystem::path> path = ui_.openFile(spec);
    // Cancelling the open dialog leaves everything unchanged.
    if (!path) return;
    // The browser lets go of the shown views before the load replaces them.
    browser_.viewsChanged();
    LoadProject(*path, workspace_.session, workspace_.databases, ui_, ProjectKind::project);
    // Whatever the load reached, the window shows it: lists, edits, views and buttons.
    showJob();
    refreshViews(true);
}

void MainDialogModel::openHelp() {
    const std::filesystem::path page = HelpFilePath(Language());
    std::error_code error;
    // A message is shown when the page is not a regular file or cannot be checked, when no opener
    // is set, or when the opener returns false.
    if (!std::filesystem::is_regular_file(page, error) || !setup_.openDocument || !setup_.openDocument(page))
        ui_.message(Str(115));
}

template <typename Run> void MainDialogModel::runLong(Run&& run) {
    // busy_ is set and Play stops before the run. The guard's destructor clears busy_ when run
    // ends, even by an exception, so the window never stays locked.
    busy_ = true;
    browser_.stopPlay();
    struct EndOfRun {
        bool& busy;
        ~EndOfRun() { busy = false; }
    } endOfRun{busy_};
    run();
}

void MainDialogModel::jobChanged() {
    const LenticorSession& session = workspace_.session;
    // The canvas is recomputed from the job, options and views, and its label sizes become the two
    // canvas label texts.
    geometry_ = ComputeCanvas(CanvasInputsOf(session.job, session.options, session.viewList));
    canvasWidthText_ = labelText(geometry_.labelWidthCm);
    canvasHeightText_ = labelText(geometry_.labelHeightCm);
}

} // namespace lenticor
