// SPDX-License-Identifier: MIT
#include "ui/file_information_dialog.h"

#include "io/dialog_texts.h"
#include "io/language.h"
#include "session/control_ids.h"
#include "ui/dib_image.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumivex {
namespace {

using namespace ids::fileInfo;
// The thumbnail box size, and the language strings shown while a picture is loading and when it
// cannot be loaded.
constexpr int kDialog = ids::kFileInformationDialog;
constexpr QSize kThumbnailSize{260, 200};
constexpr int kLoadingString = 908;
constexpr int kCannotLoadString = 905;

QString caption(int control) {
    return qText(DialogText(kDialog, control));
}

} // namespace

ThumbnailView::ThumbnailView(QWidget* parent) : QWidget(parent) {
    // The view takes the thumbnail's control number, and its accessible name is that control's
    // caption without its accelerator.
    numbered(this, kThumbnail, plainCaption(caption(kThumbnail)));
    // A fixed size keeps the box at 260 x 200, the space the picture is fitted into.
    setFixedSize(kThumbnailSize);
}

void ThumbnailView::showText(const QString& text) {
    text_ = text;
    // Text and picture exclude each other: showText drops the picture, and showPicture clears the
    // text.
    picture_ = {};
    setAccessibleDescription(text);
    update();
}

void ThumbnailView::showPicture(const QImage& picture) {
    text_.clear();
    picture_ = picture;
    setAccessibleDescription({});
    update();
}

void ThumbnailView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!picture_.isNull()) {
        // The fitted picture is centred, with (260 - fitted width) / 2 pixels of white on the left
        // and right.
        const ThumbnailSize fitted = fitThumbnail(picture_.width(), picture_.height(), width(), height());
        const QRect target((width() - fitted.width) / 2, (height() - fitted.height) / 2, fitted.width,
                           fitted.height);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture_);
    } else {
        painter.setPen(Qt::black);
        // Text wraps inside an 8-pixel margin, centred.
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, text_);
    }
    painter.setPen(palette().color(QPalette::Mid));
    // The border is drawn last, over the picture, and shrunk by one pixel so its right and bottom
    // edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ThumbnailView::mousePressEvent(QMouseEvent* event) {
    // Only the left button emits clicked; the event still goes on to QWidget.
    if (event->button() == Qt::LeftButton) Q_EMIT clicked();
    QWidget::mousePressEvent(event);
}

FileInformationDialog::FileInformationDialog(QWidget* parent, ImageEntry& entry, UiService& ui)
    : QDialog(parent), name_(entry.name), ui_(ui) {
    setObjectName(dialogName(kDialog));
    setWindowTitle(caption(0));
    // describeEntry gives every text shown here, whether View is enabled, and the thumbnail mode.
    info_ = describeEntry(entry, ui);

    // Each value beside its label; the label names the value for screen readers.
    auto* fields = new QGridLayout;
    // Each row pairs a control number with its text in info_, which lives as long as the dialog.
    const std::pair<int, const std::string*> rows[] = {{kFileName, &info_.fileName},
                                                       {kWidth, &info_.width},
                                                       {kHeight, &info_.height},
                                                       {kDepth, &info_.depth},
                                                       {kColourMode, &info_.colourMode}};
    int row = 0;
    QLabel* colourMode = nullptr;
    for (const auto& [id, value] : rows) {
        auto* label = new QLabel(caption(id), this);
        // The label is named "lbl<id>" so that its name does not clash with the value's numbered
        // name.
        label->setObjectName(QStringLiteral("lbl%1").arg(id));
        auto* shown = new QLabel(qText(*value), this);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QString name = plainCaption(label->text());
        if (name.endsWith(QLatin1Char(':'))) name.chop(1);
        numbered(shown, id, name);
        label->setBuddy(shown);
        fields->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
        if (id == kFileName) {
            // A long file name wraps within the thumbnail's width instead of widening the dialog.
            shown->setWordWrap(true);
            shown->setFixedWidth(kThumbnailSize.width());
        }
        // The colour mode value is held back here and placed later in one row with the alpha note.
        if (id == kColourMode)
            colourMode = shown; // shown with the alpha note below
        else
            fields->addWidget(shown, row, 1);
        ++row;
    }
    // The alpha note follows the colour mode ("RGB  alpha").
    auto* alpha = numbered(new QLabel(qText(info_.alpha), this), kAlpha, qText(info_.alpha));
    auto* mode = new QHBoxLayout;
    mode->addWidget(colourMode);
    mode->addSpacing(12);
    mode->addWidget(alpha);
    mode->addStretch(1);
    // The colour mode is the last row, so row - 1 is its row.
    fields->addLayout(mode, row - 1, 1);

    thumbnail_ = new ThumbnailView(this);
    auto* note = new QLabel(caption(kIdNote), this);
    note->setObjectName(QStringLiteral("note%1").arg(kIdNote));
    note->setWordWrap(true);
    note->setMaximumWidth(kThumbnailSize.width());

    view_ = numberedButton(new QPushButton(caption(kView), this), kView);
    // Without auto-default, Enter still triggers OK even while View has the focus.
    static_cast<QPushButton*>(view_)->setAutoDefault(false);
    view_->setEnabled(info_.viewEnabled);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = numberedButton(buttons->addButton(caption(1), QDialogButtonBox::AcceptRole), 1);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addStretch(1);
    auto* side = new QVBoxLayout;
    side->addWidget(view_);
    side->addStretch(1);
    side->addWidget(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(thumbnail_);
    right->addWidget(note);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);
    layout->addLayout(side);

    // Both the View button and a left click on the thumbnail run view().
    connect(view_, &QAbstractButton::clicked, this, [this] { view(); });
    connect(thumbnail_, &ThumbnailView::clicked, this, [this] { view(); });
    // Text mode shows describeEntry's words; every other mode loads its preview now.
    if (info_.mode == ThumbnailMode::Text)
        thumbnail_->showText(qText(info_.thumbnailText));
    else
        showPreview(info_.mode);
}

void FileInformationDialog::view() {
    // Clicking the thumbnail when View is disabled, or after a view, does nothing.
    if (!view_->isEnabled()) return;
    view_->setEnabled(false); // once shown, nothing is left to load
    thumbnail_->showText(qText(LangString(kLoadingString)));
    // repaint() paints at once; update() would wait for the event loop, which loading the preview
    // blocks.
    thumbnail_->repaint(); // a large picture takes a while: say so before it is read
    showPreview(ThumbnailMode::Thumbnail);
}

void FileInformationDialog::showPreview(ThumbnailMode mode) {
    ImageEntry preview;
    // The preview is loaded by name at the thumbnail's size; on failure the cannot-load text is
    // shown.
    if (loadPreview(name_, mode, thumbnail_->width(), thumbnail_->height(), ui_, preview))
        thumbnail_->showPicture(imageOfDib(preview));
    else
        thumbnail_->showText(qText(LangString(kCannotLoadString)));
}

void registerFileInformationCommand(MainWindow& window) {
    // The command is keyed by the File Information dialog's number.
    window.setCommandHandler(ids::kFileInformationDialog, [&window] {
        MainDialogModel& model = window.model();
        const int selected = model.list().selection();
        // Without a selection the command does nothing.
        if (selected < 0) return;
        FileInformationDialog dialog(&window, model.entries()[selected], window.ui());
        dialog.exec();
        // The main window refreshes after the dialog closes.
        window.refresh();
    });
}

} // namespace lumivex
