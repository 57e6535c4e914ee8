// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include "engine/process_dialogs.h"
#include "io/dialog_texts.h"
#include "io/language.h"
#include "session/control_ids.h"
#include "ui/about_box.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace lumivex {
namespace {

// The accessible name of list box 1000: what screen readers and desktop tests find it by.
const QString kListName = QStringLiteral("Files");

// Buttons of dialog 102 drawn from the program's button art.
constexpr int kArtButtons[] = {ids::kProcess,  ids::kExit,  ids::kAdd, ids::kDelete,
                               ids::kFileInfo, ids::kPrint, ids::kSave};

// The pop-ups of menu 141 and their items in order; 0 is a separator line, and
// kMenuRecentProjects a pop-up of its own holding "None" until projects are opened.
const std::vector<std::pair<int, std::vector<int>>> kMenuLayout = {
    {kMenuProject,
     {ids::kOpenProject, ids::kSaveProject, kMenuRecentProjects, 0, ids::kOptions, ids::kResetDefaults}},
    {kMenuTools,
     {ids::kCalcInput, ids::kCalcOutput, ids::kAlignmentSettings, 0, ids::kLineScreenTest, ids::kPrintFile,
      ids::kAdjustFile, ids::kResampleFile}},
    {kMenuMode, {ids::kToBarrier, ids::kMode3d}},
    {kMenuHelp, {ids::kHelpIndex, ids::kAbout}},
};

// The mode commands, whose items carry a check mark while their mode is on.
constexpr int kModeCommands[] = {ids::kToBarrier, ids::kMode3d};

// A button and the menu item it stands for run one command.
int commandOf(int control) {
    // The Options button maps to the Options menu command, so both share one handler and one
    // enabled state.
    return control == ids::kOptionsButton ? ids::kOptions : control;
}

// The dialog's surface: the background tile, and a call once it has been painted.
class Background : public QWidget {
public:
    // The tile is turned into a pixmap once, in the constructor, and is then used for every paint.
    explicit Background(QWidget* parent) : QWidget(parent), tile_(QPixmap::fromImage(backgroundTile())) {}
    std::function<void()> onFirstPaint;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QBrush(tile_));
        // std::exchange clears onFirstPaint before calling it, so it runs on the first paint only,
        // even when it causes another paint.
        if (onFirstPaint) std::exchange(onFirstPaint, nullptr)();
    }

private:
    QPixmap tile_;
};

} // namespace

