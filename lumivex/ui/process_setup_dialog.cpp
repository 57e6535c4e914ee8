// SPDX-License-Identifier: MIT
#include "ui/process_setup_dialog.h"

#include "io/dialog_texts.h"
#include "io/language.h"
#include "session/process_setup_model.h"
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

using namespace setup_ids;

namespace {

QString caption(int control) {
    return qText(DialogText(kDialog, control));
}

// The accessible name of a field: its label's words without the accelerator and colon.
QString fieldName(const QString& label) {
    QString name = plainCaption(label).simplified();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name;
}

} // namespace

ProcessSetupDialog::ProcessSetupDialog(ProcessSetupModel& model, UiService& ui, ProcessSetupHooks hooks,
                                       QWidget* parent)
    : QDialog(parent), model_(model), ui_(ui), hooks_(std::move(hooks)) {
    setObjectName(dialogName(kDialog));
    setWindowTitle(caption(0));

    auto* left = new QVBoxLayout;
    left->addWidget(buildSizes());
    left->addWidget(buildOutput());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildInput());
    right->addWidget(buildDirection());
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);

    auto* box = new QDialogButtonBox(this);
    auto* ok = numberedButton(box->addButton(caption(1), QDialogButtonBox::AcceptRole), 1);
    numberedButton(box->addButton(caption(2), QDialogButtonBox::RejectRole), 2);
    ok->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &ProcessSetupDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &ProcessSetupDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(makeButton(kSaveProject, [this] { saveProject(); }));
    bottom->addStretch(1);
    bottom->addWidget(box);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    refresh();
}

QLineEdit* ProcessSetupDialog::makeEdit(int id) {
    auto* edit = numbered(new QLineEdit(this), id);
    auto* label = new QLabel(this);
    label->setBuddy(edit);
    edit->setMaximumWidth(90);
    connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        model_.setText(id, text.toStdString());
        refresh();
    });
    edits_[id] = edit;
    labels_[id] = label;
    return edit;
}

QLabel* ProcessSetupDialog::makeShown(int id) {
    auto* label = new QLabel(caption(id), this);
    auto* value = numbered(new QLabel(this), id, fieldName(label->text()));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setMinimumWidth(60);
    labels_[id] = label;
    shown_[id] = value;
    return value;
}

QAbstractButton* ProcessSetupDialog::makeCheck(int id, bool radio) {
    const QString text = caption(id);
    QAbstractButton* check =
        radio ? static_cast<QAbstractButton*>(new QRadioButton(text, this)) : new QCheckBox(text, this);
    numbered(check, id, plainCaption(text).simplified());
    // Only the person's clicks reach the model: refresh() sets the marks without a signal.
    connect(check, &QAbstractButton::clicked, this, [this, id](bool on) {
        model_.setChecked(id, on);
        refresh();
    });
    checks_[id] = check;
    return check;
}

QAbstractButton* ProcessSetupDialog::makeButton(int id, const std::function<void()>& action) {
    auto* button = numberedButton(new QPushButton(caption(id), this), id);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, action] {
        action();
        refresh();
    });
    buttons_[id] = button;
    return button;
}

QWidget* ProcessSetupDialog::buildSizes() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const int id : {kLineScreen, kWidth, kHeight}) {
        QLineEdit* edit = makeEdit(id);
        grid->addWidget(labels_[id], row, 0);
        grid->addWidget(edit, row++, 1);
    }
    for (const int id : {kPixelWidth, kPixelHeight}) {
        QLabel* value = makeShown(id);
        grid->addWidget(labels_[id], row, 0);
        grid->addWidget(value, row++, 1);
    }
    grid->setColumnStretch(2, 1);
    return area;
}

