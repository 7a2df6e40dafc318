// Fuzz target for the choice of format and the loading of a whole file: any
// bytes as a file named after the first byte's pick of extension. A refusal
// only ever comes from a record; a picture format's load passes every check.
#include "art_format.h"
#include "picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    static const char* const kNames[] = {"a.ans", "a.bin", "a.xb", "a.adf", "a.idf", "a.tnd", "a.pcb", "a.avt"};
    const std::span<const std::uint8_t> file(data, size);
    ByteSpanSource source(file);
    const ArtTrailer trailer = read_art_trailer(source);
    const char* name = kNames[size ? data[0] % 8 : 0];
    const FormatChoice choice = choose_format(file.first(std::min<std::size_t>(size, 16)), trailer.fields, name);
    fuzz::require(choice.not_art.empty() || trailer.fields.has_value());
    const auto art = art_before_trailer(file, trailer.bytes);
    fuzz::require(art.size() <= size && art.size() + trailer.bytes + 1 >= size);
    if (choice.not_art.empty() && is_picture(choice.format)) fuzz::check_picture(load_picture(choice, art));
    return 0;
}
