// SPDX-License-Identifier: MIT
#include "about_dlg.h"

#include "control_ids.h"
#include "widgets.h"

#include <QGridLayout>
#include <QPushButton>

namespace ridgecal {

CAboutDlg::CAboutDlg(const QString& version, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg%1").arg(ids::kAboutDialog));
    setWindowTitle(QStringLiteral("About Ridgecal"));
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* link = Numbered(
        new CHyperLink(QString::fromLatin1(kProgramWebPage), QString::fromLatin1(kProgramWebPage), this),
        ids::kHyperLink);
    auto* ok = Numbered(new QPushButton(QStringLiteral("OK"), this), 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(QStringLiteral("Ridgecal Version ") + version, this), 0, 1);
    layout->addWidget(link, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("This program uses FreeImage and LibTiff libraries"), this),
                      2, 1);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace ridgecal

#include <QAction>

namespace ridgecal {

void InstallAboutCommand(QDialog* dialog, const QString& version) {
    dialog->setWindowIcon(ProgramIcon());
    dialog->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* separator = new QAction(dialog);
    separator->setSeparator(true);
    dialog->addAction(separator);
    auto* about = new QAction(QStringLiteral("&About Ridgecal..."), dialog);
    about->setObjectName(QStringLiteral("cmd%1").arg(ids::kAboutCommand));
    // A context menu is out of reach of the keyboard while an edit has the focus (the
    // edit shows its own menu), so the command has a key of its own; the program has no help.
    about->setShortcut(QKeySequence(Qt::Key_F1));
    about->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(about, &QAction::triggered, dialog, [dialog, version] {
        CAboutDlg box(version, dialog);
        box.exec();
    });
    dialog->addAction(about);
}

} // namespace ridgecal
