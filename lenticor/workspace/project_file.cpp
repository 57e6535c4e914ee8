// SPDX-License-Identifier: MIT
#include "workspace/project_file.h"

#include "core/strings.h"
#include "platform/ini_file.h"
#include "workspace/view_queue.h"

#include <algorithm>

namespace lenticor {
namespace {

using platform::IniFile;

// Integer keys that map straight onto one value of the job or of the options, with
// their read defaults.
struct IntKey {
    const char* key;
    int fallback;
    std::int32_t JobOptions::*option = nullptr;
    std::int32_t InterlaceJob::*jobField = nullptr;
};

// Real keys of the options.
struct RealKey {
    const char* key;
    double fallback;
    double JobOptions::*option;
};

template <typename Session> auto& fieldOf(Session& session, const IntKey& entry) {
    return entry.option ? session.options.*entry.option : session.job.*entry.jobField;
}

// The mark keys are named after the rows of the canvas, not the displayed edges:
// "Top alignment marks" holds the size of the marks along the bottom edge.
const RealKey kMarkKeys[] = {
    {"Top alignment marks", 1, &JobOptions::bottomMarkSize},
    {"Bottom alignment marks", 1, &JobOptions::topMarkSize},
    {"Left alignment marks", 1, &JobOptions::leftMarkSize},
    {"Right alignment marks", 1, &JobOptions::rightMarkSize},
};

const IntKey kOptionKeys[] = {
    {"Type marks", 0, &JobOptions::markType},
    {"Vertical number of images", 1, &JobOptions::copiesDown},
    {"Horizontal number of images", 1, &JobOptions::copiesAcross},
    {"Red", 255, &JobOptions::blankRed},
    {"Green", 255, &JobOptions::blankGreen},
    {"Blue", 255, &JobOptions::blankBlue},
    {"Intensity value", 2, &JobOptions::intensityLevel},
    {"3D", 1, nullptr, &InterlaceJob::mode3D},
    {"Parallax correction", 1, &JobOptions::parallax3D},
    {"Flip", 0, nullptr, &InterlaceJob::modeFlip},
    {"Horizontal strips", 0, &JobOptions::horizontalOrientation},
    {"Mirrored strips", 1, &JobOptions::mirrorStrips},
    {"Intensity correction", 1, &JobOptions::intensityCorrection},
};

const char* const kOutputTypeNames[] = {"bmp", "png", "tif"};

} // namespace

std::filesystem::path ProjectSavePath(const std::filesystem::path& chosen) {
    std::string extension = chosen.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".ini") return chosen;
    return std::filesystem::path(chosen.string() + ".ini");
}

bool SaveProject(const std::filesystem::path& path, const LenticorSession& session, ProjectKind kind) {
    const InterlaceJob& job = session.job;
    const JobOptions& options = session.options;
    IniFile file;
    file.setInt(kProjectSection, "Lenticular Type", job.sheetId);
    file.setInt(kProjectSection, "Image Type", job.imageTypeId);
    if (kind == ProjectKind::project) {
        int number = 1;
        for (const bitmapdata& view : session.viewList.views)
            file.setString(kViewsSection, std::to_string(number++), "\"" + view.path + "\"");
        const int outputType = std::clamp(job.outputTypeIndex, 0, 2);
        file.setString(kProjectSection, "Save as", kOutputTypeNames[outputType]);
    }
    file.setInt(kProjectSection, "Alignment marks", job.alignmentMarks);
    for (const RealKey& entry : kMarkKeys)
        file.setDouble(kProjectSection, entry.key, options.*entry.option);
    for (const IntKey& entry : kOptionKeys)
        file.setInt(kProjectSection, entry.key, fieldOf(session, entry));
    file.setDouble(kProjectSection, "Width", job.widthCm);
    file.setDouble(kProjectSection, "Hight", job.heightCm);
    file.setDouble(kProjectSection, "Exposure", options.exposure);
    file.setDouble(kProjectSection, "Print resolution", job.printResolution);
    file.setInt(kProjectSection, "Interpolation", static_cast<int>(job.interpolation));
    file.setInt(kProjectSection, "Rotation", job.rotateCanvas);
    file.setDouble(kProjectSection, "Angle", job.rotationAngle);
    return file.saveAs(path);
}

