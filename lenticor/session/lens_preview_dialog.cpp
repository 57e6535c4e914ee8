// SPDX-License-Identifier: MIT
// The lens preview dialog's values, pictures and measures.
#include "session/lens_preview_dialog.h"

#include "core/strings.h"
#include "platform/ini_file.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lenticor {

namespace {

// Converts degrees to radians. The slider counts tenths of a degree, so a position p becomes p /
// 10.0 * kRadiansPerDegree; for example, 150 gives 15° and about 0.2618 rad.
constexpr double kRadiansPerDegree = M_PI / 180;
// Far enough for every ray of an eye to run parallel: the banding of a pitch mismatch
// alone, without the change of angle across the print.
constexpr double kFarAwayMm = 1e7;
// The sweep of the flip angles: the slider's range, a fifth of a degree a step.
constexpr AngleSweep kFlipSweep{LensPreviewDialog::kSliderMinimum / 10.0 * kRadiansPerDegree,
                                LensPreviewDialog::kSliderMaximum / 10.0 * kRadiansPerDegree,
                                0.2 * kRadiansPerDegree};

// Formats one double into a 64-byte buffer with a printf format. snprintf cuts longer output to
// fit and still ends it with a zero, which the returned string stops at.
std::string number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Moves the eye's RGB bytes into the picture instead of copying them. Only width, height and rgb
// are read, so viewByColumn can be taken from the same eye before or after this call.
RgbPicture rgbOf(EyePicture&& eye) {
    RgbPicture picture;
    picture.width = eye.width;
    picture.height = eye.height;
    picture.bytes = std::move(eye.rgb);
    return picture;
}

// "12.5 % (View #2)", or "(View #1 meant, View #2 seen most)" when the eye sees
// mostly another view than the one made for its angle.
std::string crosstalkText(const EyePicture& eye) {
    // A negative intended view means no view was made for this eye's angle. Only "-" is shown
    // then, without the crosstalk figure.
    if (eye.intendedView < 0) return "-";
    const std::string meant = StrFormat(147, eye.intendedView + 1);
    std::string which = meant;
    // The two-view caption is used only for a valid seen view that differs from the meant one.
    // Otherwise the meant view is shown alone.
    if (eye.seenView >= 0 && eye.seenView != eye.intendedView) {
        const std::string format = DialogCaption(ids::kLensPreviewDialog, ids::kLensMeantAndSeen);
        const std::string seen = StrFormat(147, eye.seenView + 1);
        // snprintf writes into the string's own storage and returns the formatted length. resize
        // then keeps exactly that length, dropping the zeros left over from the assign.
        which.assign(format.size() + meant.size() + seen.size(), '\0');
        which.resize(static_cast<std::size_t>(
            std::snprintf(which.data(), which.size(), format.c_str(), meant.c_str(), seen.c_str())));
    }
    // Crosstalk is a fraction shown as a percent with one decimal, so 0.125 becomes "12.5 %". The
    // "%%" prints the percent sign.
    return number("%.1f %%", eye.crosstalk * 100) + " (" + which + ")";
}

// "-23.7 (1 → 2)": the angle and the views before and after it.
std::string flipText(const FlipChange& change) {
    // Angles arrive in radians and views are counted from zero, but the text shows degrees and
    // views from one. For example, -0.4136 rad from view 0 to view 1 shows as "-23.7 (1 → 2)".
    return number("%.1f", change.angle / kRadiansPerDegree) + " (" + std::to_string(change.fromView + 1) +
           " \u2192 " + std::to_string(change.toView + 1) + ")";
}

} // namespace

// The layout, sheet, distance and both edit texts are set even when the image cannot be previewed.
// The preview and the measures are made only when PrintLayoutOf reports no problem; otherwise
// preview_ stays null and measure and lookAgain do nothing.
LensPreviewDialog::LensPreviewDialog(const LenticorSession& session) : session_(session) {
    layout_ = PrintLayoutOf(session, &problem_);
    sheet_ = PreviewSheetOf(FinalImageJobOf(session));
    distanceMm_ = PreviewEyeDistanceOf(FinalImageJobOf(session));
    texts_[ids::kLensPitchEdit] = number("%.4f", sheet_.lensesPerInch);
    texts_[ids::kLensDistanceEdit] = number("%.1f", distanceMm_);
    if (problem_ != PreviewProblem::none) return;
    preview_ = std::make_unique<LensPreview>(session.finalImage.get(), layout_);
    measure();
}

// Clamps and then redraws both eyes, so 350 becomes 300 (30.0°).
void LensPreviewDialog::sliderMoved(int position) {
    sliderPosition_ = std::clamp(position, kSliderMinimum, kSliderMaximum);
    lookAgain();
}

bool LensPreviewDialog::playTick() {
    if (!playing_) return false;
    // The direction turns before the step whenever the step would leave the range, so Play never
    // needs clamping. From 300 going up, the direction becomes -1 and the slider moves to 295.
    if (sliderPosition_ + playDirection_ * kPlayStep > kSliderMaximum ||
        sliderPosition_ + playDirection_ * kPlayStep < kSliderMinimum)
        playDirection_ = -playDirection_;
    sliderMoved(sliderPosition_ + playDirection_ * kPlayStep);
    return true;
}

