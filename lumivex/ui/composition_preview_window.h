// SPDX-License-Identifier: MIT
// The Composition Preview of the 3D setup: the choice of the image set (168), of the
// view whose animation frames are shown (169) and of the kind of preview (171), then the
// picture in a borderless window over the whole screen that a click or Esc closes.
#pragma once

#include "engine/composition_preview.h"

#include <QDialog>
#include <QImage>

#include <optional>
#include <vector>

class QSlider;
class QLineEdit;

namespace lumivex {

class UiService;

/// Dialog 168: the image set to preview, "Image set 1" ... in combo 1200; 0-based.
std::optional<int> askPreviewImageSet(QWidget* parent, int sets);

/// Dialog 169: slider 1202 with edit 1006 over the views 1 .. `views`, starting at `initial`.
class SelectViewDialog : public QDialog {
    Q_OBJECT
public:
    SelectViewDialog(QWidget* parent, int views, int initial);
    /// The view chosen, 1 .. views.
    int view() const;

private:
    QSlider* slider_ = nullptr;
    QLineEdit* number_ = nullptr;
};

/// Dialog 169 run modally; nullopt on Cancel.
std::optional<int> askPreviewView(QWidget* parent, int views);

/// Dialog 171: anaglyph or interlaced.
std::optional<PreviewType> askPreviewType(QWidget* parent);

/// The preview picture alone on the screen: no frame, black around the picture, which is
/// scaled down (never up) to fit. A click or Esc closes it.
class CompositionPreviewWindow : public QDialog {
    Q_OBJECT
public:
    CompositionPreviewWindow(const PreviewPicture& picture, QWidget* parent);
    /// The picture as rendered, one pixel per screen pixel.
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

/// "Composition Preview" of dialog 145 on `list` with the settings being edited: the
/// checks of the 3D setup (messages 145, 148, 147), then dialogs 168 (with image sets),
/// 169 (when the set chosen holds an animation object) and 171, and the preview of the
/// screen `parent` is on. Returns the field the checks found at fault (0 for none).
int runCompositionPreview(std::vector<ImageEntry>& list, const SettingsRecord& settings, UiService& ui,
                          QWidget* parent);

} // namespace lumivex
