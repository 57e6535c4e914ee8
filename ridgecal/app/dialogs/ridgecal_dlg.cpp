// SPDX-License-Identifier: MIT
#include "ridgecal_dlg.h"

#include "about_dlg.h"
#include "control_ids.h"
#include "widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ridgecal {

// The caption is created under the field's parent widget and goes in column 0 with the field in
// column 1, so callers count `row` up by one per pair to stack the rows.
void AddFieldRow(QGridLayout* grid, int row, const QString& label, QWidget* field) {
    auto* caption = new QLabel(label, field->parentWidget());
    caption->setBuddy(field); // screen readers name the field by its label
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
}

QPushButton* PlainButton(const QString& caption, int id, QWidget* parent) {
    // With autoDefault off, the button never becomes the default button when it takes focus, so
    // Enter in an edit cannot press it.
    auto* button = Numbered(new QPushButton(caption, parent), id);
    button->setAutoDefault(false);
    return button;
}

QProgressBar* ProgressBar(QWidget* parent) {
    // The bar starts empty on a 0 to 100 scale and hides its percentage text.
    auto* progress = Numbered(new QProgressBar(parent), ids::kProgress);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    return progress;
}

namespace {

// Items are added in the order given, so a position is the item's index. The session casts
// positions straight to Background, Scaling and LineStyle, so the order of each list must match
// its enum.
QComboBox* dropDownList(int id, const QStringList& items, QWidget* parent) {
    auto* list = Numbered(new QComboBox(parent), id);
    list->addItems(items);
    return list;
}

} // namespace

// The controls are built before the UI service and the session exist. This lets start() fill lists
// and edits that are already in place. A non-empty `makeUi` replaces the default QtRidgecalUi.
CRidgecalDlg::CRidgecalDlg(RidgecalStorage storage, QtUiFactory makeUi, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg%1").arg(ids::kMainDialog));
    setWindowTitle(QStringLiteral("Ridgecal 2.3"));
    buildControls();
    ui_ = makeUi ? makeUi(this) : std::make_unique<QtRidgecalUi>(this);
    // The session keeps a reference to *ui_. Because ui_ is declared before session_, the session
    // is destroyed first and never outlives the UI service it uses.
    session_ = std::make_unique<RidgecalSession>(*ui_, std::move(storage));
    // Loads the settings file into the controls that were just built.
    session_->start();
    InstallAboutCommand(this, QStringLiteral("2.3"));
}

CRidgecalDlg::~CRidgecalDlg() {
    // Runs while session_ and ui_ are both still alive, so the controls can still be read.
    session_->saveSettings();
}

void CRidgecalDlg::buildControls() {
    auto* fields = new QGridLayout;
    // Pairs each edit's control number with its caption. The array order gives the grid rows from
    // top to bottom.
    const std::pair<int, const char*> numericFields[] = {
        {ids::kStartLpi, "Starting lenses per inch, lpi:"}, {ids::kStepLpi, "Step of lenses per inch, lpi:"},
        {ids::kStripWidth, "Width of strips, cm:"},         {ids::kStripHeight, "Height of strip, cm:"},
        {ids::kGaps, "Gaps between strips, cm:"},           {ids::kStripNumber, "Number of strips:"},
        {ids::kPrintResolution, "Print resolution, dpi:"}};
    int row = 0;
    for (const auto& [id, label] : numericFields) {
        // Only the gaps field is a plain QLineEdit that accepts any typed character. The other six
        // fields are CMiEdit and take only digits and ".".
        QLineEdit* edit = id == ids::kGaps ? new QLineEdit(this) : new CMiEdit(this);
        AddFieldRow(fields, row++, QString::fromLatin1(label), Numbered(edit, id));
    }

    auto* settings = new QGroupBox(QStringLiteral("Settings"), this);
    auto* lists = new QGridLayout(settings);
    auto* background = dropDownList(ids::kBackgroundList, {"White", "Green", "Custom"}, settings);
    auto* colourButton = Numbered(new CColorButton(settings), ids::kColourButton);
    colourButton->setAccessibleName(QStringLiteral("Background colour"));
    auto* strips = dropDownList(ids::kStripsList, {"Thin", "Thick"}, settings);
    auto* stripsPicture = Numbered(new QLabel(settings), ids::kStripsPicture);
    stripsPicture->setAccessibleName(QStringLiteral("Line thickness preview"));
    auto* scaling = dropDownList(ids::kScalingList, {"Bilinear", "By neighbor"}, settings);
    auto* compression = dropDownList(ids::kCompressionList, {"None", "LZW", "Gzip", "Packbits"}, settings);
    AddFieldRow(lists, 0, QStringLiteral("Background:"), background);
    lists->addWidget(colourButton, 0, 2);
    AddFieldRow(lists, 1, QStringLiteral("Strips:"), strips);
    lists->addWidget(stripsPicture, 1, 2);
    AddFieldRow(lists, 2, QStringLiteral("Scaling:"), scaling);
    AddFieldRow(lists, 3, QStringLiteral("TIFF compression:"), compression);
    // The stretch on the empty row 4 keeps the four list rows packed at the top of the group box.
    lists->setRowStretch(4, 1);

    auto* generate = PlainButton(QStringLiteral("Generate"), ids::kGenerate, this);
    auto* progress = ProgressBar(this);
    auto* status = Numbered(new QLabel(QStringLiteral("Ready"), this), ids::kStatus);
    // The minimum width keeps the status label from shrinking when its text gets shorter.
    status->setMinimumWidth(140);

    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(settings);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(generate);
    bottom->addWidget(progress, 1);
    bottom->addWidget(status);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    // SetFixedSize pins the dialog to its layout's size hint, so the window cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // "activated" is the person's choice only; setting a list from code stays silent.
    connect(background, &QComboBox::activated, this, [this] { session_->backgroundChosen(); });
    // session_ is created only after buildControls returns. These handlers therefore depend on no
    // signal firing while the constructor runs.
    connect(strips, &QComboBox::activated, this, [this] { session_->stripsChosen(); });
    connect(compression, &QComboBox::activated, this, [this] { session_->compressionChosen(); });
    connect(colourButton, &QAbstractButton::clicked, this, [this] { session_->colourButtonClicked(); });
    // Generate is called with no path, so the session asks for a file name.
    connect(generate, &QPushButton::clicked, this, [this] { session_->generate(); });
}

} // namespace ridgecal
