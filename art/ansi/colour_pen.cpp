// Colour matching for the three depths and the SGR text of a pen change.
#include "colour_pen.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vok {
namespace {

int cube_step(std::uint8_t v) {
    if (v < 48) return 0;
    if (v < 115) return 1;
    return (v - 35) / 40;
}

// Perceived brightness, Rec. 601 weights, scaled by 1000.
int brightness(Rgb8 c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

// How far c is from the nearest shade of p no brighter than p itself.
double distance_to_shades(Rgb8 c, Rgb8 p) {
    const double pp = p.r * p.r + p.g * p.g + p.b * p.b;
    const double cp = c.r * p.r + c.g * p.g + c.b * p.b;
    const double s = pp > 0 ? std::clamp(cp / pp, 0.0, 1.0) : 0.0;
    const double dr = c.r - s * p.r, dg = c.g - s * p.g, db = c.b - s * p.b;
    return dr * dr + dg * dg + db * db;
}

// The decimal text of 0 to 255, the values of a colour's parts, each with
// the ';' that follows a parameter: written as one 4-byte store, of which the
// bytes past the ';' are overwritten by what comes next.
struct Decimal {
    char text[4];
    std::uint32_t size; // with the ';'
};
constexpr std::array<Decimal, 256> kDecimals = [] {
    std::array<Decimal, 256> t{};
    for (int v = 0; v < 256; ++v) {
        auto& d = t[static_cast<std::size_t>(v)];
        if (v >= 100) d.text[d.size++] = static_cast<char>('0' + v / 100);
        if (v >= 10) d.text[d.size++] = static_cast<char>('0' + v / 10 % 10);
        d.text[d.size++] = static_cast<char>('0' + v % 10);
        d.text[d.size++] = ';';
    }
    return t;
}();

char* put_text(char* p, std::string_view text) { return std::copy(text.begin(), text.end(), p); }
char* put_parameter(char* p, unsigned v) {
    const Decimal& d = kDecimals[v & 0xFF];
    std::memcpy(p, d.text, sizeof d.text);
    return p + d.size;
}
// The five bytes of an extended colour's start ("38;2;") as one 8-byte store.
char* put_start(char* p, const char (&start)[8]) {
    std::memcpy(p, start, 8);
    return p + 5;
}

// The colour's part of an SGR sequence with its ';'; every value is below
// 256. It writes up to 3 bytes past its end.
char* put_colour(char* p, ColourDepth depth, ColourCode code, bool background) {
    switch (depth) {
    case ColourDepth::direct:
        p = put_start(p, background ? "48;2;\0\0" : "38;2;\0\0");
        p = put_parameter(p, code >> 16 & 0xFF);
        p = put_parameter(p, code >> 8 & 0xFF);
        return put_parameter(p, code & 0xFF);
    case ColourDepth::indexed256: return put_parameter(put_start(p, background ? "48;5;\0\0" : "38;5;\0\0"), code);
    case ColourDepth::basic16: return put_parameter(p, (code < 8 ? 30 : 90 - 8) + code + (background ? 10 : 0));
    }
    return p;
}

} // namespace

void append_number(std::string& out, unsigned v) {
    char buf[12];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

std::uint8_t nearest_indexed256(Rgb8 c) {
    // The weights of the distance shift with red, so the nearest level of each
    // channel and the one beside it are weighed, and the greys around the mean.
    auto near_steps = [](std::uint8_t v) {
        const int s = cube_step(v);
        return std::array<int, 2>{s, std::clamp(kCubeLevels[static_cast<std::size_t>(s)] < v ? s + 1 : s - 1, 0, 5)};
    };
    std::uint8_t best = 16;
    int best_distance = colour_distance(c, indexed256_value(best));
    auto weigh = [&](int index) {
        const int d = colour_distance(c, indexed256_value(static_cast<std::uint8_t>(index)));
        if (d < best_distance || (d == best_distance && index < best))
            best = static_cast<std::uint8_t>(index), best_distance = d;
    };
    for (const int r : near_steps(c.r))
        for (const int g : near_steps(c.g))
            for (const int b : near_steps(c.b))
                weigh(16 + 36 * r + 6 * g + b);
    const int grey_step = std::clamp((c.r + c.g + c.b - 9) / 30, 0, 23);
    for (int step = std::max(grey_step - 2, 0); step <= std::min(grey_step + 2, 23); ++step)
        weigh(232 + step);
    return best;
}

namespace {

// The palette entry whose shades c is nearest to (c at most as bright as it).
std::size_t hue_of(Rgb8 c, const std::array<Rgb8, 16>& palette) {
    std::size_t hue = 1;
    for (std::size_t i = 2; i < 16; ++i)
        if (distance_to_shades(c, palette[i]) < distance_to_shades(c, palette[hue])) hue = i;
    return hue;
}

// The shades a terminal has of a hue: black, the normal and the bright colour;
// for the greys black, dark grey, light grey and white.
std::array<std::uint8_t, 4> shades_of(std::size_t hue) {
    if (hue == 7 || hue == 8 || hue == 15) return {0, 8, 7, 15};
    const auto normal = static_cast<std::uint8_t>(hue & 7), bright = static_cast<std::uint8_t>(hue | 8);
    return {0, normal, bright, bright};
}

} // namespace

std::uint8_t nearest_basic16(Rgb8 c, const std::array<Rgb8, 16>& palette) {
    const int want = brightness(c);
    std::uint8_t best = 0;
    for (const std::uint8_t s : shades_of(hue_of(c, palette)))
        if (std::abs(brightness(palette[s]) - want) < std::abs(brightness(palette[best]) - want)) best = s;
    return best;
}

std::uint8_t contrasting_basic16(Rgb8 c, Rgb8 on, const std::array<Rgb8, 16>& palette) {
    const std::uint8_t near = nearest_basic16(c, palette);
    const std::uint8_t ground = nearest_basic16(on, palette);
    // Colours this close in brightness are near enough alike in the art itself.
    constexpr int kAlike = 40 * 1000;
    const int apart = brightness(c) - brightness(on);
    if (near != ground || std::abs(apart) < kAlike) return near;
    const int want = brightness(c), level = brightness(palette[ground]);
    std::uint8_t best = near;
    for (const std::uint8_t s : shades_of(hue_of(c, palette))) {
        const int b = brightness(palette[s]);
        if ((apart < 0 ? b >= level : b <= level) || s == ground) continue;
        if (best == near || std::abs(b - want) < std::abs(brightness(palette[best]) - want)) best = s;
    }
    return best;
}

ColourCode ColourPen::code_on(Rgb8 c, Rgb8 on) const {
    return depth_ == ColourDepth::basic16 ? contrasting_basic16(c, on, palette_) : code(c);
}

ColourCode ColourPen::exact_code(const ExactColour& exact) const {
    if (depth_ == ColourDepth::indexed256 && exact.kind == ExactColour::Kind::indexed && exact.index >= 16)
        return exact.index;
    return code(exact.rgb);
}

ColourCode ColourPen::code(Rgb8 c) const {
    switch (depth_) {
    case ColourDepth::direct: return static_cast<ColourCode>(c.r) << 16 | static_cast<ColourCode>(c.g) << 8 | c.b;
    case ColourDepth::indexed256: return nearest_indexed256(c);
    case ColourDepth::basic16: return nearest_basic16(c, palette_);
    }
    return 0;
}

void ColourPen::set(std::string& out, ColourCode fg, ColourCode bg, bool blink) {
    // Built whole, then appended once.
    char sequence[kLongestSet];
    out.append(sequence, put(sequence, fg, bg, blink));
}

char* ColourPen::put_change(char* out, ColourCode fg, ColourCode bg, bool blink) {
    const bool new_blink = fg != kAnyColour && static_cast<int>(blink) != blink_;
    const bool new_fg = fg != kAnyColour && fg != fg_;
    const bool new_bg = bg != kAnyColour && bg != bg_;
    char* p = put_text(out, "\x1b[");
    if (new_blink) {
        p = put_text(p, blink ? "5;" : "25;");
        blink_ = blink;
    }
    if (new_fg) {
        p = put_colour(p, depth_, fg, false);
        fg_ = fg;
    }
    if (new_bg) {
        p = put_colour(p, depth_, bg, true);
        bg_ = bg;
    }
    p[-1] = 'm';
    return p;
}

void ColourPen::reset(std::string& out) {
    char sequence[kResetBytes];
    out.append(sequence, put_reset(sequence));
}

char* ColourPen::put_reset(char* out) {
    fg_ = bg_ = kDefaultColour;
    blink_ = 0;
    return put_text(out, "\x1b[0m");
}

void ColourPen::forget() {
    fg_ = bg_ = kUnknownColour;
    blink_ = -1;
}

} // namespace vok
