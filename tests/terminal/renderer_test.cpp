// The renderer's output fed into a real terminal emulator (libvterm): every
// visible cell of the emulated screen must show its CP437 glyph in the
// colour its attribute resolves to through the DAC.
#include "art_window.h"
#include "colour_pen.h"
#include "cp437.h"
#include "machine/machine.h"
#include "terminal/renderer.h"
#include "xterm_palette.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>

using namespace vok;

namespace {

// Owns a libvterm terminal and follows its cursor properties through a callback. Copying is
// deleted because the destructor frees the terminal and the callback holds a pointer to this
// object.
class Emulator {
public:
    // libvterm takes rows before columns, the reverse of this class and of TerminalSize.
    Emulator(int cols, int rows) : vt_(vterm_new(rows, cols)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        // The lambda captures nothing, so it converts to the plain function pointer libvterm
        // wants; the object reaches it through the user pointer given at registration.
        callbacks_.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
            auto* self = static_cast<Emulator*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = val->boolean;
            if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape = val->number;
            return 1;
        };
        // libvterm keeps the pointer to the callbacks and does not copy them, which is why they
        // are a member and not a local. They are registered before the reset, so that properties
        // set by it are seen as well.
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
        // Frames are written for a terminal that has been taken over, so the renderer's opening
        // sequence goes in before any of them.
        feed(std::string(Renderer::acquire()));
    }
    // Frees the screen along with the terminal, so screen_ needs no release of its own.
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    void resize(int cols, int rows) { vterm_set_size(vt_, rows, cols); }
    // Row and column are 0-based here, while the machine counts both from 1.
    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, {row, col}, &c);
        return c;
    }
    VTermPos cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }
    // A cell never written holds 0 and is read as a space, so blank rows can be compared with a
    // string of spaces.
    std::string row_text(int row, int cols) const {
        std::string s;
        for (int c = 0; c < cols; ++c)
            append_utf8(s, cell(row, c).chars[0] ? cell(row, c).chars[0] : U' ');
        return s;
    }

    bool cursor_visible = true;
    int cursor_shape = 0;

private:
    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
};

// A terminal's palette as OSC 4 sets it: libvterm keeps none, so the sets
// are taken out of the bytes here and the cells' indexes looked up in it.
struct PaletteTerminal {
    std::array<Rgb8, 16> entries{}; // ANSI order
    int sets = 0;                   // OSC 4 sequences seen
    // Applies every OSC 4 set of `bytes`; returns the bytes without them.
    std::string take(const std::string& bytes) {
        std::string rest;
        for (std::size_t at = 0; at < bytes.size();) {
            if (bytes.compare(at, 4, "\x1b]4;") != 0) {
                rest.push_back(bytes[at++]);
                continue;
            }
            const std::size_t end = bytes.find('\x07', at);
            std::string pairs = bytes.substr(at + 4, end - at - 4);
            for (std::size_t p = 0; p < pairs.size();) {
                const std::size_t semi = pairs.find(';', p);
                const int index = std::stoi(pairs.substr(p, semi - p));
                const std::string spec = pairs.substr(semi + 1, 12); // rgb:rr/gg/bb
                EXPECT_EQ(spec.substr(0, 4), "rgb:");
                auto part = [&](int k) {
                    return static_cast<std::uint8_t>(std::stoi(spec.substr(4 + 3 * k, 2), nullptr, 16));
                };
                entries.at(static_cast<std::size_t>(index)) = {part(0), part(1), part(2)};
                p = semi + 1 + 12 + 1;
            }
            ++sets;
            at = end + 1;
        }
        return rest;
    }
};

// A cell's colour: its 24-bit value, or the entry of `palette` it names.
Rgb8 shown_colour(const VTermColor& c, const std::array<Rgb8, 16>* palette = nullptr) {
    if (VTERM_COLOR_IS_RGB(&c)) return {c.rgb.red, c.rgb.green, c.rgb.blue};
    if (palette != nullptr && VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) return (*palette)[c.indexed.idx];
    return {0, 1, 2}; // never produced for a cell: fails every comparison below
}

// Compares terminal rows 0..rows-1 with machine rows from `top` on, as a
// viewer sees them: a colour the glyph does not show (the foreground of a
// space or of a glyph drawn in its background colour, the background of a
// steady full block) is not compared, and such a glyph may be shown as a
// space. With a palette the cells' indexes are looked up in it. Returns the first mismatch.
::testing::AssertionResult screens_match(const Emulator& term, const Machine& m, ColourDepth depth, int rows, int cols,
                                         int top = 1, const std::array<Rgb8, 16>* palette = nullptr) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const Cell want = m.cell(c + 1, top + r);
            const VTermScreenCell got = term.cell(r, c);
            const Rgb8 fg = to_rgb8(m.dac[Machine::dac_index_of_colour(attr_foreground(want.attr))]);
            const Rgb8 bg = to_rgb8(m.dac[Machine::dac_index_of_colour(attr_background(want.attr))]);
            bool fg_ok = false, bg_ok = false, fg_is_bg = false;
            if (depth == ColourDepth::direct || palette != nullptr) {
                fg_ok = shown_colour(got.fg, palette) == fg;
                bg_ok = shown_colour(got.bg, palette) == bg;
                fg_is_bg = fg == bg;
            } else {
                auto index = [depth](Rgb8 c) {
                    return depth == ColourDepth::basic16 ? nearest_basic16(c) : nearest_indexed256(c);
                };
                fg_ok = VTERM_COLOR_IS_INDEXED(&got.fg) && got.fg.indexed.idx == index(fg);
                bg_ok = VTERM_COLOR_IS_INDEXED(&got.bg) && got.bg.indexed.idx == index(bg);
                fg_is_bg = index(fg) == index(bg);
            }
            const bool blink = attr_blink(want.attr);
            const char32_t glyph = got.chars[0] == 0 ? U' ' : got.chars[0];
            bool ok = got.width == 1;
            const char32_t want_ch = cp437_to_unicode(want.ch);
            if (!shows_foreground(want_ch) || fg_is_bg)
                ok = ok && bg_ok && (glyph == U' ' || glyph == cp437_to_unicode(want.ch));
            else if (!shows_background(want_ch) && !blink)
                ok = ok && fg_ok && glyph == cp437_to_unicode(want.ch);
            else
                ok = ok && fg_ok && bg_ok && glyph == cp437_to_unicode(want.ch) &&
                     static_cast<bool>(got.attrs.blink) == blink;
            if (!ok)
                return ::testing::AssertionFailure() << "cell col " << c + 1 << " row " << r + 1 << ": byte "
                                                     << int{want.ch} << " attr " << int{want.attr} << " shown as U+"
                                                     << std::hex << got.chars[0] << std::dec << " width " << got.width;
        }
    }
    return ::testing::AssertionSuccess();
}

