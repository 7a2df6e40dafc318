// Printed art read back through a real terminal emulator (libvterm): every
// cell of the picture must show its character in the colours it shows (its
// attribute's in the picture's palette, its exact ones as the depth takes
// them), at the depth it was printed in; a blank on black too, which must
// not be left to the terminal's default background.
#pragma once

#include "art_player.h"
#include "colour_pen.h"
#include "cp437.h"
#include "machine/machine.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace vok::testing {

class PrintedScreen {
public:
    // A terminal `columns` wide with room for `rows` lines and the line the
    // last newline opens, so nothing scrolls away.
    explicit PrintedScreen(int rows, int columns = kColumns)
        : rows_(rows), columns_(columns), vt_(vterm_new(rows + 1, columns)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
    }
    ~PrintedScreen() { vterm_free(vt_); }
    PrintedScreen(const PrintedScreen&) = delete;
    PrintedScreen& operator=(const PrintedScreen&) = delete;

    // Feeds the text as a terminal's line discipline passes it on (LF as CR LF).
    void feed(const std::string& text) {
        std::string bytes;
        for (char c : text)
            bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
        vterm_input_write(vt_, bytes.data(), bytes.size());
    }

    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, {row, col}, &c);
        return c;
    }

    ::testing::AssertionResult shows(const ArtImage& picture, ColourDepth depth) const {
        const ColourPen pen(depth);
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < std::min(columns_, picture.width); ++c) {
                const ArtCell want = picture.row(r)[static_cast<std::size_t>(c)];
                const CellLook look = look_of(want, picture.ice_colours_of(r));
                const VTermScreenCell got = cell(r, c);
                const bool blank_here = got.chars[0] == 0 && VTERM_COLOR_IS_DEFAULT_BG(&got.bg);
                const char32_t glyph = got.chars[0] == 0 ? U' ' : got.chars[0];
                bool ok = glyph == want.ch && got.width == 1;
                if (look.shows_fg)
                    ok = ok && matches(got.fg, pen.layer_code(look.fg, pen.code(picture.palette[look.fg_index]))) &&
                         static_cast<bool>(got.attrs.blink) == look.blink;
                if (look.shows_bg)
                    ok = ok && matches(got.bg, pen.layer_code(look.bg, pen.code(picture.palette[look.bg_index])));
                if (!ok) {
                    char shown[16];
                    std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(got.chars[0]));
                    return ::testing::AssertionFailure()
                           << "col " << c + 1 << " row " << r + 1 << ": U+" << std::hex
                           << static_cast<unsigned>(want.ch) << std::dec << " attr " << int{want.attr} << " shown as "
                           << shown << (blank_here ? " (a blank)" : "");
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

private:
    // The colour the terminal shows, as the code the pen would send for it.
    static bool matches(const VTermColor& shown, ColourCode code) {
        if (VTERM_COLOR_IS_RGB(&shown))
            return code == (ColourCode{shown.rgb.red} << 16 | ColourCode{shown.rgb.green} << 8 | shown.rgb.blue);
        if (VTERM_COLOR_IS_INDEXED(&shown)) return code == shown.indexed.idx;
        return false;
    }

    int rows_;
    int columns_;
    VTerm* vt_;
    VTermScreen* screen_;
};

} // namespace vok::testing
