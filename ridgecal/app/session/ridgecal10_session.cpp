// SPDX-License-Identifier: MIT
#include "ridgecal10_session.h"

#include "control_ids.h"
#include "render/generate_lpi_test.h"

namespace ridgecal {

std::filesystem::path Ridgecal10OutputPath(const std::string& chosen, int formatPosition) {
    // A position outside the list, such as -1 or 3, falls back to TIF.
    if (formatPosition < 0 || formatPosition >= static_cast<int>(kFormatListEntries.size()))
        formatPosition = kTifFormatPosition;
    // std::filesystem adds the dot itself. For example, "test.bmp" at position 2 becomes
    // "test.TIF", and "test" at position 0 becomes "test.BMP".
    return std::filesystem::path(chosen).replace_extension(
        kFormatListEntries[static_cast<std::size_t>(formatPosition)]);
}

Ridgecal10Session::Ridgecal10Session(RidgecalUi& ui, RidgecalStorage storage, PitchTestRenderer renderer)
    : ui_(ui), storage_(std::move(storage)), renderer_(renderer ? std::move(renderer) : GenerateLpiTest10) {}

void Ridgecal10Session::start() {
    Ridgecal10Settings s = LoadRidgecal10Settings(storage_.settingsRead);
    for (const auto& [control, text] : EditTexts(s))
        ui_.setEditText(control, *text);
    // A stored 0 selects White, Bilinear or Thin, and any other number selects the partner button.
    ui_.setChecked(s.white == 0 ? ids::kWhiteRadio : ids::kGreenRadio, true);
    ui_.setChecked(s.bilinear == 0 ? ids::kBilinearRadio : ids::kByNeighborRadio, true);
    ui_.setChecked(s.fifty == 0 ? ids::kThinRadio : ids::kThickRadio, true);
    // The format list is always set to TIF, whatever the settings hold.
    ui_.setListPosition(ids::kFormatList, kTifFormatPosition);
}

bool Ridgecal10Session::save(const std::optional<std::filesystem::path>& output) {
    LpiTestParams p;
    // If White is not checked, the background is Green, and that includes the case where neither
    // button is checked.
    p.background = ui_.isChecked(ids::kWhiteRadio) ? Background::White : Background::Green;
    p.backgroundColour = p.background == Background::White ? kWhite : kGreen;
    p.scaling = ui_.isChecked(ids::kBilinearRadio) ? Scaling::Bilinear : Scaling::ByNeighbor;
    p.lineStyle = ui_.isChecked(ids::kThinRadio) ? LineStyle::Thin : LineStyle::Thick;
    // The 1.0 form has no gap, so the gap is forced to 0 before the shared size inputs are read.
    p.gapCm = 0;
    ReadSizeInputs(ui_, p);
    if (const auto problem = CheckLpiTest(p, false)) {
        // The message is shown and the method returns before any file is asked for or written.
        ui_.message(*problem);
        return false;
    }
    const auto path =
        ChooseOutput(ui_, output, {"Save bitmap", "Image files", "*.bmp;*.png;*.tif;*.jpg"},
                     [this](const std::string& chosen) {
                         // The format list is read when the name is chosen. A path handed in
                         // through `output` skips this lambda and keeps its own extension.
                         return Ridgecal10OutputPath(chosen, ui_.listPosition(ids::kFormatList));
                     });
    return path && RenderWithBusyCursor(ui_, renderer_, p, *path);
}

void Ridgecal10Session::saveSettings() {
    Ridgecal10Settings s;
    // This is the inverse of start(): a checked White, Bilinear or Thin stores 0, and otherwise 1.
    s.white = ui_.isChecked(ids::kWhiteRadio) ? 0 : 1;
    s.bilinear = ui_.isChecked(ids::kBilinearRadio) ? 0 : 1;
    s.fifty = ui_.isChecked(ids::kThinRadio) ? 0 : 1;
    // EditTexts pairs each edit's control number with a pointer to its field in `s`, and the
    // edit's text is written through that pointer.
    for (const auto& [control, text] : EditTexts(s))
        *text = ui_.editText(control);
    SaveRidgecal10Settings(storage_.settingsWrite, s);
}

} // namespace ridgecal