// Rows `from` onward (count of them) moved to start at row `to`, as a scroll moves whole lines.
void move_rows(Machine& m, int from, int to, int count) {
    for (int n = 0; n < count; ++n) {
        const int k = to > from ? count - 1 - n : n;
        for (int col = 1; col <= kColumns; ++col)
            m.put(col, to + k, m.cell(col, from + k));
    }
}

// Cells are drawn with repetition, so fewer than the given number change: 4000 draws over the 2000
// cells of a 25-row screen leave about 13% of them as they were.
void randomise(Machine& m, std::mt19937& rng, int cells) {
    std::uniform_int_distribution<int> byte(0, 255), col(1, 80), row(1, m.rows());
    for (int i = 0; i < cells; ++i)
        m.put(col(rng), row(rng), {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng))});
}

class RendererDepth : public ::testing::TestWithParam<ColourDepth> {};

} // namespace

TEST_P(RendererDepth, RandomScreensPaletteChangesAndCursor) {
    std::mt19937 rng(42);
    Machine m;
    Renderer renderer(GetParam());
    Emulator term(80, 25);
    for (int i = 0; i < 80 * 25; ++i)
        m.set_byte(i * 2, static_cast<std::uint8_t>(i)); // every glyph
    for (int i = 0; i < 80 * 25; ++i)
        m.set_byte(i * 2 + 1, static_cast<std::uint8_t>(i * 7));
    term.feed(renderer.frame(m, {80, 25}));
    ASSERT_TRUE(screens_match(term, m, GetParam(), 25, 80));

    std::uniform_int_distribution<int> reg(0, 63), level(0, 63), col(1, 80), row(1, 25);
    for (int round = 0; round < 40; ++round) {
        randomise(m, rng, round % 5 == 0 ? 4000 : 37);
        for (int k = 0; k < 3; ++k)
            m.dac[static_cast<std::size_t>(reg(rng))] = {static_cast<std::uint8_t>(level(rng)),
                                                         static_cast<std::uint8_t>(level(rng)),
                                                         static_cast<std::uint8_t>(level(rng))};
        m.cursor = {col(rng), row(rng)};
        term.feed(renderer.frame(m, {80, 25}));
        ASSERT_TRUE(screens_match(term, m, GetParam(), 25, 80)) << "round " << round;
        EXPECT_EQ(term.cursor().row, m.cursor.row - 1);
        EXPECT_EQ(term.cursor().col, m.cursor.col - 1);
    }
}

TEST_P(RendererDepth, FadeStepsRepaintOnlyThroughThePalette) {
    Machine m;
    Renderer renderer(GetParam());
    Emulator term(80, 25);
    std::mt19937 rng(7);
    randomise(m, rng, 4000);
    term.feed(renderer.frame(m, {80, 25}));
    // Each step is computed from this copy and not from the step before, so the rounding of one
    // division is never carried into the next.
    const Machine start = m;
    // Steps 63, 54 and so on down to 0: eight frames, the first with the palette unchanged since
    // 63 / 63 leaves each level as it was, the last with all of it black.
    for (int step = 63; step >= 0; step -= 9) {
        for (int i = 0; i < 64; ++i) {
            const Rgb6 c = start.dac[static_cast<std::size_t>(i)];
            m.dac[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(c.r * step / 63),
                                                  static_cast<std::uint8_t>(c.g * step / 63),
                                                  static_cast<std::uint8_t>(c.b * step / 63)};
        }
        term.feed(renderer.frame(m, {80, 25}));
        ASSERT_TRUE(screens_match(term, m, GetParam(), 25, 80)) << "step " << step;
    }
    // The renderer compares with what it last sent, so a second frame of the same machine is
    // empty, without even a cursor move.
    EXPECT_EQ(renderer.frame(m, {80, 25}), "") << "an unchanged machine needs no bytes";
}

// The DAC faded to `step` of 63 from `start`.
void fade_dac(Machine& m, const Machine& start, int step) {
    for (int i = 0; i < 64; ++i) {
        const Rgb6 c = start.dac[static_cast<std::size_t>(i)];
        m.dac[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(c.r * step / 63),
                                              static_cast<std::uint8_t>(c.g * step / 63),
                                              static_cast<std::uint8_t>(c.b * step / 63)};
    }
}