bool SaveProjectAs(const LenticorSession& session, UiService& ui) {
    FileDialogSpec spec;
    spec.title = Str(134);
    spec.filter = Str(135);
    spec.overwritePrompt = false; // ".ini" may be added after the dialog: asked below
    const auto chosen = ui.saveFile(spec);
    if (!chosen || chosen->empty()) return false;
    const std::filesystem::path path = ProjectSavePath(*chosen);
    if (!ConfirmReplace(path, ui)) return false;
    if (SaveProject(path, session, ProjectKind::project)) return true;
    ui.message(StrFormat(121, path.string().c_str()));
    return false;
}

ProjectLoadResult LoadProject(const std::filesystem::path& path, LenticorSession& session,
                              const TypeDatabases& databases, UiService& ui, ProjectKind kind, bool batch) {
    const IniFile file(path);
    InterlaceJob& job = session.job;
    JobOptions& options = session.options;
    ProjectLoadResult result;

    const int sheetIndex =
        FindSheetById(databases.sheets, file.getInt(kProjectSection, "Lenticular Type", -1));
    const int typeIndex =
        FindImageTypeById(databases.imageTypes, file.getInt(kProjectSection, "Image Type", -1));
    if (!databases.sheets.empty())
        SelectSheet(job, options, databases.sheets[static_cast<std::size_t>(std::max(sheetIndex, 0))]);
    if (!databases.imageTypes.empty())
        SelectImageType(job, options, databases.imageTypes[static_cast<std::size_t>(std::max(typeIndex, 0))]);

    if (kind == ProjectKind::project) {
        // Clearing the views here must not touch the copies: they are read further down,
        // and a load that stops at a view keeps the ones the job had.
        const JobOptions kept = options;
        ClearViews(session.viewList, options);
        options = kept;
        for (int number = 1; number <= job.views; ++number) {
            // Paths are read whole: the program wrote them, and a path cut at 259
            // characters names another file (or none).
            std::filesystem::path viewPath =
                file.findWhole(kViewsSection, std::to_string(number)).value_or("");
            // Saved projects hold full paths; a relative one (a shipped or hand-written
            // project) is read from the project's own folder, not from wherever the
            // program happens to run.
            if (!viewPath.empty() && viewPath.is_relative()) viewPath = path.parent_path() / viewPath;
            const ThumbnailBox box = session.viewList.thumbnailBox;
            if (AddView(session.viewList, viewPath, ui, true, box.width, box.height) !=
                AddViewResult::added) {
                result.viewsLoaded = false;
                return result;
            }
        }
        const std::string outputType = file.getString(kProjectSection, "Save as", "No value");
        for (int index = 0; index < 3; ++index)
            if (outputType == kOutputTypeNames[index]) job.outputTypeIndex = index;
    }

    job.alignmentMarks = file.getInt(kProjectSection, "Alignment marks", 1);
    for (const RealKey& entry : kMarkKeys)
        options.*entry.option = file.getDouble(kProjectSection, entry.key, entry.fallback);
    for (const IntKey& entry : kOptionKeys)
        fieldOf(session, entry) = file.getInt(kProjectSection, entry.key, entry.fallback);
    // The mode list shows "Flip" or "3D"; it decides, so the two flags never disagree.
    SetMode(job, options, job.modeFlip != 0);

    // The width goes through its edit ("%.2f") and the height follows the views.
    SetWidthCm(job, session.viewList, AsShownInEdit(file.getDouble(kProjectSection, "Width", 0), "%.2f"));
    // Without the key the exposure computed from the sheet and type stays: reading a
    // default of 0 would blank every 3D print.
    if (file.find(kProjectSection, "Exposure"))
        options.exposure = file.getDouble(kProjectSection, "Exposure", 0);
    job.printResolution =
        file.getDouble(kProjectSection, "Print resolution", AsShownInEdit(job.interlacingResolution, "%f"));
    const int interpolation = file.getInt(kProjectSection, "Interpolation", 0);
    job.interpolation =
        static_cast<Interpolation>(interpolation >= 0 && interpolation <= 2 ? interpolation : 0);
    job.rotateCanvas = file.getInt(kProjectSection, "Rotation", 0);
    job.rotationAngle = file.getDouble(kProjectSection, "Angle", 0);

    if (batch) {
        result.outputFileName = file.getString(kProjectSection, "FileName", "output.tif");
        result.printRequest = file.getInt(kProjectSection, "AutoPrint", 0) != 0;
    }
    return result;
}

} // namespace lenticor
