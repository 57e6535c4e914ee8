// SPDX-License-Identifier: MIT
#include "session/calculator.h"

#include "engine/checks.h"
#include "io/number_text.h"
#include "io/ui_service.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumivex {
namespace {

using namespace ids::calculator;

// These are language string numbers for the too-few-pictures warning in done() and for the entry
// error in calcOutputCalculator().
constexpr int kTooFewPicturesString = 991;
constexpr int kTooFewPicturesTitle = 992;
constexpr int kEntryErrorString = 155;
constexpr int kErrorTitle = 152;

bool usable(int pictures, double lineScreen) {
    // This guards every conversion: N must be at least 1 and L strictly positive. A NaN line
    // screen also fails the comparison, so neither inf nor NaN reaches a field.
    return pictures >= 1 && lineScreen > 0;
}

// Sets a flag for the life of a scope, however the scope ends.
class Guard {
public:
    // The flag is raised here and lowered in the destructor, so an exception thrown while showing
    // still clears updating_ and later edits are not swallowed.
    explicit Guard(bool& flag) : flag_(flag) { flag_ = true; }
    ~Guard() { flag_ = false; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool& flag_;
};

bool isWholeNumberField(int control) {
    // Pixel sizes and the picture count parse as whole numbers, and every other field parses as a
    // decimal.
    return control == kInputWidth || control == kInputHeight || control == kPictures;
}

} // namespace

// --- the conversions ------------------------------------------------------------------

std::optional<std::int64_t> inputPixelsOf(double length, double lineScreen, int pictures) {
    if (!usable(pictures, lineScreen)) return std::nullopt;
    // Adding 0.4999 rounds to the nearest integer with exact halves going down. N 4, length 5 and
    // L 60 give 1200; a product of 10.5 gives 10, and 10.6 gives 11.
    const double pixels = std::floor(pictures * length * lineScreen + 0.4999);
    // Near 2^53 a double stops holding every integer. Refusing anything above 9e15, and inf or
    // NaN, keeps the int64 cast defined.
    if (!std::isfinite(pixels) || std::fabs(pixels) > 9e15) return std::nullopt;
    return static_cast<std::int64_t>(pixels);
}

std::optional<double> outputLengthOf(double pixels, double lineScreen, int pictures) {
    if (!usable(pictures, lineScreen)) return std::nullopt;
    // This is the inverse of inputPixelsOf: 1200 pixels at L 60 with N 4 gives 1/60 x 1200 / 4 = 5
    // units.
    return (1 / lineScreen) * pixels / pictures;
}

double clampStripWidths(double stripWidths, int pictures) {
    if (stripWidths < 0) return 0;
    // With N 4, t 5 becomes 4 and -1 becomes 0. With no pictures only the lower bound holds, so t
    // 5 stays 5.
    if (pictures > 0 && stripWidths > pictures) return pictures;
    return stripWidths;
}

std::optional<double> percentOfStripWidths(double stripWidths, int pictures) {
    if (pictures < 1) return std::nullopt;
    // For example, t 1 of N 4 is 25 percent.
    return stripWidths * 100 / pictures;
}

double clampPercent(double percent) {
    return std::clamp(percent, 0.0, 100.0);
}

double stripWidthsOfPercent(double percent, int pictures) {
    // For example, 25 percent of N 4 is 1 strip width, and 150 percent is first held to 100 and
    // gives 4.
    return clampPercent(percent) * pictures * 0.01;
}

std::optional<BarrierWidths> barrierWidthsOf(double stripWidths, double lineScreen, int pictures) {
    if (!usable(pictures, lineScreen)) return std::nullopt;
    const double period = 1 / lineScreen;
    // b and c split one period 1 / L, so they always add up to it. With t 1, N 4 and L 60, b is
    // 0.0125 and c about 0.0041667.
    return BarrierWidths{period * (1 - stripWidths / pictures), stripWidths * period / pictures};
}

std::optional<ForcedBarrier> forcedBarrierOf(const BarrierWidths& existing, int pictures) {
    const double period = existing.black + existing.clear;
    // The test is written as !(period > 0) so that a NaN sum is refused along with zero and
    // negative ones.
    if (!(period > 0)) return std::nullopt;
    const double lineScreen = 1 / period;
    // This inverts barrierWidthsOf: b 0.0125 and c 0.0041667 give L 60 and t = 0.0041667 x 60 x 4
    // = 1.
    return ForcedBarrier{lineScreen, existing.clear * lineScreen * pictures};
}

// --- the dialog -----------------------------------------------------------------------

CalculatorModel::CalculatorModel(const SettingsRecord& working, int listCount, CalculatorDirection direction,
                                 std::int64_t inputWidth, std::int64_t inputHeight)
    : barrier_(working.isBarrier()), direction_(direction), unit_(working.unit),
      alwaysLpi_(working.alwaysLpi != 0), modeFlags_(working.modeFlags) {
    wording_.centimetres = unit_ == kUnitCm;
    wording_.lineScreenPerInch = alwaysLpi_;
    wording_.barrier = barrier_;
    lineScreen_ = working.lineScreen;
    width_ = working.outputWidth;
    height_ = working.outputHeight;
    pictures_ = listCount <= 1 ? 2 : listCount;
    inputWidth_ = inputWidth;
    inputHeight_ = inputHeight;
    if (barrier_) stripWidths_ = working.barrierTransparency;
    // recompute(0) fills the side the direction does not supply, and in barrier mode also b, c and
    // percent. The default 0 x 0 input is an engaged value, not an absent one, so from input the
    // output size starts at 0.
    recompute(0);
    // Every field starts with its computed value and with typed_ unset, so showChanged may replace
    // any of them.
    for (const int control : fields())
        texts_[control] = valueText(control);
}

int CalculatorModel::dialog() const {
    return barrier_ ? kBarrierDialog : kDialog;
}

std::vector<int> CalculatorModel::fields() const {
    // This order is also the order in which done() reports faults and showChanged() shows values.
    std::vector<int> all{kLineScreen, kWidth, kHeight, kInputWidth, kInputHeight, kPictures};
    if (barrier_) all.insert(all.end(), {kBlack, kClear, kStripWidths, kPercent});
    return all;
}

std::string CalculatorModel::text(int control) const {
    const auto found = texts_.find(control);
    return found == texts_.end() ? std::string() : found->second;
}

bool CalculatorModel::enabled(int control) const {
    // Forcing swaps which barrier group is typed: L, t and percent are read-only while forced, and
    // b and c otherwise. The size fields always stay editable.
    switch (control) {
    case kLineScreen:
    case kStripWidths:
    case kPercent:
        return !forced_;
    case kBlack:
    case kClear:
        return forced_;
    default:
        return true;
    }
}

std::string CalculatorModel::valueText(int control) const {
    const auto number = [](const std::optional<double>& value) {
        // An inf or NaN result shows as an empty field.
        return value && std::isfinite(*value) ? formatNumber(*value) : std::string();
    };
    const auto whole = [](const auto& value) { return value ? std::to_string(*value) : std::string(); };
    switch (control) {
    case kLineScreen: {
        if (!lineScreen_) return {};
        // In centimetres with per-inch line screens, the stored per-centimetre value is multiplied
        // by kCmPerInch for display; edit() converts back with kInchPerCm.
        const bool perInch = unit_ == kUnitCm && alwaysLpi_;
        return number(perInch ? *lineScreen_ * kCmPerInch : *lineScreen_);
    }
    case kWidth:
        return number(width_);
    case kHeight:
        return number(height_);
    case kInputWidth:
        return whole(inputWidth_);
    case kInputHeight:
        return whole(inputHeight_);
    case kPictures:
        return whole(pictures_);
    case kBlack:
        return number(black_);
    case kClear:
        return number(clear_);
    case kStripWidths:
        return number(stripWidths_);
    case kPercent:
        return number(percent_);
    default:
        return {};
    }
}

void CalculatorModel::fromInput() {
    // The output sizes are cleared first, so a missing L or N leaves them empty rather than stale.
    width_ = height_ = std::nullopt;
    if (!lineScreen_ || !pictures_) return;
    if (inputWidth_) width_ = outputLengthOf(static_cast<double>(*inputWidth_), *lineScreen_, *pictures_);
    if (inputHeight_) height_ = outputLengthOf(static_cast<double>(*inputHeight_), *lineScreen_, *pictures_);
}

void CalculatorModel::fromOutput() {
    // Stale pixel sizes are dropped the same way. An output size that inputPixelsOf refuses as too
    // large also ends up empty.
    inputWidth_ = inputHeight_ = std::nullopt;
    if (!lineScreen_ || !pictures_) return;
    if (width_) inputWidth_ = inputPixelsOf(*width_, *lineScreen_, *pictures_);
    if (height_) inputHeight_ = inputPixelsOf(*height_, *lineScreen_, *pictures_);
}

void CalculatorModel::barrierSteps(int edited) {
    // A missing picture count becomes 0, which makes every conversion below return nothing.
    const int pictures = pictures_.value_or(0);
    // While forced, b and c are the inputs: L and t come from them, and because L may have moved,
    // the sizes are redone in the dialog's direction.
    if (forced_) {
        std::optional<ForcedBarrier> forced;
        if (black_ && clear_) forced = forcedBarrierOf({*black_, *clear_}, pictures);
        lineScreen_ = forced ? std::optional(forced->lineScreen) : std::nullopt;
        stripWidths_ = forced ? std::optional(forced->stripWidths) : std::nullopt;
        if (direction_ == CalculatorDirection::FromInput)
            fromInput();
        else
            fromOutput();
        percent_ = stripWidths_ ? percentOfStripWidths(*stripWidths_, pictures) : std::nullopt;
        return;
    }
    // When not forced, the edited one of t and percent drives the other. Only a clamped direct
    // edit sets clampedEdit_, which makes showChanged rewrite the typed text. For example, N 4
    // with percent 150 is held to 100, flagged, and gives t 4.
    if (edited == kPercent) {
        if (percent_) {
            const double held = clampPercent(*percent_);
            clampedEdit_ = held != *percent_;
            percent_ = held;
            if (pictures_) stripWidths_ = stripWidthsOfPercent(held, pictures);
        }
    } else if (stripWidths_) {
        const double held = clampStripWidths(*stripWidths_, pictures);
        clampedEdit_ = edited == kStripWidths && held != *stripWidths_;
        stripWidths_ = held;
        percent_ = percentOfStripWidths(held, pictures);
    } else {
        percent_ = std::nullopt;
    }
    std::optional<BarrierWidths> widths;
    // b and c follow from the held t and L whenever both exist, and are cleared otherwise.
    if (stripWidths_ && lineScreen_) widths = barrierWidthsOf(*stripWidths_, *lineScreen_, pictures);
    black_ = widths ? std::optional(widths->black) : std::nullopt;
    clear_ = widths ? std::optional(widths->clear) : std::nullopt;
}

void CalculatorModel::recompute(int edited) {
    clampedEdit_ = false;
    // Editing pixel sizes drives the output size, and editing L, W, H or N drives the pixel sizes.
    // Opening follows the dialog's direction. Barrier fields and kForce change no size here, only
    // through barrierSteps when forced.
    switch (edited) {
    case kInputWidth:
    case kInputHeight:
        fromInput();
        break;
    case kLineScreen:
    case kWidth:
    case kHeight:
    case kPictures:
        fromOutput();
        break;
    case 0:
        if (direction_ == CalculatorDirection::FromInput)
            fromInput();
        else
            fromOutput();
        break;
    default:
        break;
    }
    if (barrier_) barrierSteps(edited);
}

void CalculatorModel::edit(int control, const std::string& typed, const Show& show) {
    // Edits are dropped while the model is showing its own values, which Show can echo back here.
    // They are also dropped for controls outside fields(), such as the barrier fields in flip
    // mode.
    if (updating_ || !texts_.count(control)) return;
    const Guard guard(updating_);
    // The raw text is kept and marked typed even when it does not parse, so done() can refuse it
    // later.
    texts_[control] = typed;
    typed_[control] = true;
    std::optional<double> number;
    std::optional<int> whole;
    if (isWholeNumberField(control))
        whole = parseWholeNumber(typed);
    else
        number = parseNumber(typed);
    switch (control) {
    case kLineScreen:
        lineScreen_ = number;
        // A line screen typed per inch in centimetre mode is stored per centimetre.
        if (number && unit_ == kUnitCm && alwaysLpi_) lineScreen_ = *number * kInchPerCm;
        break;
    case kWidth:
        width_ = number;
        break;
    case kHeight:
        height_ = number;
        break;
    case kInputWidth:
        inputWidth_ = whole;
        break;
    case kInputHeight:
        inputHeight_ = whole;
        break;
    case kPictures:
        pictures_ = whole;
        break;
    case kBlack:
        black_ = number;
        break;
    case kClear:
        clear_ = number;
        break;
    case kStripWidths:
        stripWidths_ = number;
        break;
    case kPercent:
        percent_ = number;
        break;
    default:
        break;
    }
    recompute(control);
    showChanged(control, show);
}

void CalculatorModel::showChanged(int edited, const Show& show) {
    for (const int field : fields()) {
        // The edited field keeps the person's text unless its value was clamped, so typing is not
        // overwritten mid-edit.
        if (field == edited && !clampedEdit_) continue;
        const std::string shown = valueText(field);
        // Text of the person's that is no number stays until a value replaces it, so
        // that "&Done" can point at it.
        if (shown.empty() && typed_[field] && !holdsNumber(field)) continue;
        // Unchanged text is not sent again, so Show sees only real changes.
        if (shown == texts_[field]) continue;
        texts_[field] = shown;
        // Once a computed value replaces the text, the field no longer counts as typed.
        typed_[field] = false;
        if (show) show(field, shown);
    }
}

bool CalculatorModel::holdsNumber(int control) const {
    return isWholeNumberField(control) ? parseWholeNumber(text(control)).has_value()
                                       : parseNumber(text(control)).has_value();
}

void CalculatorModel::setForced(bool forced, const Show& show) {
    // This acts only in barrier mode and on a real change, and the guard blocks echoes as in
    // edit().
    if (updating_ || !barrier_ || forced == forced_) return;
    const Guard guard(updating_);
    forced_ = forced;
    // kForce matches no size case in recompute and no field in showChanged, so every field whose
    // text changed is shown.
    recompute(kForce);
    showChanged(kForce, show);
}

int CalculatorModel::lineScreenField() const {
    // While forced, L is derived from b, so a refused line screen sends the focus to black.
    return forced_ ? kBlack : kLineScreen;
}

CalculatorDone CalculatorModel::done(SettingsRecord& working, UiService& ui) const {
    // A field whose typed text is no number says so first, in the order of the dialog.
    for (const int field : fields()) {
        const auto typed = typed_.find(field);
        // Disabled fields are skipped even when their text is bad, because their values follow
        // from other fields.
        if (typed == typed_.end() || !typed->second || !enabled(field)) continue;
        if (holdsNumber(field)) continue;
        // These readers get text already known not to parse, together with ui. Their result is
        // unused, and the field becomes the focus.
        if (isWholeNumberField(field))
            readWholeNumber(text(field), ui);
        else
            readNumber(text(field), ui);
        return {false, field};
    }
    // The range check sees a copy carrying the dialog's unit, per-inch flag and mode. Nothing in
    // working changes until every check passes, so a refusal leaves it untouched.
    SettingsRecord checked = working;
    checked.unit = unit_;
    checked.alwaysLpi = alwaysLpi_ ? 1 : 0;
    checked.modeFlags = static_cast<std::int16_t>(modeFlags_);
    // An existing barrier of no width gives no line screen: the range check refuses it.
    if (checkLineScreen(lineScreen_.value_or(0), checked, ui) != 0) return {false, lineScreenField()};
    // The dialog opens with at least 2 pictures, but the person can type 0 afterwards.
    if (pictures_.value_or(0) < 1) {
        ui.message(LangString(kTooFewPicturesString), LangString(kTooFewPicturesTitle), Icon::Warning);
        return {false, kPictures};
    }
    // Valid typed fields, a line screen in range and pictures give every value; this only
    // guards the store.
    if (!width_ || !height_ || (barrier_ && !stripWidths_)) return {false, kWidth};
    // L goes into both lineScreen and lineScreenRows, and t is stored only in barrier mode.
    working.lineScreen = *lineScreen_;
    working.lineScreenRows = *lineScreen_;
    working.outputWidth = *width_;
    working.outputHeight = *height_;
    if (barrier_) working.barrierTransparency = *stripWidths_;
    return {true, 0};
}

int calcOutputEntry(const std::vector<ImageEntry>& entries, int selected) {
    const auto isPicture = [](const ImageEntry& entry) {
        const ImageKind kind = identifyKind(entry.name);
        return kind != kKindSeparator && kind != kKindAnimation;
    };
    // A selected separator or animation, or a selection out of range, falls through to the first
    // picture. For example, entries separator, animation, picture with 0 selected give 2.
    if (selected >= 0 && selected < static_cast<int>(entries.size()) && isPicture(entries[selected]))
        return selected;
    const auto first = std::find_if(entries.begin(), entries.end(), isPicture);
    return first == entries.end() ? -1 : static_cast<int>(first - entries.begin());
}

std::optional<CalculatorModel> calcOutputCalculator(const SettingsRecord& working,
                                                    std::vector<ImageEntry>& entries, int selected,
                                                    UiService& ui) {
    const int index = calcOutputEntry(entries, selected);
    const int count = static_cast<int>(entries.size());
    if (index < 0) {
        // The message names the selected entry when it is in range and the first entry otherwise;
        // an empty list names nothing.
        const int named = selected >= 0 && selected < count ? selected : 0;
        ui.message(LangFormat(kEntryErrorString, {count ? entries[named].name : std::string()}),
                   LangString(kErrorTitle), Icon::Error);
        return std::nullopt;
    }
    ImageEntry& entry = entries[index];
    entry.identify();
    if (!entry.readInformation(ui)) {
        ui.message(LangFormat(kEntryErrorString, {entry.name}), LangString(kErrorTitle), Icon::Error);
        return std::nullopt;
    }
    // listCount is the whole list, separators and animations included, and the width and height
    // just read become the input pixels.
    return CalculatorModel(working, count, CalculatorDirection::FromInput, entry.width, entry.height);
}

} // namespace lumivex
