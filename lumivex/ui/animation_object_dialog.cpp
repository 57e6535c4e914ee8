// SPDX-License-Identifier: MIT
#include "ui/animation_object_dialog.h"

#include "io/language.h"
#include "session/control_ids.h"
#include "ui/file_information_dialog.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace lumivex {
namespace {

// This dialog number is used for every caption and for the main window command that opens the
// dialog. Control 1 is OK.
constexpr int kDialog = ids::kAnimationObjectDialog;
constexpr int kOk = 1;

// The caption of a control of this dialog. Control 0 gives the window title.
QString caption(int control) {
    return qText(DialogText(kDialog, control));
}

// The buttons beside the list as the main dialog places them; pairs share a row.
const std::vector<std::vector<int>> kButtonRows = {
    {ids::kAdd},         {ids::kDelete},   {ids::kUp, ids::kDown}, {ids::kDuplicate},   {ids::kSort},
    {ids::kInvertOrder}, {ids::kFileInfo}, {ids::kClearAll},       {ids::kTransparency}};

} // namespace

// The dialog keeps no state of its own. Selection changes and commands go to the model, and
// refresh() then redraws the list and the button states from it.
AnimationObjectDialog::AnimationObjectDialog(QWidget* parent, AnimationObjectModel& model, UiService& ui)
    : QDialog(parent), model_(model), ui_(ui) {
    setObjectName(dialogName(kDialog));
    setWindowTitle(caption(0));

    list_ = numbered(new QListWidget(this), ids::kFileList, caption(ids::kFileList));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setItemDelegate(new TabStopDelegate(list_));
    list_->setMinimumSize(420, 260);
    // A row change moves the model's selection before redrawing. A double-click runs File
    // Information just as its button does.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        model_.select(row);
        refresh();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { runButton(ids::kFileInfo); });

    auto* commands = new QVBoxLayout;
    for (const auto& row : kButtonRows) {
        auto* line = new QHBoxLayout;
        for (const int id : row) {
            auto* button = numberedButton(new QPushButton(caption(id), this), id);
            // Auto-default is off so that Enter reaches OK, the default button, rather than
            // whichever command button has focus.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, id] { runButton(id); });
            buttons_[id] = button;
            line->addWidget(button);
        }
        commands->addLayout(line);
    }
    commands->addStretch(1);

    auto* box = new QDialogButtonBox(this);
    auto* ok = numberedButton(box->addButton(caption(kOk), QDialogButtonBox::AcceptRole), kOk);
    ok->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(commands);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(box);
    refresh();
}

// The hook may be empty, in which case refresh() keeps Transparency disabled.
void AnimationObjectDialog::setTransparencyDepthHook(TransparencyDepthHook hook) {
    transparencyDepth_ = std::move(hook);
    refresh();
}

// Transparency needs both the model's enable rule and a hook. Every other button follows the model
// alone.
void AnimationObjectDialog::refresh() {
    showListLines(*list_, model_.lines(), model_.frames().selection());
    for (const auto& [id, button] : buttons_)
        button->setEnabled(model_.enabled(id) && (id != ids::kTransparency || transparencyDepth_));
}

void AnimationObjectDialog::runButton(int id) {
    // The enable rule is checked again because a double-click reaches File Information without
    // going through its button.
    if (!model_.enabled(id)) return;
    if (id == ids::kAdd) {
        model_.addFrames(ui_);
    } else if (id == ids::kFileInfo) {
        showFileInformation();
    } else if (id == ids::kTransparency) {
        if (!transparencyDepth_) return;
        // The hook receives the object and whether it is the first of its image set. The model is
        // then told that its frames were edited.
        transparencyDepth_(model_.animation(), model_.firstOfImageSet());
        model_.framesEdited();
    } else {
        model_.runCommand(id);
    }
    refresh();
}

void AnimationObjectDialog::showFileInformation() {
    ImageEntry* frame = model_.selectedFrame();
    if (!frame) return;
    FileInformationDialog dialog(this, *frame, ui_);
    dialog.exec();
}

bool runAnimationObjectDialog(QWidget* parent, ImageEntry& animation, bool firstOfImageSet, UiService& ui,
                              const TransparencyDepthHook& transparencyDepth) {
    AnimationObjectModel model(animation, firstOfImageSet);
    AnimationObjectDialog dialog(parent, model, ui);
    dialog.setTransparencyDepthHook(transparencyDepth);
    dialog.exec();
    // The dialog reports whether the model saw a change. The caller uses this to mark the entry
    // edited.
    return model.changed();
}

std::function<void(int index)> animationObjectOnWindow(MainWindow& window,
                                                       TransparencyDepthHook transparencyDepth) {
    return [&window, transparencyDepth = std::move(transparencyDepth)](int index) {
        MainDialogModel& model = window.model();
        // An index outside the list, or an entry whose name does not identify an animation object,
        // opens nothing.
        if (index < 0 || index >= model.list().count() ||
            identifyKind(model.list().at(index).name) != kKindAnimation)
            return;
        // The dialog is parented to any modal window already open, so that it stacks over that
        // window rather than the main one.
        QWidget* const modal = QApplication::activeModalWidget();
        if (runAnimationObjectDialog(modal ? modal : &window, model.entries()[index],
                                     model.list().firstOfImageSet(index), window.ui(), transparencyDepth))
            model.entryEdited();
    };
}

// This handler opens the dialog on the main list's selected entry and then refreshes the window,
// whether or not anything changed.
void registerAnimationObjectCommand(MainWindow& window, TransparencyDepthHook transparencyDepth) {
    window.setCommandHandler(kDialog,
                             [&window, open = animationObjectOnWindow(window, std::move(transparencyDepth))] {
                                 open(window.model().list().selection());
                                 window.refresh();
                             });
}

} // namespace lumivex
