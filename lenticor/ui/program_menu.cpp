// SPDX-License-Identifier: MIT
// The About box, the language dialog and the program menu.
#include "ui/program_menu.h"

#include "core/strings.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"
#include "session/main_dialog.h"
#include "ui/widgets.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lenticor {
namespace {

// Each call makes a new separator action owned by `parent`, so every gap in the two menus gets its
// own object, deleted with its owner.
QAction* separator(QObject* parent) {
    auto* action = new QAction(parent);
    action->setSeparator(true);
    return action;
}

} // namespace

// The icon sits in column 0 and spans the three text rows; the text lines go in column 1; OK alone
// (no Cancel) spans both columns beneath them.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(DialogName(kAboutDialog));
    setWindowTitle(Caption(kAboutDialog, 0));
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    // These rows of the dialog-text table appear top to bottom in this order; `row` runs 0, 1, 2
    // and ends at 3 for the button row.
    const int lines[] = {text_ids::kVersionLine, text_ids::kPurposeLine, text_ids::kLibrariesLine};
    int row = 0;
    for (int line : lines)
        layout->addWidget(new QLabel(Caption(kAboutDialog, line), this), row++, 1);
    layout->addWidget(OkCancelButtons(this, kAboutDialog, false), row, 0, 1, 2);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Items are added in the order of `languages`, so a list index is a position in that vector;
// `current` picks the row shown first.
CLangDlg::CLangDlg(const std::vector<std::string>& languages, int current, QWidget* parent)
    : QDialog(parent) {
    setObjectName(DialogName(ids::kLanguageDialog));
    setWindowTitle(Caption(ids::kLanguageDialog, 0));
    list_ = Numbered(new QComboBox(this), ids::kLanguageList);
    for (const std::string& language : languages)
        list_->addItem(QString::fromStdString(language));
    list_->setCurrentIndex(current);
    list_->setMinimumWidth(220);
    auto* layout = new QVBoxLayout(this);
    // The caption is the combo box's buddy, so a screen reader names the list by it and a mnemonic
    // in the caption focuses the list.
    layout->addWidget(BuddyLabel(Caption(ids::kLanguageDialog, ids::kLanguageList), list_, this));
    layout->addWidget(list_);
    layout->addWidget(OkCancelButtons(this, ids::kLanguageDialog, true));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The index counts into the vector given to the constructor; it is -1 when that vector was empty.
int CLangDlg::chosen() const {
    return list_->currentIndex();
}

// Both actions are children of `window` and are shared by the context menu and the button's popup,
// so each command exists once. `model` is captured by reference and must outlive `window`.
QToolButton* InstallProgramMenu(QWidget* window, MainDialogModel& model) {
    auto* about = new QAction(QString::fromStdString(Str(101)), window);
    // "cmd" plus the command number lets the action be found by object name, as the numbered
    // controls are.
    about->setObjectName(QStringLiteral("cmd%1").arg(ids::kAboutCommand));
    QObject::connect(about, &QAction::triggered, window, [window] {
        // A modal box on the stack, gone when the handler returns.
        CAboutDlg box(window);
        box.exec();
    });
    auto* language = new QAction(QString::fromStdString(Str(103)), window);
    language->setObjectName(QStringLiteral("cmd%1").arg(ids::kSwitchLanguageCommand));
    QObject::connect(language, &QAction::triggered, window, [window, &model] {
        CLangDlg dialog(model.listItems(ids::kLanguageList), model.storedLanguage(), window);
        // closeLanguageDialog gets the index on Cancel too; `ok` tells the model whether to use
        // it.
        const bool ok = dialog.exec() == QDialog::Accepted;
        model.closeLanguageDialog(dialog.chosen(), ok);
    });

    // A right click on the window lists the window's own actions as a menu.
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
    window->addActions({separator(window), about, separator(window), language});

    auto* button = Numbered(new QToolButton(window), text_ids::kMenuButton);
    button->setAccessibleName(Caption(ids::kMainDialog, text_ids::kMenuButton));
    button->setToolTip(button->accessibleName());
    // With only a symbol as text, the caption reaches screen readers and the tooltip through the
    // accessible name.
    button->setText(QStringLiteral("\u2630")); // the trigram "menu" sign
    // A click opens the menu at once, with no separate arrow part to press.
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->addActions({about, separator(menu), language});
    button->setMenu(menu);
    return button;
}

} // namespace lenticor
