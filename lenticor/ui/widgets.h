// SPDX-License-Identifier: MIT
// The small pieces Lenticor's dialogs are built from: controls named after their
// resource number, captions from the dialog-text table, the numeric edit CMiEdit,
// push buttons that Enter never presses, and the program icon.
#pragma once

#include "core/ui_service.h"

#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QString>

class QAbstractButton;
class QAbstractSlider;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QProgressBar;

namespace lenticor {

struct RgbPicture;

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

/// OK (1, the default button) and, with `withCancel`, Cancel (2) for `dialog`, captioned
/// from the table's rows of `dialogId`, ending the dialog with accept() and reject().
QDialogButtonBox* OkCancelButtons(QDialog* dialog, int dialogId, bool withCancel);

/// A label for `field`: its buddy, so screen readers name the field by it.
QLabel* BuddyLabel(const QString& caption, QWidget* field, QWidget* parent);

/// A picture drawn by the program, each pixel `scale` x `scale` screen pixels; with
/// `whiteTransparent` its white pixels are left out.
QPixmap PicturePixmap(const RgbPicture& picture, int scale = 1, bool whiteTransparent = false);

/// Show the program's value in a control as no change of the person's: no signal is
/// sent, and an edit that already shows the text keeps its cursor.
void ShowText(QLineEdit* edit, const QString& text);
void ShowChecked(QAbstractButton* button, bool checked);
void ShowValue(QAbstractSlider* slider, int value);

/// Shows `position` of 0..`range` on `bar`; a range of 0 shows an empty bar (Qt would
/// show its busy animation).
void ShowProgress(QProgressBar* bar, int position, int range);

/// Makes Qt's own dialogs (file dialogs, the buttons of message boxes) speak `language`
/// (1 Russian) with the translations Qt ships; any other language takes them away.
void InstallQtTranslations(int language);

/// The program icon.
QIcon ProgramIcon();

/// Numeric edit: of the typed characters only the digits 0 to 9, "-" and "." are taken,
/// or only the digits with `digitsOnly` (backspace and the other editing keys still
/// work; pasted text is read as a number where it is used). The drop of a file on it
/// goes to the window.
class CMiEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CMiEdit(QWidget* parent = nullptr, bool digitsOnly = false);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool digitsOnly_;
};

/// The window's UI service as a dialog that works for a while hands it to the engine:
/// the dialog's own progress bar shows the progress (painted at once, as the work runs
/// on the GUI thread), the wait cursor is shown while the work runs, and the normal
/// cursor over the message boxes and questions it brings.
class DialogWorkUi : public ForwardingUi {
public:
    /// `bar` null: the progress goes on to `window`.
    DialogWorkUi(UiService& window, QProgressBar* bar = nullptr);
    bool ask(const std::string& text, Buttons buttons, bool defaultYes) override;
    void progress(int position, int range) override;

    /// Runs `work` under the wait cursor.
    template <class Work> auto underWaitCursor(Work&& work) -> decltype(work()) {
        const CursorOverride wait(Qt::WaitCursor);
        return work();
    }

protected:
    void showMessage(const std::string& text, const std::string& details) override;

private:
    /// `shape` over the whole application for as long as it lives.
    struct CursorOverride {
        explicit CursorOverride(Qt::CursorShape shape);
        ~CursorOverride();
        CursorOverride(const CursorOverride&) = delete;
        CursorOverride& operator=(const CursorOverride&) = delete;
    };

    QProgressBar* bar_;
};

} // namespace lenticor
