// The ANSI driver behind standard output: interprets the bytes a program
// writes there onto an art canvas at the canvas's cursor, as the DOS console
// driver did on the text page, with its own attribute, saved cursor and wrap
// mode; the canvas may be any width, and a 256-colour or 24-bit colour is
// kept exact beside its nearest VGA colour in the attribute. Rows that scroll
// off the top go to the canvas's sink. Bytes arrive from files of any origin,
// so the parser is a fixed state table with a bounded parameter list: every
// byte is consumed in constant space, and a sequence it does not support
// leaves no trace on the canvas.
#pragma once

#include "art_canvas.h"
#include "charset.h"
#include "csi_params.h"
#include "utf8.h"

#include <array>
#include <cstdint>
#include <span>

namespace vok {

// How a glyph in the last column and SGR 7/27 are handled: as the DOS
// console did (the cursor wraps at once; 7 and 27 set colours), or as a
// modern terminal does (the cursor stays until the next glyph, which wraps
// first; 7 and 27 turn reverse video on and off). `by_content` is DOS's until
// the first sign of modern terminal art (a 256-colour or 24-bit SGR, SGR
// 90-97 or 100-107, an OSC string), then the modern one to the end.
enum class AnsiLayout : std::uint8_t { dos, modern, by_content };

// What differs between the programs' own windows and art shown as art.
struct AnsiRules {
    // A row scrolled in at the bottom: blank in the driver's colours, as the
    // DOS console did, or blank on black (07, no exact colours), as the art
    // editors' canvas of black lines was.
    bool scroll_in_black = false;
    AnsiLayout layout = AnsiLayout::dos;
};

// The longest control string (OSC, DCS, SOS, PM, APC) the driver consumes:
// its bytes past this many are handled as if no string had begun.
inline constexpr std::uint32_t kAnsiStringBound = 1u << 20;

// What the driver hands to the world besides the canvas: the bell, which is
// not heard unless a sink says otherwise.
class AnsiSink {
public:
    virtual ~AnsiSink() = default;
    virtual void bell() {}
};

class AnsiDriver {
public:
    explicit AnsiDriver(ArtCanvas& canvas, AnsiSink* sink = nullptr) : canvas_(&canvas), sink_(sink) {}
    AnsiDriver(const AnsiDriver&) = delete;
    AnsiDriver& operator=(const AnsiDriver&) = delete;

    // From now on the driver draws on `canvas` (its state goes on as it is).
    void set_canvas(ArtCanvas& canvas) { canvas_ = &canvas; }
    // The rules from now on; a reset keeps them.
    void set_rules(AnsiRules rules);
    // The character set of the bytes from now on (CP437 until told); a reset
    // keeps it. Control bytes stay controls in every set.
    void set_charset(Charset set);
    // The layout in force: by_content has become dos or modern.
    AnsiLayout layout() const { return layout_; }
    // Interprets the bytes; a sequence split across calls continues in the next.
    void feed(std::span<const std::uint8_t> bytes);
    // Off: every byte goes through the state table on its own, the one
    // description of the driver; on (the default): runs of glyphs, of a
    // string's bytes and of a control sequence's parameters are taken in
    // loops of their own, and an SGR sequence met before does at once what
    // it did then, all of which must leave exactly what the table leaves.
    void set_fast_paths(bool on) { fast_paths_ = on; }

    // Back to the state of a freshly loaded driver: light grey on black, wrap
    // on, no saved cursor, no sequence under way (a by_content layout looks
    // afresh). A mode switch calls it, so
    // what one file leaves set never reaches the next one shown.
    void reset();

    // The cell the next drawn character gets, glyph aside: the attribute
    // (with the 16-colour stand-ins of exact colours) and the exact colours.
    const ArtCell& pen() const { return pen_; }
    std::uint8_t attr() const { return pen_.attr; }

    // The bytes of a control string begun and not yet ended (0 when none is
    // under way): at the end of the input, what the string hid.
    std::uint32_t open_string_bytes() const { return state_ == State::string ? string_bytes_ : 0; }

private:
    using Handler = void (AnsiDriver::*)();

