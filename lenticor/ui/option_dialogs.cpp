// SPDX-License-Identifier: MIT
// The marks, arrangement, 3D, flip and blank-colour dialogs and their openers.
#include "ui/option_dialogs.h"

#include "session/control_ids.h"
#include "session/dialog_pictures.h"
#include "session/dialog_texts.h"
#include "ui/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace lenticor {
namespace {

// Model texts are std::string; QString::fromStdString reads them as UTF-8.
QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Screen pixels per pixel of the dialogs' pictures.
constexpr int kPictureScale = 2;

// A dialog's title and name; the layout keeps it at the size its controls need.
void prepareDialog(QDialog* dialog, int dialogId, QLayout* layout) {
    dialog->setObjectName(DialogName(dialogId));
    dialog->setWindowTitle(Caption(dialogId, 0));
    // The layout must already be installed on `dialog` (each caller creates it with the dialog as
    // parent) and filled, so this runs last in every constructor; the person cannot resize the
    // dialog afterwards.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// A numeric edit of `dialog` named by its number; its text goes to `edited` as the person types.
template <class Edited>
QLineEdit* numberEdit(QDialog* dialog, int id, Edited edited, bool digitsOnly = false) {
    // The `digitsOnly` flag is handed to CMiEdit unchanged; only the blank-colour channel edits
    // pass true.
    auto* edit = Numbered(new CMiEdit(dialog, digitsOnly), id);
    // Fits a short number; the blank-colour dialog narrows its edits further, to 50.
    edit->setMaximumWidth(90);
    // textChanged fires on every change to the text, including ones the program makes, not only
    // typing. `edited` is copied into the lambda so it outlives this call, and with `dialog` as
    // the context the connection ends when the dialog is destroyed.
    QObject::connect(edit, &QLineEdit::textChanged, dialog,
                     [edited](const QString& text) { edited(text.toStdString()); });
    return edit;
}

// A picture of the program's drawing, named by its picture number.
QLabel* pictureLabel(QDialog* dialog, int dialogId, int pictureId, const RgbPicture& picture) {
    // Each picture pixel is drawn as a 2 x 2 block (kPictureScale). The caption becomes the
    // accessible name because the label shows no text.
    auto* label = Numbered(new QLabel(dialog), pictureId);
    label->setPixmap(PicturePixmap(picture, kPictureScale));
    label->setAccessibleName(Caption(dialogId, pictureId));
    return label;
}

// A check box of `dialog` with the table's caption.
QCheckBox* checkBox(QDialog* dialog, int dialogId, int id, bool checked) {
    // The box starts in the state the model gives; callers wire its clicks themselves.
    auto* box = Numbered(new QCheckBox(Caption(dialogId, id), dialog), id);
    box->setChecked(checked);
    return box;
}

} // namespace

// ---- CMarksDlg ------------------------------------------------------------------------

CMarksDlg::CMarksDlg(MarksDialog& values, QWidget* parent) : QDialog(parent), values_(values) {
    constexpr int kDialog = ids::kMarksDialog;
    auto* sizes = new QGridLayout;
    int row = 0;
    // Each edit's lambda captures its own `id`, so one callback shape reports all four sizes to
    // values_. Row n of the grid holds the caption in column 0 and the edit in column 1.
    for (int id : {ids::kTopMarkEdit, ids::kBottomMarkEdit, ids::kLeftMarkEdit, ids::kRightMarkEdit}) {
        QLineEdit* edit =
            numberEdit(this, id, [this, id](const std::string& text) { values_.edited(id, text); });
        // Kept by id so showValues can refill every edit from values_.text(id).
        edits_[id] = edit;
        sizes->addWidget(BuddyLabel(Caption(kDialog, id), edit, this), row, 0);
        sizes->addWidget(edit, row++, 1);
    }

    auto* typeList = new QVBoxLayout;
    typeList->addWidget(new QLabel(Caption(kDialog, text_ids::kMarkTypeCaption), this));
    auto* typeGroup = new QButtonGroup(this);
    // Radio numbers run kMarkTypeRadio, +1, +2, and the button-group id equals the mark type (0 to
    // 2), so idClicked can hand the type straight to setMarkType.
    for (int type = 0; type < 3; ++type) {
        const int id = ids::kMarkTypeRadio + type;
        // A radio button without text beside its pattern: the pattern is its icon.
        auto* radio = Numbered(new QRadioButton(this), id);
        const QPixmap pattern = PicturePixmap(MarkPatternPicture(type, 8, 12), kPictureScale);
        radio->setIcon(pattern);
        radio->setIconSize(pattern.size());
        radio->setAccessibleName(Caption(kDialog, id));
        radio->setToolTip(radio->accessibleName());
        typeGroup->addButton(radio, type);
        typeList->addWidget(radio);
        // types_ is indexed by mark type, matching the group ids above.
        types_[static_cast<std::size_t>(type)] = radio;
    }
    // After a type change the whole dialog is shown again, because both the checked radio and the
    // framed picture depend on the type.
    connect(typeGroup, &QButtonGroup::idClicked, this, [this](int type) {
        values_.setMarkType(type);
        showValues();
    });

    picture_ =
        pictureLabel(this, kDialog, ids::kFramedPicture, FramedCopiesPicture(1, 1, values_.markType()));
    auto* top = new QHBoxLayout;
    top->addLayout(sizes);
    top->addSpacing(12);
    top->addWidget(picture_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(typeList);
    layout->addWidget(OkCancelButtons(this, kDialog, true));
    prepareDialog(this, kDialog, layout);
    // The edits get their first text here, not in the loop above.
    showValues();
}

// Sets each edit to the model's text, checks only the radio whose type equals markType(), and
// rebuilds the framed picture for that type. It runs after construction and after a type click;
// typing in an edit only calls values_.edited, so it never rewrites an edit while the person
// types.
void CMarksDlg::showValues() {
    for (const auto& [id, edit] : edits_)
        ShowText(edit, fromUtf8(values_.text(id)));
    for (int type = 0; type < 3; ++type)
        ShowChecked(types_[static_cast<std::size_t>(type)], values_.markType() == type);
    picture_->setPixmap(PicturePixmap(FramedCopiesPicture(1, 1, values_.markType()), kPictureScale));
}

// ---- CArrangementDlg ------------------------------------------------------------------

CArrangementDlg::CArrangementDlg(ArrangementDialog& values, std::function<bool()> confirm, QWidget* parent)
    : QDialog(parent), values_(values), confirm_(std::move(confirm)) {
    constexpr int kDialog = ids::kArrangementDialog;
    auto* counts = new QGridLayout;
    int row = 0;
    // Unlike the marks dialog, the edits are filled once here and never refreshed: typed text goes
    // to values_ and stays as typed.
    for (int id : {ids::kCopiesAcrossEdit, ids::kCopiesDownEdit}) {
        QLineEdit* edit =
            numberEdit(this, id, [this, id](const std::string& text) { values_.edited(id, text); });
        ShowText(edit, fromUtf8(values_.text(id)));
        counts->addWidget(BuddyLabel(Caption(kDialog, id), edit, this), row, 0);
        counts->addWidget(edit, row++, 1);
    }
    // The empty row after the two edits takes any extra height, so the edits stay at the top
    // beside the picture.
    counts->setRowStretch(row, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(counts);
    top->addSpacing(12);
    // This picture is fixed: it is built once with the constants 2, 3 and 0 and does not follow
    // the edits.
    top->addWidget(pictureLabel(this, kDialog, ids::kCopiesPicture, FramedCopiesPicture(2, 3, 0)));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(OkCancelButtons(this, kDialog, true));
    prepareDialog(this, kDialog, layout);
}

// OK and Enter arrive here; Cancel does not. Without a `confirm` the dialog simply closes.
// Otherwise it closes only when `confirm` returns true, so refused numbers keep the dialog open
// with the text as typed.
void CArrangementDlg::accept() {
    if (!confirm_ || confirm_()) QDialog::accept();
}

// ---- CThreeDDlg -----------------------------------------------------------------------

CThreeDDlg::CThreeDDlg(ThreeDSettingsDialog& values, QWidget* parent) : QDialog(parent), values_(values) {
    constexpr int kDialog = ids::kThreeDSettingsDialog;
    parallax_ = checkBox(this, kDialog, ids::kThreeDParallaxCheck, values_.parallaxCorrection());
    // clicked is emitted only by the person's action, not by setChecked, so showing the model's
    // value does not re-enter this handler.
    connect(parallax_, &QCheckBox::clicked, this, [this](bool checked) {
        values_.setParallaxCorrection(checked);
        showValues();
    });
    slider_ = Numbered(new QSlider(Qt::Horizontal, this), ids::kExposureSlider);
    slider_->setAccessibleName(Caption(kDialog, ids::kExposureSlider));
    // The range before the wiring: setRange clamps and would report a move.
    slider_->setRange(0, ThreeDSettingsDialog::kSliderMaximum);
    // A page step moves 10 positions of the 0 to kSliderMaximum range.
    slider_->setPageStep(10);
    slider_->setMinimumWidth(200);
    // A move goes to the model first; showValues then writes the model's exposure text into the
    // edit.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        values_.sliderMoved(position);
        showValues();
    });
    // Typing is sent to the model, and showValues then sets the slider to the model's position and
    // the edit to the model's exposure text.
    edit_ = numberEdit(this, ids::kExposureEdit, [this](const std::string& text) {
        values_.exposureEdited(text);
        showValues();
    });
    // Kept in label_ so the caption can be disabled together with the slider and the edit.
    label_ = Numbered(BuddyLabel(Caption(kDialog, ids::kExposureLabel), edit_, this), ids::kExposureLabel);

    auto* exposure = new QHBoxLayout;
    exposure->addWidget(label_);
    exposure->addWidget(slider_, 1);
    exposure->addWidget(edit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(parallax_);
    layout->addLayout(exposure);
    layout->addWidget(OkCancelButtons(this, kDialog, true));
    prepareDialog(this, kDialog, layout);
    showValues();
}

void CThreeDDlg::showValues() {
    ShowChecked(parallax_, values_.parallaxCorrection());
    ShowValue(slider_, values_.sliderPosition());
    ShowText(edit_, fromUtf8(values_.exposureText()));
    // One flag, exposureControlsEnabled(), enables or disables all three exposure controls
    // together; the casts only let the three pointers share one initializer list.
    for (QWidget* control :
         {static_cast<QWidget*>(slider_), static_cast<QWidget*>(edit_), static_cast<QWidget*>(label_)})
        control->setEnabled(values_.exposureControlsEnabled());
}

// ---- CFlipDlg -------------------------------------------------------------------------

CFlipDlg::CFlipDlg(FlipSettingsDialog& values, std::function<void(QWidget*)> setBlankColour, QWidget* parent)
    : QDialog(parent) {
    constexpr int kDialog = ids::kFlipSettingsDialog;
    // Binds a box's clicks straight into a field of `values` by reference, with no model call and
    // no redraw. `values` must outlive the dialog; the opener keeps its copy alive until exec()
    // has returned.
    const auto wire = [this](QCheckBox* box, bool& value) {
        connect(box, &QCheckBox::clicked, this, [&value](bool checked) { value = checked; });
        return box;
    };

    auto* intensity = new QGroupBox(Caption(kDialog, text_ids::kIntensityGroup), this);
    auto* levels = new QHBoxLayout;
    auto* levelGroup = new QButtonGroup(this);
    // The group id equals the level (0 to 3); a radio starts checked only if intensityLevel equals
    // its level, so an out-of-range level leaves none checked.
    for (int level = 0; level < 4; ++level) {
        const int id = ids::kIntensityLightRadio + level;
        auto* radio = Numbered(new QRadioButton(Caption(kDialog, id), intensity), id);
        radio->setChecked(values.intensityLevel == level);
        levelGroup->addButton(radio, level);
        levels->addWidget(radio);
    }
    // Writes the level straight into the copy; nothing else in this dialog depends on it.
    connect(levelGroup, &QButtonGroup::idClicked, this,
            [&values](int level) { values.intensityLevel = level; });
    auto* intensityLayout = new QVBoxLayout(intensity);
    intensityLayout->addWidget(
        wire(checkBox(this, kDialog, ids::kIntensityEnableCheck, values.intensityCorrection),
             values.intensityCorrection));
    intensityLayout->addLayout(levels);

    auto* blank = PlainButton(Caption(kDialog, ids::kBlankColourButton), ids::kBlankColourButton, this);
    // `setBlankColour` is copied into the lambda, and an empty function makes the button do
    // nothing. The flip dialog is handed over as the parent of the dialog it opens.
    connect(blank, &QPushButton::clicked, this, [this, setBlankColour] {
        if (setBlankColour) setBlankColour(this);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intensity);
    layout->addWidget(blank, 0, Qt::AlignLeft);
    layout->addWidget(
        wire(checkBox(this, kDialog, ids::kHorizontalOrientationCheck, values.horizontalOrientation),
             values.horizontalOrientation));
    layout->addWidget(
        wire(checkBox(this, kDialog, ids::kMirrorStripsCheck, values.mirrorStrips), values.mirrorStrips));
    layout->addWidget(wire(checkBox(this, kDialog, ids::kFlipParallaxCheck, values.parallaxCorrection),
                           values.parallaxCorrection));
    layout->addWidget(OkCancelButtons(this, kDialog, true));
    prepareDialog(this, kDialog, layout);
}

// ---- CColourView and CBlankDlg ----------------------------------------------------------

CColourView::CColourView(QWidget* parent) : QFrame(parent) {
    // With the fixed size policy, sizeHint (96 x 72 plus the frame's margins) is the swatch's
    // actual size.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// QColor takes each channel in 0 to 255. The swatch repaints only when the colour actually
// changes.
void CColourView::setColour(int red, int green, int blue) {
    const QColor colour(red, green, blue);
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void CColourView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills only the area inside the frame, then draws the sunken edge on top.
    painter.fillRect(contentsRect(), colour_);
    drawFrame(&painter);
}

CBlankDlg::CBlankDlg(BlankColourDialog& values, QWidget* parent) : QDialog(parent), values_(values) {
    constexpr int kDialog = ids::kBlankColourDialog;
    auto* channels = new QGridLayout;
    // Channel 0, 1 and 2 pick the controls kRedSlider + channel and kRedEdit + channel, and the
    // same index into sliders_ and edits_.
    for (int channel = 0; channel < 3; ++channel) {
        const auto index = static_cast<std::size_t>(channel);
        auto* slider = Numbered(new QSlider(Qt::Horizontal, this), ids::kRedSlider + channel);
        // The range is set before the valueChanged connection below, so clamping to it does not
        // reach the model.
        slider->setRange(0, 255);
        slider->setMinimumWidth(200);
        // A move tells the model the channel and position; showValues then refreshes the edits and
        // the swatch.
        connect(slider, &QSlider::valueChanged, this, [this, channel](int position) {
            values_.sliderMoved(channel, position);
            showValues();
        });
        QLineEdit* edit = numberEdit(
            this, ids::kRedEdit + channel,
            [this, channel](const std::string& text) {
                values_.edited(channel, text);
                showValues();
            },
            true);
        // Narrower than numberEdit's 90: a channel value has at most three digits.
        edit->setMaximumWidth(50);
        // The caption's buddy is the slider, so the edit gets its own accessible name from the
        // table.
        edit->setAccessibleName(Caption(kDialog, ids::kRedEdit + channel));
        channels->addWidget(BuddyLabel(Caption(kDialog, ids::kRedSlider + channel), slider, this), channel,
                            0);
        channels->addWidget(slider, channel, 1);
        channels->addWidget(edit, channel, 2);
        sliders_[index] = slider;
        edits_[index] = edit;
    }
    swatch_ = Numbered(new CColourView(this), ids::kColourSwatch);
    swatch_->setAccessibleName(Caption(kDialog, ids::kColourSwatch));
    auto* top = new QHBoxLayout;
    top->addLayout(channels);
    top->addSpacing(12);
    top->addWidget(swatch_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(OkCancelButtons(this, kDialog, true));
    prepareDialog(this, kDialog, layout);
    showValues();
}

// Each slider and edit shows the model's value and text for its channel, and the swatch mixes
// values 0, 1 and 2 as red, green and blue.
void CBlankDlg::showValues() {
    for (int channel = 0; channel < 3; ++channel) {
        const auto index = static_cast<std::size_t>(channel);
        ShowValue(sliders_[index], values_.value(channel));
        ShowText(edits_[index], fromUtf8(values_.text(channel)));
    }
    swatch_->setColour(values_.value(0), values_.value(1), values_.value(2));
}

// ---- Openers --------------------------------------------------------------------------

namespace {

// Shows `Dialog` on the model's copy `values` and hands the result to `close`, OK or Cancel.
template <class Dialog, class Values, class... Extra>
void runOptionDialog(QWidget* parent, MainDialogModel& model, Values values,
                     void (MainDialogModel::*close)(const Values&, bool), Extra&&... extra) {
    // `values` is taken by value, so the dialog edits this local copy; the model's own options
    // change only through `close`. The extra arguments go between the values and the parent, as
    // CFlipDlg's constructor expects.
    Dialog dialog(values, std::forward<Extra>(extra)..., parent);
    // exec() is modal. Every outcome reaches `close`: ok is true only for Accepted, and false for
    // Cancel, Esc or the close box.
    const bool ok = dialog.exec() == QDialog::Accepted;
    (model.*close)(values, ok);
}

} // namespace

void OpenMarksDialog(QWidget* parent, MainDialogModel& model) {
    runOptionDialog<CMarksDlg>(parent, model, model.marksDialog(), &MainDialogModel::closeMarksDialog);
}

// This does not use runOptionDialog, because OK must be checked by the model while the dialog is
// still open.
void OpenArrangementDialog(QWidget* parent, MainDialogModel& model) {
    ArrangementDialog values = model.arrangementDialog();
    // OK stores the numbers, or refuses them with a message and the dialog stays.
    CArrangementDlg dialog(
        values, [&] { return model.closeArrangementDialog(values, true); }, parent);
    // After an accepted run, confirm has already called closeArrangementDialog(values, true), so
    // only the other outcomes call it here with false.
    if (dialog.exec() != QDialog::Accepted) model.closeArrangementDialog(values, false);
}

void OpenThreeDSettingsDialog(QWidget* parent, MainDialogModel& model) {
    runOptionDialog<CThreeDDlg>(parent, model, model.threeDSettingsDialog(),
                                &MainDialogModel::closeThreeDSettingsDialog);
}

// The lambda holds `model` by reference; it can only run while the flip dialog is open, inside
// this call.
void OpenFlipSettingsDialog(QWidget* parent, MainDialogModel& model) {
    // The blank colour's OK is stored at once, whatever the flip dialog ends with.
    const auto setBlankColour = [&model](QWidget* over) {
        runOptionDialog<CBlankDlg>(over, model, model.blankColourDialog(),
                                   &MainDialogModel::closeBlankColourDialog);
    };
    // The flip dialog's `close` call comes after exec() returns, so any blank-colour dialog opened
    // from it has already been closed by then.
    runOptionDialog<CFlipDlg>(parent, model, model.flipSettingsDialog(),
                              &MainDialogModel::closeFlipSettingsDialog,
                              std::function<void(QWidget*)>(setBlankColour));
}

} // namespace lenticor
