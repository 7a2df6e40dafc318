// The viewer: its state for the whole run (the last command key, the SAUCE
// reader's buffers, the catalogue, the panel, the settings), the intro and
// exit screens and the single-key command loop, which dispatches each key by
// a table tested in order: the extended keys (Home, End, PgUp, PgDn, F1) by
// their own table, every other key as a character, so an arrow's scan code
// acts as the letter of its code (Up as H, Down as P, Right as M).
#pragma once

#include "console.h"
#include "file_catalogue.h"
#include "info_panels.h"
#include "list_panel.h"
#include "palette_fader.h"
#include "sauce_record.h"
#include "settings_line.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vok {

class Viewer {
public:
    // `start`: the view mode and pace the command line asks for; the list
    // starts as if M had been pressed for the 80x50 view mode, and as if D
    // had been with `first_mask` when that is not the usual *.VOK.
    // `start_pack`, when given, is a pack listed at start as a folder entered.
    explicit Viewer(Console& console, const ViewerSettings& start = {}, std::string_view first_mask = kUsualMask,
                    std::string start_pack = {});
    // From the intro picture to the exit picture; ends the program with 0.
    [[noreturn]] void run();

    const FileCatalogue& catalogue() const { return catalogue_; }
    const ListPanel& panel() const { return panel_; }
    const ViewerSettings& settings() const { return settings_; }

private:
    struct Command {
        std::uint8_t key;
        bool needs_files;
        void (Viewer::*action)(); // none: the key ends the loop
    };
    static const Command kCommands[];
    // Extended keys by their scan codes, looked up first; any other scan
    // code is then dispatched as the character of the same code.
    static const Command kExtendedCommands[];

    void show_intro();
    void command_loop();
    void show_exit();
    void enter_mask() { settings_line_.enter_mask(); }
    void toggle_view_mode() { settings_line_.toggle_view_mode(); }
    void toggle_pausing() { settings_line_.toggle_pausing(); }
    void show_selected_file();
    void move_up() { panel_.move_selection(Direction::up); }
    void move_down() { panel_.move_selection(Direction::down); }
    void page_up() { panel_.move_by(-kPanelRows); }
    void page_down() { panel_.move_by(kPanelRows); }
    void go_first() { panel_.move_to(1); }
    void go_last() { panel_.move_to(catalogue_.count()); }
    void go_up();
    void search();
    void next_sort();
    void show_details();
    void show_help() { help_panel(console_); }
    // Dispatches one key (an extended one by its scan code) through the tables.
    void dispatch(std::uint8_t key, bool extended);

    Console& console_;
    PaletteFader fader_;
    SauceReader sauce_;
    FileCatalogue catalogue_;
    ListPanel panel_;
    ViewerSettings settings_;
    SettingsLine settings_line_;
    std::uint8_t last_key_ = 0;
    ViewerSettings start_;
    std::string first_mask_;
    std::string start_pack_;
};

} // namespace vok
