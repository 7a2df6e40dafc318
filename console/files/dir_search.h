// Directory search in the manner of DOS find_first/find_next with attribute
// 0x20: the regular files (a symlink to one counts) of one directory whose
// names match a wildcard mask (or any of several) by DOS rules, any number of them; never directories, devices,
// FIFOs, sockets or hidden (dot) files. Entries come sorted by name without
// regard to case, as a listing with ls would show them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vok {

// DOS wildcard match: name and extension (after the last dot) matched
// separately, `*` and `?` as DOS treats them, letters without regard to case.
// Both arguments are CP437 bytes.
bool dos_mask_match(std::string_view mask, std::string_view name);

// What parts a mask of several patterns: "*.ANS;*.XB", "*.ANS,*.BIN", "*.ANS *.BIN".
inline constexpr std::string_view kMaskSeparators = ";, ";
// Whether `name` matches any of the patterns of `masks` (one pattern alone is
// matched as dos_mask_match does).
bool mask_list_match(std::string_view masks, std::string_view name);

// The subfolders of `directory` (OS spelling ending in '/', empty for the
// current one): their bare names as the system spells them, links to folders
// counted, dot folders left out, sorted as the files are; none when it
// cannot be read.
std::vector<std::string> list_folders(const std::string& directory);

// A name's CP437 spelling as the search shows it ('?' for what CP437 lacks
// and for the bytes a console write acts on).
std::string display_name_of(std::string_view os_name);

class DirSearch {
public:
    // `mask` is CP437 as typed and may carry a directory part ("ART/*.VOK")
    // and several patterns after it ("ART/*.ANS;*.XB").
    // Returns 0 when a file was found, non-zero otherwise (no match, no such
    // directory, invalid mask).
    int find_first(std::string_view mask);
    // The same in `directory` (OS spelling ending in '/', empty for the
    // current one) with the patterns alone.
    int find_first_in(const std::string& directory, std::string_view patterns);
    // The directory searched, as the system spells it ("" for the current one).
    const std::string& directory() const { return directory_; }
    // Continues the search with the same result convention.
    int find_next();

    // The found file: its bare name as the system spells it (UTF-8 bytes),
    // the same converted to CP437 for display (unmappable characters as '?'),
    // and the path to open it by (directory part of the mask + name).
    const std::string& found_name() const { return name_; }
    const std::string& found_display_name() const { return display_name_; }
    const std::string& found_path() const { return path_; }

private:
    std::string directory_; // OS spelling, empty for the current directory
    std::vector<std::string> entries_;
    std::size_t next_ = 0;
    std::string name_, display_name_, path_;
};

} // namespace vok
