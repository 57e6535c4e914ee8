// SPDX-License-Identifier: MIT
#include "ui/qt_ui_service.h"

#include "io/language.h"
#include "project/project_file.h"
#include "session/file_filters.h"
#include "ui/missing_file_dialog.h"
#include "ui/progress_window.h"
#include "ui/qt_printer_device.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumivex {
namespace {

// Minimum number of milliseconds between event passes in pump(). For example, a run that calls
// pump() every 2 ms handles events roughly every eighth call.
constexpr qint64 kPumpIntervalMs = 15;
// status() recognises the status box by the object name built from this number.
constexpr int kStatusBox = 140;

// Icon::None, and any value not listed, map to no icon.
QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Used both to add the buttons and to turn exec()'s result back into an Answer.
QMessageBox::StandardButton boxButton(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

} // namespace

QtUiService::QtUiService(QWidget* window) : window_(window) {}

QtUiService::~QtUiService() = default;

QWidget* QtUiService::boxParent() const {
    // A box asked from inside a dialog (the unit question of the Options) belongs over
    // that dialog, not over the window the dialog blocks.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return window_;
}

void QtUiService::message(const std::string& text, const std::string& title, Icon icon) {
    QMessageBox box(boxIcon(icon), qText(title), qText(text), QMessageBox::Ok, boxParent());
    box.exec();
}

// Buttons are added in the order of `offered`. The last one is both the Escape button and the
// answer returned when exec()'s result matches no button. For example, closing a Yes/No box
// returns No.
Answer QtUiService::ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons,
                        Answer defaultAnswer) {
    std::vector<Answer> offered;
    switch (buttons) {
    case Buttons::OkCancel:
        offered = {Answer::Ok, Answer::Cancel};
        break;
    case Buttons::YesNo:
        offered = {Answer::Yes, Answer::No};
        break;
    case Buttons::YesNoCancel:
        offered = {Answer::Yes, Answer::No, Answer::Cancel};
        break;
    }
    QMessageBox box(boxIcon(icon), qText(title), qText(text), QMessageBox::NoButton, boxParent());
    for (const Answer answer : offered)
        box.addButton(boxButton(answer));
    box.setDefaultButton(boxButton(defaultAnswer));
    // Esc is the last button: Cancel, or No of a Yes/No question.
    box.setEscapeButton(box.button(boxButton(offered.back())));
    // With standard buttons, exec() returns the StandardButton value of the clicked button, which
    // is what the loop below compares against.
    const int chosen = box.exec();
    for (const Answer answer : offered)
        if (chosen == boxButton(answer)) return answer;
    return offered.back();
}

// Option i closes the dialog with i + 1, which keeps 0 (Rejected: Cancel, Esc or close) apart. For
// example, the third option gives done(3) and returns 2. The missing-file choice has a dialog of
// its own.
std::optional<int> QtUiService::choose(const ChoiceSpec& choice) {
    if (choice.dialog == kMissingFileDialog) return askMissingFile(choice, boxParent());
    QDialog dialog(boxParent());
    dialog.setWindowTitle(qText(choice.title));
    auto* layout = new QVBoxLayout(&dialog);
    if (!choice.text.empty()) layout->addWidget(new QLabel(qText(choice.text), &dialog));
    for (std::size_t i = 0; i < choice.options.size(); ++i) {
        auto* button = new QPushButton(qText(choice.options[i]), &dialog);
        button->setObjectName(QStringLiteral("choice%1").arg(i));
        button->setAccessibleName(plainCaption(button->text()));
        // At most one option becomes the default. A defaultOption that is out of range marks none.
        button->setDefault(static_cast<int>(i) == choice.defaultOption);
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         [&dialog, i] { dialog.done(static_cast<int>(i) + 1); });
        layout->addWidget(button);
    }
    auto* cancel = numberedButton(new QPushButton(qText(DialogText(0, 2)), &dialog), 2);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    layout->addWidget(cancel);
    const int result = dialog.exec();
    if (result <= 0) return std::nullopt;
    return result - 1;
}

