// SPDX-License-Identifier: MIT
// The view queue as the queue editor and the drop target change it: adding files
// (always followed by sorting in natural name order), duplicating, deleting,
// moving, inverting and clearing entries. The dialog only shows the list and
// forwards its buttons here.
#pragma once

#include "core/interlace_job.h"
#include "core/ui_service.h"

#include <string>
#include <vector>

namespace lenticor {

/// Puts the physical size of the views (minimum view size at the views' resolution)
/// into the width and height edits ("%.2f"), as adding views from the command line,
/// a drop or the queue editor does. A list without views leaves the job as it is.
void ShowPhysicalViewSize(InterlaceJob& job, const ViewList& list);

/// Orders the whole view list by CompareViewNames of the entries' file names.
void SortViews(ViewList& list);

/// Files dropped on the main window: each path whose extension passes
/// IsDroppableViewFile goes through AddView in the given order, and the list is
/// sorted after every addition. Returns the number of views added.
int DropViewFiles(ViewList& list, const std::vector<std::string>& paths, UiService& ui);

/// The queue editor's model over the main window's view list. The current entry is
/// the one whose selected flag is set; operations that need one do nothing without it.
class ViewQueueEditor {
public:
    /// Opens the editor on `list`; `options` is the place of the copies reset by Clear.
    ViewQueueEditor(ViewList& list, JobOptions& options);

    /// Index of the current entry, or -1.
    int current() const { return current_; }
    /// True when "&Add..." added at least one file during this opening.
    bool added() const { return added_; }

    /// A row changed its selection state: it becomes the current entry and carries the selected flag.
    void select(int index);
    /// The selected row lost its selection and none is selected: no current entry, no flag set.
    void deselect();
    /// "&Add...": each file through AddView (8-bit views), then the whole list sorted.
    void addFiles(const std::vector<std::string>& paths, UiService& ui);
    /// "&Duplicate": a copy (thumbnail cloned, selected flag cleared) behind the current entry.
    void duplicate();
    /// "De&lete": removes the current entry; the minimum view size is not recomputed.
    void remove();
    /// "Move &up" / "Move &down": the current entry moves one place, keeping its selection.
    void moveUp();
    void moveDown();
    /// "In&vert list": reverses the order.
    void invert();
    /// "&Clear list": empties the list, resets the minimum view size and the copies to 1.
    void clear();

private:
    void refill();
    ViewList& list_;
    JobOptions& options_;
    int current_ = -1;
    bool added_ = false;
};

} // namespace lenticor
