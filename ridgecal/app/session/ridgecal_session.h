// SPDX-License-Identifier: MIT
// RidgecalSession: the logic of the current form's dialog, free of any toolkit:
// start-up, the list and colour events, the Generate flow and the settings save.
// The dialog forwards its events here; everything it shows goes through RidgecalUi.
#pragma once

#include "control_ids.h"
#include "settings.h"
#include "ui_service.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ridgecal {

/// Renders a pitch test to a path (GenerateLpiTest, or a stand-in in tests).
using PitchTestRenderer =
    std::function<bool(const LpiTestParams&, const std::filesystem::path&, LpiTestCallbacks&)>;

/// The edits and the settings texts they show, for either form's settings.
template <class Settings> std::vector<std::pair<int, std::string*>> EditTexts(Settings& s) {
    std::vector<std::pair<int, std::string*>> fields = {{ids::kStripWidth, &s.width},
                                                        {ids::kStripHeight, &s.height},
                                                        {ids::kStepLpi, &s.stepLpi},
                                                        {ids::kStartLpi, &s.startLpi},
                                                        {ids::kPrintResolution, &s.printResolution},
                                                        {ids::kStripNumber, &s.stripNumber}};
    if constexpr (requires { s.gaps; }) fields.emplace_back(ids::kGaps, &s.gaps);
    return fields;
}

/// An edit's text as a number: the leading decimal number, 0 when there is none.
double ReadNumber(const RidgecalUi& ui, int control);
/// An edit's number truncated toward zero (and held within 32 bits).
std::int32_t ReadCount(const RidgecalUi& ui, int control);
/// Width, height, step, start, resolution and strip count from their edits (both forms).
void ReadSizeInputs(const RidgecalUi& ui, LpiTestParams& params);
/// The 2.3 dialog's numeric fields read as the Generate flow reads them.
LpiTestParams ReadRidgecalInputs(const RidgecalUi& ui, ColourValue customColour, std::uint32_t compression);

/// The file to write: `given` as it stands, else the save-file dialog's answer passed
/// through `fromChosen`; nullopt when the dialog was cancelled or gave nothing.
std::optional<std::filesystem::path>
ChooseOutput(RidgecalUi& ui, const std::optional<std::filesystem::path>& given,
             const SaveFileRequest& request,
             const std::function<std::filesystem::path(const std::string&)>& fromChosen);
/// Runs `renderer` with the busy cursor showing.
bool RenderWithBusyCursor(RidgecalUi& ui, const PitchTestRenderer& renderer, const LpiTestParams& params,
                          const std::filesystem::path& path);

class RidgecalSession {
public:
    RidgecalSession(RidgecalUi& ui, RidgecalStorage storage, PitchTestRenderer renderer = {});

    /// Loads the settings into the controls and the compression from the per-user store.
    void start();
    /// Background list confirmed: the colour button shows White, Green or the custom
    /// colour read again from the settings file.
    void backgroundChosen();
    /// Strips list confirmed: the line-style picture follows.
    void stripsChosen();
    /// Compression list changed: the value comes into force and is stored at once.
    void compressionChosen();
    /// Colour button clicked: the colour dialog, then customColourChosen on OK.
    void colourButtonClicked();
    /// A custom colour was chosen: Background becomes Custom and "BgColorValue" is written at once.
    void customColourChosen(ColourValue colour);
    /// Generate: checks, asks for the file (unless `output` is given, which is then
    /// used as it stands), renders. True when a file was written without a message.
    bool generate(const std::optional<std::filesystem::path>& output = std::nullopt);
    /// The whole settings file as the controls stand (the dialog is closing).
    void saveSettings();

    std::uint32_t compression() const { return compression_; }

private:
    void refreshColourButton();
    void showStripsPicture();

    RidgecalUi& ui_;
    RidgecalStorage storage_;
    PitchTestRenderer renderer_;
    ColourValue customColour_ = 0;
    std::uint32_t compression_ = kDefaultCompression;
};

} // namespace ridgecal