QWidget* ProcessSetupDialog::buildOutput() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    grid->addWidget(makeCheck(kResampleOutput, false), row++, 0, 1, 2);
    auto* resample = new QHBoxLayout;
    QLineEdit* resolution = makeEdit(kResampleResolution);
    resample->addSpacing(20);
    resample->addWidget(labels_[kResampleResolution]);
    resample->addWidget(resolution);
    resample->addStretch(1);
    grid->addLayout(resample, row++, 0, 1, 2);
    grid->addWidget(makeCheck(kAlignmentMarks, false), row, 0);
    grid->addWidget(makeButton(kAlignmentMarkOptions, [this] { openSettingsDialog(hooks_.alignmentMarks); }),
                    row++, 1);
    grid->addWidget(makeCheck(kUseSeparators, false), row, 0);
    grid->addWidget(makeButton(kSeparatorSettings, [this] { openSettingsDialog(hooks_.separators); }), row++,
                    1);
    grid->addWidget(makeCheck(kColorSeparations, false), row++, 0, 1, 2);
    return area;
}

QWidget* ProcessSetupDialog::buildInput() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const int id : {kPictureCount, kInputWidth, kInputHeight, kColorMode}) {
        QLabel* value = makeShown(id);
        grid->addWidget(labels_[id], row, 0);
        grid->addWidget(value, row++, 1);
    }
    grid->addWidget(makeButton(kSizeFromInput, [this] { model_.outputSizeFromInput(); }), row++, 0, 1, 2);
    grid->addWidget(makeCheck(kPreserveAspect, false), row++, 0, 1, 2);
    grid->addWidget(makeCheck(kCropInput, false), row++, 0, 1, 2);
    return area;
}

QWidget* ProcessSetupDialog::buildDirection() {
    auto* group = numbered(new QGroupBox(this), kIdDirectionGroup);
    auto* layout = new QHBoxLayout(group);
    auto* direction = new QButtonGroup(group);
    for (const int id : {kHorizontal, kVertical}) {
        QAbstractButton* radio = makeCheck(id, true);
        direction->addButton(radio);
        layout->addWidget(radio);
    }
    direction_ = group;
    return group;
}

void ProcessSetupDialog::openSettingsDialog(const SettingsDialog& dialog) {
    if (dialog && dialog(model_.settings(), this)) model_.settingsChanged();
}

void ProcessSetupDialog::saveProject() {
    const SetupAcceptance outcome = model_.validate(ui_);
    refresh();
    if (!outcome.accepted) {
        focusEdit(outcome.focus);
        return;
    }
    if (hooks_.saveProject) hooks_.saveProject(model_.setup(), this);
}

void ProcessSetupDialog::refresh() {
    const LabelWording wording = model_.wording();
    for (const auto& [id, edit] : edits_) {
        labels_[id]->setText(qText(DialogText(kDialog, id, wording)));
        edit->setAccessibleName(fieldName(labels_[id]->text()));
        const QString text = qText(model_.text(id));
        if (edit->text() != text) edit->setText(text);
        edit->setEnabled(model_.enabled(id));
    }
    for (const auto& [id, value] : shown_)
        value->setText(qText(model_.shownValue(id)));
    for (const auto& [id, check] : checks_) {
        check->setChecked(model_.checked(id));
        check->setEnabled(model_.enabled(id));
    }
    for (const auto& [id, button] : buttons_) {
        const bool hooked = id == kAlignmentMarkOptions ? static_cast<bool>(hooks_.alignmentMarks)
                            : id == kSeparatorSettings  ? static_cast<bool>(hooks_.separators)
                            : id == kSaveProject        ? static_cast<bool>(hooks_.saveProject)
                                                        : true;
        button->setEnabled(hooked && model_.enabled(id));
    }
    const QString group = qText(DialogText(kDialog, kIdDirectionGroup, wording));
    direction_->setTitle(group);
    direction_->setAccessibleName(group);
}

void ProcessSetupDialog::focusEdit(int edit) {
    if (QLineEdit* field = edits_.count(edit) ? edits_[edit] : nullptr) {
        field->setFocus();
        field->selectAll();
    }
}

void ProcessSetupDialog::accept() {
    const SetupAcceptance outcome = model_.accept(ui_);
    refresh();
    if (outcome.accepted)
        QDialog::accept();
    else
        focusEdit(outcome.focus);
}

bool runProcessSetup(ProcessSetup& setup, UiService& ui, const ProcessSetupHooks& hooks, QWidget* parent) {
    ProcessSetup edited = setup;
    ProcessSetupModel model(edited);
    ProcessSetupDialog dialog(model, ui, hooks, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    setup = edited;
    return true;
}

} // namespace lumivex
