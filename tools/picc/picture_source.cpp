// Reading and writing picture sources: the legend, then the glyph rows, then
// the attribute rows, each row a line between two bars.
#include "picture_source.h"

#include "cp437.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>

namespace vok::picture {
namespace {

// Converts a screen picture between a readable text form and its raw cell bytes, in both
// directions. Parsing cuts the text into numbered lines and hands each one to the handler of the
// current section. Attribute keys are looked up while their rows are read, so the legend has to
// come first. Glyph and attribute rows gather in two separate lists, and only after the last line
// are these compared and interleaved into bytes. The first failure records a line and a message
// and ends the run. Writing assigns legend keys to attributes in order of first use, then emits
// both layers in rows of 80.
constexpr int kColumns = 80;
constexpr int kMaxRows = 50;
constexpr char32_t kNulGlyph = U'\u2400';

// The text is a view into the source, so the source must outlive every Line cut from it.
struct Line {
    int number = 0;
    std::string_view text;
};

std::vector<Line> split_lines(std::string_view text) {
    std::vector<Line> lines;
    int number = 1;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without this a file with CR LF line ends would fail in row(), which skips only blanks
        // and tabs before it looks for the closing bar.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({number++, line});
        // This must come before the remove_prefix: npos + 1 wraps to 0, so the last line would be
        // read again without end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::optional<int> hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::string scalar_name(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

struct Parser {
    ParseResult result;
    std::map<char32_t, std::uint8_t> legend;
    struct Row {
        int line = 0;
        std::vector<std::uint8_t> cells;
    };
    std::vector<Row> glyph_rows;
    std::vector<Row> attr_rows;

    // Returns false so that a handler can record a fault and leave in one statement. The message
    // is taken by value, which lets row() pass result.error back in safely.
    bool fail(int line, std::string message) {
        result.error_line = line;
        result.error = std::move(message);
        return false;
    }

    // Takes "w 0F white on black" apart as the key w, then the digits 0 and 15, which give 0 * 16
    // + 15 = 0x0F. Whatever follows the digits after a blank is ignored.
    bool legend_entry(const Line& line) {
        std::string_view rest = trim(line.text);
        const auto key = next_utf8(rest);
        if (!key) return fail(line.number, "the legend key is not valid UTF-8");
        // Three is the least that can remain after the key: one blank and two digits.
        if (rest.size() < 3 || !is_blank(rest.front()))
            return fail(line.number, "a legend entry is a key, a blank and two hex digits");
        // The line was trimmed at both ends, so something other than a blank remains here and
        // rest[0] exists. A second digit may still be lacking: "w  0" passes the size test but is
        // cut down to "0".
        rest = trim(rest);
        const auto high = hex_digit(rest[0]);
        const auto low = rest.size() >= 2 ? hex_digit(rest[1]) : std::nullopt;
        if (!high || !low || (rest.size() > 2 && !is_blank(rest[2])))
            return fail(line.number, "a legend entry is a key, a blank and two hex digits");
        // The emplace leaves an existing key untouched and reports it, so a repeated key is an
        // error even with the same value. Two different keys may share one attribute.
        if (!legend.emplace(*key, static_cast<std::uint8_t>(*high * 16 + *low)).second)
            return fail(line.number, "the legend key " + scalar_name(*key) + " is given twice");
        return true;
    }

    // The cells between the two bars of a row line, decoded by `cell`.
    template <typename CellOf> bool row(const Line& line, std::vector<Row>& rows, CellOf cell) {
        std::string_view text = line.text;
        // Only trailing blanks are dropped; a row that is indented fails the test for the opening
        // bar.
        while (!text.empty() && is_blank(text.back()))
            text.remove_suffix(1);
        // The size test keeps a lone '|' from serving as both the opening and the closing bar.
        if (text.size() < 2 || text.front() != '|' || text.back() != '|')
            return fail(line.number, "a row is a line that starts and ends with '|'");
        if (static_cast<int>(rows.size()) == kMaxRows) return fail(line.number, "a picture has at most 50 rows");
        // Only the outer bars go, so a bar between them is an ordinary cell: "|a|b|" has the three
        // cells a, | and b.
        text = text.substr(1, text.size() - 2);
        std::vector<std::uint8_t> cells;
        while (!text.empty()) {
            const auto scalar = next_utf8(text);
            if (!scalar) return fail(line.number, "the row is not valid UTF-8");
            const auto byte = cell(*scalar);
            // The decoder has left its message in result.error but does not know the line, so the
            // number is added here.
            if (!byte) return fail(line.number, result.error);
            if (cells.size() == kColumns) return fail(line.number, "a row has at most 80 cells");
            cells.push_back(*byte);
        }
        rows.push_back({line.number, std::move(cells)});
        return true;
    }

    std::optional<std::uint8_t> glyph(char32_t scalar) {
        if (scalar == kNulGlyph) return 0;
        if (const auto byte = unicode_to_cp437(scalar)) return byte;
        result.error = "no code page 437 glyph for " + scalar_name(scalar);
        return std::nullopt;
    }

    std::optional<std::uint8_t> attribute(char32_t key) {
        if (const auto it = legend.find(key); it != legend.end()) return it->second;
        result.error = "the key " + scalar_name(key) + " is not in the legend";
        return std::nullopt;
    }

    // Checks every row before it builds any bytes. A last row of 3 glyphs may have 3 attributes or
    // 2; with 2, after one full row, the picture is 160 + 5 = 165 bytes long. Two layers without
    // rows pass and give an empty picture.
    bool check_shape(int last_line) {
        if (attr_rows.size() != glyph_rows.size())
            return fail(last_line, "the attribute layer has " + std::to_string(attr_rows.size()) +
                                       " rows, the glyph layer " + std::to_string(glyph_rows.size()));
        for (std::size_t r = 0; r < glyph_rows.size(); ++r) {
            const bool last = r + 1 == glyph_rows.size();
            const auto glyphs = glyph_rows[r].cells.size();
            const auto attrs = attr_rows[r].cells.size();
            if (glyphs == 0) return fail(glyph_rows[r].line, "a row has at least one cell");
            if (!last && glyphs != kColumns) return fail(glyph_rows[r].line, "only the last row may be short");
            if (attrs != glyphs && !(last && attrs + 1 == glyphs))
                return fail(attr_rows[r].line,
                            std::to_string(attrs) + " attributes for " + std::to_string(glyphs) + " characters");
        }
        for (std::size_t r = 0; r < glyph_rows.size(); ++r) {
            for (std::size_t c = 0; c < glyph_rows[r].cells.size(); ++c) {
                result.bytes.push_back(glyph_rows[r].cells[c]);
                // The attribute can be lacking only in the very last cell, so leaving it out never
                // shifts a later pair.
                if (c < attr_rows[r].cells.size()) result.bytes.push_back(attr_rows[r].cells[c]);
            }
        }
        return true;
    }

    void run(std::string_view text) {
        enum class Section { none, legend, glyphs, attrs } section = Section::none;
        const auto lines = split_lines(text);
        for (const auto& line : lines) {
            const std::string_view word = trim(line.text);
            // A '#' is tested before the section is considered, so it cannot be a legend key. In a
            // row it is harmless, because the line starts with a bar.
            if (word.empty() || word.front() == '#') continue;
            if (word == "legend" || word == "glyphs" || word == "attrs") {
                const auto next = word == "legend"   ? Section::legend
                                  : word == "glyphs" ? Section::glyphs
                                                     : Section::attrs;
                // The enumerators count up from none = 0, so only the direct successor is
                // accepted; this refuses a skipped, repeated or misplaced section in one test.
                if (static_cast<int>(next) != static_cast<int>(section) + 1) {
                    fail(line.number, "the sections are legend, glyphs and attrs, in that order");
                    return;
                }
                section = next;
                continue;
            }
            bool ok = false;
            switch (section) {
            case Section::none: ok = fail(line.number, "the source starts with the legend section"); break;
            case Section::legend: ok = legend_entry(line); break;
            case Section::glyphs: ok = row(line, glyph_rows, [this](char32_t c) { return glyph(c); }); break;
            case Section::attrs: ok = row(line, attr_rows, [this](char32_t c) { return attribute(c); }); break;
            }
            if (!ok) return;
        }
        const int last_line = lines.empty() ? 1 : lines.back().number;
        if (section != Section::attrs) {
            fail(last_line, "the source needs the sections legend, glyphs and attrs");
            return;
        }
        check_shape(last_line);
    }
};

// Keys for the writer's legend, in order of first use: letters and digits
// first, then punctuation ('#' would start a comment), then Latin letters.
std::vector<char32_t> key_alphabet() {
    std::vector<char32_t> keys;
    const std::string_view plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                   "!\"$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    for (const char c : plain)
        keys.push_back(static_cast<char32_t>(c));
    // The plain keys number 93, so this loop adds 163 more. With 256 keys there is one for every
    // possible attribute byte, and the writer cannot run out.
    for (char32_t c = 0xC0; keys.size() < 256; ++c)
        keys.push_back(c);
    return keys;
}

} // namespace

ParseResult parse_source(std::string_view text) {
    Parser parser;
    parser.run(text);
    if (!parser.result.ok()) parser.result.bytes.clear();
    // The result is a member, not a local variable, so without the move it would be copied.
    return std::move(parser.result);
}

std::string describe_attribute(std::uint8_t attr) {
    static constexpr std::array<const char*, 16> kNames = {
        "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light grey",
        "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white"};
    // The low four bits are the foreground, the next three the background and the top bit is
    // blinking: 0x9E gives "yellow on blue, blinking".
    std::string text = std::string(kNames[attr & 15]) + " on " + kNames[(attr >> 4) & 7];
    if (attr & 0x80) text += ", blinking";
    return text;
}

std::string write_source(std::span<const std::uint8_t> bytes, std::string_view heading) {
    std::string out;
    while (!heading.empty()) {
        const auto end = heading.find('\n');
        out += "# ";
        out += heading.substr(0, end);
        out += '\n';
        if (end == std::string_view::npos) break;
        heading.remove_prefix(end + 1);
    }

    const auto alphabet = key_alphabet();
    std::array<int, 256> key_of{};
    // Index 0 is a real key, so -1 marks an attribute that has none yet.
    key_of.fill(-1);
    int used = 0;
    out += "legend\n";
    // Attributes sit at the odd offsets; a final character without an attribute is not visited and
    // adds no legend entry.
    for (std::size_t i = 1; i < bytes.size(); i += 2) {
        if (key_of[bytes[i]] >= 0) continue;
        key_of[bytes[i]] = used;
        append_utf8(out, alphabet[static_cast<std::size_t>(used++)]);
        // Exactly a blank, two digits and the terminating zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
        out += hex;
        out += ' ';
        out += describe_attribute(bytes[i]);
        out += '\n';
    }

    // Rounds up so that a lone last character counts as a cell: 165 bytes are 83 cells, written as
    // rows of 80 and 3.
    const std::size_t cells = (bytes.size() + 1) / 2;
    auto rows = [&](bool glyphs) {
        for (std::size_t start = 0; start < cells; start += kColumns) {
            out += '|';
            for (std::size_t c = start; c < cells && c < start + kColumns; ++c) {
                if (glyphs) {
                    const std::uint8_t ch = bytes[c * 2];
                    append_utf8(out, ch == 0 ? kNulGlyph : cp437_to_unicode(ch));
                } else if (c * 2 + 1 < bytes.size()) {
                    // Every attribute received its key in the legend loop above, so the index is
                    // never -1 here.
                    append_utf8(out, alphabet[static_cast<std::size_t>(key_of[bytes[c * 2 + 1]])]);
                }
            }
            out += "|\n";
        }
    };
    out += "glyphs\n";
    rows(true);
    out += "attrs\n";
    rows(false);
    return out;
}

} // namespace vok::picture