using test::kXtermPalette;

// On a terminal that sets its palette the screen is drawn once in palette
// indexes, and every fade step is one OSC 4 of the entries that changed.
TEST_P(RendererDepth, FadeStepsThroughATerminalsPaletteSendOnlyTheEntries) {
    Machine m;
    Renderer renderer(GetParam(), false);
    renderer.set_terminal_palette(kXtermPalette);
    Emulator term(80, 25);
    PaletteTerminal palette;
    palette.entries = kXtermPalette;
    std::mt19937 rng(7);
    randomise(m, rng, 4000);
    term.feed(palette.take(renderer.frame(m, {80, 25})));
    EXPECT_TRUE(renderer.drawing_by_palette());
    EXPECT_EQ(palette.entries, kVgaBasicPalette) << "the entries are the VGA colours while nothing fades";
    ASSERT_TRUE(screens_match(term, m, GetParam(), 25, 80, 1, &palette.entries));
    const Machine start = m;
    for (int step = 62; step >= 0; step -= 5) {
        fade_dac(m, start, step);
        const std::string bytes = renderer.frame(m, {80, 25});
        EXPECT_LE(bytes.size(), 1024u);
        const int sets = palette.sets;
        EXPECT_EQ(palette.take(bytes), "") << "step " << step << ": no cell is drawn";
        EXPECT_EQ(palette.sets, sets + 1) << "one sequence a step";
        ASSERT_TRUE(screens_match(term, m, GetParam(), 25, 80, 1, &palette.entries)) << "step " << step;
    }
    EXPECT_EQ(renderer.frame(m, {80, 25}), "") << "an unchanged machine needs no bytes";
    // What the terminal shows is forgotten (a resume): the entries go out again with the cells.
    renderer.invalidate();
    palette.entries = kXtermPalette;
    term.feed(palette.take(renderer.frame(m, {80, 25})));
    EXPECT_TRUE(screens_match(term, m, GetParam(), 25, 80, 1, &palette.entries));
}

INSTANTIATE_TEST_SUITE_P(Depths, RendererDepth,
                         ::testing::Values(ColourDepth::direct, ColourDepth::indexed256, ColourDepth::basic16),
                         [](const ::testing::TestParamInfo<ColourDepth>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and each must be distinct.
                             return info.param == ColourDepth::direct       ? "Direct"
                                    : info.param == ColourDepth::indexed256 ? "Indexed256"
                                                                            : "Basic16";
                         });

TEST(Renderer, ResizesRepaintTheWholeView) {
    for (ColourDepth depth : {ColourDepth::direct, ColourDepth::indexed256}) {
        std::mt19937 rng(3);
        Machine m;
        Renderer renderer(depth);
        Emulator term(100, 30);
        randomise(m, rng, 4000);
        term.feed(renderer.frame(m, {100, 30}));
        ASSERT_TRUE(screens_match(term, m, depth, 25, 80));
        // Row index 27 is the terminal's 28th row, below the 25 of the machine.
        EXPECT_EQ(term.row_text(27, 100), std::string(100, ' ')) << "below the grid stays blank";

        term.resize(85, 26); // the emulator keeps whatever it likes; the renderer repaints all
        randomise(m, rng, 50);
        term.feed(renderer.frame(m, {85, 26}));
        ASSERT_TRUE(screens_match(term, m, depth, 25, 80));
    }
}

TEST(Renderer, SmallTerminalShowsWhatFitsAndANotice) {
    Machine m;
    std::mt19937 rng(5);
    randomise(m, rng, 4000);
    Renderer renderer(ColourDepth::direct);
    Emulator term(70, 20);
    term.feed(renderer.frame(m, {70, 20}));
    // 19 rows and not 20, because the notice takes the last one.
    ASSERT_TRUE(screens_match(term, m, ColourDepth::direct, 19, 70));
    // The notice is padded to the full width, so none of the picture shows through behind it.
    EXPECT_EQ(term.row_text(19, 70),
              std::string(Renderer::kTooSmallNotice) + std::string(70 - Renderer::kTooSmallNotice.size(), ' '));

    term.resize(80, 25);
    term.feed(renderer.frame(m, {80, 25}));
    ASSERT_TRUE(screens_match(term, m, ColourDepth::direct, 25, 80)) << "the notice goes once it fits";
}

TEST(Renderer, TwentyFourRowsShowTheScreenFollowingTheCursorWithoutANotice) {
    Machine m;
    // Rows 1 to 25 get the letters B to Z and their own attributes, so a view off by a single row
    // fails in its first cell.
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            m.put(col, row, {static_cast<std::uint8_t>('A' + row % 26), static_cast<std::uint8_t>(row)});
    Renderer renderer(ColourDepth::direct);
    Emulator term(80, 24);
    // Row 24 is the last that fits, so the view need not move. Row 25 below moves it by one, to
    // rows 2 to 25.
    m.cursor = {1, 24};
    term.feed(renderer.frame(m, {80, 24}));
    EXPECT_EQ(renderer.view_rows(), 24);
    EXPECT_EQ(renderer.view_top(), 1);
    ASSERT_TRUE(screens_match(term, m, ColourDepth::direct, 24, 80, 1)) << "no row given to a notice";
    m.cursor = {80, 25};
    term.feed(renderer.frame(m, {80, 24}));
    EXPECT_EQ(renderer.view_top(), 2);
    ASSERT_TRUE(screens_match(term, m, ColourDepth::direct, 24, 80, 2));

    // One row or one column fewer is too small.
    for (const TerminalSize size : {TerminalSize{80, 23}, TerminalSize{79, 24}}) {
        Renderer small(ColourDepth::direct);
        Emulator tty(size.columns, size.rows);
        tty.feed(small.frame(m, size));
        // Nineteen columns are just the length of the text with its leading space.
        EXPECT_EQ(tty.row_text(size.rows - 1, 19), " Terminal too small") << size.columns << "x" << size.rows;
    }
}

