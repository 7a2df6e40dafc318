// The file catalogue: the entries of the folder the viewer is in that the
// current mask lets through, any number of them: the way up (below the
// folder the mask starts in), the subfolders, then the matching files, each
// part sorted by name without regard to case as the directory search returns
// them. Each entry keeps its whole name as shown (CP437) and the path it is
// opened by, so a long name or a mask with a directory part still reaches the
// right file.
//
// A pack (ZIP, LHA, RAR, 7z, tar...) is listed as a folder of its members,
// entered like one, packs in packs and folders in packs too; its
// FILE_ID.DIZ is its description in the list and at its top. Nothing is
// unpacked to disk: members are read into memory, each up to the picture
// size limit.
//
// A file's SAUCE record is read when it is first asked for (a row drawn, a
// search, a sort) and kept with its entry, so the rows in view cost a read
// each and a folder of thousands lists at once. What is shown is the view: the
// entries that hold the search text in their name, title, author or group,
// in the order of the sort key, the folders always before the files.
#pragma once

#include "archive/archive_reader.h"
#include "sauce.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

inline constexpr std::size_t kMaskLength = 12;
inline constexpr std::string_view kUsualMask = "*.VOK"; // the mask at start, and when an empty one is entered
// Where the usual mask finds nothing, the files of every extension the viewer reads.
inline constexpr std::string_view kArtMasks =
    "*.ANS;*.ASC;*.AVT;*.BIN;*.XB;*.ADF;*.IDF;*.TND;*.PCB;*.ICE;*.NFO;*.DIZ;*.TXT;*.VOK";

enum class EntryKind : std::uint8_t { up, folder, pack, file };

struct CatalogueEntry {
    EntryKind kind = EntryKind::file;
    std::string name; // the whole name, CP437 ('?' for what it lacks)
    std::string path; // on disk the OS spelling it opens by; in a pack the member's path
    bool sauce_read = false;
    std::optional<SauceFields> sauce;    // once read: the record, if the file has one
    std::optional<ArchiveMember> member; // in a pack: the member
    std::string description;             // a pack's: the first line of its FILE_ID.DIZ, once read
    std::string shown;                   // the name as the list's name cell shows it (fit_names)
};

// The width of the list's name cell.
inline constexpr std::size_t kNameCellWidth = 12;

// `name` in at most `width` characters: whole when it fits; else cut before
// its extension (kept when it is at most four characters with its dot) with
// '~' as the mark of the cut.
std::string fit_name(std::string_view name, std::size_t width = kNameCellWidth);
// The names of one listing as their cells show them, told apart: a cut name
// that another name would show the same gets a number behind the mark, as
// DOS gives short names (art-00~1.ans, art-00~2.ans, ..., art-~123.ans), in
// the order of the listing; a name that fits stays whole.
std::vector<std::string> fit_names(const std::vector<std::string_view>& names, std::size_t width = kNameCellWidth);

// A pack entered: where it is, its listing, the folder inside it listed.
struct OpenPack {
    std::string shown; // its name as the place line shows it, CP437
    ArchiveReader reader;
    ArchiveListing listing;
    std::string folder; // "" at its root, else a member folder's path
    std::optional<std::string> description;
};

// A file's bytes as the catalogue reads them for a display: from a pack, or
// nothing for a file on disk (opened by its path).
struct EntryBytes {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string notice; // one line when a member cannot be read
};

enum class SortKey : std::uint8_t { name, author, group, date };
std::string_view sort_key_name(SortKey key);

class FileCatalogue {
public:
    // Lists the folder the mask names (its directory part, else the current
    // folder) with the mask's patterns, cut to their first 12 characters.
    // The usual mask that matches no file lists every art file instead
    // (fallback()). True when anything is listed; otherwise sets no_files
    // and keeps the count. The search text and the sort key are kept.
    bool scan(std::string_view mask);

    const CatalogueEntry& names(int index) const { return entries_[view(index)]; } // 1-based, in the view
    int count() const { return static_cast<int>(view_.size()); }
    int listed() const { return static_cast<int>(entries_.size()); } // before the search
    bool no_files() const { return no_files_; }
    bool fallback() const { return fallback_; }
    // The record of entry `index` of the view, read at the first ask.
    const std::optional<SauceFields>& sauce(int index);
    // A pack's description (its FILE_ID.DIZ's first line), read at the first
    // ask; for the way up out of a pack, that pack's.
    std::string description(int index);

    // The view holds the entries whose name, title, author or group holds
    // `text` (CP437, without regard to case); an empty text shows all. The
    // folders and the way up are always shown.
    void set_search(std::string_view text);
    const std::string& search() const { return search_; }
    // Name, author, group, date and back to name; entries alike keep the order of their names.
    void next_sort();
    SortKey sort_key() const { return sort_; }

    // The folder listed, as the mask's directory part and the folders entered spell it ("" here).
    const std::string& folder() const { return folder_; }
    // Lists the folder or pack of entry `index` (a subfolder, a pack, a
    // folder in a pack, or the way up) with the same patterns; the view's
    // index of the folder that was left when going up, else 1. A pack that
    // cannot be read is not entered: `notice` gets the one line why (a pack
    // listed only in part is entered and says so there).
    int enter(int index, std::string* notice = nullptr);
    bool can_go_up() const { return !packs_.empty() || folder_.size() > base_.size(); }
    int go_up();
    // Opens the pack at `path` on disk (at start-up: vokview PACK.ZIP) as if
    // it were listed here and entered; false with `notice` when it cannot be read.
    bool open_pack(const std::string& path, std::string* notice);
    const std::vector<OpenPack>& packs() const { return packs_; }
    // A file in a pack read whole (up to the picture size limit), or the
    // line that says why it cannot be; nothing for a file on disk.
    EntryBytes bytes_of(int index) const;

private:
    std::size_t view(int index) const { return view_[static_cast<std::size_t>(index - 1)]; }
    void list();
    void list_disk();
    void list_pack();
    void reread_view();
    void read_record(CatalogueEntry& e);
    void read_every_record();
    bool push_pack(std::string shown, ArchiveReader reader, std::string* notice);

    std::vector<CatalogueEntry> entries_;
    std::vector<std::size_t> view_;
    std::string patterns_;
    std::string base_;            // the mask's directory part
    std::string folder_;          // base_ and the folders entered, each ending in '/'
    std::vector<OpenPack> packs_; // packs entered, outermost first
    std::string search_;
    SortKey sort_ = SortKey::name;
    bool no_files_ = false;
    bool fallback_ = false;
};

} // namespace vok
