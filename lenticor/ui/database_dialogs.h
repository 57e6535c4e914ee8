// SPDX-License-Identifier: MIT
// The database editors CSheetsEditorDlg (dialog 142) and CImagesEditorDlg (dialog 144)
// over DatabaseEditor, and the dialogs that add or edit one record, NewLntTypeDlg
// (dialog 143, with "Calculate") and CNewImgTypeDlg (dialog 145) over TypeDialog. The
// openers plug the editors into the main window's "Open Database..." buttons.
#pragma once

#include "session/main_dialog.h"
#include "session/type_dialogs.h"

#include <QDialog>

#include <functional>
#include <map>

class QGridLayout;
class QLineEdit;
class QTreeWidget;

namespace lenticor {

/// The fields of a TypeDialog as labelled edits with OK and Cancel. OK that the model
/// refuses keeps the dialog open with the focus on the field at fault.
template <typename Record> class TypeFieldsDlg : public QDialog {
public:
    /// `ui` shows the model's messages.
    TypeFieldsDlg(TypeDialog<Record>& model, UiService& ui, QWidget* parent);
    void accept() override;

protected:
    /// Sets every edit from the model (signals blocked).
    void showTexts();
    QGridLayout* grid() const { return grid_; }
    QLineEdit* edit(int control) const { return edits_.at(control); }
    TypeDialog<Record>& model_;
    UiService& ui_;

private:
    std::map<int, QLineEdit*> edits_;
    QGridLayout* grid_;
};

/// NewLntTypeDlg: a lens sheet, with "Calculate" (1174) beside the radius it fills in.
class NewLntTypeDlg : public TypeFieldsDlg<lentSheet> {
public:
    NewLntTypeDlg(SheetTypeDialog& model, UiService& ui, QWidget* parent = nullptr);
};

/// CNewImgTypeDlg: an image type.
class CNewImgTypeDlg : public TypeFieldsDlg<imgType> {
public:
    CNewImgTypeDlg(ImageTypeDialog& model, UiService& ui, QWidget* parent = nullptr)
        : TypeFieldsDlg(model, ui, parent) {}
};

/// A database editor: the records in a report list, Add, Edit, Duplicate, Delete, Save
/// and Close. Edit, Duplicate and Delete act on the first selected row; after every
/// change the list is rebuilt with no row selected.
template <typename Record> class DatabaseEditorDlg : public QDialog {
public:
    /// `close` runs when the person closes the editor (Close, Esc or the close box),
    /// while it is still shown: the question about saving and the main window's reselection.
    DatabaseEditorDlg(DatabaseEditor<Record>& editor, UiService& ui, std::function<void()> close,
                      QWidget* parent);
    void reject() override;

private:
    int firstSelectedRow() const;
    void showRows();
    /// Add (without a row) or Edit (of `row`) through the record's own dialog.
    void openTypeDialog(int row);
    DatabaseEditor<Record>& editor_;
    UiService& ui_;
    std::function<void()> close_;
    QTreeWidget* list_;
};

/// CSheetsEditorDlg: the lens-sheet database.
class CSheetsEditorDlg : public DatabaseEditorDlg<lentSheet> {
public:
    using DatabaseEditorDlg::DatabaseEditorDlg;
};

/// CImagesEditorDlg: the image-type database.
class CImagesEditorDlg : public DatabaseEditorDlg<imgType> {
public:
    using DatabaseEditorDlg::DatabaseEditorDlg;
};

/// "&Open Database..." (1087) and "O&pen Database..." (1089) of the main window.
void OpenSheetsEditor(QWidget* parent, MainDialogModel& model);
void OpenImageTypesEditor(QWidget* parent, MainDialogModel& model);

} // namespace lenticor
