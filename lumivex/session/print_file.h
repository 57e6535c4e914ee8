// SPDX-License-Identifier: MIT
// The model of Print File (dialog 163) without Qt: the picture to print (the output
// of the last run, or a file with its processing record), its size and line screen as
// the file gives them, the size it prints at for a typed line screen, and Print.
#pragma once

#include "engine/printing.h"
#include "io/language.h"
#include "project/settings_record.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lumivex {

class UiService;

namespace ids::printFile {
inline constexpr int kDialog = 163;
inline constexpr int kFileName = 1002;
inline constexpr int kFromWidth = 1187;
inline constexpr int kFromHeight = 1188;
inline constexpr int kFromLineScreen = 1189;
inline constexpr int kPrintWidth = 1015;
inline constexpr int kPrintHeight = 1013;
inline constexpr int kLineScreen = 1035;
inline constexpr int kOutputFile = 1191;
inline constexpr int kDiskFile = 1192;
inline constexpr int kSelectFile = 1193;
inline constexpr int kPrint = 1;
} // namespace ids::printFile

/// A picture Print File can print, with the facts of its making.
struct PrintSource {
    std::filesystem::path file; ///< the picture's file; empty for the output in memory
    double widthInches = 0;     ///< the whole picture (marks included) at its saved resolution
    double heightInches = 0;
    double lineScreenPerInch = 0; ///< the line screen it was made for
};

/// What Print prints: the picture at lengths adjusted to the new line screen.
struct PrintFileJob {
    std::filesystem::path file; ///< empty: the output of the last run, in memory
    PrintLengths lengths;
};

/// The result of the last run when Print may print it (an RGB output, no separations,
/// in memory or written to its file); null otherwise.
RunResult* printableOutput(ResultHolder& results);

class PrintFileModel {
public:
    /// The dialog for `settings`; `output` is the last run's result while Print may
    /// print it (null otherwise). With an output the dialog starts on it.
    PrintFileModel(const SettingsRecord& settings, RunResult* output);

    const LabelWording& wording() const { return wording_; }
    /// True when there is an output to choose (1191 enabled).
    bool outputAvailable() const { return output_ != nullptr; }
    /// True while the output is the source (1191 checked), false for a disk file (1192).
    bool usingOutput() const { return usingOutput_; }
    /// "&Select File" and the fields are enabled only for a disk file.
    bool selectFileEnabled() const { return !usingOutput_; }
    /// True when the source chosen has its data (Print enabled).
    bool sourceReady() const { return source().has_value(); }

    /// The person chose the output (1191); false when there is none.
    bool chooseOutput();
    /// The person chose a disk file (1192); the file selected before stays.
    void chooseDiskFile();
    /// "&Select File": the open dialog (filter 53), the processing data of the file read.
    /// A file without it, or with a line screen of 0, gives message 55 (title 54) and
    /// keeps the file there was. True when a file was taken.
    bool selectFile(UiService& ui);

    /// The text of 1002, 1187, 1188, 1189, and of 1015 and 1013 for the line screen
    /// typed last in 1035 (empty while it is no positive number); 1035 starts as 1189.
    std::string text(int control) const;
    /// The person typed `typed` in 1035.
    void editLineScreen(const std::string& typed);

    /// "&Print" with `typed` in 1035: a number (message 921), the range check of the line
    /// screen; nothing (the dialog stays open with the focus on 1035) when refused.
    std::optional<PrintFileJob> done(const std::string& typed, UiService& ui) const;
    /// Prints `job` in the document name of the mode; the output of the last run from
    /// memory or from the file it was written to.
    PrintOutcome print(const PrintFileJob& job, UiService& ui) const;

private:
    std::optional<PrintSource> source() const;
    // The line screen as 1189 and 1035 show it, from one per inch.
    double shown(double perInch) const;
    // A line screen typed in 1035, per inch.
    double perInch(double shownValue) const;
    // The lengths in inches printed for a line screen shown as `shownValue`.
    std::optional<PrintLengths> printLengths(double shownValue) const;
    // The source's line screen as 1035 starts with it.
    void startLineScreen();
    // The line screen of a text of 1035; the text it started with stands for the
    // source's own value, not its six-digit rounding.
    std::optional<double> typedValue(const std::string& typed) const;

    SettingsRecord settings_;
    RunResult* output_;
    bool usingOutput_;
    std::optional<PrintSource> disk_;
    LabelWording wording_;
    bool perInchShown_;
    std::string typed_;
    std::string startText_;
    double startValue_ = 0;
};

} // namespace lumivex
