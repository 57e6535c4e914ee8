// SPDX-License-Identifier: MIT
#include "ui/about_box.h"

#include "io/dialog_texts.h"
#include "io/language.h"
#include "io/save.h"
#include "ui/widgets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumivex {

// The dialog lives on the stack. Its layout, labels and buttons are parented to it, so they go
// when the function returns.
void showAboutBox(QWidget* parent, int modeFlags) {
    constexpr int kAboutDialog = 157;
    const std::string title = programTitle(modeFlags);
    QDialog box(parent);
    box.setObjectName(dialogName(kAboutDialog));
    // Text 0 is the window title, with the program title of the mode as its argument. The status
    // line takes the title and kProgramVersion.
    box.setWindowTitle(qText(substituteArguments(DialogText(kAboutDialog, 0), {title})));
    auto* layout = new QVBoxLayout(&box);
    auto* version = new QLabel(
        qText(substituteArguments(DialogText(kAboutDialog, kIdStatusLine), {title, kProgramVersion})), &box);
    QFont heading = version->font();
    heading.setBold(true);
    version->setFont(heading);
    auto* note = new QLabel(qText(DialogText(kAboutDialog, kIdNote)), &box);
    note->setWordWrap(true);
    note->setMinimumWidth(320);
    auto* buttons = new QDialogButtonBox(&box);
    // The single button is numbered 1 and has the accept role, so pressing it closes the box.
    numberedButton(buttons->addButton(qText(DialogText(kAboutDialog, 1)), QDialogButtonBox::AcceptRole), 1);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(version);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // exec() runs the dialog modally and returns only once the box is closed.
    box.exec();
}

} // namespace lumivex