const std::string& LensPreviewDialog::text(int control) const {
    // A shared empty string is returned for controls without text, so the returned reference stays
    // valid.
    static const std::string none;
    const auto found = texts_.find(control);
    return found == texts_.end() ? none : found->second;
}

void LensPreviewDialog::edited(int control, const std::string& text) {
    // Only the two edits are taken. The text is kept as typed, and the value read from it is
    // applied even when the sheet or eye cannot be traced with it; measure then records why.
    if (control != ids::kLensPitchEdit && control != ids::kLensDistanceEdit) return;
    texts_[control] = text;
    const double value = platform::IniFile::parseDouble(text);
    if (control == ids::kLensPitchEdit)
        sheet_.lensesPerInch = value;
    else
        distanceMm_ = value;
    measure();
}

void LensPreviewDialog::setPaper(int paper) {
    // An index outside the paper list is ignored and the previous paper stays.
    if (paper >= 0 && paper < kPdfPaperCount) paper_ = paper;
}

void LensPreviewDialog::measure() {
    // The sheet is checked with the eye straight ahead at the current distance. A refusal is kept
    // as its message and skips the flip and banding measures; lookAgain then blanks those labels.
    if (!preview_) return;
    const PreviewProblem refused = CheckPreview(layout_, sheet_, {0, distanceMm_, 0});
    refusal_ = refused == PreviewProblem::none ? std::string() : Str(PreviewProblemMessage(refused));
    if (refusal_.empty()) {
        std::string flips;
        // Each view change over the sweep from -30° to 30°, in 0.2° steps, is listed with commas
        // between. When there is none, the no-banding caption is shown.
        for (const FlipChange& change :
             FlipAngles(layout_, sheet_, distanceMm_, preview_->printWidthMm(), kFlipSweep))
            flips += (flips.empty() ? "" : ", ") + flipText(change);
        texts_[ids::kLensFlipAngles] =
            flips.empty() ? DialogCaption(ids::kLensPreviewDialog, ids::kLensNoBanding) : flips;
        // Banding is measured from kFarAwayMm so every ray runs parallel. When no period is found,
        // the same no-banding caption is shown.
        const std::optional<double> banding =
            BandingPeriodMm(layout_, sheet_, {0, kFarAwayMm, 0}, preview_->printWidthMm());
        texts_[ids::kLensBanding] =
            banding ? number("%.1f", *banding) : DialogCaption(ids::kLensPreviewDialog, ids::kLensNoBanding);
    }
    lookAgain();
}

void LensPreviewDialog::lookAgain() {
    if (!preview_) return;
    // While refused, both pictures and column views are emptied. The left crosstalk label carries
    // the refusal message, the other measure labels are blanked, and only the angle label still
    // follows the slider.
    if (!refusal_.empty()) {
        left_ = {};
        right_ = {};
        leftViews_.clear();
        rightViews_.clear();
        for (int id :
             {ids::kLensLeftCrosstalk, ids::kLensRightCrosstalk, ids::kLensFlipAngles, ids::kLensBanding})
            texts_[id] = id == ids::kLensLeftCrosstalk ? refusal_ : std::string();
        texts_[ids::kLensAngleValue] = number("%.1f", sliderPosition_ / 10.0);
        return;
    }
    // Both eyes are traced at the slider's angle and the current distance. The labels, column
    // views and pictures are then replaced from the two results.
    const double angle = sliderPosition_ / 10.0 * kRadiansPerDegree;
    EyePicture left = preview_->look(sheet_, LeftEye(angle, distanceMm_));
    EyePicture right = preview_->look(sheet_, RightEye(angle, distanceMm_));
    texts_[ids::kLensAngleValue] = number("%.1f", sliderPosition_ / 10.0);
    texts_[ids::kLensLeftCrosstalk] = crosstalkText(left);
    texts_[ids::kLensRightCrosstalk] = crosstalkText(right);
    // The column views are moved out first, and rgbOf then takes the pixels from the same eye.
    leftViews_ = std::move(left.viewByColumn);
    rightViews_ = std::move(right.viewByColumn);
    left_ = rgbOf(std::move(left));
    right_ = rgbOf(std::move(right));
}

bool LensPreviewDialog::exportPdf(UiService& ui, const PdfExporter& exporter) const {
    FileDialogSpec spec;
    spec.title = DialogCaption(ids::kLensPreviewDialog, ids::kLensExportTitle);
    spec.filter = "PDF files (*.pdf)|*.pdf|";
    spec.defaultExtension = "pdf";
    spec.overwritePrompt = true;
    const std::optional<std::filesystem::path> chosen = ui.saveFile(spec);
    // Nothing is written when the save dialog is cancelled or no exporter is set. Otherwise the
    // result is the exporter's own.
    if (!chosen || !exporter) return false;
    return exporter(session_, paper_, *chosen, ui);
}

} // namespace lenticor
