// Build step: gives a file (the vokapp executable) its SAUCE trailer in place.
// A trailer already there is replaced, so running the step twice changes
// nothing; the file keeps its permissions.
#include "sauce.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: sauce_stamp FILE --title T --author A --group G --date CCYYMMDD\n"
                         "                   [--datatype N] [--filetype N] [--tinfo1 N] [--tinfo2 N]\n");
    return 2;
}

// The whole text must be a decimal number without sign or spaces: "12x", "-1" and an empty value
// fail. With max 255, "300" fails too but is still stored in out, so out counts only when the
// result is true.
bool number(std::string_view text, unsigned max, unsigned& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && out <= max;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::filesystem::path path = argv[1];
    vok::SauceFields fields;
    fields.data_type = static_cast<std::uint8_t>(vok::SauceDataType::character);
    fields.file_type = vok::sauce_file_type::ansi;
    // Options come in pairs of name and value. A name without a value, an unknown name or a number
    // out of range returns usage() before the file is opened.
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return usage();
        const std::string_view option = argv[i];
        const std::string_view value = argv[i + 1];
        unsigned n = 0;
        if (option == "--title")
            fields.title = value;
        else if (option == "--author")
            fields.author = value;
        else if (option == "--group")
            fields.group = value;
        else if (option == "--date")
            fields.date = value;
        else if (option == "--datatype" && number(value, 255, n))
            fields.data_type = static_cast<std::uint8_t>(n);
        else if (option == "--filetype" && number(value, 255, n))
            fields.file_type = static_cast<std::uint8_t>(n);
        else if (option == "--tinfo1" && number(value, 65535, n))
            fields.type_info[0] = static_cast<std::uint16_t>(n);
        else if (option == "--tinfo2" && number(value, 65535, n))
            fields.type_info[1] = static_cast<std::uint16_t>(n);
        else
            return usage();
    }

    std::vector<std::uint8_t> content;
    {
        // The inner block closes this stream before the same path is opened for writing. The whole
        // content has to be in memory by then, because that open empties the file.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "sauce_stamp: cannot read %s\n", argv[1]);
            return 1;
        }
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Takes off the record and the end-of-file byte before it; leaving that byte would make the
    // file grow by one on each run.
    if (vok::has_sauce_trailer(content)) content.resize(content.size() - vok::kSauceRecord - 1);
    // The fields come from the command line and the defaults above; nothing is carried over from a
    // removed record.
    const auto stamped = vok::with_sauce_trailer(content, fields);

    // Writing into the existing file, instead of renaming a new one over it, is what keeps its
    // permissions.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(stamped.data()), static_cast<std::streamsize>(stamped.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "sauce_stamp: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
