// SPDX-License-Identifier: MIT
// The model of the lens preview: what opens it, the slider and Play, the edits that set
// the sheet and the eye, and the PDF export's save dialog.
#include "session/lens_preview_dialog.h"

#include "core/strings.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

// A two-view flip print made for a sheet that focuses on it, 1 x 0.5 inch at P = R = 240.
LenticorSession flipSession() {
    LenticorSession session;
    InterlaceJob& job = session.job;
    job.mode3D = 0;
    job.modeFlip = 1;
    job.alignmentMarks = 0;
    job.printResolution = job.interlacingResolution = 240;
    job.lensesPerInch = 60;
    job.pixelsPerPeriod = 4;
    job.views = 2;
    job.lensRadius = 0.3;
    job.thickness = 0.3 * 1.57 / 0.57;
    job.refractiveIndex = 1.57;
    job.viewsDistance = 65;
    job.viewingDistance = 600;
    job.widthCm = 2.54;
    job.heightCm = 1.27;
    session.viewList.minViewWidth = 100;
    session.viewList.minViewHeight = 50;
    session.finalImage.reset(FreeImage_Allocate(240, 120, 24));
    session.finalImageRun = FinalImageRun{job, session.options, 100, 50};
    return session;
}

TEST(LensPreviewModel, OpensOnlyOnAnInterlacedPrintWhoseStripsRunDownIt) {
    LenticorSession session = flipSession();
    EXPECT_EQ(LensPreviewDialog(session).problem(), PreviewProblem::none);
    // What counts is the run that made the print, not the job edited since.
    session.job.rotateCanvas = 1;
    session.job.rotationAngle = 2;
    session.job.pixelsPerPeriod = 0;
    EXPECT_EQ(LensPreviewDialog(session).problem(), PreviewProblem::none);
    EXPECT_EQ(LensPreviewDialog(session).sheet().lensesPerInch, 60);
    session.finalImageRun->options.horizontalOrientation = 1;
    EXPECT_EQ(LensPreviewDialog(session).problem(), PreviewProblem::turnedStrips);
    session.finalImageRun->options.horizontalOrientation = 0;
    session.finalImageRun->job.rotateCanvas = 1;
    session.finalImageRun->job.rotationAngle = 2;
    EXPECT_EQ(LensPreviewDialog(session).problem(), PreviewProblem::turnedStrips);
    session.finalImageRun.reset(); // a barrier screen
    EXPECT_EQ(LensPreviewDialog(session).problem(), PreviewProblem::noPrint);
    session = flipSession();
    session.finalImage.reset();
    EXPECT_EQ(LensPreviewDialog(session).problem(), PreviewProblem::noPrint);
}

TEST(LensPreviewModel, PlaySweepsToTheEndsAndBack) {
    const LenticorSession session = flipSession();
    LensPreviewDialog model(session);
    EXPECT_FALSE(model.playTick()); // not playing
    model.sliderMoved(100000);
    EXPECT_EQ(model.sliderPosition(), LensPreviewDialog::kSliderMaximum);
    model.setPlaying(true);
    std::vector<int> positions;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(model.playTick());
        positions.push_back(model.sliderPosition());
    }
    const int top = LensPreviewDialog::kSliderMaximum;
    const int step = LensPreviewDialog::kPlayStep;
    EXPECT_EQ(positions, (std::vector<int>{top - step, top - 2 * step, top - 3 * step}));
    model.sliderMoved(LensPreviewDialog::kSliderMinimum);
    EXPECT_TRUE(model.playTick());
    EXPECT_EQ(model.sliderPosition(), LensPreviewDialog::kSliderMinimum + step);
    EXPECT_EQ(model.text(ids::kLensAngleValue), "-29.5");
    EXPECT_FALSE(model.picture(false).empty());
}

TEST(LensPreviewModel, MeasuresNameTheViewsMeantAndSeen) {
    const LenticorSession session = flipSession();
    LensPreviewDialog model(session);
    // Head-on the first view gives way to the second; the lens field ends near 23
    // degrees to either side, where the neighbouring lens shows the other view again.
    const std::string flips = model.text(ids::kLensFlipAngles);
    EXPECT_NE(flips.find(" (1 \u2192 2)"), std::string::npos) << flips;
    EXPECT_NE(flips.find(" (2 \u2192 1)"), std::string::npos) << flips;
    model.sliderMoved(100); // 10 degrees right: the second view, as made for that side
    EXPECT_EQ(model.text(ids::kLensRightCrosstalk).substr(model.text(ids::kLensRightCrosstalk).find('(')),
              "(View #2)");
    model.sliderMoved(280); // beyond the lens field: the first view again, through the next lens
    EXPECT_EQ(model.text(ids::kLensRightCrosstalk).substr(model.text(ids::kLensRightCrosstalk).find('(')),
              "(View #2 meant, View #1 seen most)");
}

TEST(LensPreviewModel, EditsSetTheSheetAndTheEye) {
    const LenticorSession session = flipSession();
    LensPreviewDialog model(session);
    EXPECT_EQ(model.text(ids::kLensPitchEdit), "60.0000");
    EXPECT_EQ(model.text(ids::kLensDistanceEdit), "600.0");
    model.edited(ids::kLensPitchEdit, "59.5");
    EXPECT_DOUBLE_EQ(model.sheet().lensesPerInch, 59.5);
    EXPECT_NE(model.text(ids::kLensBanding), DialogCaption(ids::kLensPreviewDialog, ids::kLensNoBanding));
    // An eye inside the sheet cannot see: the measures say why, the pictures go.
    model.edited(ids::kLensDistanceEdit, "0.5");
    EXPECT_EQ(model.text(ids::kLensLeftCrosstalk), Str(985));
    EXPECT_TRUE(model.picture(true).empty());
    model.edited(ids::kLensDistanceEdit, "400");
    EXPECT_FALSE(model.picture(true).empty());
    EXPECT_EQ(model.viewsSeen(true).size(), static_cast<std::size_t>(model.picture(true).width));
}

TEST(LensPreviewModel, ExportAsksForTheFileAndHandsOnThePaper) {
    const LenticorSession session = flipSession();
    LensPreviewDialog model(session);
    model.setPaper(*PdfPaperByName("A3"));
    model.setPaper(-1); // ignored
    ScriptedUi ui;
    std::vector<std::pair<int, std::filesystem::path>> written;
    const PdfExporter exporter = [&](const LenticorSession& s, int paper, const std::filesystem::path& path,
                                     UiService&) {
        EXPECT_EQ(&s, &session);
        written.emplace_back(paper, path);
        return true;
    };
    EXPECT_FALSE(model.exportPdf(ui, exporter)); // the save dialog cancelled
    ui.savePaths.push_back(std::filesystem::path("/tmp/x.pdf"));
    EXPECT_TRUE(model.exportPdf(ui, exporter));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, *PdfPaperByName("A3"));
    EXPECT_EQ(written[0].second, "/tmp/x.pdf");
    ASSERT_EQ(ui.saveDialogs.size(), 2u);
    EXPECT_TRUE(ui.saveDialogs[0].overwritePrompt);
    EXPECT_EQ(ui.saveDialogs[0].defaultExtension, "pdf");
}

} // namespace
} // namespace lenticor