// Filters are offered in the order fileFilters() gives, and filterIndex counts from 0 over them.
// An index that is out of range leaves Qt's own choice. The result is empty when the dialog is
// cancelled.
std::vector<std::filesystem::path> QtUiService::runFileDialog(QFileDialog& dialog,
                                                              const FileDialogSpec& spec) {
    QStringList filters;
    for (const FileFilter& filter : fileFilters(spec.filter))
        filters << qText(filterText(filter));
    dialog.setNameFilters(filters);
    if (spec.filterIndex >= 0 && spec.filterIndex < filters.size())
        dialog.selectNameFilter(filters[spec.filterIndex]);
    dialog.setDefaultSuffix(qText(spec.defaultExtension));
    // Qt's overwrite confirmation is turned off unless the spec asks for the prompt.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !spec.overwritePrompt);
    if (!spec.proposed.empty()) dialog.selectFile(qText(spec.proposed.string()));
    std::vector<std::filesystem::path> chosen;
    if (dialog.exec() != QDialog::Accepted) return chosen;
    for (const QString& file : dialog.selectedFiles())
        chosen.emplace_back(file.toStdString());
    return chosen;
}

// Only the first selected path is returned.
std::optional<std::filesystem::path> QtUiService::saveFile(const FileDialogSpec& spec) {
    QFileDialog dialog(boxParent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    auto chosen = runFileDialog(dialog, spec);
    if (chosen.empty()) return std::nullopt;
    return chosen.front();
}

std::optional<std::filesystem::path> QtUiService::openFile(const FileDialogSpec& spec) {
    QFileDialog dialog(boxParent());
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto chosen = runFileDialog(dialog, spec);
    if (chosen.empty()) return std::nullopt;
    return chosen.front();
}

std::vector<std::filesystem::path> QtUiService::openFiles(const FileDialogSpec& spec) {
    QFileDialog dialog(boxParent());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return runFileDialog(dialog, spec);
}

// Destroys any window shown before. The parent is the main window even while a modal dialog is
// open. Cancel only sets the flag that pump() reports; the lambda's `this` outlives the window,
// which the service owns.
void QtUiService::showWindow(int dialog) {
    progress_ = std::make_unique<ProgressWindow>(dialog, window_);
    QObject::connect(progress_.get(), &ProgressWindow::cancelRequested, [this] { abortRequested_ = true; });
    progress_->show();
}

// Clears an abort request left over from an earlier run. ProgressKind::None just closes the
// current window.
void QtUiService::showProgress(ProgressKind kind) {
    progress_.reset();
    abortRequested_ = false;
    if (kind != ProgressKind::None) showWindow(static_cast<int>(kind));
}

void QtUiService::progress(ProgressBar bar, int position, int range) {
    if (progress_) progress_->setBar(bar, position, range);
}

// Empty text with nothing shown does nothing. Empty text closes the status box, but in a progress
// window it only blanks the status line. Text with nothing shown opens the status box.
void QtUiService::status(const std::string& text) {
    if (!progress_ && text.empty()) return;
    const bool statusBox = !progress_ || progress_->objectName() == dialogName(kStatusBox);
    if (statusBox && text.empty()) {
        progress_.reset();
        return;
    }
    if (!progress_) showWindow(kStatusBox);
    progress_->setStatus(qText(text));
    // Saving holds the thread without pumping: let the box paint before it starts.
    if (statusBox) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUiService::viewStatus(const std::string& text) {
    if (progress_) progress_->setViewStatus(qText(text));
}

std::unique_ptr<PrinterDevice> QtUiService::choosePrinter() {
    return RunPrintDialog(boxParent());
}

// The first call always handles events, because the timer starts out invalid. std::exchange clears
// the flag, so each Cancel is reported exactly once.
bool QtUiService::pump() {
    if (!sincePump_.isValid() || sincePump_.elapsed() >= kPumpIntervalMs) {
        QCoreApplication::processEvents();
        sincePump_.restart();
    }
    return std::exchange(abortRequested_, false);
}

} // namespace lumivex