TEST(Renderer, TallModeOnAShortTerminalFollowsTheCursor) {
    Machine m;
    m.set_rows(50);
    // Letters repeat after 26 rows, but the attribute is the row number, so rows 1 and 27, both B,
    // still differ.
    for (int row = 1; row <= 50; ++row)
        for (int col = 1; col <= 80; ++col)
            m.put(col, row, {static_cast<std::uint8_t>('A' + row % 26), static_cast<std::uint8_t>(row)});
    Renderer renderer(ColourDepth::indexed256);
    Emulator term(80, 40);

    m.cursor = {1, 10};
    term.feed(renderer.frame(m, {80, 40}));
    EXPECT_EQ(renderer.view_top(), 1);
    ASSERT_TRUE(screens_match(term, m, ColourDepth::indexed256, 40, 80, 1));

    m.cursor = {5, 47}; // written below the view: the view scrolls so row 47 is its last
    term.feed(renderer.frame(m, {80, 40}));
    // 47 - 40 + 1 = 8: the view moves by the least that brings the cursor's row in.
    EXPECT_EQ(renderer.view_top(), 8);
    ASSERT_TRUE(screens_match(term, m, ColourDepth::indexed256, 40, 80, 8));
    // The cursor is placed relative to the view: machine row 47 is the last of 40, index 39, and
    // column 5 is index 4.
    EXPECT_EQ(term.cursor().row, 39);
    EXPECT_EQ(term.cursor().col, 4);

    m.cursor = {1, 3}; // back above it: row 3 becomes the first
    term.feed(renderer.frame(m, {80, 40}));
    EXPECT_EQ(renderer.view_top(), 3);
    ASSERT_TRUE(screens_match(term, m, ColourDepth::indexed256, 40, 80, 3));

    m.set_rows(25); // back to 25 rows: the view starts at the top again and nothing of row 26 on stays
    term.feed(renderer.frame(m, {80, 40}));
    EXPECT_EQ(renderer.view_top(), 1);
    ASSERT_TRUE(screens_match(term, m, ColourDepth::indexed256, 25, 80, 1));
    // Row index 30 lies below the 25 rows now shown but held machine rows before, so old text
    // would be caught here.
    EXPECT_EQ(term.row_text(30, 80), std::string(80, ' '));
}

TEST(Renderer, CursorShapesAndRelease) {
    Machine m;
    Renderer renderer(ColourDepth::direct);
    Emulator term(80, 25);
    m.cursor = {10, 5};
    // Starts hidden because the emulator counts the cursor as visible until told otherwise; a
    // renderer that sent nothing would pass a test for visible.
    m.cursor_shape = CursorShape::hidden;
    term.feed(renderer.frame(m, {80, 25}));
    EXPECT_FALSE(term.cursor_visible);

    m.cursor_shape = CursorShape::normal;
    term.feed(renderer.frame(m, {80, 25}));
    EXPECT_TRUE(term.cursor_visible);
    EXPECT_EQ(term.cursor_shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);

    m.cursor_shape = CursorShape::standard;
    term.feed(renderer.frame(m, {80, 25}));
    EXPECT_EQ(term.cursor_shape, VTERM_PROP_CURSORSHAPE_BLOCK);

    // Hidden again, so that the visible cursor after release() can only come from release()
    // itself.
    m.cursor_shape = CursorShape::hidden;
    m.cursor = {3, 7};
    term.feed(renderer.frame(m, {80, 25}));
    term.feed(renderer.release());
    EXPECT_TRUE(term.cursor_visible);
    EXPECT_EQ(term.cursor().row, 7) << "a cursor inside a line: the prompt goes on the next";
    EXPECT_EQ(term.cursor().col, 0);

    // A second renderer, since the first has already released the terminal.
    Renderer at_line_start(ColourDepth::direct);
    m.cursor = {1, 9};
    term.feed(at_line_start.frame(m, {80, 25}));
    term.feed(at_line_start.release());
    EXPECT_EQ(term.cursor().row, 8) << "at the start of a line the cursor stays where the program left it";
    EXPECT_EQ(term.cursor().col, 0);
}

namespace {

// Writes from column 1 in light grey on black without wrapping, so the text must fit in 80
// columns.
void write_row(Machine& m, int row, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        m.put(static_cast<int>(i) + 1, row, {static_cast<std::uint8_t>(text[i]), 0x07});
}

// Cells that show nothing, as the terminal shows them: blank glyphs on black, a glyph in black on black.
void blanks_of_every_kind(Machine& m, int from_row) {
    // Goes in steps of four columns, one for each kind. The last group starts at column 77 and
    // ends exactly at 80.
    for (int row = from_row; row <= 25; ++row)
        for (int col = 1; col <= 80; col += 4) {
            // Byte 0 draws nothing, so its white foreground does not show.
            m.put(col, row, {0x00, 0x0F});
            // Byte 0xFF is the second blank glyph of CP437, here under a yellow foreground.
            m.put(col + 1, row, {0xFF, 0x0E});
            // A real letter, but black on black.
            m.put(col + 2, row, {'A', 0x00});
            // Bit 7 of the attribute is blink, not a bright background: 0x8C is a blinking light
            // red space on black, and a blinking space shows nothing.
            m.put(col + 3, row, {' ', 0x8C});
        }
}

} // namespace

