// The panels as a frame, then one line of text a row: labels in light grey,
// values in white, both on blue.
#include "info_panels.h"

#include "bios_keys.h"
#include "field_text.h"

#include <algorithm>
#include <array>

namespace vok {
namespace {

// Attribute bytes hold the background in the high digit and the foreground in the low one, so the
// shared 1 keeps the whole panel on blue: 0x17 is light grey on it and 0x1F white.
constexpr std::uint8_t kFrameAttr = 0x1B; // light cyan on blue
constexpr std::uint8_t kLabelAttr = 0x17;
constexpr std::uint8_t kValueAttr = 0x1F;
// 78 - 3 - 1 = 74 cells between the two side borders.
constexpr int kInnerWidth = kPanelRight - kPanelLeft - 1;
// Labels are not cut to this width: a longer one would run into the value, which is written after
// it and covers its tail.
constexpr int kLabelWidth = 12;

// Each replaced byte becomes one space, so the length stays the same and cutting to a width
// afterwards still counts cells.
std::string safe(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == 7 || c == 8 || c == 10 || c == 13 || c == 0) c = ' ';
    return out;
}

// Column and row count from the console's current window, so callers need the full-screen window
// that frame() sets first.
void put(Console& console, int col, int row, std::uint8_t attr, std::string_view text) {
    console.set_text_attr(attr);
    console.goto_xy(col, row);
    console.write_text(text);
}

// Blanks rows 3 to 23 as well as drawing the border, so a redraw after scrolling leaves nothing of
// the longer text that stood there. It must therefore run before any field is written.
void frame(Console& console, std::string_view title, std::string_view foot) {
    console.set_window(1, 1, kColumns, 25);
    const std::string rule(kInnerWidth, '\xC4');
    put(console, kPanelLeft, kPanelTop, kFrameAttr, "\xDA" + rule + "\xBF");
    for (int row = kPanelTop + 1; row < kPanelBottom; ++row) {
        put(console, kPanelLeft, row, kFrameAttr, "\xB3");
        put(console, kPanelLeft + 1, row, kValueAttr, std::string(kInnerWidth, ' '));
        put(console, kPanelRight, row, kFrameAttr, "\xB3");
    }
    put(console, kPanelLeft, kPanelBottom, kFrameAttr, "\xC0" + rule + "\xD9");
    // Title and foot go over the finished rules. The foot is placed from its length to end at
    // column 75: "any key: back" has 13 characters and starts at 78 - 2 - 13 = 63.
    put(console, kPanelLeft + 2, kPanelTop, kValueAttr, " " + std::string(title) + " ");
    put(console, kPanelRight - 2 - static_cast<int>(foot.size()), kPanelBottom, kLabelAttr, foot);
}

// A labelled row inside the frame; the value cut to the room there is.
void field(Console& console, int row, std::string_view label, std::string_view value) {
    // Labels start at column 5 and values at column 17. The value gets 74 - 2 - 12 = 60 cells,
    // columns 17 to 76, which leaves one blank before the right border.
    put(console, kPanelLeft + 2, row, kLabelAttr, label);
    const std::string v = safe(value).substr(0, static_cast<std::size_t>(kInnerWidth - 2 - kLabelWidth));
    put(console, kPanelLeft + 2 + kLabelWidth, row, kValueAttr, v);
}

std::string_view data_type_name(std::uint8_t type) {
    static constexpr std::array<std::string_view, 9> kNames = {
        "none", "character", "bitmap", "vector", "audio", "binary text", "XBin", "archive", "executable"};
    // The type is a raw byte from the file, so it is checked before it indexes the table; 9 and
    // above give "unknown".
    return type < kNames.size() ? kNames[type] : "unknown";
}

std::string_view character_type_name(std::uint8_t type) {
    static constexpr std::array<std::string_view, 9> kNames = {"ASCII",  "ANSI", "ANSImation", "RIP script", "PCBoard",
                                                               "Avatar", "HTML", "source",     "TundraDraw"};
    return type < kNames.size() ? kNames[type] : "unknown";
}

// Returns true when the panel should be drawn again and false when it should close. `first` stays
// within 0 to `most`; at either end a scrolling key changes nothing but still returns true, so the
// panel stays open.
bool wait_scrolling(Console& console, int& first, int most) {
    // A zero means an extended key, whose scan code is the next read. That second read happens for
    // every extended key, so one that closes the panel does not leave its scan code behind for the
    // caller.
    const std::uint8_t key = console.read_key();
    if (key != 0) return false;
    switch (console.read_key()) {
    case bios::kScanUp: first = std::max(first - 1, 0); return true;
    case bios::kScanDown: first = std::min(first + 1, most); return true;
    case bios::kScanPgUp: first = std::max(first - kCommentRows, 0); return true;
    case bios::kScanPgDn: first = std::min(first + kCommentRows, most); return true;
    default: return false;
    }
}

// The screen under a panel, kept apart from the console's own saved screen,
// which a display holds the main screen in while a panel shows over its art.
class ScreenUnder {
public:
    // Takes its copy on construction, so it has to be created before the first drawing call. It
    // holds the console by reference, and the console must outlive it.
    explicit ScreenUnder(Console& console) : console_(console), window_(console.window()), attr_(console.text_attr()) {
        for (std::size_t i = 0; i < kPageBytes; ++i)
            bytes_[i] = console.machine().byte(i);
    }
    // Runs however the panel function is left. The window and attribute are put back too, because
    // frame() and put() change both and the code underneath goes on drawing with its own.
    ~ScreenUnder() {
        for (std::size_t i = 0; i < kPageBytes; ++i)
            console_.machine().set_byte(i, bytes_[i]);
        console_.set_window(window_.left, window_.top, window_.right, window_.bottom);
        console_.set_text_attr(attr_);
    }
    // A second copy would write the old screen back again at its own end, over whatever had been
    // drawn since.
    ScreenUnder(const ScreenUnder&) = delete;
    ScreenUnder& operator=(const ScreenUnder&) = delete;

private:
    Console& console_;
    Window window_;
    std::uint8_t attr_;
    std::array<std::uint8_t, kPageBytes> bytes_{};
};

} // namespace

