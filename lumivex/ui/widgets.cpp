// SPDX-License-Identifier: MIT
#include "ui/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionButton>

namespace lumivex {
namespace {

// The size buttonFace() draws at, and the smallest size ArtButton::sizeHint() returns.
constexpr QSize kFaceSize{75, 23};
const QColor kCaption{255, 255, 255};
const QColor kDisabledCaption{40, 40, 120};

// Colours of the tile: a quiet blue-grey with a darker diagonal every fourth pixel.
const QColor kTileBase{214, 219, 232};
const QColor kTileLine{200, 207, 224};

QColor mix(const QColor& a, const QColor& b, double t) {
    // Linear blend per channel: t = 0 gives `a`, t = 1 gives `b`; for the button's red at t = 0.5,
    // 150 + (86 − 150) × 0.5 = 118.
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

QString controlName(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

QString dialogName(int id) {
    return QStringLiteral("dlg%1").arg(id);
}

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QString plainCaption(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // An '&' followed by anything is dropped and the next character kept, so "&&" leaves one
        // '&'; a lone '&' at the very end stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        // A caption on two lines is one phrase: its words stay apart.
        plain += caption[i] == QLatin1Char('\n') ? QLatin1Char(' ') : caption[i];
    }
    return plain;
}

LabelledEdit labelledEdit(QWidget* parent, int id, const QString& caption, int maximumWidth,
                          std::function<void(const QString&)> typed, const QString& name) {
    LabelledEdit made;
    // An empty `name` sets no accessible name.
    made.edit = numbered(new QLineEdit(parent), id, name);
    made.label = new QLabel(caption, parent);
    made.label->setBuddy(made.edit);
    made.edit->setMaximumWidth(maximumWidth);
    // The edit is the connection's context, so the slot goes away with the edit; setText() calls
    // do not reach `typed`.
    QObject::connect(made.edit, &QLineEdit::textEdited, made.edit, std::move(typed));
    return made;
}

void showListLines(QListWidget& list, const std::vector<std::string>& lines, int selection) {
    const QSignalBlocker blocker(&list);
    // Rebuilt only when the count or a line differs, so an unchanged list keeps its scroll
    // position.
    bool same = list.count() == static_cast<int>(lines.size());
    for (int i = 0; same && i < list.count(); ++i)
        same = list.item(i)->text() == qText(lines[i]);
    if (!same) {
        list.clear();
        for (const auto& line : lines)
            list.addItem(qText(line));
    }
    list.setCurrentRow(selection);
    // setCurrentRow(-1) leaves no current row, and clearing the selection makes sure no line stays
    // highlighted.
    if (selection < 0) list.clearSelection();
}

QImage backgroundTile() {
    QImage tile(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixelColor(x, y, (x + y) % 4 == 0 ? kTileLine : kTileBase);
    return tile;
}

QImage buttonFace(bool pressed) {
    // A vertical blend light enough for both the white and the dark blue caption, with a
    // bevel whose light and dark edges swap while the button is down.
    const QColor top{150, 172, 214}, bottom{86, 108, 160};
    const QColor light{205, 218, 240}, dark{34, 44, 90};
    QImage face(kFaceSize, QImage::Format_RGB32);
    const int h = kFaceSize.height(), w = kFaceSize.width();
    for (int y = 0; y < h; ++y) {
        // t runs from 0 on the top row to 1 on row 22; pressed swaps the blend so the darker
        // colour is on top.
        const double t = static_cast<double>(y) / (h - 1);
        const QColor row = mix(top, bottom, pressed ? 1 - t : t);
        for (int x = 0; x < w; ++x)
            face.setPixelColor(x, y, row);
    }
    // The left and right columns are drawn after the rows, so of the two mixed corners the
    // top-right takes lowerRight and the bottom-left upperLeft.
    const QColor upperLeft = pressed ? dark : light, lowerRight = pressed ? light : dark;
    for (int x = 0; x < w; ++x) {
        face.setPixelColor(x, 0, upperLeft);
        face.setPixelColor(x, h - 1, lowerRight);
    }
    for (int y = 0; y < h; ++y) {
        face.setPixelColor(0, y, upperLeft);
        face.setPixelColor(w - 1, y, lowerRight);
    }
    return face;
}

ArtButton::ArtButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // The face image covers the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize ArtButton::sizeHint() const {
    // Caption size with its mnemonic mark removed, padded by 16 and 8 pixels, never below the 75 ×
    // 23 face.
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    return {std::max(kFaceSize.width(), caption.width() + 16),
            std::max(kFaceSize.height(), caption.height() + 8)};
}

void ArtButton::paintEvent(QPaintEvent*) {
    // Built once, on the first paint, and shared by every ArtButton.
    static const QImage raised = buttonFace(false);
    static const QImage pressed = buttonFace(true);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), isDown() ? pressed : raised);
    painter.setPen(isEnabled() ? kCaption : kDisabledCaption);
    // A down button's caption moves one pixel right and down, like the swapped bevel.
    const QRect area = rect().translated(isDown() ? QPoint(1, 1) : QPoint());
    painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString line = item.text;
    // The style draws the background, selection and focus of the item without text; the two
    // columns are drawn below instead.
    item.text.clear();
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const QRect area =
        style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget).adjusted(2, 0, 0, 0);
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    // "12\tpicture.jpg" gives the number "12" and the name "picture.jpg"; a line without a tab is
    // all name, with no number.
    const QString number = tab < 0 ? QString() : line.left(tab);
    const QString name = tab < 0 ? line : line.mid(tab + 1);
    // Room for "300" and for the "back" of the first line of a 3D list.
    const int tabStop = item.fontMetrics.averageCharWidth() * 8;
    painter->save();
    painter->setPen(
        item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, number);
    const QRect nameArea = area.adjusted(tabStop, 0, 0, 0);
    painter->drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter,
                      item.fontMetrics.elidedText(name, Qt::ElideLeft, nameArea.width()));
    painter->restore();
}

HelpElement::HelpElement(const QString& caption, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void HelpElement::mousePressEvent(QMouseEvent* event) {
    // A right click is consumed: no press, no clicked(), only the window activated and focused;
    // other buttons behave as usual.
    if (event->button() == Qt::RightButton) {
        window()->activateWindow();
        window()->setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

} // namespace lumivex
