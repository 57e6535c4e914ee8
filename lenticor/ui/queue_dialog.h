// SPDX-License-Identifier: MIT
// CEditQueue (dialog 147): the view queue in a report list with the buttons that add,
// duplicate, delete, move, invert and clear its entries, over QueueEditorModel. The
// opener plugs it into the main window's "&Edit queue..." button.
#pragma once

#include "session/main_dialog.h"

#include <QDialog>

class QTreeWidget;

namespace lenticor {

class CEditQueue : public QDialog {
public:
    /// The editor over `model`; the rows show selected as the entries' flags say.
    explicit CEditQueue(QueueEditorModel& model, QWidget* parent = nullptr);

private:
    /// Refills the list from the model (no selection signal on the way).
    void showRows();
    /// A row of the list changed its selection state.
    void selectionChanged();
    QueueEditorModel& model_;
    QTreeWidget* list_;
};

/// "&Edit queue..." (1030) of the main window: the editor, then the window's refresh.
void OpenQueueEditor(QWidget* parent, MainDialogModel& model);

} // namespace lenticor
