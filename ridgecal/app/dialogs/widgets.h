// SPDX-License-Identifier: MIT
// The small controls of Ridgecal's dialogs: the numeric edit, the colour swatch
// button, the hyperlink, and the pictures and icon the dialogs show.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QString>

namespace ridgecal {

/// Names a control after its resource number: "ctl1043".
QString ControlName(int id);
/// A widget with its resource number as objectName.
template <class Widget> Widget* Numbered(Widget* widget, int id) {
    widget->setObjectName(ControlName(id));
    return widget;
}

/// Picture `bitmap`: 130 thin lines, 133 thick lines, 134 plain green, 136 plain white.
QPixmap ResourceBitmap(int bitmap);
/// The program icon (128).
QIcon ProgramIcon();

/// Numeric edit: typed characters other than the digits 0 to 9 and "." are ignored
/// (backspace and the other editing keys still work), and Enter moves the focus on as
/// Tab does.
class CMiEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

/// Owner-drawn colour swatch: the colour framed in the dark 3D shadow colour, with a
/// bevel whose light and dark edges swap while the button is down.
class CColorButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);
    /// Shows `colour` in the swatch.
    void setColour(const QColor& colour);
    /// The colour the swatch shows.
    QColor colour() const { return colour_; }
    QSize sizeHint() const override { return {44, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_ = Qt::white;
};

/// A link in the About box: blue, purple after a visit, red and underlined under the
/// mouse, a hand cursor and the address as tooltip; a click opens the address.
class CHyperLink : public QLabel {
    Q_OBJECT
public:
    CHyperLink(const QString& text, const QString& url, QWidget* parent = nullptr);
    /// True once the address has been opened.
    bool visited() const { return visited_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restyle();
    QString url_;
    bool visited_ = false;
    bool hovered_ = false;
};

} // namespace ridgecal
