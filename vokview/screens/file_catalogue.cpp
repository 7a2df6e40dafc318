// Filling the catalogue from the directory search, and the view over it: the
// search text and the sort key applied to indices, the entries left in place.
#include "file_catalogue.h"

#include "archive/pack_listing.h"
#include "archive/pack_path.h"
#include "archive/pack_signature.h"
#include "field_text.h"
#include "files/byte_file.h"
#include "files/dir_search.h"
#include "sauce_record.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace vok {
namespace {

// Lists a disk folder or the innermost open pack into entries_ and shows it through view_, a
// vector of indices into entries_ that searching and sorting rebuild. Moving about changes folder_
// or packs_ and then calls list, which refills the entries, fits their names to the cell and ends
// in reread_view. An empty packs_ means the listing is of the disk. Records are read late and kept
// with their entries. Callers' 1-based indices go through view_, so they hold only until the next
// listing, search or sort.
constexpr int kNoFileMatches = 2; // the search's status when the folder is there but nothing matches

// Only ASCII letters are folded; CP437 letters above 127 compare as they are.
char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool holds(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return fold(a) == fold(b); }) != text.end();
}

// A text field as it sorts: without its padding, letters without regard to case.
std::string sort_text(std::string_view field) {
    std::string text = trimmed(field);
    for (char& c : text)
        c = fold(c);
    return text;
}

template <BackSeekableBytes Source> std::optional<SauceFields> record_from(Source& file) {
    // Both buffers start zeroed because read_sauce_from requires it; the comment block is read
    // along but not kept.
    SauceRecord record{};
    SauceComments comments{};
    if (!read_sauce_from(file, record, comments)) return std::nullopt;
    std::optional<SauceFields> fields = decode_sauce(record);
    if (fields) record_texts_for_page(*fields);
    return fields;
}

std::optional<SauceFields> record_on_disk(const std::string& path) {
    ByteFile file;
    if (!file.open(path)) return std::nullopt;
    return record_from(file);
}

// The first line of a description, without its line end and trailing blanks.
std::string first_line(std::string_view text) {
    // Ends at the first CR, LF or 0x1A, the DOS end-of-file mark; with none of them, substr gets
    // npos and takes the whole text.
    const std::string_view line = text.substr(0, text.find_first_of("\r\n\x1a"));
    const auto end = line.find_last_not_of(' ');
    return std::string(line.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string member_shown(std::string_view path) { return display_name_of(member_name(path)); }

} // namespace

std::string_view sort_key_name(SortKey key) {
    switch (key) {
    case SortKey::name: return "name";
    case SortKey::author: return "author";
    case SortKey::group: return "group";
    case SortKey::date: return "date";
    }
    return {};
}

bool FileCatalogue::scan(std::string_view typed) {
    const std::string_view mask = typed.substr(0, kMaskLength);
    DirSearch search;
    const int status = search.find_first(mask);
    const auto sep = mask.find_last_of("/\\");
    patterns_ = std::string(sep == std::string_view::npos ? mask : mask.substr(sep + 1));
    fallback_ = false;
    // A folder without matches is no failure here, as its subfolders and packs can still be
    // listed. Any other status empties the list and leaves base_ and folder_ as they were.
    if (status != 0 && status != kNoFileMatches) {
        entries_.clear();
        view_.clear();
        no_files_ = true;
        return false;
    }
    // Both start out equal, so outside a pack there is no way up until enter makes folder_ longer.
    base_ = folder_ = search.directory();
    list();
    return !no_files_;
}

void FileCatalogue::list() {
    entries_.clear();
    if (can_go_up()) entries_.push_back({EntryKind::up, "..", "", false, {}, {}, {}, {}});
    if (packs_.empty())
        list_disk();
    else
        list_pack();
    // The way up counts as an entry, so an empty subfolder does not set no_files_.
    no_files_ = entries_.empty();
    // These views point into the entries' names, so entries_ must not grow or be reordered until
    // fit_names has returned.
    std::vector<std::string_view> names;
    names.reserve(entries_.size());
    for (const CatalogueEntry& e : entries_)
        names.push_back(e.name);
    std::vector<std::string> shown = fit_names(names);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i].shown = std::move(shown[i]);
    reread_view();
}

