// Date and telephone fields, the alias field and the yes/no prompt.
#include "pattern_fields.h"

#include "bios_keys.h"
#include "key_press.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace vok {

namespace {

// Slot offsets from the start column.
constexpr std::array<int, 6> kDateSlots{0, 1, 3, 4, 6, 7};
// The skipped offsets 3 and 7 are the cells of the ")" and "-" in the picture. With s = 20 the
// slots are columns 20-22, 24-26 and 28-31.
constexpr std::array<int, 10> kPhoneSlots{0, 1, 2, 4, 5, 6, 8, 9, 10, 11};

// Fills the slots at s + offsets[i]; returns one character per slot.
template <std::size_t N> std::array<char, N> edit_slots(Console& console, int s, const std::array<int, N>& offsets) {
    std::array<char, N> slots;
    slots.fill(kEmptySlot);
    // Takes the 1-based slot number, valid from 1 to N only; p can be N + 1, so it is checked
    // before each use.
    const auto column = [&](std::size_t p) { return s + offsets[p - 1]; };
    std::size_t p = 1; // next slot; N + 1 when all are filled
    console.goto_xy(column(1), console.where_y());
    for (;;) {
        const std::uint8_t k = read_field_key(console);
        // Enter is accepted at any point, and unfilled slots stay blank: a date left after "12"
        // becomes "12/  /  ".
        if (k == bios::kEnter) break;
        if (k == bios::kBackspace) {
            if (p >= 2) {
                // Blanks the last filled cell. Once p is lowered, slots[p - 1] is that same slot,
                // and the next character goes there.
                console.goto_xy(column(p - 1), console.where_y());
                console.write_char(' ');
                --p;
                slots[p - 1] = kEmptySlot;
            }
        } else if (p <= N) {
            // The cursor already stands on slot p, placed there at the start or at the end of the
            // previous turn. When all slots are full a character is ignored, whereas edit_line
            // replaces its last cell.
            console.write_char(k);
            slots[p - 1] = static_cast<char>(k);
            ++p;
        }
        // With every slot filled the cursor stays just right of the last one.
        if (p <= N) console.goto_xy(column(p), console.where_y());
    }
    return slots;
}

Text join(std::initializer_list<std::string_view> parts) {
    Text out;
    for (auto part : parts)
        out.append(part);
    return out;
}
} // namespace

// The six slots are cut into pairs: "013199" gives "01/31/99". The view v points into d, so d has
// to outlive the join.
Text edit_date(Console& console, int s) {
    console.set_text_color(15);
    const auto d = edit_slots(console, s, kDateSlots);
    const std::string_view v(d.data(), d.size());
    return join({v.substr(0, 2), "/", v.substr(2, 2), "/", v.substr(4, 2)});
}

// Ten slots are cut 3-3-4: "5550123456" gives "(555)012-3456".
Text edit_phone(Console& console, int s) {
    const auto d = edit_slots(console, s, kPhoneSlots);
    const std::string_view v(d.data(), d.size());
    return join({"(", v.substr(0, 3), ")", v.substr(3, 3), "-", v.substr(6, 4)});
}

// The count of letters shown starts at 0 on every call, even when the alias still holds letters
// from an earlier pass. The two agree from the first typed letter on, which is what makes the
// pop_back calls below valid.
void edit_alias(Console& console, Alias& alias) {
    constexpr int kRow = 5, kFirst = 75, kSecond = 76;
    int shown = 0; // letters on screen: 0, 1 or 2
    console.goto_xy(kFirst, kRow);
    for (;;) {
        const std::uint8_t k = read_field_key(console);
        if (k == bios::kEnter) return;
        if (k == bios::kBackspace) {
            if (shown == 2) {
                alias.pop_back();
                console.goto_xy(kSecond, kRow);
                console.write_char(' ');
                console.goto_xy(kSecond, kRow);
                shown = 1;
            } else {
                // With nothing shown the alias of an earlier pass stays.
                if (shown == 1) alias.clear();
                console.goto_xy(kFirst, kRow);
                console.write_text("  ");
                console.goto_xy(kFirst, kRow);
                shown = 0;
            }
        } else if (shown == 0) {
            // Replaces the whole earlier alias: with "AB" stored, typing C leaves "C". The length
            // 1 is given because k is a single byte without a terminator.
            alias.assign(std::string_view(reinterpret_cast<const char*>(&k), 1));
            console.goto_xy(kFirst, kRow);
            console.write_char(k);
            shown = 1;
        } else {
            // A further letter replaces the second one: A, B, C gives "AC", so the alias never
            // grows past two.
            if (shown == 2) alias.pop_back();
            alias.push_back(static_cast<char>(k));
            console.goto_xy(kSecond, kRow);
            console.write_char(k);
            shown = 2;
        }
    }
}

char ask_yes_no(Console& console, int column, int row) {
    for (;;) {
        console.goto_xy(column, row);
        // Case is folded before the test, so callers only ever get a capital, unlike with
        // ask_closing_question.
        const char answer = static_cast<char>(Console::up_case(console.read_key_press()));
        if (answer == 'Y' || answer == 'N') {
            console.goto_xy(column, row);
            console.write_char(static_cast<std::uint8_t>(answer));
            return answer;
        }
        warning_beep(console);
    }
}

// The tone sounds until no_sound, so the delay sets its length; no key is handled meanwhile.
void warning_beep(Console& console) {
    console.sound(220);
    console.delay_ms(200);
    console.no_sound();
}

} // namespace vok
