// SPDX-License-Identifier: MIT
#include "session/line_screen_test_options.h"

#include "engine/checks.h"
#include "io/number_text.h"
#include "io/ui_service.h"
#include "io/units.h"

namespace lumivex {
namespace {

// Indexed by LineScreenTestChoices::accuracy in the order of kAccuracies. The default index 2
// gives a step of 0.01. The index must lie in 0..3.
constexpr double kAccuracySteps[] = {1, 0.1, 0.01, 0.001};
// Indexed by LineScreenTestChoices::patterns in the order of kPatterns: index 0 both, 1 doublet, 2
// triplet.
constexpr TestPatterns kPatternChoices[] = {TestPatterns::Both, TestPatterns::Doublet, TestPatterns::Triplet};

// Line screens show per inch in inch units. In cm units they show per inch only with the lpi
// option on.
bool linesPerInchShown(const SettingsRecord& settings) {
    return settings.unit != kUnitCm || settings.alwaysLpi != 0;
}

} // namespace

const std::vector<std::string>& testResolutions() {
    static const std::vector<std::string> resolutions = {"300", "600", "1200", "2400"};
    return resolutions;
}

const std::vector<std::string>& testStripHeights() {
    static const std::vector<std::string> heights = {"0.5", "1", "2", "4"};
    return heights;
}

LineScreenTestChoices initialTestChoices(const SettingsRecord& settings) {
    LineScreenTestChoices choices;
    // Only cm units with the lpi option show per inch. There the stored per-cm value is multiplied
    // by kCmPerInch. In every other case the stored value is shown as it is.
    const bool perInch = settings.unit == kUnitCm && settings.alwaysLpi;
    choices.start = formatNumber(perInch ? settings.lineScreen * kCmPerInch : settings.lineScreen);
    return choices;
}

LabelWording testWording(const SettingsRecord& settings) {
    return {settings.unit == kUnitCm, settings.alwaysLpi != 0, false};
}

std::optional<LineScreenTestSpec> checkedTestSpec(const LineScreenTestChoices& choices,
                                                  const SettingsRecord& settings, UiService& ui, int* focus) {
    using namespace ids::lineScreenTest;
    // Reports the control that should take the focus, when the caller asked for it. The bare
    // nullopt converts to the empty result of the enclosing function.
    const auto refuse = [focus](int control) {
        if (focus) *focus = control;
        return std::nullopt;
    };
    const auto start = readNumber(choices.start, ui);
    if (!start) return refuse(kStart);
    const bool perInch = linesPerInchShown(settings);
    // The typed start as a per-inch value: as typed when it shows per inch, otherwise multiplied
    // by kCmPerInch.
    const double perInchValue = perInch ? *start : *start * kCmPerInch;
    // The range check takes the value in the record's own unit, so cm units convert back with
    // kInchPerCm. In inch units perInch is always true, so the typed value passes through
    // unchanged.
    const double perUnit = settings.unit == kUnitCm ? perInchValue * kInchPerCm : perInchValue;
    if (checkLineScreen(perUnit, settings, ui) != 0) return refuse(kStart);
    if (choices.printToFile) {
        const auto width = readNumber(choices.width, ui);
        if (!width) return refuse(kWidth);
        // The negated comparison refuses zero and negative widths, and also a NaN that compares
        // false.
        if (!(*width > 0)) {
            ui.message(LangFormat(921, {choices.width}), LangString(920), Icon::Warning);
            return refuse(kWidth);
        }
    }
    LineScreenTestSpec spec;
    spec.start = *start;
    spec.step = kAccuracySteps[choices.accuracy];
    // The spec keeps the start as typed and records the unit it was typed in rather than
    // converting it.
    spec.linesPerCm = !perInch;
    spec.centimetres = settings.unit == kUnitCm;
    spec.patterns = kPatternChoices[choices.patterns];
    spec.whiteInsteadOfRed = choices.whiteInsteadOfRed;
    // The strip height comes from the drop-down text, so index 0 gives 0.5. The fallback applies
    // only if that text fails to parse.
    spec.stripHeight = parseNumber(testStripHeights()[choices.stripHeight]).value_or(0.5);
    spec.modeFlags = settings.modeFlags;
    return spec;
}

TestOutcome runLineScreenTest(const LineScreenTestSpec& spec, const LineScreenTestChoices& choices,
                              UiService& ui) {
    // Without "Print to File" nothing is asked and width, resolution and rgb are unused.
    if (!choices.printToFile) return printLineScreenTest(spec, ui);
    FileDialogSpec dialog;
    dialog.filter = LangString(106);
    dialog.defaultExtension = "tif";
    const auto path = ui.saveFile(dialog);
    // Cancelling the save dialog ends the run with nothing written.
    if (!path) return TestOutcome::Cancelled;
    // checkedTestSpec has already refused a width that is not positive when printing to a file, so
    // the 0 fallback is reached only when that check was skipped.
    const double width = parseNumber(choices.width).value_or(0);
    // The resolution is taken from the list text: the default index 1 gives "600", so 600 dots per
    // inch.
    const int resolution = std::stoi(testResolutions()[choices.resolution]);
    return writeLineScreenTest(spec, width, resolution, choices.rgb, *path, ui);
}

} // namespace lumivex