void FileCatalogue::list_disk() {
    for (const std::string& name : list_folders(folder_))
        entries_.push_back({EntryKind::folder, display_name_of(name), folder_ + name, false, {}, {}, {}, {}});
    // Packs are listed with the folders whatever the mask, known by their names.
    DirSearch packs;
    for (int status = packs.find_first_in(folder_, "*.*"); status == 0; status = packs.find_next())
        if (has_pack_extension(packs.found_name()))
            entries_.push_back(
                {EntryKind::pack, packs.found_display_name(), packs.found_path(), false, {}, {}, {}, {}});
    // Counts all that stands before the files, the way up and the packs included; an unchanged
    // size after list_files means that no file matched.
    const std::size_t folders = entries_.size();
    const auto list_files = [&](std::string_view patterns) {
        DirSearch search;
        for (int status = search.find_first_in(folder_, patterns); status == 0; status = search.find_next())
            if (!has_pack_extension(search.found_name()))
                entries_.push_back(
                    {EntryKind::file, search.found_display_name(), search.found_path(), false, {}, {}, {}, {}});
    };
    list_files(patterns_);
    fallback_ = false;
    // Only the usual mask falls back to the art masks; another mask that finds nothing leaves the
    // list without files.
    if (entries_.size() == folders && patterns_ == kUsualMask) {
        list_files(kArtMasks);
        fallback_ = entries_.size() > folders;
    }
}

void FileCatalogue::list_pack() {
    const OpenPack& pack = packs_.back();
    std::vector<ArchiveMember> members = folder_entries(pack.listing, pack.folder);
    const auto by_name = [](const ArchiveMember& a, const ArchiveMember& b) {
        std::string x = member_shown(a.path), y = member_shown(b.path);
        for (char& c : x)
            c = fold(c);
        for (char& c : y)
            c = fold(c);
        return x < y;
    };
    // Sorted once, then walked three times, so folders, packs and files each come out in name
    // order; names that differ only in case keep the order folder_entries gave them.
    std::stable_sort(members.begin(), members.end(), by_name);
    for (const ArchiveMember& m : members)
        if (m.kind == MemberKind::folder)
            entries_.push_back({EntryKind::folder, member_shown(m.path), m.path, false, {}, m, {}, {}});
    for (const ArchiveMember& m : members)
        if (m.kind == MemberKind::file && has_pack_extension(member_name(m.path)))
            entries_.push_back({EntryKind::pack, member_shown(m.path), m.path, false, {}, m, {}, {}});
    const std::size_t folders = entries_.size();
    const auto list_files = [&](std::string_view patterns) {
        for (const ArchiveMember& m : members)
            if (m.kind == MemberKind::file && !has_pack_extension(member_name(m.path)) &&
                mask_list_match(patterns, member_shown(m.path)))
                entries_.push_back({EntryKind::file, member_shown(m.path), m.path, false, {}, m, {}, {}});
    };
    list_files(patterns_);
    fallback_ = false;
    if (entries_.size() == folders && patterns_ == kUsualMask) {
        list_files(kArtMasks);
        fallback_ = entries_.size() > folders;
    }
}

void FileCatalogue::read_record(CatalogueEntry& e) {
    if (e.sauce_read) return;
    // Set before the read, so a file that cannot be read, or has no record, is not tried again on
    // every row drawn.
    e.sauce_read = true;
    if (e.kind == EntryKind::file && !e.member) {
        e.sauce = record_on_disk(e.path);
        return;
    }
    if (e.member && !packs_.empty()) {
        // The entries listed are those of the innermost pack, so its reader is the one that knows
        // this member.
        const MemberRead read = packs_.back().reader.read(*e.member);
        if (read.error) return;
        if (e.kind == EntryKind::file) {
            ByteSpanSource source(read.bytes);
            e.sauce = record_from(source);
            return;
        }
        // A pack inside a pack is opened from its bytes in memory just to find its description.
        const ArchiveReader inner = ArchiveReader::bytes(read.bytes);
        e.description = first_line(pack_description(inner, inner.list()).value_or(""));
        return;
    }
    if (e.kind == EntryKind::pack) {
        const ArchiveReader pack = ArchiveReader::file(e.path);
        e.description = first_line(pack_description(pack, pack.list()).value_or(""));
    }
}

