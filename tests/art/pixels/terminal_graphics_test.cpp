// The kitty and sixel encoders read back: every kitty command framed, its
// chunks within the protocol's bounds and its payload decoding to the image
// (raw or PNG); the removal and the query as literal bytes; the sixel image
// decoded by a small reader of the format to the same pixels, its colours
// within a percent's rounding.
#include "art_canvas.h"
#include "kitty_graphics.h"
#include "pixel_pictures.h"
#include "sixel_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

namespace vok {
namespace {

// Encodes drawn cell images for kitty and sixel terminals and decodes the bytes again with small
// readers kept here, so the encoders are judged by the pixels that arrive. art_window supplies the
// pictures, varying letter, foreground and background from cell to cell. On the kitty side the
// bytes are split into commands, the payloads joined and their base64 undone before the
// comparison. On the sixel side a reader paints into optional pixels, which lets a test tell an
// unpainted pixel from a black one.
RgbImage art_window(int columns, int rows) {
    std::vector<std::vector<PixelCell>> cells;
    for (int r = 0; r < rows; ++r) {
        cells.emplace_back();
        for (int c = 0; c < columns; ++c)
            cells.back().push_back({static_cast<char32_t>(U'A' + (r * columns + c) % 26),
                                    kVgaAttributePalette[static_cast<std::size_t>(c % 16)],
                                    kVgaAttributePalette[static_cast<std::size_t>(r % 8)]});
    }
    return test::draw(cells);
}

// Gathers six bits a digit and emits a byte once eight are there. For "Zg==", Z is 25 and g is 32,
// giving 1632 in twelve bits; shifted right by four that is 102, the letter f. The four bits left
// over are dropped at the padding.
std::vector<std::uint8_t> unbase64(std::string_view text) {
    std::vector<std::uint8_t> out;
    std::uint32_t bits = 0;
    int have = 0;
    for (char ch : text) {
        if (ch == '=') break;
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const char* at = std::strchr(digits, ch);
        // strchr also finds the terminating zero of the digit string, so a zero byte has to be
        // refused separately.
        if (!at || !ch) return {};
        bits = bits << 6 | static_cast<std::uint32_t>(at - digits);
        // Bits already emitted stay in the accumulator; the cast to a byte cuts them off, and on
        // an unsigned type they shift out harmlessly.
        if ((have += 6) >= 8) out.push_back(static_cast<std::uint8_t>(bits >> (have -= 8)));
    }
    return out;
}

// One escape sequence taken apart: the comma-separated key=value pairs before the first semicolon,
// and the still encoded data after it. A repeated key keeps its last value.
struct KittyCommand {
    std::map<std::string, std::string> keys;
    std::string payload;
};

// Splits the bytes into APC G commands; a stray byte between them fails.
std::vector<KittyCommand> kitty_commands(std::string_view bytes) {
    std::vector<KittyCommand> out;
    while (!bytes.empty()) {
        EXPECT_TRUE(bytes.starts_with("\x1b_G")) << "a command starts with ESC _ G";
        const auto end = bytes.find("\x1b\\");
        // EXPECT_TRUE lets the function run on, so the bad start is tested again here; an
        // unterminated command also ends in an empty list.
        if (!bytes.starts_with("\x1b_G") || end == std::string_view::npos) return {};
        std::string_view body = bytes.substr(3, end - 3);
        bytes.remove_prefix(end + 2);
        KittyCommand command;
        const auto semicolon = body.find(';');
        // Without a semicolon the position is npos, and substr then takes the whole body as keys
        // and leaves the payload empty.
        std::string_view keys = body.substr(0, semicolon);
        if (semicolon != std::string_view::npos) command.payload = body.substr(semicolon + 1);
        while (!keys.empty()) {
            const auto comma = keys.find(',');
            const std::string_view pair = keys.substr(0, comma);
            const auto equals = pair.find('=');
            EXPECT_NE(equals, std::string_view::npos) << pair;
            command.keys[std::string(pair.substr(0, equals))] = pair.substr(equals + 1);
            keys.remove_prefix(comma == std::string_view::npos ? keys.size() : comma + 1);
        }
        out.push_back(std::move(command));
    }
    return out;
}

// The window is 640x400 pixels, or 768000 bytes raw and 1024000 base64 characters. At 4096
// characters a chunk that takes at least 250 commands, so the rules for first, middle and last
// chunks all come into play.
TEST(KittyGraphics, ChunksAreFramedBoundedAndCarryTheImage) {
    const RgbImage image = art_window(80, 25);
    for (const KittyPayload payload : {KittyPayload::rgb, KittyPayload::png}) {
        const std::string bytes = kitty_image(image, payload, {7, 80, 25});
        const auto commands = kitty_commands(bytes);
        ASSERT_GT(commands.size(), 1u) << "a window of art needs many chunks";
        std::string data;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const KittyCommand& c = commands[i];
            const bool last = i + 1 == commands.size();
            EXPECT_EQ(c.keys.at("m"), last ? "0" : "1");
            EXPECT_LE(c.payload.size(), 4096u);
            if (!last) {
                // Four characters carry three whole bytes, so a chunk of any other length would
                // split a group across two commands.
                EXPECT_EQ(c.payload.size() % 4, 0u);
            }
            if (i > 0) {
                EXPECT_EQ(c.keys.size(), 2u) << "later chunks carry only m and q";
                EXPECT_EQ(c.keys.at("q"), "2");
            }
            // The chunks form one base64 text. Padding in an earlier chunk would stop unbase64
            // there, and the image comparison would fail.
            data += c.payload;
        }
        const auto& first = commands[0].keys;
        EXPECT_EQ(first.at("a"), "T");
        EXPECT_EQ(first.at("i"), "7");
        EXPECT_EQ(first.at("q"), "2");
        EXPECT_EQ(first.at("C"), "1");
        EXPECT_EQ(first.at("c"), "80");
        EXPECT_EQ(first.at("r"), "25");
        const std::vector<std::uint8_t> decoded = unbase64(data);
        if (payload == KittyPayload::rgb) {
            EXPECT_EQ(first.at("f"), "24");
            EXPECT_EQ(first.at("s"), "640");
            EXPECT_EQ(first.at("v"), "400");
            EXPECT_TRUE(decoded == image.rgb);
        } else {
            EXPECT_EQ(first.at("f"), "100");
            const test::ReadPng png = test::read_png(decoded);
            EXPECT_EQ(png.image.width, 640);
            EXPECT_TRUE(png.image.rgb == image.rgb);
        }
    }
}

TEST(KittyGraphics, SmallImagesRemovalAndQuery) {
    const RgbImage one{1, 1, {1, 2, 3}};
    // With zero columns and rows the command leaves out the c and r keys. AQID is the base64 of
    // the bytes 1, 2, 3.
    EXPECT_EQ(kitty_image(one, KittyPayload::rgb, {3, 0, 0}), "\x1b_Ga=T,q=2,C=1,i=3,f=24,s=1,v=1,m=0;AQID\x1b\\");
    EXPECT_EQ(kitty_delete(3), "\x1b_Ga=d,d=I,q=2,i=3\x1b\\");
    EXPECT_EQ(kitty_query(), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\");
    // The inputs reach every remainder of a length divided by three: none, one byte left (two
    // padding signs) and two left (one sign).
    for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}})
        EXPECT_EQ(base64(std::span(reinterpret_cast<const std::uint8_t*>(in.data()), in.size())), out) << in;
}

