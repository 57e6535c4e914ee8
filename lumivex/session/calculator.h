// SPDX-License-Identifier: MIT
// The Process Calculator without Qt: dialog 133, and 142 in barrier mode. It converts
// between the output size in length units and the input size in pixels for a line
// screen L and N pictures, and in barrier mode between the barrier's transparency t
// (in strip widths, or percent) and the black and clear widths of an existing barrier.
// The model holds the text of every field, keeps the fields consistent after each edit
// (a guard stops the edits it shows from coming back as edits) and stores L, W, H and
// t into the working settings on "&Done".
//
// A value that cannot be computed (no pictures, a zero line screen, an existing
// barrier of no width) leaves its field empty instead of showing inf or NaN.
#pragma once

#include "io/image_entry.h"
#include "io/language.h"
#include "project/settings_record.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

namespace ids::calculator {
inline constexpr int kDialog = 133;        ///< flip mode
inline constexpr int kBarrierDialog = 142; ///< barrier mode: same caption, the barrier groups
inline constexpr int kDone = 1;
inline constexpr int kLineScreen = 1000;
inline constexpr int kWidth = 1001;
inline constexpr int kHeight = 1002;
inline constexpr int kInputWidth = 1004;
inline constexpr int kInputHeight = 1005;
inline constexpr int kPictures = 1008;
inline constexpr int kClear = 1007;
inline constexpr int kBlack = 1059;
inline constexpr int kForce = 1063;
inline constexpr int kStripWidths = 1057;
inline constexpr int kPercent = 1100;
// Labels whose words follow the unit and the mode.
inline constexpr int kWidthLabel = 1037;
inline constexpr int kHeightLabel = 1038;
inline constexpr int kLineScreenLabel = 1039;
inline constexpr int kBlackLabel = 1061;
inline constexpr int kClearLabel = 1062;
} // namespace ids::calculator

// --- the conversions ------------------------------------------------------------------

/// Input pixels for an output length: floor(N x length x L + 0.4999); nothing unless
/// N >= 1 and L > 0.
std::optional<std::int64_t> inputPixelsOf(double length, double lineScreen, int pictures);
/// Output length for input pixels: (1 / L) x pixels / N; nothing unless N >= 1 and L > 0.
std::optional<double> outputLengthOf(double pixels, double lineScreen, int pictures);
/// t held to 0 .. N: a negative value becomes 0, one above N becomes N when N is positive.
double clampStripWidths(double stripWidths, int pictures);
/// The percent of t strip widths: t x 100 / N; nothing unless N >= 1.
std::optional<double> percentOfStripWidths(double stripWidths, int pictures);
/// A percent held to 0 .. 100.
double clampPercent(double percent);
/// The strip widths of a percent: percent x N x 0.01, the percent held to 0 .. 100.
double stripWidthsOfPercent(double percent, int pictures);

/// The black and clear widths of one barrier period, in length units.
struct BarrierWidths {
    double black = 0;
    double clear = 0;
};
/// The barrier of t strip widths at line screen L: c = t x (1 / L) / N and
/// b = (1 / L) x (1 - t / N); nothing unless N >= 1 and L > 0.
std::optional<BarrierWidths> barrierWidthsOf(double stripWidths, double lineScreen, int pictures);

/// What an existing barrier forces: L = 1 / (b + c) and t = c x L x N.
struct ForcedBarrier {
    double lineScreen = 0;
    double stripWidths = 0;
};
/// The line screen and transparency of an existing barrier; nothing when b + c is not
/// positive.
std::optional<ForcedBarrier> forcedBarrierOf(const BarrierWidths& existing, int pictures);

// --- the dialog -----------------------------------------------------------------------

/// Which size the calculator computes from which.
enum class CalculatorDirection {
    FromOutput, ///< "Calc &Input...": the input pixels from the output size
    FromInput,  ///< "&Calc Output...": the output size from the input pixels
};

/// What "&Done" decided.
struct CalculatorDone {
    bool accepted = false;
    int focus = 0; ///< the field at fault when refused
};

class CalculatorModel {
public:
    /// Shows the text of a field; it may come back through edit(), which then does nothing.
    using Show = std::function<void(int control, const std::string& text)>;

    /// The calculator on the working settings with `listCount` pictures (raised to 2
    /// when it is 1 or less). From input, `inputWidth` x `inputHeight` are the pixels.
    CalculatorModel(const SettingsRecord& working, int listCount, CalculatorDirection direction,
                    std::int64_t inputWidth = 0, std::int64_t inputHeight = 0);

    bool barrier() const { return barrier_; }
    CalculatorDirection direction() const { return direction_; }
    /// 133, or 142 in barrier mode.
    int dialog() const;
    /// How the labels word the unit and the mode.
    const LabelWording& wording() const { return wording_; }
    /// The edits of the dialog in their order (the barrier fields only in barrier mode).
    std::vector<int> fields() const;
    /// The text field `control` shows.
    std::string text(int control) const;
    /// "&Force these dimensions to be used." (1063).
    bool forced() const { return forced_; }
    /// Whether a field may be typed in: while the existing barrier is forced the line
    /// screen, strip widths and percent follow from it; otherwise black and clear follow
    /// from the transparency.
    bool enabled(int control) const;

    /// The person changed the text of `control`: the fields that follow from it are
    /// recomputed and shown through `show`. The edited field itself is shown again only
    /// when its value was clamped.
    void edit(int control, const std::string& text, const Show& show);
    /// The person checked or cleared 1063.
    void setForced(bool forced, const Show& show);

    /// "&Done": every typed field must hold a number, the line screen pass the range
    /// check (messages 222-227) and the number of pictures be at least 1 (message 991).
    /// Then L (both copies), W, H and in barrier mode t go into `working`.
    CalculatorDone done(SettingsRecord& working, UiService& ui) const;

private:
    // The fields that follow after an edit of `edited` (0: on opening).
    void recompute(int edited);
    void fromInput();
    void fromOutput();
    void barrierSteps(int edited);
    // Shows every field whose text no longer matches its value.
    void showChanged(int edited, const Show& show);
    bool holdsNumber(int control) const;
    // The field a refused line screen sends the focus to.
    int lineScreenField() const;
    std::string valueText(int control) const;

    bool barrier_;
    CalculatorDirection direction_;
    LabelWording wording_;
    std::uint8_t unit_;
    bool alwaysLpi_;
    int modeFlags_;

    std::optional<double> lineScreen_; // per unit, as stored
    std::optional<double> width_, height_;
    std::optional<std::int64_t> inputWidth_, inputHeight_;
    std::optional<int> pictures_;
    std::optional<double> black_, clear_;
    std::optional<double> stripWidths_, percent_;
    bool forced_ = false;

    std::map<int, std::string> texts_; // what each field shows
    std::map<int, bool> typed_;        // fields holding the person's text rather than a value
    bool clampedEdit_ = false;         // the edited field's value was clamped
    bool updating_ = false;            // the guard: the model is showing its own values
};

/// The entry "&Calc Output..." reads: the selected one when it is a picture, else the
/// first picture of the list; -1 when the list holds none.
int calcOutputEntry(const std::vector<ImageEntry>& entries, int selected);

/// The calculator of "&Calc Output...": the information of calcOutputEntry() is read;
/// when it cannot be (or there is no picture) message 155 names the entry and nothing
/// opens.
std::optional<CalculatorModel> calcOutputCalculator(const SettingsRecord& working,
                                                    std::vector<ImageEntry>& entries, int selected,
                                                    UiService& ui);

} // namespace lumivex
