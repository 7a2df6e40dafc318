// Filling the catalogue from the directory search, and the view over it: the
// search text and the sort key applied to indices, the entries left in place.
#include "file_catalogue.h"

#include "files/byte_file.h"
#include "files/dir_search.h"

#include <algorithm>

namespace vok {
namespace {

constexpr int kFileNotFound = 2; // the search's status when the folder is there but nothing matches

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool holds(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return fold(a) == fold(b); }) != text.end();
}

// A text field as it sorts: without its padding, letters without regard to case.
std::string sort_text(std::string_view field) {
    const auto end = field.find_last_not_of(std::string_view(" \0", 2));
    std::string text(field.substr(0, end == std::string_view::npos ? 0 : end + 1));
    for (char& c : text)
        c = fold(c);
    return text;
}

std::optional<SauceFields> read_record(const std::string& path) {
    ByteFile file;
    if (!file.open(path)) return std::nullopt;
    SauceRecord record{};
    SauceComments comments{};
    if (!read_sauce_from(file, record, comments)) return std::nullopt;
    return decode_sauce(record);
}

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
    if (status != 0 && status != kFileNotFound) {
        entries_.clear();
        view_.clear();
        no_files_ = true;
        return false;
    }
    base_ = folder_ = search.directory();
    list();
    return !no_files_;
}

void FileCatalogue::list() {
    entries_.clear();
    if (can_go_up()) entries_.push_back({EntryKind::up, "..", "", false, {}});
    for (const std::string& name : list_folders(folder_))
        entries_.push_back({EntryKind::folder, display_name_of(name), folder_ + name, false, {}});
    const std::size_t folders = entries_.size();
    const auto list_files = [&](std::string_view patterns) {
        DirSearch search;
        for (int status = search.find_first_in(folder_, patterns); status == 0; status = search.find_next())
            entries_.push_back({EntryKind::file, search.found_display_name(), search.found_path(), false, {}});
    };
    list_files(patterns_);
    fallback_ = false;
    if (entries_.size() == folders && patterns_ == kUsualMask) {
        list_files(kArtMasks);
        fallback_ = entries_.size() > folders;
    }
    no_files_ = entries_.empty();
    reread_view();
}

const std::optional<SauceFields>& FileCatalogue::sauce(int index) {
    CatalogueEntry& e = entries_[view(index)];
    if (!e.sauce_read) {
        e.sauce_read = true;
        if (e.kind == EntryKind::file) e.sauce = read_record(e.path);
    }
    return e.sauce;
}

void FileCatalogue::read_every_record() {
    for (CatalogueEntry& e : entries_)
        if (!e.sauce_read) {
            e.sauce_read = true;
            if (e.kind == EntryKind::file) e.sauce = read_record(e.path);
        }
}

void FileCatalogue::set_search(std::string_view text) {
    search_ = text;
    reread_view();
}

void FileCatalogue::next_sort() {
    sort_ = static_cast<SortKey>((static_cast<int>(sort_) + 1) % 4);
    reread_view();
}

void FileCatalogue::reread_view() {
    if (!search_.empty() || sort_ != SortKey::name) read_every_record();
    view_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const CatalogueEntry& e = entries_[i];
        const bool shown = search_.empty() || e.kind != EntryKind::file || holds(e.name, search_) ||
                           (e.sauce && (holds(e.sauce->title, search_) || holds(e.sauce->author, search_) ||
                                        holds(e.sauce->group, search_)));
        if (shown) view_.push_back(i);
    }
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
        return text.empty() ? std::pair{2, std::string()} : std::pair{1, std::move(text)};
    };
    std::stable_sort(view_.begin(), view_.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
}

int FileCatalogue::enter(int index) {
    const CatalogueEntry& e = names(index);
    if (e.kind == EntryKind::up) return go_up();
    folder_ = e.path + "/";
    search_.clear();
    list();
    return 1;
}

int FileCatalogue::go_up() {
    if (!can_go_up()) return 1;
    const std::size_t cut = folder_.find_last_of('/', folder_.size() - 2);
    const std::string left = folder_.substr(0, folder_.size() - 1);
    folder_ = cut == std::string::npos ? std::string() : folder_.substr(0, cut + 1);
    search_.clear();
    list();
    for (int i = 1; i <= count(); ++i)
        if (names(i).path == left) return i;
    return 1;
}

} // namespace vok
