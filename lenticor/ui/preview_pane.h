// SPDX-License-Identifier: MIT
// CPreviewPane: the child window of the main dialog that shows one picture (a view
// thumbnail or an anaglyph frame) scaled to fit and centred, painted off-screen in one
// step over the button-face colour. It holds its own QImage copy of the picture, made
// explicitly from FreeImage's bottom-up B,G,R rows, so a bitmap released by the model
// can never be painted.
#pragma once

#include "session/preview.h"

#include <QFrame>
#include <QImage>

namespace lenticor {

/// `picture` (RGB rows from the top) as a 24-bit QImage of the same size; a null image
/// for an empty picture.
QImage ToQImage(const RgbPicture& picture);

class CPreviewPane : public QFrame {
    Q_OBJECT
public:
    /// A pane with a sunken edge around a client area of `clientSize`, the box the view
    /// thumbnails are made to fit.
    CPreviewPane(QSize clientSize, QWidget* parent = nullptr);

    /// Shows `image` (a null image shows none) and repaints.
    void setPicture(QImage image);
    /// The picture shown.
    const QImage& picture() const { return picture_; }
    /// Where the picture lands in the client area now.
    PreviewPlacement placement() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize clientSize_;
    QImage picture_;
};

} // namespace lenticor
