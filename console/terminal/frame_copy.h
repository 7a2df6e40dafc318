// A presented frame kept by value: a copy of the machine and of the rows its
// art window showed, at the art's width, with the art's palette, iCE mode and
// left column. The terminal draws later from the copy (a picture held while
// the terminal is behind, the screen again after a resize or a stop), so
// nothing the program frees after presenting is ever reached.
#pragma once

#include "art_canvas.h"
#include "art_window.h"
#include "machine/machine.h"
#include "platform.h"

#include <optional>

namespace vok {

class FrameCopy {
public:
    FrameCopy() = default;
    FrameCopy(const FrameCopy&) = delete; // the window points into the copy's own canvas
    FrameCopy& operator=(const FrameCopy&) = delete;

    // Copies `frame` over what was kept; storage of the same size is reused.
    void take(const Frame& frame);
    bool empty() const { return !machine_; }
    void clear() { machine_.reset(); }
    // The copy as a frame; only when not empty.
    Frame frame() const { return {*machine_, art_shown_ ? &window_ : nullptr, art_shown_ && picture_}; }

private:
    std::optional<Machine> machine_;
    bool art_shown_ = false;
    bool picture_ = false;
    ArtCanvas art_;    // the window's rows as a screen part
    ArtWindow window_; // over art_, at the window's left column
};

} // namespace vok
