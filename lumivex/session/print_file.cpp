// SPDX-License-Identifier: MIT
#include "session/print_file.h"

#include "engine/checks.h"
#include "engine/finishing.h"
#include "io/number_text.h"
#include "io/processing_record.h"
#include "io/ui_service.h"
#include "io/units.h"
#include "session/file_utilities.h"

#include <utility>

namespace lumivex {
namespace {

// The facts of the output a run left: from memory, else from the file it wrote.
std::optional<PrintSource> outputSource(RunResult& result) {
    // The output still in memory gives its size as its pixel counts divided by the resolution it
    // was saved at, so 3000 by 2400 pixels at 300 per inch gives 10 by 8 inches; a line screen
    // stored per cm is multiplied by kCmPerInch to make it per inch.
    if (result.outputInMemory) {
        const double resolution = savedResolutionPerInch(result.run);
        const SettingsRecord& s = result.run.settings;
        // The test is written as !(x > 0) so that a zero, negative or NaN resolution gives no
        // source instead of lengths divided by it.
        if (!(resolution > 0)) return std::nullopt;
        return PrintSource{{},
                           result.output.width / resolution,
                           result.output.height / resolution,
                           s.unit == kUnitCm ? s.lineScreen * kCmPerInch : s.lineScreen};
    }
    // For an output that was written to disk, the facts come from the processing record of that
    // file. A missing record, or one whose lpi is not positive, leaves no source, so sourceReady()
    // is false and Print stays disabled.
    const auto data = readProcessingData(result.writtenPath, false, false);
    if (!data || !(data->lpi > 0)) return std::nullopt;
    return PrintSource{result.writtenPath, data->width, data->height, data->lpi};
}

} // namespace

// A result counts only while printing is enabled and the output is either in memory or has a
// written path.
RunResult* printableOutput(ResultHolder& results) {
    RunResult* result = results.result();
    if (!results.printEnabled() || !result) return nullptr;
    return result->outputInMemory || !result->writtenPath.empty() ? result : nullptr;
}

// The unit wording and the per-inch display of the line screen are both fixed from `settings`. The
// line screen is shown per cm only in cm mode without alwaysLpi. When an output is given,
// startLineScreen runs with the output as the source.
PrintFileModel::PrintFileModel(const SettingsRecord& settings, RunResult* output)
    : settings_(settings), output_(output),
      usingOutput_(output != nullptr), wording_{settings.unit == kUnitCm, settings.alwaysLpi != 0,
                                                settings.isBarrier()},
      perInchShown_(settings.unit != kUnitCm || settings.alwaysLpi != 0) {
    startLineScreen();
}

// With no source, typed_, startText_ and startValue_ keep what they held before. At construction
// that means empty text and 0.
void PrintFileModel::startLineScreen() {
    const auto from = source();
    if (!from) return;
    // startValue_ keeps the unrounded value and startText_ its formatted text, so typedValue can
    // map that exact text back to the full value.
    startValue_ = shown(from->lineScreenPerInch);
    startText_ = formatNumber(startValue_);
    typed_ = startText_;
}

// If 1035 still shows its start text, the source's own value is used, so the print lengths come
// out with a ratio of exactly 1. The empty check keeps an empty text from matching when no source
// has started the edit.
std::optional<double> PrintFileModel::typedValue(const std::string& typed) const {
    if (!startText_.empty() && typed == startText_) return startValue_;
    return parseNumber(typed);
}

std::optional<PrintSource> PrintFileModel::source() const {
    // The output source is derived again from the RunResult on each call; a disk file comes from
    // disk_, which stays empty until a file is selected.
    if (usingOutput_) return output_ ? outputSource(*output_) : std::nullopt;
    return disk_;
}

// In cm the value is multiplied by kInchPerCm, so 150 per inch is shown as about 59.06 per cm;
// perInch below reverses this.
double PrintFileModel::shown(double perInchValue) const {
    return perInchShown_ ? perInchValue : perInchValue * kInchPerCm;
}

double PrintFileModel::perInch(double shownValue) const {
    return perInchShown_ ? shownValue : shownValue * kCmPerInch;
}

// Choosing a source restarts 1035 from that source's line screen, so any text typed before is
// replaced.
bool PrintFileModel::chooseOutput() {
    if (!output_) return false;
    usingOutput_ = true;
    startLineScreen();
    return true;
}

// disk_ is kept; when no file has been selected, the source is empty and 1035 keeps its text.
void PrintFileModel::chooseDiskFile() {
    usingOutput_ = false;
    startLineScreen();
}

bool PrintFileModel::selectFile(UiService& ui) {
    auto file = chooseRecordedFile(53, 55, 54, true, ui);
    if (!file) return false;
    // Print At divides by the file's line screen: a record without one cannot be printed
    // at another.
    if (!(file->inchData.lpi > 0)) {
        ui.message(LangString(55), LangString(54), Icon::Error);
        return false;
    }
    // disk_ is replaced only after the line screen check, so a refused file leaves the earlier
    // selection and the earlier source in place.
    disk_ = PrintSource{file->path, file->inchData.width, file->inchData.height, file->inchData.lpi};
    usingOutput_ = false;
    startLineScreen();
    return true;
}

// The printed size scales inversely with the line screen. A 10 by 8 inch picture made at 100 lpi
// and printed at 50 lpi gives a ratio of 2, so it prints at 20 by 16 inches.
std::optional<PrintLengths> PrintFileModel::printLengths(double shownValue) const {
    const auto from = source();
    // A zero, negative or NaN line screen gives no lengths, so the division below never divides by
    // zero.
    if (!from || !(shownValue > 0)) return std::nullopt;
    const double ratio = from->lineScreenPerInch / perInch(shownValue);
    return PrintLengths{from->widthInches * ratio, from->heightInches * ratio};
}

void PrintFileModel::editLineScreen(const std::string& typed) {
    typed_ = typed;
}

std::string PrintFileModel::text(int control) const {
    using namespace ids::printFile;
    const auto from = source();
    // Lengths are held in inches and are shown multiplied by kCmPerInch when the labels read in
    // centimetres.
    const double lengthScale = wording_.centimetres ? kCmPerInch : 1.0;
    switch (control) {
    case kFileName:
        return from ? from->file.string() : std::string();
    case kFromWidth:
        return from ? formatNumber(from->widthInches * lengthScale) : std::string();
    case kFromHeight:
        return from ? formatNumber(from->heightInches * lengthScale) : std::string();
    case kFromLineScreen:
        return from ? formatNumber(shown(from->lineScreenPerInch)) : std::string();
    case kLineScreen:
        return typed_;
    case kPrintWidth:
    case kPrintHeight: {
        // The print width and height follow the last text typed; they are empty while that text is
        // not a positive number.
        const auto typed = typedValue(typed_);
        const auto lengths = typed ? printLengths(*typed) : std::nullopt;
        if (!lengths) return {};
        return formatNumber((control == kPrintWidth ? lengths->width : lengths->height) * lengthScale);
    }
    default:
        return {};
    }
}

std::optional<PrintFileJob> PrintFileModel::done(const std::string& typed, UiService& ui) const {
    const auto from = source();
    if (!from) return std::nullopt;
    // The start text is tried first so it needs no parse; other text goes through readNumber,
    // which reports a text that is not a number.
    auto shownValue = typedValue(typed);
    if (!shownValue) shownValue = readNumber(typed, ui);
    if (!shownValue) return std::nullopt;
    const double perInchValue = perInch(*shownValue);
    // checkLineScreen takes the value in the settings' unit, whatever 1035 shows. In cm mode with
    // alwaysLpi, a typed 150 stays 150 per inch and is checked as about 59.06 per cm.
    const double perUnit = settings_.unit == kUnitCm ? perInchValue * kInchPerCm : perInchValue;
    if (checkLineScreen(perUnit, settings_, ui) != 0) return std::nullopt;
    const auto lengths = printLengths(*shownValue);
    if (!lengths) return std::nullopt;
    return PrintFileJob{from->file, *lengths};
}

PrintOutcome PrintFileModel::print(const PrintFileJob& job, UiService& ui) const {
    PrintPicture picture;
    // An empty job file together with an output still in memory prints from memory; otherwise the
    // job's path is printed.
    if (job.file.empty() && output_ && output_->outputInMemory)
        picture.inMemory = &output_->output;
    else
        picture.file = job.file;
    return printPicture(picture, job.lengths, printDocumentName(settings_), ui);
}

} // namespace lumivex
