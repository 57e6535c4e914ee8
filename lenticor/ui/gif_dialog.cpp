// SPDX-License-Identifier: MIT
// The animated GIF dialog and its opener.
#include "ui/gif_dialog.h"

#include "session/control_ids.h"
#include "session/dialog_texts.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lenticor {
namespace {

// The number behind this dialog's object name and all its captions.
constexpr int kDialog = ids::kAnimatedGifDialog;

} // namespace

CAviDialog::CAviDialog(AnimatedGifDialog& values, UiService& ui, QWidget* parent)
    : QDialog(parent), values_(values), ui_(ui) {
    setObjectName(DialogName(kDialog));
    setWindowTitle(Caption(kDialog, 0));
    // An edit is entered both in edits_, for its text, and in controls_, for its enabled state.
    // After each change the whole dialog is shown again, because one value can change other texts,
    // checks or enabled states.
    const auto addEdit = [this](int id) {
        auto* edit = Numbered(new CMiEdit(this), id);
        edit->setMaximumWidth(90);
        connect(edit, &QLineEdit::textChanged, this, [this, id](const QString& text) {
            values_.edited(id, text.toStdString());
            showValues();
        });
        edits_[id] = edit;
        controls_[id] = edit;
        return edit;
    };
    // `clicked` is emitted for the person's clicks, not for setChecked, so showing the model's
    // state does not feed back into checkToggled; a radio button always reports `checked` true.
    const auto addCheck = [this](QAbstractButton* button, int id) {
        Numbered(button, id);
        connect(button, &QAbstractButton::clicked, this, [this, id](bool checked) {
            values_.checkToggled(id, checked);
            showValues();
        });
        checks_[id] = button;
        controls_[id] = button;
        return button;
    };

    auto* size = new QGridLayout;
    int row = 0;
    // Width, height and frames per second, each as a label with its edit, one row apiece.
    for (int id : {ids::kGifWidthEdit, ids::kGifHeightEdit, ids::kGifFramesPerSecondEdit}) {
        QLineEdit* edit = addEdit(id);
        size->addWidget(BuddyLabel(Caption(kDialog, id), edit, this), row, 0);
        size->addWidget(edit, row++, 1);
    }
    // The empty third column takes the spare width, so the edits keep their width at the left.
    size->setColumnStretch(2, 1);

    auto* anaglyph =
        Numbered(new QGroupBox(Caption(kDialog, ids::kGifAnaglyphGroup), this), ids::kGifAnaglyphGroup);
    // The group is entered only in controls_: it has no value of its own, and disabling it also
    // disables the radios and the shift edit inside it.
    controls_[ids::kGifAnaglyphGroup] = anaglyph;
    auto* kinds = new QHBoxLayout;
    for (int id : {ids::kGifGreyAnaglyphRadio, ids::kGifColourAnaglyphRadio})
        kinds->addWidget(addCheck(new QRadioButton(Caption(kDialog, id), anaglyph), id));
    kinds->addStretch(1);
    auto* shift = new QHBoxLayout;
    QLineEdit* shiftEdit = addEdit(ids::kGifFrameShiftEdit);
    auto* shiftLabel = Numbered(BuddyLabel(Caption(kDialog, ids::kGifFrameShiftLabel), shiftEdit, this),
                                ids::kGifFrameShiftLabel);
    controls_[ids::kGifFrameShiftLabel] = shiftLabel;
    shift->addWidget(shiftLabel);
    shift->addWidget(shiftEdit);
    shift->addStretch(1);
    auto* anaglyphLayout = new QVBoxLayout(anaglyph);
    anaglyphLayout->addLayout(kinds);
    anaglyphLayout->addLayout(shift);

    progress_ = Numbered(new QProgressBar(this), ids::kGifProgressBar);
    progress_->setAccessibleName(Caption(kDialog, ids::kGifProgressBar));
    progress_->setTextVisible(false);
    ShowProgress(progress_, 0, 0);

    // Save is the default button and leaves the dialog open; Close (and Esc) ends it.
    auto* saveButton = Numbered(new QPushButton(Caption(kDialog, ids::kGifSave), this), ids::kGifSave);
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &CAviDialog::save);
    QPushButton* closeButton = PlainButton(Caption(kDialog, ids::kGifClose), ids::kGifClose, this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(size);
    layout->addWidget(
        addCheck(new QCheckBox(Caption(kDialog, ids::kGifWigwagCheck), this), ids::kGifWigwagCheck));
    layout->addWidget(
        addCheck(new QCheckBox(Caption(kDialog, ids::kGifAnaglyphCheck), this), ids::kGifAnaglyphCheck));
    layout->addWidget(anaglyph);
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showValues();
}

void CAviDialog::showValues() {
    for (const auto& [id, edit] : edits_)
        ShowText(edit, QString::fromStdString(values_.text(id)));
    for (const auto& [id, check] : checks_)
        ShowChecked(check, values_.isChecked(id));
    for (const auto& [id, control] : controls_)
        control->setEnabled(values_.isEnabled(id));
}

void CAviDialog::save() {
    // Messages and progress of the save go through the dialog's own progress bar.
    DialogWorkUi work(ui_, progress_);
    const GifSaveTarget target = values_.chooseTarget(work);
    // No target chosen (for instance, cancelled) means nothing is written.
    if (!target.chosen) return;
    // The write runs under a wait cursor; the dialog stays open afterwards for another save.
    work.underWaitCursor([&] { return values_.write(*target.chosen, work); });
}

void OpenAnimatedGifDialog(QWidget* parent, MainDialogModel& model) {
    // The values come from the session's view list; nothing is handed back to the model after the
    // dialog closes.
    AnimatedGifDialog values(model.session().viewList);
    CAviDialog dialog(values, model.ui(), parent);
    dialog.exec();
}

} // namespace lenticor
