// SPDX-License-Identifier: MIT
// The small pieces Lenticor's dialogs are built from: controls named after their
// resource number, captions from the dialog-text table, the numeric edit CMiEdit,
// push buttons that Enter never presses, and the program icon.
#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class QLabel;
class QProgressBar;

namespace lenticor {

/// Names a control after its resource number: "ctl1046".
QString ControlName(int id);
/// Names a dialog after its resource number: "dlg102".
QString DialogName(int id);
/// A widget with its resource number as objectName.
template <class Widget> Widget* Numbered(Widget* widget, int id) {
    widget->setObjectName(ControlName(id));
    return widget;
}

/// The text of `control` in `dialog` from the dialog-text table, in the program's language.
QString Caption(int dialog, int control);

/// A push button that Enter never presses (the windows have no default action).
QPushButton* PlainButton(const QString& caption, int id, QWidget* parent);

/// A label for `field`: its buddy, so screen readers name the field by it.
QLabel* BuddyLabel(const QString& caption, QWidget* field, QWidget* parent);

/// Shows `position` of 0..`range` on `bar`; a range of 0 shows an empty bar (Qt would
/// show its busy animation).
void ShowProgress(QProgressBar* bar, int position, int range);

/// Makes Qt's own dialogs (file dialogs, the buttons of message boxes) speak `language`
/// (1 Russian) with the translations Qt ships; any other language takes them away.
void InstallQtTranslations(int language);

/// The program icon.
QIcon ProgramIcon();

/// Numeric edit: of the typed characters only the digits 0 to 9, "-" and "." are taken
/// (backspace and the other editing keys still work; pasted text is read as a number
/// where it is used). The drop of a file on it goes to the window.
class CMiEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CMiEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace lenticor
