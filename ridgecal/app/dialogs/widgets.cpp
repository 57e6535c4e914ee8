// SPDX-License-Identifier: MIT
#include "widgets.h"

#include "control_ids.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QUrl>

namespace ridgecal {

QString ControlName(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

// The pixmap is 36 by 20. Only kGreenBitmap gets the green fill; every other number, including
// kWhiteBitmap and unknown ones, is white. For line pictures, a vertical black line starts at x =
// 1, 7, 13, 19, 25 and 31, giving six lines that are 1 pixel wide for thin and 3 for thick. The
// gray outline is drawn last, over the lines.
QPixmap ResourceBitmap(int bitmap) {
    QPixmap pixmap(36, 20);
    pixmap.fill(bitmap == ids::kGreenBitmap ? QColor(0, 230, 150) : QColor(Qt::white));
    QPainter painter(&pixmap);
    if (bitmap == ids::kThinLinesBitmap || bitmap == ids::kThickLinesBitmap) {
        const int lineWidth = bitmap == ids::kThickLinesBitmap ? 3 : 1;
        for (int x = 1; x < pixmap.width(); x += 6)
            painter.fillRect(x, 0, lineWidth, pixmap.height(), Qt::black);
    }
    painter.setPen(Qt::gray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

// Draws four rows of 1-by-6 ticks at y = 2, 9, 16 and 23. Row r starts at x = 2 + r, and the ticks
// are 3 pixels apart on even rows and 4 on odd rows. A 2-pixel red bar runs down the left edge.
QIcon ProgramIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    for (int row = 0; row < 4; ++row)
        for (int x = 2 + row; x < 30; x += 3 + row % 2)
            painter.fillRect(x, 2 + row * 7, 1, 6, Qt::black);
    painter.fillRect(0, 0, 2, 32, Qt::red);
    return QIcon(pixmap);
}

void CMiEdit::keyPressEvent(QKeyEvent* event) {
    // Enter is accepted here and never reaches QLineEdit or the dialog. It moves the focus to the
    // next control instead.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    const QString text = event->text();
    // Keys with no printable text, such as Backspace, Delete and the arrow keys, skip the filter
    // and keep their normal editing action.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        const QChar ch = text.at(0);
        // Digits and the decimal point only: a minus sign is dropped like any letter.
        if (!(ch.isDigit() && ch.unicode() < 128) && ch != QLatin1Char('.')) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

CColorButton::CColorButton(QWidget* parent) : QAbstractButton(parent) {
    // StrongFocus lets the swatch take focus by Tab and by click, which paintEvent needs for its
    // dotted focus rectangle.
    setFocusPolicy(Qt::StrongFocus);
}

void CColorButton::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

// The colour fills the whole widget. A one-pixel bevel sits one pixel inside the frame, with its
// light and dark edges swapped while the button is down. The shadow frame is drawn on the outer
// edge, and a dotted rectangle 3 pixels further in shows focus.
void CColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), colour_);
    const QColor light = palette().color(QPalette::Light), dark = palette().color(QPalette::Dark);
    const QColor& topLeft = isDown() ? dark : light;
    const QColor& bottomRight = isDown() ? light : dark;
    const QRect bevel = outer.adjusted(1, 1, -1, -1);
    painter.setPen(topLeft);
    painter.drawLine(bevel.topLeft(), bevel.topRight());
    painter.drawLine(bevel.topLeft(), bevel.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(bevel.bottomLeft(), bevel.bottomRight());
    painter.drawLine(bevel.topRight(), bevel.bottomRight());
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(outer);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(outer.adjusted(3, 3, -3, -3));
    }
}

CHyperLink::CHyperLink(const QString& text, const QString& url, QWidget* parent)
    : QLabel(text, parent), url_(url) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(url_);
    restyle();
}

void CHyperLink::restyle() {
    // Hover takes precedence over visited, so a visited link still turns red under the mouse.
    const QColor colour = hovered_ ? QColor(255, 0, 0) : visited_ ? QColor(85, 26, 139) : QColor(0, 0, 238);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    QFont f = font();
    f.setUnderline(hovered_);
    setFont(f);
}

void CHyperLink::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    restyle();
    QLabel::enterEvent(event);
}

void CHyperLink::leaveEvent(QEvent* event) {
    hovered_ = false;
    restyle();
    QLabel::leaveEvent(event);
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release opens the link; any other button gets the plain label behaviour.
    if (event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
    if (QDesktopServices::openUrl(QUrl(url_))) {
        // The link is marked visited only when opening the address succeeds.
        visited_ = true;
        restyle();
        return;
    }
    // Any failure of openUrl gets this same message, whatever the cause.
    QApplication::beep();
    QMessageBox::warning(
        this, QStringLiteral("Ridgecal"),
        QStringLiteral("Unable to open hyperlink:\n\n") +
            QStringLiteral("There is no application associated\nwith the given filename extension."));
}

} // namespace ridgecal
