// SPDX-License-Identifier: MIT
#include "engine/view_files.h"

#include "engine/dispatcher.h"
#include "engine/layer_rendering.h"
#include "engine/process_context.h"
#include "engine/run_output.h"
#include "io/language.h"
#include "io/save.h"
#include "io/ui_service.h"
#include "io/units.h"

#include <cstdio>
#include <utility>

namespace lumivex {
namespace {

/// Puts the view files in place of the file list while alive.
class ListReplacedForRun {
public:
    ListReplacedForRun(std::vector<ImageEntry>& list, std::vector<ImageEntry>& replacement)
        : list_(list), replacement_(replacement) {
        // Swapping exchanges the vectors' contents without copying entries. The destructor swaps
        // back, so the file list is restored however the run leaves the scope.
        std::swap(list_, replacement_);
    }
    ~ListReplacedForRun() { std::swap(list_, replacement_); }
    ListReplacedForRun(const ListReplacedForRun&) = delete;
    ListReplacedForRun& operator=(const ListReplacedForRun&) = delete;

private:
    std::vector<ImageEntry>& list_;
    std::vector<ImageEntry>& replacement_;
};

} // namespace

std::string viewFileName(const std::string& base, int index) {
    char number[16];
    // %03d pads to three digits: base "out" and index 7 give "out007.tif", and indices above 999
    // simply grow longer.
    std::snprintf(number, sizeof number, "%03d", index);
    return base + number + ".tif";
}

std::string viewRecord(const FinalRecordFields& fields) {
    const std::string final = finalRecord(fields);
    // The per-inch line screen is the last "LPI=" of the record; the view record ends with it.
    const std::size_t lpi = final.rfind(" LPI=");
    // The record is cut at the space after the LPI value and starts at its first space, so its
    // first word is replaced by "VIEW:" and anything after LPI is dropped.
    const std::size_t end = final.find(' ', lpi + 1);
    const std::size_t start = final.find(' ');
    return "VIEW:" + final.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string viewFileBase(const std::filesystem::path& output) {
    std::filesystem::path base = output;
    // replace_extension with no argument removes the extension, so "out/job.tif" becomes
    // "out/job".
    base.replace_extension();
    return base.string();
}

int writeViewFiles(ProcessContext& context, const Geometry3D& geometry, const std::string& base,
                   std::vector<std::filesystem::path>& written) {
    const SettingsRecord& s = context.settings;
    UiService& ui = context.ui;
    const int count = geometry.picturesPerLenticule();
    // More view files than the file list can hold could not be interlaced afterwards, so the run
    // stops with message 917 before anything is rendered.
    if (count > kFileListCapacity) {
        ui.message(LangFormat(917, {std::to_string(count), std::to_string(kFileListCapacity)}),
                   LangString(152), Icon::Error);
        return 1;
    }
    Geometry3D viewGeometry = geometry;
    JobGeometry& job = viewGeometry.job;
    // View files carry no margins, so the size check and the files cover the interlaced area
    // alone.
    job.left = job.right = job.top = job.bottom = 0;
    if (refuseOversizedOutput(job, ui)) return 1;

    FinalRecordFields fields;
    fields.images = static_cast<int>(context.list.size());
    fields.boost = job.B;
    fields.centimetres = s.unit == kUnitCm;
    fields.lineScreen = s.lineScreen;
    fields.actualW = job.actualW;
    fields.actualH = job.actualH;
    TiffOutputOptions options;
    // A view file holds B x R pixels per unit across and down.
    const double perUnit = job.B * job.resolution;
    // Centimetre runs convert the per-centimetre density to per inch. For example, B = 4 and
    // resolution 100 give 400 per cm, stored as 400 x kCmPerInch.
    options.xResolution = options.yResolution = s.unit == kUnitCm ? perUnit * kCmPerInch : perUnit;
    options.compress = !s.noCompression;
    options.software = softwareText(s.modeFlags);
    options.artist = viewRecord(fields);

    written.clear();
    ui.showProgress(ProgressKind::Views);
    for (int picture = 0; picture < count; ++picture) {
        ui.progress(ProgressBar::View, picture, count);
        ui.viewStatus(
            substituteArguments(DialogText(147, 1004), {std::to_string(picture % viewGeometry.views + 1)}));
        std::vector<LayerUse> layers = sceneLayers(context.list, viewGeometry, {picture});
        const std::filesystem::path path = viewFileName(base, picture);
        // A failed file stops the run at once with status 1, and files already written stay listed
        // in written.
        if (streamLayersToTiff(layers, viewGeometry, singleViewColumns(viewGeometry, picture),
                               OutputFiles{path}, options, {}, ui, &context.selected) != 0)
            return 1;
        written.push_back(path);
    }
    return 0;
}

int interlaceViewFiles(ProcessContext& context, const Geometry3D& geometry,
                       const std::vector<std::filesystem::path>& files) {
    const SettingsRecord& s = context.settings;
    std::vector<ImageEntry> viewList;
    for (const auto& file : files) {
        ImageEntry& entry = viewList.emplace_back(file.string());
        // Each view file becomes a file-list entry whose type and information are read from disk
        // before the flip geometry is computed.
        entry.identify();
        entry.readInformation(context.ui);
    }
    // The flip geometry starts from the 3D one and takes the view files as its N pictures, with no
    // crop, no size mismatch, the view size as common size and no image sets.
    JobGeometry flip = geometry.job;
    flip.N = static_cast<int>(files.size());
    flip.cropChoice = CropChoice::None;
    flip.sizeMismatch = false;
    flip.commonW = geometry.job.widthPx;
    flip.commonH = geometry.job.heightPx;
    flip.imageSets.clear();
    computeFlipSizes(flip, FlipSizeInputs{s.outputWidth, s.outputHeight, s.lineScreen,
                                          s.resampleOutput != 0 && !s.colorSeparations, true});
    context.geometry = flip;
    // context.geometry keeps the flip geometry after the run; only the list is put back, when
    // replaced goes out of scope after the dispatcher returns.
    ListReplacedForRun replaced(context.list, viewList);
    return runFlipDispatcher(context);
}

} // namespace lumivex
