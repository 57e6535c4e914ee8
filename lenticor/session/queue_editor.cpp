// SPDX-License-Identifier: MIT
// The queue editor's model.
#include "session/queue_editor.h"

#include "core/strings.h"
#include "workspace/databases.h"

namespace lenticor {

QueueEditorModel::QueueEditorModel(ViewList& list, JobOptions& options, UiService& ui,
                                   std::function<void()> listChanged)
    : list_(list), editor_(list, options), ui_(ui), listChanged_(std::move(listChanged)) {}

std::vector<std::string> QueueEditorModel::ColumnCaptions() {
    return SplitFields(Str(129), ';');
}

std::vector<QueueRow> QueueEditorModel::rows() const {
    std::vector<QueueRow> rows;
    for (const bitmapdata& view : list_.views)
        rows.push_back({std::to_string(rows.size() + 1), view.fileName, view.selected != 0});
    return rows;
}

template <typename Change> void QueueEditorModel::change(Change&& change) {
    change();
    if (listChanged_) listChanged_();
}

void QueueEditorModel::add() {
    FileDialogSpec spec;
    spec.title = Str(130);
    spec.filter = Str(131);
    spec.multipleSelection = true;
    spec.fileMustExist = true;
    spec.pathMustExist = true;
    const std::vector<std::filesystem::path> chosen = ui_.openFiles(spec);
    if (chosen.empty()) return;
    std::vector<std::string> paths;
    for (const std::filesystem::path& path : chosen)
        paths.push_back(path.string());
    change([&] { editor_.addFiles(paths, ui_); });
}

void QueueEditorModel::duplicate() {
    change([&] { editor_.duplicate(); });
}
void QueueEditorModel::remove() {
    change([&] { editor_.remove(); });
}
void QueueEditorModel::moveUp() {
    change([&] { editor_.moveUp(); });
}
void QueueEditorModel::moveDown() {
    change([&] { editor_.moveDown(); });
}
void QueueEditorModel::invert() {
    change([&] { editor_.invert(); });
}
void QueueEditorModel::clear() {
    change([&] { editor_.clear(); });
}

} // namespace lenticor