// The prompt after a signal or a run-time error goes on the row below the last
// one that shows anything, and only a picture that reaches the terminal's last
// row is scrolled up for it.
TEST(Renderer, ReleaseBelowPutsThePromptUnderWhatShows) {
    struct Case {
        const char* what;
        TerminalSize size;
        // A plain function pointer; the lambdas below convert to it because they capture nothing.
        void (*paint)(Machine&);
        int cursor_row;   // where the prompt goes, 0-based
        int text_row;     // where the lowest text then is, 0-based
        const char* text; // what that row starts with
    };
    const Case cases[] = {
        {"24 rows of picture and a blank one",
         {80, 25},
         [](Machine& m) {
             write_row(m, 1, "top");
             write_row(m, 24, "row 24");
         },
         24,
         23,
         "row 24"},
        {"a picture down to the last row", {80, 25}, [](Machine& m) { write_row(m, 25, "row 25"); }, 24, 23, "row 25"},
        {"a terminal taller than the picture",
         {80, 30},
         [](Machine& m) { write_row(m, 25, "row 25"); },
         25,
         24,
         "row 25"},
        {"a coloured space shows, blanks on black do not",
         {80, 25},
         [](Machine& m) {
             // Row 12 is the lowest text, but the blue space put at row 20 after the blanks is the
             // lowest thing that shows. The prompt goes to row 21, index 20, and the text stays at
             // index 11.
             write_row(m, 12, "error line");
             blanks_of_every_kind(m, 13);
             m.put(40, 20, {' ', 0x10});
         },
         20,
         11,
         "error line"},
        {"spaces on colour 0 made blue, as the border",
         {80, 25},
         [](Machine& m) {
             // With colour 0 turned blue each empty row is blue too. It is the same colour as the
             // border, so it does not count as picture, and the prompt goes right under row 5.
             m.dac[Machine::dac_index_of_colour(0)] = {0, 0, 42};
             write_row(m, 5, "row 5");
         },
         5,
         4,
         "row 5"},
        {"nothing shows", {80, 25}, [](Machine&) {}, 0, 0, ""},
        {"the notice of a small terminal",
         {70, 20},
         [](Machine& m) { write_row(m, 1, "top"); },
         19,
         18,
         " Terminal too small"},
    };
    for (const Case& c : cases) {
        Machine m;
        // A cursor in the middle of the screen, on a row no case expects, so a prompt placed by
        // the cursor would be noticed.
        m.cursor = {30, 11};
        c.paint(m);
        Renderer renderer(ColourDepth::direct);
        // Repeats are on, so blank stretches may go out in their short form as well.
        renderer.set_repeat(true);
        Emulator term(c.size.columns, c.size.rows);
        term.feed(renderer.frame(m, c.size));
        term.feed(renderer.release_below());
        EXPECT_TRUE(term.cursor_visible) << c.what;
        EXPECT_EQ(term.cursor().row, c.cursor_row) << c.what;
        EXPECT_EQ(term.cursor().col, 0) << c.what;
        // rfind with position 0 can match at the start alone, so this tests for a prefix. An empty
        // text matches any row.
        EXPECT_EQ(term.row_text(c.text_row, c.size.columns).rfind(c.text, 0), 0u) << c.what;
    }
}

TEST(Renderer, OneCellChangeIsASmallWrite) {
    Machine m;
    // Without synchronized output, so the bytes below need no brackets around them.
    Renderer renderer(ColourDepth::direct, false);
    (void)renderer.frame(m, {80, 25});
    m.put(40, 12, {'X', 0x1E});
    const std::string bytes = renderer.frame(m, {80, 25});
    // A move to row 12, column 40, both colours of 0x1E (yellow on blue) in one sequence, the
    // glyph, then the cursor back to its home at the top left. Blink is absent because the first
    // frame already left it off.
    EXPECT_EQ(bytes, "\x1b[12;40H\x1b[38;2;255;255;85;48;2;0;0;170mX\x1b[1H");
}

TEST(Renderer, SynchronizedOutputBracketsEveryFrame) {
    Machine m;
    Renderer renderer(ColourDepth::direct, true);
    const std::string bytes = renderer.frame(m, {80, 25});
    // The opening and closing sequences are both 8 bytes long.
    EXPECT_EQ(bytes.substr(0, 8), "\x1b[?2026h");
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "\x1b[?2026l");
}