MainWindow::MainWindow(MainDialogModel& model, UiService& ui, QWidget* parent)
    : QMainWindow(parent), model_(model), ui_(&ui) {
    setObjectName(dialogName(ids::kMainDialog));
    setAcceptDrops(true);
    // By default each Process run gets headless process dialogs, made fresh by this factory.
    processDialogs_ = [](UiService& service, QWidget*) {
        return std::make_unique<HeadlessProcessDialogs>(service);
    };
    // The controls and menus come before the commands, so their first enabled states are all off;
    // the refresh call after the commands sets each from its handler and the model.
    buildControls();
    buildMenus();
    registerOwnCommands();
    refresh();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    auto* surface = new Background(this);
    surface->onFirstPaint = [this] { firstPaint(); };
    setCentralWidget(surface);

    list_ = numbered(new QListWidget(surface), ids::kFileList, kListName);
    list_->setAccessibleDescription(qText(DialogText(ids::kMainDialog, ids::kFileList)));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // TabStopDelegate draws the list's items.
    list_->setItemDelegate(new TabStopDelegate(list_));
    list_->setMinimumSize(460, 320);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { selectionChangedByPerson(row); });
    // A double click runs File Info through runCommand, so the busy, enabled and handler checks
    // apply.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { runCommand(ids::kFileInfo); });

    auto makeButton = [this, surface](int id) {
        const QString caption = qText(DialogText(ids::kMainDialog, id));
        // Only the commands in kArtButtons use the program's button art; all the others are plain
        // push buttons.
        const bool art =
            std::find(std::begin(kArtButtons), std::end(kArtButtons), id) != std::end(kArtButtons);
        QPushButton* button = art ? new ArtButton(caption, surface) : new QPushButton(caption, surface);
        // No button is an auto-default button, so Enter never presses one of them.
        button->setAutoDefault(false);
        numberedButton(button, id);
        // A click runs the button's command through commandOf, which maps the Options button to
        // Options.
        connect(button, &QPushButton::clicked, this, [this, id] { runCommand(commandOf(id)); });
        buttons_[id] = button;
        return button;
    };

    // The list commands beside the list; pairs share a row.
    const std::vector<std::vector<int>> column = {
        {ids::kAdd},         {ids::kDelete},   {ids::kUp, ids::kDown},
        {ids::kDuplicate},   {ids::kSort},     {ids::kInvertOrder},
        {ids::kFileInfo},    {ids::kClearAll}, {ids::kNewImage, ids::kInsertAnim},
        {ids::kTransparency}};
    auto* commands = new QVBoxLayout;
    // Each entry of `column` becomes one horizontal line, so Up and Down, and New Image and Insert
    // Anim, share a row.
    for (const auto& row : column) {
        auto* line = new QHBoxLayout;
        for (const int id : row)
            line->addWidget(makeButton(id));
        commands->addLayout(line);
    }
    commands->addStretch(1);

    auto* bottom = new QHBoxLayout;
    for (const int id : {ids::kProcess, ids::kSave, ids::kPrint, ids::kOptionsButton})
        bottom->addWidget(makeButton(id));
    // The stretch pushes Exit to the right end of the bottom row.
    bottom->addStretch(1);
    bottom->addWidget(makeButton(ids::kExit));

    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(commands);
    auto* layout = new QVBoxLayout(surface);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    auto addCommand = [this](QMenu* menu, int command) {
        // Each item takes its text from the main menu's texts and its object name from
        // controlName.
        addCommandAction(menu, command, qText(MenuText(ids::kMainMenu, command)));
    };
    auto addPopup = [this](QWidget* parent, int popup) {
        auto* menu = new QMenu(qText(MenuText(ids::kMainMenu, popup)), parent);
        // Pop-ups are named "menu" followed by their number and are kept in popups_ for
        // popupMenu().
        menu->setObjectName(QStringLiteral("menu%1").arg(popup));
        popups_[popup] = menu;
        return menu;
    };
    for (const auto& [popup, items] : kMenuLayout) {
        QMenu* menu = addPopup(bar, popup);
        bar->addMenu(menu);
        for (const int item : items) {
            if (item == 0) {
                menu->addSeparator();
            } else if (item == kMenuRecentProjects) {
                menu->addMenu(addPopup(menu, kMenuRecentProjects)); // filled by refreshRecentProjects()
            } else {
                addCommand(menu, item);
            }
        }
    }
    // Only the mode items show a check mark; refresh sets it from model_.checked().
    for (const int command : kModeCommands)
        menuAction(command)->setCheckable(true);
    // The help element sits at the top right of the menu bar and opens the About box.
    auto* help = numbered(new HelpElement(qText(LangString(169)), bar), ids::kHelpElement);
    help->setAccessibleName(help->text());
    connect(help, &QToolButton::clicked, this, [this] { runCommand(ids::kAbout); });
    bar->setCornerWidget(help, Qt::TopRightCorner);
}

void MainWindow::registerOwnCommands() {
    for (const int id : MainDialogModel::listCommandIds()) {
        // A list command runs in the model and then the window is refreshed.
        handlers_[id] = [this, id] {
            model_.runListCommand(id);
            refresh();
        };
    }
    handlers_[ids::kAdd] = [this] {
        model_.addFiles(*ui_);
        refresh();
    };
    handlers_[ids::kProcess] = [this] {
        // The process dialogs are made inside the busy run and freed when it ends, because the
        // unique_ptr lives only in that lambda.
        runBusy([this] {
            const auto dialogs = processDialogs_(*ui_, this);
            model_.process(*ui_, *dialogs);
        });
    };
    handlers_[ids::kSave] = [this] { runBusy([this] { model_.save(*ui_); }); };
    // File Info runs the dialog command the model names for the selection, so that command passes
    // the same checks in runCommand.
    handlers_[ids::kFileInfo] = [this] { runCommand(model_.fileInfoDialog()); };
    // The project commands and the modes need no dialog of their own.
    auto modelCommand = [this](const std::function<void()>& command) {
        // modelCommand makes a handler that runs `command` and then refreshes the window.
        return [this, command] {
            command();
            refresh();
        };
    };
    handlers_[ids::kOpenProject] = modelCommand([this] { model_.openProjectAsking(*ui_); });
    handlers_[ids::kSaveProject] = modelCommand([this] { model_.saveProject(*ui_); });
    // One handler for each of the kRecentCount recent-project commands, numbered from
    // kRecentFirst.
    for (int item = 0; item < ids::kRecentCount; ++item) {
        const int command = ids::kRecentFirst + item;
        handlers_[command] = modelCommand([this, command] { model_.openRecent(command, *ui_); });
    }
    handlers_[ids::kResetDefaults] = modelCommand([this] { model_.resetToDefaults(); });
    for (const int command : kModeCommands)
        handlers_[command] = modelCommand([this, command] { model_.switchMode(command); });
    // Exit closes the window, so closeEvent can still keep it open.
    handlers_[ids::kExit] = [this] { close(); };
    handlers_[ids::kAbout] = [this] { showAboutBox(this, model_.session().working.modeFlags); };
}

void MainWindow::setCommandHandler(int command, CommandHandler handler) {
    // Each registration refreshes the window, so a control enables itself as soon as its command
    // has a handler.
    handlers_[command] = std::move(handler);
    refresh();
}

