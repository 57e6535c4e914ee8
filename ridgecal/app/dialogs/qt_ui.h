// SPDX-License-Identifier: MIT
// QtRidgecalUi: the UI service over a Qt dialog. Controls are found by their
// objectName "ctl<number>"; messages, the file and colour dialogs are the standard Qt
// ones (tests override them with scripted answers).
#pragma once

#include "ui_service.h"
#include "widgets.h"

#include <QElapsedTimer>
#include <QWidget>

namespace ridgecal {

class QtRidgecalUi : public RidgecalUi {
public:
    /// The service over `dialog`, whose controls carry their numbers as object names.
    explicit QtRidgecalUi(QWidget* dialog);

    std::string editText(int control) const override;
    void setEditText(int control, const std::string& text) override;
    int listPosition(int control) const override;
    void setListPosition(int control, int position) override;
    bool isChecked(int control) const override;
    void setChecked(int control, bool checked) override;
    void setControlEnabled(int control, bool enabled) override;
    void setSwatchColour(int control, ColourValue colour) override;
    void showBitmap(int control, int bitmap) override;
    std::optional<std::string> saveFile(const SaveFileRequest& request) override;
    std::optional<ColourValue> chooseColour() override;
    void setBusy(bool busy) override;

    void message(const std::string& text) override;
    void setProgressRange(int lowest, int highest, int step) override;
    void status(const std::string& text) override;
    /// Handles pending window events, at most every few milliseconds: calling the event
    /// loop for every one of tens of thousands of columns would cost more than the drawing.
    void pump() override;
    void progressStep() override;
    void setProgressPosition(int position) override;
    int displayDpiY() const override;

protected:
    QWidget* dialog() const { return dialog_; }
    template <class Widget> Widget* control(int id) const {
        return dialog_->findChild<Widget*>(ControlName(id));
    }

private:
    QWidget* dialog_;
    int progressStep_ = 1;
    QElapsedTimer sincePump_;
};

} // namespace ridgecal
