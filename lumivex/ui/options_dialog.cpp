// SPDX-License-Identifier: MIT
#include "ui/options_dialog.h"

#include "io/dialog_texts.h"
#include "io/language.h"
#include "project/session.h"
#include "session/options_model.h"
#include "ui/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumivex {

using namespace options_ids;

namespace {

QGroupBox* numberedGroup(int dialog, int caption, QWidget* parent) {
    const QString title = qText(DialogText(dialog, caption));
    return numbered(new QGroupBox(title, parent), caption, plainCaption(title));
}

} // namespace

// Builds every control first and only then calls refresh(), because each control starts empty and
// takes its text, mark and enabled state from the model. The barrier-defaults group is created
// only when model_.barrier() is true, so in flip mode its ids never enter the maps and refresh()
// never touches them.
OptionsDialog::OptionsDialog(OptionsModel& model, UiService& ui, OptionsHooks hooks, QWidget* parent)
    : QDialog(parent), model_(model), ui_(ui), hooks_(std::move(hooks)) {
    setObjectName(dialogName(model_.dialog()));
    setWindowTitle(qText(DialogText(model_.dialog(), 0)));

    auto* left = new QVBoxLayout;
    left->addWidget(buildSize());
    left->addWidget(buildUnits());
    left->addWidget(buildOutput());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildDirection());
    right->addWidget(buildAutomatic());
    right->addWidget(buildSeparators());
    if (model_.barrier()) right->addWidget(buildBarrierDefaults());
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto* box = new QDialogButtonBox(this);
    auto* ok = numberedButton(
        box->addButton(qText(DialogText(model_.dialog(), 1)), QDialogButtonBox::AcceptRole), 1);
    numberedButton(box->addButton(qText(DialogText(model_.dialog(), 2)), QDialogButtonBox::RejectRole), 2);
    ok->setDefault(true);
    // Connected to the overriding accept(), not QDialog::accept(), so OK and Enter go through the
    // model's check before the dialog can close.
    connect(box, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(box);
    refresh();
}

QLineEdit* OptionsDialog::makeEdit(int id) {
    // The label's text depends on the unit: refresh() sets it.
    const LabelledEdit made = labelledEdit(
        this, id, {}, 90, [this, id](const QString& text) { model_.setText(id, text.toStdString()); });
    edits_[id] = made.edit;
    labels_[id] = made.label;
    return made.edit;
}

QAbstractButton* OptionsDialog::makeCheck(int id, bool radio) {
    const QString caption = qText(DialogText(model_.dialog(), id));
    QAbstractButton* check =
        radio ? static_cast<QAbstractButton*>(new QRadioButton(caption, this)) : new QCheckBox(caption, this);
    numberedButton(check, id);
    // Only the person's clicks reach the model: refresh() sets the marks without a signal.
    connect(check, &QAbstractButton::clicked, this, [this, id](bool on) {
        model_.setChecked(id, on, ui_);
        refresh();
    });
    checks_[id] = check;
    return check;
}

QAbstractButton* OptionsDialog::makeButton(int id, const std::function<void()>& action) {
    auto* button = numberedButton(new QPushButton(qText(DialogText(model_.dialog(), id)), this), id);
    // Not auto-default: Enter pressed while this button has focus still reaches OK, which runs the
    // validation in accept().
    button->setAutoDefault(false);
    // The action may change values in the model (the fromWorking copies or a hooked dialog), so
    // the whole dialog is shown again after it.
    connect(button, &QPushButton::clicked, this, [this, action] {
        action();
        refresh();
    });
    buttons_[id] = button;
    return button;
}

QWidget* OptionsDialog::buildSize() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const int id : {kWidth, kHeight}) {
        QLineEdit* edit = makeEdit(id);
        grid->addWidget(labels_[id], row, 0);
        grid->addWidget(edit, row++, 1);
    }
    // Spans rows 0 and 1, so a single button sits beside both the width and the height edits.
    grid->addWidget(makeButton(kSizeFromWorking, [this] { model_.fromWorking(kSizeFromWorking); }), 0, 2, 2,
                    1, Qt::AlignVCenter);
    QLineEdit* lineScreen = makeEdit(kLineScreen);
    grid->addWidget(labels_[kLineScreen], row, 0);
    grid->addWidget(lineScreen, row, 1);
    grid->addWidget(
        makeButton(kLineScreenFromWorking, [this] { model_.fromWorking(kLineScreenFromWorking); }), row, 2);
    // Only the empty fourth column stretches, which keeps the label, edit and button columns at
    // their natural widths.
    grid->setColumnStretch(3, 1);
    return area;
}

QWidget* OptionsDialog::buildUnits() {
    auto* group = numberedGroup(model_.dialog(), kIdUnitsGroup, this);
    auto* layout = new QGridLayout(group);
    // A QButtonGroup is exclusive by default, so only one of inches and centimetres can be marked.
    auto* units = new QButtonGroup(group);
    for (const int id : {kInches, kCentimetres})
        units->addButton(makeCheck(id, true));
    layout->addWidget(checks_[kInches], 0, 0);
    layout->addWidget(checks_[kCentimetres], 0, 1);
    layout->addWidget(makeCheck(kAlwaysLpi, false), 1, 0, 1, 2);
    return group;
}