bool MainWindow::runCommand(int command) {
    const auto found = handlers_.find(command);
    // A command is refused with false while the window is busy, when it has no handler, or when
    // the model disables it.
    if (busy_ || found == handlers_.end() || !model_.enabled(command)) return false;
    const CommandHandler handler = found->second; // a handler may replace itself
    handler();
    return true;
}

QAction* MainWindow::addCommandAction(QMenu* menu, int command, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(controlName(command));
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    actions_[command] = action;
    // The first enabled state comes from controlEnabled; refresh keeps it current later.
    action->setEnabled(controlEnabled(command));
    return action;
}

QAction* MainWindow::menuAction(int command) const {
    const auto found = actions_.find(command);
    // actions_ holds guarded pointers, so an item deleted with the recent menu is seen here as
    // null.
    return found == actions_.end() ? nullptr : found->second.data();
}

QMenu* MainWindow::popupMenu(int popup) const {
    const auto found = popups_.find(popup);
    return found == popups_.end() ? nullptr : found->second;
}

bool MainWindow::controlEnabled(int id) const {
    // A busy window, or a model that disables the control, turns it off before any handler is
    // looked up.
    if (busy_ || !model_.enabled(id)) return false;
    // File Info opens the dialog of the selected entry's kind: either must be there.
    if (id == ids::kFileInfo)
        return hasCommandHandler(ids::kFileInformationDialog) ||
               hasCommandHandler(ids::kAnimationObjectDialog);
    // Any other control is enabled only when its command, after commandOf, has a handler.
    return hasCommandHandler(commandOf(id));
}

void MainWindow::refresh() {
    setWindowTitle(qText(model_.windowTitle()));
    // The list is redrawn from the model's lines and selection on every refresh.
    showListLines(*list_, model_.lines(), model_.list().selection());
    refreshRecentProjects();
    for (const auto& [id, button] : buttons_) {
        // Visibility comes from the model, and the enabled state from controlEnabled.
        button->setVisible(model_.visible(id));
        button->setEnabled(controlEnabled(id));
    }
    for (const auto& [command, action] : actions_) {
        // Items deleted with the recent menu leave null entries here, which are skipped.
        if (!action) continue;
        action->setEnabled(controlEnabled(command));
        if (action->isCheckable()) action->setChecked(model_.checked(command));
    }
    // The About item's text is taken from the model on every refresh.
    if (QAction* about = menuAction(ids::kAbout)) about->setText(qText(model_.aboutItemText()));
}

void MainWindow::refreshRecentProjects() {
    const std::vector<std::string> texts = model_.recentMenuTexts();
    // The recent menu is rebuilt only when its texts change, not on every refresh.
    if (texts == recentShown_) return;
    recentShown_ = texts;
    QMenu* recent = popupMenu(kMenuRecentProjects);
    recent->clear(); // deletes the items; their entries in actions_ turn null
    for (std::size_t i = 0; i < texts.size(); ++i)
        addCommandAction(recent, model_.recentCommand(static_cast<int>(i)), qText(texts[i]));
}

void MainWindow::selectionChangedByPerson(int row) {
    model_.select(row);
    refresh();
}

void MainWindow::runBusy(const std::function<void()>& work) {
    // While `work` runs, the busy flag refuses commands, drops and closing, and the surface and
    // menu bar are disabled.
    busy_ = true;
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    work();
    busy_ = false;
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
    // The refresh afterwards gives each control back its own enabled state, since the model may
    // have changed during `work`.
    refresh();
}

void MainWindow::openProjectOnFirstPaint(const std::filesystem::path& project) {
    // The path is only stored here; it is opened after the first paint of the surface.
    pendingProject_ = project;
}

void MainWindow::firstPaint() {
    // An empty path means there is no project to open.
    if (pendingProject_.empty()) return;
    // Opened from the event loop: its messages must not open inside a paint event.
    QTimer::singleShot(0, this, [this] {
        // The pending path is cleared before the project opens, so it is opened once.
        const std::filesystem::path project = std::exchange(pendingProject_, {});
        model_.openProject(project, *ui_);
        refresh();
    });
}

void MainWindow::dropFiles(const std::vector<std::filesystem::path>& files) {
    // Drops made while the window is busy are ignored.
    if (busy_) return;
    model_.drop(files, *ui_);
    refresh();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run holds the list and the settings: the window stays until it ends.
    if (busy_ || model_.running())
        event->ignore();
    else
        event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs are accepted, and only while the window is not busy.
    if (!busy_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::filesystem::path> files;
    // Only local files are kept; when none remain, or the window is busy, the drop is not
    // accepted.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    if (files.empty() || busy_) return;
    event->acceptProposedAction();
    dropFiles(files);
}

} // namespace lumivex
