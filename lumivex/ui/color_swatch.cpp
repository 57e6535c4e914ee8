// SPDX-License-Identifier: MIT
#include "ui/color_swatch.h"

#include <QPainter>

namespace lumivex {

QColor qColorOfRgb(std::uint32_t value) {
    // Per the packing in the header, the value 255 unpacks to red 255, green 0, blue 0.
    const RgbColor rgb = unpackRgb(value);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

std::uint32_t rgbValueOf(const QColor& color) {
    // toRgb converts a colour held in another spec, such as HSV, before its channels are read.
    const QColor rgb = color.toRgb();
    return packRgb({rgb.red(), rgb.green(), rgb.blue()});
}

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // With a fixed policy the swatch stays at its 48 x 22 size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Starting black fills in the description and the tooltip as well, through setColor.
    setColor(Qt::black);
}

void ColorSwatch::setColor(const QColor& color) {
    color_ = color;
    setAccessibleDescription(color.name());
    setToolTip(QStringLiteral("%1, %2, %3").arg(color.red()).arg(color.green()).arg(color.blue()));
    update();
}

QSize ColorSwatch::sizeHint() const {
    return {48, 22};
}

void ColorSwatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, color_);
    // A disabled swatch keeps its colour but lies behind a veil, as the button beside it.
    if (!isEnabled()) {
        QColor veil = palette().color(QPalette::Window);
        // Alpha 160 of 255 lets the colour show faintly through the window colour.
        veil.setAlpha(160);
        painter.fillRect(inside, veil);
    }
}

} // namespace lumivex
