// SPDX-License-Identifier: MIT
#include "session/option_values.h"

#include "io/language.h"
#include "io/number_text.h"

#include <algorithm>

namespace lumivex {
namespace {

constexpr int kNoneLine = 0;
constexpr int kInchSizeString = 114;
constexpr int kCmSizeString = 912;
constexpr int kNoneString = 911;
constexpr int kMinBlacknessString = 913;

} // namespace

MarkOptions markOptionsOf(const SettingsRecord& settings) {
    MarkOptions options;
    options.enabled = settings.alignmentMarks != 0;
    for (std::size_t side = 0; side < options.sizes.size(); ++side)
        options.sizes[side] = std::min(settings.markSizes[side], kMarkSizeNone);
    // The marks are drawn at half black for a stored 0, and that is what the slider shows.
    options.blackness = settings.markBlackness == 0
                            ? 50
                            : std::clamp<int>(settings.markBlackness, kMinBlackness, kMaxBlackness);
    return options;
}

void storeMarkOptions(const MarkOptions& options, SettingsRecord& settings) {
    settings.alignmentMarks = options.enabled ? 1 : 0;
    // The four sizes are copied side by side in MarkSide order.
    std::copy(options.sizes.begin(), options.sizes.end(), settings.markSizes);
    // A blackness is clamped when stored, so a stored 0 that was read as 50 is written back as 50.
    settings.markBlackness = std::clamp(options.blackness, kMinBlackness, kMaxBlackness);
}

std::vector<std::string> markSizeLines(bool centimetres) {
    // One line for "None", then one line per entry of kMarkSizes, each written with two decimals.
    std::vector<std::string> lines{LangString(kNoneString)};
    for (const double size : kMarkSizes)
        lines.push_back(LangFormat(centimetres ? kCmSizeString : kInchSizeString, {formatFixed(size, 2)}));
    return lines;
}

int markSizeLine(std::uint8_t index) {
    return index >= kMarkSizeNone ? kNoneLine : index + 1;
}

std::uint8_t markSizeIndex(int line) {
    if (line <= kNoneLine || line > kMarkSizeNone) return kMarkSizeNone;
    return static_cast<std::uint8_t>(line - 1);
}

std::string blacknessText(int percent) {
    // The lowest value, or any value below it, shows as the "min" text. For example, 30 shows as
    // "30%".
    return percent <= kMinBlackness ? LangString(kMinBlacknessString) : std::to_string(percent) + "%";
}

SeparatorOptions separatorOptionsOf(const SettingsRecord& settings) {
    SeparatorOptions options;
    // A stored 0 reads as 1 and 150 reads as 99.
    options.ratio = std::clamp(settings.separatorRatio, kMinSeparatorRatio, kMaxSeparatorRatio);
    // Only type 1 is averaging, so any other stored value reads as fixed colour.
    options.averageAdjacent = settings.separatorType == 1;
    options.rgb = settings.separatorColorRgb;
    options.cmyk = settings.separatorColorCmyk;
    return options;
}

void storeSeparatorOptions(const SeparatorOptions& options, SettingsRecord& settings) {
    settings.separatorRatio = std::clamp(options.ratio, kMinSeparatorRatio, kMaxSeparatorRatio);
    settings.separatorType = options.averageAdjacent ? 1 : 0;
    settings.separatorColorRgb = options.rgb;
    settings.separatorColorCmyk = options.cmyk;
}

std::string separatorRatioText(int ratio) {
    constexpr int kSeparatorOptions = 162, kRatioText = 1184;
    // The ratio replaces the argument in the text that control 1184 has in dialog 162.
    return substituteArguments(DialogText(kSeparatorOptions, kRatioText), {std::to_string(ratio)});
}

} // namespace lumivex
