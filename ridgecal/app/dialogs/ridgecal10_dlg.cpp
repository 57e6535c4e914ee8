// SPDX-License-Identifier: MIT
#include "ridgecal10_dlg.h"

#include "about_dlg.h"
#include "control_ids.h"
#include "widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ridgecal {
namespace {

// One radio button of a pair: its control number, and either a caption or a picture.
struct RadioChoice {
    int id;
    QString caption; ///< empty when the button shows a picture instead
    int bitmap = 0;
    // Defaulted, so caption-only choices can be written as {id, caption}.
    QString pictureName = {}; ///< what a picture-only button chooses, for screen readers
};

// Two radio buttons in a frame of their own, so each pair excludes only itself.
QGroupBox* radioPair(QWidget* parent, const RadioChoice& first, const RadioChoice& second) {
    auto* box = new QGroupBox(parent);
    auto* layout = new QHBoxLayout(box);
    // A button group is exclusive by default; parented to the frame, it is deleted with it.
    auto* group = new QButtonGroup(box);
    for (const RadioChoice* choice : {&first, &second}) {
        auto* radio = Numbered(new QRadioButton(choice->caption, box), choice->id);
        // A bitmap of 0 means no picture, and the caption alone is shown.
        if (choice->bitmap) {
            const QPixmap picture = ResourceBitmap(choice->bitmap);
            radio->setIcon(picture);
            // The icon is shown at the picture's own size instead of being scaled to the default
            // icon size.
            radio->setIconSize(picture.size());
            radio->setAccessibleName(choice->pictureName);
        }
        group->addButton(radio);
        layout->addWidget(radio);
    }
    return box;
}

} // namespace

// The controls are built before the UI service because the service finds them by object name; an
// empty factory gives the standard QtRidgecalUi.
CRidgecal10Dlg::CRidgecal10Dlg(RidgecalStorage storage, QtUiFactory makeUi, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dlg%1").arg(ids::kMainDialog));
    setWindowTitle(QStringLiteral("Ridgecal"));
    buildControls();
    ui_ = makeUi ? makeUi(this) : std::make_unique<QtRidgecalUi>(this);
    // The session is made only once the service exists, since it is constructed over it.
    session_ = std::make_unique<Ridgecal10Session>(*ui_, std::move(storage));
    // Called only when the controls, the service and the session all exist.
    session_->start();
    InstallAboutCommand(this, QStringLiteral("1.0"));
}

// Settings are saved whenever the dialog object is destroyed, whether it was closed with Close or
// otherwise.
CRidgecal10Dlg::~CRidgecal10Dlg() {
    session_->saveSettings();
}

void CRidgecal10Dlg::buildControls() {
    auto* fields = new QGridLayout;
    // Each entry becomes one row, in this order, with its label beside an edit named by its
    // control number.
    const std::pair<int, const char*> edits[] = {{ids::kStartLpi, "Starting Lenses per Inch, lpi:"},
                                                 {ids::kStepLpi, "Step of Lenses per Inch, lpi:"},
                                                 {ids::kStripWidth, "Width of Strips, cm:"},
                                                 {ids::kStripHeight, "Height of Strip, cm:"},
                                                 {ids::kStripNumber, "Number of Strips:"},
                                                 {ids::kPrintResolution, "Print Resolution, dpi:"}};
    int row = 0;
    for (const auto& [id, label] : edits)
        AddFieldRow(fields, row++, QString::fromLatin1(label), Numbered(new QLineEdit(this), id));

    auto* choices = new QVBoxLayout;
    choices->addWidget(radioPair(this, {ids::kWhiteRadio, {}, ids::kWhiteBitmap, "White background"},
                                 {ids::kGreenRadio, {}, ids::kGreenBitmap, "Green background"}));
    choices->addWidget(radioPair(this, {ids::kThinRadio, {}, ids::kThinLinesBitmap, "Thin lines"},
                                 {ids::kThickRadio, {}, ids::kThickLinesBitmap, "Thick lines"}));
    choices->addWidget(radioPair(this, {ids::kBilinearRadio, QStringLiteral("Bilinear")},
                                 {ids::kByNeighborRadio, QStringLiteral("By Neighbor")}));
    // The format list stays in the dialog while hidden, so a lookup by its control number still
    // finds it.
    auto* format = Numbered(new QComboBox(this), ids::kFormatList);
    format->addItems({"BMP", "PNG", "TIF"});
    format->hide();

    auto* about = PlainButton(QStringLiteral("About..."), ids::kAboutButton, this);
    auto* save = PlainButton(QStringLiteral("Save"), ids::kGenerate, this);
    auto* close = PlainButton(QStringLiteral("Close"), ids::kCloseButton, this);
    auto* progress = ProgressBar(this);

    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addLayout(choices);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(about);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(progress);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The lambda runs only on a click, after the constructor has made the session.
    connect(save, &QPushButton::clicked, this, [this] { session_->save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Opens the same About box, with version "1.0", as the F1 command set up in the constructor.
    connect(about, &QPushButton::clicked, this, [this] {
        CAboutDlg box(QStringLiteral("1.0"), this);
        box.exec();
    });
}

} // namespace ridgecal
