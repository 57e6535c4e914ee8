// SPDX-License-Identifier: MIT
// The view browser: navigation, Play and the anaglyph frames.
#include "session/frame_browser.h"

#include "platform/ini_file.h"

#include <algorithm>

namespace lenticor {

int ReadFrameShift(const std::string& text) {
    // The parsed number is clamped, so "0" and "-3" both give 1.
    return std::max(1, platform::IniFile::parseInt(text));
}

std::vector<bitmapdata> BuildAnaglyphFrames(const std::vector<bitmapdata>& views, int shift) {
    shift = std::max(1, shift);
    std::vector<bitmapdata> frames;
    const int viewCount = static_cast<int>(views.size());
    // There are V - shift frames. For 5 views and shift 2, frames 0, 1 and 2 pair views (2,0),
    // (3,1) and (4,2).
    for (int i = 0; i + shift < viewCount; ++i) {
        FIBITMAP* const a = views[static_cast<std::size_t>(i + shift)].thumbnail.get();
        FIBITMAP* const b = views[static_cast<std::size_t>(i)].thumbnail.get();
        bitmapdata frame;
        // Only two 8-bit thumbnails make a bitmap. In every other case the frame is still pushed
        // without one, so frame i always stands for views i and i + shift.
        if (a && b && FreeImage_GetBPP(a) == 8 && FreeImage_GetBPP(b) == 8) {
            // Taking the smaller size keeps every row and column read inside both thumbnails.
            const unsigned width = std::min(FreeImage_GetWidth(a), FreeImage_GetWidth(b));
            const unsigned height = std::min(FreeImage_GetHeight(a), FreeImage_GetHeight(b));
            frame.thumbnail.reset(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24));
        }
        if (FIBITMAP* const out = frame.thumbnail.get()) {
            frame.width = static_cast<std::int32_t>(FreeImage_GetWidth(out));
            frame.height = static_cast<std::int32_t>(FreeImage_GetHeight(out));
            // Scanline by scanline: both thumbnails and the frame keep FreeImage's bottom-up rows.
            for (int y = 0; y < frame.height; ++y) {
                const BYTE* rowA = FreeImage_GetScanLine(a, y);
                const BYTE* rowB = FreeImage_GetScanLine(b, y);
                BYTE* pixel = FreeImage_GetScanLine(out, y);
                for (int x = 0; x < frame.width; ++x, pixel += 3) {
                    // One byte per pixel is read as grey. A goes into blue and green (the cyan
                    // side) and B into red.
                    pixel[FI_RGBA_BLUE] = pixel[FI_RGBA_GREEN] = rowA[x];
                    pixel[FI_RGBA_RED] = rowB[x];
                }
            }
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::vector<int> PlaySequence(int frameCount) {
    std::vector<int> steps;
    for (int frame = 0; frame < frameCount; ++frame)
        steps.push_back(frame);
    // Counting down starts at frameCount - 2 so the last frame is not repeated. One frame gives
    // [0]; zero frames give an empty list.
    for (int frame = frameCount - 2; frame >= 0; --frame)
        steps.push_back(frame);
    return steps;
}

int FrameBrowser::frameCount() const {
    return static_cast<int>(activeList().size());
}

FIBITMAP* FrameBrowser::shownBitmap() const {
    const auto& list = activeList();
    // Returns nullptr when nothing is shown (-1) or when the list has shrunk below the index.
    if (shown_ < 0 || static_cast<std::size_t>(shown_) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(shown_)].thumbnail.get();
}

int FrameBrowser::sliderMaximum() const {
    return std::max(1, frameCount());
}

int FrameBrowser::sliderPosition() const {
    // Nothing shown (-1) maps to position 1.
    return std::max(0, shown_) + 1;
}

void FrameBrowser::show(int frame) {
    // An index out of range leaves shown_ unchanged, but the generation still increases so the
    // pane repaints.
    if (frame >= 0 && frame < frameCount()) shown_ = frame;
    ++generation_;
}

void FrameBrowser::showFirst() {
    show(0);
}

void FrameBrowser::showLast() {
    if (frameCount() > 0) show(frameCount() - 1);
}

void FrameBrowser::showPrevious() {
    // sliderPosition() - 2 is shown_ - 1. From frame 0, or with nothing shown, this is -1 and
    // wraps to the last frame.
    const int previous = sliderPosition() - 2;
    show(previous < 0 ? frameCount() - 1 : previous);
}

void FrameBrowser::showNext() {
    // Equals shown_ + 1. With 4 frames and frame 3 shown this is 4, which wraps to 0.
    const int next = sliderPosition();
    show(next >= frameCount() ? 0 : next);
}

void FrameBrowser::sliderMoved(int position) {
    show(position - 1);
}

void FrameBrowser::showNothing() {
    shown_ = -1;
    ++generation_;
}

void FrameBrowser::setAnaglyphShown(bool shown, const std::string& shiftText) {
    // Play stops first because its steps index the list that is about to be replaced.
    stopPlay();
    if (shown)
        anaglyph_ = BuildAnaglyphFrames(views_.views, ReadFrameShift(shiftText));
    else
        anaglyph_.clear();
    anaglyphShown_ = shown;
    // The index of the other list means nothing here: with no frames no picture is shown.
    showNothing();
    show(0);
}

void FrameBrowser::startPlay() {
    // The steps come from the current list. With no frames, playing_ stays false and playTick
    // returns false at once.
    playSteps_ = PlaySequence(frameCount());
    playing_ = !playSteps_.empty();
    nextPlayStep_ = 0;
    playTick();
}

bool FrameBrowser::playTick() {
    if (!playing_) return false;
    if (nextPlayStep_ >= playSteps_.size()) {
        stopPlay();
        return false;
    }
    show(playSteps_[nextPlayStep_++]);
    return true;
}

void FrameBrowser::stopPlay() {
    playing_ = false;
    playSteps_.clear();
    nextPlayStep_ = 0;
}

void FrameBrowser::viewsChanged() {
    // The anaglyph frames were built from the old views' thumbnails, so they are dropped.
    stopPlay();
    anaglyph_.clear();
    anaglyphShown_ = false;
    showNothing();
}

void FrameBrowser::showViews() {
    viewsChanged();
    show(0);
}

} // namespace lenticor