// Shows one of three contents: the record if there is one, else a pack's description, else a note
// that there is no record. `first_comment` must not be negative, as it becomes an unsigned index
// below; details_panel() keeps it in range.
void draw_details(Console& console, const DetailsOf& details, int first_comment) {
    const int comments = details.sauce ? static_cast<int>(details.sauce->comments.size()) : 0;
    frame(console, details.sauce || details.description.empty() ? "SAUCE details" : "Pack",
          comments > kCommentRows ? "Up, Down: comments  other keys: back" : "any key: back");
    int row = kPanelTop + 1;
    field(console, row++, "File", details.name);
    if (!details.sauce && !details.description.empty()) {
        field(console, row++, "FILE_ID.DIZ", "");
        // The lines start at row 5 and stop before the bottom border at row 24, so at most 19 are
        // shown and the rest are dropped without a mark.
        for (std::size_t i = 0; i < details.description.size() && row < kPanelBottom; ++i)
            put(console, kPanelLeft + 2, row++, kValueAttr, safe(details.description[i]).substr(0, kInnerWidth - 2));
        return;
    }
    if (!details.sauce) {
        if (details.size) field(console, row++, "Size", grouped(*details.size) + " bytes");
        // Passing row + 1 leaves a blank line above the message: with a known size that is row 4
        // and the message goes on row 6.
        field(console, row + 1, "", "This file has no SAUCE record.");
        return;
    }
    const SauceFields& f = details.sauce->fields;
    field(console, row++, "Title", trimmed(f.title));
    field(console, row++, "Author", trimmed(f.author));
    field(console, row++, "Group", trimmed(f.group));
    field(console, row++, "Date", shown_date(f.date));
    // The size in the record can differ from the file's real one, so both are shown, the real one
    // first when it is known.
    std::string size = grouped(f.file_size) + " bytes by the record";
    if (details.size) size = grouped(*details.size) + " bytes, " + size;
    field(console, row++, "Size", size);
    const auto type = static_cast<SauceDataType>(f.data_type);
    std::string kind(data_type_name(f.data_type));
    if (type == SauceDataType::character)
        kind += ", " + std::string(character_type_name(f.file_type));
    else if (type == SauceDataType::binary_text)
        kind += ", " + std::to_string(2 * f.file_type) + " columns";
    kind += "  (data type " + std::to_string(f.data_type) + ", file type " + std::to_string(f.file_type) + ")";
    field(console, row++, "Type", kind);
    std::string size_in = "width " + std::to_string(f.type_info[0]) + ", height " + std::to_string(f.type_info[1]);
    // For binary text the width comes from the file type, so this replaces the width and height
    // text rather than adding to it.
    if (type == SauceDataType::binary_text) size_in = "width " + std::to_string(2 * f.file_type);
    field(console, row++, "Width", size_in);
    field(console, row++, "iCE colours", (f.flags & kSauceIceColours) != 0 ? "on" : "off");
    const std::string font = trimmed(f.type_info_text);
    field(console, row++, "Font", font.empty() ? "(not named)" : font);
    field(console, row++, "Comments", std::to_string(comments) + (comments == 1 ? " line" : " lines"));
    // Ten field rows and the count line fill rows 3 to 13, so comments take rows 14 to 22. A new
    // field row here needs kDetailFieldRows raised with it, or the last comments reach the border.
    for (int i = 0; i < kCommentRows && first_comment + i < comments; ++i)
        put(console, kPanelLeft + 2, row + i, kValueAttr,
            safe(details.sauce->comments[static_cast<std::size_t>(first_comment + i)]).substr(0, kInnerWidth - 2));
}

