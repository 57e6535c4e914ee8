// SPDX-License-Identifier: MIT
#include "ui/transparency_dialog.h"

#include "engine/layers.h"
#include "io/dialog_texts.h"
#include "io/language.h"
#include "project/session.h"
#include "session/control_ids.h"
#include "session/main_dialog.h"
#include "ui/color_swatch.h"
#include "ui/main_window.h"
#include "ui/option_dialogs.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace lumivex {

using namespace transparency_ids;

namespace {

// The accessible name of a field: its label's words without the accelerator and colon.
QString fieldName(const QString& label) {
    // Strips the accelerator and joins the lines with plainCaption(), collapses the white space,
    // then drops one trailing colon, so "&Parallax:" gives "Parallax".
    QString name = plainCaption(label).simplified();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name;
}

// The colour a swatch shows for a key colour: CMYK keys as the screen roughly shows them.
QColor keyColorOnScreen(std::uint32_t key, bool cmyk) {
    // A CMYK key is unpacked, converted to its on-screen RGB and packed again before it becomes a
    // QColor; an RGB key goes to qColorOfRgb unchanged.
    return qColorOfRgb(cmyk ? packRgb(cmykOnScreen(unpackCmyk(key))) : key);
}

} // namespace

// --- the spin arrows -------------------------------------------------------------------

StepArrows::StepArrows(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setFrame(false);
    // Only the arrows show: the edit beside them holds the value.
    lineEdit()->setVisible(false);
    // Fixed both ways, so the grid cell never stretches the arrows past their sizeHint().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// No value is kept or clamped here: every step from the arrows, keys or wheel is passed on as a
// count (negative for down), and makeSpin() hands it to the model.
void StepArrows::stepBy(int steps) {
    Q_EMIT stepped(steps);
}

QSize StepArrows::sizeHint() const {
    // The style measures the up arrow in a frame of the edit's height; the hint is that arrow's
    // width plus 2 pixels, and the full edit height.
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    // As tall as the edit beside the arrows.
    const int height = QLineEdit().sizeHint().height();
    option.rect = QRect(0, 0, 200, height);
    const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
    return {up.width() + 2, height};
}

// --- the dialog --------------------------------------------------------------------------

TransparencyDialog::TransparencyDialog(TransparencyModel& model, CustomColors customColors, QWidget* parent)
    : QDialog(parent), model_(model), customColors_(customColors) {
    // Both dialogs share this class: the model's dialog id names the window, and caption() looks
    // up every text for that same id.
    setObjectName(dialogName(model_.dialog()));
    setWindowTitle(caption(0));

    auto* columns = new QHBoxLayout;
    columns->addWidget(buildList(), 1);
    auto* settings = new QVBoxLayout;
    settings->addWidget(buildTransparency());
    settings->addWidget(buildDepth());
    settings->addStretch(1);
    columns->addLayout(settings);

    // Made through makeCheck(), so it sits in checks_ and refresh() keeps its mark and enabled
    // state even while it is hidden in the animation dialog.
    auto* moveAnywhere = makeCheck(kMoveAnywhere, false);
    moveAnywhere->setVisible(model_.dialog() == kDialog);
    equallySpace_ = makeButton(kEquallySpace, this, [this] { model_.equallySpace(); });
    auto* box = new QDialogButtonBox(this);
    // Caption ids 1 and 2 are OK and Cancel; OK is made the default so Enter accepts.
    auto* ok = numberedButton(box->addButton(caption(1), QDialogButtonBox::AcceptRole), 1);
    numberedButton(box->addButton(caption(2), QDialogButtonBox::RejectRole), 2);
    ok->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &TransparencyDialog::accept);
    // Rejection goes through the reject() override, so Cancel in the button box also restores the
    // model.
    connect(box, &QDialogButtonBox::rejected, this, &TransparencyDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(moveAnywhere);
    bottom->addWidget(equallySpace_);
    bottom->addStretch(1);
    bottom->addWidget(box);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);
    // Must come last: refresh() dereferences list_, chooseColor_, swatch_ and equallySpace_, which
    // only exist once every build step above has run.
    refresh();
}

