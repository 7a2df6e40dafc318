// Packs made by the tests themselves: through libarchive's writers (ZIP
// stored and deflated, encrypted ZIP, 7z, tar, compressed streams), and by
// hand from the published layouts where a writer cannot make what the test
// needs (ZIP with bzip2, LZMA, XZ, shrink or implode, DOS names without the
// UTF-8 mark, sizes that lie; LHA and RAR, which no free tool writes), and a
// deflate stream of about 1 GiB of zeros built bit by bit in a megabyte.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <locale.h>
#include <string>
#include <string_view>
#include <vector>

namespace vok::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes_of(std::string_view s) { return {s.begin(), s.end()}; }
inline std::string text_of(const Bytes& b) { return {b.begin(), b.end()}; }

inline void put16(Bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
inline void append(Bytes& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }
inline void append(Bytes& out, const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); }

inline std::uint32_t crc32(std::string_view data) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// CRC-16 as LHA checks its data (reflected polynomial 0xA001).
inline unsigned crc16(std::string_view data) {
    unsigned crc = 0;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xA001u & (0u - (crc & 1)));
    }
    return crc;
}

// 1994-06-15 12:30:00 in DOS form, and the same in seconds of local time, as
// a reader turns it back.
constexpr unsigned kDosTime = (12 << 11) | (30 << 5);
constexpr unsigned kDosDate = ((1994 - 1980) << 9) | (6 << 5) | 15;
inline std::int64_t dos_time_seconds() {
    std::tm tm{};
    tm.tm_year = 94;
    tm.tm_mon = 5;
    tm.tm_mday = 15;
    tm.tm_hour = 12;
    tm.tm_min = 30;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

// --- libarchive's writers ---

struct PackEntry {
    std::string path;
    std::string data;
    bool folder = false;
    std::int64_t mtime = 760'000'000;
};

struct WriteSpec {
    const char* format;            // libarchive's name: "zip", "7zip", "ustar", "pax"
    const char* filter = nullptr;  // "gzip", "bzip2", "xz"...
    const char* options = nullptr; // e.g. "zip:compression=store"
    const char* passphrase = nullptr;
};

inline la_ssize_t collect(archive*, void* out, const void* data, size_t n) {
    auto& v = *static_cast<Bytes*>(out);
    v.insert(v.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + n);
    return static_cast<la_ssize_t>(n);
}

// The writers convert names from the locale's character set, so they run under a UTF-8 one.
class Utf8Locale {
public:
    Utf8Locale()
        : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))), saved_(uselocale(utf8_)) {}
    ~Utf8Locale() {
        uselocale(saved_);
        freelocale(utf8_);
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    locale_t utf8_;
    locale_t saved_;
};

inline Bytes write_pack(const WriteSpec& spec, const std::vector<PackEntry>& entries) {
    const Utf8Locale utf8;
    Bytes out;
    archive* a = archive_write_new();
    EXPECT_EQ(archive_write_set_format_by_name(a, spec.format), ARCHIVE_OK) << spec.format;
    if (spec.filter != nullptr) {
        EXPECT_EQ(archive_write_add_filter_by_name(a, spec.filter), ARCHIVE_OK);
    }
    if (spec.options != nullptr) {
        EXPECT_EQ(archive_write_set_options(a, spec.options), ARCHIVE_OK) << spec.options;
    }
    if (spec.passphrase != nullptr) {
        EXPECT_EQ(archive_write_set_passphrase(a, spec.passphrase), ARCHIVE_OK);
    }
    archive_write_set_bytes_in_last_block(a, 1);
    EXPECT_EQ(archive_write_open(a, &out, nullptr, collect, nullptr), ARCHIVE_OK) << archive_error_string(a);
    for (const auto& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.c_str());
        archive_entry_set_filetype(entry, e.folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, e.folder ? 0755 : 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
        archive_entry_set_mtime(entry, e.mtime, 0);
        EXPECT_EQ(archive_write_header(a, entry), ARCHIVE_OK) << archive_error_string(a);
        if (!e.data.empty()) archive_write_data(a, e.data.data(), e.data.size());
        archive_entry_free(entry);
    }
    EXPECT_EQ(archive_write_close(a), ARCHIVE_OK) << archive_error_string(a);
    archive_write_free(a);
    return out;
}

// `data` through one of libarchive's compression filters alone.
inline Bytes compressed(const char* filter, std::string_view data) {
    Bytes out;
    archive* a = archive_write_new();
    archive_write_set_format_raw(a);
    EXPECT_EQ(archive_write_add_filter_by_name(a, filter), ARCHIVE_OK);
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_open(a, &out, nullptr, collect, nullptr);
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, "data");
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_write_header(a, entry);
    archive_write_data(a, data.data(), data.size());
    archive_entry_free(entry);
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

