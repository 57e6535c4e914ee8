// SPDX-License-Identifier: MIT
#include "ui/calculator_dialog.h"

#include "io/dialog_texts.h"
#include "io/language.h"
#include "session/control_ids.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace lumivex {
namespace {

using namespace ids::calculator;

// The label naming each edit: a numbered label where the dialog has one, else the
// caption keyed by the edit itself.
int labelOf(int edit) {
    // The edits with their own numbered label are kLineScreen, kWidth, kHeight, kBlack and kClear;
    // every other edit returns its own id, so its caption is read under the edit's number.
    switch (edit) {
    case kLineScreen:
        return kLineScreenLabel;
    case kWidth:
        return kWidthLabel;
    case kHeight:
        return kHeightLabel;
    case kBlack:
        return kBlackLabel;
    case kClear:
        return kClearLabel;
    default:
        return edit;
    }
}

// The box's object name is "grp" followed by the group's control number, and its title is that
// control's text in `dialog`.
QGroupBox* group(QWidget* parent, int dialog, int id) {
    auto* box = new QGroupBox(qText(DialogText(dialog, id)), parent);
    box->setObjectName(QStringLiteral("grp%1").arg(id));
    return box;
}

} // namespace

CalculatorDialog::CalculatorDialog(QWidget* parent, CalculatorModel model, SettingsRecord& working,
                                   UiService& ui)
    : QDialog(parent), model_(std::move(model)), working_(working), ui_(ui) {
    const int dialog = model_.dialog();
    // The object name comes from the dialog number, and the title is control 0 of the dialog's
    // texts; both follow model_.dialog(), so dialog 142 is named and titled as 142.
    setObjectName(dialogName(dialog));
    setWindowTitle(qText(DialogText(dialog, 0)));

    // One labelled edit per field; the label's words follow the unit and the mode.
    auto addField = [this, dialog](QFormLayout* form, int id) {
        auto* edit = new QLineEdit(qText(model_.text(id)), form->parentWidget());
        const int labelId = labelOf(id);
        // The label's words are looked up with model_.wording(), so one label can read differently
        // for another unit or mode.
        auto* label = new QLabel(qText(DialogText(dialog, labelId, model_.wording())), form->parentWidget());
        // When the label has no number of its own it shares the edit's id, so it is named
        // "lbl<id>" to keep it apart from the edit's numbered name.
        label->setObjectName(labelId == id ? QStringLiteral("lbl%1").arg(id) : controlName(labelId));
        label->setBuddy(edit);
        // The edit's accessible name is the label's caption without its accelerator mark and
        // trailing colon.
        QString name = plainCaption(label->text());
        if (name.endsWith(QLatin1Char(':'))) name.chop(1);
        numbered(edit, id, name);
        form->addRow(label, edit);
        // Edits are kept by control number: showEnabled walks them all, and the model's callbacks
        // find them with at(), which throws for a control that has no edit in this dialog.
        edits_[id] = edit;
        connect(edit, &QLineEdit::textChanged, this, [this, id](const QString& text) {
            // Setting a field's text reports a change too: the model's guard ignores it.
            model_.edit(id, text.toStdString(), [this](int control, const std::string& shown) {
                edits_.at(control)->setText(qText(shown));
            });
        });
    };

    auto* sizes = new QFormLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sizes);
    // These six fields always appear in this order, one form row each; the barrier fields are
    // added only in barrier mode.
    for (const int id : {kLineScreen, kWidth, kHeight, kInputWidth, kInputHeight, kPictures})
        addField(sizes, id);

    // Barrier mode adds the existing-barrier group (black and clear edits plus the force box) and
    // the barrier-transparency group, placed under the size fields.
    if (model_.barrier()) {
        auto* existing = group(this, dialog, kIdExistingBarrierGroup);
        auto* existingForm = new QFormLayout;
        auto* existingLayout = new QVBoxLayout(existing);
        existingLayout->addLayout(existingForm);
        addField(existingForm, kBlack);
        addField(existingForm, kClear);
        force_ = numberedButton(new QCheckBox(qText(DialogText(dialog, kForce)), existing), kForce);
        existingLayout->addWidget(force_);
        connect(force_, &QCheckBox::toggled, this, [this](bool on) {
            // Forcing may rewrite fields and changes which edits can be typed in, so showEnabled
            // runs after the model has applied the new state.
            model_.setForced(on, [this](int control, const std::string& shown) {
                edits_.at(control)->setText(qText(shown));
            });
            showEnabled();
        });

        auto* transparency = group(this, dialog, kIdBarrierTransparencyGroup);
        auto* transparencyForm = new QFormLayout(transparency);
        addField(transparencyForm, kStripWidths);
        addField(transparencyForm, kPercent);
        layout->addWidget(existing);
        layout->addWidget(transparency);
    }

    auto* buttons = new QDialogButtonBox(this);
    auto* doneButton = numberedButton(
        buttons->addButton(qText(DialogText(dialog, kDone)), QDialogButtonBox::AcceptRole), kDone);
    doneButton->setDefault(true);
    // Cancel is control 2 and takes its caption from the dialog's text for 2.
    numberedButton(buttons->addButton(qText(DialogText(dialog, 2)), QDialogButtonBox::RejectRole), 2);
    // Accepting goes through doneClicked rather than straight to accept, so the model can refuse
    // and keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { doneClicked(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The first enabled states are set only once every edit, barrier ones included, exists.
    showEnabled();
}

void CalculatorDialog::showEnabled() {
    for (const auto& [id, edit] : edits_)
        edit->setEnabled(model_.enabled(id));
}

void CalculatorDialog::doneClicked() {
    // The model checks the fields; on acceptance it stores into the working settings, otherwise it
    // reports the refusal through ui_.
    const CalculatorDone outcome = model_.done(working_, ui_);
    if (outcome.accepted) {
        accept();
        return;
    }
    // On refusal the field at fault gets the focus with its text selected, so typing replaces it;
    // a focus number that is not an edit moves nothing.
    if (const auto found = edits_.find(outcome.focus); found != edits_.end()) {
        found->second->setFocus(Qt::OtherFocusReason);
        found->second->selectAll();
    }
}

void registerCalculatorCommands(MainWindow& window) {
    // Each run is modal, and the main window refreshes afterwards whether the calculator closed
    // with Done or Cancel.
    const auto open = [&window](CalculatorModel model) {
        CalculatorDialog dialog(&window, std::move(model), window.model().session().working, window.ui());
        dialog.exec();
        window.refresh();
    };
    window.setCommandHandler(ids::kCalcInput, [&window, open] {
        MainDialogModel& main = window.model();
        // Calc Input builds its model from the working settings and the number of list entries,
        // with the direction FromOutput.
        open(CalculatorModel(main.session().working, main.list().count(), CalculatorDirection::FromOutput));
    });
    window.setCommandHandler(ids::kCalcOutput, [&window, open] {
        MainDialogModel& main = window.model();
        // Calc Output builds its model from the entries and the selection; when no model is
        // returned, no dialog opens and the window is not refreshed.
        auto model = calcOutputCalculator(main.session().working, main.entries(), main.list().selection(),
                                          window.ui());
        if (model) open(std::move(*model));
    });
}

} // namespace lumivex
