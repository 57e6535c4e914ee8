// SPDX-License-Identifier: MIT
// The offscreen application of batch printing.
#include "qt_print/headless_printing.h"

#include "qt_print/pdf_writer.h"
#include "qt_print/qt_printer_device.h"

#include <QGuiApplication>

#include <cstdio>

namespace lenticor {
namespace {

// Qt's chatter (a missing runtime folder, font lookups) is nothing the person asked
// for; only its errors reach standard error.
void keepQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// QGuiApplication keeps references to its argument count and vector for its lifetime.
int applicationArgumentCount = 3;
char programName[] = "lenticor";
char platformOption[] = "-platform";
char offscreenPlatform[] = "offscreen";
char* applicationArguments[] = {programName, platformOption, offscreenPlatform, nullptr};

} // namespace

HeadlessPrinting::HeadlessPrinting() = default;

HeadlessPrinting::~HeadlessPrinting() = default;

void HeadlessPrinting::makeApplication() {
    if (QCoreApplication::instance()) return;
    qInstallMessageHandler(keepQtErrors);
    application_ = std::make_unique<QGuiApplication>(applicationArgumentCount, applicationArguments);
}

bool HeadlessPrinting::print(const LenticorSession& session, UiService& ui) {
    makeApplication();
    return PrintInBatch(session, ui, OpenDefaultPrinter);
}

bool HeadlessPrinting::exportPdf(const LenticorSession& session, int paper, const std::filesystem::path& path,
                                 UiService& ui) {
    makeApplication();
    return ExportPdf(session, paper, path, ui);
}

} // namespace lenticor
