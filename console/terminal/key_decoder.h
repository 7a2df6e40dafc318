// Terminal input bytes to BIOS keys and terminal replies: a byte-class x state
// transition table over the bytes of one key (a plain byte, a UTF-8 character,
// or an escape sequence) or of one reply (a control sequence, an OSC string, a
// mouse report), with data tables of the key sequences xterm, the linux console
// and rxvt send. Time comes in with the bytes, so a lone Esc is told from the
// start of a sequence without the decoder ever sleeping.
#pragma once

#include "csi_params.h"
#include "platform.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vok {

// What a terminal sent in answer to a query. Replies never become keys.
struct TerminalReply {
    enum class Kind : std::uint8_t {
        cursor_position,   // CSI row ; col R
        device_attributes, // CSI ? ... c (primary) or CSI > ... c (secondary)
        mode_report,       // CSI ? mode ; state $ y
        palette_colour,    // OSC 4 ; index ; rgb:R/G/B
        rendition_report,  // DCS 1 $ r ... m (or DCS 0 $ r: not known): the SGR in effect
        graphics_answer,   // APC G i=31 ; OK (or an error): the answer to the kitty graphics query
        cell_size,         // CSI 6 ; height ; width t: a cell's size in pixels
    };
    Kind kind = Kind::device_attributes;
    int row = 0, col = 0;         // cursor_position; cell_size: height in row, width in col
    int mode = 0, mode_state = 0; // mode_report: 0 unknown, 1 set, 2 reset, 3/4 permanently so
    int colour_index = 0;         // palette_colour, with its components scaled to 16 bits
    std::uint16_t red = 0, green = 0, blue = 0;
    bool rgb_foreground = false; // rendition_report: a 24-bit foreground, its components in red, green, blue
    bool sixel = false;          // device_attributes: the primary answer lists attribute 4 (sixel graphics)
    bool graphics_ok = false;    // graphics_answer: the query's image was understood
    constexpr bool operator==(const TerminalReply&) const = default;
};

// One decoded key press, a Ctrl-Break (Ctrl-C typed), or a terminal reply.
struct InputEvent {
    enum class Kind : std::uint8_t { key, ctrl_break, reply };
    Kind kind = Kind::key;
    BiosKey key;
    TerminalReply reply;
    constexpr bool operator==(const InputEvent&) const = default;

    static constexpr InputEvent of_key(BiosKey k) { return {Kind::key, k, {}}; }
    static constexpr InputEvent ctrl_break() { return {Kind::ctrl_break, {}, {}}; }
    static constexpr InputEvent of_reply(const TerminalReply& r) { return {Kind::reply, {}, r}; }
};

class KeyDecoder {
public:
    // How long an Esc waits for the rest of a sequence before it counts as the Esc key.
    static constexpr std::uint64_t kEscTimeoutMs = 35;
    // How long a sequence that can only be a reply or a key sequence (ESC [ and a
    // parameter, an OSC string, a mouse report) waits for its end before it is
    // dropped; a reply split over a slow link joins up within it.
    static constexpr std::uint64_t kReplyTimeoutMs = 1000;

    // Decodes bytes that arrived at now_ms, appending finished events to `out`.
    // Bytes of a key left unfinished from an earlier call whose wait ran out
    // before now_ms are resolved first.
    void feed(std::span<const std::uint8_t> bytes, std::uint64_t now_ms, std::vector<InputEvent>& out);
    // The moment an unfinished key must be resolved; nullopt when none is pending.
    std::optional<std::uint64_t> deadline() const;
    // Resolves an unfinished key once its deadline has passed (a lone Esc becomes the Esc key).
    void timeout(std::uint64_t now_ms, std::vector<InputEvent>& out);

    // A cursor position report is on its way: CSI 1 ; m R, which is also F3
    // with a modifier, is taken as the report until one has arrived, or until
    // the answer to a device-attributes query asked after it (terminals answer
    // in order, so a report still missing then is never coming).
    void expect_cursor_report() { ++cursor_reports_expected_; }
    // A rendition report is on its way: ESC P, which is also Alt-P, starts a
    // device control string until the answer to a device-attributes query.
    void expect_rendition_report() { rendition_reports_expected_ = true; }
    // An answer to the graphics query is on its way: ESC _, which is also
    // Alt-_, starts an application program command until the answer to a
    // device-attributes query.
    void expect_graphics_answer() { graphics_answer_expected_ = true; }

private:
    enum class State : std::uint8_t {
        ground,
        escape,     // after ESC
        ss3,        // after ESC O
        csi,        // after ESC [, collecting parameters and intermediates
        linux_fkey, // after ESC [ [
        mouse_x10,  // after ESC [ M: three raw bytes follow
        osc,        // after ESC ] (or an awaited ESC P or ESC _): a string up to BEL or ESC \ .
        osc_escape, // ESC inside an OSC string
        utf8,       // a UTF-8 lead byte seen, continuation bytes due
    };
    enum class Action : std::uint8_t;
    struct Transition;
    static Transition transition(State state, std::uint8_t b);

    void byte(std::uint8_t b, std::vector<InputEvent>& out);
    void plain(std::uint8_t b, std::vector<InputEvent>& out);
    void latin1(std::uint8_t b, std::vector<InputEvent>& out);
    void escape_pair(std::uint8_t b, std::vector<InputEvent>& out);
    void finish_ss3(std::uint8_t b, std::vector<InputEvent>& out);
    void finish_csi(std::uint8_t final_byte, std::vector<InputEvent>& out);
    std::optional<TerminalReply> reply_of(char final_byte);
    void finish_osc(std::vector<InputEvent>& out);
    void utf8_continue(std::uint8_t b, std::vector<InputEvent>& out);
    void utf8_broken(std::vector<InputEvent>& out);
    void resolve(std::vector<InputEvent>& out);
    void start(State state, std::uint8_t b);
    void collect(std::uint8_t b);

    State state_ = State::ground;
    std::string pending_; // bytes of the key or reply being decoded, capped
    CsiParams csi_;       // the parameters of a control sequence (state csi)
    std::uint64_t pending_since_ = 0;
    bool overflow_ = false; // the sequence was longer than what is kept of it
    int mouse_bytes_left_ = 0;
    std::uint64_t now_ = 0;
    int cursor_reports_expected_ = 0;
    bool rendition_reports_expected_ = false;
    bool graphics_answer_expected_ = false;
};

} // namespace vok
