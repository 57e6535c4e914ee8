// SPDX-License-Identifier: MIT
// Writing the scene's pictures as PNG files and the layers' Lumivex project.
#include "scene_files.h"

#include "io/image_entry.h"
#include "project/project_file.h"
#include "project/settings_record.h"

#include <platform/freeimage_handles.h>
#include <platform/replacement_file.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>
#include <vector>

namespace demo {
namespace {

using platform::FreeImageBitmap;

BYTE toByte(float value) {
    return static_cast<BYTE>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// The colour itself, without its coverage; nothing where nothing is.
float colourPart(float premultiplied, float coverage) {
    return coverage > 0 ? premultiplied / coverage : 0.0f;
}

// FreeImage keeps rows bottom first and 24-bit pixels in its own byte order.
FreeImageBitmap colourBitmap(const Picture& picture) {
    FreeImageBitmap bitmap(FreeImage_Allocate(picture.width, picture.height, 24));
    if (!bitmap) return bitmap;
    for (int y = 0; y < picture.height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& p = picture.at(x, y);
            line[x * 3 + FI_RGBA_RED] = toByte(colourPart(p.r, p.a));
            line[x * 3 + FI_RGBA_GREEN] = toByte(colourPart(p.g, p.a));
            line[x * 3 + FI_RGBA_BLUE] = toByte(colourPart(p.b, p.a));
        }
    }
    return bitmap;
}

// An 8-bit grey picture whose pixel (x, y), y = 0 the top row, is value(x, y) (0..1).
FreeImageBitmap greyBitmap(int width, int height, const std::function<float(int x, int y)>& value) {
    FreeImageBitmap bitmap(FreeImage_Allocate(width, height, 8));
    if (!bitmap) return bitmap;
    RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    for (int i = 0; i < 256; ++i)
        palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        for (int x = 0; x < width; ++x)
            line[x] = toByte(value(x, y));
    }
    return bitmap;
}

bool savePng(const FreeImageBitmap& bitmap, const std::filesystem::path& path) {
    if (!bitmap) return false;
    const platform::FreeImageMemory memory(FreeImage_OpenMemory());
    if (!memory || !FreeImage_SaveToMemory(FIF_PNG, bitmap.get(), memory.get(), PNG_Z_BEST_SPEED))
        return false;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(memory.get(), &data, &size)) return false;
    return platform::writeFileAtomically(path, std::string(reinterpret_cast<const char*>(data), size));
}

std::string layerFileName(int index, const SceneLayer& layer, const char* companion = "") {
    return "layer-" + std::to_string(index + 1) + "-" + layer.name + companion + ".png";
}

// A 3D print of the layers, 60 lpi, 4 inches wide, resampled to 600 ppi, with marks.
lumivex::SettingsRecord layeredPrintSettings(const SceneSize& size) {
    lumivex::SettingsRecord settings = lumivex::SettingsRecord::defaults();
    settings.modeFlags = lumivex::kMode3d | lumivex::kModeFlip;
    settings.viewCount = size.views;
    settings.unit = lumivex::kUnitInch;
    settings.lineScreen = settings.lineScreenRows = kLayeredLinesPerInch;
    settings.outputWidth = kLayeredWidthInches;
    // Lumivex spreads a layer over the print plus the largest shift on both sides, and
    // moves the nearest and farthest layers by the parallax across all views: the same
    // share of the width as our layers' margins keeps the picture unstretched and the
    // depth as in the views.
    const double parallax = 2 * kLayeredWidthInches * size.maxShift() / size.width;
    settings.parallaxForward = settings.parallaxRear = parallax;
    settings.outputHeight =
        (kLayeredWidthInches + parallax) * size.height / (size.width + 2 * size.maxShift());
    settings.resampleOutput = 1;
    settings.resampleResolution = kLayeredPixelsPerInch;
    settings.alignmentMarks = 1;
    std::fill(std::begin(settings.markSizes), std::end(settings.markSizes), std::uint8_t{0}); // 0.25 inch
    settings.useSeparators = 0;
    settings.generateViewFiles = 0;
    settings.colorSeparations = 0;
    settings.autoPrint = 0;
    settings.lastBoost = 1;
    return settings;
}

// The layers as pictures with companions, and the project listing them far to near.
std::string writeLayers(const std::filesystem::path& folder, const std::vector<SceneLayer>& layers,
                        const SceneSize& size) {
    std::vector<lumivex::ImageEntry> entries;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const SceneLayer& layer = layers[index];
        const Picture& picture = layer.picture;
        const auto path = folder / layerFileName(static_cast<int>(index), layer);
        if (!savePng(colourBitmap(picture), path)) return "cannot write " + path.string();
        lumivex::ImageEntry entry(path.string());
        if (index == 0) {
            // The first layer is the opaque backdrop; its depth map makes the floor recede.
            const auto depthPath = folder / layerFileName(0, layer, "-depth");
            const auto depth = [&](int, int y) { return layer.rowDepth[static_cast<std::size_t>(y)]; };
            if (!savePng(greyBitmap(picture.width, picture.height, depth), depthPath))
                return "cannot write " + depthPath.string();
            entry.depthMode = 2;
        } else {
            // Mask values blend: 0 shows the layer, 255 what lies behind it.
            const auto maskPath = folder / layerFileName(static_cast<int>(index), layer, "-mask");
            const auto clear = [&](int x, int y) { return 1 - picture.at(x, y).a; };
            if (!savePng(greyBitmap(picture.width, picture.height, clear), maskPath))
                return "cannot write " + maskPath.string();
            entry.transparencyMode = 1;
            entry.variableTransparency = 1;
            entry.depthMode = 1;
            entry.depth = static_cast<std::int32_t>(std::lround(1000 * layer.rowDepth.front()));
            entry.depthEdited = 1;
        }
        entries.push_back(std::move(entry));
    }
    const auto project = folder / kLayeredProjectName;
    if (!platform::writeFileAtomically(
            project, lumivex::projectBytes(layeredPrintSettings(size), entries, 0, project)))
        return "cannot write " + project.string();
    return {};
}

} // namespace

std::string ViewFileName(int index) {
    return "view" + std::to_string(index + 1) + ".png";
}

std::string WriteSceneFiles(const std::filesystem::path& target, const SceneSize& size) {
    std::error_code error;
    std::filesystem::create_directories(target, error);
    // Lumivex stores layer names relative to the project only when both are absolute.
    const std::filesystem::path folder = std::filesystem::absolute(target, error);
    if (error || !std::filesystem::is_directory(folder)) return "cannot make the folder " + target.string();

    const std::vector<SceneLayer> day = BuildSceneLayers(size, Daylight::day);
    for (int view = 0; view < size.views; ++view) {
        const auto path = folder / ViewFileName(view);
        if (!savePng(colourBitmap(RenderView(day, size, CameraPosition(view, size.views))), path))
            return "cannot write " + path.string();
    }
    const std::vector<SceneLayer> night = BuildSceneLayers(size, Daylight::night);
    for (const auto& [name, layers] :
         {std::pair{"flip-day.png", &day}, std::pair{"flip-night.png", &night}}) {
        const auto path = folder / name;
        if (!savePng(colourBitmap(RenderView(*layers, size, 0)), path))
            return "cannot write " + path.string();
    }
    return writeLayers(folder, day, size);
}

} // namespace demo
