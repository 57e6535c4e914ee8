// SPDX-License-Identifier: MIT
#include "ui/composition_preview_window.h"

#include "engine/checks.h"
#include "io/dialog_texts.h"
#include "io/language.h"
#include "io/number_text.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace lumivex {
namespace {

// Numbers of the three dialogs and of their controls; kImageSetItem is the language string that is
// formatted with each set's number.
constexpr int kSetDialog = 168;
constexpr int kViewDialog = 169;
constexpr int kTypeDialog = 171;
constexpr int kSetCombo = 1200;
constexpr int kViewSlider = 1202;
constexpr int kViewNumber = 1006;
constexpr int kImageSetItem = 942;

QString caption(int dialog, int control) {
    return qText(DialogText(dialog, control));
}

void nameDialog(QDialog& dialog, int id) {
    dialog.setObjectName(dialogName(id));
    dialog.setWindowTitle(caption(id, 0));
}

// The accessible name of a field: its label's words without the accelerator and colon.
QString fieldName(const QString& label) {
    QString name = plainCaption(label).simplified();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name;
}

// A label naming `field`, which takes its words as its accessible name.
QLabel* labelFor(QDialog& dialog, int id, QWidget* field) {
    // The field's object name is read as three characters followed by its control number; the
    // label shows that control's caption in dialog `id`.
    auto* label = new QLabel(caption(id, field->objectName().mid(3).toInt()), &dialog);
    label->setBuddy(field);
    field->setAccessibleName(fieldName(label->text()));
    return label;
}

QDialogButtonBox* okCancel(QDialog& dialog, int id) {
    auto* box = new QDialogButtonBox(&dialog);
    // OK is control 1 and the default button; Cancel is control 2.
    numberedButton(box->addButton(caption(id, 1), QDialogButtonBox::AcceptRole), 1)->setDefault(true);
    numberedButton(box->addButton(caption(id, 2), QDialogButtonBox::RejectRole), 2);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}

} // namespace

std::optional<int> askPreviewImageSet(QWidget* parent, int sets) {
    QDialog dialog(parent);
    nameDialog(dialog, kSetDialog);
    auto* combo = numbered(new QComboBox(&dialog), kSetCombo);
    // Items are numbered from 1 while the result is the 0-based index: picking the third item
    // returns 2.
    for (int set = 1; set <= sets; ++set)
        combo->addItem(qText(LangFormat(kImageSetItem, {std::to_string(set)})));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(labelFor(dialog, kSetDialog, combo));
    layout->addWidget(combo);
    layout->addWidget(okCancel(dialog, kSetDialog));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return combo->currentIndex();
}

SelectViewDialog::SelectViewDialog(QWidget* parent, int views, int initial) : QDialog(parent) {
    nameDialog(*this, kViewDialog);
    slider_ = numbered(new QSlider(Qt::Horizontal, this), kViewSlider);
    // With zero views the range is still 1..1, not empty.
    slider_->setRange(1, std::max(views, 1));
    // QSlider clamps `initial` into the range, so the edit below starts with the clamped value.
    slider_->setValue(initial);
    slider_->setMinimumWidth(240);
    number_ = numbered(new QLineEdit(QString::number(slider_->value()), this), kViewNumber);
    number_->setMaximumWidth(60);
    auto* grid = new QGridLayout;
    grid->addWidget(labelFor(*this, kViewDialog, slider_), 0, 0);
    grid->addWidget(slider_, 0, 1);
    grid->addWidget(labelFor(*this, kViewDialog, number_), 1, 0);
    grid->addWidget(number_, 1, 1, Qt::AlignLeft);
    // Text already reading the value is left alone so the cursor stays put; setText does not emit
    // textEdited, so the two handlers do not loop.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        const QString text = QString::number(value);
        if (number_->text() != text) number_->setText(text);
    });
    // A typed view moves the slider; text that is no view leaves it where it is.
    connect(number_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A number past the range is clamped: typing 12 with 8 views moves the slider to 8, and
        // view() always reads the slider, never the edit.
        if (const auto view = parseWholeNumber(text.toStdString()))
            slider_->setValue(std::clamp(*view, slider_->minimum(), slider_->maximum()));
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(okCancel(*this, kViewDialog));
}

int SelectViewDialog::view() const {
    return slider_->value();
}

