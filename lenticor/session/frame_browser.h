// SPDX-License-Identifier: MIT
// The view browser beside the preview pane: the frames of the view list or of its
// red/cyan anaglyphs, the buttons "<<", ">>", "<", ">" with wrap-around, the frame
// slider (position = frame + 1), "Play" as a list of steps a timer walks, and
// "Show as anaglyph image". The shown picture is looked up in the live lists every
// time it is asked for, so it can never be a bitmap that was released.
#pragma once

#include "core/job_records.h"

#include <string>
#include <vector>

namespace lenticor {

/// Milliseconds between two steps of "Play".
inline constexpr int kPlayStepMilliseconds = 1000;

/// The frame shift of edit 1075: the text read as a C integer, at least 1 (no number,
/// 0 and negative numbers give 1).
int ReadFrameShift(const std::string& text);

/// The anaglyph frames of `views` with shift `shift` (at least 1): frame i, for i from
/// 0 to V - shift - 1, is made of the thumbnails i + shift (A) and i (B) as a 24-bit
/// bitmap of the smaller width and height of the two, blue = green = A and red = B
/// (grey values of the 8-bit thumbnails). No frames when shift >= V. A frame whose
/// thumbnails are missing keeps its place with no bitmap.
std::vector<bitmapdata> BuildAnaglyphFrames(const std::vector<bitmapdata>& views, int shift);

/// The frames "Play" shows, in order: 0 up to the last, then back down to 0, the last
/// shown once (4 frames: 0 1 2 3 2 1 0). Empty for no frames.
std::vector<int> PlaySequence(int frameCount);

/// The browser over the main window's view list.
class FrameBrowser {
public:
    explicit FrameBrowser(const ViewList& views) : views_(views) {}

    /// True while the anaglyph frames are shown (check box 1158).
    bool anaglyphShown() const { return anaglyphShown_; }
    /// The anaglyph frames while they are shown.
    const std::vector<bitmapdata>& anaglyphFrames() const { return anaglyph_; }
    /// Frames of the list being shown.
    int frameCount() const;
    /// Index of the shown frame, -1 when no picture is shown.
    int shownFrame() const { return shown_; }
    /// Bitmap of the shown frame in the live list; nullptr when none.
    FIBITMAP* shownBitmap() const;
    /// Changes whenever the shown picture may have changed (the pane repaints).
    int pictureGeneration() const { return generation_; }

    /// Slider 1150: range 1 to the frame count (at least 1), position shown frame + 1
    /// (1 while nothing is shown).
    int sliderMaximum() const;
    int sliderPosition() const;

    /// Shows frame `frame` when it exists (the slider follows); the pane repaints in any case.
    void show(int frame);
    /// "<<", ">>", "<" (before frame 0: the last), ">" (after the last: frame 0).
    void showFirst();
    void showLast();
    void showPrevious();
    void showNext();
    /// Slider 1150 moved by the person: frame position - 1.
    void sliderMoved(int position);

    /// "Show as anaglyph image" checked: builds the frames with the shift read from
    /// `shiftText` and shows the first (no picture when there is none); unchecked:
    /// releases them and shows view 0. Play stops either way.
    void setAnaglyphShown(bool shown, const std::string& shiftText);

    /// "Play" checked: shows the first step of PlaySequence; nothing to play leaves it unchecked.
    void startPlay();
    /// A timer tick, kPlayStepMilliseconds after the last step: shows the next step, or,
    /// after the last one, ends Play (the box is unchecked). True while Play goes on.
    bool playTick();
    /// "Play" unchecked.
    void stopPlay();
    /// True while Play runs (check box 1157).
    bool playing() const { return playing_; }

    /// The view list is about to change or has changed: the anaglyph frames are released
    /// and the box unchecked, Play stops and no picture is shown.
    void viewsChanged();
    /// The views are shown from the first, as after viewsChanged(): slider range 1 to the
    /// number of views, view 0 shown (no picture without views).
    void showViews();

private:
    const std::vector<bitmapdata>& activeList() const { return anaglyphShown_ ? anaglyph_ : views_.views; }
    void showNothing();

    const ViewList& views_;
    std::vector<bitmapdata> anaglyph_;
    bool anaglyphShown_ = false;
    int shown_ = -1;
    int generation_ = 0;
    bool playing_ = false;
    std::vector<int> playSteps_;
    std::size_t nextPlayStep_ = 0;
};

} // namespace lenticor
