// SPDX-License-Identifier: MIT
#include "ui/qt_translation.h"

#include "io/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace lumivex {

void installQtTranslation() {
    static QTranslator translator; // lives as long as the application may use it
    QCoreApplication::removeTranslator(&translator);
    const QString code = QString::fromStdString(LangString(kLanguageCodeString));
    if (code.isEmpty() || code == QLatin1String("en")) return;
    if (translator.load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

} // namespace lumivex
