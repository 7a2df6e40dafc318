// The PNG as libpng reads it back: the pixels the raster draws, a palette
// picture when it has few colours and RGB when stretched, the whole art from
// the canvas's sink, the size limit refused before a byte is written, and a
// failing output reported.
#include "art_canvas.h"
#include "pixel_pictures.h"
#include "png_export.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

// Writes cell art as PNGs into memory and compares what libpng decodes with the same cells drawn
// straight into an image, so the raster itself supplies the expected pixels. art_of gives a flat
// list of cells its width, and the rows follow from that. The other tests feed the art through a
// canvas and its sink, probe the pixel limit from both sides, and let the output run out of room.
PixelArt art_of(int width, std::vector<PixelCell> cells) { return {width, std::move(cells)}; }

TEST(PngExport, ThePngHoldsTheDrawnPixels) {
    const PixelArt art = art_of(2, {{U'A', {255, 255, 85}, {0, 0, 170}},
                                    {U'\u2500', {1, 2, 3}, {250, 251, 252}},
                                    {U'\u2590', {0, 170, 0}, {0, 0, 0}},
                                    {U'z', {170, 170, 170}, {85, 85, 85}}});
    struct Case {
        const char* name;
        RasterOptions options;
        int colour_type;
    };
    for (const Case& c :
         {Case{"8 columns", {}, PNG_COLOR_TYPE_PALETTE}, Case{"9 columns", {true, false}, PNG_COLOR_TYPE_PALETTE},
          Case{"stretched", {false, true}, PNG_COLOR_TYPE_RGB}, Case{"both", {true, true}, PNG_COLOR_TYPE_RGB}}) {
        MemoryOutput out;
        EXPECT_EQ(write_png(art, c.options, out), "") << c.name;
        const test::ReadPng png = test::read_png(out.bytes_);
        EXPECT_EQ(png.colour_type, c.colour_type) << c.name;
        // The flat list is two cells wide, so cells 0 and 1 are the upper row and 2 and 3 the
        // lower one.
        const RgbImage drawn = test::draw({{art.cells[0], art.cells[1]}, {art.cells[2], art.cells[3]}}, c.options);
        EXPECT_EQ(png.image.width, drawn.width) << c.name;
        EXPECT_EQ(png.image.height, drawn.height) << c.name;
        EXPECT_TRUE(png.image.rgb == drawn.rgb) << c.name;
    }
}

// The narrowed red wraps after 255, but the halved green keeps all 300 colours apart: cells 43 and
// 299 share red 43 and have green 21 and 149. The pixel read at the end lies in the last cell.
TEST(PngExport, MoreThan256ColoursGoOutAsRgb) {
    PixelArt art{300, {}};
    for (int i = 0; i < 300; ++i)
        art.cells.push_back({U' ', {}, {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 2), 7}});
    MemoryOutput out;
    ASSERT_EQ(write_png(art, {}, out), "");
    const test::ReadPng png = test::read_png(out.bytes_);
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png.image.at(8 * 299 + 3, 15), (Rgb8{43, 149, 7}));
}

TEST(PngExport, TheSinkKeepsEveryRowOfTheArt) {
    PixelArtSink sink(3);
    ArtCanvas canvas(3, 2, &sink);
    // The palette is handed over before entry 1 changes, yet 9, 8, 7 is expected, so later changes
    // must still reach the sink.
    sink.set_palette(canvas.palette);
    canvas.palette[1] = {9, 8, 7};
    canvas.ice_colours = true;
    for (std::uint8_t r = 0; r < 5; ++r)
        canvas.put_row(std::vector<ArtCell>{{'a', static_cast<std::uint8_t>(0x91 + r), {}, {}}});
    // Five rows pass through a canvas two rows high; the flush brings out those it still holds.
    canvas.flush();
    const PixelArt& art = sink.art();
    ASSERT_EQ(art.rows(), 5);
    EXPECT_EQ(art.row(0)[0], (PixelCell{U'a', {9, 8, 7}, {85, 85, 255}}));
    EXPECT_EQ(art.row(4)[2], PixelCell{}) << "cells past a short row are blanks";
}

TEST(PngExport, APictureOverTheLimitIsRefusedBeforeAnyByte) {
    // 9216 by 29120 is 268369920 pixels, just under the limit; one more row of cells adds 147456
    // and passes it.
    EXPECT_EQ(png_refusal(1024, 1820, {true, false}), "");
    EXPECT_EQ(png_refusal(1024, 1821, {true, false}),
              "the picture would be 9216x29136 pixels, more than the limit of 268435456 pixels");
    EXPECT_EQ(png_refusal(80, 23301, {true, false}), "");
    EXPECT_NE(png_refusal(80, 23301, {true, true}), "") << "the stretch counts";
    EXPECT_EQ(png_refusal(80, 0, {}), "the art has no cells to draw");

    PixelArt art{1024, std::vector<PixelCell>(std::size_t{1024} * 2100)};
    MemoryOutput out;
    EXPECT_NE(write_png(art, {}, out), "");
    EXPECT_TRUE(out.bytes_.empty());
}

TEST(PngExport, AFailingOutputIsReported) {
    struct Full : ByteOutput {
        std::size_t room = 100;
        bool write(std::span<const std::uint8_t> bytes) override {
            // A write that does not fit is refused whole and leaves the room as it was.
            if (bytes.size() > room) return false;
            room -= bytes.size();
            return true;
        }
    };
    Full out;
    PixelArt art{80, std::vector<PixelCell>(80 * 25, PixelCell{U'#', {255, 0, 0}, {0, 0, 255}})};
    EXPECT_EQ(write_png(art, {}, out), "the picture could not be written");
}

} // namespace
} // namespace vok
