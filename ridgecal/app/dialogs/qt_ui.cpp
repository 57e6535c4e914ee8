// SPDX-License-Identifier: MIT
#include "qt_ui.h"

#include "control_ids.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>

namespace ridgecal {
namespace {

// Shortest gap in milliseconds between two runs of the event loop from pump.
constexpr qint64 kPumpIntervalMs = 15;

// Decodes the text as UTF-8; editText encodes back with toStdString, so non-ASCII texts
// round-trip.
QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// The timer starts here, so a pump within 15 ms of construction handles no events.
QtRidgecalUi::QtRidgecalUi(QWidget* dialog) : dialog_(dialog) {
    sincePump_.start();
}

// findChild gives null when no child has that name and type, and the text is then empty.
std::string QtRidgecalUi::editText(int control) const {
    const auto* edit = this->control<QLineEdit>(control);
    return edit ? edit->text().toStdString() : std::string();
}

void QtRidgecalUi::setEditText(int control, const std::string& text) {
    if (auto* edit = this->control<QLineEdit>(control)) edit->setText(fromUtf8(text));
}

// A missing list reads as -1, the same value a combo box with no current item gives.
int QtRidgecalUi::listPosition(int control) const {
    const auto* list = this->control<QComboBox>(control);
    return list ? list->currentIndex() : -1;
}

void QtRidgecalUi::setListPosition(int control, int position) {
    if (auto* list = this->control<QComboBox>(control)) list->setCurrentIndex(position);
}

// A missing button reads as unchecked.
bool QtRidgecalUi::isChecked(int control) const {
    const auto* button = this->control<QAbstractButton>(control);
    return button && button->isChecked();
}

void QtRidgecalUi::setChecked(int control, bool checked) {
    if (auto* button = this->control<QAbstractButton>(control)) button->setChecked(checked);
}

void QtRidgecalUi::setControlEnabled(int control, bool enabled) {
    if (auto* widget = this->control<QWidget>(control)) widget->setEnabled(enabled);
}

// A missing swatch is ignored; the colour is still converted first.
void QtRidgecalUi::setSwatchColour(int control, ColourValue colour) {
    const Rgb c = FromColourValue(colour);
    if (auto* button = this->control<CColorButton>(control)) button->setColour(QColor(c.r, c.g, c.b));
}

void QtRidgecalUi::showBitmap(int control, int bitmap) {
    if (auto* picture = this->control<QLabel>(control)) picture->setPixmap(ResourceBitmap(bitmap));
}

// The request lists patterns separated by ';', while a Qt filter wants spaces: "*.bmp;*.png" with
// the name "Images" becomes "Images (*.bmp *.png)".
std::optional<std::string> QtRidgecalUi::saveFile(const SaveFileRequest& request) {
    const QString patterns = fromUtf8(request.patterns).replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString path = QFileDialog::getSaveFileName(dialog_, fromUtf8(request.title), QString(),
                                                      fromUtf8(request.filterName) + " (" + patterns + ")");
    // An empty path means the user cancelled.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<ColourValue> QtRidgecalUi::chooseColour() {
    // The dialog opens on black; an invalid colour means it was cancelled.
    const QColor colour = QColorDialog::getColor(Qt::black, dialog_);
    if (!colour.isValid()) return std::nullopt;
    return ToColourValue({static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                          static_cast<std::uint8_t>(colour.blue())});
}

// Qt stacks override cursors, so each setBusy(true) needs its own setBusy(false) to bring the
// normal cursor back.
void QtRidgecalUi::setBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtRidgecalUi::message(const std::string& text) {
    QMessageBox::information(dialog_, QStringLiteral("Ridgecal"), fromUtf8(text), QMessageBox::Ok);
}

void QtRidgecalUi::setProgressRange(int lowest, int highest, int step) {
    // The step is kept even when there is no progress bar, for later calls to progressStep.
    progressStep_ = step;
    if (auto* bar = control<QProgressBar>(ids::kProgress)) bar->setRange(lowest, highest);
}

void QtRidgecalUi::status(const std::string& text) {
    if (auto* label = control<QLabel>(ids::kStatus)) label->setText(fromUtf8(text));
}

// Calls closer together than 15 ms return at once; the timer restarts after the events are
// handled, so the gap counts from the end of the last run.
void QtRidgecalUi::pump() {
    if (sincePump_.elapsed() < kPumpIntervalMs) return;
    QCoreApplication::processEvents();
    sincePump_.restart();
}

void QtRidgecalUi::progressStep() {
    // Adds the step given to setProgressRange to the bar's current value.
    if (auto* bar = control<QProgressBar>(ids::kProgress)) bar->setValue(bar->value() + progressStep_);
}

void QtRidgecalUi::setProgressPosition(int position) {
    if (auto* bar = control<QProgressBar>(ids::kProgress)) bar->setValue(position);
}

// The vertical logical resolution of the screen the dialog is on.
int QtRidgecalUi::displayDpiY() const {
    return dialog_->logicalDpiY();
}

} // namespace ridgecal
