// The probes are answered in the order they were asked, so the second cursor
// report is always the repeat probe's, and every answer is in by the fence.
#include "terminal/startup_exchange.h"

#include "kitty_graphics.h"

#include <algorithm>

namespace vok {
namespace {

// A blank written and repeated twice: a terminal that repeats is three cells on, one that does not is
// one on. Near the right edge the blanks wrap to the next row, which no verdict of repeating takes.
constexpr std::string_view kRepeatProbe = "\x1b"
                                          "7 \x1b[2b\x1b[6n\x1b"
                                          "8\x1b[K";
constexpr int kRepeatedCells = 3;
// An odd 24-bit colour, then the rendition in effect asked for: a 256-colour terminal reports it mapped.
constexpr Rgb8 kProbeColour{1, 2, 3};
constexpr std::string_view kDirectProbe = "\x1b"
                                          "7\x1b[38;2;1;2;3m\x1bP$qm\x1b\\\x1b"
                                          "8";

} // namespace

bool asks_graphics(std::string_view term) {
    return term != "linux" && !term.starts_with("linux-") && !term.starts_with("screen") && !term.starts_with("tmux");
}

std::string startup_queries(const StartupQuestions& ask) {
    std::string out(kMouseOff);
    out += "\x1b[?2026$p\x1b[6n";
    if (ask.repeat) out += kRepeatProbe;
    if (ask.palette)
        for (int i = 0; i < 16; ++i)
            out += "\x1b]4;" + std::to_string(i) + ";?\x07";
    if (ask.direct) out += kDirectProbe;
    if (ask.graphics) {
        out += kitty_query();
        out += "\x1b[16t";
    }
    out += "\x1b[c";
    return out;
}

void TerminalAnswers::take(const TerminalReply& reply) {
    switch (reply.kind) {
    case TerminalReply::Kind::device_attributes:
        fence_answered = true;
        sixel = sixel || reply.sixel;
        break;
    case TerminalReply::Kind::graphics_answer: kitty_graphics = reply.graphics_ok; break;
    case TerminalReply::Kind::cell_size:
        if (reply.row > 0 && reply.col > 0) {
            cell_height = reply.row;
            cell_width = reply.col;
        }
        break;
    case TerminalReply::Kind::cursor_position:
        if (++cursor_reports_ == 1) {
            cursor_known = true;
            cursor_row = reply.row;
            cursor_col = reply.col;
        } else if (cursor_reports_ == 2) {
            repeat_works = reply.row == cursor_row && reply.col == cursor_col + kRepeatedCells;
        }
        break;
    case TerminalReply::Kind::mode_report:
        // Mode 2026 set (1) or reset (2): the terminal knows synchronized output.
        if (reply.mode == 2026) synchronized_output = reply.mode_state == 1 || reply.mode_state == 2;
        break;
    case TerminalReply::Kind::palette_colour:
        if (reply.colour_index < 16) {
            auto down = [](std::uint16_t v) { return static_cast<std::uint8_t>((v + 128) / 257); };
            palette[static_cast<std::size_t>(reply.colour_index)] =
                Rgb8{down(reply.red), down(reply.green), down(reply.blue)};
        }
        break;
    case TerminalReply::Kind::rendition_report:
        direct_colour = reply.rgb_foreground && reply.red == kProbeColour.r && reply.green == kProbeColour.g &&
                        reply.blue == kProbeColour.b;
        break;
    }
}

std::optional<std::array<Rgb8, 16>> TerminalAnswers::full_palette() const {
    std::array<Rgb8, 16> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!palette[i]) return std::nullopt;
        out[i] = *palette[i];
    }
    return out;
}

std::string shell_lines_pushed(const TerminalAnswers& answers, TerminalSize size) {
    const int cursor_row = answers.cursor_known ? answers.cursor_row : size.rows;
    const int cursor_col = answers.cursor_known ? answers.cursor_col : 1;
    const int lines = std::clamp(cursor_col > 1 ? cursor_row : cursor_row - 1, 0, size.rows);
    std::string out = "\x1b[" + std::to_string(size.rows) + "H";
    out.append(static_cast<std::size_t>(lines), '\n');
    return out;
}

std::string StartupExchange::begin(const StartupQuestions& ask, KeyDecoder& decoder, std::uint64_t now_ms) {
    sent_ms_ = now_ms;
    decoder.expect_cursor_report();
    if (ask.repeat) decoder.expect_cursor_report();
    if (ask.direct) decoder.expect_rendition_report();
    if (ask.graphics) decoder.expect_graphics_answer();
    return startup_queries(ask);
}

int StartupExchange::wait_left(std::uint64_t now_ms) const {
    if (answers_.fence_answered) return 0;
    const std::uint64_t limit = sent_ms_ + kFirstFrameWaitMs;
    return now_ms >= limit ? 0 : static_cast<int>(limit - now_ms);
}

void StartupExchange::end() {
    starting_ = false;
    fence_owed_ = fence_awaited_ = !answers_.fence_answered;
}

std::optional<std::uint64_t> StartupExchange::fence_due() const {
    if (!fence_awaited_) return std::nullopt;
    return sent_ms_ + kQuietTerminalMs;
}

StartupExchange::Late StartupExchange::take(const TerminalReply& reply) {
    if (reply.kind == TerminalReply::Kind::palette_colour && !starting_) {
        // The last of the colours came after the start-up wait: the screen is drawn again with them.
        answers_.take(reply);
        return !palette_taken_ && answers_.full_palette() ? Late::palette_complete : Late::nothing;
    }
    if (reply.kind != TerminalReply::Kind::device_attributes || starting_) {
        answers_.take(reply);
        return Late::nothing;
    }
    if (fence_owed_) {
        fence_owed_ = fence_awaited_ = false;
        answers_.take(reply);
        return Late::all_answered;
    }
    return Late::frame_answer;
}

std::optional<std::array<Rgb8, 16>> StartupExchange::take_palette() {
    if (palette_taken_) return std::nullopt;
    auto palette = answers_.full_palette();
    if (palette) palette_taken_ = true;
    return palette;
}

} // namespace vok
