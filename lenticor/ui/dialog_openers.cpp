// SPDX-License-Identifier: MIT
// Which dialogs the main window can open.
#include "ui/dialog_openers.h"

#include "ui/database_dialogs.h"
#include "ui/gif_dialog.h"
#include "ui/lens_preview_dialog.h"
#include "ui/option_dialogs.h"
#include "ui/printing_dialog.h"
#include "ui/queue_dialog.h"

namespace lenticor {

// Maps each action to a plain function pointer; every listed opener has the DialogOpener signature
// and takes the window and the model.
DialogOpener DialogOpenerFor(WindowAction action) {
    switch (action) {
    // The option, animated GIF and printing dialogs.
    case WindowAction::marksDialog:
        return OpenMarksDialog;
    case WindowAction::arrangementDialog:
        return OpenArrangementDialog;
    case WindowAction::threeDSettingsDialog:
        return OpenThreeDSettingsDialog;
    case WindowAction::flipSettingsDialog:
        return OpenFlipSettingsDialog;
    case WindowAction::animatedGifDialog:
        return OpenAnimatedGifDialog;
    case WindowAction::printDialog:
        return OpenPrintingDialog;
    case WindowAction::lensPreviewDialog:
        return OpenLensPreviewDialog;
    // The database and queue editors.
    case WindowAction::queueEditor:
        return OpenQueueEditor;
    case WindowAction::sheetsEditor:
        return OpenSheetsEditor;
    case WindowAction::imageTypesEditor:
        return OpenImageTypesEditor;
    // Any action not listed above gets nullptr, whatever is added to WindowAction later.
    default:
        return nullptr;
    }
}

} // namespace lenticor
