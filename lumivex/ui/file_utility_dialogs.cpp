// SPDX-License-Identifier: MIT
#include "ui/file_utility_dialogs.h"

#include "io/dialog_texts.h"
#include "io/language.h"
#include "session/control_ids.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace lumivex {
namespace {

// A labelled field of `form`: read-only unless `editable`, named by its label.
QLineEdit* addField(QFormLayout* form, int dialog, int id, const LabelWording& wording,
                    const std::string& text, bool editable) {
    QWidget* parent = form->parentWidget();
    auto* edit = new QLineEdit(qText(text), parent);
    edit->setReadOnly(!editable);
    // Read-only fields leave the Tab order but still take focus on a click, so their text can
    // still be selected and copied.
    if (!editable) edit->setFocusPolicy(Qt::ClickFocus);
    auto* label = new QLabel(qText(DialogText(dialog, id, wording)), parent);
    // Labels are named "lbl" followed by the control number, so control 1015 has the label
    // "lbl1015".
    label->setObjectName(QStringLiteral("lbl%1").arg(id));
    label->setBuddy(edit);
    // The field is named by its label's caption after plainCaption, with one trailing colon
    // dropped: a caption ending "Width:" names the field "Width".
    QString name = plainCaption(label->text());
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    numbered(edit, id, name);
    form->addRow(label, edit);
    return edit;
}

QGroupBox* group(QWidget* parent, int dialog, int id) {
    // A group box takes its caption from the dialog's text for `id`, with no label wording, and is
    // named "grp" followed by that number.
    auto* box = new QGroupBox(qText(DialogText(dialog, id)), parent);
    box->setObjectName(QStringLiteral("grp%1").arg(id));
    return box;
}

// OK and Cancel; OK runs `ok` instead of closing.
template <class Ok> void addButtons(QDialog* dialog, QVBoxLayout* layout, int dialogId, Ok ok) {
    auto* buttons = new QDialogButtonBox(dialog);
    // OK uses the dialog's text 1 and Cancel its text 2, and both carry those control numbers; OK
    // is the default button, so Enter in a field runs `ok`.
    auto* okButton =
        numberedButton(buttons->addButton(qText(DialogText(dialogId, 1)), QDialogButtonBox::AcceptRole), 1);
    okButton->setDefault(true);
    numberedButton(buttons->addButton(qText(DialogText(dialogId, 2)), QDialogButtonBox::RejectRole), 2);
    // accepted goes to `ok` rather than to accept(), so the dialog closes only when `ok` itself
    // calls accept(); a refused entry leaves it open.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, ok);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

void focusField(QLineEdit* edit) {
    // The focus comes first and the whole text is then selected, so typing replaces the value;
    // this runs when the dialog opens and again after OK is refused.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

} // namespace

AdjustFileDialog::AdjustFileDialog(QWidget* parent, AdjustFileModel model, UiService& ui)
    : QDialog(parent), model_(std::move(model)), ui_(ui) {
    using namespace ids::adjustFile;
    setObjectName(dialogName(kDialog));
    setWindowTitle(qText(DialogText(kDialog, 0)));
    const LabelWording& wording = model_.wording();
    auto* layout = new QVBoxLayout(this);
    auto* fileForm = new QFormLayout;
    // The form goes into the dialog's layout before its first field, so addField finds a parent
    // widget for the widgets it creates.
    layout->addLayout(fileForm);
    addField(fileForm, kDialog, kFileName, wording, model_.text(kFileName), false)->setMinimumWidth(320);

    auto* fromFile = group(this, kDialog, kIdFromFileGroup);
    auto* fromForm = new QFormLayout(fromFile);
    // The values read from the file are all read-only and sit in the "from file" group.
    for (const int id : {kWidth, kHeight, kLineScreen})
        addField(fromForm, kDialog, id, wording, model_.text(id), false);
    layout->addWidget(fromFile);

    auto* newGroup = group(this, kDialog, kIdPrintAtGroup);
    auto* newForm = new QFormLayout(newGroup);
    // The new line screen is the only editable field; the pointer is kept so okClicked can read it
    // and give it the focus again.
    newLineScreen_ = addField(newForm, kDialog, kNewLineScreen, wording, model_.text(kNewLineScreen), true);
    layout->addWidget(newGroup);

    addButtons(this, layout, kDialog, [this] { okClicked(); });
    focusField(newLineScreen_);
}

void AdjustFileDialog::okClicked() {
    // The model gets the typed text and `ui`; its close flag decides between accepting and putting
    // the person back in the field with its text selected.
    const FileDialogDone outcome = model_.done(newLineScreen_->text().toStdString(), ui_);
    if (outcome.close)
        accept();
    else
        focusField(newLineScreen_);
}

ResampleFileDialog::ResampleFileDialog(QWidget* parent, ResampleFileModel model, UiService& ui)
    : QDialog(parent), model_(std::move(model)), ui_(ui) {
    using namespace ids::resampleFile;
    setObjectName(dialogName(kDialog));
    setWindowTitle(qText(DialogText(kDialog, 0)));
    // This dialog labels its fields with a default-constructed wording, not with one taken from
    // its model.
    const LabelWording wording;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    addField(form, kDialog, kFileName, wording, model_.text(kFileName), false)->setMinimumWidth(320);
    for (const int id : {kWidth, kHeight, kResolution})
        addField(form, kDialog, id, wording, model_.text(id), false);
    // The new resolution starts at the file's, so the new size starts as the old one.
    newResolution_ = addField(form, kDialog, kNewResolution, wording, model_.text(kResolution), true);
    // The model learns the starting resolution before the new width and height fields are made, so
    // their first texts come from that state; textChanged is connected only afterwards, so the
    // starting text does not run the handler.
    model_.editResolution(newResolution_->text().toStdString());
    newWidth_ = addField(form, kDialog, kNewWidth, wording, model_.text(kNewWidth), false);
    newHeight_ = addField(form, kDialog, kNewHeight, wording, model_.text(kNewHeight), false);
    // Each edit of the resolution goes to the model, and both read-only new-size fields are
    // rewritten from it.
    connect(newResolution_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.editResolution(text.toStdString());
        newWidth_->setText(qText(model_.text(kNewWidth)));
        newHeight_->setText(qText(model_.text(kNewHeight)));
    });

    addButtons(this, layout, kDialog, [this] { okClicked(); });
    focusField(newResolution_);
}

void ResampleFileDialog::okClicked() {
    // output_ is kept for the command handler, which reads it after exec(); the dialog closes only
    // when the model returned an output.
    output_ = model_.done(newResolution_->text().toStdString(), ui_);
    if (output_)
        accept();
    else
        focusField(newResolution_);
}

PrintFileDialog::PrintFileDialog(QWidget* parent, PrintFileModel model, UiService& ui)
    : QDialog(parent), model_(std::move(model)), ui_(ui) {
    using namespace ids::printFile;
    setObjectName(dialogName(kDialog));
    setWindowTitle(qText(DialogText(kDialog, 0)));
    const LabelWording& wording = model_.wording();
    auto* layout = new QVBoxLayout(this);

    auto* sourceLine = new QHBoxLayout;
    // The two source radio buttons are kept in buttons_ under their own numbers; showModel sets
    // both checked states from the model.
    for (const int id : {kOutputFile, kDiskFile}) {
        auto* radio = numberedButton(new QRadioButton(qText(DialogText(kDialog, id)), this), id);
        sourceLine->addWidget(radio);
        buttons_[id] = radio;
    }
    auto* select =
        numberedButton(new QPushButton(qText(DialogText(kDialog, kSelectFile)), this), kSelectFile);
    // Select File is not an auto-default button, so Enter in a field does not press it.
    select->setAutoDefault(false);
    sourceLine->addWidget(select);
    buttons_[kSelectFile] = select;
    layout->addLayout(sourceLine);
    auto* fileForm = new QFormLayout;
    layout->addLayout(fileForm);
    // Every field starts empty; the showModel(true) call at the end of the constructor fills all
    // of fields_ from the model.
    fields_[kFileName] = addField(fileForm, kDialog, kFileName, wording, {}, false);
    fields_[kFileName]->setMinimumWidth(360);

    auto* fromFile = group(this, kDialog, kIdFromFileGroup);
    auto* fromForm = new QFormLayout(fromFile);
    for (const int id : {kFromWidth, kFromHeight, kFromLineScreen})
        fields_[id] = addField(fromForm, kDialog, id, wording, {}, false);
    auto* printAt = group(this, kDialog, kIdPrintAtGroup);
    auto* printForm = new QFormLayout(printAt);
    for (const int id : {kPrintWidth, kPrintHeight})
        fields_[id] = addField(printForm, kDialog, id, wording, {}, false);
    // The line screen is the only editable field of Print File.
    fields_[kLineScreen] = addField(printForm, kDialog, kLineScreen, wording, {}, true);
    auto* columns = new QHBoxLayout;
    columns->addWidget(fromFile);
    columns->addWidget(printAt);
    layout->addLayout(columns);

    addButtons(this, layout, kDialog, [this] { printClicked(); });
    // The Print button is looked up among the dialog's children by its control name; showModel
    // checks for null before enabling it.
    buttons_[kPrint] = findChild<QAbstractButton*>(controlName(kPrint));

    // A change of source goes to the model first, and then every field, the line screen included,
    // is shown again.
    connect(buttons_[kOutputFile], &QAbstractButton::clicked, this, [this] {
        model_.chooseOutput();
        showModel(true);
    });
    connect(buttons_[kDiskFile], &QAbstractButton::clicked, this, [this] {
        model_.chooseDiskFile();
        showModel(true);
    });
    connect(select, &QAbstractButton::clicked, this, [this] {
        // The controls are shown again only when selectFile reports true; otherwise they stay as
        // they were.
        if (model_.selectFile(ui_)) showModel(true);
    });
    // Typing updates the model and redraws without the line screen itself; rewriting it would move
    // the cursor and start textChanged again.
    connect(fields_[kLineScreen], &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.editLineScreen(text.toStdString());
        showModel(false);
    });
    showModel(true);
    focusField(fields_[kLineScreen]);
}

