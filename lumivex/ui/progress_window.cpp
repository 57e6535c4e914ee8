// SPDX-License-Identifier: MIT
#include "ui/progress_window.h"

#include "io/dialog_texts.h"
#include "io/language.h"
#include "ui/widgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace lumivex {
namespace {

// Dialog number of the "Action Status" box. It is the only dialog the constructor treats as not
// cancellable.
constexpr int kStatusBox = 140;
constexpr int kStatusStatic = 1011;
constexpr int kViewStatic = 1004;

// Lists a dialog's bars in the order they are laid out. PrinterStatus, None and any number that
// matches no case (the status box, for example) get no bars.
std::vector<ProgressBar> barsOf(int dialog) {
    switch (static_cast<ProgressKind>(dialog)) {
    case ProgressKind::Pictures:
        return {ProgressBar::Total, ProgressBar::Input};
    case ProgressKind::Views:
        return {ProgressBar::Total, ProgressBar::View, ProgressBar::Input};
    case ProgressKind::Rows:
    case ProgressKind::Resampling:
    case ProgressKind::TestFile:
        return {ProgressBar::Total};
    case ProgressKind::PrinterStatus:
    case ProgressKind::None:
        break;
    }
    return {};
}

} // namespace

// Lays the window out from top to bottom: the status line, then for each bar its caption, its bar
// and (for View only) the view line between the two, then Cancel when the window is cancellable.
ProgressWindow::ProgressWindow(int dialog, QWidget* parent) : QDialog(parent) {
    setObjectName(dialogName(dialog));
    const std::string title = DialogText(dialog, 0);
    // A dialog whose text table gives no title borrows the title of dialog 131.
    setWindowTitle(qText(title.empty() ? DialogText(131, 0) : title));
    auto* layout = new QVBoxLayout(this);
    status_ = numbered(new QLabel(this), kStatusStatic);
    status_->setMinimumWidth(360);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    // Only the status box is not cancellable. That leaves it without Cancel and without a preset
    // status line, and reject() ignores Esc and the close button for it.
    cancellable_ = dialog != kStatusBox;
    // A progress dialog with a line of its own ("Processing Files!") shows it from the
    // start, before the run has opened its pictures; the status box is told its line.
    if (cancellable_) status_->setText(qText(DialogText(dialog, kIdStatusLine)));
    for (const ProgressBar bar : barsOf(dialog)) {
        const int id = static_cast<int>(bar);
        auto* caption = new QLabel(qText(DialogText(dialog, id)), this);
        auto* progress = numbered(new QProgressBar(this), id);
        // A range of 0..1 at 0 shows an empty bar until setBar() gives the real range. A range of
        // 0..0 would make Qt show a busy indicator instead.
        progress->setRange(0, 1);
        progress->setValue(0);
        caption->setBuddy(progress);
        progress->setAccessibleName(plainCaption(caption->text()));
        layout->addWidget(caption);
        // Only the View bar gets the view line. For every other dialog view_ stays null and
        // setViewStatus() does nothing.
        if (bar == ProgressBar::View) {
            view_ = numbered(new QLabel(this), kViewStatic);
            layout->addWidget(view_);
        }
        layout->addWidget(progress);
        bars_[bar] = progress;
    }
    if (cancellable_) {
        auto* cancel = numberedButton(new QPushButton(qText(DialogText(dialog, 2)), this), 2);
        connect(cancel, &QPushButton::clicked, this, &ProgressWindow::cancelRequested);
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
    }
}

// The range is raised to at least 1 and the position is clamped into it. For example,
// setBar(Total, 7, 5) shows 5 of 5, and setBar(Total, 3, 0) shows a full bar of 1 of 1.
void ProgressWindow::setBar(ProgressBar bar, int position, int range) {
    const auto found = bars_.find(bar);
    if (found == bars_.end()) return;
    found->second->setRange(0, std::max(range, 1));
    found->second->setValue(std::clamp(position, 0, std::max(range, 1)));
}

void ProgressWindow::setStatus(const QString& text) {
    status_->setText(text);
}

void ProgressWindow::setViewStatus(const QString& text) {
    if (view_) view_->setText(text);
}

// This does not call QDialog::reject(), so the window never closes itself this way. The status box
// simply ignores Esc and the close button.
void ProgressWindow::reject() {
    // Esc and the close button ask to abort like Cancel; the run decides and closes us.
    if (cancellable_) Q_EMIT cancelRequested();
}

} // namespace lumivex
