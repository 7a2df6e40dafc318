// Telling packs from art by first bytes and name, splitting a path at its
// first pack, following paths through packs in packs on disk (the member's
// bytes equal the same file outside the pack), and a listing seen as
// folders with its description.
#include "archive/pack_listing.h"
#include "archive/pack_path.h"
#include "archive/pack_signature.h"

#include "pack_fixtures.h"
#include "scratch_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace vok {
namespace {

using namespace vok::test;
using ::testing::ElementsAreArray;

struct KindCase {
    const char* name;
    // Held as std::string because some signatures contain zero bytes. A bare literal is cut at its
    // first zero, so \x1F\x8B\x08\x00 arrives as three bytes; a row that needs its zeros passes
    // the length itself, such as 7 for the first RAR form.
    std::string head;
    PackKind kind;
};

TEST(PackKindOf, FirstBytesAndName) {
    // The tar magic sits 257 bytes into the file, so the head is 257 zeros and then five letters.
    // 257 + 5 = 262, so the head ends with the magic.
    std::string tar(262, '\0');
    tar.replace(257, 5, "ustar");
    // The XZ signature is written as two adjoining literals because a hex escape takes in whatever
    // hex digits follow it: joined up, the 7 of 7zXZ would become part of \xFD.
    const KindCase cases[] = {
        {"PACK.ZIP", "PK\x03\x04rest", PackKind::zip},
        {"pack.zip", std::string("PK\x05\x06\0\0", 6), PackKind::zip},
        {"LOGO.ANS", "PK\x03\x04", PackKind::zip}, // a long signature needs no extension
        {"PACK.RAR", std::string("Rar!\x1A\x07\x00", 7), PackKind::rar},
        {"PACK.RAR", std::string("Rar!\x1A\x07\x01\x00", 8), PackKind::rar},
        {"PACK.7Z", "7z\xBC\xAF\x27\x1C", PackKind::seven_zip},
        {"PACK.CAB", std::string("MSCF\0\0\0\0", 8), PackKind::cab},
        {"PACK.TAR", tar, PackKind::tar},
        {"ART.TGZ", "\x1F\x8B\x08\x00", PackKind::compressed_tar},
        {"art.tar.bz2", "BZh91AY&SY", PackKind::compressed_tar},
        {"ART.TXZ",
         std::string("\xFD"
                     "7zXZ\0",
                     6),
         PackKind::compressed_tar},
        {"PACK.LZH", "\x1F\x2A-lh5-", PackKind::lha},
        {"pack.lha", "\x1F\x2A-lz4-", PackKind::lha},
        {"PACK.ARJ", "\x60\xEA\x26\x00", PackKind::arj},
        // Short signatures without a pack's extension are art that happens to start so.
        {"LOGO.BIN", "\x1F\x8B\x08\x00", PackKind::none},
        {"LOGO.BIN", "BZh91AY&SY", PackKind::none},
        {"LOGO.BIN", "\x1F\x2A-lh5-", PackKind::none},
        {"LOGO.BIN", "\x60\xEA", PackKind::none},
        {"NOT.LZH", "\x1F\x2A-lh9-", PackKind::none},
        {"ART.GZ", "\x1F\x8B\x08\x00", PackKind::none}, // one compressed file, not a pack
        // A pack's name on art, cut signatures and short files.
        {"FAKE.ZIP", "\x1B[0mHELLO", PackKind::none},
        {"PACK.ZIP", "PK\x03", PackKind::none},
        {"PACK.ZIP", "", PackKind::none},
        {".zip", "\x1F\x8B\x08\x00", PackKind::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pack_kind(bytes_of(c.head), c.name), c.kind) << c.name << " " << c.head;
}

TEST(SplitAtPack, TheFirstPrefixThatIsAPack) {
    // std::less<> lets the set be searched with a string_view, which the default comparator would
    // not accept. The nested ART/A.ZIP/B.ZIP is listed too, so a search for the longest match
    // would give a different split and fail.
    const std::set<std::string, std::less<>> packs = {"ART/A.ZIP", "ART/A.ZIP/B.ZIP", "/abs/P.ZIP", "X.ZIP"};
    // The probe answers from the set alone, so no file of these names has to exist.
    const auto probe = [&](std::string_view prefix) { return packs.contains(prefix); };
    struct Case {
        const char* path;
        std::optional<PackSplit> split;
    };
    // A cut falls at a slash, and that slash belongs to neither half: ART/A.ZIP/DIR/M.ANS gives
    // ART/A.ZIP and DIR/M.ANS. ART/A.ZIPX begins with the letters of a known pack but is another
    // name, so it gives nothing.
    const Case cases[] = {
        {"ART/A.ZIP", PackSplit{"ART/A.ZIP", ""}},
        {"ART/A.ZIP/", PackSplit{"ART/A.ZIP", ""}},
        {"ART/A.ZIP/DIR/M.ANS", PackSplit{"ART/A.ZIP", "DIR/M.ANS"}},
        {"ART/A.ZIP/B.ZIP/M.ANS", PackSplit{"ART/A.ZIP", "B.ZIP/M.ANS"}}, // the first pack, not the last
        {"/abs/P.ZIP/M.ANS", PackSplit{"/abs/P.ZIP", "M.ANS"}},
        {"X.ZIP/M.ANS", PackSplit{"X.ZIP", "M.ANS"}},
        {"ART//A.ZIP/M.ANS", std::nullopt}, // prefixes as written: "ART//A.ZIP" is no pack here
        {"ART/A.ZIPX/M.ANS", std::nullopt},
        {"ART/M.ANS", std::nullopt},
        {"", std::nullopt},
        {"/", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = split_at_pack(c.path, probe);
        // This has to be an ASSERT: the lines below read c.split whenever got has a value, which
        // is valid just when both agree.
        ASSERT_EQ(got.has_value(), c.split.has_value()) << c.path;
        if (got) {
            EXPECT_EQ(got->pack, c.split->pack) << c.path;
            EXPECT_EQ(got->rest, c.split->rest) << c.path;
        }
    }
}

const std::string kLogo = "\x1B[1;31mLOGO\x1B[0m\r\n";
// Five bytes of colour, 3000 blocks and CR LF make 3007 bytes against the 17 of kLogo, so a read
// cut short or taken from the wrong pack cannot pass for it.
const std::string kDeep = "\x1B[44m" + std::string(3000, '\xDB') + "\r\n";

// GoogleTest builds a new fixture object for each test, so each one gets its own scratch directory
// and packs, and nothing a test does there reaches the next.
class PacksOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The inner pack is finished first because its bytes become the content of the member
        // INNER.7Z in the outer one. It has another format than the outer pack, so following a
        // path into it changes format on the way.
        const Bytes inner = write_pack({"7zip"}, {{"DEEP.ANS", kDeep}, {"file_id.diz", "Inner pack"}});
        std::vector<PackEntry> outer = {{"LOGO.ANS", kLogo}, {"DIR/LOGO.ANS", kLogo}, {"INNER.7Z", text_of(inner)}};
        dir_.file("PACK.ZIP", text_of(write_pack({"zip"}, outer)));
        std::filesystem::create_directory(dir_.path() / "FOLDER.ZIP");
        dir_.file("FOLDER.ZIP/LOGO.ANS", kLogo);
        dir_.file("LOGO.ANS", kLogo);
        // A ZIP keeps its directory at the end, so the first 40 bytes have a good signature but no
        // directory. The file still counts as a pack, and the damage shows when it is listed.
        dir_.file("BROKEN.ZIP", text_of(write_pack({"zip"}, outer)).substr(0, 40));
    }
    std::string at(const std::string& rest) const { return dir_ / rest; }
    const vok::testing::ScratchDir dir_;
};

TEST_F(PacksOnDisk, PathsLeadThroughPacksToMembersFoldersAndPacks) {
    struct Case {
        const char* path;
        const char* member;      // in the innermost pack
        const char* first_entry; // of the innermost pack's root, to tell which pack it is
        ArchiveFault fault;
    };
    // A path that names a pack inside a pack enters it: PACK.ZIP/INNER.7Z has an empty member and
    // the inner root, while inner.7z shows that case is ignored. A member that is not there still
    // gives a target without a fault, and a broken pack gives one that carries its fault.
    const Case cases[] = {
        {"PACK.ZIP", "", "LOGO.ANS", ArchiveFault::none},
        {"PACK.ZIP/", "", "LOGO.ANS", ArchiveFault::none},
        {"PACK.ZIP/DIR", "DIR", "LOGO.ANS", ArchiveFault::none},
        {"PACK.ZIP/DIR//LOGO.ANS", "DIR/LOGO.ANS", "LOGO.ANS", ArchiveFault::none},
        {"PACK.ZIP/INNER.7Z", "", "DEEP.ANS", ArchiveFault::none},
        {"PACK.ZIP/inner.7z/DEEP.ANS", "DEEP.ANS", "DEEP.ANS", ArchiveFault::none},
        {"PACK.ZIP/NONE.ANS", "NONE.ANS", "LOGO.ANS", ArchiveFault::none},
        {"BROKEN.ZIP/LOGO.ANS", "LOGO.ANS", "", ArchiveFault::truncated},
    };
    for (const auto& c : cases) {
        const auto target = follow_pack_path(at(c.path));
        ASSERT_TRUE(target) << c.path;
        EXPECT_EQ(target->member, c.member) << c.path;
        EXPECT_EQ(target->error.fault, c.fault) << c.path << ": " << target->error.reason;
        const auto root = folder_entries(target->listing, "");
        // The root of a pack that could not be listed is empty, which the broken pack expects as
        // an empty string; front() must not be called on it.
        EXPECT_EQ(root.empty() ? "" : root.front().path, c.first_entry) << c.path;
    }
    // A folder named like a pack is a folder, and art is art.
    EXPECT_FALSE(follow_pack_path(at("FOLDER.ZIP/LOGO.ANS")));
    EXPECT_FALSE(follow_pack_path(at("LOGO.ANS")));
    // A file that does not exist gives no target at all, unlike the broken pack above, which gives
    // a target with an error.
    EXPECT_FALSE(follow_pack_path(at("MISSING.ZIP/LOGO.ANS")));
    EXPECT_TRUE(is_pack_file(at("PACK.ZIP")));
    EXPECT_FALSE(is_pack_file(at("FOLDER.ZIP")));
}

TEST_F(PacksOnDisk, AMemberReadsByteForByteAsTheSameFileOutside) {
    for (const char* path : {"PACK.ZIP/LOGO.ANS", "PACK.ZIP/DIR/LOGO.ANS", "PACK.ZIP/INNER.7Z/DEEP.ANS"}) {
        const auto target = follow_pack_path(at(path));
        ASSERT_TRUE(target);
        // The target's pack is the innermost one and its member is relative to that: for the third
        // path it reads DEEP.ANS from INNER.7Z, not from PACK.ZIP.
        const MemberRead read = target->pack.read(target->member);
        EXPECT_FALSE(read.error) << read.error.reason;
        const std::string expected = std::string(path).ends_with("DEEP.ANS") ? kDeep : kLogo;
        EXPECT_EQ(text_of(read.bytes), expected) << path;
    }
    // Binary mode matters: where text mode translates line ends, CR LF would shrink to LF and the
    // comparison would fail for a correct member.
    std::ifstream outside(dir_ / "LOGO.ANS", std::ios::binary);
    const std::string outside_bytes{std::istreambuf_iterator<char>(outside), {}};
    const auto target = follow_pack_path(at("PACK.ZIP/LOGO.ANS"));
    EXPECT_EQ(text_of(target->pack.read(target->member).bytes), outside_bytes);
}

TEST(FolderEntries, OneLevelWithFoldersMadeUpFromPaths) {
    ArchiveListing listing;
    const auto add = [&](std::string path, MemberKind kind) {
        ArchiveMember m;
        m.path = std::move(path);
        m.kind = kind;
        // Taken before the push, so the index equals the member's position: 0 for the first
        // README.TXT, 5 for MORE.ANS.
        m.index = listing.members.size();
        listing.members.push_back(m);
    };
    add("README.TXT", MemberKind::file);
    add("ART/SUB/DEEP.ANS", MemberKind::file); // ART and ART/SUB have no entries of their own
    add("ART/LOGO.ANS", MemberKind::file);
    add("EMPTY", MemberKind::folder);
    add("README.TXT", MemberKind::file); // listed twice
    add("ART/SUB/MORE.ANS", MemberKind::file);
    // Packs name, kind and index into one string, so a single comparison checks all three along
    // with the order: a folder ART with index 1 becomes "ART/@1".
    const auto names = [&](std::string_view folder) {
        std::vector<std::string> out;
        for (const auto& m : folder_entries(listing, folder))
            out.push_back(std::string(member_name(m.path)) + (m.kind == MemberKind::folder ? "/" : "") + "@" +
                          std::to_string(m.index));
        return out;
    };
    // Entries come in order of first appearance, and a folder without an entry of its own takes
    // the index of the first member below it. ART is therefore 1, from ART/SUB/DEEP.ANS, and the
    // second README.TXT at index 4 adds nothing.
    EXPECT_THAT(names(""), ElementsAreArray({"README.TXT@0", "ART/@1", "EMPTY/@3"}));
    EXPECT_THAT(names("ART"), ElementsAreArray({"SUB/@1", "LOGO.ANS@2"}));
    EXPECT_THAT(names("ART/SUB"), ElementsAreArray({"DEEP.ANS@1", "MORE.ANS@5"}));
    // The element type is spelled out because an empty list gives the compiler nothing to deduce
    // it from.
    EXPECT_THAT(names("EMPTY"), ElementsAreArray<std::string>({}));
    EXPECT_TRUE(is_folder(listing, "ART/SUB"));
    EXPECT_TRUE(is_folder(listing, "EMPTY"));
    EXPECT_TRUE(is_folder(listing, ""));
    // AR is a prefix of ART by letters but not a whole path component, so it must not match.
    EXPECT_FALSE(is_folder(listing, "AR"));
    EXPECT_FALSE(is_folder(listing, "README.TXT"));
}

TEST(PackDescription, TheRootsFileIdDizInAnyCase) {
    struct Case {
        std::vector<PackEntry> entries;
        std::optional<std::string> description;
    };
    // The high bytes, the CR LF pairs and the leading blanks must all come back as they are here:
    // the description is returned as raw bytes, neither converted nor trimmed.
    const std::string diz = "\xDA\xC4 GROUP PACK \xC4\xBF\r\n  june 1994\r\n";
    const Case cases[] = {
        {{{"LOGO.ANS", kLogo}, {"FILE_ID.DIZ", diz}}, diz},
        {{{"file_id.diz", diz}}, diz},
        {{{"File_Id.Diz", diz}}, diz},
        {{{"DIR/FILE_ID.DIZ", diz}, {"LOGO.ANS", kLogo}}, std::nullopt}, // only at the root
        {{{"FILE_ID.DIZ", "", true}}, std::nullopt},                     // a folder so named
        {{{"LOGO.ANS", kLogo}}, std::nullopt},
        {{{"FILE_ID.DIZ", std::string(kLargestDescription + 100, 'x')}},
         std::string(kLargestDescription, 'x')}, // the first part of one too long
    };
    for (const auto& c : cases) {
        // Each case goes through a real ZIP held in memory, so the listing used for the search and
        // the bytes read for the text come from the same reader.
        const ArchiveReader pack = ArchiveReader::bytes(write_pack({"zip"}, c.entries));
        EXPECT_EQ(pack_description(pack, pack.list()), c.description) << c.entries.front().path;
    }
}

} // namespace
} // namespace vok
