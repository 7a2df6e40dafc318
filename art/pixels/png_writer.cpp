// libpng's write structures behind a small class. libpng reports an error by
// a long jump back to the setjmp of the call that failed, so each call into
// it sits alone in a function that holds no object with a destructor; the
// byte output never jumps, it only notes a failure, which the next step reads.
#include "png_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace vok {

// Feeds RGB rows to libpng and passes the encoded bytes on to a ByteOutput. The constructor
// creates the structures and writes the header, pixel_row then takes exactly height_ rows in
// order, turning them into palette indexes if there is a palette, and finish writes the end. The
// steps share error_, which holds the first failure and makes later steps do nothing, and
// output_failed_, which the write callback sets and each libpng step checks on its way out.
struct PngWriter::Png {
    png_structp write = nullptr;
    png_infop info = nullptr;
    char message[160] = {};
};

namespace {

void on_error(png_structp png, png_const_charp message) {
    auto* text = static_cast<char*>(png_get_error_ptr(png));
    // The buffer has 160 bytes and starts zeroed, so copying at most 159 always leaves a
    // terminating zero.
    std::strncpy(text, message, 159);
    // libpng requires that an error handler does not return; the jump lands in the setjmp of
    // start, write_row or write_end, which then returns false.
    png_longjmp(png, 1);
}

// An empty handler keeps libpng from printing its warnings to stderr, as its default one does.
void on_warning(png_structp, png_const_charp) {}

} // namespace

PngWriter::PngWriter(ByteOutput& out, std::uint32_t width, std::uint32_t height, std::span<const Rgb8> palette)
    : out_(&out), width_(width), height_(height), palette_(palette.begin(), palette.end()) {
    // Too many colours for an index byte: with the palette emptied, the picture is written as RGB.
    if (palette_.size() > 256) palette_.clear();
    png_ = new Png;
    png_->write = png_create_write_struct(PNG_LIBPNG_VER_STRING, png_->message, on_error, on_warning);
    if (png_->write) png_->info = png_create_info_struct(png_->write);
    // The info pointer is also null when the write structure could not be made, so one test covers
    // both.
    if (!png_->info) {
        fail("libpng could not start");
        return;
    }
    if (!palette_.empty()) indexed_.resize(width_);
    for (const Rgb8 c : palette_)
        keys_.push_back(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
    if (!start(width, height, palette_)) fail(png_->message);
}

PngWriter::~PngWriter() {
    // libpng accepts null structures here, which covers a constructor that got only part of the
    // way.
    png_destroy_write_struct(&png_->write, &png_->info);
    delete png_;
}

void PngWriter::fail(const char* what) {
    // Only the first error is kept. A failed output has its own text because libpng reported
    // nothing in that case and its message may be empty.
    if (error_.empty()) error_ = output_failed_ ? "the picture could not be written" : what;
}

bool PngWriter::start(std::uint32_t width, std::uint32_t height, std::span<const Rgb8> palette) {
    png_structp png = png_->write;
    png_infop info = png_->info;
    // Armed anew in each function that calls libpng, since a jump into a function that has already
    // returned is undefined.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(
        png, this,
        [](png_structp p, png_bytep data, std::size_t size) {
            auto* self = static_cast<PngWriter*>(png_get_io_ptr(p));
            if (self->output_failed_) return;
            // An exception must not unwind through libpng's C frames, so it is caught here and
            // noted as a failed write.
            try {
                self->output_failed_ = !self->out_->write({data, size});
            } catch (...) {
                self->output_failed_ = true;
            }
        },
        [](png_structp) {});
    // Lifts libpng's default limit of 1,000,000 pixels a side, which tall art could pass.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    if (palette.empty()) {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
    } else {
        png_color colours[256];
        for (std::size_t i = 0; i < palette.size(); ++i)
            colours[i] = {palette[i].r, palette[i].g, palette[i].b};
        // Up to 16 colours take 4 bits a pixel; libpng packs the index bytes.
        const int depth = palette.size() <= 16 ? 4 : 8;
        png_set_IHDR(png, info, width, height, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, colours, static_cast<int>(palette.size()));
    }
    png_write_info(png, info);
    // This must follow png_write_info, which sets the bit depth that the call looks at; it has an
    // effect only below 8 bits.
    if (!palette.empty()) png_set_packing(png);
    return !output_failed_;
}

bool PngWriter::write_row(const std::uint8_t* row) {
    png_structp png = png_->write;
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_row(png, row);
    return !output_failed_;
}

bool PngWriter::write_end() {
    png_structp png = png_->write;
    png_infop info = png_->info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_end(png, info);
    return !output_failed_;
}

void PngWriter::pixel_row(std::span<const std::uint8_t> rgb) {
    if (!error_.empty()) return;
    // One row too many or a short row is an error; bytes beyond width x 3 are ignored.
    if (rows_ == height_ || rgb.size() < std::size_t{width_} * 3) {
        fail("a row that does not fit the picture");
        return;
    }
    const std::uint8_t* row = rgb.data();
    if (!palette_.empty()) {
        // A glyph row goes between two colours: the last two found are tried first.
        std::uint8_t last = 0, before = 0;
        const std::uint8_t* p = rgb.data();
        for (std::size_t x = 0; x < width_; ++x, p += 3) {
            const std::uint32_t c = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
            // With last = 3 and before = 5, a pixel of colour 5 only swaps the two. A pixel of
            // colour 7 swaps, misses again and is searched for, leaving last = 7 and before = 3,
            // the two most recent colours.
            if (keys_[last] != c) {
                std::swap(last, before);
                if (keys_[last] != c) {
                    const auto it = std::find(keys_.begin(), keys_.end(), c);
                    if (it == keys_.end()) {
                        fail("a colour that is not in the picture's palette");
                        return;
                    }
                    last = static_cast<std::uint8_t>(it - keys_.begin());
                }
            }
            indexed_[x] = last;
        }
        row = indexed_.data();
    }
    ++rows_;
    if (!write_row(row)) fail(png_->message);
}

bool PngWriter::finish() {
    // Without this check a picture with missing rows would reach png_write_end. After an earlier
    // error neither test runs and no end is written.
    if (error_.empty() && rows_ != height_) fail("the picture ended before its last row");
    if (error_.empty() && !write_end()) fail(png_->message);
    return error_.empty();
}

} // namespace vok