    enum class State : std::uint8_t {
        ground,
        escape,
        escape_intermediate,
        csi,        // after ESC [: its bytes go to the parameter collector up to the final byte
        csi_ignore, // a byte out of place: the rest is consumed up to the final byte
        string,     // after ESC ] P X ^ _: consumed up to its end
    };
    enum class Action : std::uint8_t {
        none,         // consumed
        ground,       // drawn or acted on as an ordinary byte
        abort_ground, // ends a sequence unfinished, then handled as an ordinary byte
        csi_start,
        string_start,
        string_byte, // counted against the bound
        collect,
        dispatch,
    };
    struct Transition {
        Action action;
        State next;
    };
    static Transition transition(State state, std::uint8_t b);

    void ground_byte(std::uint8_t b);
    std::size_t skip_string(std::span<const std::uint8_t> bytes);
    std::size_t collect_csi(std::span<const std::uint8_t> bytes);
    bool recall_rendition(std::uint64_t key);
    void remember_rendition(std::uint64_t key);
    std::size_t draw_run(std::span<const std::uint8_t> bytes);
    void draw(std::uint8_t b);
    void draw_utf8(std::uint8_t b);
    void draw_character(char32_t ch);
    void update_pen();
    void update_exact_pen(); // update_pen where an exact colour or reverse video is in force
    void modern_sign();
    void wrap_now();
    void line_feed();
    void scroll_up();
    void clear_cells(int row, int from_col, int to_col);
    void dispatch(std::uint8_t final_byte);
    std::uint16_t param(std::size_t i) const { return csi_[i]; }
    int count_param(std::size_t i) const { return param(i) == 0 ? 1 : param(i); }

    void cursor_position();
    void cursor_up();
    void cursor_down();
    void cursor_forward();
    void cursor_back();
    void save_cursor();
    void restore_cursor();
    void erase_display();
    void erase_line();
    void select_graphic_rendition();
    void set_mode();
    void reset_mode();
    void set_wrap(bool on);
    void set_modes(bool on);
    void pablo_true_colour();
    std::size_t extended_colour(std::size_t i, bool background);
    void set_exact(ExactColour colour, bool background);

    static const std::array<Handler, 63> kPlainSequences;   // indexed by final byte - 0x40
    static const std::array<Handler, 63> kPrivateSequences; // the same, after '=' or '?'

    ArtCanvas* canvas_;
    AnsiSink* sink_;
    State state_ = State::ground;
    // The attribute as the plain renditions set it: bit 3 is the intensity
    // of SGR 1 and 22, bit 7 blink (or a bright background with iCE colours);
    // exact colours never change it.
    std::uint8_t attr_ = 0x07;
    ExactColour fg_{}, bg_{};
    std::uint8_t fg_vga_ = 0, bg_vga_ = 0; // the exact colours' 16-colour stand-ins
    bool reverse_ = false;                 // SGR 7 of the modern layout
    ArtCell pen_{};                        // what a cell gets: the colours as shown, stand-ins in the attribute
    bool wrap_ = true;
    bool wrap_pending_ = false; // modern layout: a glyph went into the last column, the next one wraps first
    AnsiRules rules_{};
    AnsiLayout layout_ = AnsiLayout::dos;
    std::uint32_t string_bytes_ = 0;
    bool fast_paths_ = true;
    ArtPos saved_{1, 1};
    CsiParams csi_;
    // What SGR sequences met before did, by their bytes after ESC [ (the
    // final 'm' the highest byte of the key) and layout, where they set only
    // the attribute's bits and drop exact colours or reverse video: art sends
    // a few such sequences again and again. Kept after SGR carried one out.
    struct RenditionMemo {
        std::uint64_t key = 0; // none: a key has its 'm'
        bool modern = false;
        std::uint8_t keep = 0xFF, set = 0, drops = 0;
    };
    std::array<RenditionMemo, 256> renditions_{};
    // What each byte draws, and with UTF-8 the sequence under way.
    const std::array<char32_t, 256>* characters_ = &byte_characters(Charset::cp437);
    bool utf8_ = false;
    Utf8Decoder utf8_decoder_;
};

} // namespace vok
