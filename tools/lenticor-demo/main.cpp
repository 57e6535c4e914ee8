// SPDX-License-Identifier: MIT
// lenticor-demo: the steps of the demo that the lenticor program offers only in its
// window, run headless on a saved project with the program's own engine, and small
// PNG previews of the prints for the README.
//   lenticor-demo barrier PROJECT.ini OUT.tif
//   lenticor-demo gif PROJECT.ini OUT.gif [--anaglyph] [--width N] [--fps N]
//   lenticor-demo preview PRINT.tif OUT.png [--width N] [--crop X,Y,W,H] [--zoom N]
// The project is loaded as batch mode loads it; messages go to standard error and the
// exit code is 0 only when the file was written.
#include "core/barrier.h"
#include "core/strings.h"
#include "core/ui_service.h"
#include "platform/freeimage_handles.h"
#include "platform/replacement_file.h"
#include "platform/settings_store.h"
#include "platform/tiff_handles.h"
#include "tools/animated_gif.h"
#include "workspace/project_file.h"
#include "workspace/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using platform::FreeImageBitmap;
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: lenticor-demo barrier PROJECT.ini OUT.tif\n"
    "       lenticor-demo gif PROJECT.ini OUT.gif [--anaglyph] [--width N] [--fps N]\n"
    "       lenticor-demo preview PRINT.tif OUT.png [--width N] [--crop X,Y,W,H] [--zoom N]\n";
constexpr int kWritten = 0, kFailed = 1, kUsageError = 2;

// The command, its files and its options.
struct Request {
    std::string command;
    std::vector<std::string> files;
    std::map<std::string, std::string> options; ///< options with a value ("--width" -> "600")
    bool anaglyph = false;
    int number(const std::string& name, int fallback) const {
        const auto found = options.find(name);
        return found == options.end() ? fallback : std::atoi(found->second.c_str());
    }
};

bool parse(int argc, char** argv, Request& request) {
    if (argc < 2) return false;
    request.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--anaglyph") {
            request.anaglyph = true;
        } else if (argument.starts_with("--")) {
            if (i + 1 >= argc) return false;
            request.options[argument] = argv[++i];
        } else {
            request.files.push_back(argument);
        }
    }
    return request.files.size() == 2;
}

// The job and views of a project, as "BatchMode,<project>" starts them.
bool loadProject(const fs::path& project, lenticor::Workspace& workspace, lenticor::UiService& ui) {
    lenticor::CommandLineRequest request;
    request.batchMode = true;
    request.projectPath = project.string();
    lenticor::StartWorkspace(workspace, ui, request, lenticor::SettingsFilePath(true));
    std::error_code error;
    if (!fs::is_regular_file(project, error)) {
        ui.message("Project file: '" + project.string() + "' not found.");
        return false;
    }
    return lenticor::LoadProject(project, workspace.session, workspace.databases, ui,
                                 lenticor::ProjectKind::project, true)
        .viewsLoaded;
}

int barrier(const Request& request, lenticor::UiService& ui) {
    lenticor::Workspace workspace;
    if (!loadProject(request.files[0], workspace, ui)) return kFailed;
    const auto result = lenticor::CreateBarrierScreen(workspace.session, ui, fs::absolute(request.files[1]));
    return result == lenticor::CreateResult::written ? kWritten : kFailed;
}

int gif(const Request& request, lenticor::UiService& ui) {
    lenticor::Workspace workspace;
    if (!loadProject(request.files[0], workspace, ui)) return kFailed;
    const lenticor::ViewList& views = workspace.session.viewList;
    lenticor::GifSettings settings = lenticor::InitialGifSettings(views);
    settings.frameWidth = request.number("--width", settings.frameWidth);
    settings.frameHeight = lenticor::GifHeightForWidth(settings.frameWidth, views);
    settings.framesPerSecond = request.number("--fps", 8);
    settings.wigwag = true;
    settings.anaglyph = request.anaglyph;
    settings.colourAnaglyph = true;
    const auto result = lenticor::WriteAnimatedGif(views, settings, request.files[1], ui);
    return result == lenticor::GifResult::written ? kWritten : kFailed;
}

bool savePng(FIBITMAP* bitmap, const fs::path& path) {
    const platform::FreeImageMemory memory(FreeImage_OpenMemory());
    if (!memory || !FreeImage_SaveToMemory(FIF_PNG, bitmap, memory.get(), PNG_Z_BEST_COMPRESSION))
        return false;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(memory.get(), &data, &size)) return false;
    return platform::writeFileAtomically(path, std::string(reinterpret_cast<const char*>(data), size));
}

// A small picture of a print: the whole print scaled to a width, or a part of it
// (pixels from the top left) enlarged pixel for pixel so its strips can be seen.
// Colour pictures get a palette of 256 colours, which keeps the file small.
int preview(const Request& request, lenticor::UiService& ui) {
    const std::string& input = request.files[0];
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(input.c_str(), 0);
    FreeImageBitmap print(format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, input.c_str(), 0));
    if (!print) {
        ui.message("Cannot read the print '" + input + "'.");
        return kFailed;
    }
    // A full-page print is hundreds of megabytes: it is converted only when it must be.
    const bool grey = FreeImage_GetColorType(print.get()) == FIC_MINISBLACK;
    const bool ready = FreeImage_GetImageType(print.get()) == FIT_BITMAP &&
                       FreeImage_GetBPP(print.get()) == (grey ? 8u : 24u);
    FreeImageBitmap picture(ready  ? print.release()
                            : grey ? FreeImage_ConvertToGreyscale(print.get())
                                   : FreeImage_ConvertTo24Bits(print.get()));
    print.reset();
    const int width = static_cast<int>(FreeImage_GetWidth(picture.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(picture.get()));
    if (const auto crop = request.options.find("--crop"); crop != request.options.end()) {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(crop->second.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || x < 0 || y < 0 ||
            w < 1 || h < 1 || x + w > width || y + h > height) {
            ui.message("The part " + crop->second + " does not lie inside the print '" + input + "'.");
            return kFailed;
        }
        const int zoom = request.number("--zoom", 1);
        picture.reset(FreeImage_Copy(picture.get(), x, y, x + w, y + h));
        if (picture && zoom > 1)
            picture.reset(FreeImage_Rescale(picture.get(), w * zoom, h * zoom, FILTER_BOX));
    } else {
        const int scaledWidth = request.number("--width", 480);
        const int scaledHeight =
            std::max(1, static_cast<int>(static_cast<long long>(height) * scaledWidth / width));
        picture.reset(FreeImage_Rescale(picture.get(), scaledWidth, scaledHeight, FILTER_BOX));
    }
    if (picture && !grey) picture.reset(FreeImage_ColorQuantize(picture.get(), FIQ_WUQUANT));
    if (!picture || !savePng(picture.get(), request.files[1])) {
        ui.message("Cannot write the preview '" + request.files[1] + "'.");
        return kFailed;
    }
    return kWritten;
}

} // namespace

int main(int argc, char** argv) {
    platform::installFreeImageMessageHandler();
    platform::silenceTiffGlobalHandlers();
    Request request;
    if (!parse(argc, argv, request)) {
        std::fputs(kUsage, stderr);
        return kUsageError;
    }
    lenticor::SetLanguage(
        lenticor::ReadLanguage(platform::SettingsStore{std::string(lenticor::kProgramName)}));
    lenticor::HeadlessUiService ui;
    if (request.command == "barrier") return barrier(request, ui);
    if (request.command == "gif") return gif(request, ui);
    if (request.command == "preview") return preview(request, ui);
    std::fputs(kUsage, stderr);
    return kUsageError;
}