QWidget* TransparencyDialog::buildList() {
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(area);
    auto* label = new QLabel(caption(kFiles), area);
    label->setBuddy(list_);
    // The list's accessible name is its label's words, taken from the label text after setText so
    // both agree.
    numbered(list_, kFiles, fieldName(label->text()));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setItemDelegate(new TabStopDelegate(list_));
    // Room for a whole line: the number, the tab and a name shortened to 47 characters.
    list_->setMinimumSize(list_->fontMetrics().averageCharWidth() * 62, 260);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only the person's changes arrive here: refresh() blocks the list's signals while it calls
    // setCurrentRow, so showing the model's selection cannot call select() and refresh() again.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        model_.select(row);
        refresh();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { listDoubleClicked(list_->row(item)); });
    layout->addWidget(label);
    layout->addWidget(list_, 1);
    return area;
}

QWidget* TransparencyDialog::buildTransparency() {
    QGroupBox* group = makeGroup(kIdTransparencyGroup);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // The three transparency modes are radios; makeCheck() gives them no automatic exclusion, so
    // the model alone decides which one is marked.
    for (const int id : {kMaskMode, kAlphaMode, kFixedColorMode})
        grid->addWidget(makeCheck(id, true), row++, 0, 1, 2);
    chooseColor_ = makeButton(kChooseColor, group, [this] { chooseColor(); });
    swatch_ = numbered(new ColorSwatch(group), kSwatch, plainCaption(caption(kSwatch)));
    auto* color = new QHBoxLayout;
    // Indents the colour button and swatch 20 pixels under the mode radios.
    color->addSpacing(20);
    color->addWidget(chooseColor_);
    color->addWidget(swatch_);
    color->addStretch(1);
    grid->addLayout(color, row++, 0, 1, 2);
    for (const int id : {kVariation, kVariableTransparency, kInvert})
        grid->addWidget(makeCheck(id, false), row++, 0, 1, 2);
    return group;
}

