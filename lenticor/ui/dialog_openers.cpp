// SPDX-License-Identifier: MIT
// Which dialogs the main window can open.
#include "ui/dialog_openers.h"

#include "ui/database_dialogs.h"
#include "ui/queue_dialog.h"

namespace lenticor {

DialogOpener DialogOpenerFor(WindowAction action) {
    switch (action) {
    // The database and queue editors.
    case WindowAction::queueEditor:
        return OpenQueueEditor;
    case WindowAction::sheetsEditor:
        return OpenSheetsEditor;
    case WindowAction::imageTypesEditor:
        return OpenImageTypesEditor;
    default:
        return nullptr;
    }
}

} // namespace lenticor
