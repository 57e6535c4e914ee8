// SPDX-License-Identifier: MIT
// The model of the queue editor `CEditQueue` (dialog 147): the rows of list 1108,
// selection and deselection, and the buttons, over the main window's view list.
// Every change of the list is reported at once, so the main window can let go of
// what it shows from the list before the next paint.
#pragma once

#include "core/ui_service.h"
#include "workspace/view_queue.h"

#include <functional>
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

class QueueEditorModel {
public:
    /// Opens the editor on `list`; `listChanged` runs after every change of the list's entries.
    QueueEditorModel(ViewList& list, JobOptions& options, UiService& ui, std::function<void()> listChanged);

    /// Column captions of list 1108 (string 129: "#", "File name").
    static std::vector<std::string> ColumnCaptions();
    std::vector<QueueRow> rows() const;
    /// Index of the current entry, or -1.
    int current() const { return editor_.current(); }
    /// True when "&Add..." added at least one file during this opening.
    bool added() const { return editor_.added(); }

    /// Row `row` became selected / the selected row lost its selection.
    void select(int row) { editor_.select(row); }
    void deselect() { editor_.deselect(); }
    /// "&Add...": the open dialog (strings 130 and 131, several files, files and folder
    /// must exist); each chosen file through the add-view operation, then the list sorted.
    void add();
    /// "&Duplicate", "De&lete", "Move &up", "Move &down", "In&vert list", "&Clear list".
    void duplicate();
    void remove();
    void moveUp();
    void moveDown();
    void invert();
    void clear();

private:
    template <typename Change> void change(Change&& change);

    ViewList& list_;
    ViewQueueEditor editor_;
    UiService& ui_;
    std::function<void()> listChanged_;
};

} // namespace lenticor
