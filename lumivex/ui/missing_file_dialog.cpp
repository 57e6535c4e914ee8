// SPDX-License-Identifier: MIT
#include "ui/missing_file_dialog.h"

#include "io/dialog_texts.h"
#include "io/language.h"
#include "io/ui_service.h"
#include "project/project_file.h"
#include "ui/widgets.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumivex {

std::optional<int> askMissingFile(const ChoiceSpec& choice, QWidget* parent) {
    // The field's control number as the header gives it for dialog 187.
    constexpr int kNameField = 1011;
    QDialog dialog(parent);
    dialog.setObjectName(dialogName(kMissingFileDialog));
    dialog.setWindowTitle(qText(choice.title));
    auto* layout = new QVBoxLayout(&dialog);

    auto* note = new QLabel(qText(DialogText(kMissingFileDialog, kIdNote)), &dialog);
    // The name is shown in a read-only field: a long path can be scrolled and copied.
    auto* name = numbered(new QLineEdit(qText(choice.text), &dialog), kNameField, plainCaption(note->text()));
    name->setReadOnly(true);
    name->setMinimumWidth(420);
    name->setCursorPosition(0);
    note->setBuddy(name);
    layout->addWidget(note);
    layout->addWidget(name);

    for (std::size_t i = 0; i < choice.options.size(); ++i) {
        auto* button = new QPushButton(qText(choice.options[i]), &dialog);
        // An option with no entry in optionControls gets control number 0.
        const int control = i < choice.optionControls.size() ? choice.optionControls[i] : 0;
        numberedButton(button, control);
        button->setAutoDefault(false);
        // A defaultOption outside 0 to options.size()-1 leaves the dialog with no default button.
        button->setDefault(static_cast<int>(i) == choice.defaultOption);
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         [&dialog, i] { dialog.done(static_cast<int>(i) + 1); });
        layout->addWidget(button);
    }
    const int result = dialog.exec();
    // Closing the window or pressing Escape makes exec() return 0, and that becomes nullopt.
    if (result <= 0) return std::nullopt;
    return result - 1;
}

} // namespace lumivex
