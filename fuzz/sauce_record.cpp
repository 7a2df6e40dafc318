// Fuzz target: any byte string as a whole art file through the SAUCE reading
// steps and the record decoder. What was found must be exactly the file's
// last 128 bytes, and the comment buffer exactly the bytes the record's count
// points at; nothing is read outside the file.
#include "sauce.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    vok::ByteSpanSource source(file);
    vok::SauceRecord record{};
    vok::SauceComments comments{};
    const bool found = vok::read_sauce_from(source, record, comments);

    const bool has_record = size >= 128 && std::equal(data + size - 128, data + size - 123, "SAUCE");
    if (found != has_record) std::abort();
    if (!found) {
        if (std::any_of(comments.begin(), comments.end(), [](std::uint8_t b) { return b != 0; })) std::abort();
        return 0;
    }
    if (!std::equal(record.begin(), record.end(), data + size - 128)) std::abort();
    const auto fields = vok::decode_sauce(record);
    if (!fields || fields->comment_lines != record[104]) std::abort();

    const std::size_t block = 64 * std::size_t{record[104]} + 5 + 128;
    std::size_t expected = 0;
    if (record[104] != 0 && block <= size) expected = std::min(block, comments.size());
    if (expected > 0 &&
        !std::equal(comments.begin(), comments.begin() + static_cast<std::ptrdiff_t>(expected), data + size - block))
        std::abort();
    if (std::any_of(comments.begin() + static_cast<std::ptrdiff_t>(expected), comments.end(),
                    [](std::uint8_t b) { return b != 0; }))
        std::abort();
    return 0;
}
