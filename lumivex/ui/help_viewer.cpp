// SPDX-License-Identifier: MIT
#include "ui/help_viewer.h"

#include "io/language.h"
#include "session/help_file.h"
#include "ui/widgets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace lumivex {
namespace {

// The numbers of the viewer's controls; Close is control 1.
constexpr int kText = 1000;
constexpr int kContents = 1001;
constexpr int kBack = 1002;
constexpr int kClose = 1;

QDialog* buildViewer(QWidget* parent) {
    auto* viewer = new QDialog(parent);
    viewer->setObjectName(dialogName(kHelpViewerDialog));
    // Closing deletes the viewer, so the next showHelpIndex finds none and builds a new one.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(qText(DialogText(kHelpViewerDialog, 0)));
    auto* text = numbered(new QTextBrowser(viewer), kText, qText(DialogText(kHelpViewerDialog, kText)));
    // Pages of the file stay inside the viewer; addresses of the web go to the browser.
    text->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(viewer);
    auto* contents = numberedButton(
        buttons->addButton(qText(DialogText(kHelpViewerDialog, kContents)), QDialogButtonBox::ActionRole),
        kContents);
    auto* back = numberedButton(
        buttons->addButton(qText(DialogText(kHelpViewerDialog, kBack)), QDialogButtonBox::ActionRole), kBack);
    numberedButton(
        buttons->addButton(qText(DialogText(kHelpViewerDialog, kClose)), QDialogButtonBox::RejectRole),
        kClose);
    // Back starts disabled and then follows backwardAvailable, so it is enabled only while there
    // is a page to go back to.
    back->setEnabled(false);
    // Home is the first address shown: the contents in the program's language.
    QObject::connect(contents, &QPushButton::clicked, text, &QTextBrowser::home);
    QObject::connect(back, &QPushButton::clicked, text, &QTextBrowser::backward);
    QObject::connect(text, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    // Close has the reject role and closes the viewer, which deletes it because of
    // WA_DeleteOnClose.
    QObject::connect(buttons, &QDialogButtonBox::rejected, viewer, &QDialog::close);
    auto* layout = new QVBoxLayout(viewer);
    layout->addWidget(text);
    layout->addWidget(buttons);
    viewer->resize(640, 560);
    return viewer;
}

} // namespace

QDialog* showHelpIndex(QWidget* parent, UiService& ui) {
    const auto path = findHelpFile(ui);
    // Without a help file there is no viewer and the result is null.
    if (!path) return nullptr;
    // An open viewer is found by its dialog name among the parent's children; with a null parent a
    // new viewer is built on every call.
    auto* viewer = parent ? parent->findChild<QDialog*>(dialogName(kHelpViewerDialog)) : nullptr;
    if (!viewer) viewer = buildViewer(parent);
    auto* text = viewer->findChild<QTextBrowser*>(controlName(kText));
    // The history is cleared before the new source is set, so Back cannot return to pages from an
    // earlier call.
    text->clearHistory();
    QUrl page = QUrl::fromLocalFile(QString::fromStdString(path->string()));
    // The page opens at the contents anchor within the file, as a fragment of the file's local
    // URL.
    page.setFragment(QString::fromStdString(helpContentsAnchor()));
    text->setSource(page, QTextDocument::HtmlResource);
    // Showing, raising and activating the viewer brings an existing viewer to the front as well.
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

} // namespace lumivex
