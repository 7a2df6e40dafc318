// Format choice as three tables (the record's types, the headers, the
// extensions) tried in order, and the loader of each picture format.
#include "art_format.h"

#include "art_loaders.h"

#include <algorithm>
#include <cctype>

namespace vok {
namespace {

// Settles how a file is to be read, then hands its art to the matching loader. choose_format lets
// choose_kind find the format and adds what only the record knows, the font's character set and a
// wider TundraDraw width. The FormatChoice that results feeds both art_charset and load_picture.
// load_picture reads the character set from the choice itself, so a set picked by art_charset
// counts there only once it is stored in the choice.
struct Header {
    std::string_view bytes;
    ArtFormat format;
};
// The iCE Draw bytes are two literals because a hex escape takes in every hex digit after it:
// written as one, the 1 would join the \x04.
constexpr Header kHeaders[] = {
    {"XBIN\x1a", ArtFormat::xbin},
    {"\x18TUNDRA24", ArtFormat::tundra},
    {"\x04"
     "1.4",
     ArtFormat::idf},
};

struct Extension {
    std::string_view suffix;
    ArtFormat format;
};
// Suffixes must be in lower case, since ends_with_folded folds only the file's name.
constexpr Extension kExtensions[] = {
    {".bin", ArtFormat::bin},    {".xb", ArtFormat::xbin},     {".adf", ArtFormat::adf},    {".idf", ArtFormat::idf},
    {".tnd", ArtFormat::tundra}, {".pcb", ArtFormat::pcboard}, {".avt", ArtFormat::avatar},
};

struct Refused {
    SauceDataType type;
    std::string_view kind;
};
constexpr Refused kRefused[] = {
    {SauceDataType::bitmap, "a bitmap image"}, {SauceDataType::vector, "a vector drawing"},
    {SauceDataType::audio, "audio"},           {SauceDataType::archive, "an archive"},
    {SauceDataType::executable, "a program"},
};

// What the record says, when it says anything.
std::optional<FormatChoice> from_record(const SauceFields& sauce) {
    FormatChoice choice;
    choice.ice_colours = (sauce.flags & kSauceIceColours) != 0;
    const auto type = static_cast<SauceDataType>(sauce.data_type);
    for (const auto& r : kRefused)
        if (r.type == type) {
            // The format keeps its ansi default here, so not_art has to be looked at before
            // format.
            choice.not_art = r.kind;
            return choice;
        }
    switch (type) {
    // A character record with another file type still returns a choice, ANSI, and that ends the
    // search: neither header nor extension is tried.
    case SauceDataType::character:
        if (sauce.file_type == sauce_file_type::pcboard) choice.format = ArtFormat::pcboard;
        if (sauce.file_type == sauce_file_type::avatar) choice.format = ArtFormat::avatar;
        if (sauce.file_type == sauce_file_type::tundra) choice.format = ArtFormat::tundra;
        return choice;
    case SauceDataType::binary_text:
        choice.format = ArtFormat::bin;
        // The file type holds half the width, so 80 means 160 columns and 255, the most a byte
        // holds, 510. Zero leaves the width unrecorded, for load_picture to work out.
        if (sauce.file_type != 0) {
            choice.bin_width = 2 * sauce.file_type;
            choice.bin_width_recorded = true;
        }
        return choice;
    case SauceDataType::xbin: choice.format = ArtFormat::xbin; return choice;
    default: return std::nullopt; // none, or a type of no published meaning
    }
}

bool ends_with_folded(std::string_view name, std::string_view suffix) {
    // The size test comes first because stepping back further than the name is long would leave
    // its bounds.
    return name.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

FormatChoice choose_kind(std::span<const std::uint8_t> head, const std::optional<SauceFields>& sauce,
                         std::string_view file_name) {
    if (sauce)
        if (auto choice = from_record(*sauce)) return *choice;
    FormatChoice choice;
    // A record that does not settle the format still has its iCE flag kept, whichever later step
    // chooses.
    choice.ice_colours = sauce && (sauce->flags & kSauceIceColours) != 0;
    const std::string_view start(reinterpret_cast<const char*>(head.data()), head.size());
    for (const auto& h : kHeaders)
        if (start.starts_with(h.bytes)) {
            choice.format = h.format;
            return choice;
        }
    for (const auto& e : kExtensions)
        if (ends_with_folded(file_name, e.suffix)) {
            choice.format = e.format;
            return choice;
        }
    return choice;
}

} // namespace

FormatChoice choose_format(std::span<const std::uint8_t> head, const std::optional<SauceFields>& sauce,
                           std::string_view file_name) {
    FormatChoice choice = choose_kind(head, sauce, file_name);
    if (!sauce) return choice;
    choice.charset = charset_of_font(sauce->type_info_text);
    // As for ANSI: a character record's width when it is wider than 80.
    const int width = sauce->type_info[0];
    // A width of 80 or less leaves the default in place, and one above kArtMaxWidth is ignored,
    // not reported as an error. It is set for any character record, but only load_tundra is given
    // it.
    if (sauce->data_type == static_cast<std::uint8_t>(SauceDataType::character) && width > kTundraColumns &&
        width <= kArtMaxWidth)
        choice.tundra_width = width;
    return choice;
}

std::string_view format_name(ArtFormat f) {
    switch (f) {
    case ArtFormat::ansi: return "ANSI";
    case ArtFormat::pcboard: return "PCBoard";
    case ArtFormat::avatar: return "Avatar";
    case ArtFormat::bin: return "BIN";
    case ArtFormat::xbin: return "XBin";
    case ArtFormat::adf: return "ArtWorx";
    case ArtFormat::idf: return "iCE Draw";
    case ArtFormat::tundra: return "TundraDraw";
    }
    return "ANSI";
}

std::span<const std::uint8_t> art_before_trailer(std::span<const std::uint8_t> file, std::uint32_t trailer_bytes) {
    // The min keeps a trailer size larger than the file from wrapping the subtraction; the art is
    // then empty.
    auto art = file.first(file.size() - std::min<std::size_t>(trailer_bytes, file.size()));
    // Just one 0x1A is taken off, and only when there is a trailer; without one, a last 0x1A stays
    // part of the art.
    if (trailer_bytes > 0 && !art.empty() && art.back() == kSauceEndOfFile) art = art.first(art.size() - 1);
    return art;
}

Charset art_charset(const FormatChoice& choice, bool has_record, std::span<const std::uint8_t> start, bool more,
                    std::optional<Charset> chosen) {
    if (chosen) return *chosen;
    // A record stops the UTF-8 guess even when its font name gave nothing but the default.
    if (has_record || is_picture(choice.format)) return choice.charset;
    return reads_as_utf8(start, more) ? Charset::utf8 : Charset::cp437;
}

ArtLoad load_picture(const FormatChoice& choice, std::span<const std::uint8_t> art) {
    const auto& characters = byte_characters(choice.charset);
    switch (choice.format) {
    case ArtFormat::bin:
        // With no recorded width the size decides: 4,000 bytes are 12.5 rows of 160 columns but 25
        // whole rows of 80, so 80 is used.
        return load_bin(art, choice.bin_width_recorded ? choice.bin_width : bin_width_without_record(art.size()),
                        choice.ice_colours, characters);
    case ArtFormat::xbin: return load_xbin(art, characters);
    case ArtFormat::adf: return load_adf(art, characters);
    case ArtFormat::idf: return load_idf(art, characters);
    case ArtFormat::tundra: return load_tundra(art, choice.tundra_width, characters);
    // These are the same three formats is_picture turns down; the two have to change together.
    case ArtFormat::ansi:
    case ArtFormat::pcboard:
    case ArtFormat::avatar: break;
    }
    return {{}, "not a picture format"};
}

} // namespace vok
