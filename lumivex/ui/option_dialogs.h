// SPDX-License-Identifier: MIT
// The small dialogs that the menu, Options, Process and the transparency dialogs open:
// "Alignment Mark Options" (158), "Separator Options" (162), "CMYK Color Selector"
// (151) and the RGB colour chooser with the program's 16 custom colours. Each takes a
// plain copy of what it edits and gives it back on OK; one call opens each:
//   MarkOptions marks = markOptionsOf(settings);
//   if (EditMarkOptions(parent, marks, settings.unit == kUnitCm, {})) storeMarkOptions(marks, settings);
#pragma once

#include "session/color_values.h"
#include "session/option_values.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace lumivex {

class ColorSwatch;
class MainWindow;

/// What "&Save as Default" of dialog 158 does with the values it shows.
using SaveMarkDefaults = std::function<void(const MarkOptions&)>;

/// Dialog 158 on `options` (sizes shown in cm when `centimetres`). "&Save as Default"
/// hands the values shown to `saveAsDefault` and the dialog stays open; it is hidden
/// when `saveAsDefault` is empty. True on OK, with `options` holding the choices.
bool EditMarkOptions(QWidget* parent, MarkOptions& options, bool centimetres,
                     const SaveMarkDefaults& saveAsDefault);

/// Dialog 162 on `options`. Its RGB colour chooser shows and keeps `customColors`. True
/// on OK, with `options` and `customColors` holding the choices; Cancel changes neither.
bool EditSeparatorOptions(QWidget* parent, SeparatorOptions& options, CustomColors customColors);

/// Dialog 151 on a packed CMYK colour (packCmyk). True on OK, with `cmyk` the choice.
bool EditCmykColor(QWidget* parent, std::uint32_t& cmyk);

/// The colour chooser on an RGB colour value, the 16 custom colours shown and editable.
/// True on OK, with `rgb` and `customColors` holding the choices; Cancel changes neither.
bool ChooseRgbColor(QWidget* parent, std::uint32_t& rgb, CustomColors customColors);

/// Registers the commands of `window` that open these dialogs directly:
/// "&Alignment Settings..." edits the mark options of the working copy, and its "&Save
/// as Default" stores them into the defaults copy.
void registerOptionDialogCommands(MainWindow& window);

/// Dialog 158.
class MarkOptionsDialog : public QDialog {
    Q_OBJECT
public:
    MarkOptionsDialog(QWidget* parent, const MarkOptions& options, bool centimetres,
                      SaveMarkDefaults saveAsDefault);
    /// The values the controls show.
    MarkOptions values() const;

private:
    void showBlackness(int percent);
    void showEnabled(bool enabled);

    SaveMarkDefaults saveAsDefault_;
    QAbstractButton* enabled_ = nullptr;
    std::array<QComboBox*, 4> sizes_{}; // by MarkSide
    std::array<QLabel*, 4> sizeLabels_{};
    QSlider* blackness_ = nullptr;
    QLabel* blacknessText_ = nullptr;
};

/// Dialog 162.
class SeparatorOptionsDialog : public QDialog {
    Q_OBJECT
public:
    SeparatorOptionsDialog(QWidget* parent, const SeparatorOptions& options, CustomColors customColors);
    SeparatorOptions values() const;
    /// The custom colours as the colour chooser left them.
    const std::array<std::uint32_t, kCustomColorCount>& customColors() const { return customColors_; }

private:
    void showColors();
    void showType();

    std::uint32_t rgb_;
    std::uint32_t cmyk_;
    std::array<std::uint32_t, kCustomColorCount> customColors_{};
    QSpinBox* ratio_ = nullptr;
    QLabel* ratioText_ = nullptr;
    QRadioButton* average_ = nullptr;
    QRadioButton* fixed_ = nullptr;
    QAbstractButton* chooseRgb_ = nullptr;
    QAbstractButton* chooseCmyk_ = nullptr;
    ColorSwatch* rgbSwatch_ = nullptr;
    ColorSwatch* cmykSwatch_ = nullptr;
};

/// Dialog 151.
class CmykColorDialog : public QDialog {
    Q_OBJECT
public:
    CmykColorDialog(QWidget* parent, std::uint32_t cmyk);
    /// The colour the controls show, packed.
    std::uint32_t value() const;

private:
    void showPreview();

    std::array<QSpinBox*, 4> inks_{}; // cyan, magenta, yellow, black
    ColorSwatch* preview_ = nullptr;
};

} // namespace lumivex
