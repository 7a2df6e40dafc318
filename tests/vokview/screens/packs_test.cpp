// Packs in the catalogue and the viewer, on packs the tests make: the listing
// of each folder (a pack's root, a folder in it, a pack in it, DOS names,
// the description), the notice of what cannot be opened (an encrypted
// member, a cut pack, a bomb, a file that is no pack), and a member shown from
// memory as the same file on disk is.
#include "../../archive/pack_fixtures.h"
#include "file_catalogue.h"
#include "list_panel.h"
#include "scratch_dir.h"
#include "test_files.h"
#include "testing/memory_platform.h"
#include "viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vok;
using vok::testing::ScratchDir;

namespace {

using test::Bytes;

const std::string kArt = test::art_file("\x1b[1;31mred art\r\n", "Red", "Painter");

std::string text(const Bytes& b) { return {b.begin(), b.end()}; }

std::vector<std::string> view_names(const FileCatalogue& c) {
    std::vector<std::string> names;
    for (int i = 1; i <= c.count(); ++i)
        names.push_back(c.names(i).name);
    return names;
}

int index_of(const FileCatalogue& c, std::string_view name) {
    for (int i = 1; i <= c.count(); ++i)
        if (c.names(i).name == name) return i;
    ADD_FAILURE() << name << " is not listed";
    return 1;
}

// A ZIP of art as the collections hand it out: a description, art stored and
// deflated, a folder, a pack inside, a DOS name without the UTF-8 mark.
Bytes art_pack() {
    const Bytes inner = test::zip_archive({test::zip_member("DEEP.ANS", 8, kArt)});
    test::ZipMember dos = test::zip_member("\x8E"
                                           "RGER.ANS",
                                           0, kArt); // CP437 for a capital A with two dots
    return test::zip_archive({
        test::zip_member("file_id.diz", 0, "The best pack of 1994\r\nten lines of art\r\n"),
        test::zip_member("STORED.ANS", 0, kArt),
        test::zip_member("DEFLATE.ANS", 8, kArt),
        test::zip_member("SUB/IN-SUB.ANS", 8, kArt),
        test::zip_member("INNER.ZIP", 0, text(inner)),
        dos,
        test::zip_member("README.EXE", 0, "MZ"),
    });
}

Bytes bomb() {
    test::BitWriter w;
    test::zeros_block(w, test::kGiBRepeats, true);
    test::ZipMember m;
    m.name = "BOMB.ANS";
    m.method = 8;
    m.payload = w.take();
    m.claimed_size = 1000;
    return test::zip_archive({test::zip_member("FIRST.ANS", 0, kArt), m});
}

TEST(Packs, EachFolderOfAPackListsAsAFolderOnDisk) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file("ART.ZIP", text(art_pack()));
    test::write_file("LOOSE.ANS", kArt);
    FileCatalogue c;
    ASSERT_TRUE(c.scan("*.VOK"));
    EXPECT_EQ(view_names(c), (std::vector<std::string>{"ART.ZIP", "LOOSE.ANS"}));
    EXPECT_EQ(c.description(1), "The best pack of 1994"); // where the pack is listed

    struct Step {
        const char* enter; // an entry's name, or ".." (up)
        std::vector<std::string> listed;
        std::string description; // of the way up: the pack's
    };
    const Step steps[] = {
        {"ART.ZIP",
         {"..", "SUB", "INNER.ZIP", "DEFLATE.ANS", "file_id.diz", "STORED.ANS",
          "\x8E"
          "RGER.ANS"},
         "The best pack of 1994"},
        {"SUB", {"..", "IN-SUB.ANS"}, "The best pack of 1994"},
        {"..",
         {"..", "SUB", "INNER.ZIP", "DEFLATE.ANS", "file_id.diz", "STORED.ANS",
          "\x8E"
          "RGER.ANS"},
         ""},
        {"INNER.ZIP", {"..", "DEEP.ANS"}, ""},
        {"..",
         {"..", "SUB", "INNER.ZIP", "DEFLATE.ANS", "file_id.diz", "STORED.ANS",
          "\x8E"
          "RGER.ANS"},
         ""},
        {"..", {"ART.ZIP", "LOOSE.ANS"}, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.enter);
        std::string notice;
        c.enter(index_of(c, s.enter), &notice);
        EXPECT_EQ(notice, "");
        EXPECT_EQ(view_names(c), s.listed);
        if (!s.description.empty()) {
            EXPECT_EQ(c.description(1), s.description);
        }
    }
    // A member's record is read from its bytes, a pack's member as it is stored.
    c.enter(1);
    const int stored = index_of(c, "STORED.ANS");
    ASSERT_TRUE(c.sauce(stored));
    EXPECT_EQ(c.sauce(stored)->author.substr(0, 7), "Painter");
    const EntryBytes deflated = c.bytes_of(index_of(c, "DEFLATE.ANS"));
    ASSERT_TRUE(deflated.bytes);
    EXPECT_EQ(text(*deflated.bytes), kArt);
    EXPECT_FALSE(c.bytes_of(index_of(c, "SUB")).bytes);
    c.set_search("painter"); // the search reads the members' records
    EXPECT_EQ(view_names(c), (std::vector<std::string>{"..", "SUB", "INNER.ZIP", "DEFLATE.ANS", "STORED.ANS",
                                                       "\x8E"
                                                       "RGER.ANS"}));
}