void PrintFileDialog::showModel(bool withLineScreen) {
    using namespace ids::printFile;
    for (const auto& [id, field] : fields_) {
        // The line screen being typed stays as the person typed it.
        if (id != kLineScreen || withLineScreen) field->setText(qText(model_.text(id)));
    }
    // Output can be chosen only when the model has an output; the two radio buttons always show
    // opposite states.
    buttons_[kOutputFile]->setEnabled(model_.outputAvailable());
    buttons_[kOutputFile]->setChecked(model_.usingOutput());
    buttons_[kDiskFile]->setChecked(!model_.usingOutput());
    buttons_[kSelectFile]->setEnabled(model_.selectFileEnabled());
    // The line screen and Print stay disabled until the model has a source ready.
    fields_[kLineScreen]->setEnabled(model_.sourceReady());
    if (buttons_[kPrint]) buttons_[kPrint]->setEnabled(model_.sourceReady());
}

void PrintFileDialog::printClicked() {
    // job_ is read by the Print File command after exec(); the dialog closes only when the model
    // returned a job.
    job_ = model_.done(fields_[ids::printFile::kLineScreen]->text().toStdString(), ui_);
    if (job_)
        accept();
    else
        focusField(fields_[ids::printFile::kLineScreen]);
}

void registerPrintCommands(MainWindow& window) {
    window.setCommandHandler(ids::kPrintFile, [&window] {
        // The dialog's model is built on the working settings and on the printable output of the
        // window's last results.
        PrintFileDialog dialog(
            &window,
            PrintFileModel(window.model().session().working, printableOutput(window.model().results())),
            window.ui());
        // A cancel, or a close without a job, ends the command; the printing runs after the dialog
        // has closed, with the window busy.
        if (dialog.exec() != QDialog::Accepted || !dialog.job()) return;
        window.runBusy([&] { dialog.model().print(*dialog.job(), window.ui()); });
    });
    window.setCommandHandler(ids::kPrint, [&window] {
        RunResult* output = printableOutput(window.model().results());
        // When the last run left nothing printable, P&rint runs Print File through runCommand,
        // with the same busy and enabled checks.
        if (!output) {
            window.runCommand(ids::kPrintFile);
            return;
        }
        window.runBusy([&] { printOutput(*output, window.ui()); });
    });
}

void registerFileUtilityCommands(MainWindow& window) {
    window.setCommandHandler(ids::kAdjustFile, [&window] {
        // The file is chosen with filter 198 and messages 199 and 200; an empty result ends the
        // command before any dialog opens.
        auto file = chooseRecordedFile(198, 199, 200, true, window.ui());
        if (!file) return;
        AdjustFileDialog dialog(&window, AdjustFileModel(std::move(*file), window.model().session().working),
                                window.ui());
        // Nothing is read back after Adjust File closes: its work happens inside OK, through the
        // model's done().
        dialog.exec();
    });
    window.setCommandHandler(ids::kResampleFile, [&window] {
        auto file = chooseRecordedFile(201, 202, 203, false, window.ui());
        if (!file) return;
        ResampleFileDialog dialog(
            &window, ResampleFileModel(std::move(*file), window.model().session().working), window.ui());
        // The resampling runs only after an accepted dialog that produced an output, with the
        // window busy.
        if (dialog.exec() != QDialog::Accepted || !dialog.output()) return;
        window.runBusy([&] { dialog.model().run(*dialog.output(), window.ui()); });
    });
}

} // namespace lumivex
