// SPDX-License-Identifier: MIT
// The About box (dialog 100) of both forms.
#pragma once

#include <QDialog>

namespace ridgecal {

/// Address behind the About box's link.
inline constexpr const char* kProgramWebPage = "https://quillon.example.org/ridgecal";

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    /// `version` is "2.3" or "1.0".
    explicit CAboutDlg(const QString& version, QWidget* parent = nullptr);
};

} // namespace ridgecal

namespace ridgecal {

/// The window-menu stand-in: a context menu on the dialog with a separator and
/// "&About Ridgecal..." (command 16) opening the About box; also sets icon 128.
void InstallAboutCommand(QDialog* dialog, const QString& version);

} // namespace ridgecal
