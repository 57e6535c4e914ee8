// SPDX-License-Identifier: MIT
// The Qt UI service and the carrying of its calls to the GUI thread.
#include "ui/qt_ui_service.h"

#include "session/control_ids.h"
#include "ui/widgets.h"
#include "workspace/settings.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QThread>
#include <QWidget>

#include <utility>

namespace lenticor {
namespace {

// The engine's strings are UTF-8, which fromStdString decodes.
QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The path is built from the UTF-8 bytes of `path`.
std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// Runs `work` on the GUI thread and returns its result; from a worker thread the worker
// waits until the GUI thread has run it.
template <typename Work> auto onGuiThread(QWidget* window, Work&& work) -> decltype(work()) {
    // On the window's own thread the work runs directly: a blocking queued call made from that
    // thread would wait on itself and deadlock.
    if (QThread::currentThread() == window->thread()) return work();
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(window, std::forward<Work>(work), Qt::BlockingQueuedConnection);
    } else {
        // Result must be default-constructible. Capturing it by reference is sound only because
        // the worker stays blocked until the GUI thread has written it.
        Result result{};
        QMetaObject::invokeMethod(
            window, [&] { result = work(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

} // namespace

// Reads name/pattern pairs. "Image files|*.tif;*.tiff|All|*.*||" splits into six parts and gives
// "Image files (*.tif *.tiff)" and "All (*.*)"; at index 4 the name is empty and the loop stops. A
// last name without a pattern is dropped, because i + 1 < size fails.
QStringList QtNameFilters(const std::string& filter) {
    const QStringList parts = fromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break; // "||" ends the list
        QString patterns = parts[i + 1];
        // Qt separates the patterns of one filter with spaces.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

// `window_` is not owned and must outlive the service; every widget call below goes through its
// thread.
QtLenticorUi::QtLenticorUi(QWidget* window) : window_(window) {}

void QtLenticorUi::showMessage(const std::string& text, const std::string& details) {
    onGuiThread(window_, [&] { messageBox(fromUtf8(text), fromUtf8(details)); });
}

bool QtLenticorUi::ask(const std::string& text, Buttons buttons, bool defaultYes) {
    return onGuiThread(window_, [&] { return questionBox(fromUtf8(text), buttons, defaultYes); });
}

std::optional<std::filesystem::path> QtLenticorUi::saveFile(const FileDialogSpec& spec) {
    // An empty string means the dialog was cancelled, which becomes nullopt.
    const QString path = onGuiThread(window_, [&] { return saveDialog(spec); });
    if (path.isEmpty()) return std::nullopt;
    return toPath(path);
}

std::vector<std::filesystem::path> QtLenticorUi::openFiles(const FileDialogSpec& spec) {
    // A cancelled dialog gives an empty list, and so an empty vector.
    const QStringList chosen = onGuiThread(window_, [&] { return openDialog(spec); });
    std::vector<std::filesystem::path> paths;
    for (const QString& path : chosen)
        paths.push_back(toPath(path));
    return paths;
}

void QtLenticorUi::status(const std::string& text) {
    onGuiThread(window_, [&] {
        // The label is looked up by object name on each call; if the window has none, the text is
        // dropped without a message.
        if (auto* label = window_->findChild<QLabel*>(ControlName(ids::kStatusLabel)))
            label->setText(fromUtf8(text));
    });
}

void QtLenticorUi::progress(int position, int range) {
    onGuiThread(window_, [&] {
        // ShowProgress turns a range of 0 into an empty bar rather than Qt's busy animation.
        if (auto* bar = window_->findChild<QProgressBar*>(ControlName(ids::kProgressBar)))
            ShowProgress(bar, position, range);
    });
}

void QtLenticorUi::runFinished() {
    // Raises and activates the window before the beep, so the end of a long run shows even when
    // another window is in front.
    onGuiThread(window_, [&] {
        window_->raise();
        window_->activateWindow();
        QApplication::beep();
    });
}

void QtLenticorUi::messageBox(const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kProgramName), text, QMessageBox::Ok, window_);
    // Without details the box shows no details button.
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
}

bool QtLenticorUi::questionBox(const QString& text, Buttons buttons, bool defaultYes) {
    // okCancel maps "yes" to OK and "no" to Cancel; any other Buttons value gives Yes and No.
    const bool okCancel = buttons == Buttons::okCancel;
    const QMessageBox::StandardButton yes = okCancel ? QMessageBox::Ok : QMessageBox::Yes;
    const QMessageBox::StandardButton no = okCancel ? QMessageBox::Cancel : QMessageBox::No;
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kProgramName), text, yes | no, window_);
    box.setDefaultButton(defaultYes ? yes : no);
    // Esc and the close box count as `no`, so only a click on the yes/OK button returns true.
    box.setEscapeButton(no);
    return box.exec() == yes;
}

namespace {

// The parts both file dialogs share: title, filters, default extension, folder rule.
void prepareFileDialog(QFileDialog& dialog, const FileDialogSpec& spec) {
    dialog.setWindowTitle(fromUtf8(spec.title));
    dialog.setNameFilters(QtNameFilters(spec.filter));
    // Qt appends the suffix when the typed name has none.
    if (!spec.defaultExtension.empty()) dialog.setDefaultSuffix(fromUtf8(spec.defaultExtension));
}

} // namespace

QString QtLenticorUi::saveDialog(const FileDialogSpec& spec) {
    QFileDialog dialog(window_);
    prepareFileDialog(dialog, spec);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!spec.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // An empty QString stands for a cancelled dialog, as saveFile expects.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

QStringList QtLenticorUi::openDialog(const FileDialogSpec& spec) {
    QFileDialog dialog(window_);
    prepareFileDialog(dialog, spec);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // multipleSelection wins over fileMustExist; with neither flag, a name that does not exist yet
    // may be chosen.
    dialog.setFileMode(spec.multipleSelection ? QFileDialog::ExistingFiles
                       : spec.fileMustExist   ? QFileDialog::ExistingFile
                                              : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

} // namespace lenticor
