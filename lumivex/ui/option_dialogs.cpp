// SPDX-License-Identifier: MIT
#include "ui/option_dialogs.h"

#include "io/dialog_texts.h"
#include "io/language.h"
#include "session/control_ids.h"
#include "ui/color_swatch.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace lumivex {
namespace {

// Control 0 of a dialog holds its title (see nameDialog).
QString caption(int dialog, int control) {
    return qText(DialogText(dialog, control));
}

// Both the object name and the window title come from the dialog number, the title from its
// control 0.
void nameDialog(QDialog& dialog, int id) {
    dialog.setObjectName(dialogName(id));
    dialog.setWindowTitle(caption(id, 0));
}

// The label of `field`, its buddy; the field gets its control name and the label's
// words without the colon.
QLabel* labelFor(int dialog, int control, QWidget* field) {
    // The label takes the field's parent, so the field must already have one when this is called.
    auto* label = new QLabel(caption(dialog, control), field->parentWidget());
    label->setObjectName(QStringLiteral("lbl%1").arg(control));
    label->setBuddy(field);
    QString name = plainCaption(label->text());
    // A caption such as "Ratio:" names its field "Ratio".
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    numbered(field, control, name);
    return label;
}

// OK (the default button) and Cancel with the captions every dialog shares.
QDialogButtonBox* okCancelButtons(QDialog& dialog, int id) {
    auto* buttons = new QDialogButtonBox(&dialog);
    // In every dialog OK is control 1 and Cancel is control 2. Only the captions come from each
    // dialog's own texts.
    auto* ok = numberedButton(buttons->addButton(caption(id, 1), QDialogButtonBox::AcceptRole), 1);
    ok->setDefault(true);
    numberedButton(buttons->addButton(caption(id, 2), QDialogButtonBox::RejectRole), 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// A push button of a dialog that Enter never presses (Enter is OK).
QPushButton* sideButton(int dialog, int control, QWidget* parent) {
    auto* button = numberedButton(new QPushButton(caption(dialog, control), parent), control);
    // With autoDefault off, focusing this button does not make it the default, so Enter still
    // presses OK.
    button->setAutoDefault(false);
    return button;
}

// The swatch gets its control number and the plain caption of that control as its name.
ColorSwatch* swatch(int dialog, int control, QWidget* parent) {
    return numbered(new ColorSwatch(parent), control, plainCaption(caption(dialog, control)));
}

} // namespace

// --- Alignment Mark Options ----------------------------------------------------------

MarkOptionsDialog::MarkOptionsDialog(QWidget* parent, const MarkOptions& options, bool centimetres,
                                     SaveMarkDefaults saveAsDefault)
    : QDialog(parent), saveAsDefault_(std::move(saveAsDefault)) {
    using namespace ids::marks;
    nameDialog(*this, kDialog);
    enabled_ = numberedButton(new QCheckBox(caption(kDialog, kEnabled), this), kEnabled);
    enabled_->setChecked(options.enabled);

    // The four combos stand where their marks lie around the picture.
    struct Place {
        int control;
        MarkSide side;
        int row, column;
    };
    // Each label sits at `column` and its combo at column+1. Top and bottom take columns 2–3 and
    // left and right take 0–1 and 4–5, which forms a cross.
    constexpr Place places[] = {{kTop, kMarkTop, 0, 2},
                                {kLeft, kMarkLeft, 1, 0},
                                {kRight, kMarkRight, 1, 4},
                                {kBottom, kMarkBottom, 2, 2}};
    // Centimetres pick the other set of size lines. markSizeLine maps a stored size to a combo
    // row, and markSizeIndex (in values()) maps it back.
    const std::vector<std::string> lines = markSizeLines(centimetres);
    auto* cross = new QGridLayout;
    for (const Place& place : places) {
        auto* combo = new QComboBox(this);
        for (const std::string& line : lines)
            combo->addItem(qText(line));
        combo->setCurrentIndex(markSizeLine(options.sizes[place.side]));
        QLabel* label = labelFor(kDialog, place.control, combo);
        cross->addWidget(label, place.row, place.column, Qt::AlignRight);
        cross->addWidget(combo, place.row, place.column + 1);
        // values() and showEnabled() walk every index of sizes_ and sizeLabels_. Each entry must
        // therefore be set by this loop.
        sizes_[place.side] = combo;
        sizeLabels_[place.side] = label;
    }

    blackness_ = new QSlider(Qt::Horizontal, this);
    blackness_->setRange(kMinBlackness, kMaxBlackness);
    blackness_->setTickInterval(kBlacknessTick);
    blackness_->setTickPosition(QSlider::TicksBelow);
    blackness_->setValue(options.blackness);
    blacknessText_ = numbered(new QLabel(this), kBlacknessText);
    // The text label keeps at least the width of "100%", so the slider does not shift as the
    // percentage text changes width.
    blacknessText_->setMinimumWidth(blacknessText_->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    auto* black = new QHBoxLayout;
    black->addWidget(labelFor(kDialog, kBlackness, blackness_));
    black->addWidget(blackness_, 1);
    black->addWidget(blacknessText_);

    auto* saveDefault = sideButton(kDialog, kSaveAsDefault, this);
    // With no save function the button is hidden. The clicked handler below therefore never calls
    // an empty SaveMarkDefaults.
    saveDefault->setVisible(static_cast<bool>(saveAsDefault_));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(saveDefault);
    bottom->addStretch(1);
    bottom->addWidget(okCancelButtons(*this, kDialog));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(enabled_);
    layout->addLayout(cross);
    layout->addSpacing(8);
    layout->addLayout(black);
    layout->addLayout(bottom);

    connect(enabled_, &QAbstractButton::toggled, this, [this](bool on) { showEnabled(on); });
    connect(blackness_, &QSlider::valueChanged, this, [this](int percent) { showBlackness(percent); });
    // The values passed are the ones shown at the moment of the click. They are saved at once,
    // even if the dialog is later cancelled.
    connect(saveDefault, &QPushButton::clicked, this, [this] { saveAsDefault_(values()); });
    // The signals were connected after the initial values were set, so the enabled state and the
    // percentage text are shown here once by hand.
    showEnabled(options.enabled);
    showBlackness(blackness_->value());
}

MarkOptions MarkOptionsDialog::values() const {
    MarkOptions options;
    options.enabled = enabled_->isChecked();
    for (std::size_t side = 0; side < sizes_.size(); ++side)
        options.sizes[side] = markSizeIndex(sizes_[side]->currentIndex());
    options.blackness = blackness_->value();
    return options;
}

void MarkOptionsDialog::showBlackness(int percent) {
    blacknessText_->setText(qText(blacknessText(percent)));
}

void MarkOptionsDialog::showEnabled(bool enabled) {
    for (std::size_t side = 0; side < sizes_.size(); ++side) {
        sizes_[side]->setEnabled(enabled);
        sizeLabels_[side]->setEnabled(enabled);
    }
}

bool EditMarkOptions(QWidget* parent, MarkOptions& options, bool centimetres,
                     const SaveMarkDefaults& saveAsDefault) {
    // `options` is replaced only when the dialog is accepted.
    MarkOptionsDialog dialog(parent, options, centimetres, saveAsDefault);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.values();
    return true;
}

// --- Separator Options ---------------------------------------------------------------

SeparatorOptionsDialog::SeparatorOptionsDialog(QWidget* parent, const SeparatorOptions& options,
                                               CustomColors customColors)
    : QDialog(parent), rgb_(options.rgb), cmyk_(options.cmyk) {
    using namespace ids::separators;
    nameDialog(*this, kDialog);
    // The dialog works on its own copy of the custom colours. They reach `customColors` only in
    // EditSeparatorOptions, after OK.
    std::copy(customColors.begin(), customColors.end(), customColors_.begin());

    ratio_ = new QSpinBox(this);
    ratio_->setRange(kMinSeparatorRatio, kMaxSeparatorRatio);
    ratio_->setValue(options.ratio);
    ratioText_ = numbered(new QLabel(this), kRatioText);
    auto* ratioLine = new QHBoxLayout;
    ratioLine->addWidget(labelFor(kDialog, kRatio, ratio_));
    ratioLine->addWidget(ratio_);
    ratioLine->addWidget(ratioText_, 1);

    auto* group = new QGroupBox(caption(kDialog, kIdSeparatorsGroup), this);
    group->setObjectName(QStringLiteral("grp%1").arg(kIdSeparatorsGroup));
    average_ = numberedButton(new QRadioButton(caption(kDialog, kAverageAdjacent), group), kAverageAdjacent);
    fixed_ = numberedButton(new QRadioButton(caption(kDialog, kFixedColor), group), kFixedColor);
    (options.averageAdjacent ? average_ : fixed_)->setChecked(true);
    chooseRgb_ = sideButton(kDialog, kChooseRgb, group);
    chooseCmyk_ = sideButton(kDialog, kChooseCmyk, group);
    rgbSwatch_ = swatch(kDialog, kRgbSwatch, group);
    cmykSwatch_ = swatch(kDialog, kIdCmykSwatch, group);
    auto* colors = new QGridLayout;
    // The left margin of 24 indents the colour rows under the two radio buttons.
    colors->setContentsMargins(24, 0, 0, 0);
    colors->addWidget(chooseRgb_, 0, 0);
    colors->addWidget(rgbSwatch_, 0, 1);
    colors->addWidget(chooseCmyk_, 1, 0);
    colors->addWidget(cmykSwatch_, 1, 1);
    colors->setColumnStretch(2, 1);
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(average_);
    inGroup->addWidget(fixed_);
    inGroup->addLayout(colors);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ratioLine);
    layout->addWidget(group);
    layout->addWidget(okCancelButtons(*this, kDialog));

    // The text beside the ratio follows every change of the spin box.
    connect(ratio_, &QSpinBox::valueChanged, this,
            [this](int ratio) { ratioText_->setText(qText(separatorRatioText(ratio))); });
    // The two radio buttons are exclusive within the group, so fixed_ toggles whichever one is
    // chosen and one connection covers both.
    connect(fixed_, &QAbstractButton::toggled, this, [this] { showType(); });
    connect(chooseRgb_, &QAbstractButton::clicked, this, [this] {
        // rgb_ and cmyk_ change only when a chooser is accepted. They are kept and returned by
        // values() even while "average adjacent" is chosen.
        if (ChooseRgbColor(this, rgb_, customColors_)) showColors();
    });
    connect(chooseCmyk_, &QAbstractButton::clicked, this, [this] {
        if (EditCmykColor(this, cmyk_)) showColors();
    });
    // These lines set the initial display that the connected signals would otherwise show only
    // after a change.
    ratioText_->setText(qText(separatorRatioText(ratio_->value())));
    showColors();
    showType();
}

SeparatorOptions SeparatorOptionsDialog::values() const {
    // The values are listed in the member order of SeparatorOptions: ratio, averageAdjacent, rgb,
    // cmyk.
    return {ratio_->value(), average_->isChecked(), rgb_, cmyk_};
}

void SeparatorOptionsDialog::showColors() {
    rgbSwatch_->setColor(qColorOfRgb(rgb_));
    // The CMYK swatch shows the ink colour as cmykOnScreen renders it. The colour is unpacked,
    // converted to screen RGB and packed again.
    cmykSwatch_->setColor(qColorOfRgb(packRgb(cmykOnScreen(unpackCmyk(cmyk_)))));
}

void SeparatorOptionsDialog::showType() {
    // The colours are those of the fixed-colour type only.
    const bool fixed = fixed_->isChecked();
    // Buttons and swatches are disabled together, so no colour can be chosen while "average
    // adjacent" is on.
    for (QWidget* control : std::initializer_list<QWidget*>{chooseRgb_, chooseCmyk_, rgbSwatch_, cmykSwatch_})
        control->setEnabled(fixed);
}

bool EditSeparatorOptions(QWidget* parent, SeparatorOptions& options, CustomColors customColors) {
    SeparatorOptionsDialog dialog(parent, options, customColors);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.values();
    // Custom colours changed in the RGB chooser are written back only when the separator dialog
    // closes with OK. A Cancel here drops them even if that chooser was accepted.
    std::copy(dialog.customColors().begin(), dialog.customColors().end(), customColors.begin());
    return true;
}

// --- CMYK Color Selector -------------------------------------------------------------

namespace {

struct Ink {
    int control;
    // A pointer to a CmykColor member lets one loop read and write each ink.
    int CmykColor::*part;
};
// This order sets the order of the form rows and the index of each spin box in inks_. value()
// reads kInks[i] for each i of inks_, so inks_ must have no more entries than kInks.
constexpr Ink kInks[] = {{ids::cmyk::kCyan, &CmykColor::cyan},
                         {ids::cmyk::kMagenta, &CmykColor::magenta},
                         {ids::cmyk::kYellow, &CmykColor::yellow},
                         {ids::cmyk::kBlack, &CmykColor::black}};

} // namespace

CmykColorDialog::CmykColorDialog(QWidget* parent, std::uint32_t cmyk) : QDialog(parent) {
    using namespace ids::cmyk;
    nameDialog(*this, kDialog);
    const CmykColor color = unpackCmyk(cmyk);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < inks_.size(); ++i) {
        auto* ink = new QSpinBox(this);
        // Each ink runs from 0 to 255.
        ink->setRange(0, 255);
        ink->setValue(color.*kInks[i].part);
        form->addRow(labelFor(kDialog, kInks[i].control, ink), ink);
        // Any change to an ink rebuilds the preview from all the spin boxes through value().
        connect(ink, &QSpinBox::valueChanged, this, [this] { showPreview(); });
        inks_[i] = ink;
    }
    preview_ = swatch(kDialog, kIdColorPreview, this);
    preview_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form->addRow(preview_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(*this, kDialog));
    showPreview();
}

std::uint32_t CmykColorDialog::value() const {
    CmykColor color;
    // Each loop pass writes one ink through its member pointer. The packed value is built only
    // from the spin boxes.
    for (std::size_t i = 0; i < inks_.size(); ++i)
        color.*kInks[i].part = inks_[i]->value();
    return packCmyk(color);
}

void CmykColorDialog::showPreview() {
    // The preview uses the same CMYK-to-screen conversion as the separator dialog's CMYK swatch.
    preview_->setColor(qColorOfRgb(packRgb(cmykOnScreen(unpackCmyk(value())))));
}

bool EditCmykColor(QWidget* parent, std::uint32_t& cmyk) {
    CmykColorDialog dialog(parent, cmyk);
    if (dialog.exec() != QDialog::Accepted) return false;
    cmyk = dialog.value();
    return true;
}

// --- the colour chooser ----------------------------------------------------------------

bool ChooseRgbColor(QWidget* parent, std::uint32_t& rgb, CustomColors customColors) {
    // Qt keeps one set of custom colours for every chooser: they are set from the
    // caller's each time, so a cancelled chooser leaves nothing behind.
    for (std::size_t i = 0; i < customColors.size(); ++i)
        QColorDialog::setCustomColor(static_cast<int>(i), qColorOfRgb(customColors[i]));
    // The chooser starts on the caller's colour. `rgb` is replaced only when it is accepted.
    QColorDialog dialog(qColorOfRgb(rgb), parent);
    dialog.setObjectName(QStringLiteral("colorChooser"));
    // Qt's own chooser: a desktop's chooser would not show the program's custom colours.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    // rgbValueOf turns the chosen QColor back into the packed form that qColorOfRgb reads.
    rgb = rgbValueOf(dialog.selectedColor());
    for (std::size_t i = 0; i < customColors.size(); ++i)
        customColors[i] = rgbValueOf(QColorDialog::customColor(static_cast<int>(i)));
    return true;
}

// --- commands of the main window --------------------------------------------------------

void registerOptionDialogCommands(MainWindow& window) {
    // This edits the session's working settings. The dialog's "Save as Default" writes the shown
    // options straight into session.defaults, whatever the dialog's outcome.
    window.setCommandHandler(ids::kAlignmentSettings, [&window] {
        Session& session = window.model().session();
        MarkOptions options = markOptionsOf(session.working);
        const bool centimetres = session.working.unit == kUnitCm;
        const auto saveAsDefault = [&session](const MarkOptions& shown) {
            storeMarkOptions(shown, session.defaults);
        };
        // The working settings change only when the dialog is accepted.
        if (EditMarkOptions(&window, options, centimetres, saveAsDefault))
            storeMarkOptions(options, session.working);
    });
}

} // namespace lumivex
