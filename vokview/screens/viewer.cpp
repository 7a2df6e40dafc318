// Start-up order, the intro and exit screens and the command loop.
#include "viewer.h"

#include "bios_keys.h"
#include "file_display.h"
#include "images.h"

#include <filesystem>
#include <system_error>

namespace vok {
namespace {
// Counted in bytes, one for each key typed; search() ignores further characters once the text is
// this long.
constexpr std::size_t kLongestSearch = 40;
constexpr std::string_view kIntroPrompt = "Press any key to go on";
constexpr int kIntroPromptRow = 13;
constexpr std::uint8_t kIntroPromptAttr = 0x07;
constexpr std::uint8_t kBackspace = 8;

// The size is that of the bytes in memory, since a pack's member has no file of its own to ask for
// it.
DetailsOf member_details(const CatalogueEntry& entry, const std::vector<std::uint8_t>& bytes) {
    return {entry.name, bytes.size(), read_sauce_details(bytes), {}};
}

// The lines of a pack's description as stored, CP437.
std::vector<std::string> description_lines(const std::optional<std::string>& text) {
    // Splits at line feeds and takes one carriage return off the end of a line. Blank lines inside
    // the text are kept, but a closing line feed adds none: "A\r\n\r\nB\r\n" gives A, an empty
    // line and B.
    std::vector<std::string> lines;
    if (!text) return lines;
    std::string_view rest = *text;
    // The DOS end-of-file character ends the text, so whatever follows it is not shown. Without
    // one, find() gives npos and substr() keeps everything.
    rest = rest.substr(0, rest.find('\x1a'));
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string line(rest.substr(0, end));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
    return lines;
}

DetailsOf details_of(const CatalogueEntry& entry) {
    DetailsOf details{entry.name, std::nullopt, read_sauce_details(entry.path), {}};
    std::error_code ec;
    // With an error_code the call reports failure instead of throwing; the size then stays empty
    // and the panel still gets the rest.
    const std::uintmax_t size = std::filesystem::file_size(entry.path, ec);
    if (!ec) details.size = size;
    return details;
}
} // namespace

// Tested in this order; the first key that matches with its condition met
// runs. Up and Down arrive as their scan codes 72 and 80, read as H and P.
const Viewer::Command Viewer::kCommands[] = {
    {'D', false, &Viewer::enter_mask},     {'M', false, &Viewer::toggle_view_mode},
    {'S', false, &Viewer::toggle_pausing}, {bios::kEnter, true, &Viewer::show_selected_file},
    {'H', true, &Viewer::move_up},         {'P', true, &Viewer::move_down},
    {kBackspace, false, &Viewer::go_up},   {'/', false, &Viewer::search},
    {'O', false, &Viewer::next_sort},      {'I', true, &Viewer::show_details},
    {'?', false, &Viewer::show_help},      {bios::kEsc, false, nullptr},
};

const Viewer::Command Viewer::kExtendedCommands[] = {
    {bios::kScanHome, true, &Viewer::go_first}, {bios::kScanEnd, true, &Viewer::go_last},
    {bios::kScanPgUp, true, &Viewer::page_up},  {bios::kScanPgDn, true, &Viewer::page_down},
    {bios::kScanF1, false, &Viewer::show_help},
};

// settings_line_ keeps references to settings_ and panel_. Members are built in the order the
// class declares them, not in the order written here, so those two must stay declared before it.
Viewer::Viewer(Console& console, const ViewerSettings& start, std::string_view first_mask, std::string start_pack)
    : console_(console), fader_(console), panel_(console, catalogue_, sauce_),
      settings_line_(console, settings_, panel_), start_(start), first_mask_(first_mask),
      start_pack_(std::move(start_pack)) {}

void Viewer::run() {
    settings_.pausing = false;
    show_intro();
    settings_.view_mode = kView80x25;
    settings_.baud = start_.baud;
    // The toggle also writes the mode on row 22, so it has to come after show_intro() has put up
    // the main picture. There are two modes, so one toggle from 80x25 gives 80x50.
    if (start_.view_mode != settings_.view_mode) toggle_view_mode();
    command_loop();
    show_exit();
    // run() is declared noreturn, so control must not come back from this call.
    console_.end_program(0);
}

void Viewer::show_intro() {
    fader_.fade_out();
    console_.show_image(images::view_intro_image);
    // The intro says how to go on: a key, any one.
    console_.set_text_attr(kIntroPromptAttr);
    // Columns count from 1: the prompt's 22 characters leave 58 of 80, half of that is 29, and the
    // text starts in column 30.
    console_.goto_xy(static_cast<int>(kColumns - kIntroPrompt.size()) / 2 + 1, kIntroPromptRow);
    console_.write_text(kIntroPrompt);
    console_.goto_xy(1, 16);
    fader_.fade_in();
    console_.read_key();
    fader_.fade_out();
    console_.set_text_background(0);
    console_.clear_screen();
    console_.show_image(images::view_main_image);
    console_.goto_xy(1, 1);
    fader_.fade_in();
    // set_mask() below chooses a text colour but no background, so the one its field is written on
    // is set here.
    console_.set_text_background(7);
    console_.set_window(kNameColumn.left, kNameColumn.top, kNameColumn.right, kNameColumn.bottom);
    last_key_ = 0;
    settings_line_.set_mask(first_mask_);
    if (!start_pack_.empty()) {
        std::string notice;
        // The pack is opened after set_mask() has listed the folder, so a pack that fails to open
        // leaves that list in place. A notice can come with either result and is shown last, after
        // any redraw.
        if (catalogue_.open_pack(start_pack_, &notice)) {
            panel_.reshow(1);
            settings_line_.show_mask();
        }
        if (!notice.empty()) panel_.show_notice(notice);
    }
    console_.set_cursor_shape(CursorShape::hidden);
}

void Viewer::dispatch(std::uint8_t key, bool extended) {
    if (extended)
        for (const Command& c : kExtendedCommands) {
            if (c.key != key) continue;
            if (!(c.needs_files && catalogue_.count() == 0)) (this->*c.action)();
            // A key found in this table ends here even if the empty list kept its command from
            // running. Going on would read the scan code as a character: End is 79, the letter O,
            // and would change the sort.
            return;
        }
    last_key_ = Console::up_case(key);
    // Esc takes back a search before it leaves.
    if (last_key_ == bios::kEsc && !catalogue_.search().empty()) {
        catalogue_.set_search({});
        panel_.reshow(1);
        // command_loop() ends on an Esc left in last_key_, so the one that cleared a search is
        // wiped. The next Esc, with no search set, ends the loop.
        last_key_ = 0;
        return;
    }
    for (const Command& c : kCommands) {
        if (c.key != last_key_ || (c.needs_files && catalogue_.count() == 0)) continue;
        // Esc has no action of its own: it stays in last_key_, where command_loop() finds it.
        if (c.action != nullptr) (this->*c.action)();
        break;
    }
}

void Viewer::command_loop() {
    while (last_key_ != bios::kEsc) {
        console_.set_cursor_shape(CursorShape::hidden);
        last_key_ = 0;
        const std::uint8_t key = console_.read_key();
        // A zero byte announces an extended key, and the next read gives its scan code: Up arrives
        // as 0, then 72.
        if (key == 0)
            dispatch(console_.read_key(), true);
        else
            dispatch(key, false);
    }
}

void Viewer::show_selected_file() {
    const int selected = panel_.selected();
    const CatalogueEntry& entry = catalogue_.names(selected);
    if (entry.kind != EntryKind::file) {
        // Entering lists the catalogue anew, which frees `entry`: whether the
        // place listed changed is told by the place itself.
        const auto place = [this] {
            // The folder on disk, then the name and inner folder of the open packs in turn, so
            // going into a pack or deeper inside one gives a different string.
            std::string where = catalogue_.folder();
            for (const OpenPack& pack : catalogue_.packs())
                where += "\n" + pack.shown + "\n" + pack.folder;
            return where;
        };
        const std::string before = place();
        std::string notice;
        const int at = catalogue_.enter(selected, &notice);
        // The row alone does not tell whether the listing changed, as row 1 of a folder can lead
        // to row 1 of the next. If neither row nor place differs, the panel is left as drawn and
        // at most a notice appears.
        if (at != selected || place() != before) {
            panel_.reshow(at);
            settings_line_.show_mask();
        }
        if (!notice.empty()) panel_.show_notice(notice);
        return;
    }
    // Copied so that the name and path used during the display do not depend on the catalogue's
    // storage.
    const CatalogueEntry shown = entry;
    EntryBytes held = catalogue_.bytes_of(selected);
    if (!held.notice.empty()) {
        panel_.show_notice(held.notice);
        return;
    }
    const DetailsOf details = held.bytes ? member_details(shown, *held.bytes) : details_of(shown);
    // A member of a pack is shown from the bytes in `held`, a file on disk from its path. The
    // callback refers to `details` and the last argument points into `held`, so both must live
    // until this call returns.
    show_file(
        console_, settings_, shown.path, [this, &details] { details_panel(console_, details); },
        held.bytes ? &*held.bytes : nullptr);
}

void Viewer::go_up() {
    if (!catalogue_.can_go_up()) return;
    panel_.reshow(catalogue_.go_up());
    // The list now shown may have fallen back to all art files, or stopped doing so, which changes
    // the words in the mask field.
    settings_line_.show_mask();
}

void Viewer::search() {
    // Starts from the search in force, so a second / goes on editing it. The keys read here do not
    // reach last_key_, so Esc in this loop cannot end the viewer.
    std::string text = catalogue_.search();
    for (;;) {
        panel_.draw_place(text, true);
        const std::uint8_t key = console_.read_key_press();
        if (key == 0) continue; // an extended key types nothing
        if (key == bios::kEnter) break;
        if (key == bios::kEsc) {
            // The emptied text still goes through set_search() and reshow() below, which brings
            // the full list back before the loop ends.
            text.clear();
        } else if (key == kBackspace) {
            if (text.empty()) continue;
            text.pop_back();
        } else if (key >= ' ' && text.size() < kLongestSearch) {
            text += static_cast<char>(key);
        } else {
            continue;
        }
        catalogue_.set_search(text);
        panel_.reshow(1);
        if (key == bios::kEsc) break;
    }
    panel_.draw_place();
}

void Viewer::next_sort() {
    catalogue_.next_sort();
    panel_.reshow(1);
}

void Viewer::show_details() {
    const int selected = panel_.selected();
    const CatalogueEntry& entry = catalogue_.names(selected);
    switch (entry.kind) {
    case EntryKind::file: {
        const EntryBytes held = catalogue_.bytes_of(selected);
        if (!held.notice.empty())
            panel_.show_notice(held.notice);
        else
            details_panel(console_, held.bytes ? member_details(entry, *held.bytes) : details_of(entry));
        break;
    }
    case EntryKind::up: // in a pack: the pack's own description, as at its top
        // On the way-up row of an ordinary folder there is nothing to describe. Inside nested
        // packs, back() is the innermost one.
        if (!catalogue_.packs().empty()) {
            const OpenPack& pack = catalogue_.packs().back();
            details_panel(console_, {pack.shown, std::nullopt, std::nullopt, description_lines(pack.description)});
        }
        break;
    case EntryKind::pack: {
        std::string notice;
        // Its description is read by entering it and coming back, which lists it once.
        const int at = catalogue_.enter(selected, &notice);
        if (!notice.empty() && at == selected) {
            panel_.show_notice(notice);
            break;
        }
        // Copied before going back up: leaving the pack takes it off packs(), and the description
        // is still needed for the panel.
        const OpenPack pack = catalogue_.packs().back();
        panel_.reshow(catalogue_.go_up());
        details_panel(console_, {pack.shown, std::nullopt, std::nullopt, description_lines(pack.description)});
        break;
    }
    case EntryKind::folder: break;
    }
}

void Viewer::show_exit() {
    // The full screen becomes the window again first, so that clearing is not confined to a
    // smaller one.
    console_.set_window(1, 1, kColumns, 25);
    fader_.fade_out();
    console_.set_text_attr(7);
    console_.clear_screen();
    console_.show_image(images::view_exit_image);
    console_.goto_xy(1, 1);
    fader_.fade_in();
    console_.goto_xy(1, 22);
    // command_loop() keeps the cursor hidden, so it is given back before the program ends.
    console_.set_cursor_shape(CursorShape::normal);
}

} // namespace vok
