// SPDX-License-Identifier: MIT
#include "ui/process_choice_dialogs.h"

#include "io/dialog_texts.h"
#include "io/file_information.h"
#include "io/image_entry.h"
#include "io/language.h"
#include "ui/color_swatch.h"
#include "ui/dib_image.h"
#include "ui/option_dialogs.h"
#include "ui/widgets.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lumivex {
namespace {

// Dialog and control numbers. They look up captions through DialogText and give controls their
// numbered names.
constexpr int kAspectDialog = 134;
constexpr int kBoostDialog = 153;
constexpr int kCropDialog = 199;
constexpr int kBoostList = 1143;
constexpr int kFirstThumbnail = 5401;
constexpr int kChooseColor = 1183;
constexpr int kFillSwatch = 1185;
// The longer side of a thumbnail box, and of the picture read for the thumbnails.
constexpr int kThumbnailBox = 150;
// loadPreview is asked for a picture fitting within twice the thumbnail box, 300 by 300.
constexpr int kPictureBox = 2 * kThumbnailBox;

QString caption(int dialog, int control) {
    return qText(DialogText(dialog, control));
}

void nameDialog(QDialog& dialog, int id) {
    dialog.setObjectName(dialogName(id));
    dialog.setWindowTitle(caption(id, 0));
}

// The dialog's explanatory text, caption kIdNote, wrapped to the dialog's width.
QLabel* note(QDialog& dialog, int id) {
    auto* label = new QLabel(caption(id, kIdNote), &dialog);
    label->setWordWrap(true);
    return label;
}

QPushButton* cancelButton(QDialog& dialog, int id) {
    auto* cancel = numberedButton(new QPushButton(caption(id, 2), &dialog), 2);
    // Not auto-default, so Enter never triggers Cancel just because it has focus.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return cancel;
}

} // namespace

// --- Files Have Different Aspect Ratios! ----------------------------------------------

std::optional<CropChoice> askAspectChoice(QWidget* parent, const AspectChoice& choice) {
    QDialog dialog(parent);
    nameDialog(dialog, kAspectDialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(note(dialog, kAspectDialog));
    // Stays empty until a choice button sets it. Every path to Accepted goes through such a
    // button.
    std::optional<CropChoice> chosen;
    const std::pair<int, CropChoice> buttons[] = {{1021, CropChoice::CropSame},
                                                  {1022, CropChoice::DistortOut},
                                                  {1029, CropChoice::DistortSelected},
                                                  {1023, CropChoice::QuickCrop}};
    bool first = true;
    for (const auto& [control, meaning] : buttons) {
        // Every way is shown; one that does not apply is disabled, never hidden.
        auto* button =
            numberedButton(new QPushButton(caption(kAspectDialog, control).trimmed(), &dialog), control);
        button->setEnabled(choice.allows(meaning));
        // Only the first button in the list, "CropSame", is the default.
        button->setDefault(first);
        first = false;
        // The structured binding is copied into its own capture, because C++17 lambdas cannot
        // capture structured bindings directly.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &chosen, meaning = meaning] {
            chosen = meaning;
            dialog.accept();
        });
        layout->addWidget(button);
    }
    layout->addWidget(cancelButton(dialog, kAspectDialog), 0, Qt::AlignRight);
    // Cancel, Escape or closing the window all give nullopt.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return chosen;
}

// --- Resolution Enhancement -----------------------------------------------------------

