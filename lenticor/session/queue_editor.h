// SPDX-License-Identifier: MIT
// The model of the queue editor `CEditQueue` (dialog 147) over the main window's view
// list: the operations of ViewQueueEditor (selection, deselection and the buttons),
// the rows of list 1108 and the open dialog of "&Add...".
#pragma once

#include "core/ui_service.h"
#include "workspace/view_queue.h"

#include <string>
#include <vector>

namespace lenticor {

/// One row of list 1108.
struct QueueRow {
    std::string number;   ///< 1-based position, "%d"
    std::string fileName; ///< the entry's file name
    bool selected = false;
    bool operator==(const QueueRow&) const = default;
};

class QueueEditorModel : public ViewQueueEditor {
public:
    /// Opens the editor on `list`; `ui` serves the open dialog and the messages of adding.
    QueueEditorModel(ViewList& list, JobOptions& options, UiService& ui);

    /// Column captions of list 1108 (string 129: "#", "File name").
    static std::vector<std::string> ColumnCaptions();
    std::vector<QueueRow> rows() const;
    /// "&Add...": the open dialog (strings 130 and 131, several files, files and folder
    /// must exist); each chosen file through the add-view operation, then the list sorted.
    void add();

private:
    const ViewList& list_;
    UiService& ui_;
};

} // namespace lenticor
