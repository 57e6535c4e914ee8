// SPDX-License-Identifier: MIT
// The queue editor's model.
#include "session/queue_editor.h"

#include "core/strings.h"
#include "workspace/databases.h"

namespace lenticor {

// The base editor and this model hold the same list; rows() reads it through list_.
QueueEditorModel::QueueEditorModel(ViewList& list, JobOptions& options, UiService& ui)
    : ViewQueueEditor(list, options), list_(list), ui_(ui) {}

std::vector<std::string> QueueEditorModel::ColumnCaptions() {
    // The column captions are string 129 split at each ';'.
    return SplitFields(Str(129), ';');
}

std::vector<QueueRow> QueueEditorModel::rows() const {
    std::vector<QueueRow> rows;
    for (const bitmapdata& view : list_.views)
        rows.push_back({std::to_string(rows.size() + 1), view.fileName, view.selected != 0});
    return rows;
}

void QueueEditorModel::add() {
    FileDialogSpec spec;
    spec.title = Str(130);
    spec.filter = Str(131);
    spec.multipleSelection = true;
    spec.fileMustExist = true;
    spec.pathMustExist = true;
    std::vector<std::string> paths;
    for (const std::filesystem::path& path : ui_.openFiles(spec))
        paths.push_back(path.string());
    // A cancelled dialog returns no paths, so nothing is added.
    if (!paths.empty()) addFiles(paths, ui_);
}

} // namespace lenticor
