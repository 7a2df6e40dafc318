// The Platform over the terminal session, the start-up exchange and the frame
// pacer: the key queue, waits that read input and act on signals, the bell,
// and standard output.
#include "terminal/terminal_platform.h"

#include "bios_keys.h"
#include "files/read_some.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace vok {
TerminalPlatform::TerminalPlatform(std::optional<SoundChoice> sound, std::optional<ColourDepth> colours)
    : colours_(environment_colour_depth(colours)), renderer_(colours_.depth.value_or(ColourDepth::basic16)),
      sound_(sound) {}

TerminalPlatform::~TerminalPlatform() { restore(); }

std::string TerminalPlatform::open() {
    if (!colours_.depth) return colours_.refusal;
    tty_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty_ < 0) return std::string("cannot open the terminal: ") + std::strerror(errno);
    read_size();
    if (too_small(size_))
        return "this program needs a terminal of at least " + std::to_string(kLeastTerminal.columns) + "x" +
               std::to_string(kLeastTerminal.rows) + "; this one is " + std::to_string(size_.columns) + "x" +
               std::to_string(size_.rows) + ".";
    // Standard output is the display when it is the controlling terminal, the only terminal that reports
    // our foreground group (fstat of /dev/tty describes /dev/tty itself, so device numbers cannot tell).
    stdout_is_display_ = ::isatty(1) && ::tcgetpgrp(1) >= 0;
    return {};
}

