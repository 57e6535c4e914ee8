// SPDX-License-Identifier: MIT
// The database editors and their add dialogs: wiring only, the logic is the model's.
#include "ui/database_dialogs.h"

#include "session/control_ids.h"
#include "session/dialog_texts.h"
#include "ui/report_list.h"
#include "ui/widgets.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace lenticor {
namespace {

// What tells the two editors apart: their numbers and the dialog of one record.
template <typename Record> struct EditorKind;
// Traits for DatabaseEditorDlg: it reads `dialog` for its object name and captions, `list` for the
// report list's number, and builds a RecordDialog for Add and Edit. A Record without a
// specialisation does not compile as an editor.
template <> struct EditorKind<lentSheet> {
    static constexpr int dialog = ids::kSheetsEditorDialog;
    static constexpr int list = ids::kSheetsEditorList;
    using RecordDialog = NewLntTypeDlg;
};
// The image-type counterpart; the same three members are read the same way.
template <> struct EditorKind<imgType> {
    static constexpr int dialog = ids::kImageTypesEditorDialog;
    static constexpr int list = ids::kImageTypesEditorList;
    using RecordDialog = CNewImgTypeDlg;
};

// Converts each string from UTF-8, keeping the order; an empty vector gives an empty list.
QStringList toQStrings(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

// The editor comes from the model and must be handed back through closeDatabaseEditor. The
// callback captures `editor` and `model` by reference, which holds because exec() is modal and
// returns before this scope ends.
template <typename Record, typename Dialog> void openEditor(QWidget* parent, MainDialogModel& model) {
    DatabaseEditor<Record> editor = model.openDatabaseEditor<Record>();
    Dialog dialog(
        editor, model.ui(), [&] { model.closeDatabaseEditor(editor); }, parent);
    dialog.exec();
}

} // namespace

// ---- One record --------------------------------------------------------------------

template <typename Record>
TypeFieldsDlg<Record>::TypeFieldsDlg(TypeDialog<Record>& model, UiService& ui, QWidget* parent)
    : QDialog(parent), model_(model), ui_(ui), grid_(new QGridLayout) {
    const int dialogId = TypeDialog<Record>::dialogId();
    setObjectName(DialogName(dialogId));
    setWindowTitle(QString::fromStdString(model.title()));
    int row = 0;
    // One grid row per field, in the order of fields(); edits_ is keyed by control number, so a
    // field listed twice would keep only its last edit.
    for (const TypeField<Record>& field : TypeDialog<Record>::fields()) {
        auto* edit = Numbered(new QLineEdit(this), field.control);
        edit->setMinimumWidth(180);
        edits_[field.control] = edit;
        // Every keystroke reaches the model, so the model already holds all texts when OK calls
        // accept().
        connect(edit, &QLineEdit::textChanged, this, [this, control = field.control](const QString& text) {
            model_.edited(control, text.toStdString());
        });
        grid_->addWidget(BuddyLabel(Caption(dialogId, field.control), edit, this), row, 0);
        grid_->addWidget(edit, row, 1);
        ++row;
    }
    grid_->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addWidget(OkCancelButtons(this, dialogId, true));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Runs after every edit exists, so the model's starting texts fill them all.
    showTexts();
}

template <typename Record> void TypeFieldsDlg<Record>::showTexts() {
    for (const auto& [control, edit] : edits_) {
        // Without the blocker, setText would fire textChanged and send the model's own text back
        // to it through edited().
        const QSignalBlocker quiet(edit);
        edit->setText(QString::fromStdString(model_.text(control)));
    }
}

template <typename Record> void TypeFieldsDlg<Record>::accept() {
    // accept() returns 0 when the record is taken, otherwise the control number of the faulty
    // field; edit() uses map::at, so that number must be one of the fields' controls.
    if (const int fault = model_.accept(ui_)) {
        edit(fault)->setFocus();
        edit(fault)->selectAll();
        return;
    }
    QDialog::accept();
}

NewLntTypeDlg::NewLntTypeDlg(SheetTypeDialog& model, UiService& ui, QWidget* parent)
    : TypeFieldsDlg(model, ui, parent) {
    QPushButton* calculate =
        PlainButton(Caption(ids::kSheetTypeDialog, ids::kCalculateRadius), ids::kCalculateRadius, this);
    connect(calculate, &QPushButton::clicked, this, [this] {
        model_.calculateRadius(ui_);
        showTexts();
    });
    // Beside the radius it fills in.
    int row = 0;
    // The radius edit's grid row is its index in fields(), the same order the base constructor
    // used; with the radius as the third field, row is 2.
    while (TypeDialog<lentSheet>::fields()[static_cast<std::size_t>(row)].control != ids::kRadiusEdit)
        ++row;
    // Column 2 is free in every row, so the button sits right of the radius edit.
    grid()->addWidget(calculate, row, 2);
    // Reached by Tab once the values it reads are typed.
    setTabOrder(edit(ids::kRefractiveIndexEdit), calculate);
}

// ---- The editors -------------------------------------------------------------------

template <typename Record>
DatabaseEditorDlg<Record>::DatabaseEditorDlg(DatabaseEditor<Record>& editor, UiService& ui,
                                             std::function<void()> close, QWidget* parent)
    : QDialog(parent), editor_(editor), ui_(ui), close_(std::move(close)) {
    using Kind = EditorKind<Record>;
    setObjectName(DialogName(Kind::dialog));
    setWindowTitle(Caption(Kind::dialog, 0));

    list_ = ReportList(Kind::list, toQStrings(DatabaseEditor<Record>::columnCaptions()),
                       Caption(Kind::dialog, Kind::list), this);
    // Several rows can be selected, but Edit, Duplicate and Delete use only the first.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setColumnWidth(0, 130);
    // The last column as wide as it needs, like the others: stretched, its width would
    // feed the list's minimum width and widen the editor at every change.
    list_->header()->setStretchLastSection(false);
    list_->setMinimumHeight(260);
    auto* buttons = new QVBoxLayout;
    // Each button is numbered, captioned from this dialog's texts and stacked in call order.
    const auto button = [&](int id, auto action) {
        QPushButton* pushButton = PlainButton(Caption(Kind::dialog, id), id, this);
        connect(pushButton, &QPushButton::clicked, this, action);
        buttons->addWidget(pushButton);
    };
    // Builds a slot for a member taking a row: with nothing selected it does nothing, otherwise it
    // changes the editor and rebuilds the list.
    const auto onRow = [this](void (DatabaseEditor<Record>::*change)(int)) {
        return [this, change] {
            const int row = firstSelectedRow();
            if (row < 0) return;
            (editor_.*change)(row);
            showRows();
        };
    };
    // -1 tells openTypeDialog to start a new record.
    button(ids::kEditorAdd, [this] { openTypeDialog(-1); });
    button(ids::kEditorEdit, [this] {
        if (const int row = firstSelectedRow(); row >= 0) openTypeDialog(row);
    });
    button(ids::kEditorDuplicate, onRow(&DatabaseEditor<Record>::duplicate));
    button(ids::kEditorDelete, onRow(&DatabaseEditor<Record>::remove));
    buttons->addSpacing(12);
    button(ids::kEditorSave, [this] { editor_.save(); });
    buttons->addStretch(1);
    // Goes through reject(), so the close callback runs just as with Esc or the close box.
    button(2, [this] { reject(); });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    showRows();
}

// List rows line up with editor rows because showRows adds one item per editor row in order;
// returns the lowest selected index, or -1.
template <typename Record> int DatabaseEditorDlg<Record>::firstSelectedRow() const {
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        if (list_->topLevelItem(row)->isSelected()) return row;
    return -1;
}

template <typename Record> void DatabaseEditorDlg<Record>::showRows() {
    // Clearing also drops the selection, so no row is selected after a change.
    list_->clear();
    for (const std::vector<std::string>& cells : editor_.rows())
        list_->addTopLevelItem(new QTreeWidgetItem(toQStrings(cells)));
    // The name column keeps its 130 pixels; every other one fits its header text and,
    // where a value is wider ("20.0000" under "Lpi"), the value.
    int width = list_->columnWidth(0);
    for (int column = 1; column < list_->columnCount(); ++column) {
        list_->resizeColumnToContents(column);
        width += list_->columnWidth(column);
    }
    // Column widths plus both frame sides plus a vertical scroll bar: columns of 130, 60 and 70
    // with a frame of 1 and a 16-pixel bar give 130 + 60 + 70 + 2 + 16 = 278.
    list_->setMinimumWidth(width + 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width());
}

template <typename Record> void DatabaseEditorDlg<Record>::openTypeDialog(int row) {
    // The dialog works on a copy, either empty or of the chosen record, so the editor is unchanged
    // until the dialog is accepted.
    TypeDialog<Record> model =
        row < 0 ? TypeDialog<Record>() : TypeDialog<Record>(editor_.records()[static_cast<std::size_t>(row)]);
    typename EditorKind<Record>::RecordDialog dialog(model, ui_, this);
    // Cancel leaves the editor and the list as they were.
    if (dialog.exec() != QDialog::Accepted) return;
    if (row < 0)
        editor_.add(model.record());
    else
        editor_.edit(row, model.record());
    showRows();
}

template <typename Record> void DatabaseEditorDlg<Record>::reject() {
    // The question about saving is asked while the editor is still shown, once.
    if (const std::function<void()> close = std::exchange(close_, nullptr)) close();
    QDialog::reject();
}

// The template members are defined only in this file, so each used record type is instantiated
// here.
template class TypeFieldsDlg<lentSheet>;
template class TypeFieldsDlg<imgType>;
template class DatabaseEditorDlg<lentSheet>;
template class DatabaseEditorDlg<imgType>;

// Sheets editor over the model's lens-sheet database.
void OpenSheetsEditor(QWidget* parent, MainDialogModel& model) {
    openEditor<lentSheet, CSheetsEditorDlg>(parent, model);
}

// Image-types editor over the model's image-type database.
void OpenImageTypesEditor(QWidget* parent, MainDialogModel& model) {
    openEditor<imgType, CImagesEditorDlg>(parent, model);
}

} // namespace lenticor