TEST(Packs, WhatCannotBeOpenedIsNoticedInOneLineAndTheListStays) {
    ScratchDir dir(ScratchDir::entered);
    const Bytes secret = test::write_pack({"zip", nullptr, "zip:encryption=zipcrypt", "secret"},
                                          {{"SECRET.ANS", kArt}, {"OTHER.ANS", kArt}});
    Bytes cut = test::zip_archive({test::zip_member("ONE.ANS", 0, kArt), test::zip_member("TWO.ANS", 0, kArt)});
    cut.resize(150);
    test::write_file("SECRET.ZIP", text(secret));
    test::write_file("CUT.ZIP", text(cut));
    test::write_file("BOMB.ZIP", text(bomb()));
    test::write_file("FAKE.ZIP", "not a pack at all");
    struct Case {
        const char* pack;
        const char* member; // entered after the pack, or nothing
        std::string notice;
        bool entered;
    };
    const Case cases[] = {
        {"FAKE.ZIP", nullptr, "FAKE.ZIP cannot be read: not an archive.", false},
        {"CUT.ZIP", nullptr, "CUT.ZIP is listed only in part: a damaged archive.", true},
        {"SECRET.ZIP", "SECRET.ANS", "SECRET.ANS cannot be read: an encrypted member.", true},
        {"BOMB.ZIP", "BOMB.ANS", "BOMB.ANS cannot be read: ", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pack);
        FileCatalogue c;
        c.scan("*.VOK");
        const int at = index_of(c, k.pack);
        std::string notice;
        c.enter(at, &notice);
        EXPECT_EQ(!c.packs().empty(), k.entered);
        if (k.member == nullptr) {
            EXPECT_EQ(notice, k.notice);
            continue;
        }
        EXPECT_EQ(notice, "");
        const EntryBytes read = c.bytes_of(index_of(c, k.member));
        EXPECT_FALSE(read.bytes);
        EXPECT_EQ(read.notice.substr(0, k.notice.size()), k.notice);
        EXPECT_EQ(read.notice.find('\n'), std::string::npos);
    }
}

TEST(Packs, TheViewerShowsAMemberAsTheSameFileOnDisk) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file("ART.ZIP", text(art_pack()));
    test::write_file("STORED.ANS", kArt);
    std::string from_disk;
    {
        MemoryPlatform platform;
        Console con{platform};
        platform.type("xPP\rk"); // past the pack to the file on disk
        Viewer viewer(con);
        EXPECT_THROW(viewer.run(), KeysExhausted);
        from_disk = platform.stdout_bytes;
    }
    ASSERT_EQ(from_disk, "\x1b[1;31mred art\r\n");
    MemoryPlatform platform;
    Console con{platform};
    platform.type("x\r");      // into the pack
    platform.type("PPPPP\rk"); // .., SUB, INNER.ZIP, DEFLATE.ANS, file_id.diz, STORED.ANS
    Viewer viewer(con);
    EXPECT_THROW(viewer.run(), KeysExhausted);
    EXPECT_EQ(platform.stdout_bytes, from_disk);
    EXPECT_EQ(viewer.panel().selected(), 6);

    // A member that cannot be read leaves the list with its notice.
    ScratchDir other(ScratchDir::entered);
    test::write_file("SECRET.ZIP", text(test::write_pack({"zip", nullptr, "zip:encryption=zipcrypt", "secret"},
                                                         {{"SECRET.ANS", kArt}})));
    MemoryPlatform secret_platform;
    Console secret_con{secret_platform};
    secret_platform.type("x\rP\r");
    Viewer secret_viewer(secret_con);
    EXPECT_THROW(secret_viewer.run(), KeysExhausted);
    EXPECT_EQ(secret_platform.stdout_bytes, "");
    EXPECT_EQ(row_text(secret_con.machine(), kDetailRow, 3, 52), " SECRET.ANS cannot be read: an encrypted member.  ");
    EXPECT_EQ(secret_con.machine().cell(4, kDetailRow).attr, kNoticeAttr);
}

} // namespace
