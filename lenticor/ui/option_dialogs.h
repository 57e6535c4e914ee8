// SPDX-License-Identifier: MIT
// The option dialogs the main window opens: alignment marks (`CMarksDlg`, 135), the
// arrangement of copies (`CArrangementDlg`, 139), the 3D settings (`CThreeDDlg`, 151),
// the flip settings (`CFlipDlg`, 152) and the blank colour (`CBlankDlg`, 162, with its
// swatch `CColourView`). Each works on a copy of the options held by its model (see
// session/option_dialogs.h): the person's changes go to the model and the controls
// show what it says (signals blocked while they are set). The openers hand the result
// back to the main window's model, which recomputes the canvas after OK or Cancel.
#pragma once

#include "session/main_dialog.h"

#include <QDialog>
#include <QFrame>

#include <array>
#include <functional>
#include <map>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace lenticor {

/// "Alignment marks settings": the four sizes, the three mark types beside their
/// patterns, and picture 138 (a picture framed by marks of the checked type).
class CMarksDlg : public QDialog {
    Q_OBJECT
public:
    CMarksDlg(MarksDialog& values, QWidget* parent = nullptr);

private:
    void showValues();

    MarksDialog& values_;
    std::map<int, QLineEdit*> edits_;
    std::array<QRadioButton*, 3> types_{};
    QLabel* picture_ = nullptr;
};

/// "Arrangement": copies across and down, and picture 141. OK asks `confirm`, which
/// stores the numbers or refuses them (the dialog stays open).
class CArrangementDlg : public QDialog {
    Q_OBJECT
public:
    CArrangementDlg(ArrangementDialog& values, std::function<bool()> confirm, QWidget* parent = nullptr);
    void accept() override;

private:
    ArrangementDialog& values_;
    std::function<bool()> confirm_;
};

/// "3D image": parallax correction, and the exposure as slider 1024 (0 to 200) and
/// edit 1025; the box disables the slider, the edit and label 1068.
class CThreeDDlg : public QDialog {
    Q_OBJECT
public:
    CThreeDDlg(ThreeDSettingsDialog& values, QWidget* parent = nullptr);

private:
    void showValues();

    ThreeDSettingsDialog& values_;
    QCheckBox* parallax_ = nullptr;
    QSlider* slider_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QLabel* label_ = nullptr;
};

/// "Flip image": intensity correction and its level, "Set the blank colour..." (which
/// runs `setBlankColour`), horizontal orientation, mirror strips, parallax correction.
class CFlipDlg : public QDialog {
    Q_OBJECT
public:
    CFlipDlg(FlipSettingsDialog& values, std::function<void(QWidget*)> setBlankColour,
             QWidget* parent = nullptr);
};

/// The swatch of the blank colour: its whole client area in one colour, inside a
/// sunken edge (a white swatch would not show on the dialog otherwise).
class CColourView : public QFrame {
    Q_OBJECT
public:
    explicit CColourView(QWidget* parent = nullptr);
    void setColour(int red, int green, int blue);
    QColor colour() const { return colour_; }
    QSize sizeHint() const override { return QSize(96, 72).grownBy(contentsMargins()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_{255, 255, 255};
};

/// "Set the blank colour": a slider (0 to 255) and a digits-only edit per channel, and
/// the swatch.
class CBlankDlg : public QDialog {
    Q_OBJECT
public:
    CBlankDlg(BlankColourDialog& values, QWidget* parent = nullptr);

private:
    void showValues();

    BlankColourDialog& values_;
    std::array<QSlider*, 3> sliders_{};
    std::array<QLineEdit*, 3> edits_{};
    CColourView* swatch_ = nullptr;
};

/// The openers of the main window's buttons "Marks size...", "Nesting..." and
/// "Settings..." (3D or flip by the mode).
void OpenMarksDialog(QWidget* parent, MainDialogModel& model);
void OpenArrangementDialog(QWidget* parent, MainDialogModel& model);
void OpenThreeDSettingsDialog(QWidget* parent, MainDialogModel& model);
void OpenFlipSettingsDialog(QWidget* parent, MainDialogModel& model);

} // namespace lenticor
