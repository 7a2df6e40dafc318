// Start-up order, the intro and exit screens and the command loop.
#include "viewer.h"

#include "bios_keys.h"
#include "file_display.h"
#include "images.h"

namespace vok {
// Tested in this order; the first key that matches with its condition met
// runs. The arrows arrive as 0 and then their scan codes 72 and 80, which the
// loop reads as H and P.
const Viewer::Command Viewer::kCommands[] = {
    {'D', false, &Viewer::enter_mask},     {'M', false, &Viewer::toggle_view_mode},
    {'S', false, &Viewer::toggle_pausing}, {bios::kEnter, true, &Viewer::show_selected_file},
    {'H', true, &Viewer::move_up},         {'P', true, &Viewer::move_down},
    {bios::kEsc, false, nullptr},
};

Viewer::Viewer(Console& console, const ViewerSettings& start, std::string_view first_mask)
    : console_(console), fader_(console), panel_(console, catalogue_, sauce_),
      settings_line_(console, settings_, panel_), start_(start), first_mask_(first_mask) {}

void Viewer::run() {
    settings_.pausing = false;
    show_intro();
    settings_.view_mode = kView80x25;
    settings_.baud = start_.baud;
    if (start_.view_mode != settings_.view_mode) toggle_view_mode();
    command_loop();
    show_exit();
    console_.end_program(0);
}

void Viewer::show_intro() {
    fader_.fade_out();
    console_.show_image(images::view_intro_image);
    console_.goto_xy(1, 16);
    fader_.fade_in();
    console_.read_key();
    fader_.fade_out();
    console_.set_text_background(0);
    console_.clear_screen();
    console_.show_image(images::view_main_image);
    console_.goto_xy(1, 1);
    fader_.fade_in();
    console_.set_text_background(7);
    console_.set_window(kNameColumn.left, kNameColumn.top, kNameColumn.right, kNameColumn.bottom);
    last_key_ = 0;
    if (first_mask_ == kUsualMask)
        panel_.scan_catalogue(first_mask_); // as the picture already says
    else
        settings_line_.set_mask(first_mask_);
    console_.set_cursor_shape(CursorShape::hidden);
}

void Viewer::command_loop() {
    while (last_key_ != bios::kEsc) {
        console_.set_cursor_shape(CursorShape::hidden);
        last_key_ = 0;
        last_key_ = Console::up_case(console_.read_key());
        for (const Command& c : kCommands) {
            if (c.key != last_key_ || (c.needs_files && catalogue_.no_files())) continue;
            if (c.action != nullptr) (this->*c.action)();
            break;
        }
    }
}

void Viewer::show_selected_file() { show_file(console_, settings_, catalogue_.names(panel_.selected()).path); }

void Viewer::show_exit() {
    console_.set_window(1, 1, kColumns, 25);
    fader_.fade_out();
    console_.set_text_attr(7);
    console_.clear_screen();
    console_.show_image(images::view_exit_image);
    console_.goto_xy(1, 1);
    fader_.fade_in();
    console_.goto_xy(1, 22);
    console_.set_cursor_shape(CursorShape::normal);
}

} // namespace vok