// A reader of the sixel data libsixel writes: colour definitions in RGB
// percents, colour selections, sixel bytes with repeats, carriage return and
// new line, the raster attributes. Pixels never painted stay nullopt.
struct SixelPicture {
    int width = 0, height = 0;
    std::vector<std::optional<Rgb8>> pixels;
    bool well_formed = true;
};

// Walks the data once, keeping the current colour, column and band of six rows. The raster
// attributes must come before any painting because they size the picture; a sixel painted earlier
// falls outside 0x0 and marks the data malformed.
SixelPicture read_sixel(std::string_view bytes) {
    SixelPicture pic;
    if (!bytes.starts_with("\x1bP") || !bytes.ends_with("\x1b\\")) return {0, 0, {}, false};
    bytes = bytes.substr(2, bytes.size() - 4);
    const auto q = bytes.find('q');
    if (q == std::string_view::npos) return {0, 0, {}, false};
    bytes.remove_prefix(q + 1);
    std::map<int, Rgb8> colours;
    int colour = 0, x = 0, band = 0;
    std::size_t i = 0;
    // Reads digits from the shared position and stops at the first other character, which the
    // caller steps over. No digits give 0.
    const auto number = [&]() {
        int v = 0;
        while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9')
            v = v * 10 + (bytes[i++] - '0');
        return v;
    };
    const auto paint = [&](int sixel, int count) {
        for (int n = 0; n < count; ++n, ++x)
            for (int bit = 0; bit < 6; ++bit) {
                const int y = band * 6 + bit;
                // Bit 0 is the top row of the band. A clear bit leaves the pixel alone, so several
                // colours can be laid over the same band in turn. In a picture 10 rows high the
                // second band covers rows 6 to 11, and its two lowest bits must stay clear.
                if (!(sixel >> bit & 1)) continue;
                if (x >= pic.width || y >= pic.height || !colours.count(colour)) {
                    pic.well_formed = false;
                    continue;
                }
                pic.pixels[static_cast<std::size_t>(y * pic.width + x)] = colours[colour];
            }
    };
    while (i < bytes.size()) {
        const char ch = bytes[i++];
        if (ch == '"') {
            // The first two numbers are the pixel aspect ratio and are passed over; width and
            // height follow.
            number(), ++i, number(), ++i;
            pic.width = number(), ++i;
            pic.height = number();
            pic.pixels.assign(static_cast<std::size_t>(pic.width * pic.height), std::nullopt);
        } else if (ch == '#') {
            colour = number();
            // A number alone selects a colour; with a semicolon the same command also defines it.
            // Only colour space 2, RGB in percent, is accepted.
            if (i < bytes.size() && bytes[i] == ';') {
                ++i;
                const int space = number();
                int c[3];
                for (int& v : c)
                    ++i, v = number();
                if (space != 2) pic.well_formed = false;
                // Rounds a percentage to the nearest byte. A channel of 85 is a third of 255, is
                // written as 33 percent and returns as 84, hence a small tolerance even for few
                // colours.
                const auto up = [](int p) { return static_cast<std::uint8_t>((p * 255 + 50) / 100); };
                colours[colour] = {up(c[0]), up(c[1]), up(c[2])};
            }
        } else if (ch == '!') {
            const int count = number();
            // Sixel characters start at '?', which stands for no rows set; '~' is 63 and sets all
            // six.
            paint(bytes[i++] - '?', count);
        } else if (ch >= '?' && ch <= '~') {
            paint(ch - '?', 1);
        } else if (ch == '$') {
            // Returns to the left edge of the same band, so the next colour paints over the same
            // columns.
            x = 0;
        } else if (ch == '-') {
            x = 0, ++band;
        } else {
            pic.well_formed = false;
        }
    }
    return pic;
}

