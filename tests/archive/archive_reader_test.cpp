// The archive reader over packs made here: a table of packs (each ZIP method,
// 7z, tar, tar.gz, LHA, RAR, DOS names, encryption, a cut, a bomb) with the
// listing and the notice each must give, a table of member reads with the
// bytes or the fault of each, the work limit, and files that are not packs.
#include "archive/archive_reader.h"

#include "pack_fixtures.h"
#include "scratch_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vok {
namespace {

using namespace vok::test;
using ::testing::ElementsAreArray;

// The expected sizes below count these bytes: 7 for the first escape sequence, 5 for HELLO, 4 for
// the second sequence and 2 for the line end, so 18. The bad_crc case also quotes checksums, so a
// change here means new numbers in both tables.
const std::string kArt = "\x1B[1;33mHELLO\x1B[0m\r\n";
const std::string kLonger(5000, 'x');

// One member as a line: path, kind, size, and "encrypted" if so.
std::string line(const ArchiveMember& m) {
    // The parentheses keep the whole choice of kind together, since + binds tighter than ?: and
    // would otherwise join the path to the comparison.
    std::string s = m.path + (m.kind == MemberKind::folder ? " folder"
                              : m.kind == MemberKind::file ? " file"
                                                           : " other");
    // This tests whether a size is present, not whether it is zero, so a folder with a known size
    // of 0 gives "ART folder 0". A member without a size gets no number.
    if (m.size) s += " " + std::to_string(*m.size);
    if (m.encrypted) s += " encrypted";
    return s;
}

// Keeps the order of the listing. ElementsAreArray compares position by position, so the tables
// check the order of members as well as their content.
std::vector<std::string> lines(const ArchiveListing& listing) {
    std::vector<std::string> out;
    for (const auto& m : listing.members)
        out.push_back(line(m));
    return out;
}

// Takes its own copy, so the caller's pack stays whole. `keep` must not exceed the size, or resize
// would pad with zeros. With 150 on the pack of ONE.ANS and TWO.ANS, the first member takes 30 + 7
// + 18 = 55 bytes and the second header 37, so the data of TWO.ANS starts at 92 and 58 of its
// 5,000 bytes remain.
Bytes cut(Bytes b, std::size_t keep) {
    b.resize(keep);
    return b;
}

// A ZIP whose member unpacks to about 1 GiB of zeros while its headers claim 1,000 bytes.
Bytes zip_bomb(std::uint64_t claimed) {
    // kGiBRepeats is 4,161,790, so the block unpacks to 1 + 258 * 4,161,790 = 1,073,741,821 zeros,
    // which still fits the 32-bit size field of a ZIP header.
    BitWriter w;
    zeros_block(w, kGiBRepeats, true);
    ZipMember m;
    m.name = "BOMB.ANS";
    m.method = 8;
    // `data` stays empty, so zip_archive writes the CRC of no bytes, and the size comes from
    // claimed_size alone. The reads of this member expect the size limit to stop them, so the CRC
    // does not decide the result.
    m.payload = w.take();
    m.claimed_size = claimed;
    return zip_archive({zip_member("FIRST.ANS", 0, kArt), m});
}

// Goes through libarchive's writer because zip_archive does no encrypting. Only the data is
// hidden: the listing case still expects names and sizes, while the read case, which gives no
// passphrase, expects the encrypted fault.
Bytes encrypted_zip() {
    return write_pack({"zip", nullptr, "zip:encryption=zipcrypt", "secret"},
                      {{"SECRET.ANS", kArt}, {"OTHER.ANS", kArt}});
}

// `members` is compared even when `fault` is set, so a case for a broken pack states how much of
// the listing must survive.
struct ListCase {
    const char* name;
    Bytes pack;
    std::vector<std::string> members;
    ArchiveFault fault;
    std::string reason = "";
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// The instantiation prefix makes this suite "Packs/Listing", which keeps it apart from the plain
// TEST(Listing, ...) further down.
class Listing : public ::testing::TestWithParam<ListCase> {};

TEST_P(Listing, GivesTheMembersAndTheNotice) {
    const auto& c = GetParam();
    const ArchiveListing listing = ArchiveReader::bytes(c.pack).list();
    EXPECT_THAT(lines(listing), ElementsAreArray(c.members));
    // The reason is streamed so that an unexpected fault shows its cause beside the enum value.
    EXPECT_EQ(listing.error.fault, c.fault) << listing.error.reason;
    EXPECT_EQ(listing.error.reason, c.reason);
}

// Built from kArt and kLonger during static initialization, which runs from top to bottom within a
// file, so both must stay defined above it.
const std::vector<PackEntry> kTree = {
    {"ART", "", true}, {"ART/LOGO.ANS", kArt}, {"ART/SUB/DEEP.ANS", kLonger}, {"FILE_ID.DIZ", "A pack\r\n"}};
// In the order of kTree, which the ZIP and tar cases must keep. The folder is expected without a
// trailing slash.
const std::vector<std::string> kTreeLines = {"ART folder 0", "ART/LOGO.ANS file 18", "ART/SUB/DEEP.ANS file 5000",
                                             "FILE_ID.DIZ file 8"};

// Some literals here are spelled with care. In "\xA4\x41\xB0.ANS" the letter A is written \x41,
// because a plain A would be taken as one more hex digit of \xA4. The ARJ sample contains zero
// bytes, so its length of 8 is passed; otherwise the string would end at the first zero. The empty
// ZIP is a 22-byte end record and a valid pack with no members, unlike the empty file. The last
// argument turns case names into test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Packs, Listing,
    ::testing::Values(
        ListCase{"zip_stored", write_pack({"zip", nullptr, "zip:compression=store"}, kTree), kTreeLines,
                 ArchiveFault::none},
        ListCase{"zip_deflate", write_pack({"zip", nullptr, "zip:compression=deflate"}, kTree), kTreeLines,
                 ArchiveFault::none},
        ListCase{"zip_methods",
                 zip_archive({zip_member("STORED.ANS", 0, kArt), zip_member("DEFLATE.ANS", 8, kLonger),
                              zip_member("BZIP2.ANS", 12, kLonger), zip_member("LZMA.ANS", 14, kLonger),
                              zip_member("XZ.ANS", 95, kLonger)}),
                 {"STORED.ANS file 18", "DEFLATE.ANS file 5000", "BZIP2.ANS file 5000", "LZMA.ANS file 5000",
                  "XZ.ANS file 5000"},
                 ArchiveFault::none},
        // libarchive's 7z writer puts folders last.
        ListCase{"seven_zip", write_pack({"7zip"}, kTree),
                 {"ART/LOGO.ANS file 18", "ART/SUB/DEEP.ANS file 5000", "FILE_ID.DIZ file 8", "ART folder 0"},
                 ArchiveFault::none},
        ListCase{"tar", write_pack({"ustar"}, kTree), kTreeLines, ArchiveFault::none},
        ListCase{"tar_gz", write_pack({"pax", "gzip"}, kTree), kTreeLines, ArchiveFault::none},
        ListCase{"tar_xz", write_pack({"pax", "xz"}, kTree), kTreeLines, ArchiveFault::none},
        ListCase{"lha", lha_archive({{"LOGO.ANS", kArt}, {"ART\\DEEP.ANS", kLonger}}),
                 {"LOGO.ANS file 18", "ART/DEEP.ANS file 5000"}, ArchiveFault::none},
        ListCase{"rar", rar_archive({{"LOGO.ANS", kArt}, {"ART\\DEEP.ANS", kLonger}}),
                 {"LOGO.ANS file 18", "ART/DEEP.ANS file 5000"}, ArchiveFault::none},
        // "é" and "ñ" as CP437 bytes, unmarked; a marked UTF-8 name beside them.
        ListCase{"zip_cp437_names",
                 zip_archive({zip_member("CAF\x82.ANS", 0, kArt), zip_member("\xA4\x41\xB0.ANS", 0, kArt),
                              [] {
                                  ZipMember m = zip_member("CAFÉ.ANS", 0, kArt);
                                  // Bit 11 declares the name to be UTF-8. The two names before it
                                  // lack the bit and are expected to be decoded as CP437.
                                  m.flags |= 1 << 11;
                                  return m;
                              }()}),
                 {"CAFé.ANS file 18", "ñA░.ANS file 18", "CAFÉ.ANS file 18"}, ArchiveFault::none},
        ListCase{"lha_cp437_name", lha_archive({{"CAF\x82.ANS", kArt}}), {"CAFé.ANS file 18"}, ArchiveFault::none},
        ListCase{"rar_cp437_name", rar_archive({{"CAF\x82.ANS", kArt}}), {"CAFé.ANS file 18"}, ArchiveFault::none},
        ListCase{"seven_zip_unicode_name", write_pack({"7zip"}, {{"CAFÉ.ANS", kArt}}), {"CAFÉ.ANS file 18"},
                 ArchiveFault::none},
        ListCase{"encrypted", encrypted_zip(), {"SECRET.ANS file 18 encrypted", "OTHER.ANS file 18 encrypted"},
                 ArchiveFault::none},
        // Cut inside the second member's data: the central directory is gone,
        // so the members are read from their own headers until the cut.
        ListCase{"zip_truncated",
                 cut(zip_archive({zip_member("ONE.ANS", 0, kArt), zip_member("TWO.ANS", 0, kLonger)}), 150),
                 {"ONE.ANS file 18", "TWO.ANS file 5000"}, ArchiveFault::truncated, "an archive cut short"},
        // A 7z keeps its listing at its end, and libarchive calls a cut one malformed.
        ListCase{"seven_zip_truncated",
                 [] {
                     // The length of the pack is known only once it is written, hence the lambda:
                     // it needs the same bytes both to measure and to cut.
                     const Bytes b = write_pack({"7zip"}, kTree);
                     return cut(b, b.size() - 20);
                 }(),
                 {}, ArchiveFault::damaged, "a damaged archive (Malformed 7-Zip archive)"},
        ListCase{"bomb_lists_its_claim", zip_bomb(1000), {"FIRST.ANS file 18", "BOMB.ANS file 1000"},
                 ArchiveFault::none},
        ListCase{"empty_zip", zip_archive({}), {}, ArchiveFault::none},
        ListCase{"not_an_archive", bytes_of(kArt), {}, ArchiveFault::not_an_archive, "not an archive"},
        ListCase{"empty_file", Bytes{}, {}, ArchiveFault::not_an_archive, "not an archive"},
        ListCase{"arj", bytes_of(std::string("\x60\xEA\x26\x00\x1E\x06\x01\x00", 8)), {}, ArchiveFault::not_an_archive,
                 "an ARJ pack, a format this reader lacks"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    Bytes pack;
    std::string member;
    std::string bytes; // expected when there is no fault
    ArchiveFault fault;
    std::string reason = "";
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class MemberReads : public ::testing::TestWithParam<ReadCase> {};

// Looks the member up by name under the default size limit, the 16 MiB that the bomb cases name in
// their reasons.
TEST_P(MemberReads, GiveTheBytesOrTheFault) {
    const auto& c = GetParam();
    const MemberRead read = ArchiveReader::bytes(c.pack).read(c.member);
    EXPECT_EQ(read.error.fault, c.fault) << read.error.reason;
    // A fault must come with no bytes at all, not with the part unpacked before it: truncated_data
    // still has 58 bytes of TWO.ANS in the pack and expects none.
    EXPECT_EQ(text_of(read.bytes), c.fault == ArchiveFault::none ? c.bytes : "");
    EXPECT_EQ(read.error.reason, c.reason);
}

Bytes methods_zip() {
    // zip_member has no packer for methods 1, 6, 2 and 9 and stores the plain bytes under those
    // numbers. That is enough here, as the cases expect a refusal that names the method, not an
    // attempt to unpack.
    ZipMember shrunk = zip_member("SHRUNK.ANS", 1, kArt);
    ZipMember imploded = zip_member("IMPLODED.ANS", 6, kArt);
    ZipMember reduced = zip_member("REDUCED.ANS", 2, kArt);
    ZipMember deflate64 = zip_member("DEFLAT64.ANS", 9, kArt);
    ZipMember bad_crc = zip_member("BADCRC.ANS", 0, kArt);
    // The payload was already made from kArt, so replacing `data` changes only what zip_archive
    // derives from it, the CRC and the size. Cutting the text to 18 bytes keeps the size right and
    // leaves the CRC as the one mismatch.
    bad_crc.data = "something else, same length!";
    bad_crc.data.resize(kArt.size());
    // DEFLATE.ANS must stay second, since a later test takes it as members[1]. DIR/IN.ANS comes
    // last, so reading it also shows that the unsupported and damaged members before it do not end
    // the search.
    return zip_archive({zip_member("STORED.ANS", 0, kArt), zip_member("DEFLATE.ANS", 8, kLonger),
                        zip_member("BZIP2.ANS", 12, kLonger), zip_member("LZMA.ANS", 14, kLonger),
                        zip_member("XZ.ANS", 95, kLonger), shrunk, imploded, reduced, deflate64, bad_crc,
                        zip_member("DIR/", 0, ""), zip_member("DIR/IN.ANS", 0, kArt)});
}

// Names are asked for in the form the listing gives: with forward slashes where LHA and RAR store
// backslashes, in Unicode where the pack holds CP437, and without the slash for the folder stored
// as "DIR/". A claim of 1,000 bytes is under 16 MiB and passes a check of the header, so only
// counting the unpacked bytes can stop that bomb.
INSTANTIATE_TEST_SUITE_P(
    Members, MemberReads,
    ::testing::Values(
        ReadCase{"stored", methods_zip(), "STORED.ANS", kArt, ArchiveFault::none},
        ReadCase{"deflate", methods_zip(), "DEFLATE.ANS", kLonger, ArchiveFault::none},
        ReadCase{"bzip2", methods_zip(), "BZIP2.ANS", kLonger, ArchiveFault::none},
        ReadCase{"lzma", methods_zip(), "LZMA.ANS", kLonger, ArchiveFault::none},
        ReadCase{"xz", methods_zip(), "XZ.ANS", kLonger, ArchiveFault::none},
        // The methods of the first PKZIP versions, and Deflate64, are not in libarchive.
        ReadCase{"shrink", methods_zip(), "SHRUNK.ANS", "", ArchiveFault::unsupported_method,
                 "a compression method this reader lacks (shrinking)"},
        ReadCase{"implode", methods_zip(), "IMPLODED.ANS", "", ArchiveFault::unsupported_method,
                 "a compression method this reader lacks (imploded)"},
        ReadCase{"reduce", methods_zip(), "REDUCED.ANS", "", ArchiveFault::unsupported_method,
                 "a compression method this reader lacks (reduced-1)"},
        ReadCase{"deflate64", methods_zip(), "DEFLAT64.ANS", "", ArchiveFault::unsupported_method,
                 "a compression method this reader lacks (deflation-64-bit)"},
        ReadCase{"bad_crc", methods_zip(), "BADCRC.ANS", "", ArchiveFault::damaged,
                 "a damaged member (ZIP bad CRC: 0xfe6a7bf1 should be 0xf5f7b7eb)"},
        ReadCase{"in_a_folder", methods_zip(), "DIR/IN.ANS", kArt, ArchiveFault::none},
        ReadCase{"any_case", methods_zip(), "dir/in.ans", kArt, ArchiveFault::none},
        ReadCase{"a_folder", methods_zip(), "DIR", "", ArchiveFault::not_a_file, "not a file"},
        ReadCase{"missing", methods_zip(), "NONE.ANS", "", ArchiveFault::no_such_member, "no such member"},
        ReadCase{"seven_zip", write_pack({"7zip"}, kTree), "ART/SUB/DEEP.ANS", kLonger, ArchiveFault::none},
        ReadCase{"tar_gz", write_pack({"pax", "gzip"}, kTree), "FILE_ID.DIZ", "A pack\r\n", ArchiveFault::none},
        ReadCase{"lha", lha_archive({{"LOGO.ANS", kArt}, {"ART\\DEEP.ANS", kLonger}}), "ART/DEEP.ANS", kLonger,
                 ArchiveFault::none},
        ReadCase{"rar", rar_archive({{"LOGO.ANS", kArt}, {"ART\\DEEP.ANS", kLonger}}), "ART/DEEP.ANS", kLonger,
                 ArchiveFault::none},
        ReadCase{"cp437_name", zip_archive({zip_member("CAF\x82.ANS", 0, kArt)}), "CAFé.ANS", kArt, ArchiveFault::none},
        ReadCase{"encrypted", encrypted_zip(), "SECRET.ANS", "", ArchiveFault::encrypted, "an encrypted member"},
        ReadCase{"truncated_data",
                 cut(zip_archive({zip_member("ONE.ANS", 0, kArt), zip_member("TWO.ANS", 0, kLonger)}), 150), "TWO.ANS",
                 "", ArchiveFault::truncated, "an archive cut short"},
        ReadCase{"before_the_bomb", zip_bomb(1000), "FIRST.ANS", kArt, ArchiveFault::none},
        // Claiming 1,000 bytes, it is stopped at the limit, not at its end.
        ReadCase{"bomb_claiming_little", zip_bomb(1000), "BOMB.ANS", "", ArchiveFault::over_limit,
                 "a member larger than 16 MiB"},
        // Claiming its size, it is refused before any unpacking.
        ReadCase{"bomb_claiming_its_size", zip_bomb(1 + 258 * kGiBRepeats), "BOMB.ANS", "", ArchiveFault::over_limit,
                 "a member larger than 16 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemberRead, StopsAtTheLimitAskedForAndHeadTakesTheFirstBytes) {
    const ArchiveReader pack = ArchiveReader::bytes(methods_zip());
    // The limit is inclusive: DEFLATE.ANS has 5,000 bytes, so 4,999 refuses it and 5,000 returns
    // it whole.
    EXPECT_EQ(pack.read("DEFLATE.ANS", 4999).error.fault, ArchiveFault::over_limit);
    EXPECT_EQ(pack.read("DEFLATE.ANS", 4999).error.reason, "a member larger than 4999 bytes");
    EXPECT_EQ(pack.read("DEFLATE.ANS", 5000).bytes.size(), 5000u);
    const ArchiveListing listing = pack.list();
    // For head the count is a length to take, not a limit to enforce: 10 of 5,000 bytes come back
    // without an over_limit fault.
    const MemberRead head = pack.head(listing.members[1], 10);
    EXPECT_EQ(text_of(head.bytes), kLonger.substr(0, 10));
    EXPECT_FALSE(head.error);
}

TEST(MemberRead, EachWantedMemberInOnePassWithItsOwnFault) {
    const ArchiveReader pack = ArchiveReader::bytes(zip_archive(
        {zip_member("ONE.ANS", 0, kArt), zip_member("SKIP.ANS", 8, kLonger), zip_member("TWO.ANS", 8, kLonger)}));
    std::vector<std::string> got;
    // The first callback chooses and the second receives. SKIP.ANS would also exceed the limit of
    // 100, but as it was not chosen it must be absent from the results rather than reported as a
    // fault. The fault of TWO.ANS reaches its own call and leaves the 18 bytes of ONE.ANS
    // untouched.
    pack.read_each([](const ArchiveMember& m) { return m.path != "SKIP.ANS"; },
                   [&](const ArchiveMember& m, MemberRead read) {
                       got.push_back(m.path + " " +
                                     (read.error ? read.error.reason : std::to_string(read.bytes.size())));
                   },
                   100);
    EXPECT_EQ(got, (std::vector<std::string>{"ONE.ANS 18", "TWO.ANS a member larger than 100 bytes"}));
}

TEST(Listing, GivesTheTimesOfTheMembers) {
    struct Case {
        const char* name;
        Bytes pack;
        std::int64_t modified;
    };
    // The packs made by hand carry a DOS date and time, which has no time zone, so their expected
    // value goes through mktime in the zone of the machine. The packs from libarchive's writers
    // carry the default mtime of PackEntry, 760,000,000 seconds.
    const Case cases[] = {
        {"zip_dos_time", zip_archive({zip_member("LOGO.ANS", 0, kArt)}), dos_time_seconds()},
        {"zip_written", write_pack({"zip"}, {{"LOGO.ANS", kArt}}), 760'000'000},
        {"seven_zip", write_pack({"7zip"}, {{"LOGO.ANS", kArt}}), 760'000'000},
        {"tar", write_pack({"ustar"}, {{"LOGO.ANS", kArt}}), 760'000'000},
        {"lha", lha_archive({{"LOGO.ANS", kArt}}), dos_time_seconds()},
        {"rar", rar_archive({{"LOGO.ANS", kArt}}), dos_time_seconds()},
    };
    for (const auto& c : cases) {
        const ArchiveListing listing = ArchiveReader::bytes(c.pack).list();
        // Must be an ASSERT, as members[0] is read next. It leaves the whole test, so the cases
        // after a failing one are not run.
        ASSERT_EQ(listing.members.size(), 1u) << c.name;
        EXPECT_EQ(listing.members[0].modified, c.modified) << c.name;
    }
}

TEST(MemberRead, ByListingEntryFindsThatEntryEvenWhenANameRepeats) {
    const ArchiveReader pack =
        ArchiveReader::bytes(zip_archive({zip_member("SAME.ANS", 0, "first"), zip_member("SAME.ANS", 0, "second")}));
    const ArchiveListing listing = pack.list();
    ASSERT_EQ(listing.members.size(), 2u);
    // The entry from the listing selects the second of two equal names, while a lookup by name
    // alone gives the first.
    EXPECT_EQ(text_of(pack.read(listing.members[1]).bytes), "second");
    EXPECT_EQ(text_of(pack.read("SAME.ANS").bytes), "first");
}

// A tar.gz whose first member is 300 MiB of zeros (in a stream of under
// 300 KB): listing or reading past it unpacks at most the work limit.
Bytes deep_tar_gz() {
    // Whole copies of 258 bytes fall a little short of 300 MiB: 314,572,800 / 258 gives 1,219,274
    // copies, so there are 314,572,693 zeros. The tar header must state exactly this count, or the
    // reader would look for AFTER.ANS at the wrong place.
    constexpr std::uint64_t repeats = (std::uint64_t{300} << 20) / 258;
    const std::uint64_t zeros = 1 + 258 * repeats;
    BitWriter w;
    stored_block(w, tar_header("BIG.BIN", zeros), false);
    zeros_block(w, repeats, false);
    // Tar data is padded to blocks of 512 bytes, here with 107 zeros. The outer % 512 gives 0
    // instead of a full extra block when the size is already a multiple.
    std::string rest(static_cast<std::size_t>((512 - zeros % 512) % 512), '\0');
    // The 18 bytes of art are padded to a block as well, and the further 1,024 zeros are the two
    // empty blocks that end a tar.
    rest += tar_header("AFTER.ANS", kArt.size()) + kArt + std::string(512 - kArt.size() + 1024, '\0');
    // Only this block is marked as last; a mark on an earlier one would end the deflate stream
    // before AFTER.ANS.
    stored_block(w, rest, true);
    Bytes gz = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
    append(gz, w.take());
    put32(gz, 0); // the CRC is never reached
    put32(gz, 0);
    return gz;
}

TEST(WorkLimit, BoundsWhatIsUnpackedOnTheWay) {
    const ArchiveReader pack = ArchiveReader::bytes(deep_tar_gz());
    const ArchiveListing listing = pack.list();
    // The header of BIG.BIN comes before its data, so the member is listed before the limit is
    // met. Finding the next header means unpacking about 300 MiB, more than the 256 MiB allowed,
    // so AFTER.ANS is missing.
    EXPECT_THAT(lines(listing), ElementsAreArray({"BIG.BIN file " + std::to_string(1 + 258 * ((300u << 20) / 258))}));
    EXPECT_EQ(listing.error.fault, ArchiveFault::too_much_work);
    EXPECT_EQ(listing.error.reason, "more than 256 MiB to unpack on the way");
    // AFTER.ANS has only 18 bytes and is far below the size limit for a member; what counts here
    // is the work of getting to it.
    EXPECT_EQ(pack.read("AFTER.ANS").error.fault, ArchiveFault::too_much_work);
}

TEST(PackFiles, AreReadLikeBytesAndOtherThingsAreUnreadable) {
    const vok::testing::ScratchDir dir;
    const auto file = [&](const char* name, const Bytes& b) { return dir.file(name, text_of(b)); };
    const Bytes pack = write_pack({"zip"}, kTree);
    const ArchiveReader from_file = ArchiveReader::file(file("PACK.ZIP", pack));
    EXPECT_THAT(lines(from_file.list()), ElementsAreArray(kTreeLines));
    EXPECT_EQ(text_of(from_file.read("ART/LOGO.ANS").bytes), kArt);
    EXPECT_EQ(ArchiveReader::file(file("TRUNC.ZIP", cut(pack, 100))).list().error.fault, ArchiveFault::truncated);

    // Making a reader for a missing path does not fail by itself; the fault appears in the
    // listing, with the errno value and the system's text for it.
    const ArchiveListing missing = ArchiveReader::file(dir / "NONE.ZIP").list();
    EXPECT_EQ(missing.error.fault, ArchiveFault::unreadable);
    EXPECT_EQ(missing.error.error_number, ENOENT);
    EXPECT_EQ(missing.error.reason, "No such file or directory");
    EXPECT_EQ(ArchiveReader::file(dir.path().string()).list().error.error_number, EISDIR);
    // A FIFO is refused at once, not waited on for a writer.
    const std::string fifo = dir / "FIFO.ZIP";
    // Must be an ASSERT: if the FIFO were not created, the path would be missing, which is
    // unreadable too, and the check below would pass without testing a FIFO.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ArchiveReader::file(fifo).list().error.fault, ArchiveFault::unreadable);
}

} // namespace
} // namespace vok
