// Drawing the list panel: every move draws the page's rows again from the
// catalogue (a row's record is read once, then kept with its entry), then the
// line of the selected entry.
#include "list_panel.h"

#include "art_format.h"
#include "field_text.h"
#include "files/byte_file.h"
#include "files/dir_search.h"
#include "picture_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace vok {
namespace {

constexpr int kLineLeft = 3, kLineRight = 78;
// 76 cells, both end columns counted.
constexpr std::size_t kLineWidth = kLineRight - kLineLeft + 1;

// A text from a file or a name: the four bytes the console acts on shown as
// '?', so no text can move the cursor out of its cell.
std::string safe(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == 7 || c == 8 || c == 10 || c == 13) c = '?';
    return out;
}

// What kind of art a file is, from its record, its first bytes and its name.
std::string format_of(const std::string& path, const std::optional<SauceFields>& sauce) {
    std::vector<std::uint8_t> head(kFormatHeadBytes);
    ByteFile file;
    long n = 0;
    // A negative result from the read counts as no bytes. The buffer is then shrunk to what was
    // read, so its zero filling is not taken for file content; for a file that does not open the
    // choice rests on the record and the name.
    if (file.open(path)) n = std::max(file.read(head), 0L);
    head.resize(static_cast<std::size_t>(n));
    const FormatChoice choice = choose_format(head, sauce, path);
    if (!choice.not_art.empty()) return "not art: " + choice.not_art;
    return std::string(format_name(choice.format));
}

} // namespace

// Builds the path from the outside in: current directory, folder, then each open pack with the
// folder inside it. With /art as current directory, folder "old/" and pack a.zip open at x, it
// gives /art/old/a.zip/x/. The folder is joined as it is, so it must bring its own trailing slash.
std::string shown_folder(const FileCatalogue& catalogue) {
    std::string inside;
    for (const OpenPack& pack : catalogue.packs())
        inside += pack.shown + "/" + (pack.folder.empty() ? "" : display_name_of(pack.folder) + "/");
    // An outermost pack shown with an absolute path already makes the text whole, so nothing goes
    // in front.
    if (!catalogue.packs().empty() && catalogue.packs().front().shown.front() == '/') return inside;
    const std::string& folder = catalogue.folder();
    if (!folder.empty() && folder.front() == '/') return display_name_of(folder) + inside;
    std::error_code ec;
    std::string here = std::filesystem::current_path(ec).string();
    // The empty test guards back(), and a current directory of "/" does not get a second slash.
    if (here.empty() || here.back() != '/') here += '/';
    return display_name_of(here + folder) + inside;
}

void ListPanel::scan_catalogue(std::string_view mask) {
    console_.set_window(kNameColumn.left, kNameColumn.top, kNameColumn.right, kNameColumn.bottom);
    console_.goto_xy(1, 1);
    if (!catalogue_.scan(mask)) {
        selected_ = panel_row_ = 1;
        // The name column comes last so that its window is still the active one when the message
        // is written below.
        for (const Window& w : {kDescriptionColumn, kArtistColumn, kNameColumn}) {
            console_.set_window(w.left, w.top, w.right, w.bottom);
            console_.set_text_attr(kRowAttr);
            console_.clear_screen();
        }
        console_.set_text_color(kNoFilesColour);
        console_.write_line("  No Files!");
        console_.set_text_attr(kRowAttr);
        draw_place();
        line(kDetailRow, {}, {});
        // line() leaves the full-screen window and its own colours active. Both are set back to
        // the name column here, the same state draw_page() and show_notice() end in.
        console_.set_text_attr(kRowAttr);
        console_.set_window(kNameColumn.left, kNameColumn.top, kNameColumn.right, kNameColumn.bottom);
        return;
    }
    reshow(1);
}

// The inner max keeps the clamp's bounds in order when nothing matches: selection 1 then stands on
// a blank row. The entry goes as low on the page as it can: entry 9 lands on row 6 with 4 to 9
// shown.
void ListPanel::reshow(int entry) {
    selected_ = std::clamp(entry, 1, std::max(catalogue_.count(), 1));
    panel_row_ = std::min(selected_, kPanelRows);
    draw_page();
}

