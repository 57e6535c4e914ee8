// SPDX-License-Identifier: MIT
// How the program starts: with its window (no argument, or "count,view,...", whose
// views the window opens), headless in batch mode ("BatchMode,project", which never
// creates a window and ends with the batch run's exit code), headless to look at a
// project's print (the eye's picture through the sheet, or a PDF page), or with "--help".
#pragma once

#include "core/ui_service.h"
#include "platform/settings_store.h"
#include "tools/pdf_export.h"
#include "workspace/batch.h"
#include "workspace/command_line.h"

#include <filesystem>

namespace lenticor {

/// The two ways the program runs.
enum class EntryForm {
    window, ///< the main dialog, with the request's views when it names any
    batch,  ///< the project of the request, headless
    look,   ///< Simulate or ExportPdf of the request's project, headless
    help,   ///< "--help" alone: kProgramHelp on standard output, no window
};

/// What `lenticor --help` prints; the manual page is made from the same output.
inline constexpr const char* kProgramHelp =
    "Usage: lenticor [COUNT,VIEW,VIEW...]\n"
    "  or:  lenticor BatchMode,PROJECT\n"
    "  or:  lenticor Simulate,PROJECT,ANGLE,PICTURE.png[,LPI]\n"
    "  or:  lenticor ExportPdf,PROJECT,FILE.pdf[,PAPER]\n"
    "  or:  lenticor --help\n"
    "Interlace views into lenticular and barrier-screen prints.\n"
    "\n"
    "Without arguments the studio window opens; COUNT,VIEW,... (one argument, the\n"
    "number of views and their paths separated by commas) opens it with those views\n"
    "in its list.\n"
    "\n"
    "BatchMode,PROJECT interlaces the saved project PROJECT (an .ini file) without a\n"
    "window. The print is written into the project's folder under the name its\n"
    "\"FileName\" key gives (output.tif without one); when the project sets\n"
    "\"AutoPrint\", the print also goes to the default print queue. Messages go to\n"
    "standard error.\n"
    "\n"
    "Exit status of BatchMode:\n"
    "  0  the print was written (and printed, when the project asks for it)\n"
    "  1  the project or the run failed; nothing was written\n"
    "  2  no file at the project path, or a command line that is neither a batch\n"
    "     run nor a list of views\n"
    "  3  the print was written, but it could not be printed\n"
    "\n"
    "Simulate,PROJECT,ANGLE,PICTURE.png interlaces PROJECT without a window (its own\n"
    "print file is left as it is) and writes what one eye sees through the lens sheet\n"
    "from ANGLE degrees right of the print's centre (negative: to the left), at the\n"
    "image type's viewing distance (600 mm without one), as a PNG picture. LPI tries a\n"
    "sheet of that many lenses per inch instead of the project's.\n"
    "\n"
    "ExportPdf,PROJECT,FILE.pdf interlaces PROJECT the same way and writes the print\n"
    "at its physical size on one PDF page: PAPER is Print (a page the print's own size,\n"
    "the default), A4, A3, A2, Letter, Legal or Tabloid, turned when the print fits only\n"
    "so, the print centred.\n"
    "\n"
    "Exit status of Simulate and ExportPdf: 0 the file was written, 1 the project or\n"
    "the run failed, 2 no project file or arguments that are not understood.\n";

/// The form and the request of a command line.
struct ProgramEntry {
    EntryForm form = EntryForm::window;
    CommandLineRequest request;
};

/// Reads the program's arguments (argv[0] is the program) as one comma-separated line.
ProgramEntry ChooseEntry(int argc, const char* const* argv);

/// The batch form, headless: the language from `languageStore`, start-up with the
/// settings file `settingsFile`, the batch run of the request's project (printed with
/// `print` when it asks for it), the language written back. Returns the batch run's
/// exit code.
int RunBatchForm(const CommandLineRequest& request, platform::SettingsStore& languageStore,
                 const std::filesystem::path& settingsFile, UiService& ui, const BatchPrintStep& print = {});

/// The look forms, headless: start-up as for the batch form, the project interlaced into
/// a temporary file (removed again), then the eye's picture or the PDF page (written
/// with `exportPdf`). Returns 0 when the file was written, 1 when the project, the run
/// or the writing failed, 2 for a missing project or arguments that are not understood.
int RunLookForm(const CommandLineRequest& request, platform::SettingsStore& languageStore,
                const std::filesystem::path& settingsFile, UiService& ui, const PdfExporter& exportPdf);

} // namespace lenticor