// The raw deflate stream inside a gzip member: after its 10-byte header (no
// name or extra field) and before its CRC and size.
inline Bytes deflated(std::string_view data) {
    const Bytes gz = compressed("gzip", data);
    EXPECT_EQ(gz[3], 0) << "gzip header with optional fields";
    return Bytes(gz.begin() + 10, gz.end() - 8);
}

// --- ZIP by hand ---

struct ZipMember {
    std::string name; // bytes as stored
    std::uint16_t method = 0;
    Bytes payload;                                  // the stored or compressed bytes
    std::string data;                               // what they unpack to (for the CRC and size)
    std::uint16_t flags = 0;                        // bit 0 encrypted, bit 1 LZMA end marker, bit 11 UTF-8 name
    std::uint64_t claimed_size = ~std::uint64_t{0}; // the unpacked size written, when it lies
};

inline ZipMember zip_member(std::string name, std::uint16_t method, std::string data) {
    ZipMember m;
    m.name = std::move(name);
    m.method = method;
    m.data = data;
    switch (method) {
    case 0: m.payload = bytes_of(data); break;
    case 8: m.payload = deflated(data); break;
    case 12: m.payload = compressed("bzip2", data); break;
    case 95: m.payload = compressed("xz", data); break;
    case 14: {
        // LZMA in ZIP: the SDK version, the size of the properties, the
        // properties, then the stream without the .lzma file's size field.
        const Bytes alone = compressed("lzma", data);
        m.payload = {9, 20, 5, 0};
        m.payload.insert(m.payload.end(), alone.begin(), alone.begin() + 5);
        m.payload.insert(m.payload.end(), alone.begin() + 13, alone.end());
        m.flags |= 2;
        break;
    }
    default: m.payload = bytes_of(data); break;
    }
    return m;
}

inline Bytes zip_archive(const std::vector<ZipMember>& members) {
    Bytes out, central;
    for (const auto& m : members) {
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(m.data);
        const auto size =
            static_cast<std::uint32_t>(m.claimed_size != ~std::uint64_t{0} ? m.claimed_size : m.data.size());
        const unsigned needed = m.method == 12 ? 46 : (m.method == 14 || m.method == 95) ? 63 : 20;
        const bool folder = !m.name.empty() && m.name.back() == '/';
        const auto common = [&](Bytes& b) {
            put16(b, needed);
            put16(b, m.flags);
            put16(b, m.method);
            put16(b, kDosTime);
            put16(b, kDosDate);
            put32(b, crc);
            put32(b, static_cast<std::uint32_t>(m.payload.size()));
            put32(b, size);
            put16(b, static_cast<unsigned>(m.name.size()));
            put16(b, 0);
        };
        put32(out, 0x04034b50);
        common(out);
        append(out, m.name);
        append(out, m.payload);
        put32(central, 0x02014b50);
        put16(central, 20); // made by MS-DOS
        common(central);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, folder ? 0x10 : 0x20);
        put32(central, offset);
        append(central, m.name);
    }
    const auto at = static_cast<std::uint32_t>(out.size());
    append(out, central);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(members.size()));
    put16(out, static_cast<unsigned>(members.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, at);
    put16(out, 0);
    return out;
}

// --- a deflate stream of zeros, about 1 GiB, in about 1 MB ---

class BitWriter {
public:
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bit((value >> i) & 1);
    }
    // A Huffman code goes out from its first (most significant) bit.
    void code(std::uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i)
            bit((value >> i) & 1);
    }
    void zero_bits(std::uint64_t count) {
        at_ += count;
        out_.resize((at_ + 7) / 8);
    }
    void align() { at_ = (at_ + 7) / 8 * 8; }
    void byte(std::uint8_t b) { bits(b, 8); }
    Bytes take() { return std::move(out_); }

private:
    void bit(std::uint32_t b) {
        if (at_ / 8 >= out_.size()) out_.push_back(0);
        if (b != 0) out_[at_ / 8] |= static_cast<std::uint8_t>(1u << (at_ % 8));
        ++at_;
    }
    Bytes out_;
    std::uint64_t at_ = 0;
};

// A dynamic block whose codes are: length 258 one bit, distance 1 one bit,
// literal 0 and the block's end two bits each. One literal zero, then
// `repeats` copies of the 258 bytes before: 1 + 258 * repeats zeros, two
// bits a copy, and every copy's bits are zero.
inline void zeros_block(BitWriter& w, std::uint64_t repeats, bool last) {
    w.bits(last ? 1 : 0, 1);
    w.bits(2, 2);
    w.bits(29, 5); // 286 literal/length codes
    w.bits(0, 5);  // 1 distance code
    w.bits(14, 4); // 18 code length codes
    // Code length code lengths in their transmission order: 18 gets 1 bit, 1 and 2 get 2 bits.
    constexpr std::array<int, 18> order_lengths{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2};
    for (int len : order_lengths)
        w.bits(static_cast<std::uint32_t>(len), 3);
    const auto cl18 = [&](int zeros) {
        w.code(0, 1);
        w.bits(static_cast<std::uint32_t>(zeros - 11), 7);
    };
    w.code(3, 2); // literal 0: length 2
    cl18(138);
    cl18(117);    // literals 1 to 255 unused
    w.code(3, 2); // end of block: length 2
    cl18(28);     // lengths 257 to 284 unused
    w.code(2, 2); // length 258: length 1
    w.code(2, 2); // distance 1: length 1
    w.code(2, 2); // the literal 0
    w.zero_bits(2 * repeats);
    w.code(3, 2); // end of block
}

