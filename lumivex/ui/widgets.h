// SPDX-License-Identifier: MIT
// The small pieces every Lumivex window is made of: control names, captions without
// their accelerator mark, the artwork the program draws (the dialog background and the
// face of its owner-drawn buttons), the owner-drawn button, the list delegate that
// honours the tab of a list line, and the "HELP" element of the menu bar.
#pragma once

#include <QImage>
#include <QPushButton>
#include <QString>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace lumivex {

/// "ctl1001": the object name of control `id`.
QString controlName(int id);
/// "dlg102": the object name of dialog `id`.
QString dialogName(int id);
/// A text of the language tables as a QString.
QString qText(const std::string& text);
/// A caption without its accelerator mark ("&Add" -> "Add", "&&" -> "&") and on one
/// line: what a screen reader says for the control.
QString plainCaption(const QString& caption);
/// Gives `widget` its control name and, unless it has one, the accessible name `name`.
template <class Widget> Widget* numbered(Widget* widget, int id, const QString& name = {}) {
    widget->setObjectName(controlName(id));
    if (!name.isEmpty()) widget->setAccessibleName(name);
    return widget;
}

/// A numbered button named by its caption.
template <class Button> Button* numberedButton(Button* button, int id) {
    return numbered(button, id, plainCaption(button->text()));
}

/// An edit bound to a dialog model and the label that names it.
struct LabelledEdit {
    QLineEdit* edit = nullptr;
    QLabel* label = nullptr;
};
/// A numbered edit (accessible name `name`, else its label's words) at most
/// `maximumWidth` wide, with its label as buddy (text `caption`, or set later), that
/// hands every keystroke to `typed`.
LabelledEdit labelledEdit(QWidget* parent, int id, const QString& caption, int maximumWidth,
                          std::function<void(const QString&)> typed, const QString& name = {});

/// Shows `lines` in `list` (kept as they are when unchanged, so the view does not jump)
/// with row `selection` current, or none for -1; emits no signals.
void showListLines(QListWidget& list, const std::vector<std::string>& lines, int selection);

/// The 8 x 8 tile the dialog background is painted with.
QImage backgroundTile();
/// The 75 x 23 face of an owner-drawn button, raised or pressed.
QImage buttonFace(bool pressed);

/// A push button drawn from buttonFace() stretched to its size, the caption centred on
/// one line, white, or RGB (40, 40, 120) while disabled.
class ArtButton : public QPushButton {
    Q_OBJECT
public:
    ArtButton(const QString& caption, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// Draws a list line "number<TAB>text" in two columns, the text at a fixed tab stop.
class TabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

/// The "HELP" element at the right end of the menu bar: a left click is its clicked()
/// (the About box), a right click gives the focus back to the window.
class HelpElement : public QToolButton {
    Q_OBJECT
public:
    HelpElement(const QString& caption, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace lumivex
