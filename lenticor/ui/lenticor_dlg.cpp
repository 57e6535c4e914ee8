// SPDX-License-Identifier: MIT
// The main dialog: its controls, their wiring to the model, the create runs on a
// worker thread, drops and the close rules.
#include "ui/lenticor_dlg.h"

#include "core/strings.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"
#include "ui/dialog_openers.h"
#include "ui/preview_pane.h"
#include "ui/program_menu.h"
#include "ui/report_list.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace lenticor {
namespace {

constexpr int kDialog = ids::kMainDialog;

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

QStringList toQStrings(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << fromUtf8(text);
    return list;
}

// This is the default for setup.openDocument when none is given. It hands the path to the desktop
// as a local file URL and returns whether that succeeded.
bool openWithDesktop(const std::filesystem::path& document) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fromUtf8(document.string())));
}

// A group box titled from the table whose contents are `layout`.
QGroupBox* group(int textId, QLayout* layout, QWidget* parent) {
    auto* box = new QGroupBox(Caption(kDialog, textId), parent);
    box->setLayout(layout);
    return box;
}

} // namespace

CLenticorDlg::CLenticorDlg(platform::SettingsStore& languageStore, MainDialogSetup setup,
                           const CommandLineRequest& request, QtUiFactory makeUi, QWidget* parent)
    : QDialog(parent) {
    setObjectName(DialogName(kDialog));
    // ui_ must exist before the model, which keeps a reference to *ui_. An empty makeUi falls back
    // to a QtLenticorUi over this window.
    ui_ = makeUi ? makeUi(this) : std::make_unique<QtLenticorUi>(this);
    // The thumbnail box is given the preview pane's size before the model is built from the setup.
    setup.thumbnailBox = ThumbnailBox{kPreviewWidth, kPreviewHeight};
    if (!setup.openDocument) setup.openDocument = openWithDesktop;
    // The model reads the language first: every text below is in it.
    model_ = std::make_unique<MainDialogModel>(*ui_, languageStore, std::move(setup));
    InstallQtTranslations(Language());
    setWindowTitle(Caption(kDialog, 0));
    setWindowIcon(ProgramIcon());
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setAcceptDrops(true);
    // buildControls needs model_ already made, since the program menu is installed over *model_.
    buildControls();

    // The timer must exist before the first refresh, because showModel starts or stops it.
    playTimer_ = new QTimer(this);
    playTimer_->setObjectName(QStringLiteral("playTimer"));
    playTimer_->setInterval(kPlayStepMilliseconds);
    connect(playTimer_, &QTimer::timeout, this, [this] {
        // Ticks that arrive during a run are dropped, since the worker thread owns the model until
        // finishRun.
        if (running_) return;
        model_->playTick();
        refresh();
    });

    model_->start(request);
    refresh();
}

CLenticorDlg::~CLenticorDlg() {
    // A run still working needs the GUI thread for its questions: let it finish first.
    while (runThread_ && !runThread_->isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (runThread_) runThread_->wait();
    model_->destroyed();
}

// ---- Controls -------------------------------------------------------------------------

QLineEdit* CLenticorDlg::addEdit(int id, bool numeric) {
    // Numeric edits are CMiEdit; the frame shift edit is a plain QLineEdit.
    QLineEdit* edit = numeric ? new CMiEdit(this) : new QLineEdit(this);
    edit->setAcceptDrops(false); // a dropped file goes to the window, not into the text
    edits_[id] = Numbered(edit, id);
    // Every control put into controls_ has its enabled state set by showEnabledStates.
    controls_[id] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this, id](const QString& text) {
        model_->editChanged(id, text.toStdString());
        refresh();
    });
    return edit;
}

QAbstractButton* CLenticorDlg::addCheck(int id, bool pushLike) {
    // A push-like check is a PlainButton made checkable, as Play is. Both kinds go into checks_,
    // so showModel sets their state from isChecked.
    QAbstractButton* check = pushLike
                                 ? static_cast<QAbstractButton*>(PlainButton(Caption(kDialog, id), id, this))
                                 : Numbered(new QCheckBox(Caption(kDialog, id), this), id);
    check->setCheckable(true);
    checks_[id] = check;
    controls_[id] = check;
    // clicked, unlike toggled, is not emitted when ShowChecked sets the state, so the model never
    // hears its own value back.
    connect(check, &QAbstractButton::clicked, this, [this, id](bool checked) {
        model_->checkToggled(id, checked);
        refresh();
    });
    return check;
}