void details_panel(Console& console, const DetailsOf& details) {
    const ScreenUnder under(console);
    const int comments = details.sauce ? static_cast<int>(details.sauce->comments.size()) : 0;
    const int most = std::max(comments - kCommentRows, 0);
    int first = 0;
    do
        draw_details(console, details, first);
    while (wait_scrolling(console, first, most));
}

void draw_help(Console& console) {
    // The 18 entries, blank ones included, take rows 4 to 21. The loop does not check for the
    // border, so only two more fit before row 24.
    static constexpr std::pair<std::string_view, std::string_view> kKeys[] = {
        {"Up, Down, H, P", "the entry above or below"},
        {"PgUp, PgDn", "a page up or down"},
        {"Home, End", "the first or the last entry"},
        {"Enter", "show the file, or open the folder"},
        {"Backspace", "back up to the folder above"},
        {"/", "search names, titles, authors, groups as you type"},
        {"", "(Enter keeps the search, Esc clears it)"},
        {"O", "sort by name, author, group or date, in turn"},
        {"I", "the SAUCE details of the entry"},
        {"D", "the mask; several patterns: *.ANS;*.XB"},
        {"M", "the view mode: 80x25 or 80x50"},
        {"S", "screen pausing on or off"},
        {"F1, ?", "these keys"},
        {"Esc", "clear the search, else leave the viewer"},
        {"", ""},
        {"Showing art", "Esc stops, a key goes on at a pause;"},
        {"", "at the end: arrows, PgUp, PgDn, Home, End scroll,"},
        {"", "I the details, any other key back to the list"},
    };
    frame(console, "Keys", "any key: back");
    int row = kPanelTop + 2;
    for (const auto& [keys, what] : kKeys) {
        // Keys start at column 6 and their meaning at column 23, so a key text has 17 cells.
        // Neither is cut here.
        put(console, kPanelLeft + 3, row, kLabelAttr, keys);
        put(console, kPanelLeft + 20, row, kValueAttr, what);
        ++row;
    }
}

void help_panel(Console& console) {
    const ScreenUnder under(console);
    draw_help(console);
    console.read_key_press();
}

} // namespace vok
