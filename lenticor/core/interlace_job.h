// SPDX-License-Identifier: MIT
// The operations that keep the interlacing job consistent: adding and clearing views,
// selecting a sheet and an image type, the mode, the linked size edits and the print
// resolution. The dialog only types the values in.
#pragma once

#include "core/job_records.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace lenticor {

class UiService;

/// Outcome of adding one view.
enum class AddViewResult { added, notFound, notDecoded, depthMismatch, unsupportedDepth };

/// Why a view cannot be decoded when neither its content nor its name tells its format.
inline constexpr const char* kUnknownPictureFormat = "the file is not a picture of a known format";

/// Adds the file at `path` to the view list: existence check (message 105),
/// decoding with FreeImage (message 106, with the library's reason as its details), a grey thumbnail scaled
/// with Catmull-Rom to fit `thumbnailWidth` x `thumbnailHeight`, the ICC carrier, the view resolution and the
/// minimum view size. `keepFileDepth` false sets the job depth to 8 (queue editor, drag and drop, command
/// line); true takes the file's own depth and refuses a file whose depth differs from the views already
/// listed (project files; messages 107 and 108).
AddViewResult AddView(ViewList& list, const std::filesystem::path& path, UiService& ui,
                      bool keepFileDepth = false, int thumbnailWidth = 256, int thumbnailHeight = 256);

/// Empties the view list, resets the minimum view size to "no view" and the
/// copies across and down to 1.
void ClearViews(ViewList& list, JobOptions& options);

/// Copies a sheet into the job and recomputes the lens values and the exposure.
void SelectSheet(InterlaceJob& job, JobOptions& options, const lentSheet& sheet);
/// Copies an image type into the job and recomputes the lens values and the exposure.
void SelectImageType(InterlaceJob& job, JobOptions& options, const imgType& type);
/// Recomputes R, m, the lens aperture width and the exposure from the job's sheet
/// and type values (lens values that cannot be computed leave aperture and exposure 0).
void RecomputeLensValues(InterlaceJob& job, JobOptions& options);

/// Switches between 3D (mode list item 0) and flip (item 1) and sets the
/// horizontal-strips flag from the orientation option.
void SetMode(InterlaceJob& job, const JobOptions& options, bool flip);

/// Sets channel count, ink sign, ink and paper values from the view list's depth
/// and colour type.
void SetPaperAndInk(InterlaceJob& job, const ViewList& list);

/// The number an edit holds after `value` is written into it with the printf `format`
/// ("%.2f", "%f") and read back: the job takes its values from what the edits show.
double AsShownInEdit(double value, const char* format);

/// Width edit changed: the height follows vh x width / vw. Height edit changed:
/// the width follows vw x height / vh. No view: nothing follows.
void SetWidthCm(InterlaceJob& job, const ViewList& list, double widthCm);
void SetHeightCm(InterlaceJob& job, const ViewList& list, double heightCm);

/// Print resolution edit changed: P is taken and the angle edit gets the suggested
/// rotation angle for P and R (two decimals; 0 when P or R is 0).
void SetPrintResolution(InterlaceJob& job, double printResolution);

/// "Calculate": the print resolution edit gets R (six decimals), so P equals R and the
/// suggested angle becomes 0.
void CalculatePrintResolution(InterlaceJob& job);

} // namespace lenticor