TEST(ColourQuantisation, IndexedNeverUsesThemeColours) {
    // Steps of 3 from 0 to 63 include both ends: 22 levels per channel, 10648 colours in all.
    for (int r = 0; r < 64; r += 3)
        for (int g = 0; g < 64; g += 3)
            for (int b = 0; b < 64; b += 3) {
                const Rgb8 c =
                    to_rgb8({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
                const std::uint8_t index = nearest_indexed256(c);
                // Entries 0 to 15 follow the user's theme and could look like anything, so an
                // exact match among them must still be passed over.
                ASSERT_GE(index, 16);
                // No entry of the cube or the ramp is nearer than the chosen one.
                auto dist = [&](Rgb8 v) { return colour_distance(c, v); };
                // Ties are allowed: different entries may be equally near, and the test does not
                // fix which one wins.
                for (int other = 16; other < 256; ++other)
                    ASSERT_LE(dist(indexed256_value(index)), dist(indexed256_value(static_cast<std::uint8_t>(other))))
                        << r << "," << g << "," << b;
            }
    EXPECT_EQ(nearest_indexed256({0, 0, 0}), 16);
    // 231 is the last entry of the colour cube, 16 its first.
    EXPECT_EQ(nearest_indexed256({255, 255, 255}), 231);
    EXPECT_EQ(nearest_basic16(to_rgb8(Machine::default_register(20))), 3) << "brown is ANSI yellow";
}

TEST(Renderer, ScrolledScreensMoveLinesInsteadOfRedrawing) {
    for (const TerminalSize size : {TerminalSize{80, 25}, TerminalSize{80, 30}}) {
        std::mt19937 rng(11);
        Machine m;
        Renderer renderer(ColourDepth::direct);
        Emulator term(size.columns, size.rows);
        randomise(m, rng, 6000);
        const std::string full = renderer.frame(m, size);
        term.feed(full);
        // Up one row with a new bottom row, as a line written at the bottom does.
        move_rows(m, 2, 1, 24);
        for (int col = 1; col <= 80; ++col)
            m.put(col, 25, {'n', 0x1E});
        std::string bytes = renderer.frame(m, size);
        term.feed(bytes);
        ASSERT_TRUE(screens_match(term, m, ColourDepth::direct, 25, 80)) << size.rows << " rows, up";
        EXPECT_LT(bytes.size(), full.size() / 10);
        // Down two rows, as insert_line at the top does.
        move_rows(m, 1, 3, 23);
        for (int col = 1; col <= 80; ++col)
            m.put(col, 1, {'a', 0x07}), m.put(col, 2, {'b', 0x70});
        bytes = renderer.frame(m, size);
        term.feed(bytes);
        ASSERT_TRUE(screens_match(term, m, ColourDepth::direct, 25, 80)) << size.rows << " rows, down";
        EXPECT_LT(bytes.size(), full.size() / 10);
        if (size.rows > 25) {
            EXPECT_EQ(term.row_text(27, 80), std::string(80, ' ')) << "rows below stay put";
        }
    }
}

namespace {

// Rows of runs of one glyph and attribute, of random lengths: what the repeat works on.
void fill_with_runs(Machine& m, std::mt19937& rng) {
    // Lengths start at 1, so each pass of the outer loop moves on by at least one column.
    std::uniform_int_distribution<int> length(1, 30), glyph(0, 255), attr(0, 255);
    for (int row = 1; row <= m.rows(); ++row)
        for (int col = 1; col <= kColumns;) {
            const Cell c{static_cast<std::uint8_t>(glyph(rng)), static_cast<std::uint8_t>(attr(rng))};
            // Shares col with the outer loop and stops at the last column, so a run is cut at the
            // end of its row and never goes on in the next.
            for (int n = length(rng); n > 0 && col <= kColumns; --n)
                m.put(col++, row, c);
        }
}

// Scales from the untouched start, so levels may come in any order and level 63 brings the
// original colours back exactly.
void dim(Machine& m, const Machine& start, int level) {
    for (std::size_t i = 0; i < 64; ++i) {
        const Rgb6 c = start.dac[i];
        m.dac[i] = {static_cast<std::uint8_t>(c.r * level / 63), static_cast<std::uint8_t>(c.g * level / 63),
                    static_cast<std::uint8_t>(c.b * level / 63)};
    }
}

// Every repeat (CSI n b) comes right after a printable ASCII character: tmux
// repeats nothing else, so a repeat after a UTF-8 glyph leaves cells undrawn.
// Counts them in `repeats`.
::testing::AssertionResult repeats_only_ascii(const std::string& bytes, int& repeats) {
    // True just while the byte before is printable ASCII. The caller's count is added to and not
    // reset, so it can add up over many frames.
    bool after_ascii = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            // A control sequence ends at its first byte from 0x40 to 0x7E; the digits and
            // semicolons before it lie below that range.
            std::size_t end = i + 2;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E))
                ++end;
            if (end < bytes.size() && bytes[end] == 'b') {
                if (!after_ascii)
                    return ::testing::AssertionFailure() << "a repeat at byte " << i << " after no ASCII glyph";
                ++repeats;
            }
            // Cleared after any control sequence, so a repeat right after a colour change, a
            // cursor move or another repeat fails too.
            after_ascii = false;
            i = end;
        } else {
            // The bytes of a UTF-8 glyph are all 0x80 or above and so count as no ASCII; 0x7F, the
            // delete control, is left out as well.
            after_ascii = b >= 0x20 && b < 0x7F;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(Renderer, RepeatedRunsThroughAFade) {
    for (const bool repeat : {false, true}) {
        // Reseeded for each setting, so both draw the same screens.
        std::mt19937 rng(13);
        Machine m;
        Renderer renderer(ColourDepth::direct, false);
        renderer.set_repeat(repeat);
        Emulator term(80, 25);
        fill_with_runs(m, rng);
        const std::string first = renderer.frame(m, {80, 25});
        term.feed(first);
        ASSERT_TRUE(screens_match(term, m, ColourDepth::direct, 25, 80)) << "repeat " << repeat;
        int repeats = 0;
        EXPECT_TRUE(repeats_only_ascii(first, repeats));
        const Machine start = m;
        for (int level = 60; level >= 0; level -= 6) {
            dim(m, start, level);
            for (int k = 0; k < 20; ++k) // a few cells change as well
                m.put(static_cast<int>(rng() % 80) + 1, static_cast<int>(rng() % 25) + 1, {'x', 0x1F});
            const std::string bytes = renderer.frame(m, {80, 25});
            term.feed(bytes);
            ASSERT_TRUE(screens_match(term, m, ColourDepth::direct, 25, 80))
                << "repeat " << repeat << " level " << level;
            EXPECT_TRUE(repeats_only_ascii(bytes, repeats)) << "level " << level;
        }
        // Checked both ways: with repeats on at least one must have been sent, with them off none
        // at all.
        EXPECT_EQ(repeats > 0, repeat) << "runs of ASCII glyphs and spaces go as repeats";
    }
}

TEST(Renderer, FadingABlankScreenSendsNothing) {
    for (const ColourDepth depth : {ColourDepth::direct, ColourDepth::indexed256, ColourDepth::basic16}) {
        // Light grey does change in the fade, but a space shows only its background, and black
        // scaled by any level stays 0.
        Machine m;                   // spaces in light grey on black
        m.put(10, 10, {0xDB, 0x00}); // a full block in black, and text in black on black
        m.put(11, 10, {'A', 0x00});
        Renderer renderer(depth, false);
        (void)renderer.frame(m, {80, 25});
        // Taken after the first frame, which is the one that pays for painting the screen.
        const Machine start = m;
        for (int level = 62; level >= 0; --level) {
            dim(m, start, level);
            EXPECT_EQ(renderer.frame(m, {80, 25}), "") << "level " << level;
        }
        // The way back up matters too: a renderer that had noted the dimmed foreground as sent
        // might send the brighter one again.
        for (int level = 0; level <= 63; ++level) {
            dim(m, start, level);
            EXPECT_EQ(renderer.frame(m, {80, 25}), "") << "level " << level;
        }
    }
}

TEST(Renderer, AChangeOfColourSendsOneSequenceForBoth) {
    Machine m;
    Renderer renderer(ColourDepth::indexed256, false);
    (void)renderer.frame(m, {80, 25});
    // Three neighbours with three attributes. One cursor move serves them all, since each glyph
    // leaves the cursor at the next cell, and just the first one needs both of its colours.
    m.put(5, 3, {'a', 0x1E});
    m.put(6, 3, {' ', 0x4E});  // a space: its foreground is not sent
    m.put(7, 3, {0xDB, 0x2C}); // a full block: its background is not sent
    EXPECT_EQ(renderer.frame(m, {80, 25}),
              "\x1b[3;5H\x1b[38;5;227;48;5;19ma\x1b[48;5;124m \x1b[38;5;203m\xe2\x96\x88\x1b[1H");
}

// The terminal outside the emulated screen is its border: colour 0 from the
// first frame to the last, whichever mode the screen is in.
TEST(Renderer, RowsAndColumnsOutsideTheScreenKeepOneLook) {
    for (const bool repeat : {false, true}) {
        Machine m;
        m.set_rows(50); // a tall terminal starts in the tall mode
        Renderer renderer(ColourDepth::direct);
        renderer.set_repeat(repeat);
        Emulator term(100, 60);
        auto border_is_black = [&](int rows_shown) -> ::testing::AssertionResult {
            for (int r = 0; r < 60; ++r)
                for (int c = r < rows_shown ? 80 : 0; c < 100; ++c) {
                    const VTermScreenCell cell = term.cell(r, c);
                    if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) || shown_colour(cell.bg) != Rgb8{0, 0, 0})
                        return ::testing::AssertionFailure() << "row " << r + 1 << " column " << c + 1;
                }
            return ::testing::AssertionSuccess();
        };
        term.feed(renderer.frame(m, {100, 60}));
        EXPECT_TRUE(border_is_black(50)) << "at start";
        m.set_rows(25); // a file shown in the normal mode
        for (int col = 1; col <= 80; ++col)
            m.put(col, 25, {'x', 0x1F});
        term.feed(renderer.frame(m, {100, 60}));
        ASSERT_TRUE(screens_match(term, m, ColourDepth::direct, 25, 80));
        EXPECT_TRUE(border_is_black(25)) << "in the normal mode";
        move_rows(m, 2, 1, 24); // a scroll moves whole lines
        term.feed(renderer.frame(m, {100, 60}));
        EXPECT_TRUE(border_is_black(25)) << "after a scroll";
        m.set_rows(50);
        term.feed(renderer.frame(m, {100, 60}));
        term.feed(renderer.release_below());
        EXPECT_TRUE(border_is_black(50)) << "at the end";
    }
}

