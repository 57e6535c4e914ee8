// SPDX-License-Identifier: MIT
// The lens preview dialog and its opener.
#include "ui/lens_preview_dialog.h"

#include "core/strings.h"
#include "qt_print/pdf_writer.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"
#include "ui/preview_pane.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace lenticor {
namespace {

constexpr int kDialog = ids::kLensPreviewDialog;

// Converts the model's picture and scales it to fit the 400 by 300 box with its proportions kept,
// so an 800 by 400 picture is shown at 400 by 200. A picture that converts to a null image gives
// an empty pixmap, which leaves the label without a picture.
QPixmap fitted(const RgbPicture& picture) {
    const QImage image = ToQImage(picture);
    if (image.isNull()) return {};
    return QPixmap::fromImage(image.scaled(CLensPreviewDlg::kPictureWidth, CLensPreviewDlg::kPictureHeight,
                                           Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

// All the widgets are built and wired first. The closing showValues then fills them from the
// model, and starts the Play timer if the model is already playing.
CLensPreviewDlg::CLensPreviewDlg(LensPreviewDialog& values, UiService& ui, QWidget* parent)
    : QDialog(parent), values_(values), ui_(ui) {
    setObjectName(DialogName(kDialog));
    setWindowTitle(Caption(kDialog, 0));

    slider_ = Numbered(new QSlider(Qt::Horizontal, this), ids::kLensAngleSlider);
    slider_->setRange(LensPreviewDialog::kSliderMinimum, LensPreviewDialog::kSliderMaximum);
    slider_->setPageStep(50);
    slider_->setTickInterval(100);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setMinimumWidth(360);
    // Each slider move goes to the model first, then the whole dialog is shown again from it, so
    // the angle value, the measures and both eye pictures follow the slider.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        values_.sliderMoved(position);
        showValues();
    });
    auto* angleValue = Numbered(new QLabel(this), ids::kLensAngleValue);
    angleValue->setAccessibleName(Caption(kDialog, ids::kLensAngleValue));
    angleValue->setMinimumWidth(50);
    valueLabels_[ids::kLensAngleValue] = angleValue;
    play_ = Numbered(new QCheckBox(Caption(kDialog, ids::kLensPlayCheck), this), ids::kLensPlayCheck);
    // The timer steps Play every kPlayStepMilliseconds (80 ms). It is never started here:
    // showValues starts or stops it from values_.playing(), so the model alone decides when Play
    // runs and when it ends.
    playTimer_ = new QTimer(this);
    playTimer_->setObjectName(QStringLiteral("playTimer"));
    playTimer_->setInterval(kPlayStepMilliseconds);
    connect(playTimer_, &QTimer::timeout, this, [this] {
        values_.playTick();
        showValues();
    });
    // clicked is used because it comes only from the person, not from ShowChecked setting the box
    // from the model. The model's answer is shown back at once, which also starts or stops the
    // timer.
    connect(play_, &QAbstractButton::clicked, this, [this](bool checked) {
        values_.setPlaying(checked);
        showValues();
    });
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(BuddyLabel(Caption(kDialog, ids::kLensAngleSlider), slider_, this));
    angleRow->addWidget(slider_, 1);
    angleRow->addWidget(angleValue);
    angleRow->addWidget(play_);

    auto* sheetRow = new QHBoxLayout;
    // The pitch and distance edits each report their text under their own id. showValues writes
    // the model's text for the same id back into them, so the model may rewrite what was typed.
    for (int id : {ids::kLensPitchEdit, ids::kLensDistanceEdit}) {
        auto* edit = Numbered(new CMiEdit(this), id);
        edit->setMaximumWidth(100);
        connect(edit, &QLineEdit::textChanged, this, [this, id](const QString& text) {
            values_.edited(id, text.toStdString());
            showValues();
        });
        edits_[id] = edit;
        sheetRow->addWidget(BuddyLabel(Caption(kDialog, id), edit, this));
        sheetRow->addWidget(edit);
    }
    sheetRow->addStretch(1);

    auto* pictures = new QHBoxLayout;
    for (int id : {ids::kLensLeftPicture, ids::kLensRightPicture}) {
        auto* group = new QGroupBox(Caption(kDialog, id), this);
        auto* picture = Numbered(new QLabel(group), id);
        picture->setAccessibleName(Caption(kDialog, id));
        picture->setAlignment(Qt::AlignCenter);
        picture->setFixedSize(kPictureWidth, kPictureHeight);
        (new QVBoxLayout(group))->addWidget(picture);
        pictures->addWidget(group);
        (id == ids::kLensLeftPicture ? leftPicture_ : rightPicture_) = picture;
    }

    auto* measures =
        Numbered(new QGroupBox(Caption(kDialog, ids::kLensMeasuresGroup), this), ids::kLensMeasuresGroup);
    auto* measureGrid = new QGridLayout(measures);
    int row = 0;
    // These four labels share valueLabels_ with the angle value, so every showValues rewrites all
    // of them from values_.text(id).
    for (int id :
         {ids::kLensLeftCrosstalk, ids::kLensRightCrosstalk, ids::kLensFlipAngles, ids::kLensBanding}) {
        auto* value = Numbered(new QLabel(measures), id);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        value->setMinimumWidth(420);
        measureGrid->addWidget(BuddyLabel(Caption(kDialog, id), value, measures), row, 0);
        measureGrid->addWidget(value, row++, 1);
        valueLabels_[id] = value;
    }
    measureGrid->setColumnStretch(1, 1);

    paper_ = Numbered(new QComboBox(this), ids::kLensPaperList);
    for (int i = 0; i < kPdfPaperCount; ++i)
        paper_->addItem(i == 0 ? Caption(kDialog, ids::kLensPrintPaper) : QString(kPdfPaperSizes[i].name));
    // currentIndexChanged also fires when showValues sets the index. That only happens when the
    // index differs from values_.paper(), so the model hears back at most its own value once.
    connect(paper_, &QComboBox::currentIndexChanged, this, [this](int index) { values_.setPaper(index); });
    QPushButton* exportButton = PlainButton(Caption(kDialog, ids::kLensExportPdf), ids::kLensExportPdf, this);
    connect(exportButton, &QPushButton::clicked, this, &CLensPreviewDlg::exportPdf);
    QPushButton* closeButton = PlainButton(Caption(kDialog, ids::kLensClose), ids::kLensClose, this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BuddyLabel(Caption(kDialog, ids::kLensPaperList), paper_, this));
    buttons->addWidget(paper_);
    buttons->addWidget(exportButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(angleRow);
    layout->addLayout(sheetRow);
    layout->addLayout(pictures);
    layout->addWidget(measures);
    layout->addLayout(buttons);
    // With SetFixedSize the dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showValues();
}

void CLensPreviewDlg::showValues() {
    ShowValue(slider_, values_.sliderPosition());
    ShowChecked(play_, values_.playing());
    for (const auto& [id, edit] : edits_)
        ShowText(edit, QString::fromStdString(values_.text(id)));
    for (const auto& [id, label] : valueLabels_)
        label->setText(QString::fromStdString(values_.text(id)));
    leftPicture_->setPixmap(fitted(values_.picture(false)));
    rightPicture_->setPixmap(fitted(values_.picture(true)));
    if (paper_->currentIndex() != values_.paper()) paper_->setCurrentIndex(values_.paper());
    if (values_.playing()) {
        // A running timer is left alone, because start() on an active timer would restart the 80
        // ms wait on every refresh and Play would stall while the slider is dragged.
        if (!playTimer_->isActive()) playTimer_->start();
    } else {
        playTimer_->stop();
    }
}

void CLensPreviewDlg::exportPdf() {
    // The export runs under the wait cursor. Its messages and save dialog go to ui_ through
    // DialogWorkUi, and the PDF is written by ExportPdf.
    DialogWorkUi work(ui_);
    work.underWaitCursor([&] { return values_.exportPdf(work, ExportPdf); });
}

void OpenLensPreviewDialog(QWidget* parent, MainDialogModel& model) {
    // The model built over the session is asked first. When it reports a problem, only its message
    // is shown and no dialog opens. `values` is declared before `dialog`, so it outlives the modal
    // exec.
    LensPreviewDialog values(model.session());
    if (values.problem() != PreviewProblem::none) {
        model.ui().message(Str(PreviewProblemMessage(values.problem())));
        return;
    }
    CLensPreviewDlg dialog(values, model.ui(), parent);
    dialog.exec();
}

} // namespace lenticor
