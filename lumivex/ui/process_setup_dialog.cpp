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

QString caption(int dialog, int control) {
    return qText(DialogText(dialog, control));
}

// The accessible name of a field: its label's words without the accelerator and colon.
QString fieldName(const QString& label) {
    QString name = plainCaption(label).simplified();
    // After whitespace is collapsed, a label ending in ':' loses the colon, so "Width:" gives
    // "Width".
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name;
}

} // namespace

ProcessSetupDialog::ProcessSetupDialog(ProcessSetupModel& model, UiService& ui, ProcessSetupHooks hooks,
                                       QWidget* parent)
    : QDialog(parent), model_(model), ui_(ui), hooks_(std::move(hooks)) {
    setObjectName(dialogName(model_.dialog()));
    setWindowTitle(caption(model_.dialog(), 0));

    auto* left = new QVBoxLayout;
    left->addWidget(buildSizes());
    left->addWidget(buildOutput());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildInput());
    // A 3D setup shows parallax and view files in place of direction. direction_ then stays null,
    // and refresh() skips the title it would set.
    if (model_.is3d()) {
        right->addWidget(buildParallax());
        right->addWidget(buildViewFiles());
    } else {
        right->addWidget(buildDirection());
    }
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);

    auto* box = new QDialogButtonBox(this);
    auto* ok = numberedButton(box->addButton(caption(model_.dialog(), 1), QDialogButtonBox::AcceptRole), 1);
    numberedButton(box->addButton(caption(model_.dialog(), 2), QDialogButtonBox::RejectRole), 2);
    ok->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &ProcessSetupDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &ProcessSetupDialog::reject);
    auto* bottom = new QHBoxLayout;
    // Transparency and composition preview exist only in 3D mode. Save Project is always added,
    // but it stays disabled while its hook is empty.
    if (model_.is3d()) {
        bottom->addWidget(makeButton(kTransparency, [this] { openSettingsDialog(hooks_.transparency); }));
        bottom->addWidget(makeButton(kCompositionPreview, [this] { compositionPreview(); }));
    }
    bottom->addWidget(makeButton(kSaveProject, [this] { saveProject(); }));
    bottom->addStretch(1);
    bottom->addWidget(box);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    // As in every build, the controls start blank; this first refresh() fills the labels, values,
    // marks and enabled states from the model.
    refresh();
}

QLineEdit* ProcessSetupDialog::makeEdit(int id) {
    // The label's text depends on the unit and the mode: refresh() sets it.
    const LabelledEdit made = labelledEdit(this, id, {}, 90, [this, id](const QString& text) {
        model_.setText(id, text.toStdString());
        refresh();
    });
    edits_[id] = made.edit;
    labels_[id] = made.label;
    return made.edit;
}

QLineEdit* ProcessSetupDialog::makeTextEdit(int id) {
    QLineEdit* edit = makeEdit(id);
    // The base name edit loses the width limit the numeric edits carry, and its length is capped
    // at kBaseNameLength.
    edit->setMaximumWidth(QWIDGETSIZE_MAX);
    edit->setMaxLength(kBaseNameLength);
    return edit;
}

QLabel* ProcessSetupDialog::makeShown(int id) {
    auto* label = new QLabel(caption(model_.dialog(), id), this);
    // A read-only value with its own caption label. Its label is stored in labels_ too, but
    // refresh() rewrites labels only for edits, so this caption stays as created.
    auto* value = numbered(new QLabel(this), id, fieldName(label->text()));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setMinimumWidth(60);
    labels_[id] = label;
    shown_[id] = value;
    return value;
}

QAbstractButton* ProcessSetupDialog::makeCheck(int id, bool radio) {
    const QString text = caption(model_.dialog(), id);
    QAbstractButton* check =
        radio ? static_cast<QAbstractButton*>(new QRadioButton(text, this)) : new QCheckBox(text, this);
    numbered(check, id, plainCaption(text).simplified());
    // Only the person's clicks reach the model: refresh() sets the marks without a signal.
    connect(check, &QAbstractButton::clicked, this, [this, id](bool on) {
        // Unlike in the Options dialog, setChecked gets no UiService, so a click here cannot ask
        // the person anything.
        model_.setChecked(id, on);
        refresh();
    });
    checks_[id] = check;
    return check;
}

