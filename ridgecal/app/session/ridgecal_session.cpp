// SPDX-License-Identifier: MIT
#include "ridgecal_session.h"

#include "control_ids.h"
#include "render/generate_lpi_test.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <platform/ini_file.h>

namespace ridgecal {
namespace {

// A list position read from the settings file; one the list does not have selects the first entry.
int listPositionOrFirst(int position, int entries) {
    // For example, a list with no selection (-1) or position 3 in a three-entry list both give 0.
    return position >= 0 && position < entries ? position : 0;
}

} // namespace

double ReadNumber(const RidgecalUi& ui, int control) {
    return platform::IniFile::parseDouble(ui.editText(control));
}

std::int32_t ReadCount(const RidgecalUi& ui, int control) {
    // The value is truncated toward zero, then clamped to the int32 range before the cast. So
    // "-3.7" gives -3 and "1e12" gives 2147483647.
    const double value = std::trunc(ReadNumber(ui, control));
    return static_cast<std::int32_t>(std::clamp(value, double{std::numeric_limits<std::int32_t>::min()},
                                                double{std::numeric_limits<std::int32_t>::max()}));
}

void ReadSizeInputs(const RidgecalUi& ui, LpiTestParams& p) {
    // Only the fields that both forms share are filled here. Callers set the gap, the background
    // and the list choices.
    p.stripWidthCm = ReadNumber(ui, ids::kStripWidth);
    p.stripHeightCm = ReadNumber(ui, ids::kStripHeight);
    p.stepLpi = ReadNumber(ui, ids::kStepLpi);
    p.startingLpi = ReadNumber(ui, ids::kStartLpi);
    p.printResolution = ReadNumber(ui, ids::kPrintResolution);
    p.stripCount = ReadCount(ui, ids::kStripNumber);
}

LpiTestParams ReadRidgecalInputs(const RidgecalUi& ui, ColourValue customColour, std::uint32_t compression) {
    LpiTestParams p;
    // An invalid list position maps to each enum's first value before the cast.
    p.background = static_cast<Background>(listPositionOrFirst(ui.listPosition(ids::kBackgroundList), 3));
    p.scaling = static_cast<Scaling>(listPositionOrFirst(ui.listPosition(ids::kScalingList), 2));
    p.lineStyle = static_cast<LineStyle>(listPositionOrFirst(ui.listPosition(ids::kStripsList), 2));
    // Only Custom uses the remembered custom colour; White and Green use the fixed constants.
    p.backgroundColour = p.background == Background::White   ? kWhite
                         : p.background == Background::Green ? kGreen
                                                             : FromColourValue(customColour);
    p.gapCm = ReadNumber(ui, ids::kGaps);
    ReadSizeInputs(ui, p);
    // Compression comes from the session's stored value, not from the list. A value the list lacks
    // therefore still reaches the renderer.
    p.compression = compression;
    return p;
}

std::optional<std::filesystem::path>
ChooseOutput(RidgecalUi& ui, const std::optional<std::filesystem::path>& given,
             const SaveFileRequest& request,
             const std::function<std::filesystem::path(const std::string&)>& fromChosen) {
    // A given path is returned unchanged and no file dialog opens.
    if (given) return given;
    const auto chosen = ui.saveFile(request);
    // A cancelled dialog and an empty name both mean nothing is written.
    if (!chosen || chosen->empty()) return std::nullopt;
    return fromChosen(*chosen);
}

bool RenderWithBusyCursor(RidgecalUi& ui, const PitchTestRenderer& renderer, const LpiTestParams& params,
                          const std::filesystem::path& path) {
    ui.setBusy(true);
    // The renderer also gets `ui`, and it runs between the two busy calls.
    const bool written = renderer(params, path, ui);
    ui.setBusy(false);
    return written;
}

RidgecalSession::RidgecalSession(RidgecalUi& ui, RidgecalStorage storage, PitchTestRenderer renderer)
    : ui_(ui), storage_(std::move(storage)), renderer_(renderer ? std::move(renderer) : GenerateLpiTest) {}

void RidgecalSession::start() {
    RidgecalSettings s = LoadRidgecalSettings(storage_.settingsRead);
    // The custom colour and the list positions must be in place before refreshColourButton and
    // showStripsPicture run, because both read them back.
    customColour_ = s.customColour;
    ui_.setListPosition(ids::kStripsList, listPositionOrFirst(s.stripes, 2));
    ui_.setListPosition(ids::kBackgroundList, listPositionOrFirst(s.background, 3));
    ui_.setListPosition(ids::kScalingList, listPositionOrFirst(s.scaling, 2));
    refreshColourButton();
    showStripsPicture();
    // The edits are filled through the same pointer table that saveSettings writes through.
    for (const auto& [control, text] : EditTexts(s))
        ui_.setEditText(control, *text);
    ui_.status("");

    // A value the list does not offer selects None but stays in force until the list is changed.
    compression_ = LoadCompression(storage_);
    ui_.setListPosition(ids::kCompressionList, CompressionListPosition(compression_));
}

void RidgecalSession::refreshColourButton() {
    // This reads the list from the UI, so an invalid position shows white.
    switch (static_cast<Background>(listPositionOrFirst(ui_.listPosition(ids::kBackgroundList), 3))) {
    case Background::White:
        ui_.setSwatchColour(ids::kColourButton, kWhiteValue);
        break;
    case Background::Green:
        ui_.setSwatchColour(ids::kColourButton, kGreenValue);
        break;
    case Background::Custom:
        ui_.setSwatchColour(ids::kColourButton, customColour_);
        break;
    }
}

void RidgecalSession::showStripsPicture() {
    // Only position 1 (Thick) shows the thick picture; any other position, -1 included, shows the
    // thin one.
    const bool thick = ui_.listPosition(ids::kStripsList) == static_cast<int>(LineStyle::Thick);
    ui_.showBitmap(ids::kStripsPicture, thick ? ids::kThickLinesBitmap : ids::kThinLinesBitmap);
}

void RidgecalSession::backgroundChosen() {
    // Choosing Custom rereads the stored colour from the settings file. Choosing White or Green
    // keeps the custom colour in memory unchanged.
    if (ui_.listPosition(ids::kBackgroundList) == static_cast<int>(Background::Custom))
        customColour_ = LoadCustomColour(storage_.settingsRead);
    refreshColourButton();
}

void RidgecalSession::stripsChosen() {
    showStripsPicture();
}

void RidgecalSession::compressionChosen() {
    const int position = ui_.listPosition(ids::kCompressionList);
    // A position outside the table, such as -1, keeps the current compression and stores nothing.
    if (position < 0 || position >= static_cast<int>(kCompressionByPosition.size())) return;
    compression_ = kCompressionByPosition[static_cast<std::size_t>(position)];
    // The choice is stored as soon as it is made, so saveSettings does not write it.
    StoreCompression(storage_, compression_);
}

void RidgecalSession::colourButtonClicked() {
    // A cancelled colour dialog changes nothing.
    if (const auto colour = ui_.chooseColour()) customColourChosen(*colour);
}

void RidgecalSession::customColourChosen(ColourValue colour) {
    customColour_ = colour;
    StoreCustomColour(storage_.settingsRead, storage_.settingsWrite, colour);
    // From now on the file written is the one to read back.
    storage_.settingsRead = storage_.settingsWrite;
    // Setting the list from code does not run backgroundChosen, so customColour_ is not read back
    // from the file here.
    ui_.setListPosition(ids::kBackgroundList, static_cast<int>(Background::Custom));
    refreshColourButton();
}

bool RidgecalSession::generate(const std::optional<std::filesystem::path>& output) {
    // Generate stays disabled for the whole run. The guard's destructor re-enables it on every
    // return, including a failed check or a cancelled file choice.
    ui_.setControlEnabled(ids::kGenerate, false);
    struct EnableAtEnd {
        RidgecalUi& ui;
        ~EnableAtEnd() { ui.setControlEnabled(ids::kGenerate, true); }
    } enableAtEnd{ui_};

    // The inputs are read once, before the check, so the file is rendered from exactly the values
    // that were checked.
    const LpiTestParams params = ReadRidgecalInputs(ui_, customColour_, compression_);
    if (const auto problem = CheckLpiTest(params)) {
        ui_.message(*problem);
        return false;
    }
    // The name gets ".tif" as it stands, even one that ends in .tif already.
    const auto path =
        ChooseOutput(ui_, output, {"Save bitmap", "TIFF files", "*.tif"},
                     [](const std::string& chosen) { return std::filesystem::path(chosen + ".tif"); });
    // With no path, nothing is rendered and the result is false.
    return path && RenderWithBusyCursor(ui_, renderer_, params, *path);
}

void RidgecalSession::saveSettings() {
    RidgecalSettings s;
    // Positions are saved as they stand, including -1, and start() maps an out-of-range value back
    // to the first entry.
    s.background = ui_.listPosition(ids::kBackgroundList);
    s.scaling = ui_.listPosition(ids::kScalingList);
    s.stripes = ui_.listPosition(ids::kStripsList);
    // The custom colour itself, not the swatch: with White or Green showing, the swatch
    // colour would overwrite the chosen custom colour.
    s.customColour = customColour_;
    // The edit texts go into `s` through the same pointer table that start() read from.
    for (const auto& [control, text] : EditTexts(s))
        *text = ui_.editText(control);
    SaveRidgecalSettings(storage_.settingsWrite, s);
}

} // namespace ridgecal
