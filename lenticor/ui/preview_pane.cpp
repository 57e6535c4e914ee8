// SPDX-License-Identifier: MIT
// The preview pane: its picture and its painting.
#include "ui/preview_pane.h"

#include <QPainter>
#include <QPixmap>

#include <cstring>

namespace lenticor {

QImage ToQImage(const RgbPicture& picture) {
    if (picture.empty()) return {};
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    // QImage pads its rows to 32 bits; RgbPicture has no padding.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.row(y), rowBytes);
    return image;
}

CPreviewPane::CPreviewPane(QSize clientSize, QWidget* parent) : QFrame(parent), clientSize_(clientSize) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The pane paints every pixel itself: Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize CPreviewPane::sizeHint() const {
    const QMargins edge = contentsMargins();
    return clientSize_.grownBy(edge);
}

void CPreviewPane::setPicture(QImage image) {
    picture_ = std::move(image);
    update();
}

PreviewPlacement CPreviewPane::placement() const {
    const QRect client = contentsRect();
    return PlacePreview(picture_.width(), picture_.height(), client.width(), client.height());
}

void CPreviewPane::paintEvent(QPaintEvent*) {
    // Drawn into an off-screen picture of the client size, then copied in one step.
    const QRect client = contentsRect();
    QPixmap buffer(client.size());
    buffer.fill(palette().color(QPalette::Button));
    if (!picture_.isNull()) {
        QPainter painter(&buffer);
        const PreviewPlacement place = placement();
        const QRect target(place.left, place.top, place.width, place.height);
        if (place.stretched) {
            // Whole pixels, as a colour-on-colour stretch keeps them: no smoothing.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(target, picture_);
        } else {
            painter.drawImage(target.topLeft(), picture_);
        }
    }
    QPainter painter(this);
    painter.drawPixmap(client.topLeft(), buffer);
    drawFrame(&painter);
}

} // namespace lenticor