QWidget* OptionsDialog::buildOutput() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(makeCheck(kUseCompression, false), 0, 0, 1, 2);
    grid->addWidget(makeCheck(kAlignmentMarks, false), 1, 0);
    grid->addWidget(makeButton(kAlignmentMarkOptions, [this] { openSettingsDialog(hooks_.alignmentMarks); }),
                    1, 1);
    grid->addWidget(makeCheck(kResampleOutput, false), 2, 0, 1, 2);
    auto* resample = new QHBoxLayout;
    QLineEdit* resolution = makeEdit(kResampleResolution);
    resample->addSpacing(20);
    resample->addWidget(labels_[kResampleResolution]);
    resample->addWidget(resolution);
    resample->addStretch(1);
    grid->addLayout(resample, 3, 0, 1, 2);
    // This check exists only when the model has that option. Because refresh() walks only the
    // controls in its maps, a missing control needs no special case.
    if (model_.has(kInvertSeparations)) grid->addWidget(makeCheck(kInvertSeparations, false), 4, 0, 1, 2);
    return area;
}

QWidget* OptionsDialog::buildDirection() {
    auto* group = numberedGroup(model_.dialog(), kIdDirectionGroup, this);
    auto* layout = new QHBoxLayout(group);
    auto* direction = new QButtonGroup(group);
    for (const int id : {kHorizontal, kVertical}) {
        QAbstractButton* radio = makeCheck(id, true);
        direction->addButton(radio);
        layout->addWidget(radio);
    }
    return group;
}

QWidget* OptionsDialog::buildAutomatic() {
    auto* group = numberedGroup(model_.dialog(), kIdAutomaticGroup, this);
    auto* layout = new QHBoxLayout(group);
    for (const int id : {kAutoPrint, kAutoSave, kAutoBarrier})
        if (model_.has(id)) layout->addWidget(makeCheck(id, false));
    return group;
}

QWidget* OptionsDialog::buildSeparators() {
    auto* group = numberedGroup(model_.dialog(), kIdSeparatorsGroup, this);
    auto* layout = new QGridLayout(group);
    layout->addWidget(makeCheck(kUseSeparators, false), 0, 0, 1, 2);
    layout->addWidget(makeButton(kSeparatorSettings, [this] { openSettingsDialog(hooks_.separators); }), 1,
                      0);
    layout->addWidget(
        makeButton(kSeparatorsFromWorking, [this] { model_.fromWorking(kSeparatorsFromWorking); }), 1, 1);
    return group;
}

QWidget* OptionsDialog::buildBarrierDefaults() {
    auto* group = numberedGroup(model_.dialog(), kIdBarrierDefaultsGroup, this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // Each barrier value shares its row with the check that marks it as the default: a row for
    // transparency, then a row for offset.
    for (const auto& [edit, flag] : {std::pair{kBarrierTransparency, kBarrierTransparencyDefault},
                                     std::pair{kBarrierOffset, kBarrierOffsetDefault}}) {
        QLineEdit* field = makeEdit(edit);
        grid->addWidget(labels_[edit], row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(makeCheck(flag, false), row++, 2);
    }
    grid->addWidget(makeCheck(kPrintInverted, false), row++, 0, 1, 3);
    grid->addWidget(makeButton(kBarrierFromWorking, [this] { model_.fromWorking(kBarrierFromWorking); }), row,
                    0, 1, 2, Qt::AlignLeft);
    return group;
}

void OptionsDialog::openSettingsDialog(const SettingsDialog& dialog) {
    // An empty hook does nothing. The hook's true/false result is not used here. The dialog edits
    // model_.settings() in place, and makeButton's refresh() shows whatever it changed.
    if (dialog) dialog(model_.settings(), this);
}

void OptionsDialog::refresh() {
    const LabelWording wording = model_.wording();
    // Labels come first, in the model's current wording (for example the unit's words), and the
    // edit's accessible name is taken from the new label text.
    for (const auto& [id, label] : labels_) {
        label->setText(qText(DialogText(model_.dialog(), id, wording)));
        edits_[id]->setAccessibleName(plainCaption(label->text()));
    }
    for (const auto& [id, edit] : edits_) {
        const QString text = qText(model_.text(id));
        // The text is set only when it differs. An edit the person is typing in keeps its caret
        // and selection until the model actually changes its text.
        if (edit->text() != text) edit->setText(text);
        edit->setEnabled(model_.enabled(id));
    }
    for (const auto& [id, check] : checks_) {
        check->setChecked(model_.checked(id));
        check->setEnabled(model_.enabled(id));
    }
    for (const auto& [id, button] : buttons_) {
        // The two buttons that open dialogs also need their hook, so a hook left empty in
        // OptionsHooks keeps its button disabled whatever the model says.
        const bool hooked = id == kAlignmentMarkOptions ? static_cast<bool>(hooks_.alignmentMarks)
                            : id == kSeparatorSettings  ? static_cast<bool>(hooks_.separators)
                                                        : true;
        button->setEnabled(hooked && model_.enabled(id));
    }
}

void OptionsDialog::accept() {
    // The model checks and takes the values. refresh() runs whether or not it accepted, so the
    // fields show the values it read or the values it corrected.
    const OptionsAcceptance outcome = model_.accept(ui_);
    refresh();
    if (outcome.accepted) {
        QDialog::accept();
        return;
    }
    // count() comes before operator[]: a focus id that is not an edit must not add a null entry to
    // edits_, which refresh() would then dereference.
    if (QLineEdit* edit = edits_.count(outcome.focus) ? edits_[outcome.focus] : nullptr) {
        edit->setFocus();
        edit->selectAll();
    }
}

bool runOptions(Session& session, UiService& ui, const OptionsHooks& hooks, QWidget* parent) {
    OptionsModel model(session);
    OptionsDialog dialog(model, ui, hooks, parent);
    // Cancel or close returns false without calling takeDefaults(). Only OK passes the edited
    // settings to the session.
    if (dialog.exec() != QDialog::Accepted) return false;
    takeDefaults(session, model.settings());
    return true;
}

} // namespace lumivex
