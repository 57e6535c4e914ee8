// SPDX-License-Identifier: MIT
#include "session/file_utilities.h"

#include "engine/checks.h"
#include "io/adjust_file.h"
#include "io/number_text.h"
#include "io/save.h"
#include "io/ui_service.h"
#include "io/units.h"

#include <utility>

namespace lumivex {

// `filter`, `missing` and `title` are string numbers passed to LangString. Cancel in the open
// dialog returns nothing without a message; a file whose processing data cannot be read shows the
// error message and also returns nothing.
std::optional<RecordedFile> chooseRecordedFile(int filter, int missing, int title, bool requireRecord,
                                               UiService& ui) {
    FileDialogSpec spec;
    spec.filter = LangString(filter);
    spec.defaultExtension = "tif";
    spec.overwritePrompt = false;
    spec.filterIndex = 1; // TIFF files
    auto path = ui.openFile(spec);
    if (!path) return std::nullopt;
    auto data = readProcessingData(*path, requireRecord, false);
    if (!data) {
        ui.message(LangString(missing), LangString(title), Icon::Error);
        return std::nullopt;
    }
    return RecordedFile{std::move(*path), std::move(*data)};
}

// --- Adjust File ----------------------------------------------------------------------

AdjustFileModel::AdjustFileModel(RecordedFile file, const SettingsRecord& settings)
    : file_(std::move(file)),
      settings_(settings), wording_{settings.unit == kUnitCm, settings.alwaysLpi != 0, settings.isBarrier()},
      perInchShown_(settings.unit != kUnitCm || settings.alwaysLpi != 0) {}

// Line screens are recorded per inch. When the unit is centimetres and line screens are not always
// shown as lpi, the value is shown per centimetre through kInchPerCm.
double AdjustFileModel::shownLineScreen() const {
    return perInchShown_ ? file_.inchData.lpi : file_.inchData.lpi * kInchPerCm;
}

std::string AdjustFileModel::text(int control) const {
    using namespace ids::adjustFile;
    // Lengths are recorded in inches and are multiplied by kCmPerInch only for the centimetre
    // wording.
    const double lengthScale = wording_.centimetres ? kCmPerInch : 1.0;
    switch (control) {
    case kFileName:
        return file_.path.string();
    case kWidth:
        return formatNumber(file_.inchData.width * lengthScale);
    case kHeight:
        return formatNumber(file_.inchData.height * lengthScale);
    case kLineScreen:
    case kNewLineScreen:
        return formatNumber(shownLineScreen());
    default:
        return {};
    }
}

FileDialogDone AdjustFileModel::done(const std::string& typed, UiService& ui) const {
    const FileDialogDone stay{false, ids::adjustFile::kNewLineScreen};
    const auto shown = readNumber(typed, ui);
    if (!shown) return stay;
    // Turns the typed value back into lines per inch, then into the settings' unit for the range
    // check. In centimetres without lpi, a typed 60 is checked as 60 and recorded as 60 ×
    // kCmPerInch per inch.
    const double perInch = perInchShown_ ? *shown : *shown * kCmPerInch;
    const double perUnit = settings_.unit == kUnitCm ? perInch * kInchPerCm : perInch;
    if (checkLineScreen(perUnit, settings_, ui) != 0) return stay;
    // Any answer except Yes keeps the dialog open with the focus on 1035.
    if (ui.ask(LangString(101), LangString(100), Icon::Warning, Buttons::YesNo, Answer::No) != Answer::Yes)
        return stay;
    // LPI= of the new record is per inch whatever the unit, as every record's is.
    adjustFileLineScreen(file_.path, file_.inchData, perInch, wording_.centimetres, ui);
    // The dialog closes whatever adjustFileLineScreen() reports.
    return {true, 0};
}

// --- Resample File --------------------------------------------------------------------

ResampleFileModel::ResampleFileModel(RecordedFile file, const SettingsRecord& settings)
    : file_(std::move(file)), settings_(settings) {}

std::string ResampleFileModel::text(int control) const {
    using namespace ids::resampleFile;
    switch (control) {
    case kFileName:
        return file_.path.string();
    case kWidth:
        return std::to_string(file_.inchData.imageWidth);
    case kHeight:
        return std::to_string(file_.inchData.imageHeight);
    case kResolution:
        return formatNumber(file_.inchData.xResolution);
    case kNewWidth:
        return newWidth_;
    case kNewHeight:
        return newHeight_;
    default:
        return {};
    }
}

void ResampleFileModel::editResolution(const std::string& typed) {
    // parseNumber() shows no message while the person types. A value that is not a number, or that
    // resampledSize() rejects, clears both new-size fields.
    const auto resolution = parseNumber(typed);
    const auto size = resolution ? resampledSize(file_.inchData.imageWidth, file_.inchData.imageHeight,
                                                 file_.inchData.xResolution, *resolution)
                                 : std::nullopt;
    newWidth_ = size ? std::to_string(size->width) : std::string();
    newHeight_ = size ? std::to_string(size->height) : std::string();
}

std::optional<ResampleOutput> ResampleFileModel::done(const std::string& typed, UiService& ui) const {
    // Unlike editResolution(), readNumber() reports a bad number through `ui`. The size is then
    // computed again instead of taken from the fields.
    const auto resolution = readNumber(typed, ui);
    if (!resolution) return std::nullopt;
    const auto size = resampledSize(file_.inchData.imageWidth, file_.inchData.imageHeight,
                                    file_.inchData.xResolution, *resolution);
    if (!checkResampledSize(size, ui)) return std::nullopt;
    FileDialogSpec spec;
    spec.filter = LangString(106);
    spec.defaultExtension = "tif";
    // The save dialog proposes the source path. The output takes the source's record, the software
    // text of the mode flags, and compression unless the settings turn it off.
    spec.proposed = file_.path;
    auto path = ui.saveFile(spec);
    if (!path) return std::nullopt;
    ResampleOutput output;
    output.path = std::move(*path);
    output.resolution = *resolution;
    output.record = file_.inchData.record;
    output.software = softwareText(settings_.modeFlags);
    output.compress = !settings_.noCompression;
    return output;
}

bool ResampleFileModel::run(const ResampleOutput& output, UiService& ui) const {
    // The source resolution is passed along with `output`, so the resampling can scale from the
    // old resolution to the new one.
    return resampleFile(file_.path, file_.inchData.xResolution, output, ui);
}

} // namespace lumivex
