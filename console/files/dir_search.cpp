// Directory search over a POSIX directory: the entries are read once at
// find_first, filtered by the DOS masks and by their type (regular files
// only, links followed through stat), sorted by name and handed out one by
// one. The type the directory gives saves a stat per file, so a folder of
// thousands of files lists at once.
#include "files/dir_search.h"

#include "cp437.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vok {
namespace {

// DOS error codes, so a caller that prints the status sees familiar numbers.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kNoMoreFiles = 18;

std::uint8_t fold(char c) {
    const auto b = static_cast<std::uint8_t>(c);
    return b >= 'a' && b <= 'z' ? static_cast<std::uint8_t>(b - 'a' + 'A') : b;
}

// One part (name or extension) by the DOS rules: `*` matches the rest of the
// part, `?` one character or the end of the part, mask characters after a `*`
// are ignored.
bool part_match(std::string_view mask, std::string_view part) {
    std::size_t i = 0;
    for (char m : mask) {
        if (m == '*') return true;
        if (m == '?') {
            if (i < part.size()) ++i;
            continue;
        }
        if (i >= part.size() || fold(m) != fold(part[i])) return false;
        ++i;
    }
    return i == part.size();
}

// Splits at the last dot: a name without one has an empty extension.
std::pair<std::string_view, std::string_view> split_extension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// The CP437 spelling of a name, for matching and display. Unmappable
// characters become '?', and so do the glyphs whose bytes a console write
// acts on (BEL, BS, LF, CR), so a shown name can never move the cursor.
std::string display_spelling(std::string_view os_name) {
    std::string cp437 = utf8_to_cp437(os_name);
    for (char& c : cp437)
        if (c == 7 || c == 8 || c == 10 || c == 13) c = '?';
    return cp437;
}

bool same_without_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// Directory names are matched without regard to case as DOS does, while the
// mask line upper-cases what was typed: each component of `dir` (ending in
// '/') that does not exist as spelled is looked up among its parent's entries.
// Returns the system's spelling, or an empty string when a component is missing.
std::string resolve_directory(const std::string& dir) {
    std::string resolved = dir.front() == '/' ? "/" : "";
    std::size_t start = resolved.size();
    while (start < dir.size()) {
        const std::size_t end = dir.find('/', start);
        const std::string component = dir.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        struct stat st {};
        if (component == "." || component == ".." ||
            (::stat((resolved + component).c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
            resolved += component + "/";
            continue;
        }
        DIR* parent = ::opendir(resolved.empty() ? "." : resolved.c_str());
        if (parent == nullptr) return {};
        std::string found;
        while (const dirent* entry = ::readdir(parent)) {
            const std::string candidate = entry->d_name;
            if (same_without_case(candidate, component) && ::stat((resolved + candidate).c_str(), &st) == 0 &&
                S_ISDIR(st.st_mode)) {
                found = candidate;
                break;
            }
        }
        ::closedir(parent);
        if (found.empty()) return {};
        resolved += found + "/";
    }
    return resolved;
}

// The order of a listing, as ls gives it without regard to case: letters
// compared as small letters, names alike but for case with capitals first.
bool listed_before(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto byte_less = [](char x, char y) { return static_cast<std::uint8_t>(x) < static_cast<std::uint8_t>(y); };
    const auto folded_less = [&](char x, char y) { return byte_less(lower(x), lower(y)); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less)) return false;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byte_less);
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool dos_mask_match(std::string_view mask, std::string_view name) {
    const auto [mask_name, mask_ext] = split_extension(mask);
    const auto [name_name, name_ext] = split_extension(name);
    return part_match(mask_name, name_name) && part_match(mask_ext, name_ext);
}

bool mask_list_match(std::string_view masks, std::string_view name) {
    bool any = false;
    for (std::size_t start = 0; start <= masks.size();) {
        const std::size_t end = std::min(masks.find_first_of(kMaskSeparators, start), masks.size());
        const std::string_view one = masks.substr(start, end - start);
        if (!one.empty()) {
            any = true;
            if (dos_mask_match(one, name)) return true;
        }
        start = end + 1;
    }
    return !any && dos_mask_match(masks, name);
}

std::vector<std::string> list_folders(const std::string& directory) {
    std::vector<std::string> folders;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return folders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view os_name = entry->d_name;
        if (os_name.empty() || os_name.front() == '.') continue;
        if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
        struct stat st {};
        const std::string path = directory + std::string(os_name);
        if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        folders.emplace_back(os_name);
    }
    ::closedir(dir);
    std::sort(folders.begin(), folders.end(), listed_before);
    return folders;
}

std::string display_name_of(std::string_view os_name) { return display_spelling(os_name); }

int DirSearch::find_first(std::string_view mask) {
    directory_.clear();
    entries_.clear();
    next_ = 0;
    name_.clear();
    display_name_.clear();
    path_.clear();

    const auto sep = mask.find_last_of("/\\");
    const std::string_view dir_part = sep == std::string_view::npos ? std::string_view{} : mask.substr(0, sep + 1);
    const std::string_view file_mask = sep == std::string_view::npos ? mask : mask.substr(sep + 1);
    if (file_mask.empty() || dir_part.find_first_of("*?") != std::string_view::npos) return kPathNotFound;

    directory_ = cp437_to_utf8(dir_part);
    for (char& c : directory_)
        if (c == '\\') c = '/';

    if (!directory_.empty()) {
        directory_ = resolve_directory(directory_);
        if (directory_.empty()) return kPathNotFound;
    }
    return find_first_in(directory_, file_mask);
}

int DirSearch::find_first_in(const std::string& directory, std::string_view patterns) {
    directory_ = directory;
    entries_.clear();
    next_ = 0;
    DIR* dir = ::opendir(directory_.empty() ? "." : directory_.c_str());
    if (dir == nullptr) return kPathNotFound;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view os_name = entry->d_name;
        if (os_name.empty() || os_name.front() == '.') continue;
        if (!mask_list_match(patterns, display_spelling(os_name))) continue;
        if (entry->d_type != DT_REG && !is_regular_file(directory_ + std::string(os_name))) continue;
        entries_.emplace_back(os_name);
    }
    ::closedir(dir);
    std::sort(entries_.begin(), entries_.end(), listed_before);
    return entries_.empty() ? kFileNotFound : find_next();
}

int DirSearch::find_next() {
    if (next_ >= entries_.size()) return kNoMoreFiles;
    name_ = entries_[next_++];
    display_name_ = display_spelling(name_);
    path_ = directory_ + name_;
    return 0;
}

} // namespace vok