QComboBox* CLenticorDlg::addList(int id) {
    auto* list = Numbered(new QComboBox(this), id);
    lists_[id] = list;
    controls_[id] = list;
    // "activated" is the person's choice only; setting a list from the model stays silent.
    connect(list, &QComboBox::activated, this, [this, id](int position) {
        model_->listChosen(id, position);
        refresh();
    });
    return list;
}

QPushButton* CLenticorDlg::addButton(int id) {
    // Plain buttons are not in checks_ or edits_; their clicks all go through buttonClicked.
    QPushButton* button = PlainButton(Caption(kDialog, id), id, this);
    controls_[id] = button;
    connect(button, &QPushButton::clicked, this, [this, id] { buttonClicked(id); });
    return button;
}

QLayout* CLenticorDlg::buildSheetGroup() {
    auto* grid = new QGridLayout;
    // Each row pairs a list with the database button to its right. A button id of 0, as in the
    // mode row, leaves the third column empty.
    const int rows[][2] = {{ids::kModeList, 0},
                           {ids::kSheetList, ids::kOpenSheetDatabase},
                           {ids::kImageTypeList, ids::kOpenImageTypeDatabase}};
    int row = 0;
    for (const auto& [listId, buttonId] : rows) {
        QComboBox* list = addList(listId);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(18);
        auto* label = BuddyLabel(Caption(kDialog, listId), list, this);
        fieldLabels_.push_back(label);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        if (buttonId) grid->addWidget(addButton(buttonId), row, 2);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return grid;
}

QLayout* CLenticorDlg::buildSizeGroup() {
    auto* grid = new QGridLayout;
    // The lambda returns the caption label so that the angle field's label can be kept in
    // angleLabel_.
    auto field = [&](int id, int row, int column) {
        QLineEdit* edit = addEdit(id, true);
        edit->setMaximumWidth(110);
        auto* label = BuddyLabel(Caption(kDialog, id), edit, this);
        fieldLabels_.push_back(label);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        return label;
    };
    field(ids::kWidthEdit, 0, 0);
    field(ids::kHeightEdit, 0, 2);
    field(ids::kPrintResolutionEdit, 1, 0);
    grid->addWidget(addButton(ids::kCalculate), 1, 2, 1, 2, Qt::AlignLeft);

    QComboBox* interpolation = addList(ids::kInterpolationList);
    auto* interpolationLabel = BuddyLabel(Caption(kDialog, ids::kInterpolationList), interpolation, this);
    fieldLabels_.push_back(interpolationLabel);
    grid->addWidget(interpolationLabel, 2, 0);
    grid->addWidget(interpolation, 2, 1);
    // The output type list is hidden: projects and the settings choose it.
    QComboBox* outputType = addList(ids::kOutputTypeList);
    outputType->setAccessibleName(Caption(kDialog, ids::kOutputTypeList));
    // Though hidden, the list stays in lists_ and controls_, so showModel keeps its items and
    // position in step with the model.
    outputType->hide();

    grid->addWidget(addCheck(ids::kRotateCanvasCheck), 3, 0, 1, 2);
    angleLabel_ = field(ids::kAngleEdit, 3, 2);

    // The canvas width and height are read-only labels filled from m.text(labelId), listed in
    // controls_ so the model can disable them.
    const std::pair<int, int> canvas[] = {{text_ids::kCanvasWidthCaption, ids::kCanvasWidthLabel},
                                          {text_ids::kCanvasHeightCaption, ids::kCanvasHeightLabel}};
    int column = 0;
    for (const auto& [captionId, labelId] : canvas) {
        auto* value = Numbered(new QLabel(this), labelId);
        value->setAccessibleName(Caption(kDialog, labelId));
        value->setMinimumWidth(70);
        valueLabels_[labelId] = value;
        controls_[labelId] = value;
        // The caption names the value for screen readers and is disabled with it.
        auto* caption = BuddyLabel(Caption(kDialog, captionId), value, this);
        fieldLabels_.push_back(caption);
        grid->addWidget(caption, 4, column);
        grid->addWidget(value, 4, column + 1);
        column += 2;
    }
    return grid;
}

QLayout* CLenticorDlg::buildBrowser() {
    // The pane has the same kPreviewWidth by kPreviewHeight size as the thumbnail box the model
    // was given.
    preview_ = Numbered(new CPreviewPane(QSize(kPreviewWidth, kPreviewHeight), this), ids::kPreviewPane);
    preview_->setAccessibleName(Caption(kDialog, ids::kPreviewPane));

    auto* arrows = new QHBoxLayout;
    const std::pair<int, int> before[] = {{ids::kFirstFrame, text_ids::kFirstFrameName},
                                          {ids::kPreviousFrame, text_ids::kPreviousFrameName}};
    const std::pair<int, int> after[] = {{ids::kNextFrame, text_ids::kNextFrameName},
                                         {ids::kLastFrame, text_ids::kLastFrameName}};
    auto arrow = [&](int id, int nameId) {
        QPushButton* button = addButton(id);
        button->setAccessibleName(Caption(kDialog, nameId));
        button->setToolTip(button->accessibleName());
        // The width of ">>" plus 24 pixels gives all four arrow buttons the same width, whatever
        // their captions.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 24);
        arrows->addWidget(button);
    };
    for (const auto& [id, nameId] : before)
        arrow(id, nameId);
    slider_ = Numbered(new QSlider(Qt::Horizontal, this), ids::kFrameSlider);
    slider_->setAccessibleName(Caption(kDialog, ids::kFrameSlider));
    // showModel sets the range from 1 to sliderMaximum; a page step of 1 makes Page Up and Page
    // Down move one frame.
    slider_->setPageStep(1);
    controls_[ids::kFrameSlider] = slider_;
    // Set from the model with signals blocked, so every valueChanged is the person's.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        model_->sliderMoved(position);
        refresh();
    });
    arrows->addWidget(slider_, 1);
    for (const auto& [id, nameId] : after)
        arrow(id, nameId);

    auto* play = new QHBoxLayout;
    play->addWidget(addCheck(ids::kPlayCheck, true));
    play->addWidget(addCheck(ids::kAnaglyphCheck));
    play->addStretch(1);

    auto* shift = new QHBoxLayout;
    QLineEdit* shiftEdit = addEdit(ids::kFrameShiftEdit, false);
    shiftEdit->setMaximumWidth(60);
    auto* shiftLabel = BuddyLabel(Caption(kDialog, ids::kFrameShiftEdit), shiftEdit, this);
    fieldLabels_.push_back(shiftLabel);
    shift->addWidget(shiftLabel);
    shift->addWidget(shiftEdit);
    shift->addStretch(1);

    auto* column = new QVBoxLayout;
    column->addWidget(preview_);
    column->addLayout(arrows);
    column->addLayout(play);
    column->addLayout(shift);
    column->addStretch(1);
    return column;
}

