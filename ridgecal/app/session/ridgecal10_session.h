// SPDX-License-Identifier: MIT
// Ridgecal10Session: the logic of the 1.0 form's dialog: radio buttons instead of
// lists, no gap, no colour button, no compression, and Save writing through the 1.0
// renderer under the chosen name with the extension of the (hidden) format list.
#pragma once

#include "ridgecal_session.h"

namespace ridgecal {

/// Texts of the hidden format list 1038; "TIF" is selected.
inline constexpr std::array<const char*, 3> kFormatListEntries = {"BMP", "PNG", "TIF"};
inline constexpr int kTifFormatPosition = 2;

/// The output of Save: `chosen` with its extension replaced by "." and the format text.
std::filesystem::path Ridgecal10OutputPath(const std::string& chosen, int formatPosition);

class Ridgecal10Session {
public:
    Ridgecal10Session(RidgecalUi& ui, RidgecalStorage storage, PitchTestRenderer renderer = {});

    /// Loads the settings into the edits and radio buttons and selects "TIF".
    void start();
    /// Save: checks, asks for the file (unless `output` is given, used as it stands), renders.
    bool save(const std::optional<std::filesystem::path>& output = std::nullopt);
    /// The whole settings file as the controls stand (the dialog is closing).
    void saveSettings();

private:
    RidgecalUi& ui_;
    RidgecalStorage storage_;
    PitchTestRenderer renderer_;
};

} // namespace ridgecal