std::optional<int> askPreviewView(QWidget* parent, int views) {
    SelectViewDialog dialog(parent, views, 1);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.view();
}

std::optional<PreviewType> askPreviewType(QWidget* parent) {
    QDialog dialog(parent);
    nameDialog(dialog, kTypeDialog);
    auto* layout = new QVBoxLayout(&dialog);
    auto* anaglyph = numberedButton(new QRadioButton(caption(kTypeDialog, kIdAnaglyphPreview), &dialog),
                                    kIdAnaglyphPreview);
    auto* interlaced = numberedButton(new QRadioButton(caption(kTypeDialog, kIdInterlacedPreview), &dialog),
                                      kIdInterlacedPreview);
    // Anaglyph is preselected; the two radio buttons share a parent, so they exclude each other.
    anaglyph->setChecked(true);
    layout->addWidget(anaglyph);
    layout->addWidget(interlaced);
    layout->addWidget(okCancel(dialog, kTypeDialog));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Only the interlaced button is read; any other state gives Anaglyph.
    return interlaced->isChecked() ? PreviewType::Interlaced : PreviewType::Anaglyph;
}

CompositionPreviewWindow::CompositionPreviewWindow(const PreviewPicture& picture, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint) {
    // The title is caption 1194 of dialog 145 without its accelerator, and it is also the
    // accessible name.
    setObjectName(QStringLiteral("Vexel-Preview"));
    setWindowTitle(plainCaption(caption(145, 1194)));
    setAccessibleName(windowTitle());
    // The preview's pixels are blue, green, red, top row first.
    picture_ =
        QImage(picture.pixels.data(), static_cast<int>(picture.width), static_cast<int>(picture.height),
               static_cast<qsizetype>(picture.width * 3), QImage::Format_BGR888)
            .copy();
    setCursor(Qt::PointingHandCursor);
    // The window covers the screen of its parent, or the primary screen when there is no parent,
    // before it is made full screen.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) setGeometry(screen->geometry());
    setWindowState(Qt::WindowFullScreen);
}

void CompositionPreviewWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    QSize shown = picture_.size();
    // Only a picture that is too large is scaled, keeping its shape: 3840 x 2160 on a 1920 x 1080
    // screen shows at 1920 x 1080, while 800 x 600 stays as it is and is centred.
    if (shown.width() > width() || shown.height() > height()) shown.scale(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    // Smoothing is used only when the picture is drawn at another size than its own.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, shown != picture_.size());
    painter.drawImage(target, picture_);
}

void CompositionPreviewWindow::mousePressEvent(QMouseEvent*) {
    // A press of any mouse button closes the preview; Esc reaches QDialog's reject.
    accept();
}

int runCompositionPreview(std::vector<ImageEntry>& list, const SettingsRecord& settings, UiService& ui,
                          QWidget* parent) {
    // A failed setup check returns the field at fault, and no dialog is shown.
    const SetupCheck check =
        check3DSetup(settings.parallaxForward, settings.parallaxRear, settings.viewCount, ui);
    if (!check.accepted) return static_cast<int>(check.field);
    // One flag per image set; a set flagged true leads to the view dialog below.
    const std::vector<bool> sets = previewImageSets(list);
    PreviewRequest request;
    if (sets.size() > 1) {
        const auto set = askPreviewImageSet(parent, static_cast<int>(sets.size()));
        // Cancel in any dialog returns 0, as when nothing was at fault.
        if (!set) return 0;
        request.imageSet = *set;
    }
    // With one set or none, the request keeps its own image set, and the bounds test keeps the
    // index inside `sets`.
    if (request.imageSet < static_cast<int>(sets.size()) &&
        sets[static_cast<std::size_t>(request.imageSet)]) {
        const auto view = askPreviewView(parent, settings.viewCount);
        if (!view) return 0;
        request.view = *view;
    }
    const auto type = askPreviewType(parent);
    if (!type) return 0;
    request.type = *type;
    // The screen size goes into the request for the render.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        request.screenWidth = screen->geometry().width();
        request.screenHeight = screen->geometry().height();
    }
    const std::optional<PreviewPicture> picture = renderCompositionPreview(list, settings, request, ui);
    // When no picture is rendered, no window opens and 0 is returned.
    if (!picture) return 0;
    CompositionPreviewWindow window(*picture, parent);
    window.exec();
    return 0;
}

} // namespace lumivex