QLayout* CLenticorDlg::buildViewList() {
    viewList_ =
        ReportList(ids::kViewListView,
                   {Caption(kDialog, text_ids::kNumberColumn), Caption(kDialog, text_ids::kFilenameColumn)},
                   Caption(kDialog, ids::kViewListView), this);
    viewList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column widths come from ViewListColumns. The last column is not stretched, so those widths
    // stay as set.
    const std::vector<ListColumn> columns = ViewListColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        viewList_->setColumnWidth(static_cast<int>(i), columns[i].width);
    viewList_->header()->setStretchLastSection(false);
    viewList_->setMinimumHeight(160);
    controls_[ids::kViewListView] = viewList_;

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(addButton(ids::kEditQueue));
    buttons->addWidget(addButton(ids::kClearQueue));
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(viewList_, 1);
    row->addLayout(buttons);
    return row;
}

QLayout* CLenticorDlg::buildCommands() {
    auto* column = new QVBoxLayout;
    const int commands[] = {ids::kCreateInterlaced, ids::kCreateBarrier, ids::kPrintImage,  ids::kLensPreview,
                            ids::kAnimatedGif,      ids::kSaveProject,   ids::kLoadProject, ids::kHelp};
    for (int id : commands)
        column->addWidget(addButton(id));
    column->addStretch(1);
    return column;
}

