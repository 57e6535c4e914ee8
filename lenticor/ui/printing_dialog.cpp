// SPDX-License-Identifier: MIT
// The printing dialog and its opener.
#include "ui/printing_dialog.h"

#include "qt_print/qt_printer_device.h"
#include "session/control_ids.h"
#include "session/dialog_pictures.h"
#include "session/dialog_texts.h"
#include "ui/widgets.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QToolButton>
#include <QVBoxLayout>

namespace lenticor {
namespace {

// The dialog number whose table supplies every caption in this file.
constexpr int kDialog = ids::kPrintDialog;
// The pictures of the position buttons: a page of 36 x 48 pixels.
constexpr int kPageWidth = 36;
// The position pictures are drawn at scale 1, so each icon is this size in screen pixels.
constexpr int kPageHeight = 48;

} // namespace

// Takes ownership of `printer`, which may be null. `ui` is held by reference for the wait cursor
// in accept.
CPrnDlg::CPrnDlg(PrintingDialog& values, std::unique_ptr<QPrinter> printer, UiService& ui, QWidget* parent)
    : QDialog(parent), values_(values), printer_(std::move(printer)), ui_(ui) {
    setObjectName(DialogName(kDialog));
    setWindowTitle(Caption(kDialog, 0));

    printerLabel_ = Numbered(new QLabel(this), ids::kPrinterLabel);
    printerLabel_->setAccessibleName(Caption(kDialog, ids::kPrinterLabel));
    printerLabel_->setMinimumWidth(160);
    auto* setup = PlainButton(Caption(kDialog, ids::kSetupPrinter), ids::kSetupPrinter, this);
    connect(setup, &QPushButton::clicked, this, &CPrnDlg::setupPrinter);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(
        BuddyLabel(Caption(kDialog, text_ids::kCurrentPrinterCaption), printerLabel_, this));
    printerRow->addWidget(printerLabel_, 1);
    printerRow->addWidget(setup);

    auto* group = new QGroupBox(Caption(kDialog, text_ids::kPositionGroup), this);
    auto* grid = new QGridLayout(group);
    // The buttons keep together in the middle, like the places on a page they stand for.
    grid->setColumnStretch(0, 1);
    // Columns 0 and 4 take the spare width, so the buttons in columns 1 to 3 stay centred.
    grid->setColumnStretch(4, 1);
    positions_ = new QButtonGroup(this);
    for (int position = 0; position < kPrintPositionCount; ++position) {
        auto* button = Numbered(new QToolButton(group), ids::kPositionButtons[position]);
        button->setCheckable(true);
        const QPixmap picture =
            PicturePixmap(PrintPositionPicture(position, kPageWidth, kPageHeight), 1, true);
        button->setIcon(picture);
        button->setIconSize(picture.size());
        button->setAccessibleName(QString::fromStdString(PrintPositionName(position)));
        button->setToolTip(button->accessibleName());
        positions_->addButton(button, position);
        // Three buttons per row: for example, position 4 goes to row 1, column 2. The label below
        // takes row 3.
        grid->addWidget(button, position / 3, 1 + position % 3, Qt::AlignCenter);
    }
    // The group id is the position, so the model gets it directly.
    connect(positions_, &QButtonGroup::idClicked, this, [this](int position) {
        values_.choosePosition(position);
        showValues();
    });
    positionLabel_ = Numbered(new QLabel(group), ids::kPositionLabel);
    positionLabel_->setAccessibleName(Caption(kDialog, ids::kPositionLabel));
    positionLabel_->setAlignment(Qt::AlignCenter);
    grid->addWidget(positionLabel_, 3, 0, 1, 5);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addWidget(group);
    layout->addWidget(OkCancelButtons(this, kDialog, true));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The model gets the printer's name before the first showValues; with no printer the name is
    // empty.
    values_.setPrinterName(printer_ ? PrinterTitle(*printer_).toStdString() : std::string());
    showValues();
}

void CPrnDlg::showValues() {
    printerLabel_->setText(QString::fromStdString(values_.printerName()));
    positionLabel_->setText(QString::fromStdString(values_.positionName()));
    // Only the button whose id equals the model's position is checked, so an out-of-range position
    // leaves none checked.
    for (QAbstractButton* button : positions_->buttons())
        ShowChecked(button, positions_->id(button) == values_.position());
}

void CPrnDlg::setupPrinter() {
    // The dialog works on a copy: its Cancel leaves the printer there was.
    auto candidate = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The candidate starts from the current printer's setup when there is one.
    if (printer_) ApplyPrinterSetup(*printer_, *candidate);
    QPrintDialog dialog(candidate.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Cancel returns before the swap, so printer_ and the shown name stay as they were.
    if (dialog.exec() != QDialog::Accepted) return;
    printer_ = std::move(candidate);
    values_.setPrinterName(PrinterTitle(*printer_).toStdString());
    showValues();
}

void CPrnDlg::accept() {
    DialogWorkUi work(ui_);
    // Without a printer, print receives nullptr. The dialog then closes whatever print returns.
    work.underWaitCursor(
        [&] { return values_.print(printer_ ? MakePrinterDevice(*printer_) : nullptr, work); });
    QDialog::accept();
}

void OpenPrintingDialog(QWidget* parent, MainDialogModel& model) {
    // `values` is built from the session; the dialog's result is not used, since printing happens
    // in CPrnDlg::accept.
    PrintingDialog values(model.session());
    CPrnDlg dialog(values, DefaultPrinterSetup(), model.ui(), parent);
    dialog.exec();
}

} // namespace lenticor
