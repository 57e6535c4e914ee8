// SPDX-License-Identifier: MIT
// Control names, captions, the numeric edit, plain buttons and the program icon.
#include "ui/widgets.h"

#include "session/dialog_texts.h"
#include "ui/preview_pane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBitmap>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTranslator>

#include <algorithm>

namespace lenticor {

// ControlName(1058) gives "ctl1058", the name QtLenticorUi looks up for the status label.
QString ControlName(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

QString DialogName(int id) {
    return QStringLiteral("dlg%1").arg(id);
}

// The table's text is UTF-8.
QString Caption(int dialog, int control) {
    return QString::fromStdString(DialogCaption(dialog, control));
}

QPushButton* PlainButton(const QString& caption, int id, QWidget* parent) {
    auto* button = Numbered(new QPushButton(caption, parent), id);
    // Push buttons in a QDialog are auto-default unless told otherwise; both flags are cleared so
    // Enter never reaches this button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QDialogButtonBox* OkCancelButtons(QDialog* dialog, int dialogId, bool withCancel) {
    auto* box = new QDialogButtonBox(dialog);
    // OK is numbered 1 and Cancel 2, as the table rows are. The box's accepted and rejected
    // signals end the dialog.
    auto* ok = Numbered(box->addButton(Caption(dialogId, 1), QDialogButtonBox::AcceptRole), 1);
    ok->setDefault(true);
    if (withCancel) Numbered(box->addButton(Caption(dialogId, 2), QDialogButtonBox::RejectRole), 2);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

QLabel* BuddyLabel(const QString& caption, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(field);
    return label;
}

QPixmap PicturePixmap(const RgbPicture& picture, int scale, bool whiteTransparent) {
    const QImage image = ToQImage(picture);
    // A picture that does not convert gives a null pixmap.
    if (image.isNull()) return {};
    // Whole pixels, as drawn: no smoothing.
    QPixmap pixmap = QPixmap::fromImage(
        scale > 1 ? image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                  : image);
    // Only pure white pixels become transparent.
    if (whiteTransparent) pixmap.setMask(pixmap.createMaskFromColor(Qt::white));
    return pixmap;
}

void ShowText(QLineEdit* edit, const QString& text) {
    // Leaving an unchanged text alone keeps the cursor position, which setText would move to the
    // end.
    if (edit->text() == text) return;
    const QSignalBlocker quiet(edit);
    edit->setText(text);
}

void ShowChecked(QAbstractButton* button, bool checked) {
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

void ShowValue(QAbstractSlider* slider, int value) {
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

void ShowProgress(QProgressBar* bar, int position, int range) {
    // The range is at least 1, so Qt never shows its busy animation. Range 100 at position 150
    // shows 100; a range of 0 or less shows 0 of 1.
    bar->setRange(0, std::max(range, 1));
    bar->setValue(range > 0 ? std::clamp(position, 0, range) : 0);
}

void InstallQtTranslations(int language) {
    // Static, because an installed translator must stay alive as long as it is installed.
    static QTranslator russian; // lives as long as the application may use it
    // Any language other than 1 removes the Russian translations.
    if (language != 1) {
        QCoreApplication::removeTranslator(&russian);
        return;
    }
    // Loading happens once it succeeds; after a failed load, the next call tries again.
    if (russian.isEmpty())
        static_cast<void>(
            russian.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    // Without the translations installed Qt's dialogs stay English: nothing else changes.
    if (!russian.isEmpty()) QCoreApplication::installTranslator(&russian);
}

QIcon ProgramIcon() {
    // Strips of two views side by side, as behind a lens sheet.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    for (int x = 2; x < 30; x += 4) {
        painter.fillRect(x, 3, 2, 26, QColor(200, 40, 40));
        painter.fillRect(x + 2, 3, 2, 26, QColor(40, 120, 200));
    }
    painter.setPen(Qt::black);
    // Shrinking by one keeps the one-pixel border inside the 32 x 32 pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

CMiEdit::CMiEdit(QWidget* parent, bool digitsOnly) : QLineEdit(parent), digitsOnly_(digitsOnly) {
    // With drops refused here, a dropped file goes to the parent window.
    setAcceptDrops(false);
}

void CMiEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Only printable characters are filtered. Backspace, the arrows and Ctrl+V carry empty or
    // control text and pass through.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        const QChar ch = text.at(0);
        const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        const bool sign = ch == QLatin1Char('-') || ch == QLatin1Char('.');
        // With digitsOnly, '-' and '.' are refused too. The refused key is accepted, so it is
        // swallowed and not passed to the parent.
        if (!digit && (digitsOnly_ || !sign)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

DialogWorkUi::DialogWorkUi(UiService& window, QProgressBar* bar) : ForwardingUi(window), bar_(bar) {}

bool DialogWorkUi::ask(const std::string& text, Buttons buttons, bool defaultYes) {
    // The arrow cursor is stacked over the wait cursor for the question only; it is restored when
    // `normal` goes out of scope.
    const CursorOverride normal(Qt::ArrowCursor);
    return ForwardingUi::ask(text, buttons, defaultYes);
}

void DialogWorkUi::progress(int position, int range) {
    // Without a bar of its own, the progress goes on to the window's service.
    if (!bar_) return ForwardingUi::progress(position, range);
    ShowProgress(bar_, position, range);
    // The work runs on the GUI thread, so no event loop would paint the bar until the work ends;
    // repaint draws it now.
    bar_->repaint();
}

void DialogWorkUi::showMessage(const std::string& text, const std::string& details) {
    const CursorOverride normal(Qt::ArrowCursor);
    ForwardingUi::showMessage(text, details);
}

DialogWorkUi::CursorOverride::CursorOverride(Qt::CursorShape shape) {
    // Each override set here is undone by exactly one restore in the destructor; copying is
    // deleted so the pair cannot double.
    QApplication::setOverrideCursor(QCursor(shape));
}

DialogWorkUi::CursorOverride::~CursorOverride() {
    QApplication::restoreOverrideCursor();
}

} // namespace lenticor
