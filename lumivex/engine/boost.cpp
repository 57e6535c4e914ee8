// SPDX-License-Identifier: MIT
#include "engine/boost.h"

#include "engine/job_geometry.h"
#include "engine/process_dialogs.h"
#include "io/language.h"
#include "io/ui_service.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace lumivex {
namespace {

// The separator ratio counts only with separators on, and a stored ratio below 1 is raised to 1,
// so the ratio later used as r is never 0.
int ratioOf(const BoostInputs& inputs) {
    return inputs.separators ? std::max(inputs.separatorRatio, 1) : 1;
}

// Output columns per picture and boost level: the picture and its separators. 64 bits,
// as a ratio from a file may be as large as an int holds.
std::int64_t groupWidthOf(const BoostInputs& inputs) {
    // The ratio is widened before the 1 is added, so a ratio of INT_MAX cannot overflow; a ratio
    // of 3 gives groups of 4 columns.
    return inputs.separators ? std::int64_t{ratioOf(inputs)} + 1 : 1;
}

// A shown size: products of rounded sizes, taken in double so that they cannot overflow.
std::string wholeNumber(double value) {
    char text[64];
    // "%.0f" prints the value rounded to a whole number with no decimals; snprintf truncates
    // instead of writing past the 64 bytes.
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace

BoostSamples boostSamples(const BoostInputs& inputs) {
    const double r = ratioOf(inputs);
    const double sets = inputs.extraImageSets + 1;
    const double N = inputs.pictures;
    const double L = inputs.lineScreen;
    BoostSamples samples;
    if (inputs.vertical) {
        // Vertical strips count the image sets across and the pictures down, and horizontal strips
        // count the pictures across. For example r = 1, one set, L = 60 and W = 4 gives 240
        // samples across.
        samples.across = roundHalf(r * sets * L * inputs.width);
        samples.down = roundHalf(sets * N * r * L * inputs.height);
    } else {
        samples.across = roundHalf(N * r * L * inputs.width);
        samples.down = roundHalf(r * L * inputs.height);
    }
    // An output of no samples at all cannot be divided by; one sample is the least.
    samples.across = std::max<std::int64_t>(samples.across, 1);
    samples.down = std::max<std::int64_t>(samples.down, 1);
    return samples;
}

int highestBoostLevel(const BoostInputs& inputs) {
    const BoostSamples samples = boostSamples(inputs);
    // This is the ceiling of m/f, taken after m x 100 / f has been truncated to hundredths. For m
    // = 1000 and f = 240, 100000 / 240 = 416 and (416 + 99) / 100 = 5. For m = 241, 24100 / 240 =
    // 100 gives 1, so pictures less than 1% over f stay at level 1.
    const std::int64_t a = (inputs.largestWidth * 100 / samples.across + 99) / 100;
    const std::int64_t b = (inputs.largestHeight * 100 / samples.down + 99) / 100;
    return static_cast<int>(std::max<std::int64_t>({a, b, 1}));
}

std::vector<std::string> boostChoiceList(const BoostInputs& inputs) {
    const BoostSamples samples = boostSamples(inputs);
    const int highest = highestBoostLevel(inputs);
    // Up to this level every step still adds resolution in both directions.
    const std::int64_t fullLevel =
        inputs.vertical ? inputs.largestHeight / samples.down : inputs.largestWidth / samples.across;
    const double sets = inputs.extraImageSets + 1;
    const double widthFactor = static_cast<double>(groupWidthOf(inputs));
    const double levelOneWidth =
        static_cast<double>(roundHalf(sets * inputs.pictures * inputs.lineScreen * inputs.width)) *
        widthFactor;
    const double levelOneHeight =
        static_cast<double>(roundHalf(sets * inputs.pictures * inputs.lineScreen * inputs.height)) *
        widthFactor;
    // Entry k of the list stands for level k + 1, so index 0 is level 1 and the levels that follow
    // start at 2.
    std::vector<std::string> lines{LangString(909)};
    for (int level = 2; level <= highest; ++level) {
        lines.push_back(
            LangFormat(910, {std::to_string(level), level <= fullLevel ? "*" : " ",
                             std::to_string(std::int64_t{level} * level), wholeNumber(level * levelOneWidth),
                             wholeNumber(level * levelOneHeight)}));
    }
    return lines;
}

BoostChoice boostChoice(const BoostInputs& inputs, int storedLevel) {
    BoostChoice choice;
    choice.lines = boostChoiceList(inputs);
    const int offered = static_cast<int>(choice.lines.size());
    choice.preselected = storedLevel >= 1 && storedLevel <= offered ? storedLevel - 1 : 0;
    return choice;
}

int computeBoost(const BoostInputs& inputs, int storedLevel, ProcessDialogs& dialogs, int* chosenLevel) {
    const std::int64_t groupWidth = groupWidthOf(inputs);
    const BoostSamples samples = boostSamples(inputs);
    int level = 1;
    // The dialog appears only when a picture is wider or taller than the samples offered;
    // otherwise level 1 is used without asking.
    if (samples.across < inputs.largestWidth || samples.down < inputs.largestHeight) {
        const BoostChoice choice = boostChoice(inputs, storedLevel);
        const int offered = static_cast<int>(choice.lines.size());
        const std::optional<int> answer = dialogs.chooseBoost(choice);
        // The answer is a zero-based line index. Cancel and any index outside the list both mean
        // level 1.
        level = answer && *answer >= 0 && *answer < offered ? *answer + 1 : 1;
    }
    if (chosenLevel) *chosenLevel = level;
    // A boost beyond an int makes an output no run accepts; it saturates there.
    return static_cast<int>(std::min<std::int64_t>(level * groupWidth, std::numeric_limits<int>::max()));
}

int boostForRun(BoostInputs inputs, const std::vector<ImageEntry>& list, SettingsRecord& settings,
                ProcessDialogs& dialogs) {
    inputs.lineScreen = settings.lineScreen;
    inputs.width = settings.outputWidth;
    inputs.height = settings.outputHeight;
    // This takes the largest size over every picture the list yields. It starts from the values
    // the caller left in inputs, not from zero.
    forEachPicture(list, [&inputs](const ImageEntry& picture) {
        inputs.largestWidth = std::max<std::int64_t>(inputs.largestWidth, picture.width);
        inputs.largestHeight = std::max<std::int64_t>(inputs.largestHeight, picture.height);
    });
    int level = 1;
    const int boost = computeBoost(inputs, settings.lastBoost, dialogs, &level);
    // This runs even when no dialog was shown, so the next run preselects level 1.
    settings.lastBoost = level;
    return boost;
}

} // namespace lumivex
