// SPDX-License-Identifier: MIT
// The colour swatch of Lumivex's dialogs: a small sunken field filled with one colour,
// beside the button that chooses it. A screen reader hears its caption and the colour.
#pragma once

#include "session/color_values.h"

#include <QColor>
#include <QFrame>

namespace lumivex {

/// The QColor of an RGB colour value (red + green x 256 + blue x 65536).
QColor qColorOfRgb(std::uint32_t value);
/// The RGB colour value of a QColor.
std::uint32_t rgbValueOf(const QColor& color);

class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent);

    QColor color() const { return color_; }
    /// Shows `color`; its description ("#rrggbb") follows.
    void setColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

} // namespace lumivex
