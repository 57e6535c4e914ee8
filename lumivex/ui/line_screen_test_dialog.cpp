// SPDX-License-Identifier: MIT
#include "ui/line_screen_test_dialog.h"

#include "io/dialog_texts.h"
#include "session/control_ids.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumivex {
namespace {

using namespace ids::lineScreenTest;

// A label for `field`, its buddy, whose words also name the field.
QLabel* labelFor(QWidget* parent, int id, const LabelWording& wording, QWidget* field) {
    // The label takes the test's wording for `id` and is named "lbl" followed by the control
    // number.
    auto* label = new QLabel(qText(DialogText(kDialog, id, wording)), parent);
    label->setObjectName(QStringLiteral("lbl%1").arg(id));
    label->setBuddy(field);
    // The field is named by the label's caption after plainCaption, with one trailing colon
    // dropped.
    QString name = plainCaption(label->text());
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    numbered(field, id, name);
    return label;
}

QComboBox* comboOf(QWidget* parent, const std::vector<std::string>& items, int current) {
    auto* combo = new QComboBox(parent);
    for (const std::string& item : items)
        combo->addItem(qText(item));
    // The choice at `current` of `items` is shown first; `items` must be filled before the index
    // is set.
    combo->setCurrentIndex(current);
    return combo;
}

// Radio buttons `ids` in a group box captioned `group`; the one at `checked` is checked.
std::vector<QAbstractButton*> radioGroup(QWidget* parent, QVBoxLayout* layout, int group, const int* ids,
                                         int count, int checked, const LabelWording& wording) {
    // The group box is named "grp" followed by its caption's number, and its radio buttons run in
    // one line.
    auto* box = new QGroupBox(qText(DialogText(kDialog, group)), parent);
    box->setObjectName(QStringLiteral("grp%1").arg(group));
    auto* line = new QHBoxLayout(box);
    std::vector<QAbstractButton*> buttons;
    for (int i = 0; i < count; ++i) {
        auto* radio =
            numberedButton(new QRadioButton(qText(DialogText(kDialog, ids[i], wording)), box), ids[i]);
        // Only the button at `checked` starts checked; the radio buttons share the box, so
        // checking one unchecks the others.
        radio->setChecked(i == checked);
        line->addWidget(radio);
        buttons.push_back(radio);
    }
    layout->addWidget(box);
    return buttons;
}

// The index of the first checked button; 0 when none is checked.
int checkedIndex(const std::vector<QAbstractButton*>& buttons) {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return static_cast<int>(i);
    return 0;
}

} // namespace