void ListPanel::move_by(int rows) {
    if (catalogue_.count() == 0) return;
    move_to(std::clamp(selected_ + rows, 1, catalogue_.count()));
}

// Does not clamp: `entry` must lie in 1 to count, which move_by() sees to for its own calls. The
// page shifts only as far as needed. With entry 5 on row 3 the page is 3 to 8: going to 7 only
// moves the bar to row 5, going to 9 puts it on row 6 over 4 to 9, and going to 2 puts it on row
// 1.
void ListPanel::move_to(int entry) {
    if (catalogue_.count() == 0 || entry == selected_) return;
    const int top = selected_ - panel_row_ + 1;
    selected_ = entry;
    if (entry < top)
        panel_row_ = 1;
    else if (entry >= top + kPanelRows)
        panel_row_ = kPanelRows;
    else
        panel_row_ = entry - top + 1;
    draw_page();
}

// An entry outside the catalogue gives three empty cells in the plain row colour, which wipes rows
// past the end of a short list and shows no bar in an empty one.
void ListPanel::write_cells(int row, int entry, std::uint8_t attr) {
    const Window columns[] = {kNameColumn, kArtistColumn, kDescriptionColumn};
    std::string cells[3];
    if (entry >= 1 && entry <= catalogue_.count()) {
        const CatalogueEntry& e = catalogue_.names(entry);
        cells[0] = e.shown;
        switch (e.kind) {
        case EntryKind::up:
            cells[1] = "<UP>";
            cells[2] = catalogue_.description(entry);
            break;
        case EntryKind::folder: cells[1] = "<DIR>"; break;
        case EntryKind::pack:
            cells[1] = "<PACK>";
            cells[2] = catalogue_.description(entry);
            break;
        case EntryKind::file:
            if (const auto& sauce = catalogue_.sauce(entry)) {
                cells[1] = sauce->author.substr(0, kArtistCellWidth);
                cells[2] = sauce->title;
            }
            break;
        }
        cells[2] = cells[2].substr(0, kSauceTitleBytes);
    } else {
        attr = kRowAttr;
    }
    for (int i = 0; i < 3; ++i) {
        const Window& w = columns[i];
        console_.set_window(w.left, w.top, w.right, w.bottom);
        console_.set_text_attr(attr);
        console_.goto_xy(1, row);
        // Clears the cell first, since the new text may be shorter than the old and the bar's
        // colour has to fill the whole width.
        console_.clear_to_eol();
        console_.write_text(safe(cells[i]));
    }
}

void ListPanel::draw_row(int row) {
    // With entry 5 on panel row 3, row 1 shows entry 3. Near the end of the list the result can
    // pass the count; write_cells() handles that.
    const int entry = selected_ - panel_row_ + row;
    write_cells(row, entry, row == panel_row_ ? kSelectedAttr : kRowAttr);
}

void ListPanel::draw_page() {
    for (int r = 1; r <= kPanelRows; ++r)
        draw_row(r);
    // The two lines come after the rows, and the name column's window and colour are restored last
    // because line() changes both.
    draw_place();
    draw_detail();
    console_.set_text_attr(kRowAttr);
    console_.set_window(kNameColumn.left, kNameColumn.top, kNameColumn.right, kNameColumn.bottom);
}

