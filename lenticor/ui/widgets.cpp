// SPDX-License-Identifier: MIT
// Control names, captions, the numeric edit, plain buttons and the program icon.
#include "ui/widgets.h"

#include "session/dialog_texts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QTranslator>

#include <algorithm>

namespace lenticor {

QString ControlName(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

QString DialogName(int id) {
    return QStringLiteral("dlg%1").arg(id);
}

QString Caption(int dialog, int control) {
    return QString::fromStdString(DialogCaption(dialog, control));
}

QPushButton* PlainButton(const QString& caption, int id, QWidget* parent) {
    auto* button = Numbered(new QPushButton(caption, parent), id);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel* BuddyLabel(const QString& caption, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(field);
    return label;
}

void ShowProgress(QProgressBar* bar, int position, int range) {
    bar->setRange(0, std::max(range, 1));
    bar->setValue(range > 0 ? std::clamp(position, 0, range) : 0);
}

void InstallQtTranslations(int language) {
    static QTranslator russian; // lives as long as the application may use it
    if (language != 1) {
        QCoreApplication::removeTranslator(&russian);
        return;
    }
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
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

CMiEdit::CMiEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);
}

void CMiEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
        const QChar ch = text.at(0);
        const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (!digit && ch != QLatin1Char('-') && ch != QLatin1Char('.')) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace lenticor