void TerminalPlatform::read_size() {
    winsize ws{};
    if (::ioctl(tty_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        size_ = {ws.ws_col, ws.ws_row};
        // Terminals that fill in the pixel size give the cell's size by it.
        cell_width_ = ws.ws_xpixel / ws.ws_col;
        cell_height_ = ws.ws_ypixel / ws.ws_row;
    }
}

void TerminalPlatform::start() {
    TerminalSession::set_release(renderer_.release(), renderer_.release_below());
    session_.start(tty_);
    // The sound server is asked while the terminal answers its queries.
    speaker_ = std::make_unique<Speaker>(sound_);
    push_shell_lines();
}

void TerminalPlatform::push_shell_lines() {
    // Ask where the shell left the cursor (the lines down to it go into the
    // scrollback) and the rest, then wait briefly for the fence. Keys typed
    // ahead arrive among the answers and are kept; answers that come after the
    // wait are still taken as answers, and apply once the fence has come.
    const char* term = std::getenv("TERM");
    const StartupQuestions ask{
        .palette = !has_vga_palette(term != nullptr ? term : ""),
        .repeat = colours_.repeat,
        .direct = colours_.ask_direct,
        .graphics = asks_graphics(term != nullptr ? term : ""),
    };
    write_tty(exchange_.begin(ask, decoder_, monotonic_ms()));
    while (const int left = exchange_.wait_left(monotonic_ms()))
        wait_input(left);
    exchange_.end();
    take_answers();
    write_tty(shell_lines_pushed(exchange_.answers(), size_) + std::string(Renderer::acquire()));
}

void TerminalPlatform::take_answers() {
    const TerminalAnswers& answers = exchange_.answers();
    if (answers.direct_colour && renderer_.depth() != ColourDepth::direct) renderer_ = Renderer(ColourDepth::direct);
    // Runs of one cell go out as a repeat only where the terminal showed it repeats.
    renderer_.set_repeat(answers.repeat_works);
    // Without the fence's answer frames are not paced.
    pacer_.set_pacing(exchange_.paced());
    renderer_.set_synchronized(answers.synchronized_output);
    take_palette();
    // Kitty graphics where the query was answered, else sixel where the device attributes list it.
    protocol_ = answers.kitty_graphics ? PictureProtocol::kitty
                : answers.sixel        ? PictureProtocol::sixel
                                       : PictureProtocol::none;
    set_release();
}

void TerminalPlatform::set_release() {
    // A kitty image lies above the text and is deleted; sixel pixels are
    // erased with the screen, since a signal's end cannot draw the text again.
    std::string picture;
    if (picture_up_) picture = protocol_ == PictureProtocol::kitty ? picture_removal(protocol_) : "\x1b[2J";
    TerminalSession::set_release(picture + renderer_.release(), picture + renderer_.release_below());
}

std::string TerminalPlatform::picture_update(const Frame& frame, bool text_drawn) {
    const bool wanted = frame.picture && frame.art != nullptr && protocol_ != PictureProtocol::none &&
                        !pictures_ended_ && renderer_.view_rows() > 0 && renderer_.view_cols() > 0;
    if (!wanted) {
        if (!picture_up_) return {};
        picture_up_ = false;
        picture_ = {};
        std::string out = picture_removal(protocol_);
        if (protocol_ == PictureProtocol::sixel) {
            // Sixel pixels go when the text is drawn over them.
            renderer_.invalidate();
            out += renderer_.frame(frame, size_);
        }
        return out;
    }
    const int cell_width = exchange_.answers().cell_width > 0 ? exchange_.answers().cell_width : cell_width_;
    const int cell_height = exchange_.answers().cell_height > 0 ? exchange_.answers().cell_height : cell_height_;
    const PictureBox box{renderer_.view_top() - 1,
                         renderer_.view_rows(),
                         renderer_.view_cols(),
                         renderer_.art_left(*frame.art),
                         cell_width,
                         cell_height};
    RgbImage picture = window_picture(frame, box);
    if (picture_up_ && !text_drawn && box == picture_box_ && picture.rgb == picture_.rgb) return {};
    std::string out = picture_bytes(picture, protocol_, box);
    picture_up_ = !out.empty();
    picture_box_ = box;
    picture_ = std::move(picture);
    return out;
}

void TerminalPlatform::restore(bool prompt_below) {
    speaker_.reset(); // the tone stops before the terminal is handed back
    if (session_.started()) {
        // The last picture is shown whatever the frames in flight, and their
        // answers are taken before the shell gets the terminal. One drawn
        // through the palette is drawn again in its colours, which it keeps
        // above the prompt once the palette is given back.
        renderer_.allow_palette_drawing(false);
        pictures_ended_ = true;
        if (pacer_.holding() || picture_up_ || (renderer_.drawing_by_palette() && !latest_.empty())) draw();
        wait_for_answers();
        session_.stop(prompt_below);
    }
    if (tty_ >= 0) ::close(tty_);
    tty_ = -1;
    latest_.clear();
}

void TerminalPlatform::write_tty(std::string_view bytes) {
    if (bytes.empty() || tty_ < 0) return;
    HoldTerminalSignals hold;
    write_all(tty_, bytes);
}

void TerminalPlatform::draw() {
    pacer_.drop_held();
    std::string frame = renderer_.frame(latest_.frame(), size_);
    frame += picture_update(latest_.frame(), !frame.empty());
    if (frame.empty()) return;
    // When paced, the terminal answers the question once it has taken in everything before it.
    frame += pacer_.sent(monotonic_ms());
    write_tty(frame);
    set_release();
}

void TerminalPlatform::show() {
    if (latest_.empty()) return;
    pacer_.forget_lost(monotonic_ms());
    // With a frame unanswered the terminal is behind: this picture waits for
    // an answer, and a later one replaces it.
    if (pacer_.room())
        draw();
    else
        pacer_.hold();
}

void TerminalPlatform::catch_up() {
    if (repaint_due_) {
        repaint_due_ = false;
        renderer_.invalidate();
        show();
    }
    pacer_.forget_lost(monotonic_ms());
    if (pacer_.holding() && pacer_.room()) draw();
}

void TerminalPlatform::present(const Frame& frame) {
    // Kept by value: the program may free what the frame shows once this returns.
    latest_.take(frame);
    handle_signals();
    show();
}

void TerminalPlatform::handle_signals() {
    const TerminalSession::Signals signals = TerminalSession::take_signals();
    if (signals.ctrl_break) break_pending_ = true;
    if (signals.stop) {
        suspend();
        return handle_signals(); // back from the stop: taken back and repainted now
    }
    if (signals.resumed) {
        // Raw mode again once the job is in the foreground; whatever ran
        // meanwhile may have switched mouse reporting on, and the answers to
        // the frames in flight went to whoever had the terminal.
        TerminalSession::take_back();
        write_tty(std::string(kMouseOff) + std::string(Renderer::acquire()));
        read_size();
        pacer_.forget_all();
    }
    if (signals.resized) read_size();
    if (signals.resumed || signals.resized) {
        renderer_.invalidate();
        show();
    }
}

void TerminalPlatform::read_input(bool ctrl_z_suspends) {
    std::vector<InputEvent> events;
    for (;;) {
        // Only what is there: back from a stop the terminal is in line mode until it is taken back,
        // and a read there would wait for a whole line.
        pollfd ready{tty_, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & POLLIN)) break;
        std::uint8_t buf[1024];
        const long n = read_some(tty_, buf);
        if (n <= 0) break;
        decoder_.feed({buf, static_cast<std::size_t>(n)}, monotonic_ms(), events);
        if (n < static_cast<long>(sizeof buf)) break;
    }
    decoder_.timeout(monotonic_ms(), events);
    take_events(events, ctrl_z_suspends);
}

void TerminalPlatform::take_events(const std::vector<InputEvent>& events, bool ctrl_z_suspends) {
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case InputEvent::Kind::key:
            // With job control Ctrl-Z suspends, as in every terminal program; without it, it is the DOS key.
            if (ctrl_z_suspends && session_.job_control() && e.key == BiosKey{bios::kCtrlZ, 0})
                suspend();
            else
                keys_.push_back(e.key);
            break;
        case InputEvent::Kind::ctrl_break: break_pending_ = true; break;
        case InputEvent::Kind::reply: take_reply(e.reply); break;
        }
    }
}

