// The start-up exchange with the terminal: mouse reporting switched off (an
// earlier program may have left it on), the questions (whether synchronized
// output is known, where the cursor is, and when asked for: whether a repeated
// glyph really repeats, the 16 colours of the palette, whether a 24-bit colour
// is kept), and last a device-attributes query, the fence, which every
// terminal answers, and answers after the others. The first frame waits for
// the fence only briefly, so a terminal that answers nothing (a serial line,
// a minimal terminal) shows the picture at once; what comes later is still
// taken as answers, never as keys: a late fence brings every answer in, a
// palette may complete late. The answers owed are awaited before the terminal
// goes back to the shell, for as long as a terminal may take to answer.
#pragma once

#include "colour.h"
#include "terminal/key_decoder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// Switches off X10, normal, highlight, button-event and any-event tracking,
// and the UTF-8, SGR, urxvt and pixel report encodings.
constexpr std::string_view kMouseOff =
    "\x1b[?9l\x1b[?1000l\x1b[?1001l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?1016l";

// The questions beyond those always asked.
struct StartupQuestions {
    bool palette = false;  // the 16 colours of the palette
    bool repeat = false;   // whether REP works: the terminal type claims it, the terminal may not
    bool direct = false;   // whether a 24-bit colour is kept (asked where nothing else says so)
    bool graphics = false; // whether kitty graphics are shown, and a cell's size in pixels
};

// Whether a terminal of type `term` is asked about graphics: not the linux
// console, which shows none, nor screen or tmux, which take an application
// program command as a window title (their device attributes still tell sixel).
bool asks_graphics(std::string_view term);

// The bytes of the exchange, fence last. The graphics query is a 1x1 image
// that is checked and never stored. The two probes leave nothing behind:
// the repeat writes blanks from the cursor on and erases them; the 24-bit
// colour is set and reported between a cursor save and restore.
std::string startup_queries(const StartupQuestions& ask);

// The answers to the start-up queries, gathered from the decoder's replies.
struct TerminalAnswers {
    bool fence_answered = false; // the device attributes came, so every other answer is in
    bool cursor_known = false;
    int cursor_row = 0, cursor_col = 0;
    bool synchronized_output = false;
    bool repeat_works = false;                   // the repeat probe moved the cursor as far as REP would
    bool direct_colour = false;                  // the probe's 24-bit colour was reported back as set
    std::array<std::optional<Rgb8>, 16> palette; // ANSI order, as the terminal answered
    bool kitty_graphics = false;                 // the graphics query was answered OK
    bool sixel = false;                          // the device attributes list sixel graphics
    int cell_width = 0, cell_height = 0;         // a cell in pixels, when told

    // Records one reply.
    void take(const TerminalReply& reply);
    // The terminal's 16 colours, once all of them have been answered.
    std::optional<std::array<Rgb8, 16>> full_palette() const;

private:
    int cursor_reports_ = 0; // the first report is where the shell left the cursor, the second the probe's
};

// The bytes that push the shell's lines, down to the one the cursor is on
// (unless it is at the start of it), into the scrollback: line feeds on the
// last row. Where the cursor is unknown, all but the last row go.
std::string shell_lines_pushed(const TerminalAnswers& answers, TerminalSize size);

// The exchange over time: sending, the wait for the fence, and the answers
// that come after it.
class StartupExchange {
public:
    // The longest the first frame waits for the fence. Every terminal at hand
    // answers in milliseconds; over a link slower than this the answers apply late.
    static constexpr std::uint64_t kFirstFrameWaitMs = 200;
    // How long after the queries their answers are awaited at all: a fence
    // still owed then is not waited for at a stop or the end.
    static constexpr std::uint64_t kQuietTerminalMs = 1500;

    // The bytes to send at now_ms; the decoder is told which reports to expect.
    std::string begin(const StartupQuestions& ask, KeyDecoder& decoder, std::uint64_t now_ms);
    // How long the first frame waits for more at now_ms; 0 once the fence came or the wait ran out.
    int wait_left(std::uint64_t now_ms) const;
    // The wait is over: without the fence's answer frames are not paced, and a
    // late fence is owed, to be taken before any frame's answer.
    void end();
    // When the fence owed stops being awaited; nullopt when none is owed.
    std::optional<std::uint64_t> fence_due() const;
    // The fence owed is not awaited any more (still taken should it come).
    void forget_fence() { fence_awaited_ = false; }
    bool starting() const { return starting_; }
    bool paced() const { return answers_.fence_answered; }
    const TerminalAnswers& answers() const { return answers_; }

    // What a reply that came after the wait means to the platform.
    // all_answered: the owed fence came, so every answer is in and frames may be paced.
    enum class Late : std::uint8_t { nothing, frame_answer, palette_complete, all_answered };
    // A reply: during the wait an answer, after it a late one.
    Late take(const TerminalReply& reply);
    // The terminal's 16 colours, the one time they are all there.
    std::optional<std::array<Rgb8, 16>> take_palette();

private:
    TerminalAnswers answers_;
    bool starting_ = true;
    bool fence_owed_ = false;
    bool fence_awaited_ = false; // owed and still within its time
    bool palette_taken_ = false;
    std::uint64_t sent_ms_ = 0;
};

} // namespace vok
