// SPDX-License-Identifier: MIT
// ControlTableUi: a RidgecalUi whose controls are plain values in tables. The
// headless form fills them from the settings file exactly as the dialog would and
// runs the same flow; the tests' scripted fake builds on it.
#pragma once

#include "ui_service.h"

#include <map>
#include <ostream>

namespace ridgecal {

class ControlTableUi : public RidgecalUi {
public:
    std::string editText(int control) const override;
    void setEditText(int control, const std::string& text) override { edits_[control] = text; }
    int listPosition(int control) const override;
    void setListPosition(int control, int position) override { lists_[control] = position; }
    bool isChecked(int control) const override;
    void setChecked(int control, bool checked) override;
    void setControlEnabled(int control, bool enabled) override { enabled_[control] = enabled; }
    /// Enabled unless disabled.
    bool isEnabled(int control) const;
    void setSwatchColour(int control, ColourValue colour) override { swatches_[control] = colour; }
    /// Colour last shown in a swatch, 0 before any.
    ColourValue swatchColour(int control) const;
    void showBitmap(int control, int bitmap) override { bitmaps_[control] = bitmap; }
    /// Picture number last shown in a control, 0 before any.
    int shownBitmap(int control) const;

    std::optional<std::string> saveFile(const SaveFileRequest&) override { return std::nullopt; }
    std::optional<ColourValue> chooseColour() override { return std::nullopt; }
    void setBusy(bool) override {}
    void message(const std::string&) override {}
    void setProgressRange(int, int, int) override {}
    void status(const std::string&) override {}
    void pump() override {}
    void progressStep() override {}
    void setProgressPosition(int) override {}

private:
    std::map<int, std::string> edits_;
    std::map<int, int> lists_;
    std::map<int, bool> checked_;
    std::map<int, bool> enabled_;
    std::map<int, ColourValue> swatches_;
    std::map<int, int> bitmaps_;
};

/// The headless form: messages go to a stream (standard error), one line each.
class HeadlessUi : public ControlTableUi {
public:
    explicit HeadlessUi(std::ostream& errors) : errors_(errors) {}
    void message(const std::string& text) override;
    /// Messages written so far.
    int messageCount() const { return messages_; }

private:
    std::ostream& errors_;
    int messages_ = 0;
};

} // namespace ridgecal
