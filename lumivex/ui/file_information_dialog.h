// SPDX-License-Identifier: MIT
// The File Information window (dialog 129) over io/file_information.h: the name, size,
// depth, colour mode and alpha note of a list entry, its thumbnail (fitted, centred, on
// white) or the text that stands in for it, and "&View", which (like a click on the
// thumbnail) loads a large picture. It registers as the dialog "File I&nfo" opens.
#pragma once

#include "io/file_information.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

class QAbstractButton;

namespace lumivex {

class MainWindow;
class UiService;

namespace ids::fileInfo {
inline constexpr int kFileName = 1011;
inline constexpr int kWidth = 1015;
inline constexpr int kHeight = 1013;
inline constexpr int kDepth = 1014;
inline constexpr int kColourMode = 1051;
inline constexpr int kAlpha = 1122;
inline constexpr int kView = 1006;
inline constexpr int kThumbnail = 1200;
} // namespace ids::fileInfo

/// Control 1200: a picture fitted into the area and centred on white, drawn with smooth
/// scaling, or a text in its place. A click is clicked().
class ThumbnailView : public QWidget {
    Q_OBJECT
public:
    explicit ThumbnailView(QWidget* parent);
    /// Shows `text` in place of a picture.
    void showText(const QString& text);
    /// Shows `picture` fitted into the area.
    void showPicture(const QImage& picture);
    const QString& text() const { return text_; }
    const QImage& picture() const { return picture_; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString text_;
    QImage picture_;
};

/// Dialog 129 for `entry` (whose information it reads through `ui`).
class FileInformationDialog : public QDialog {
    Q_OBJECT
public:
    FileInformationDialog(QWidget* parent, ImageEntry& entry, UiService& ui);
    /// "&View" and a click on the thumbnail: a large picture is loaded and its
    /// thumbnail shown.
    void view();
    ThumbnailView* thumbnail() const { return thumbnail_; }

private:
    // Loads the picture for `mode` and shows it, or the text that it cannot be loaded.
    void showPreview(ThumbnailMode mode);

    std::string name_;
    UiService& ui_;
    FileInformation info_;
    ThumbnailView* thumbnail_ = nullptr;
    QAbstractButton* view_ = nullptr;
};

/// Registers the File Information dialog with `window` for "File I&nfo" and a double
/// click on a picture or separator entry.
void registerFileInformationCommand(MainWindow& window);

} // namespace lumivex