// The index must lie in 1 to count(), which is not checked. The reference points into entries_ and
// ends with the next listing.
const std::optional<SauceFields>& FileCatalogue::sauce(int index) {
    CatalogueEntry& e = entries_[view(index)];
    read_record(e);
    return e.sauce;
}

std::string FileCatalogue::description(int index) {
    CatalogueEntry& e = entries_[view(index)];
    // The way up speaks for the pack being viewed, whose description push_pack has already read;
    // nothing is opened here.
    if (e.kind == EntryKind::up)
        return packs_.empty() ? std::string() : first_line(packs_.back().description.value_or(""));
    if (e.kind != EntryKind::pack) return {};
    read_record(e);
    return e.description;
}

void FileCatalogue::read_every_record() {
    if (!packs_.empty()) {
        // A pack's members in one pass over it, not one pass each, and no
        // pass at all once every record is read: a search asks on every key.
        std::unordered_map<std::size_t, CatalogueEntry*> unread; // by their place in the pack
        // The map holds pointers into entries_, which stay good because nothing is added or
        // removed before the pass ends.
        for (CatalogueEntry& e : entries_)
            if (e.kind == EntryKind::file && !e.sauce_read && e.member) unread.emplace(e.member->index, &e);
        const auto of = [&unread](const ArchiveMember& m) {
            const auto it = unread.find(m.index);
            // The path is compared as well as the place in the pack, so a member is matched to an
            // entry only when both agree.
            return it != unread.end() && it->second->member->path == m.path ? it->second : nullptr;
        };
        if (!unread.empty())
            packs_.back().reader.read_each([&](const ArchiveMember& m) { return of(m) != nullptr; },
                                           [&](const ArchiveMember& m, MemberRead read) {
                                               // Used without a null test: this relies on being
                                               // handed only members that the first callback
                                               // accepted.
                                               CatalogueEntry* e = of(m);
                                               e->sauce_read = true;
                                               if (read.error) return;
                                               ByteSpanSource source(read.bytes);
                                               e->sauce = record_from(source);
                                           });
    }
    // Reads the files on disk, and any pack member the pass did not deliver; entries already read
    // return at once.
    for (CatalogueEntry& e : entries_)
        if (e.kind == EntryKind::file) read_record(e);
}

void FileCatalogue::set_search(std::string_view text) {
    search_ = text;
    reread_view();
}

void FileCatalogue::next_sort() {
    // The 4 is the number of sort keys: date is 3, and (3 + 1) % 4 leads back to name. A new key
    // needs it raised.
    sort_ = static_cast<SortKey>((static_cast<int>(sort_) + 1) % 4);
    reread_view();
}

void FileCatalogue::reread_view() {
    // The plain view by name needs no records, which keeps a large folder quick to list; a search
    // or another key needs them all.
    if (!search_.empty() || sort_ != SortKey::name) read_every_record();
    view_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const CatalogueEntry& e = entries_[i];
        const bool shown = search_.empty() || e.kind != EntryKind::file || holds(e.name, search_) ||
                           (e.sauce && (holds(e.sauce->title, search_) || holds(e.sauce->author, search_) ||
                                        holds(e.sauce->group, search_)));
        if (shown) view_.push_back(i);
    }
    // The entries already stand in name order, and so do the indices just gathered.
    if (sort_ == SortKey::name) return;
    // The key of a file; folders sort before every file, files without the field after those with it.
    const auto key = [this](std::size_t i) {
        const CatalogueEntry& e = entries_[i];
        if (e.kind != EntryKind::file) return std::pair{0, std::string()};
        if (!e.sauce) return std::pair{2, std::string()};
        const std::string& field = sort_ == SortKey::author  ? e.sauce->author
                                   : sort_ == SortKey::group ? e.sauce->group
                                                             : e.sauce->date;
        std::string text = sort_text(field);
        // A blank field ranks with a missing record. By author, a folder gives {0, ""}, a file by
        // "abc" gives {1, "ABC"} and one without an author {2, ""}.
        return text.empty() ? std::pair{2, std::string()} : std::pair{1, std::move(text)};
    };
    // Stability keeps equal keys in name order, and all folders share one key. Dates compare as
    // text, which for CCYYMMDD is also order in time: "19960501" comes before "19970101".
    std::stable_sort(view_.begin(), view_.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
}

