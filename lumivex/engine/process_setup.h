// SPDX-License-Identifier: MIT
// The setup stage of the Process command: what the setup dialogs show and edit
// (dialog 132 for flip and barrier runs, 145 for 3D runs), the sizes they display, and
// the checks their OK makes. A setup is a plain value: the dialog edits a copy of the
// working settings, and only an accepted setup reaches the run.
#pragma once

#include "engine/checks.h"
#include "engine/job_geometry.h"
#include "project/settings_record.h"

#include <cstdint>
#include <string>

namespace lumivex {

class UiService;

/// The values of a setup dialog.
struct ProcessSetup {
    SettingsRecord settings = SettingsRecord::zeroed(); ///< the working settings as the dialog edits them
    CropChoice cropChoice = CropChoice::None;           ///< from dialog 134; "Crop Input Images" (1021) and
                                              ///< "Preserve Aspect Ratio" (1023) may change it on OK
    bool cropInput = false;   ///< 1021 as the dialog shows it (openSetup() sets it from cropChoice)
    std::string viewFileBase; ///< 1118 (3D): base name of the view files "%s%03d.tif"

    // What the file list holds: shown, not edited.
    int entries = 0;                       ///< 1008: entries of the file list
    int imageSetSeparators = 0;            ///< M: image-set separators of a 3D list
    bool sizeMismatch = false;             ///< the pictures differ in size
    std::int64_t commonW = 0, commonH = 0; ///< 1004, 1005: the common input size
    bool cmyk = false;                     ///< 1050: "CMYK" rather than "RGB"
};

/// An output size in pixels.
struct PixelSize {
    std::int64_t width = 0, height = 0;
};

/// N of the setup: the entries of a flip list, V x (M + 1) for a 3D run.
int setupPicturesPerLenticule(const ProcessSetup& setup);

/// The output size of 1006 and 1107: with resampling floor(W x P + 0.4999) by
/// floor(H x P + 0.4999); else floor(c x N x L x W + 0.4999) by floor(c x N x L x H + 0.4999),
/// c = n + 1 for a flip run with separators, else 1.
PixelSize setupPixelSize(const ProcessSetup& setup);

/// "Calculate Output Size from Input Size" (1025): W = commonW / N / L, H = commonH / N / L.
void outputSizeFromInput(ProcessSetup& setup);

/// What the setup dialogs make of the crop choice of dialog 134: which of "Crop Input
/// Images" (1021), "Preserve Aspect Ratio" (1023) and "Calculate Output Size from Input
/// Size" (1025) may be used, and whether the input size (1004, 1005) means anything.
struct SetupCropState {
    bool cropInputEnabled = true;
    bool preserveAspectEnabled = true;
    bool sizeFromInputEnabled = true;
    bool inputSizeKnown = true; ///< false: 1004 and 1005 read "-NA-"
};

/// The state for the crop choice and setup.cropInput: after "Crop Images to Same Size"
/// 1021 stays checked and fixed; after a distortion to the output size or a quick crop
/// the pictures keep no common shape (1021, 1023 and 1025 fixed, no input size); after
/// "Distort to Aspect Ratio of Selected Image" 1021 is fixed. Pictures of one shape but
/// several sizes have a common size only once 1021 crops them to it; pictures of one
/// size have nothing to crop.
SetupCropState setupCropState(const ProcessSetup& setup);

/// True while "Preserve Aspect Ratio" ties W and H to the shape of the input size: it is
/// checked, enabled, and the input size is known.
bool keepsInputShape(const ProcessSetup& setup);

/// The two lengths of the output.
enum class SetupLength { Width, Height };

/// After the person typed `edited` (already stored): with keepsInputShape() the other
/// length follows, H = W x commonH / commonW or W = H x commonW / commonH.
void followInputShape(ProcessSetup& setup, SetupLength edited);

/// With keepsInputShape(): W and H fitted into the input shape, the length that would
/// have to grow reduced instead.
void fitIntoInputShape(ProcessSetup& setup);

/// The setup as the dialog opens on it: 1021 checked after "Crop Images to Same Size",
/// then fitIntoInputShape().
void openSetup(ProcessSetup& setup);

/// The crop choice OK leaves: "Crop Images to Same Size" while 1021 is checked; the
/// choice of dialog 134 while 1023 is fixed (a distortion or a quick crop stays what the
/// person chose there, whatever 1023 shows); the distortion to the selected picture's
/// shape; else a distortion to the output size when 1023 is cleared, none when set.
CropChoice acceptedCropChoice(const ProcessSetup& setup);

/// The checks of OK, in order. Both dialogs: the line-screen range (message 222-227,
/// field 1000). Dialog 132: resampling below the recommended resolution asks 210, where
/// No refuses and leaves the focus. Dialog 145: the parallax and view checks (145, 148, 147).
SetupCheck checkSetup(const ProcessSetup& setup, UiService& ui);

} // namespace lumivex
