// Drawing art into a canvas: one Machine, one ANSI driver, one scrollback.
#include "art_canvas.h"

#include "ansi_driver.h"
#include "art_lines.h"
#include "sauce_record.h"
#include "scrollback.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace vok {
namespace {

// Nothing shows in a cell whose glyph is empty and whose background is black:
// rows the screen scrolled in, or that the art left, in such cells are not
// part of the picture whatever their foreground.
bool looks_blank(Cell cell, bool ice_colours) {
    const bool empty_glyph = cell.ch == ' ' || cell.ch == 0x00 || cell.ch == 0xFF;
    return empty_glyph && resolve_colours(cell.attr, ice_colours).background == 0;
}

} // namespace

ArtCanvas draw_art(std::span<const std::uint8_t> file, ViewMode mode) {
    ByteSpanSource source(file);
    const ArtTrailer art_trailer = read_art_trailer(source);
    const std::size_t trailer = art_trailer.bytes;

    Machine machine;
    machine.set_rows(mode.rows());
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

    int touched = 0;
    for (int row = 1; row <= machine.rows(); ++row)
        for (int col = 1; col <= kColumns && touched < row; ++col)
            if (!looks_blank(machine.cell(col, row), machine.bright_backgrounds)) touched = row;

    ArtCanvas canvas;
    canvas.ice_colours = machine.bright_backgrounds;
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
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), path);
    return draw_art(bytes, mode);
}

} // namespace vok