namespace {

// A canvas 132 columns wide: each column's glyph is its number's last digit,
// row 1 in exact colours (an RGB foreground on an indexed background), the
// rest light grey on black.
struct WideArt {
    ArtCanvas canvas{132, 25};
    ArtWindow window{&canvas, nullptr};
    Machine machine;
    WideArt() {
        for (int col = 1; col <= 132; ++col)
            for (int row = 1; row <= 25; ++row)
                canvas.at(col, row) = {static_cast<std::uint8_t>('0' + col % 10), 0x07, {}, {}};
        for (int col = 1; col <= 132; ++col) {
            ArtCell& cell = canvas.at(col, 1);
            cell.fg = ExactColour::of_rgb({250, 128, 10});
            cell.bg = ExactColour::of_index(200);
            cell.attr = 0xD6; // the stand-ins: brown on bright magenta, which never blinks
        }
    }
};

} // namespace

// While art is shown the renderer draws its window in place of the cells: as
// many columns as the terminal has, from the window's left column or the
// art's right end, in its exact colours as the depth takes them.
TEST(Renderer, ShowsTheArtWindowAtTheTerminalsWidthInItsExactColours) {
    struct Case {
        ColourDepth depth;
        int columns, left, first_shown;
        VTermColor fg, bg;
    };
    VTermColor rgb_fg, rgb_bg, idx_fg, idx_bg, basic_fg, basic_bg;
    vterm_color_rgb(&rgb_fg, 250, 128, 10);
    vterm_color_rgb(&rgb_bg, 255, 0, 215);
    vterm_color_indexed(&idx_fg, nearest_indexed256({250, 128, 10}));
    vterm_color_indexed(&idx_bg, 200);
    vterm_color_indexed(&basic_fg, 3);  // brown is ANSI yellow
    vterm_color_indexed(&basic_bg, 13); // bright magenta, a bright background
    const Case cases[] = {
        {ColourDepth::direct, 132, 1, 1, rgb_fg, rgb_bg},     {ColourDepth::direct, 80, 53, 53, rgb_fg, rgb_bg},
        {ColourDepth::direct, 100, 53, 33, rgb_fg, rgb_bg},   {ColourDepth::indexed256, 140, 9, 1, idx_fg, idx_bg},
        {ColourDepth::basic16, 80, 1, 1, basic_fg, basic_bg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns from " + std::to_string(c.left));
        WideArt art;
        art.window.left = c.left;
        Renderer renderer(c.depth, false);
        Emulator term(c.columns, 25);
        term.feed(renderer.frame({art.machine, &art.window}, {c.columns, 25}));
        const int shown = std::min(c.columns, 132);
        std::string want;
        for (int col = c.first_shown; col < c.first_shown + shown; ++col)
            want.push_back(static_cast<char>('0' + col % 10));
        EXPECT_EQ(term.row_text(1, shown), want);
        EXPECT_EQ(term.row_text(0, shown), want);
        const VTermScreenCell top = term.cell(0, shown - 1);
        EXPECT_TRUE(vterm_color_is_equal(&top.fg, &c.fg));
        EXPECT_TRUE(vterm_color_is_equal(&top.bg, &c.bg));
        EXPECT_FALSE(top.attrs.blink);
    }
}

// Art in exact colours at 256 or 24-bit is repainted in them, the entries at
// the VGA colours, for as long as it is shown; the screen of attribute colours
// goes through the palette again after it. Both releases set back the entries the terminal answered,
// once any was set, and only then.
TEST(Renderer, ExactColoursAreRepaintedAndThePaletteGoesBackOnRelease) {
    std::string answered = "\x1b]4;";
    for (std::size_t i = 0; i < 16; ++i) {
        char pair[24];
        std::snprintf(pair, sizeof pair, "%s%zu;rgb:%02x/%02x/%02x", i > 0 ? ";" : "", i, kXtermPalette[i].r,
                      kXtermPalette[i].g, kXtermPalette[i].b);
        answered += pair;
    }
    answered += '\x07';
    for (ColourDepth depth : {ColourDepth::direct, ColourDepth::indexed256, ColourDepth::basic16}) {
        SCOPED_TRACE(static_cast<int>(depth));
        Renderer renderer(depth, false);
        EXPECT_FALSE(renderer.release().starts_with("\x1b]4;")) << "a terminal not known to set its palette";
        renderer.set_terminal_palette(kXtermPalette);
        EXPECT_FALSE(renderer.release().starts_with("\x1b]4;")) << "nothing set yet";
        WideArt art;
        Emulator term(80, 25);
        PaletteTerminal palette;
        term.feed(palette.take(renderer.frame(art.machine, {80, 25})));
        EXPECT_TRUE(renderer.drawing_by_palette());
        EXPECT_TRUE(renderer.release().starts_with(answered));
        EXPECT_TRUE(renderer.release_below().starts_with(answered));
        term.feed(palette.take(renderer.frame({art.machine, &art.window}, {80, 25})));
        // At 16 colours an exact colour is its attribute's colour, which the entries carry.
        EXPECT_EQ(renderer.drawing_by_palette(), depth == ColourDepth::basic16);
        EXPECT_EQ(palette.entries, kVgaBasicPalette);
        const VTermScreenCell top = term.cell(0, 79);
        if (depth == ColourDepth::direct) {
            EXPECT_EQ(shown_colour(top.fg), (Rgb8{250, 128, 10}));
        } else if (depth == ColourDepth::basic16) {
            EXPECT_EQ(shown_colour(top.fg, &palette.entries), kVgaBasicPalette[3]) << "brown, the stand-in";
        }
        EXPECT_EQ(term.row_text(1, 80).substr(0, 3), "123");
        EXPECT_TRUE(renderer.release().starts_with(answered));
        // Its exact colours gone from the window (scrolled off), the art is still repainted.
        for (int col = 1; col <= 132; ++col)
            art.canvas.at(col, 1).fg = art.canvas.at(col, 1).bg = {};
        term.feed(palette.take(renderer.frame({art.machine, &art.window}, {80, 25})));
        EXPECT_EQ(renderer.drawing_by_palette(), depth == ColourDepth::basic16);
        art.machine.dac[0] = {10, 0, 0};
        term.feed(palette.take(renderer.frame(art.machine, {80, 25})));
        EXPECT_TRUE(renderer.drawing_by_palette());
        EXPECT_EQ(palette.entries[0], to_rgb8(Rgb6{10, 0, 0}));
        EXPECT_TRUE(screens_match(term, art.machine, depth, 25, 80, 1, &palette.entries));
    }
}