QAbstractButton* ProcessSetupDialog::makeButton(int id, const std::function<void()>& action) {
    auto* button = numberedButton(new QPushButton(caption(model_.dialog(), id), this), id);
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
    std::vector<int> sizes{kLineScreen, kWidth, kHeight};
    // In 3D the views count goes second, giving the rows line screen, views, width, height,
    // followed by the pixel width and height shown.
    if (model_.is3d()) sizes.insert(sizes.begin() + 1, kViews);
    for (const int id : sizes) {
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
    // 2D and 3D use different alignment-mark checks, under their own ids and captions. Separators
    // exist only in 2D.
    grid->addWidget(makeCheck(model_.is3d() ? kAlignmentMarks3D : kAlignmentMarks, false), row, 0);
    grid->addWidget(makeButton(kAlignmentMarkOptions, [this] { openSettingsDialog(hooks_.alignmentMarks); }),
                    row++, 1);
    if (!model_.is3d()) {
        grid->addWidget(makeCheck(kUseSeparators, false), row, 0);
        grid->addWidget(makeButton(kSeparatorSettings, [this] { openSettingsDialog(hooks_.separators); }),
                        row++, 1);
    }
    grid->addWidget(makeCheck(kColorSeparations, false), row++, 0, 1, 2);
    return area;
}

QWidget* ProcessSetupDialog::buildInput() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const int id : model_.shownValues()) {
        // Pixel width and height were already made in buildSizes. Making them again would replace
        // their map entries and leave the first labels un-updated.
        if (id == kPixelWidth || id == kPixelHeight) continue;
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
    // Created without a title: refresh() gives it one in the model's current wording.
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

QWidget* ProcessSetupDialog::buildParallax() {
    auto* group = numbered(new QGroupBox(caption(model_.dialog(), kIdParallaxGroup), this), kIdParallaxGroup);
    // Taken from the caption once, because parallax and view-file group titles do not change with
    // the wording.
    group->setAccessibleName(group->title());
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const int id : {kForward, kRear}) {
        QLineEdit* edit = makeEdit(id);
        grid->addWidget(labels_[id], row, 0);
        grid->addWidget(edit, row++, 1);
    }
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget* ProcessSetupDialog::buildViewFiles() {
    auto* group =
        numbered(new QGroupBox(caption(model_.dialog(), kIdViewFilesGroup), this), kIdViewFilesGroup);
    group->setAccessibleName(group->title());
    auto* grid = new QGridLayout(group);
    grid->addWidget(makeCheck(kGenerateViewFiles, false), 0, 0, 1, 3);
    QLineEdit* base = makeTextEdit(kBaseName);
    base->setMinimumWidth(220);
    grid->addWidget(labels_[kBaseName], 1, 0);
    grid->addWidget(base, 1, 1);
    grid->addWidget(makeButton(kBrowseBaseName, [this] { browseBaseName(); }), 1, 2);
    grid->setColumnStretch(1, 1);
    return group;
}

void ProcessSetupDialog::browseBaseName() {
    // A cancelled file dialog returns nothing and leaves the base name as it was. makeButton's
    // refresh() shows a chosen one.
    if (const auto chosen = ui_.saveFile(model_.baseNameDialog())) model_.chooseBaseName(*chosen);
}

void ProcessSetupDialog::compositionPreview() {
    if (!hooks_.compositionPreview) return;
    // The preview shows what the edits hold; text that is no number is refused first.
    const SetupAcceptance read = model_.readEdits(ui_);
    refresh();
    // After a good read, the hook's int result is treated as an edit to focus. An id that is not
    // an edit, for example one given when nothing is wrong, focuses nothing.
    focusEdit(read.accepted ? hooks_.compositionPreview(model_.settings(), this) : read.focus);
}

bool ProcessSetupDialog::hooked(int button) const {
    // Buttons tied to a hook are usable only while that hook is set. Other buttons (size from
    // input, browse) depend only on the model.
    switch (button) {
    case kAlignmentMarkOptions:
        return static_cast<bool>(hooks_.alignmentMarks);
    case kSeparatorSettings:
        return static_cast<bool>(hooks_.separators);
    case kTransparency:
        return static_cast<bool>(hooks_.transparency);
    case kCompositionPreview:
        return static_cast<bool>(hooks_.compositionPreview);
    case kSaveProject:
        return static_cast<bool>(hooks_.saveProject);
    default:
        return true;
    }
}

void ProcessSetupDialog::openSettingsDialog(const SettingsDialog& dialog) {
    // settingsChanged() is called only when the dialog reports OK, so a cancelled sub-dialog
    // leaves derived values as they were.
    if (dialog && dialog(model_.settings(), this)) model_.settingsChanged();
}

void ProcessSetupDialog::saveProject() {
    // The setup is validated before it is saved. An invalid value stops the save and selects the
    // edit at fault, and the dialog stays open.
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
    const int dialog = model_.dialog();
    for (const auto& [id, edit] : edits_) {
        // Labels are re-worded on every refresh, because unit and mode changes alter their words.
        // The accessible name follows the new label.
        labels_[id]->setText(qText(DialogText(dialog, id, wording)));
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
    for (const auto& [id, button] : buttons_)
        button->setEnabled(hooked(id) && model_.enabled(id));
    // Exists only in 2D. Its title follows the wording like the edit labels.
    if (direction_) {
        const QString group = qText(DialogText(dialog, kIdDirectionGroup, wording));
        direction_->setTitle(group);
        direction_->setAccessibleName(group);
    }
}

void ProcessSetupDialog::focusEdit(int edit) {
    // count() comes before operator[]: an unknown id must not add a null entry that refresh()
    // would dereference.
    if (QLineEdit* field = edits_.count(edit) ? edits_[edit] : nullptr) {
        field->setFocus();
        field->selectAll();
    }
}

void ProcessSetupDialog::accept() {
    const SetupAcceptance outcome = model_.accept(ui_);
    refresh();
    // The model takes the values first; refresh() then shows them whether or not they passed.
    if (outcome.accepted)
        QDialog::accept();
    else
        focusEdit(outcome.focus);
}

bool runProcessSetup(ProcessSetup& setup, UiService& ui, const ProcessSetupHooks& hooks, QWidget* parent) {
    // The model and hooks work on a copy. The caller's setup is replaced only on OK, so Cancel
    // leaves it as it was, even after sub-dialogs changed the copy.
    ProcessSetup edited = setup;
    ProcessSetupModel model(edited);
    ProcessSetupDialog dialog(model, ui, hooks, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    setup = edited;
    return true;
}

} // namespace lumivex