void CLenticorDlg::buildControls() {
    auto* marks = new QHBoxLayout;
    marks->addWidget(addCheck(ids::kAlignmentMarksCheck));
    for (int id : {ids::kMarksSize, ids::kNesting, ids::kSettings})
        marks->addWidget(addButton(id));
    marks->addStretch(1);

    auto* middle = new QVBoxLayout;
    middle->addWidget(group(text_ids::kSheetGroup, buildSheetGroup(), this));
    middle->addWidget(group(text_ids::kSizeGroup, buildSizeGroup(), this));
    middle->addLayout(marks);
    middle->addStretch(1);

    auto* menuRow = new QHBoxLayout;
    menuRow->addStretch(1);
    menuRow->addWidget(InstallProgramMenu(this, *model_), 0, Qt::AlignBottom);

    // The views and the job side by side, the commands on the right; the list of
    // view files below them, as wide as the paths need.
    auto* top = new QGridLayout;
    top->addWidget(group(text_ids::kBrowserGroup, buildBrowser(), this), 0, 0);
    top->addLayout(middle, 0, 1);
    top->addWidget(group(text_ids::kOutputGroup, buildCommands(), this), 0, 2);
    // The view list group takes its title from the list's own id. It spans the first two columns
    // of the second row, whose stretch gives it the extra height.
    top->addWidget(group(ids::kViewListView, buildViewList(), this), 1, 0, 1, 2);
    top->addLayout(menuRow, 1, 2);
    top->setRowStretch(1, 1);
    top->setColumnStretch(1, 1);

    auto* status = Numbered(new QLabel(this), ids::kStatusLabel);
    status->setAccessibleName(Caption(kDialog, ids::kStatusLabel));
    status->setMinimumWidth(160);
    valueLabels_[ids::kStatusLabel] = status;
    controls_[ids::kStatusLabel] = status;
    progress_ = Numbered(new QProgressBar(this), ids::kProgressBar);
    progress_->setAccessibleName(Caption(kDialog, ids::kProgressBar));
    progress_->setTextVisible(false);
    // The bar starts at position 0 with range 0 until the model reports progress.
    ShowProgress(progress_, 0, 0);
    controls_[ids::kProgressBar] = progress_;
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status);
    bottom->addWidget(progress_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

// ---- Showing the model --------------------------------------------------------------

void CLenticorDlg::refresh() {
    // During a run the model is not read, since the worker owns it; only the enabled states are
    // set.
    if (!running_) showModel();
    showEnabledStates();
}

void CLenticorDlg::showModel() {
    const MainDialogModel& m = *model_;
    for (const auto& [id, edit] : edits_)
        ShowText(edit, fromUtf8(m.text(id)));
    for (const auto& [id, label] : valueLabels_)
        label->setText(fromUtf8(m.text(id)));
    for (const auto& [id, check] : checks_)
        ShowChecked(check, m.isChecked(id));
    for (const auto& [id, list] : lists_) {
        // The blocker keeps clear, addItems and setCurrentIndex from emitting index signals. Items
        // are replaced only when their texts differ, so an unchanged list is not rebuilt on every
        // refresh.
        const QSignalBlocker quiet(list);
        const QStringList items = toQStrings(m.listItems(id));
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        if (shown != items) {
            list->clear();
            list->addItems(items);
        }
        list->setCurrentIndex(m.listPosition(id));
    }

    const std::vector<ViewRow> rows = m.viewRows();
    // Rows are compared by count and by the path column only. When these match, the items and the
    // selection are left as they are; a change in the number column alone does not rebuild them.
    bool sameRows = viewList_->topLevelItemCount() == static_cast<int>(rows.size());
    for (int i = 0; sameRows && i < viewList_->topLevelItemCount(); ++i)
        sameRows = viewList_->topLevelItem(i)->text(1) == fromUtf8(rows[static_cast<std::size_t>(i)].path);
    if (!sameRows) {
        viewList_->clear();
        for (const ViewRow& row : rows)
            viewList_->addTopLevelItem(new QTreeWidgetItem({fromUtf8(row.number), fromUtf8(row.path)}));
    }

    {
        // setRange clamps the current value and would emit valueChanged, which would send a move
        // to the model. The blocker covers only this call.
        const QSignalBlocker quiet(slider_);
        slider_->setRange(1, m.sliderMaximum());
    }
    ShowValue(slider_, m.sliderPosition());
    ShowProgress(progress_, m.progressPosition(), m.progressRange());
    // The picture is converted and set only when the model's generation number changes, not on
    // every refresh.
    if (m.previewGeneration() != shownGeneration_) {
        shownGeneration_ = m.previewGeneration();
        preview_->setPicture(ToQImage(m.previewPicture()));
    }
    // Play steps while its box is checked; the model unchecks it at the end and when
    // the views change.
    if (m.isChecked(ids::kPlayCheck)) {
        if (!playTimer_->isActive()) playTimer_->start();
    } else {
        playTimer_->stop();
    }
}

bool CLenticorDlg::controlEnabled(int id) const {
    // During a run only the status label and progress bar stay enabled. Otherwise a control is
    // enabled when the model allows it and, if it opens a dialog, an opener for that dialog
    // exists.
    if (running_) return id == ids::kStatusLabel || id == ids::kProgressBar;
    const WindowAction dialog = model_->dialogOf(id);
    return model_->isEnabled(id) && (dialog == WindowAction::none || DialogOpenerFor(dialog));
}

void CLenticorDlg::showEnabledStates() {
    for (const auto& [id, control] : controls_)
        control->setEnabled(controlEnabled(id));
    // Field labels follow their buddies. This must come after the loop above, which sets the
    // buddies' states.
    for (QLabel* label : fieldLabels_)
        label->setEnabled(label->buddy()->isEnabled());
    for (QAction* action : actions())
        action->setEnabled(!running_);
    if (auto* menu = findChild<QToolButton*>(ControlName(text_ids::kMenuButton))) menu->setEnabled(!running_);
}

// ---- Commands -----------------------------------------------------------------------

void CLenticorDlg::buttonClicked(int id) {
    if (running_) return;
    // The two create commands run on a worker thread. Every other click is handled by the model
    // here; the dialog it returns is opened over this window, and the window is refreshed after
    // the opener returns.
    if (id == ids::kCreateInterlaced || id == ids::kCreateBarrier) {
        startRun(id);
        return;
    }
    const WindowAction dialog = model_->clicked(id);
    if (dialog != WindowAction::none)
        if (const DialogOpener open = DialogOpenerFor(dialog)) open(this, *model_);
    refresh();
}

void CLenticorDlg::startRun(int id) {
    // running_ is set before showEnabledStates, so everything but the status and progress is
    // disabled before the worker starts.
    if (!controlEnabled(id)) return;
    running_ = true;
    playTimer_->stop();
    showEnabledStates();
    // From here to finishRun the model belongs to the worker; the window only shows the
    // status and progress the run sends through the UI service.
    runThread_.reset(QThread::create([this, id] { model_->clicked(id); }));
    // finished is emitted on the worker thread. Because this window lives on the GUI thread,
    // finishRun runs there through the event loop.
    connect(runThread_.get(), &QThread::finished, this, &CLenticorDlg::finishRun);
    runThread_->start();
}

void CLenticorDlg::finishRun() {
    // The thread is joined, then deleted. running_ is cleared before refresh so that showModel
    // reads the model again; runEnded is emitted last.
    runThread_->wait();
    runThread_.reset();
    running_ = false;
    refresh();
    Q_EMIT runEnded();
}

// ---- Drops and closing ----------------------------------------------------------------

void CLenticorDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Entering uses the same rule as moving, so a drag is refused from its start during a run.
    dragMoveEvent(event);
}