void TerminalPlatform::take_reply(const TerminalReply& reply) {
    switch (exchange_.take(reply)) {
    case StartupExchange::Late::nothing: break;
    case StartupExchange::Late::frame_answer: pacer_.answered(); break;
    case StartupExchange::Late::palette_complete:
        // The last of the colours came after the start-up wait: the screen is drawn again with them.
        take_palette();
        repaint_due_ = true;
        break;
    case StartupExchange::Late::all_answered:
        // The fence came after the first frame: the answers apply now, and the screen is drawn again by them.
        take_answers();
        repaint_due_ = true;
        break;
    }
}

void TerminalPlatform::take_palette() {
    // A terminal that told its 16 colours takes them set as well: frames of
    // attribute colours go through its palette, which goes back at the end.
    // Taken from the answers each time, since a late 24-bit verdict makes a new renderer.
    exchange_.take_palette();
    if (const auto palette = exchange_.answers().full_palette()) renderer_.set_terminal_palette(*palette);
}

void TerminalPlatform::suspend() {
    // The answers still on their way would reach the shell as typed text.
    wait_for_answers();
    TerminalSession::suspend();
}

void TerminalPlatform::wait_for_answers() {
    for (;;) {
        const std::uint64_t now = monotonic_ms();
        pacer_.forget_lost(now);
        if (const auto fence = exchange_.fence_due(); fence && now >= *fence) exchange_.forget_fence();
        std::optional<std::uint64_t> due = pacer_.answer_due();
        if (const auto fence = exchange_.fence_due(); fence && (!due || *fence < *due)) due = fence;
        if (!due) return;
        pollfd p{tty_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(*due - now)) <= 0) continue;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) { // no answer comes any more
            pacer_.forget_all();
            exchange_.forget_fence();
            return;
        }
        // This wait comes before a stop or the end: a Ctrl-Z typed meanwhile is kept as a key.
        read_input(false);
    }
}

void TerminalPlatform::wait_input(int timeout_ms) {
    if (const auto due = decoder_.deadline()) {
        const std::uint64_t now = monotonic_ms();
        const int until_due = *due > now ? static_cast<int>(*due - now) : 0;
        timeout_ms = timeout_ms < 0 ? until_due : std::min(timeout_ms, until_due);
    }
    const int wake = TerminalSession::wake_fd();
    pollfd fds[2] = {{tty_, POLLIN, 0}, {wake, POLLIN, 0}};
    const int ready = ::poll(fds, wake >= 0 ? 2 : 1, timeout_ms);
    if (ready > 0 && (fds[1].revents & POLLIN)) TerminalSession::drain_wake();
    // A hung-up terminal reports itself readable as well, with nothing to read
    // ever again: waiting on it would spin, so the hang-up alone decides, and
    // the program ends as a SIGHUP would end it.
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) TerminalSession::end_now(SIGHUP);
    read_input();
    handle_signals();
}

std::optional<BiosKey> TerminalPlatform::next_key(int timeout_ms) {
    const std::uint64_t deadline = timeout_ms < 0 ? 0 : monotonic_ms() + static_cast<std::uint64_t>(timeout_ms);
    // The input is looked at once more when the time is up, so a wait of 0 still sees what was typed.
    for (bool last_look = false;;) {
        handle_signals();
        if (break_pending_) return std::nullopt;
        if (!keys_.empty()) {
            const BiosKey key = keys_.front();
            keys_.pop_front();
            return key;
        }
        if (last_look) return std::nullopt;
        int wait = -1;
        if (timeout_ms >= 0) {
            const std::uint64_t now = monotonic_ms();
            wait = now >= deadline ? 0 : static_cast<int>(deadline - now);
            last_look = wait == 0;
        }
        catch_up();
        wait_input(pacer_.until_room(wait, monotonic_ms()));
    }
}

bool TerminalPlatform::take_break() {
    wait_input(0);
    const bool was = break_pending_;
    break_pending_ = false;
    return was;
}

void TerminalPlatform::drop_keys() {
    read_input();
    keys_.clear();
}

std::uint64_t TerminalPlatform::now_ms() { return monotonic_ms() - TerminalSession::suspended_ms(); }

void TerminalPlatform::sleep_ms(std::uint32_t ms) {
    const std::uint64_t deadline = now_ms() + ms;
    for (;;) {
        const std::uint64_t now = now_ms();
        // A Ctrl-Break cuts the wait short; the console acts on it at its next poll.
        if (now >= deadline || break_pending_) return;
        catch_up();
        wait_input(pacer_.until_room(static_cast<int>(deadline - now), monotonic_ms()));
    }
}

void TerminalPlatform::tone_on(std::uint16_t divisor) {
    if (speaker_ && speaker_->tone_on(divisor)) write_tty("\a");
}

void TerminalPlatform::tone_off() {
    if (speaker_) speaker_->tone_off();
}

void TerminalPlatform::bell() {
    if (speaker_ && speaker_->bell()) write_tty("\a");
}

int TerminalPlatform::write_stdout(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(1, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Standard output may be shared with a process that made it non-blocking: wait until it takes more.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd out{1, POLLOUT, 0};
                ::poll(&out, 1, -1);
                continue;
            }
            return errno;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace vok