QWidget* TransparencyDialog::buildDepth() {
    QGroupBox* group = makeGroup(kIdDepthGroup);
    auto* grid = new QGridLayout(group);
    int row = 0;
    grid->addWidget(makeCheck(kVariableDepth, false), row++, 0, 1, 3);
    // makeEdit() must run before labels_ is read for the same id, since it is what stores the
    // label; the same holds for makeSpin(), which reads edits_.
    QLineEdit* depth = makeEdit(kDepth, group);
    grid->addWidget(labels_[kDepth], row, 0);
    grid->addWidget(depth, row, 1);
    grid->addWidget(makeSpin(kDepthSpin, kDepth, group), row++, 2);
    QLineEdit* parallax = makeEdit(kParallax, group);
    grid->addWidget(labels_[kParallax], row, 0);
    grid->addWidget(parallax, row++, 1);
    grid->addWidget(makeCheck(kZeroLock, false), row++, 0, 1, 3);
    for (const int id : {kRangeHigh, kRangeLow}) {
        QLabel* value = makeShown(id, group);
        grid->addWidget(labels_[id], row, 0);
        grid->addWidget(value, row++, 1);
    }
    // The scaled-depth group spans all four columns; column 3 stretches so the labels, edits and
    // arrows stay packed at the left.
    grid->addWidget(buildScaledDepth(), row++, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget* TransparencyDialog::buildScaledDepth() {
    QGroupBox* group = makeGroup(kIdScaledDepthGroup);
    auto* grid = new QGridLayout(group);
    int row = 0;
    grid->addWidget(makeCheck(kScaledDepth, false), row++, 0, 1, 3);
    // Each scaled edit is paired with its arrows, which step that edit's value and take its
    // accessible name.
    const std::pair<int, int> edits[] = {{kScaledForward, kScaledForwardSpin},
                                         {kScaledBack, kScaledBackSpin}};
    for (const auto& [edit, spin] : edits) {
        QLineEdit* field = makeEdit(edit, group);
        grid->addWidget(labels_[edit], row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(makeSpin(spin, edit, group), row++, 2);
    }
    grid->setColumnStretch(3, 1);
    return group;
}

QAbstractButton* TransparencyDialog::makeCheck(int id, bool radio) {
    const QString text = caption(id);
    QAbstractButton* check =
        radio ? static_cast<QAbstractButton*>(new QRadioButton(text, this)) : new QCheckBox(text, this);
    // The model decides which mode is on (none for a separator): the radios do not
    // exclude each other by themselves.
    check->setAutoExclusive(false);
    numberedButton(check, id);
    // Only the person's clicks reach the model: refresh() sets the marks without a signal.
    connect(check, &QAbstractButton::clicked, this, [this, id](bool on) {
        // The model gets the new state of this one control; it may change others too (a radio
        // turning another mode off), which the refresh() after it shows.
        model_.setChecked(id, on);
        refresh();
    });
    checks_[id] = check;
    return check;
}

QLineEdit* TransparencyDialog::makeEdit(int id, QWidget* parent) {
    // QLineEdit::textEdited fires only for typing, not for setText(), so refresh() writing the
    // model's text back does not send it to the model again.
    const LabelledEdit made = labelledEdit(
        parent, id, caption(id), 80,
        [this, id](const QString& text) {
            model_.setText(id, text.toStdString());
            refresh();
        },
        fieldName(caption(id)));
    // Kept by id for refresh() and for makeSpin(), which looks the edit up to name its arrows.
    edits_[id] = made.edit;
    labels_[id] = made.label;
    return made.edit;
}

StepArrows* TransparencyDialog::makeSpin(int id, int edit, QWidget* parent) {
    // The arrows say what they step: the words of their edit's label.
    auto* spin = numbered(new StepArrows(parent), id, edits_[edit]->accessibleName());
    connect(spin, &StepArrows::stepped, this, [this, id](int steps) {
        model_.step(id, steps);
        refresh();
    });
    spins_[id] = spin;
    return spin;
}

// A read-only value (the range high and low): the label holds the caption, the second label the
// number refresh() writes from model_.text(id), wide enough for "100.0" and selectable so it can
// be copied.
QLabel* TransparencyDialog::makeShown(int id, QWidget* parent) {
    auto* label = new QLabel(caption(id), parent);
    auto* value = numbered(new QLabel(parent), id, fieldName(label->text()));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("100.0")));
    labels_[id] = label;
    shown_[id] = value;
    return value;
}

QPushButton* TransparencyDialog::makeButton(int id, QWidget* parent, const std::function<void()>& action) {
    auto* button = numberedButton(new QPushButton(caption(id), parent), id);
    // Enter belongs to OK.
    button->setAutoDefault(false);
    // The action is copied into the slot, and refresh() follows it so whatever the model changed
    // shows at once.
    connect(button, &QPushButton::clicked, this, [this, action] {
        action();
        refresh();
    });
    return button;
}

QGroupBox* TransparencyDialog::makeGroup(int id) {
    const QString title = caption(id);
    return numbered(new QGroupBox(title, this), id, title);
}

QString TransparencyDialog::caption(int id) const {
    // The same control id yields the caption of whichever dialog the model serves.
    return qText(DialogText(model_.dialog(), id));
}

void TransparencyDialog::chooseColor() {
    // Works on a copy: the editor changes `color` in place, and the model gets it only when the
    // person confirms, so a cancelled chooser leaves the key colour as it was.
    std::uint32_t color = model_.keyColor();
    const bool chosen =
        model_.keyColorIsCmyk() ? EditCmykColor(this, color) : ChooseRgbColor(this, color, customColors_);
    if (chosen) model_.setKeyColor(color);
}

void TransparencyDialog::listDoubleClicked(int row) {
    const std::vector<ImageEntry>& layers = model_.layers();
    // row() gives -1 for an item no longer in the list; any row outside the model's layers is
    // ignored.
    if (row < 0 || row >= static_cast<int>(layers.size())) return;
    // Only animation objects open, and only when a callback was given (the animation dialog passes
    // none).
    if (!openAnimationObject_ || layers[static_cast<std::size_t>(row)].kind != kKindAnimation) return;
    // The frames dialog runs first; the model then gets keepFramesOf() for that row and refresh()
    // shows what the frames dialog left.
    openAnimationObject_(row);
    model_.keepFramesOf(row);
    refresh();
}

void TransparencyDialog::refresh() {
    {
        // Blocked so setCurrentRow below cannot emit currentRowChanged and re-enter select() and
        // refresh().
        const QSignalBlocker blocker(list_);
        const std::vector<std::string> lines = model_.lines();
        // The list is rebuilt only when a line differs, so typing in an edit does not reset the
        // list's scroll position on every keystroke.
        bool same = list_->count() == static_cast<int>(lines.size());
        for (int i = 0; same && i < list_->count(); ++i)
            same = list_->item(i)->text() == qText(lines[i]);
        if (!same) {
            list_->clear();
            for (const std::string& line : lines)
                list_->addItem(qText(line));
        }
        list_->setCurrentRow(model_.selected());
    }
    for (const auto& [id, check] : checks_) {
        // setChecked() emits no clicked(), so marking the model's state here never reaches
        // setChecked() of the model.
        check->setChecked(model_.checked(id));
        check->setEnabled(model_.enabled(id));
    }
    // The edit being typed in keeps its text: the model hands back what was typed.
    for (const auto& [id, edit] : edits_) {
        const QString text = qText(model_.text(id));
        if (edit->text() != text) edit->setText(text);
        edit->setEnabled(model_.enabled(id));
        // A caption is greyed exactly when its edit is.
        labels_[id]->setEnabled(edit->isEnabled());
    }
    for (const auto& [id, spin] : spins_)
        spin->setEnabled(model_.enabled(id));
    for (const auto& [id, value] : shown_)
        value->setText(qText(model_.text(id)));
    chooseColor_->setEnabled(model_.enabled(kChooseColor));
    // The swatch is repainted from the model on every refresh, so a colour chosen in chooseColor()
    // appears once makeButton() refreshes.
    swatch_->setColor(keyColorOnScreen(model_.keyColor(), model_.keyColorIsCmyk()));
    swatch_->setEnabled(model_.enabled(kSwatch));
    equallySpace_->setEnabled(model_.enabled(kEquallySpace));
}

void TransparencyDialog::reject() {
    // The model is restored before the dialog closes; QDialog::reject() also serves Esc.
    model_.cancel();
    QDialog::reject();
}

// --- opening the dialogs --------------------------------------------------------------------

namespace {

bool runOn(TransparencyModel& model, QWidget* parent, CustomColors customColors,
           const OpenAnimationObject& openAnimationObject) {
    // A modal dialog on the stack: it lives only while exec() runs, and true means OK.
    TransparencyDialog dialog(model, customColors, parent);
    dialog.setOpenAnimationObject(openAnimationObject);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool runTransparencyDialog(QWidget* parent, std::vector<ImageEntry>& entries, int selected,
                           SettingsRecord& settings, const TransparencyModel::PrepareLayers& prepare,
                           CustomColors customColors, const OpenAnimationObject& openAnimationObject) {
    // A prepare that returns nonzero stopped after a message, so no model is built and the dialog
    // stays closed; a missing prepare is simply skipped.
    if (prepare && prepare() != 0) return false;
    // The model also keeps `prepare`, so it can run Prepare layers again while the dialog is open.
    TransparencyModel model(entries, settings, prepare);
    // Selected after construction, so the first refresh() in the dialog shows this entry.
    model.select(selected);
    return runOn(model, parent, customColors, openAnimationObject);
}

bool runAnimationTransparencyDialog(QWidget* parent, ImageEntry& animation, SettingsRecord& settings,
                                    bool firstOfImageSet, const TransparencyModel::PrepareLayers& prepare,
                                    CustomColors customColors) {
    if (prepare && prepare() != 0) return false;
    TransparencyModel model(animation.layers, settings, prepare, true);
    model.setBackgroundFrames(firstOfImageSet);
    // An empty callback: double clicks in the frame list open nothing.
    return runOn(model, parent, customColors, {});
}

namespace {

// Prepare layers on the window's whole list; where it stopped goes to `stoppedAt`.
TransparencyModel::PrepareLayers prepareWindowLayers(MainWindow& window, const SettingsRecord& settings,
                                                     int& stoppedAt) {
    // Captures by reference: `window`, `settings` and `stoppedAt` must outlive every call, which
    // holds because the dialog that calls it is closed before the caller returns.
    return [&window, &settings, &stoppedAt] {
        // The move-anywhere choice is read at each call, so a change made in the dialog applies to
        // a later Prepare layers.
        return prepareLayers(window.model().entries(), settings.layersMoveAnywhere != 0, window.ui(),
                             &stoppedAt);
    };
}

// Dialog 150 on the window's list at `selected` with `settings`; a stop of Prepare layers
// selects the entry it names in the window.
bool runOnWindow(MainWindow& window, int selected, SettingsRecord& settings, QWidget* parent,
                 const OpenAnimationObject& openAnimationObject) {
    MainDialogModel& model = window.model();
    // -1 means Prepare layers did not stop; any other value is the list position it names.
    int stoppedAt = -1;
    const bool accepted = runTransparencyDialog(
        parent, model.entries(), selected, settings, prepareWindowLayers(window, settings, stoppedAt),
        CustomColors(model.session().working.customColors), openAnimationObject);
    // Runs whether the dialog opened, was accepted or was cancelled, then the window shows the
    // list again.
    if (stoppedAt >= 0) model.select(stoppedAt);
    window.refresh();
    return accepted;
}

} // namespace

void registerTransparencyCommand(MainWindow& window, OpenAnimationObject openAnimationObject) {
    window.setCommandHandler(ids::kTransparency, [&window, openAnimationObject] {
        MainDialogModel& model = window.model();
        // A selection of -1 (none) leaves the command doing nothing.
        const int selected = model.list().selection();
        if (selected >= 0)
            runOnWindow(window, selected, model.session().working, &window, openAnimationObject);
    });
}

SettingsDialog transparencySettingsDialog(MainWindow& window, OpenAnimationObject openAnimationObject) {
    return [&window, openAnimationObject](SettingsRecord& settings, QWidget* parent) {
        // Without a selection the setup still opens it, at the first layer.
        const int selected = std::max(window.model().list().selection(), 0);
        return runOnWindow(window, selected, settings, parent, openAnimationObject);
    };
}

std::function<void(ImageEntry& animation, bool firstOfImageSet)>
animationTransparencyOnWindow(MainWindow& window) {
    return [&window](ImageEntry& animation, bool firstOfImageSet) {
        MainDialogModel& model = window.model();
        SettingsRecord& settings = model.session().working;
        int stoppedAt = -1;
        // Parenting to the modal dialog that is open (the animation object's dialog) keeps 167 in
        // front of it; without one the window is the parent.
        QWidget* const modal = QApplication::activeModalWidget();
        runAnimationTransparencyDialog(modal ? modal : &window, animation, settings, firstOfImageSet,
                                       prepareWindowLayers(window, settings, stoppedAt),
                                       CustomColors(settings.customColors));
        // The stopped entry is selected in the window's model, as in runOnWindow().
        if (stoppedAt >= 0) model.select(stoppedAt);
    };
}

} // namespace lumivex
