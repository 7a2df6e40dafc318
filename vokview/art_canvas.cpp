// Drawing art into a canvas: one Machine, one ANSI driver, one scrollback.
#include "art_canvas.h"

#include "ansi_driver.h"
#include "art_lines.h"
#include "sauce_record.h"
#include "scrollback.h"
#include "terminal/colour_pen.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace vok {
// Turns an art file into a grid of cells by playing its bytes through an ANSI driver on a Machine.
// The bytes before the trailer are fed in; rows that scroll off collect in a history while the
// last screenful stays in the machine. The canvas is that history followed by the machine's rows
// down to the last one showing anything. This search runs from the bottom up, counts a blank on a
// coloured background as shown, and gives 0 for an empty screen.
int last_shown_row(const Machine& machine) {
    for (int row = machine.rows(); row > 0; --row)
        for (int col = 1; col <= kColumns; ++col) {
            const Cell cell = machine.cell(col, row);
            if (shows_foreground(cell.ch) || resolve_colours(cell.attr, machine.bright_backgrounds).background != 0)
                return row;
        }
    return 0;
}

ArtCanvas draw_art(std::span<const std::uint8_t> file, ViewMode mode) {
    ByteSpanSource source(file);
    const ArtTrailer art_trailer = read_art_trailer(source);
    const std::size_t trailer = art_trailer.bytes;

    Machine machine;
    machine.set_rows(mode.rows());
    // Must be set before last_shown_row runs, since the flag takes part in resolving each cell's
    // background.
    machine.bright_backgrounds = art_trailer.ice_colours;
    // Every row that scrolls off is part of the picture, however tall it is;
    // the display's bound is for scrolling back, not for the art.
    Scrollback history(nullptr, std::numeric_limits<std::size_t>::max());
    AnsiDriver driver(machine, history);
    static constexpr std::uint8_t kCrLf[] = {'\r', '\n'};
    auto line_end = [&driver] {
        driver.feed(kCrLf);
        return true;
    };
    ArtLines lines;
    lines.feed(
        file.first(file.size() - trailer), [&driver](std::span<const std::uint8_t> b) { driver.feed(b); }, line_end);

    const int touched = last_shown_row(machine);

    ArtCanvas canvas;
    canvas.ice_colours = machine.bright_backgrounds;
    // With 40 rows in the history and 12 shown on the machine, the canvas has 52 rows, stored from
    // top to bottom.
    canvas.rows = static_cast<int>(history.size()) + touched;
    canvas.cells.reserve(static_cast<std::size_t>(canvas.rows) * kColumns);
    for (std::size_t i = 0; i < history.size(); ++i) {
        const auto row = history.row(i);
        canvas.cells.insert(canvas.cells.end(), row.begin(), row.end());
    }
    for (int row = 1; row <= touched; ++row)
        for (int col = 1; col <= kColumns; ++col)
            canvas.cells.push_back(machine.cell(col, row));
    return canvas;
}

ArtCanvas draw_art_file(const std::string& path, ViewMode mode) {
    // Cleared so that an older error is not reported for this file; EIO stands in when the stream
    // fails without setting errno.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail state without end-of-file, so a missing file throws with its
    // path, while an empty one goes on with no bytes.
    if (!in && !in.eof()) throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), path);
    return draw_art(bytes, mode);
}

} // namespace vok