// Writes all 76 cells, so whatever stood on the row before is covered. One cell stays blank at
// each end and one between the parts: a right text of 20 leaves 74 - 21 = 53 for the left, and a
// path of 60 becomes "..." and its last 50 characters.
void ListPanel::line(int row, std::string_view left, std::string_view right) {
    std::string text(kLineWidth, ' ');
    const std::size_t right_room = std::min(right.size(), kLineWidth - 2);
    const std::size_t left_room = kLineWidth - 2 - (right_room > 0 ? right_room + 1 : 0);
    std::string l(left);
    if (l.size() > left_room) l = "..." + l.substr(l.size() - (left_room - 3)); // a long path keeps its end
    text.replace(1, l.size(), l);
    text.replace(kLineWidth - 1 - right_room, right_room, right.substr(0, right_room));
    // These rows lie outside the three column windows, so they need screen coordinates.
    console_.set_window(1, 1, kColumns, 25);
    console_.set_text_attr(kLineAttr);
    console_.goto_xy(kLineLeft, row);
    console_.write_text(safe(text));
}

// While a search is typed its text shows even when empty, with "_" as its cursor; otherwise a
// search in force takes the folder's place. Leaves the window and colour as line() set them, so a
// caller that goes on writing in the name column must set them again.
void ListPanel::draw_place(std::string_view typing, bool typing_search) {
    std::string left =
        typing_search || !catalogue_.search().empty()
            ? "Search: " + std::string(typing_search ? typing : catalogue_.search()) + (typing_search ? "_" : "")
            : shown_folder(catalogue_);
    if (catalogue_.fallback() && !typing_search) left += "  (no *.VOK: every art file)";
    const std::string right = std::to_string(catalogue_.count()) + " of " + std::to_string(catalogue_.listed()) +
                              "  by " + std::string(sort_key_name(catalogue_.sort_key()));
    line(kPlaceRow, left, right);
}

void ListPanel::show_notice(std::string_view text) {
    line(kDetailRow, text, {});
    // Recolours the cells line() has just written, keeping their characters. The notice lasts
    // until the next draw_page(); a move that stops at the same entry draws nothing and leaves it
    // standing.
    for (int col = 3; col <= 78; ++col)
        console_.machine().put(col, kDetailRow, {console_.machine().cell(col, kDetailRow).ch, kNoticeAttr});
    console_.set_text_attr(kRowAttr);
    console_.set_window(kNameColumn.left, kNameColumn.top, kNameColumn.right, kNameColumn.bottom);
}

void ListPanel::draw_detail() {
    if (catalogue_.count() == 0) {
        // An empty view has two causes: a folder without files, which gets a blank line, and a
        // search that matches nothing.
        line(kDetailRow, catalogue_.no_files() ? "" : "Nothing matches the search", {});
        return;
    }
    const CatalogueEntry& e = catalogue_.names(selected_);
    std::string right;
    switch (e.kind) {
    case EntryKind::up: right = catalogue_.packs().empty() ? "up a folder" : "out of the pack or its folder"; break;
    case EntryKind::folder: right = "folder"; break;
    case EntryKind::pack: right = "pack: Enter opens it"; break;
    case EntryKind::file: {
        const auto& sauce = catalogue_.sauce(selected_);
        if (e.member) {
            // For a pack member no first bytes are passed, so the format comes from its record and
            // name alone. A file on disk is opened and its head read each time this line is drawn.
            right = std::string(format_name(choose_format({}, sauce, e.path).format));
            if (e.member->size) right += "  " + grouped(*e.member->size) + " bytes";
        } else {
            right = format_of(e.path, sauce);
            std::error_code ec;
            const std::uintmax_t size = std::filesystem::file_size(e.path, ec);
            // A size that cannot be read is left out; the rest of the line still shows.
            if (!ec) right += "  " + grouped(size) + " bytes";
        }
        if (sauce && !trimmed(sauce->date).empty()) right += "  " + shown_date(sauce->date);
        break;
    }
    }
    // The name is shown whole; the rest gives way when both do not fit.
    const std::size_t room = kLineWidth - 2;
    // A name of 50 leaves 74 - 50 - 2 = 22 characters for the right part. From a name of 72 on
    // nothing is left for it, and line() shortens a name over 74 from the front.
    if (e.name.size() + 2 + right.size() > room) right.resize(room > e.name.size() + 2 ? room - e.name.size() - 2 : 0);
    line(kDetailRow, e.name, right);
}

} // namespace vok
