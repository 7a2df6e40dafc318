// The copy of a frame: the machine whole, the art window row by row.
#include "terminal/frame_copy.h"

#include <algorithm>

namespace vok {

void FrameCopy::take(const Frame& frame) {
    machine_ = frame.machine;
    art_shown_ = frame.art != nullptr;
    picture_ = frame.picture;
    if (!art_shown_) return;
    const ArtWindow& shown = *frame.art;
    if (art_.width() != shown.width() || art_.rows() != shown.rows()) art_ = ArtCanvas(shown.width(), shown.rows());
    for (int r = 0; r < shown.rows(); ++r) {
        const std::span<const ArtCell> row = shown.row(r);
        std::copy(row.begin(), row.end(), art_.row(r + 1).begin());
    }
    art_.palette = shown.canvas->palette;
    art_.ice_colours = shown.canvas->ice_colours;
    window_ = {&art_, nullptr, ArtWindow::kLive, shown.left};
}

} // namespace vok
