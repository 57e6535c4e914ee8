// SPDX-License-Identifier: MIT
// RidgecalUi: everything the program logic needs from the person's side: the
// controls by their numbers, the modal dialogs, and the generation callbacks.
// Implemented by the Qt dialogs, by the headless form (--generate) and by the
// scripted fake of the tests.
#pragma once

#include "render/lpi_test.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ridgecal {

/// What a save-file dialog shows. It always asks before overwriting and wants an
/// existing folder.
struct SaveFileRequest {
    std::string title;      ///< "Save bitmap"
    std::string filterName; ///< "TIFF files"
    std::string patterns;   ///< "*.tif", or several separated by ';'
};

/// A colour as the settings keep it: R + 256 x G + 65536 x B.
using ColourValue = std::uint32_t;
inline constexpr ColourValue kWhiteValue = 16777215;
inline constexpr ColourValue kGreenValue = 9889280;
/// R + 256 x G + 65536 x B.
inline ColourValue ToColourValue(Rgb c) {
    return c.r + 256u * c.g + 65536u * c.b;
}
/// R from the low byte, G from the next, B from the third.
inline Rgb FromColourValue(ColourValue v) {
    return {static_cast<std::uint8_t>(v & 0xff), static_cast<std::uint8_t>((v >> 8) & 0xff),
            static_cast<std::uint8_t>((v >> 16) & 0xff)};
}

class RidgecalUi : public LpiTestCallbacks {
public:
    /// Text of an edit.
    virtual std::string editText(int control) const = 0;
    virtual void setEditText(int control, const std::string& text) = 0;
    /// Selected position of a list, -1 when nothing is selected.
    virtual int listPosition(int control) const = 0;
    virtual void setListPosition(int control, int position) = 0;
    /// State of a radio button; checking one clears the other of its pair.
    virtual bool isChecked(int control) const = 0;
    virtual void setChecked(int control, bool checked) = 0;
    /// Enables or disables a control (the Generate button).
    virtual void setControlEnabled(int control, bool enabled) = 0;
    /// Colour the colour button shows.
    virtual void setSwatchColour(int control, ColourValue colour) = 0;
    /// Shows picture `bitmap` (130 thin lines, 133 thick lines, ...) in `control`.
    virtual void showBitmap(int control, int bitmap) = 0;
    /// The chosen path, or nullopt when the dialog was cancelled.
    virtual std::optional<std::string> saveFile(const SaveFileRequest& request) = 0;
    /// The colour dialog, starting from black; nullopt when cancelled.
    virtual std::optional<ColourValue> chooseColour() = 0;
    /// Busy cursor on or off.
    virtual void setBusy(bool busy) = 0;
};

} // namespace ridgecal
