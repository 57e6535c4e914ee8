// SPDX-License-Identifier: MIT
// The models of Adjust File (dialog 164) and Resample File (dialog 165) without Qt:
// choosing the file and reading its processing data, the values the dialogs show, the
// sizes that follow from a typed resolution, and what OK does.
#pragma once

#include "engine/resample_file.h"
#include "io/language.h"
#include "io/processing_record.h"
#include "project/settings_record.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lumivex {

class UiService;

namespace ids::adjustFile {
inline constexpr int kDialog = 164;
inline constexpr int kFileName = 1002;
inline constexpr int kWidth = 1187;
inline constexpr int kHeight = 1188;
inline constexpr int kLineScreen = 1189;
inline constexpr int kNewLineScreen = 1035;
} // namespace ids::adjustFile

namespace ids::resampleFile {
inline constexpr int kDialog = 165;
inline constexpr int kFileName = 1002;
inline constexpr int kWidth = 1187;
inline constexpr int kHeight = 1188;
inline constexpr int kResolution = 1189;
inline constexpr int kNewResolution = 1150;
inline constexpr int kNewWidth = 1451;
inline constexpr int kNewHeight = 1452;
} // namespace ids::resampleFile

/// A file chosen for Adjust File or Resample File with its data read per inch.
struct RecordedFile {
    std::filesystem::path path;
    ProcessingData inchData;
};

/// The open dialog with filter `filter`; the processing data of the file chosen is read
/// (with `requireRecord` the IMAGES, BOOST and LPI of the record too). A file without
/// it gives message `missing` with title `title`. Nothing on Cancel or failure.
std::optional<RecordedFile> chooseRecordedFile(int filter, int missing, int title, bool requireRecord,
                                               UiService& ui);

/// What OK decided.
struct FileDialogDone {
    bool close = false; ///< the dialog ends (the work was done, or failed with a message)
    int focus = 0;      ///< the field at fault when it stays open
};

/// Dialog 164 "Adjust File": width, height and line screen of the file in the unit of the
/// settings (the line screen per inch when line screens show as lpi) and the new line
/// screen typed in the same unit.
class AdjustFileModel {
public:
    AdjustFileModel(RecordedFile file, const SettingsRecord& settings);

    const std::filesystem::path& path() const { return file_.path; }
    const LabelWording& wording() const { return wording_; }
    /// The text of a shown field (1002, 1187, 1188, 1189) or of the new line screen 1035,
    /// which starts as the old one.
    std::string text(int control) const;
    /// The line screen as the fields show it.
    double shownLineScreen() const;

    /// OK with `typed` in 1035: a number (message 921), the range check (222-227), then
    /// question 101 (title 100, Yes/No); Yes re-labels the file for the new line screen.
    /// A refusal keeps the dialog open with the focus on 1035; No keeps it open too.
    FileDialogDone done(const std::string& typed, UiService& ui) const;

private:
    RecordedFile file_;
    SettingsRecord settings_;
    LabelWording wording_;
    bool perInchShown_;
};

/// Dialog 165 "Resample File": width and height in pixels and resolution per inch of the
/// file, and the new size for a typed resolution.
class ResampleFileModel {
public:
    ResampleFileModel(RecordedFile file, const SettingsRecord& settings);

    const std::filesystem::path& path() const { return file_.path; }
    /// The text of 1002, 1187, 1188, 1189, and of 1451 and 1452 for the resolution
    /// typed last (empty while it is no positive number).
    std::string text(int control) const;
    /// The person typed `typed` in 1150.
    void editResolution(const std::string& typed);

    /// OK: the resolution must be a number (message 921) giving at least 2 x 2 pixels
    /// (message 932); the save dialog (filter 106, extension "tif") names the output.
    /// Nothing (the dialog stays open) on a refusal or Cancel in the save dialog.
    std::optional<ResampleOutput> done(const std::string& typed, UiService& ui) const;
    /// Resamples the file to `output` with progress dialog 159. Run once the dialog has
    /// closed, so that nothing modal stands between the person and its Cancel.
    bool run(const ResampleOutput& output, UiService& ui) const;

private:
    RecordedFile file_;
    SettingsRecord settings_;
    std::string newWidth_, newHeight_;
};

} // namespace lumivex