// Gives `index` back when a pack is not entered, so the selection can stay where it is. File
// entries are not told apart from folders here, so the caller must not pass one.
int FileCatalogue::enter(int index, std::string* notice) {
    const CatalogueEntry e = names(index);
    if (e.kind == EntryKind::up) return go_up();
    if (e.kind == EntryKind::pack) {
        if (static_cast<int>(packs_.size()) >= kDeepestPack) {
            if (notice != nullptr) *notice = "Packs nest deeper than " + std::to_string(kDeepestPack) + " here.";
            return index;
        }
        if (packs_.empty()) {
            if (!push_pack(e.name, ArchiveReader::file(e.path), notice)) return index;
        } else {
            // In a pack every entry but the way up is listed with its member, and the way up has
            // been dealt with above.
            MemberRead read = packs_.back().reader.read(*e.member);
            if (read.error) {
                if (notice != nullptr) *notice = e.name + " cannot be read: " + read.error.reason + ".";
                return index;
            }
            if (!push_pack(e.name, ArchiveReader::bytes(std::move(read.bytes)), notice)) return index;
        }
    } else if (!packs_.empty()) {
        packs_.back().folder = e.path;
    } else {
        // The closing slash is what lets list_disk append names directly and go_up find the last
        // part.
        folder_ = e.path + "/";
    }
    // The search belonged to the folder being left; the sort key stays, so list may read every
    // record of the new one.
    search_.clear();
    list();
    return 1;
}

bool FileCatalogue::push_pack(std::string shown, ArchiveReader reader, std::string* notice) {
    OpenPack pack{std::move(shown), reader, reader.list(), "", std::nullopt};
    // An error with no members refuses the pack, while an error with some members lets it in with
    // a notice. An empty pack without an error is entered too.
    if (pack.listing.error && pack.listing.members.empty()) {
        if (notice != nullptr) *notice = pack.shown + " cannot be read: " + pack.listing.error.reason + ".";
        return false;
    }
    if (pack.listing.error && notice != nullptr)
        *notice = pack.shown + " is listed only in part: " + pack.listing.error.reason + ".";
    pack.description = pack_description(pack.reader, pack.listing);
    // Growing packs_ can move the packs in it, so no reference to one of them may be held across
    // this call.
    packs_.push_back(std::move(pack));
    return true;
}

bool FileCatalogue::open_pack(const std::string& path, std::string* notice) {
    if (!push_pack(display_name_of(path), ArchiveReader::file(path), notice)) return false;
    search_.clear();
    list();
    return true;
}

int FileCatalogue::go_up() {
    if (!can_go_up()) return 1;
    std::string left;
    if (!packs_.empty()) {
        OpenPack& pack = packs_.back();
        // At the pack's root the pack itself is closed and looked for by its shown name; deeper
        // down only the last folder is dropped, "a/b" becoming "a" and "a" becoming the root.
        if (pack.folder.empty()) {
            left = pack.shown;
            packs_.pop_back();
        } else {
            left = pack.folder;
            const auto cut = pack.folder.rfind('/');
            pack.folder = cut == std::string::npos ? std::string() : pack.folder.substr(0, cut);
        }
    } else {
        // The search starts before the closing slash. "ART/ANSI/" becomes "ART/", and `left` is
        // "ART/ANSI", the path list_disk gives that folder's entry. can_go_up has made sure that
        // folder_ is not empty.
        const std::size_t cut = folder_.find_last_of('/', folder_.size() - 2);
        left = folder_.substr(0, folder_.size() - 1);
        folder_ = cut == std::string::npos ? std::string() : folder_.substr(0, cut + 1);
    }
    search_.clear();
    list();
    // Looks for the place just left in the fresh listing. A pack opened by its path need not be
    // listed here, and then the first row is chosen.
    for (int i = 1; i <= count(); ++i)
        if (names(i).path == left || (names(i).kind == EntryKind::pack && names(i).name == left)) return i;
    return 1;
}