void CLenticorDlg::dragMoveEvent(QDragMoveEvent* event) {
    // Files are offered a copy; nothing is taken during a run.
    if (running_ || !event->mimeData()->hasUrls()) return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CLenticorDlg::dropEvent(QDropEvent* event) {
    if (running_ || !event->mimeData()->hasUrls()) return event->ignore();
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Added after the drop has ended, so the messages of adding do not hold up the
    // program the files came from.
    QMetaObject::invokeMethod(
        this, [this, paths] { filesDropped(paths); }, Qt::QueuedConnection);
}

void CLenticorDlg::filesDropped(const std::vector<std::string>& paths) {
    // This is checked again because the queued call runs later, when a run may have begun.
    if (running_) return;
    model_->filesDropped(paths);
    refresh();
}

void CLenticorDlg::closeEvent(QCloseEvent* event) {
    // Closing is refused during a run or when the model declines. closing_ is set first because
    // QDialog::closeEvent ends the dialog through reject.
    if (running_ || !model_->closeRequested()) return event->ignore();
    closing_ = true;
    playTimer_->stop();
    QDialog::closeEvent(event);
}

void CLenticorDlg::reject() {
    // Any other reject, such as the Escape key, is ignored, so the main window closes only through
    // closeEvent.
    if (closing_) QDialog::reject();
}

} // namespace lenticor
