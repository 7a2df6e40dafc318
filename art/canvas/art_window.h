// What a display shows of art: a window of screen rows and columns over the
// rows that scrolled off (a scrollback) followed by the canvas's screen part.
// The display moves it (Up, Down, Home and End through the rows, Left and
// Right across art wider than the terminal); the console copies its first
// 80 columns into the text page, and the renderer shows it at its exact
// colours and at the terminal's width.
#pragma once

#include "art_canvas.h"
#include "art_scrollback.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vok {

struct ArtWindow {
    ArtCanvas* canvas = nullptr;
    const ArtScrollback* history = nullptr; // may be left out
    // The first row shown, counting the history's rows first (the history's
    // size is the canvas's first row); kLive: the canvas's screen part,
    // however many rows the history holds, as while art is played.
    static constexpr std::size_t kLive = SIZE_MAX;
    std::size_t top = kLive;
    int left = 1; // the first column shown, 1-based

    int rows() const { return canvas->rows(); }
    int width() const { return canvas->width(); }
    std::size_t history_rows() const { return history != nullptr ? history->size() : 0; }
    // Screen row r (0-based) of the window, at the art's width.
    std::size_t first_row() const { return top == kLive ? history_rows() : top; }
    std::span<const ArtCell> row(int r) const {
        const std::size_t kept = history_rows();
        const std::size_t at = first_row() + static_cast<std::size_t>(r);
        if (at < kept) return history->row(at);
        return canvas->row(static_cast<int>(at - kept) + 1);
    }
};

} // namespace vok
