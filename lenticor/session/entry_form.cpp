// SPDX-License-Identifier: MIT
// The program's entry forms.
#include "session/entry_form.h"

#include "core/pipeline.h"
#include "core/strings.h"
#include "session/main_dialog.h"
#include "tools/lens_preview.h"
#include "workspace/settings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace lenticor {

ProgramEntry ChooseEntry(int argc, const char* const* argv) {
    ProgramEntry entry;
    // "--help" counts only when it is the sole argument. Next to other arguments it is parsed as
    // part of the comma line.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        entry.form = EntryForm::help;
        return entry;
    }
    // The arguments are joined into one line and split again at the commas, so the request is read
    // from the comma-separated fields.
    entry.request = ParseCommandLine(SplitCommandLine(JoinArguments(argc, argv)));
    // Batch mode is checked first, so a request that sets both batch mode and a look form runs as
    // batch.
    entry.form = entry.request.batchMode                ? EntryForm::batch
                 : entry.request.look != LookForm::none ? EntryForm::look
                                                        : EntryForm::window;
    return entry;
}

int RunBatchForm(const CommandLineRequest& request, platform::SettingsStore& languageStore,
                 const std::filesystem::path& settingsFile, UiService& ui, const BatchPrintStep& print) {
    // The language is set before start-up so the run's messages use it. It is written back after
    // the run, whatever the exit code.
    const int language = StartupLanguage(languageStore);
    SetLanguage(language);
    Workspace workspace;
    StartWorkspace(workspace, ui, request, settingsFile);
    const int exitCode = RunBatch(workspace, request.projectPath, ui, print);
    WriteLanguage(languageStore, language);
    return exitCode;
}

namespace {

// These match the exit statuses kProgramHelp gives for Simulate and ExportPdf.
constexpr int kLookWritten = 0;
constexpr int kLookFailed = 1;
constexpr int kLookNotUnderstood = 2;

// A whole token read as a finite number with '.' whatever the locale.
std::optional<double> numberOf(const std::string& token) {
    double value = 0;
    const char* end = token.data() + token.size();
    // from_chars always reads '.' as the decimal point and rejects a leading '+' or space and an
    // empty token. stop != end rejects trailing text such as "12deg", and isfinite rejects "inf"
    // and "nan".
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The project interlaced as the batch form does, but into a file that is removed again:
// only the final image in memory is wanted, and the project's own print stays as it was.
int interlaceForLooking(Workspace& workspace, const std::string& projectPath, UiService& ui) {
    // A missing project file gives 2 (not understood); any other failure to load gives 1.
    if (const int loaded = LoadBatchProject(workspace, projectPath, ui); loaded != kBatchWritten)
        return loaded == kBatchProjectMissing ? kLookNotUnderstood : kLookFailed;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("lenticor-look-" + std::to_string(::getpid()) + ".tif");
    const CreateResult result = CreateInterlacedImage(workspace.session, ui, scratch);
    std::error_code ignored;
    // The scratch file is removed whether or not the run succeeded. A failed removal is ignored so
    // it cannot change the exit code.
    std::filesystem::remove(scratch, ignored);
    // A run reported as written that still leaves no final image counts as failed.
    return result == CreateResult::written && workspace.session.finalImage ? kLookWritten : kLookFailed;
}

int simulate(Workspace& workspace, const CommandLineRequest& request, UiService& ui) {
    const std::vector<std::string>& arguments = request.lookArguments;
    // RunLookForm calls this only with at least two arguments: ANGLE, then the PNG path, with the
    // optional LPI third.
    const std::optional<double> degrees = numberOf(arguments[0]);
    if (!degrees) {
        ui.message(StrFormat(988, arguments[0].c_str()));
        return kLookNotUnderstood;
    }
    std::optional<double> lensesPerInch;
    // Both numbers are checked before interlacing, so bad arguments fail quickly. An LPI of zero
    // or below is rejected like text that is not a number.
    if (arguments.size() > 2) {
        lensesPerInch = numberOf(arguments[2]);
        if (!lensesPerInch || *lensesPerInch <= 0) {
            ui.message(StrFormat(989, arguments[2].c_str()));
            return kLookNotUnderstood;
        }
    }
    if (const int made = interlaceForLooking(workspace, request.projectPath, ui); made != kLookWritten)
        return made;
    const LenticorSession& session = workspace.session;
    PreviewProblem problem = PreviewProblem::none;
    // A problem with the layout is kept here and takes precedence: CheckPreview runs only when the
    // layout had none.
    const PrintLayout layout = PrintLayoutOf(session, &problem);
    PreviewSheet sheet = PreviewSheetOf(FinalImageJobOf(session));
    if (lensesPerInch) sheet.lensesPerInch = *lensesPerInch;
    // The angle is converted to radians, so 30 degrees becomes about 0.5236.
    const EyePosition eye{*degrees * M_PI / 180, PreviewEyeDistanceOf(FinalImageJobOf(session)), 0};
    if (problem == PreviewProblem::none) problem = CheckPreview(layout, sheet, eye);
    if (problem != PreviewProblem::none) {
        ui.message(Str(PreviewProblemMessage(problem)));
        return kLookFailed;
    }
    // finalImage is non-null here, because interlaceForLooking returns written only when the image
    // exists.
    const LensPreview preview(session.finalImage.get(), layout);
    if (!WriteEyePicture(preview.look(sheet, eye), arguments[1])) {
        ui.message(StrFormat(987, arguments[1].c_str()));
        return kLookFailed;
    }
    return kLookWritten;
}

int exportPdf(Workspace& workspace, const CommandLineRequest& request, UiService& ui,
              const PdfExporter& write) {
    const std::vector<std::string>& arguments = request.lookArguments;
    // Without a PAPER argument the paper is 0, the "Print" default in the help. A name
    // PdfPaperByName does not know gives 2.
    const std::optional<int> paper =
        arguments.size() > 1 ? PdfPaperByName(arguments[1]) : std::optional<int>(0);
    if (!paper) {
        ui.message(StrFormat(990, arguments[1].c_str()));
        return kLookNotUnderstood;
    }
    if (const int made = interlaceForLooking(workspace, request.projectPath, ui); made != kLookWritten)
        return made;
    // An empty exporter gives 1 (failed), not 2.
    return write && write(workspace.session, *paper, arguments[0], ui) ? kLookWritten : kLookFailed;
}

} // namespace

int RunLookForm(const CommandLineRequest& request, platform::SettingsStore& languageStore,
                const std::filesystem::path& settingsFile, UiService& ui, const PdfExporter& writePdf) {
    const int language = StartupLanguage(languageStore);
    SetLanguage(language);
    Workspace workspace;
    StartWorkspace(workspace, ui, request, settingsFile);
    // 2 is the result when the argument count is too small: Simulate needs at least two arguments
    // and ExportPdf at least one.
    int exitCode = kLookNotUnderstood;
    if (request.look == LookForm::simulate && request.lookArguments.size() >= 2)
        exitCode = simulate(workspace, request, ui);
    else if (request.look == LookForm::exportPdf && !request.lookArguments.empty())
        exitCode = exportPdf(workspace, request, ui, writePdf);
    WriteLanguage(languageStore, language);
    return exitCode;
}

} // namespace lenticor
