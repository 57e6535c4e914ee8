// SPDX-License-Identifier: MIT
// The settings record of "USER.cfg" and of every project's head: any bytes read as an
// options file; a record it accepts drives the arithmetic of a run (boost, flip and 3D
// geometry, parallax offsets) as a run would use it.
#include "engine/boost.h"
#include "engine/depth.h"
#include "engine/job_geometry.h"
#include "engine/process_3d.h"
#include "fuzz_support.h"
#include "io/picture_format.h"
#include "lumivex_quiet_ui.h"
#include "project/options_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumivex;
    SettingsRecord s = SettingsRecord::defaults();
    if (!readOptionsFile(fuzz::inputFile(data, size, "USER.cfg"), s)) return 0;
    (void)lineScreenPerInch(s);
    (void)displayedLineScreen(s);

    BoostInputs boost;
    boost.separators = s.useSeparators != 0;
    boost.separatorRatio = s.separatorRatio;
    boost.pictures = std::max(s.viewCount, 2);
    boost.lineScreen = s.lineScreen;
    boost.width = s.outputWidth;
    boost.height = s.outputHeight;
    boost.vertical = s.directionVertical != 0;
    boost.largestWidth = 640;
    boost.largestHeight = 480;
    (void)boostChoiceList(boost);

    JobGeometry flip;
    flip.N = boost.pictures;
    flip.B = 1;
    computeFlipSizes(flip, FlipSizeInputs{s.outputWidth, s.outputHeight, s.lineScreen, s.resampleOutput != 0,
                                          s.directionVertical != 0});
    setMarkMargins(flip, s.alignmentMarks != 0,
                   {s.markSizes[0], s.markSizes[1], s.markSizes[2], s.markSizes[3]}, false);

    fuzz::QuietLumivexUi ui;
    std::vector<ImageEntry> list;
    const ProcessContext context(ui, s, list);
    const Geometry3D geometry = geometryForSettings(context, 1, false);
    // A run refuses shifts wider than any picture before it places a layer.
    if (geometry.job.maxShift > kMaxPictureSide || geometry.job.frontShift < 0 || geometry.job.rearShift < 0)
        return 0;
    for (int view = 0; view < geometry.views; ++view)
        for (const int depth : {0, 500, 1000})
            (void)layerOffset(geometry, view, depth, false);
    return 0;
}
