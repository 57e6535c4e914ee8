// SPDX-License-Identifier: MIT
// Printing a picture at its physical size: the printed size in device pixels from
// lengths in inches, its place on the printable area, and the print itself through a
// PrinterDevice chosen in the print dialog. The picture is read row by row (a file one
// scanline at a time) and thinned to the printed pixels while it is read, so a
// gigabyte output never sits in memory twice.
#pragma once

#include "engine/run_result.h"
#include "io/printer_device.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace lumivex {

class ImageEntry;
class UiService;

/// Lengths of a print, in inches.
struct PrintLengths {
    double width = 0;
    double height = 0;
};

/// Where a picture printed `lengths` lands: its size is floor(width x dx + 0.4999) by
/// floor(height x dy + 0.4999) device pixels; it sits at the top-left corner of the
/// printable area, except along an axis where it is at least as large as the area:
/// there it is centred ((area - size) / 2, negative when both sides are cut). nullopt
/// when the resolution or a length is not positive, or the size is no printable size.
std::optional<DeviceRect> placeOnPrintableArea(PrintLengths lengths, DeviceResolution resolution,
                                               DeviceSize printable);

/// The lengths the output of `run` prints at: actualW and actualH plus the mark sizes
/// of their sides (none without alignment marks), converted to inches in cm units.
PrintLengths runPrintLengths(const RunSnapshot& run);

/// The name of a print document: "Grillex! Image" in barrier mode, else "Vexel! Image".
std::string printDocumentName(const SettingsRecord& settings);

/// A picture to print: one in memory, or a file read row by row.
struct PrintPicture {
    ImageEntry* inMemory = nullptr;
    std::filesystem::path file; ///< used when inMemory is null
};

/// How a print ended.
enum class PrintOutcome {
    Printed,    ///< the document went to the printer
    Cancelled,  ///< Cancel in the print dialog; nothing printed
    Unreadable, ///< the picture could not be read (message 26 shown); nothing printed
    Failed,     ///< the printer refused or the picture could not be placed (message 916 shown)
};

/// Bytes of converted rows sent to the printer at a time.
inline constexpr std::size_t kPrintBandBytes = std::size_t{16} << 20;

/// Prints `picture` at `lengths` under the document name `documentName`: the picture
/// is opened first, then the print dialog chooses the printer, and the picture's rows
/// are drawn band by band onto its place (placeOnPrintableArea). Pixels beyond the
/// printed size are skipped while reading (nearest sampling); 32-bit RGB prints without
/// its alpha, CMYK through the simple ink-to-light conversion. The page is ended, and
/// the document ended, or aborted when ending the page failed.
PrintOutcome printPicture(const PrintPicture& picture, PrintLengths lengths, const std::string& documentName,
                          UiService& ui, std::size_t bandBytes = kPrintBandBytes);

/// Print (button 1041, and the automatic Print after a run): the output of `result` at
/// the lengths of its run, from memory, or read back from the file the run wrote.
PrintOutcome printOutput(RunResult& result, UiService& ui);

} // namespace lumivex