inline void stored_block(BitWriter& w, std::string_view data, bool last) {
    w.bits(last ? 1 : 0, 1);
    w.bits(0, 2);
    w.align();
    w.bits(static_cast<std::uint32_t>(data.size()), 16);
    w.bits(static_cast<std::uint32_t>(~data.size() & 0xFFFF), 16);
    for (char c : data)
        w.byte(static_cast<std::uint8_t>(c));
}

constexpr std::uint64_t kGiBRepeats = ((std::uint64_t{1} << 30) - 1) / 258;

// --- tar headers by hand (for a compressed stream built around the zeros) ---

inline std::string tar_header(std::string_view name, std::uint64_t size) {
    std::string h(512, '\0');
    h.replace(0, name.size(), name);
    const auto octal = [&](std::size_t at, std::size_t width, std::uint64_t v) {
        std::string digits(width - 1, '0');
        for (std::size_t i = width - 1; i-- > 0; v >>= 3)
            digits[i] = static_cast<char>('0' + (v & 7));
        h.replace(at, width - 1, digits);
    };
    octal(100, 8, 0644);
    octal(108, 8, 0);
    octal(116, 8, 0);
    octal(124, 12, size);
    octal(136, 12, 760'000'000);
    h[156] = '0';
    h.replace(257, 8,
              std::string("ustar\0"
                          "00",
                          8));
    h.replace(148, 8, "        ");
    unsigned sum = 0;
    for (unsigned char c : h)
        sum += c;
    octal(148, 7, sum);
    h[155] = ' ';
    return h;
}

// --- LHA and RAR by hand: stored members ---

struct StoredMember {
    std::string name; // bytes as stored
    std::string data;
    bool folder = false;
};

// LHA level 0 headers: "-lh0-" stored data, "-lhd-" a folder.
inline Bytes lha_archive(const std::vector<StoredMember>& members) {
    Bytes out;
    for (const auto& m : members) {
        Bytes h;
        append(h, m.folder ? "-lhd-" : "-lh0-");
        put32(h, static_cast<std::uint32_t>(m.data.size()));
        put32(h, static_cast<std::uint32_t>(m.data.size()));
        put16(h, kDosTime);
        put16(h, kDosDate);
        h.push_back(m.folder ? 0x10 : 0x20);
        h.push_back(0); // level 0
        h.push_back(static_cast<std::uint8_t>(m.name.size()));
        append(h, m.name);
        put16(h, crc16(m.data));
        unsigned sum = 0;
        for (auto b : h)
            sum += b;
        out.push_back(static_cast<std::uint8_t>(h.size()));
        out.push_back(static_cast<std::uint8_t>(sum));
        append(out, h);
        append(out, m.data);
    }
    out.push_back(0);
    return out;
}

// RAR 1.5-4 blocks: the marker, the main header, a stored (method 0x30) file
// header per member, the end block; each header's CRC is the low half of
// the CRC-32 of its bytes from the type on.
inline Bytes rar_archive(const std::vector<StoredMember>& members) {
    Bytes out = bytes_of(std::string_view("Rar!\x1A\x07\x00", 7));
    const auto block = [&](const Bytes& from_type) {
        put16(out, crc32(text_of(from_type)) & 0xFFFF);
        append(out, from_type);
    };
    Bytes main{0x73};
    put16(main, 0);
    put16(main, 13);
    put16(main, 0);
    put32(main, 0);
    block(main);
    for (const auto& m : members) {
        Bytes h{0x74};
        put16(h, 0x8000 | (m.folder ? 0xE0 : 0));
        put16(h, static_cast<unsigned>(32 + m.name.size()));
        put32(h, static_cast<std::uint32_t>(m.data.size()));
        put32(h, static_cast<std::uint32_t>(m.data.size()));
        h.push_back(0); // MS-DOS
        put32(h, crc32(m.data));
        put16(h, kDosTime);
        put16(h, kDosDate);
        h.push_back(20);
        h.push_back(0x30);
        put16(h, static_cast<unsigned>(m.name.size()));
        put32(h, m.folder ? 0x10 : 0x20);
        append(h, m.name);
        block(h);
        append(out, m.data);
    }
    Bytes end{0x7B};
    put16(end, 0x4000);
    put16(end, 7);
    block(end);
    return out;
}

} // namespace vok::test
