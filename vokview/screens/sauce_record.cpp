// The viewer's SAUCE reader over byte-level file access.
#include "sauce_record.h"

#include "art_format.h"
#include "charset.h"
#include "cp437.h"
#include "files/byte_file.h"

namespace vok {
namespace {

// A field comes from the file, so the four bytes the console would act on (bell,
// backspace, line feed, carriage return) are shown as '?' instead: a title must
// not ring, or move the cursor out of its cell and scroll the panel's column.
void write_field(Console& console, const std::uint8_t* bytes, std::size_t size) {
    // The field has a fixed length and no closing zero, so its size has to be given.
    std::string text(reinterpret_cast<const char*>(bytes), size);
    for (char& c : text)
        if (c == 7 || c == 8 || c == 10 || c == 13) c = '?';
    console.write_text(text);
}

// Text already in CP437 passes through unchanged; other character sets go by way of UTF-8.
std::string page_text(const std::string& bytes, Charset set) {
    return set == Charset::cp437 ? bytes : utf8_to_cp437(to_utf8(bytes, set));
}

// Reads backwards from the end of the file: first the record, then the comment block just before
// it. Without a valid record there is no result, while a missing or short comment block still
// gives the fields, with no comments.
template <BackSeekableBytes Source> std::optional<SauceDetails> details_from(Source& file) {
    SauceRecord record{};
    if (!file.seek_from_end(kSauceRecord) || file.read(record) != static_cast<long>(kSauceRecord)) return std::nullopt;
    std::optional<SauceFields> fields = decode_sauce(record);
    if (!fields) return std::nullopt;
    record_texts_for_page(*fields);
    SauceDetails details{*fields, {}};
    const std::uint32_t lines = fields->comment_lines;
    // Five bytes of "COMNT" and 64 for each line: 3 lines make 197 bytes, sought at that distance
    // plus the record's size from the end.
    std::vector<std::uint8_t> block(5 + 64 * std::size_t{lines});
    // The order of the tests matters: the block is compared only after a full read has filled it.
    if (lines == 0 || !file.seek_from_end(static_cast<std::uint32_t>(block.size() + kSauceRecord)) ||
        file.read(block) != static_cast<long>(block.size()) ||
        std::string_view(reinterpret_cast<const char*>(block.data()), 5) != "COMNT")
        return details;
    const Charset set = charset_of_font(fields->type_info_text);
    for (std::uint32_t i = 0; i < lines; ++i)
        details.comments.push_back(
            page_text(std::string(reinterpret_cast<const char*>(block.data() + 5 + 64 * i), 64), set));
    return details;
}

} // namespace

// Converts in place and leaves the font name as it is, so it must run once per record: a second
// pass would read CP437 bytes as the old character set.
void record_texts_for_page(SauceFields& fields) {
    const Charset set = charset_of_font(fields.type_info_text);
    for (std::string* text : {&fields.title, &fields.author, &fields.group})
        *text = page_text(*text, set);
}

std::optional<SauceDetails> read_sauce_details(const std::string& path) {
    ByteFile file;
    if (!file.open(path)) return std::nullopt;
    return details_from(file);
}

std::optional<SauceDetails> read_sauce_details(std::span<const std::uint8_t> bytes) {
    ByteSpanSource file(bytes);
    return details_from(file);
}

// An empty result covers a file that does not open, one without a record and one that is art; only
// a kind refused by record and name gives text.
std::string refused_kind(const std::string& path) {
    ByteFile file;
    if (!file.open(path)) return {};
    const ArtTrailer trailer = read_art_trailer(file);
    if (!trailer.fields) return {};
    return choose_format({}, trailer.fields, path).not_art;
}

// Clears both buffers first, so an early failure leaves zeros rather than the previous file's
// record.
bool SauceReader::read_sauce(const std::string& path) {
    record_.fill(0);
    comments_.fill(0);
    if (path.empty()) return false;
    ByteFile file;
    if (!file.open(path)) return false;
    return read_sauce_from(file, record_, comments_); // the file closes on every path
}

// Without a record nothing is written and the cell keeps what it had. Each cell call reads the
// file anew.
void SauceReader::write_artist_cell(Console& console, const std::string& path) {
    if (!read_sauce(path)) return;
    write_field(console, record_.data() + kSauceAuthorOffset, kArtistCellWidth);
}

void SauceReader::write_title_cell(Console& console, const std::string& path) {
    if (!read_sauce(path)) return;
    write_field(console, record_.data() + kSauceTitleOffset, kSauceTitleBytes);
}

} // namespace vok