// Each call reads the member anew; the bytes are handed over and not kept with the entry.
EntryBytes FileCatalogue::bytes_of(int index) const {
    const CatalogueEntry& e = names(index);
    if (!e.member || packs_.empty()) return {};
    MemberRead read = packs_.back().reader.read(*e.member);
    if (read.error) return {std::nullopt, e.name + " cannot be read: " + read.error.reason + "."};
    return {std::move(read.bytes), {}};
}

std::string fit_name(std::string_view name, std::size_t width) {
    if (name.size() <= width) return std::string(name);
    const auto dot = name.rfind('.');
    // With a width of 12, "landscape-01.ans" keeps ".ans" and the first 12 - 4 - 1 = 7 characters:
    // "landsca~.ans". A longer ending is cut like the rest, and a dot in first place starts no
    // extension. The width must be at least 5, or the subtraction below could wrap.
    const bool keeps_extension = dot != std::string_view::npos && dot > 0 && name.size() - dot <= 4;
    const std::string_view extension = keeps_extension ? name.substr(dot) : std::string_view{};
    return std::string(name.substr(0, width - extension.size() - 1)) + "~" + std::string(extension);
}

namespace {

// `name` cut to `width` with `tail` standing before its extension.
std::string cut_with(std::string_view name, std::string_view tail, std::size_t width) {
    const auto dot = name.rfind('.');
    const bool keeps_extension = dot != std::string_view::npos && dot > 0 && name.size() - dot <= 4;
    const std::string_view extension = keeps_extension ? name.substr(dot) : std::string_view{};
    // "~2" and ".ans" leave 12 - 4 - 2 = 6 characters of the name. When tail and extension fill
    // the width the stem is empty, and the result may then be wider than the cell.
    const std::size_t stem = width > extension.size() + tail.size() ? width - extension.size() - tail.size() : 0;
    return std::string(name.substr(0, std::min(stem, name.size()))) + std::string(tail) + std::string(extension);
}

} // namespace

std::vector<std::string> fit_names(const std::vector<std::string_view>& names, std::size_t width) {
    std::vector<std::string> shown(names.size());
    std::unordered_set<std::string> used;
    std::unordered_map<std::string, int> cut_alike; // how many names cut to each text
    // Names that fit are all noted before any number is given out, so a cut name cannot take the
    // text of a whole name further down the list.
    for (std::size_t i = 0; i < names.size(); ++i) {
        shown[i] = fit_name(names[i], width);
        if (names[i].size() <= width)
            used.insert(shown[i]);
        else
            ++cut_alike[shown[i]];
    }
    // The next number to try for each cut text, so a long run of alike names
    // is numbered in one pass.
    std::unordered_map<std::string, int> next;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].size() <= width) continue;
        const std::string cut = shown[i];
        // A cut that no other name shares keeps the bare mark.
        if (cut_alike[cut] == 1 && !used.contains(cut)) {
            used.insert(cut);
            continue;
        }
        // The counter starts at 1 for each cut text and goes on from there, so "landscape-01.ans"
        // and "landscape-02.ans" become "landsc~1.ans" and "landsc~2.ans".
        int& n = next.try_emplace(cut, 1).first->second;
        // A numbered text can still be taken, by a whole name or by another cut: "landsca~.ans"
        // and "landsce~.ans" both shorten to "landsc~1.ans". The number grows with each try, so
        // the texts tried differ and a free one is reached.
        do
            shown[i] = cut_with(names[i], "~" + std::to_string(n++), width);
        while (used.contains(shown[i]));
        used.insert(shown[i]);
    }
    return shown;
}

} // namespace vok