TEST(SixelImage, DecodesToTheSamePixels) {
    const RgbImage few = art_window(12, 3);
    RgbImage many{300, 10, {}};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 300; ++x)
            many.rgb.insert(many.rgb.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 20), 90});
    struct Case {
        const char* name;
        const RgbImage& image;
        int tolerance;
    };
    for (const Case& c : {Case{"16 colours, exact", few, 2}, Case{"3,000 colours, reduced", many, 32}}) {
        const std::string bytes = sixel_image(c.image);
        const SixelPicture pic = read_sixel(bytes);
        ASSERT_TRUE(pic.well_formed) << c.name;
        ASSERT_EQ(pic.width, c.image.width) << c.name;
        ASSERT_EQ(pic.height, c.image.height) << c.name;
        int worst = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const auto got = pic.pixels[static_cast<std::size_t>(y * pic.width + x)];
                ASSERT_TRUE(got.has_value()) << c.name << " " << x << "," << y;
                const Rgb8 want = c.image.at(x, y);
                // The worst difference of any single channel over the whole image is kept, so one
                // stray pixel is enough to fail the case.
                worst =
                    std::max({worst, std::abs(got->r - want.r), std::abs(got->g - want.g), std::abs(got->b - want.b)});
            }
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
    EXPECT_EQ(sixel_image(RgbImage{}), "");
}

} // namespace
} // namespace vok
