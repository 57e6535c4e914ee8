// SPDX-License-Identifier: MIT
// CLenticorDlg: Lenticor's main dialog (dialog 102). It holds the controls, forwards
// every change to MainDialogModel by control number and, after each call, shows what
// the model says (signals blocked while it sets a widget). "Create interlaced image"
// and "Create barrier-screen" work on a worker thread while the window stays painted
// and its progress moves; during such a run every control but the status and the
// progress is disabled, drops are refused and the window cannot be closed. Esc and
// Enter never end the program: only the close box does, after the settings are written.
#pragma once

#include "session/main_dialog.h"
#include "ui/qt_ui_service.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QThread;
class QTimer;
class QTreeWidget;

namespace lenticor {

class CPreviewPane;

/// Makes the UI service of the window (tests hand in one with scripted dialogs).
using QtUiFactory = std::function<std::unique_ptr<QtLenticorUi>(QWidget* window)>;

class CLenticorDlg : public QDialog {
    Q_OBJECT
public:
    /// The client size of the preview pane, and so the box view thumbnails fit.
    static constexpr int kPreviewWidth = 320;
    static constexpr int kPreviewHeight = 240;

    /// Builds the window in the stored language and starts the model with `request`'s
    /// views. `setup` names the settings files and the opener of the help pages (an empty
    /// opener: the desktop's); its thumbnail box is the preview pane's. `makeUi` replaces
    /// the Qt UI service (tests).
    CLenticorDlg(platform::SettingsStore& languageStore, MainDialogSetup setup,
                 const CommandLineRequest& request, QtUiFactory makeUi = {}, QWidget* parent = nullptr);
    /// Stores the language (the window is going).
    ~CLenticorDlg() override;

    /// The logic behind the controls. Not to be called while runInProgress().
    MainDialogModel& model() { return *model_; }
    /// True while a create run works on its worker thread.
    bool runInProgress() const { return running_; }

    /// Esc: the window stays (only the close box ends it).
    void reject() override;

Q_SIGNALS:
    /// A create run has ended and the window shows its result.
    void runEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    QLayout* buildSheetGroup();
    QLayout* buildSizeGroup();
    QLayout* buildBrowser();
    QLayout* buildViewList();
    QLayout* buildCommands();
    QLineEdit* addEdit(int id, bool numeric);
    QAbstractButton* addCheck(int id, bool pushLike = false);
    QComboBox* addList(int id);
    QPushButton* addButton(int id);

    void buttonClicked(int id);
    void startRun(int id);
    void finishRun();
    void filesDropped(const std::vector<std::string>& paths);
    /// Every widget from the model (none during a run), then the enabled states.
    void refresh();
    void showModel();
    void showEnabledStates();
    /// Enabled by the model's rule and, for a button that opens a dialog, when the
    /// program has that dialog.
    bool controlEnabled(int id) const;

    std::unique_ptr<QtLenticorUi> ui_;
    std::unique_ptr<MainDialogModel> model_;
    std::map<int, QWidget*> controls_; ///< every numbered control
    std::map<int, QLineEdit*> edits_;
    std::map<int, QAbstractButton*> checks_;
    std::map<int, QComboBox*> lists_;
    std::map<int, QLabel*> valueLabels_; ///< 1178, 1179, 1058
    std::vector<QLabel*> fieldLabels_;   ///< labels whose buddy is a control: enabled with it
    QLabel* angleLabel_ = nullptr;
    QSlider* slider_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTreeWidget* viewList_ = nullptr;
    CPreviewPane* preview_ = nullptr;
    QTimer* playTimer_ = nullptr;
    std::unique_ptr<QThread> runThread_; ///< the worker of the run under way
    int shownGeneration_ = -1;
    bool running_ = false;
    bool closing_ = false;
};

} // namespace lenticor
