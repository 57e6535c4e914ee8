// SPDX-License-Identifier: MIT
#include "workspace/view_queue.h"

#include "workspace/view_names.h"

#include <algorithm>

namespace lenticor {

void ShowPhysicalViewSize(InterlaceJob& job, const ViewList& list) {
    if (list.views.empty()) return;
    job.widthCm = AsShownInEdit(list.physicalWidthCm(), "%.2f");
    job.heightCm = AsShownInEdit(list.physicalHeightCm(), "%.2f");
}

void SortViews(ViewList& list) {
    // A stable merge sort never reads outside the range, whatever the comparison says.
    std::stable_sort(list.views.begin(), list.views.end(), [](const bitmapdata& a, const bitmapdata& b) {
        return CompareViewNames(a.fileName, b.fileName);
    });
}

int DropViewFiles(ViewList& list, const std::vector<std::string>& paths, UiService& ui) {
    int added = 0;
    for (const std::string& path : paths) {
        // Other files are skipped silently, before AddView could show any message.
        if (!IsDroppableViewFile(path)) continue;
        // Any result other than `added` leaves the count and the order as they were.
        if (AddView(list, path, ui, false, list.thumbnailBox.width, list.thumbnailBox.height) !=
            AddViewResult::added)
            continue;
        ++added;
        // Even a list the queue editor had reordered by hand is put back into name order by this
        // sort.
        SortViews(list);
    }
    return added;
}

ViewQueueEditor::ViewQueueEditor(ViewList& list, JobOptions& options) : list_(list), options_(options) {
    refill();
}

// Derives the current entry from the flags after every change, taking the first flagged view, or
// -1 when none is flagged. Because the index follows the flag, after a move or an invert the
// current entry is the same view at its new place.
void ViewQueueEditor::refill() {
    const auto selected = std::find_if(list_.views.begin(), list_.views.end(),
                                       [](const bitmapdata& view) { return view.selected != 0; });
    current_ = selected == list_.views.end() ? -1 : static_cast<int>(selected - list_.views.begin());
}

// Out-of-range indices are ignored. Only the first flagged view is cleared before `index` is
// flagged, which keeps at most one flag if the list held at most one.
void ViewQueueEditor::select(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list_.views.size()) return;
    for (bitmapdata& view : list_.views) {
        if (view.selected) {
            view.selected = 0;
            break;
        }
    }
    list_.views[static_cast<std::size_t>(index)].selected = 1;
    current_ = index;
}

void ViewQueueEditor::deselect() {
    for (bitmapdata& view : list_.views)
        view.selected = 0;
    current_ = -1;
}

// added_ only ever turns true during this editor's life. The list is sorted even when no file was
// added.
void ViewQueueEditor::addFiles(const std::vector<std::string>& paths, UiService& ui) {
    for (const std::string& path : paths)
        if (AddView(list_, path, ui, false, list_.thumbnailBox.width, list_.thumbnailBox.height) ==
            AddViewResult::added)
            added_ = true;
    SortViews(list_);
    refill();
}

// Only the fields listed are copied. The thumbnail is cloned with FreeImage_Clone, so the two
// entries do not share one bitmap. With the copy's flag cleared, refill keeps the original as the
// current entry.
void ViewQueueEditor::duplicate() {
    if (current_ < 0) return;
    const bitmapdata& original = list_.views[static_cast<std::size_t>(current_)];
    bitmapdata copy;
    copy.width = original.width;
    copy.height = original.height;
    copy.path = original.path;
    copy.fileName = original.fileName;
    if (original.thumbnail) copy.thumbnail.reset(FreeImage_Clone(original.thumbnail.get()));
    copy.selected = 0;
    list_.views.insert(list_.views.begin() + current_ + 1, std::move(copy));
    refill();
}

void ViewQueueEditor::remove() {
    if (current_ < 0) return;
    // The flag goes with the erased entry, so refill then usually finds no flagged view and sets
    // current_ to -1.
    list_.views.erase(list_.views.begin() + current_);
    refill();
}

void ViewQueueEditor::moveUp() {
    if (current_ <= 0) return;
    std::swap(list_.views[static_cast<std::size_t>(current_)],
              list_.views[static_cast<std::size_t>(current_ - 1)]);
    refill();
}

void ViewQueueEditor::moveDown() {
    // The size check keeps the last entry in place.
    if (current_ < 0 || static_cast<std::size_t>(current_) + 1 >= list_.views.size()) return;
    std::swap(list_.views[static_cast<std::size_t>(current_)],
              list_.views[static_cast<std::size_t>(current_ + 1)]);
    refill();
}

// Reversing moves the flagged view as well: with 5 views, a current index of 0 becomes 4 after
// refill.
void ViewQueueEditor::invert() {
    std::reverse(list_.views.begin(), list_.views.end());
    refill();
}

void ViewQueueEditor::clear() {
    ClearViews(list_, options_);
    refill();
}

} // namespace lenticor
