// A PNG written a row at a time through libpng, so a picture of any height
// never has to be held whole: 8-bit RGB, or indexed when a palette of at
// most 256 colours is given (4 bits a pixel for up to 16), to any byte output. Errors are kept as text,
// never thrown; after the first, nothing more is written.
#pragma once

#include "cell_raster.h"
#include "colour.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vok {

// Where the bytes of a picture go; false when they could not be written.
class ByteOutput {
public:
    virtual ~ByteOutput() = default;
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
};

// Bytes kept in memory.
class MemoryOutput : public ByteOutput {
public:
    bool write(std::span<const std::uint8_t> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return true;
    }
    std::vector<std::uint8_t> bytes_;
};

class PngWriter : public PixelRowSink {
public:
    // Writes the header at once. With a palette, rows are still RGB and each
    // pixel must be one of its colours.
    PngWriter(ByteOutput& out, std::uint32_t width, std::uint32_t height, std::span<const Rgb8> palette = {});
    ~PngWriter() override;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // `rgb` is width x 3 bytes.
    void pixel_row(std::span<const std::uint8_t> rgb) override;
    // The end of the picture; false (and error() says why) when any step failed,
    // including too few rows.
    bool finish();
    const std::string& error() const { return error_; }

private:
    struct Png;
    void fail(const char* what);
    bool start(std::uint32_t width, std::uint32_t height, std::span<const Rgb8> palette);
    bool write_row(const std::uint8_t* row);
    bool write_end();

    ByteOutput* out_;
    Png* png_ = nullptr;
    std::uint32_t width_;
    std::uint32_t height_;
    std::uint32_t rows_ = 0;
    std::vector<Rgb8> palette_;
    std::vector<std::uint32_t> keys_;   // the palette's colours as 0xRRGGBB
    std::vector<std::uint8_t> indexed_; // a row as palette indexes
    std::string error_;
    bool output_failed_ = false;
};

} // namespace vok
