// SPDX-License-Identifier: MIT
// The model of the "Preview through the lens" dialog: the final image of the last run
// seen through the lens sheet by a person's two eyes. The viewing angle slider (and
// Play, which sweeps it to and fro), the sheet's lenses per inch (to try a sheet whose
// real pitch differs from the job's, as a pitch test finds) and the viewing distance
// choose what the eyes see; the measures say how clean each eye's view is, at which
// angles the view changes and how far apart the bands of a pitch mismatch lie. The
// print can also be exported to PDF at its physical size.
#pragma once

#include "session/preview.h"
#include "tools/lens_preview.h"
#include "tools/pdf_export.h"

#include <map>
#include <memory>
#include <string>

namespace lenticor {

class LensPreviewDialog {
public:
    /// Slider positions, in tenths of a degree.
    static constexpr int kSliderMinimum = -300;
    static constexpr int kSliderMaximum = 300;
    /// How far one Play step moves the slider.
    static constexpr int kPlayStep = 5;

    /// The preview of the session's final image with the job's sheet, looked at
    /// head-on from the image type's viewing distance. `session` must outlive the dialog.
    explicit LensPreviewDialog(const LenticorSession& session);

    /// Why the final image cannot be looked at (no final image, strips that do not run
    /// down the print, ...): the dialog does not open, the message is shown instead.
    PreviewProblem problem() const { return problem_; }

    /// The slider, in tenths of a degree right of the print's centre.
    int sliderPosition() const { return sliderPosition_; }
    /// The slider moved; positions outside the range are clamped.
    void sliderMoved(int position);
    /// Play sweeps the angle to the end of the range and back.
    bool playing() const { return playing_; }
    void setPlaying(bool playing) { playing_ = playing; }
    /// One step of Play: the slider moves by kPlayStep, turning at the ends. False when not playing.
    bool playTick();

    /// Text of an edit (lenses per inch, viewing distance) or of a value label.
    const std::string& text(int control) const;
    /// An edit changed: its number (read with '.', leading digits) is taken when the
    /// sheet and the eye can be traced with it; otherwise the measures say why.
    void edited(int control, const std::string& text);

    /// The page size of the PDF export (index into kPdfPaperSizes).
    int paper() const { return paper_; }
    void setPaper(int paper);

    /// What the left or the right eye sees; empty while the sheet or the eye is refused.
    const RgbPicture& picture(bool rightEye) const { return rightEye ? right_ : left_; }
    /// The view each column of an eye's picture shows most (-1: none).
    const std::vector<int>& viewsSeen(bool rightEye) const { return rightEye ? rightViews_ : leftViews_; }

    /// The sheet as the edits set it.
    const PreviewSheet& sheet() const { return sheet_; }

    /// "Export PDF...": the save dialog (overwrite question included), then `exporter`
    /// on the chosen file at the chosen paper. False when nothing was written.
    bool exportPdf(UiService& ui, const PdfExporter& exporter) const;

private:
    void lookAgain();
    void measure();

    const LenticorSession& session_;
    PreviewProblem problem_ = PreviewProblem::none;
    PrintLayout layout_;
    std::unique_ptr<LensPreview> preview_;
    PreviewSheet sheet_;
    double distanceMm_ = kDefaultEyeDistanceMm;
    int sliderPosition_ = 0;
    bool playing_ = false;
    int playDirection_ = 1;
    int paper_ = 0;
    std::string refusal_; ///< why the sheet or the eye cannot be traced; empty when they can
    RgbPicture left_;
    RgbPicture right_;
    std::vector<int> leftViews_;
    std::vector<int> rightViews_;
    std::map<int, std::string> texts_;
};

} // namespace lenticor
