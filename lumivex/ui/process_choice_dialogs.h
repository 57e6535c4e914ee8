// SPDX-License-Identifier: MIT
// The choices a Process run asks on its way: "Files Have Different Aspect Ratios!" (134),
// "Resolution Enhancement" (153) and "Choose how to crop the image" (199). Each dialog
// shows the engine's model of the question and gives back the answer; Cancel is nullopt.
#pragma once

#include "engine/process_dialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>

#include <array>
#include <optional>

class QListWidget;

namespace lumivex {

class ColorSwatch;
class UiService;

/// Dialog 134: one button per way of fitting the pictures; the ways that do not apply are
/// shown disabled.
std::optional<CropChoice> askAspectChoice(QWidget* parent, const AspectChoice& choice);

/// Dialog 153: the line of list box 1143 chosen (level = line + 1).
std::optional<int> askBoostLevel(QWidget* parent, const BoostChoice& choice);

/// Dialog 199 for `picture`: its file is read for the thumbnails (a picture that cannot
/// be shown leaves them in the fill colour).
std::optional<CropPick> askCropChoice(QWidget* parent, const CropPicture& picture, UiService& ui);

/// Dialog 153.
class BoostDialog : public QDialog {
    Q_OBJECT
public:
    BoostDialog(QWidget* parent, const BoostChoice& choice);
    /// The line selected.
    int line() const;

private:
    QListWidget* levels_ = nullptr;
};

/// One thumbnail of dialog 199: the picture placed as one crop choice places it, over
/// the fill colour, in a box of the output's shape. A click (or Space) chooses it.
class CropThumbnail : public QAbstractButton {
    Q_OBJECT
public:
    CropThumbnail(QWidget* parent, const QImage& picture, const ThumbnailPlacement& placement,
                  double outputShape);
    void setFillColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    ThumbnailPlacement placement_;
    QSize box_;
    QColor fill_;
};

/// Dialog 199.
class CropChoiceDialog : public QDialog {
    Q_OBJECT
public:
    /// The dialog on `crop` with `picture` (may be null) drawn in the thumbnails.
    CropChoiceDialog(QWidget* parent, const CropPicture& crop, const QImage& picture);
    /// The answer once the dialog ended with a thumbnail.
    CropPick pick() const { return pick_; }

private:
    void chooseColor();
    void showFill();

    CropPick pick_;
    std::array<CropThumbnail*, 6> thumbnails_{};
    ColorSwatch* swatch_ = nullptr;
};

} // namespace lumivex
