// The real terminal as the emulated PC: the controlling terminal (/dev/tty)
// in raw mode is display and keyboard, standard output stays a data channel.
// Keys are read into a queue whenever the program waits, so typeahead is never
// lost; signals arrive through a self-pipe and are acted on at the next wait,
// except those that end or stop the process (the terminal session's). The
// start-up exchange and the pacing of frames are parts of their own.
#pragma once

#include "platform.h"
#include "sound/sound_choice.h"
#include "sound/speaker.h"
#include "terminal/frame_copy.h"
#include "terminal/frame_pacer.h"
#include "terminal/key_decoder.h"
#include "terminal/picture_view.h"
#include "terminal/renderer.h"
#include "terminal/startup_exchange.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_session.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace vok {

class TerminalPlatform : public Platform {
public:
    // The sound choice of the program's option; nullopt: VOK_SOUND, else automatic.
    // sound and colours: the program's --sound and --colors, when given.
    explicit TerminalPlatform(std::optional<SoundChoice> sound = std::nullopt,
                              std::optional<ColourDepth> colours = std::nullopt);
    ~TerminalPlatform() override;
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    // Checks that the terminal shows colours, opens the controlling terminal and
    // checks that it is big enough, changing nothing. Returns the one-line
    // message for standard error on failure, without the program's name.
    std::string open();
    // Raw mode, signal handlers, the shell's lines pushed into the scrollback.
    void start();
    // Hands the terminal back exactly as it was, the cursor where the program
    // left it (below the picture when prompt_below); safe to call more than once.
    void restore(bool prompt_below = false);

    void present(const Frame& frame) override;
    std::optional<BiosKey> next_key(int timeout_ms) override;
    bool take_break() override;
    void drop_keys() override;
    std::uint64_t now_ms() override;
    void sleep_ms(std::uint32_t ms) override;
    void tone_on(std::uint16_t divisor) override;
    void tone_off() override;
    void bell() override;
    bool shows_pictures() override { return protocol_ != PictureProtocol::none; }
    int startup_rows() override { return size_.rows >= 50 ? 50 : 25; }
    int shown_rows(int rows) override { return std::min(size_.rows, rows); }
    std::uint8_t startup_attr() override { return 0x07; }
    bool stdout_is_display() override { return stdout_is_display_; }
    int write_stdout(std::span<const std::uint8_t> bytes) override;

private:
    // Waits up to timeout_ms (negative: no limit) for input or a signal and
    // decodes whatever arrived.
    void wait_input(int timeout_ms);
    // Reads what has arrived; with job control a Ctrl-Z among the keys suspends, where ctrl_z_suspends.
    void read_input(bool ctrl_z_suspends = true);
    void take_events(const std::vector<InputEvent>& events, bool ctrl_z_suspends);
    void handle_signals();
    void take_reply(const TerminalReply& reply);
    void take_palette();
    void suspend();
    // Reads until every frame sent and the start-up fence have been answered or their waits ran out.
    void wait_for_answers();
    // The start-up answers in effect: colours, repeats, pacing, synchronized output, the palette.
    void take_answers();
    // Draws the latest picture now, asking for an answer after it when frames are paced.
    void draw();
    // Draws the latest picture, or while a frame is unanswered lets it wait.
    void show();
    // Draws the waiting picture once an answer has made room, and everything after a late palette.
    void catch_up();
    // The picture view brought up to date after the text frame (text_drawn:
    // the frame drew cells, which may have covered a picture): the image sent
    // when it changed, or taken off when no frame asks for it any more.
    std::string picture_update(const Frame& frame, bool text_drawn);
    // The bytes that hand the terminal back, the picture's removal first.
    void set_release();
    void write_tty(std::string_view bytes);
    void read_size();
    void push_shell_lines();

    int tty_ = -1;
    bool stdout_is_display_ = false;
    TerminalSize size_;
    int cell_width_ = 0, cell_height_ = 0; // a cell in pixels from the terminal's size, when told
    ColourVerdict colours_;
    Renderer renderer_;
    KeyDecoder decoder_;
    std::deque<BiosKey> keys_;
    bool break_pending_ = false;
    std::optional<SoundChoice> sound_;
    std::unique_ptr<Speaker> speaker_;
    FrameCopy latest_; // the last frame presented
    TerminalSession session_;
    StartupExchange exchange_;
    FramePacer pacer_;
    bool repaint_due_ = false; // the palette came late: everything is drawn again at the next wait
    PictureProtocol protocol_ = PictureProtocol::none; // how images are shown, after a positive probe
    bool picture_up_ = false;                          // an image is on the screen
    bool pictures_ended_ = false;                      // the end: the text comes back for the shell
    PictureBox picture_box_;                           // what the image on the screen shows
    RgbImage picture_;
};

} // namespace vok