LineScreenTestDialog::LineScreenTestDialog(QWidget* parent, const SettingsRecord& settings, UiService& ui)
    : QDialog(parent), settings_(settings), ui_(ui) {
    setObjectName(dialogName(kDialog));
    setWindowTitle(qText(DialogText(kDialog, 0)));
    const LabelWording wording = testWording(settings);
    // Every control starts from the initial choices derived from the settings, and the labels use
    // the test wording from the same settings.
    const LineScreenTestChoices initial = initialTestChoices(settings);
    auto* layout = new QVBoxLayout(this);

    auto* startForm = new QFormLayout;
    start_ = new QLineEdit(qText(initial.start), this);
    startForm->addRow(labelFor(this, kStart, wording, start_), start_);
    layout->addLayout(startForm);
    // Four accuracy buttons from kAccuracies; initial.accuracy is an index into them.
    accuracies_ = radioGroup(this, layout, kIdAccuracyGroup, kAccuracies, 4, initial.accuracy, wording);

    printToFile_ =
        numberedButton(new QCheckBox(qText(DialogText(kDialog, kPrintToFile)), this), kPrintToFile);
    printToFile_->setChecked(initial.printToFile);
    layout->addWidget(printToFile_);
    auto* fileForm = new QFormLayout;
    width_ = new QLineEdit(qText(initial.width), this);
    fileForm->addRow(labelFor(this, kWidth, wording, width_), width_);
    // The resolution combo holds the testResolutions list, and its index is the choice.
    resolution_ = comboOf(this, testResolutions(), initial.resolution);
    fileForm->addRow(labelFor(this, kResolution, wording, resolution_), resolution_);
    rgb_ = numberedButton(new QCheckBox(qText(DialogText(kDialog, kRgb)), this), kRgb);
    rgb_->setChecked(initial.rgb);
    fileForm->addRow(rgb_);
    layout->addLayout(fileForm);

    // Three pattern buttons from kPatterns; initial.patterns is an index into them.
    patterns_ = radioGroup(this, layout, kIdPatternGroup, kPatterns, 3, initial.patterns, wording);
    white_ = numberedButton(new QCheckBox(qText(DialogText(kDialog, kWhiteInsteadOfRed)), this),
                            kWhiteInsteadOfRed);
    white_->setChecked(initial.whiteInsteadOfRed);
    layout->addWidget(white_);
    auto* stripForm = new QFormLayout;
    stripHeight_ = comboOf(this, testStripHeights(), initial.stripHeight);
    stripForm->addRow(labelFor(this, kStripHeight, wording, stripHeight_), stripHeight_);
    layout->addLayout(stripForm);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok =
        numberedButton(buttons->addButton(qText(DialogText(kDialog, 1)), QDialogButtonBox::AcceptRole), 1);
    ok->setDefault(true);
    numberedButton(buttons->addButton(qText(DialogText(kDialog, 2)), QDialogButtonBox::RejectRole), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { okClicked(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Width, resolution and RGB are enabled only while Print To File is checked; the call just
    // after the connect sets their state at the start.
    connect(printToFile_, &QCheckBox::toggled, this, [this] { showFileFields(); });
    showFileFields();
    start_->setFocus(Qt::OtherFocusReason);
    start_->selectAll();
}

void LineScreenTestDialog::showFileFields() {
    const bool toFile = printToFile_->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{width_, resolution_, rgb_})
        field->setEnabled(toFile);
}

LineScreenTestChoices LineScreenTestDialog::choices() const {
    LineScreenTestChoices choices;
    // All controls are read, including the file fields while they are disabled.
    choices.start = start_->text().toStdString();
    choices.accuracy = checkedIndex(accuracies_);
    choices.patterns = checkedIndex(patterns_);
    choices.whiteInsteadOfRed = white_->isChecked();
    // The strip height and resolution are indices into testStripHeights and testResolutions.
    choices.stripHeight = stripHeight_->currentIndex();
    choices.printToFile = printToFile_->isChecked();
    choices.width = width_->text().toStdString();
    choices.resolution = resolution_->currentIndex();
    choices.rgb = rgb_->isChecked();
    return choices;
}

void LineScreenTestDialog::okClicked() {
    int focus = 0;
    // checkedTestSpec writes into `focus` the field to go back to when it gives no spec.
    spec_ = checkedTestSpec(choices(), settings_, ui_, &focus);
    if (spec_) {
        accept();
        return;
    }
    // Only kWidth sends the person to the width field; any other value, including an unchanged 0,
    // goes to the start field.
    QLineEdit* field = focus == kWidth ? width_ : start_;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void registerLineScreenTestCommand(MainWindow& window) {
    window.setCommandHandler(ids::kLineScreenTest, [&window] {
        // The dialog works on a copy of the window's working settings.
        LineScreenTestDialog dialog(&window, window.model().session().working, window.ui());
        if (dialog.exec() != QDialog::Accepted || !dialog.spec()) return;
        // The choices are read after the dialog has closed and are passed, with the spec, to the
        // test run, which runs with the window busy.
        const LineScreenTestChoices choices = dialog.choices();
        window.runBusy([&] { runLineScreenTest(*dialog.spec(), choices, window.ui()); });
    });
}

} // namespace lumivex
