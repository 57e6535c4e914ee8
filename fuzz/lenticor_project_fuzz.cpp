// SPDX-License-Identifier: MIT
// Lenticor projects and the settings file: any bytes loaded as a project and as
// settings over the shipped databases, then the job arithmetic a run starts with
// (lens model, canvas, resampling) over the values read.
#include "core/canvas.h"
#include "core/lens_model.h"
#include "core/resample.h"
#include "fuzz_support.h"
#include "workspace/databases.h"
#include "workspace/project_file.h"

namespace {

// The headless UI service (questions take their defaults), without its messages.
class QuietUi : public lenticor::HeadlessUiService {
protected:
    void showMessage(const std::string&, const std::string&) override {}
};

const lenticor::TypeDatabases& shippedDatabases() {
    static const lenticor::TypeDatabases databases{
        lenticor::ReadSheetsFile(SUITE_SOURCE_DIR "/data/Lenticular.dat"),
        lenticor::ReadImageTypesFile(SUITE_SOURCE_DIR "/data/Image.dat")};
    return databases;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lenticor;
    const auto path = fuzz::inputFile(data, size, "project.ini");
    QuietUi ui;
    for (const ProjectKind kind : {ProjectKind::project, ProjectKind::settings}) {
        LenticorSession session;
        LoadProject(path, session, shippedDatabases(), ui, kind, kind == ProjectKind::project);
        // A view of a common size stands for the views a project lists.
        session.viewList.minViewWidth = 640;
        session.viewList.minViewHeight = 480;
        const LensInputs lens = LensInputsOf(session.job);
        if (CheckLensInputs(lens) == LensProblem::none) (void)ComputeExposure(lens);
        const CanvasGeometry geometry =
            ComputeCanvas(CanvasInputsOf(session.job, session.options, session.viewList));
        if (geometry.valid) (void)PrintResampleSettings(session, geometry.scaleX, geometry.scaleY, false);
        (void)SuggestedAngle(session.job.printResolution, session.job.interlacingResolution);
    }
    return 0;
}
