// Reading the compiled terminfo format: a header of six 16-bit counts, the
// names, booleans, numbers (16- or 32-bit), string offsets and string table,
// then an extended part of the same shape whose capability names follow the
// string values at the end of its string table.
#include "terminal_capabilities.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vok {
namespace {

// The first short of an entry must equal one of these two, and which one it is sets the width of
// each number: 2 bytes for kMagic16, 4 for kMagic32. Stored low byte first, 1A 01 reads as 0x011A,
// which is 0432 in octal.
constexpr int kMagic16 = 0432;
constexpr int kMagic32 = 01036;

// A failed read clears ok_ for good and moves at_ to the end, so callers can make several reads in
// a row and check ok() once before they trust the values.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }
    // The cast to int16_t keeps the sign, so FF FF comes out as -1. Callers therefore test counts
    // for negative values before turning them into sizes.
    int short_at() {
        if (at_ + 2 > bytes_.size()) return fail();
        const int v = static_cast<std::int16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return v;
    }
    void skip(std::size_t n) {
        if (at_ + n > bytes_.size())
            fail();
        else
            at_ += n;
    }
    // Shorts start at even offsets: at 13 this skips one padding byte, at 14 none.
    void align() { skip(at_ & 1); }
    std::span<const std::uint8_t> take(std::size_t n) {
        if (at_ + n > bytes_.size()) return fail(), std::span<const std::uint8_t>{};
        const auto part = bytes_.subspan(at_, n);
        at_ += n;
        return part;
    }

private:
    int fail() {
        ok_ = false;
        at_ = bytes_.size();
        return 0;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

} // namespace

bool terminfo_has_direct_colour(std::span<const std::uint8_t> entry) {
    Reader r(entry);
    const int magic = r.short_at();
    if (magic != kMagic16 && magic != kMagic32) return false;
    // The declarators are evaluated left to right, so the reads follow the order of the header.
    const int names = r.short_at(), bools = r.short_at(), numbers = r.short_at(), strings = r.short_at(),
              table = r.short_at();
    if (!r.ok() || names < 0 || bools < 0 || numbers < 0 || strings < 0 || table < 0) return false;
    const std::size_t number_size = magic == kMagic32 ? 4 : 2;
    r.skip(static_cast<std::size_t>(names + bools));
    r.align();
    r.skip(static_cast<std::size_t>(numbers) * number_size + static_cast<std::size_t>(strings) * 2);
    r.skip(static_cast<std::size_t>(table));
    r.align();
    if (!r.ok() || r.at() >= entry.size()) return false; // no extended part

    const int ext_bools = r.short_at(), ext_numbers = r.short_at(), ext_strings = r.short_at();
    // Read only to step over it; the names are found by splitting the table at its NUL bytes
    // instead.
    r.short_at(); // entries in the string table
    const int ext_table = r.short_at();
    if (!r.ok() || ext_bools < 0 || ext_numbers < 0 || ext_strings < 0 || ext_table < 0) return false;
    const auto flags = r.take(static_cast<std::size_t>(ext_bools));
    r.align();
    r.skip(static_cast<std::size_t>(ext_numbers) * number_size);
    // One offset per string value and one per capability name, 2 bytes each. With 1 boolean, no
    // numbers and 2 strings that is 2 + 1 + 0 + 2 = 5 offsets, or 10 bytes.
    r.skip(static_cast<std::size_t>(ext_strings + ext_bools + ext_numbers + ext_strings) * 2);
    const auto text = r.take(static_cast<std::size_t>(ext_table));
    if (!r.ok()) return false;

    // The table holds the present string values, then one name per capability.
    std::vector<std::string_view> pieces;
    const auto* chars = reinterpret_cast<const char*>(text.data());
    for (std::size_t start = 0, i = 0; i < text.size(); ++i)
        if (text[i] == 0) {
            // The views point into entry's own bytes and are used only during this call. Text
            // after the last NUL is not taken as a piece.
            pieces.emplace_back(chars + start, i - start);
            start = i + 1;
        }
    const std::size_t named = static_cast<std::size_t>(ext_bools + ext_numbers + ext_strings);
    if (pieces.size() < named) return false;
    // Counting from the end avoids having to know how many string values are present: 5 pieces
    // with 3 capabilities put the first name at index 2.
    const std::size_t first_name = pieces.size() - named;
    for (std::size_t i = 0; i < named; ++i) {
        const std::string_view name = pieces[first_name + i];
        if (name != "RGB" && name != "Tc") continue;
        // RGB may also be a number or a string capability; its presence is what counts.
        if (i >= static_cast<std::size_t>(ext_bools) || flags[i] == 1) return true;
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> read_terminfo(std::string_view term) {
    // The name becomes the last part of a path, so a slash or a leading dot is refused; the empty
    // check also protects term[0] below.
    if (term.empty() || term.find('/') != std::string_view::npos || term.starts_with('.')) return std::nullopt;
    std::vector<std::string> dirs;
    // Directories are tried in the order they are added, and the first readable entry of
    // acceptable size wins.
    if (const char* d = std::getenv("TERMINFO"); d != nullptr && *d != '\0') dirs.emplace_back(d);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        dirs.push_back(std::string(home) + "/.terminfo");
    if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::string_view dir = rest.substr(0, colon);
            // An empty element between colons stands for the system directory: "/a::/b" gives /a,
            // /usr/share/terminfo, /b.
            dirs.emplace_back(dir.empty() ? "/usr/share/terminfo" : dir);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    for (const char* d : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
        dirs.emplace_back(d);

    static constexpr char kHex[] = "0123456789abcdef";
    const auto first = static_cast<unsigned char>(term[0]);
    // Entries are filed under the first letter or its hex code, so xterm is looked for as x/xterm
    // and then 78/xterm.
    const std::string subdirs[] = {std::string(1, term[0]), std::string{kHex[first >> 4], kHex[first & 15]}};
    for (const std::string& dir : dirs)
        for (const std::string& sub : subdirs) {
            std::ifstream in(dir + "/" + sub + "/" + std::string(term), std::ios::binary);
            if (!in) continue;
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A larger file is passed over and the search goes on.
            if (bytes.size() <= 32768) return bytes;
        }
    return std::nullopt;
}

// Cuts each complete reply out of input and leaves all other bytes in order: "a", ESC [ 12;5R, "b"
// becomes "ab" with row 12 and column 5. An incomplete reply stays in input.
void take_answers(std::string& input, TerminalAnswers& answers) {
    // Moves i past the digits it reads and returns -1 when there are none. Stopping at six digits
    // keeps v at 999999 or less, so it cannot overflow.
    auto number = [&](std::size_t& i) {
        int v = 0;
        const std::size_t start = i;
        while (i < input.size() && input[i] >= '0' && input[i] <= '9' && i - start < 6)
            v = v * 10 + (input[i++] - '0');
        return i > start ? v : -1;
    };
    std::size_t at = input.find("\x1b[");
    while (at != std::string::npos) {
        std::size_t i = at + 2;
        bool taken = false;
        if (i < input.size() && input[i] == '?') {
            // ESC [ ? 2026 ; m $ y: mode 2026 is set (1) or reset (2), so the terminal knows it.
            ++i;
            const int mode = number(i);
            if (mode >= 0 && i < input.size() && input[i++] == ';') {
                const int state = number(i);
                if (state >= 0 && input.compare(i, 2, "$y") == 0) {
                    // A reply about another mode, or with another state such as 0, is still
                    // removed.
                    if (mode == 2026) answers.synchronized_output = state == 1 || state == 2;
                    input.erase(at, i + 2 - at);
                    taken = true;
                }
            }
        } else {
            const int row = number(i);
            if (row >= 0 && i < input.size() && input[i++] == ';') {
                const int col = number(i);
                if (col >= 0 && i < input.size() && input[i] == 'R') {
                    answers.cursor_known = true;
                    answers.cursor_row = row;
                    answers.cursor_col = col;
                    input.erase(at, i + 1 - at);
                    taken = true;
                }
            }
        }
        // After an erase, the bytes that followed the reply now start at at, so the search resumes
        // there; otherwise it must move on by one or it would find the same sequence again.
        at = input.find("\x1b[", taken ? at : at + 1);
    }
}

// The first match decides, so a colorterm of truecolor gives direct even when term is linux.
// Without it or an RGB entry, vt100 gives basic16 and xterm-256color falls through to indexed256.
ColourDepth colour_depth(std::string_view colorterm, std::string_view term,
                         const std::optional<std::vector<std::uint8_t>>& entry) {
    if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::direct;
    if (entry && terminfo_has_direct_colour(*entry)) return ColourDepth::direct;
    if (term.find("direct") != std::string_view::npos) return ColourDepth::direct;
    if (term == "linux" || term == "dumb" || term == "ansi" || term == "cons25" || term.starts_with("vt"))
        return ColourDepth::basic16;
    return ColourDepth::indexed256;
}

} // namespace vok
