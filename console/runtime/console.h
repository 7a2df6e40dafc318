// The console: the emulated PC's text screen seen through a window, the
// current attribute, the cursor, BIOS keyboard with its pending scan code,
// speaker, delays, the standard output channel and the program's end. One
// Console exists per program; every screen operation changes the Machine and
// the Platform shows it before the next wait.
#pragma once

#include "ansi_driver.h"
#include "art_window.h"
#include "bounded_text.h"
#include "machine/machine.h"
#include "machine/screen_image.h"
#include "machine/text_mode.h"
#include "platform.h"
#include "program_exit.h"
#include "source_place.h"

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string_view>

namespace vok {

struct Window {
    int left = 1, top = 1, right = 80, bottom = 25; // absolute, inclusive
    constexpr bool operator==(const Window&) const = default;
};

class Console {
public:
    // Start-up: rows from the display, full-screen window, start_attr from the
    // cell under the cursor (bit 7 cleared), Ctrl-Break armed.
    explicit Console(Platform& platform);

    Platform& platform() { return platform_; }
    Machine& machine() { return machine_; }
    const Machine& machine() const { return machine_; }
    // What the display shows: the machine, and the art window while art is
    // shown, as a picture while one is asked for.
    Frame frame() const { return {machine_, art_, art_ != nullptr && picture_}; }

    // Screen, window and colours. Coordinates are relative to the window
    // except where absolute; a position outside the window is ignored.
    void set_window(int x1, int y1, int x2, int y2);
    Window window() const { return window_; }
    void goto_xy(int x, int y);
    int where_x() const;
    int where_y() const;
    void clear_screen();
    void clear_to_eol();
    void insert_line();
    void delete_line();
    void set_text_color(int c);
    void set_text_background(int c);
    void set_text_attr(std::uint8_t a);
    std::uint8_t text_attr() const { return text_attr_; }
    std::uint8_t start_attr() const { return start_attr_; }
    void set_text_mode(TextMode mode);
    int screen_rows() const { return machine_.rows(); }
    void set_cursor_shape(CursorShape shape);
    void show_image(ScreenImage image);
    void save_screen();
    void restore_screen();
    Rgb6 dac_read(std::uint8_t index) const;
    void dac_write(std::uint8_t index, Rgb6 value);

    // Console output and keyboard input.
    void write_char(std::uint8_t c);
    void write_text(std::string_view text);
    void write_line(std::string_view text = {});
    std::uint8_t read_key();
    // The character code of the next whole key press: 0 for an extended key,
    // whose scan code is read and dropped with it, so that it is never taken
    // for the next key.
    std::uint8_t read_key_press() {
        const std::uint8_t k = read_key();
        if (k == 0) read_key();
        return k;
    }
    // Without waiting: true when a key with character code `ascii` has been
    // typed, which is then taken; the keys typed before and after it stay for
    // read_key in their order.
    bool take_typed(std::uint8_t ascii);
    Text read_line(std::size_t max_length);
    static std::uint8_t up_case(std::uint8_t c);

    // Sound and timing.
    void sound(std::uint16_t hz);
    void no_sound();
    void delay_ms(std::uint16_t ms);
    // Shows the screen, then waits until `due_ms` on the platform's clock, or
    // not at all when that time has passed: a schedule of absolute times
    // makes up for a display that takes long.
    void delay_until(std::uint64_t due_ms);

    // The standard output channel: through the ANSI driver onto the screen
    // (or the art shown) when standard output is the display, else to the
    // process's standard output unchanged. Returns 0 or an errno value.
    int write_stdout(std::span<const std::uint8_t> bytes);
    // While art is shown: standard output draws on the window's canvas, and
    // the display is presented the window beside the machine (shown at the
    // art's width and exact colours where the terminal can), the cells
    // holding a copy of its first 80 columns in their 16-colour stand-ins.
    // nullptr goes back to the text page, whose cells stay as the art left
    // them. Art is drawn by the driver's rules for art (rows scroll in black)
    // in `layout`, its bytes read in `charset`; the text page by the DOS
    // rules, in CP437.
    void show_art(ArtWindow* window, AnsiLayout layout = AnsiLayout::dos, Charset charset = Charset::cp437);
    // Whether the art window is asked to be shown as a picture (on a display
    // that shows images); the text page is never one.
    void show_picture(bool on) { picture_ = on; }
    bool picture_asked() const { return picture_; }
    // The bytes of a control string that standard output left unended.
    std::uint32_t open_string_bytes() const { return ansi_.open_string_bytes(); }
    // The text page takes the shown window's first 80 columns (CP437 bytes and
    // attributes) and the art's iCE mode, as a PC's screen would hold them:
    // after the window moved or its canvas changed outside the driver.
    void copy_art_to_page();

    // Program end. Shows the final screen and throws ProgramExit; prompt_below
    // for the ends that are not the program's own (Ctrl-Break, run-time error).
    [[noreturn]] void end_program(int exit_code, bool prompt_below = false);
    // The failure exit of io_check: "Runtime error NNN at XXXX:YYYY." CR LF on
    // the standard output channel, then exit with the code.
    [[noreturn]] void run_time_error(int code, SourcePlace where = SourcePlace::current());
    // The same for an operation on a named file; the exit carries the name
    // and the errno value behind the failure (0 where there was none).
    [[noreturn]] void run_time_error(int code, std::string_view file, int cause,
                                     SourcePlace where = SourcePlace::current());
    // Acts on a pending Ctrl-Break: drops typed keys, writes ^C CR LF at the
    // cursor and ends with 255.
    void poll_break();

private:
    [[noreturn]] void end(ProgramExit exit);
    void put_char(std::uint8_t c);
    void line_feed();
    void scroll_up(int top, int bottom);
    void fill_row(int row, int from, int to);

    // The bell of standard output and of written text rings the platform's,
    // at most once in kBellGapMs: a file of bells is heard as a steady ring,
    // not as a flood that outlasts it.
    struct Bell : AnsiSink {
        static constexpr std::uint64_t kBellGapMs = 250;
        explicit Bell(Platform& p) : platform(p) {}
        void bell() override;
        Platform& platform;
        std::uint64_t next_ms = 0; // the platform's clock when the next bell may ring
    };
    void feed_display(std::span<const std::uint8_t> bytes);

    Platform& platform_;
    Machine machine_;
    Bell bell_;
    AnsiDriver ansi_;
    ArtWindow* art_ = nullptr;
    bool picture_ = false;
    Window window_;
    std::uint8_t text_attr_ = 0x07;
    std::uint8_t start_attr_ = 0x07;
    std::uint8_t key_pending_ = 0;
    std::deque<BiosKey> typed_; // keys take_typed took from the platform and left for read_key
    Text previous_line_;
    static constexpr int kSavedRows = 25; // one 80x25 page
    std::array<ArtCell, kSavedRows * kColumns> save_buffer_{};
};

} // namespace vok
