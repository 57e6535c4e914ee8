// SPDX-License-Identifier: MIT
// The dialogs of the Process command as one interface over plain values: the setup
// dialogs (132 flip and barrier, 145 3D), "Files Have Different Aspect Ratios!" (134),
// "Resolution Enhancement" (153) and "Choose how to crop the image" (199). The engine
// fills each model, asks once, and applies the answer; a window shows the dialogs, the
// headless form answers as a batch run does.
#pragma once

#include "engine/checks.h"
#include "engine/job_geometry.h"
#include "engine/process_setup.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

/// Dialog 153: list box 1143, "No Boost" and then one line per level from 2 (line i is
/// level i + 1).
struct BoostChoice {
    std::vector<std::string> lines;
    int preselected = 0; ///< the line selected when the dialog opens
};

/// Effective size and offsets of one crop choice (offsets may be negative).
struct CropArea {
    std::int64_t width = 0, height = 0;
    std::int64_t xOffset = 0, lowerOffset = 0, upperOffset = 0;
};

/// Where a picture lies in one thumbnail of dialog 199, in fractions of the thumbnail's
/// width and height from its top left; parts outside [0, 1] are cut off, and the
/// thumbnail's area the picture leaves free shows the fill colour.
struct ThumbnailPlacement {
    double left = 0, top = 0, width = 1, height = 1;
};

/// Dialog 199 for one picture whose shape differs from the output's.
struct CropPicture {
    std::string name;                   ///< the picture file (loaded by the dialog for its thumbnails)
    std::int64_t width = 0, height = 0; ///< its size in pixels
    double outputShape = 1;             ///< a = widthPx / heightPx: the shape of every thumbnail
    std::array<CropArea, 6> choices{};  ///< effective size and offsets of thumbnails 1 .. 6
    std::array<ThumbnailPlacement, 6> placements{};
    std::uint32_t fillColor = 0;                  ///< the thumbnails' background; "Choose Color" changes it
    std::array<std::uint32_t, 16> customColors{}; ///< the colour chooser's custom colours
};

/// The answer of dialog 199.
struct CropPick {
    int choice = 0;              ///< 0 .. 5 for thumbnails 1 .. 6
    std::uint32_t fillColor = 0; ///< the fill colour, as "Choose Color" left it
    std::array<std::uint32_t, 16> customColors{};
};

/// The person behind the Process command's dialogs. Each call shows one dialog; nullopt
/// (or false) is its Cancel.
class ProcessDialogs {
public:
    virtual ~ProcessDialogs() = default;
    /// The setup dialog of the mode of setup.settings: 132 for flip and barrier runs, 145 for
    /// 3D runs. On OK `setup` holds the values confirmed; the dialog runs checkSetup() on OK
    /// and stays open while it refuses. The dialogs it opens (marks, separators, transparency)
    /// edit setup.settings too, which the run takes whole.
    virtual bool setup(ProcessSetup& setup) = 0;
    /// Dialog 134; only an enabled button can be the answer.
    virtual std::optional<CropChoice> chooseAspect(const AspectChoice& choice) = 0;
    /// Dialog 153: the line chosen (level = line + 1).
    virtual std::optional<int> chooseBoost(const BoostChoice& choice) = 0;
    /// Dialog 199.
    virtual std::optional<CropPick> chooseCrop(const CropPicture& picture) = 0;
};

/// The dialogs of a batch run: the setup keeps the values as they are and makes the
/// checks of OK (a refusal ends the command); each choice is asked through ui.choose as a
/// list of actions, which a headless UI service answers with its default.
class HeadlessProcessDialogs : public ProcessDialogs {
public:
    explicit HeadlessProcessDialogs(UiService& ui) : ui_(ui) {}
    bool setup(ProcessSetup& setup) override;
    std::optional<CropChoice> chooseAspect(const AspectChoice& choice) override;
    std::optional<int> chooseBoost(const BoostChoice& choice) override;
    std::optional<CropPick> chooseCrop(const CropPicture& picture) override;

private:
    UiService& ui_;
};

} // namespace lumivex