BoostDialog::BoostDialog(QWidget* parent, const BoostChoice& choice) : QDialog(parent) {
    nameDialog(*this, kBoostDialog);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note(*this, kBoostDialog));
    levels_ = new QListWidget(this);
    auto* label = new QLabel(caption(kBoostDialog, kBoostList), this);
    label->setBuddy(levels_);
    QString name = plainCaption(label->text());
    // A trailing colon is dropped from the list's accessible name, so "Level:" becomes "Level".
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    numbered(levels_, kBoostList, name);
    for (const std::string& line : choice.lines)
        levels_->addItem(qText(line));
    // The preselected line is clamped into the list. With 5 lines, 7 becomes 4 and -2 becomes 0.
    // With no lines, max(-1, 0) gives 0.
    levels_->setCurrentRow(std::clamp(choice.preselected, 0, std::max(levels_->count() - 1, 0)));
    levels_->setMinimumWidth(levels_->sizeHintForColumn(0) + 40);
    // A double click accepts with the clicked line, which is already current.
    connect(levels_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(label);
    layout->addWidget(levels_);

    auto* box = new QDialogButtonBox(this);
    numberedButton(box->addButton(caption(kBoostDialog, 1), QDialogButtonBox::AcceptRole), 1)
        ->setDefault(true);
    numberedButton(box->addButton(caption(kBoostDialog, 2), QDialogButtonBox::RejectRole), 2);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

int BoostDialog::line() const {
    return std::max(levels_->currentRow(), 0);
}

std::optional<int> askBoostLevel(QWidget* parent, const BoostChoice& choice) {
    BoostDialog dialog(parent, choice);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.line();
}

// --- Choose how to crop the image -----------------------------------------------------

CropThumbnail::CropThumbnail(QWidget* parent, const QImage& picture, const ThumbnailPlacement& placement,
                             double outputShape)
    : QAbstractButton(parent), picture_(picture), placement_(placement) {
    // The box has the output's shape, its longer side kThumbnailBox.
    const double shape = outputShape > 0 ? outputShape : 1;
    // Rounds a side length and keeps it between 8 and 150 pixels.
    const auto shorter = [](double length) {
        return std::clamp(static_cast<int>(std::lround(length)), 8, kThumbnailBox);
    };
    // A wide output (shape 2) gives a 150×75 box and a tall one (shape 0.5) gives 75×150. An
    // extreme shape of 100 would give 1.5, which is raised to 8.
    box_ = shape >= 1 ? QSize(kThumbnailBox, shorter(kThumbnailBox / shape))
                      : QSize(shorter(kThumbnailBox * shape), kThumbnailBox);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void CropThumbnail::setFillColor(const QColor& color) {
    fill_ = color;
    update();
}

QSize CropThumbnail::sizeHint() const {
    // A 3-pixel margin on each side leaves room for the highlight frame around the box.
    return box_ + QSize(6, 6);
}

void CropThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    const QRect box(QPoint(3, 3), box_);
    painter.fillRect(box, fill_);
    if (!picture_.isNull()) {
        painter.save();
        painter.setClipRect(box);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The placement is in fractions of the box. For example, left 0.1 and width 0.8 in a
        // 150-wide box draw the picture from x = 3 + 15 with a width of 120. The clip cuts off any
        // part placed outside the box.
        const QRectF placed(box.x() + placement_.left * box_.width(),
                            box.y() + placement_.top * box_.height(), placement_.width * box_.width(),
                            placement_.height * box_.height());
        painter.drawImage(placed, picture_);
        painter.restore();
    }
    // Focus, hover or a press draws a 3-pixel highlight, inset by one pixel so the wide pen stays
    // inside the widget.
    const bool marked = hasFocus() || underMouse() || isDown();
    painter.setPen(QPen(marked ? palette().highlight().color() : palette().mid().color(), marked ? 3 : 1));
    painter.drawRect(marked ? frame.adjusted(1, 1, -1, -1) : frame);
}

CropChoiceDialog::CropChoiceDialog(QWidget* parent, const CropPicture& crop, const QImage& picture)
    : QDialog(parent) {
    nameDialog(*this, kCropDialog);
    // Until a thumbnail is clicked, choice 0 is kept together with the crop's own fill and custom
    // colours.
    pick_ = CropPick{0, crop.fillColor, crop.customColors};
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note(*this, kCropDialog));
    auto* name = new QLabel(qText(crop.name), this);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(name);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        const int id = kFirstThumbnail + i;
        auto* thumbnail = numbered(
            new CropThumbnail(this, picture, crop.placements[static_cast<std::size_t>(i)], crop.outputShape),
            id, caption(kCropDialog, id));
        thumbnail->setToolTip(thumbnail->accessibleName());
        connect(thumbnail, &QAbstractButton::clicked, this, [this, i] {
            pick_.choice = i;
            accept();
        });
        thumbnails_[static_cast<std::size_t>(i)] = thumbnail;
        // The six thumbnails form two rows of three: i / 3 picks the row and i % 3 the column.
        grid->addWidget(thumbnail, i / 3, i % 3, Qt::AlignCenter);
    }
    layout->addLayout(grid);

    auto* bottom = new QHBoxLayout;
    auto* choose = numberedButton(new QPushButton(caption(kCropDialog, kChooseColor), this), kChooseColor);
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, [this] { chooseColor(); });
    swatch_ = numbered(new ColorSwatch(this), kFillSwatch, plainCaption(caption(kCropDialog, kFillSwatch)));
    bottom->addWidget(choose);
    bottom->addWidget(swatch_);
    bottom->addStretch(1);
    bottom->addWidget(cancelButton(*this, kCropDialog));
    layout->addLayout(bottom);
    // Needed once at the start: fill_ is a default QColor until setFillColor paints each
    // thumbnail's background.
    showFill();
}

void CropChoiceDialog::chooseColor() {
    // The chooser works on a local copy, so Cancel leaves pick_ and the thumbnails unchanged.
    std::uint32_t fill = pick_.fillColor;
    if (!ChooseRgbColor(this, fill, CustomColors(pick_.customColors))) return;
    pick_.fillColor = fill;
    showFill();
}

void CropChoiceDialog::showFill() {
    const QColor fill = qColorOfRgb(pick_.fillColor);
    swatch_->setColor(fill);
    for (CropThumbnail* thumbnail : thumbnails_)
        thumbnail->setFillColor(fill);
}

std::optional<CropPick> askCropChoice(QWidget* parent, const CropPicture& picture, UiService& ui) {
    ImageEntry preview;
    QImage shown;
    // If the preview cannot be loaded, shown stays a null QImage and the thumbnails draw only the
    // fill colour.
    if (loadPreview(picture.name, ThumbnailMode::Thumbnail, kPictureBox, kPictureBox, ui, preview))
        shown = imageOfDib(preview);
    CropChoiceDialog dialog(parent, picture, shown);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.pick();
}

} // namespace lumivex
