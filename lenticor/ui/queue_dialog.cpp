// SPDX-License-Identifier: MIT
// The queue editor: wiring only, the logic is the model's.
#include "ui/queue_dialog.h"

#include "session/control_ids.h"
#include "session/dialog_texts.h"
#include "ui/report_list.h"
#include "ui/widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lenticor {
namespace {

// The dialog number used for the object name and all captions here.
constexpr int kDialog = ids::kQueueEditorDialog;

} // namespace

// `model_` is held by reference and must outlive the dialog.
CEditQueue::CEditQueue(QueueEditorModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(DialogName(kDialog));
    setWindowTitle(Caption(kDialog, 0));

    QStringList columns;
    for (const std::string& caption : QueueEditorModel::ColumnCaptions())
        columns << QString::fromStdString(caption);
    list_ = ReportList(ids::kQueueList, columns, Caption(kDialog, ids::kQueueList), this);
    // Only one row can be selected, so select() always gets a single index.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Clicking a header cannot re-sort the rows, so a row's index stays the model's index that
    // selectionChanged passes on.
    list_->header()->setSectionsClickable(false);
    list_->header()->setStretchLastSection(true); // the file name takes the rest
    list_->setColumnWidth(0, 100);
    list_->setMinimumSize(460, 300);
    // showRows blocks this signal, so only the person's clicks reach the model.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CEditQueue::selectionChanged);

    auto* buttons = new QVBoxLayout;
    // Each button calls its member on the model and then refills the list from the model; Add is
    // wired on its own ahead of these, at the top of the column.
    const std::pair<int, void (ViewQueueEditor::*)()> changes[] = {
        {ids::kQueueDuplicate, &ViewQueueEditor::duplicate},
        {ids::kQueueDelete, &ViewQueueEditor::remove},
        {ids::kQueueMoveUp, &ViewQueueEditor::moveUp},
        {ids::kQueueMoveDown, &ViewQueueEditor::moveDown},
        {ids::kQueueInvert, &ViewQueueEditor::invert},
        {ids::kQueueClear, &ViewQueueEditor::clear},
    };
    QPushButton* add = PlainButton(Caption(kDialog, ids::kQueueAdd), ids::kQueueAdd, this);
    connect(add, &QPushButton::clicked, this, [this] {
        model_.add();
        showRows();
    });
    buttons->addWidget(add);
    for (const auto& [id, change] : changes) {
        QPushButton* button = PlainButton(Caption(kDialog, id), id, this);
        // The member pointer is copied by an init-capture, because a structured binding cannot be
        // captured directly before C++20.
        connect(button, &QPushButton::clicked, this, [this, change = change] {
            (model_.*change)();
            showRows();
        });
        buttons->addWidget(button);
    }
    // The stretch pushes Close to the bottom of the button column.
    buttons->addStretch(1);
    // "Cl&ose" is the default button; the hidden Cancel stands for Esc and the close box.
    QPushButton* close = Numbered(new QPushButton(Caption(kDialog, 1), this), 1);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    QPushButton* cancel = Numbered(new QPushButton(Caption(kDialog, 2), this), 2);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    cancel->hide();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    // The first fill takes the model's initial selection flags.
    showRows();
}

void CEditQueue::showRows() {
    // Without the blocker, clear() and setCurrentItem would send selection signals, and the model
    // would be deselected and reselected while it is still being shown.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const QueueRow& row : model_.rows()) {
        auto* item =
            new QTreeWidgetItem({QString::fromStdString(row.number), QString::fromStdString(row.fileName)});
        list_->addTopLevelItem(item);
        // The selection shown comes from the model's flag, not from the row the person clicked
        // last.
        if (row.selected) {
            list_->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}

void CEditQueue::selectionChanged() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    // An empty selection deselects; otherwise the index of the one selected top-level item goes to
    // the model.
    if (selected.isEmpty())
        model_.deselect();
    else
        model_.select(list_->indexOfTopLevelItem(selected.front()));
}

// closeQueueEditor runs however the dialog ended (Close, Esc or the close box), so the main window
// is refreshed each time.
void OpenQueueEditor(QWidget* parent, MainDialogModel& model) {
    CEditQueue dialog(model.openQueueEditor(), parent);
    dialog.exec();
    model.closeQueueEditor();
}

} // namespace lenticor
