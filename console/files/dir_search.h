// Directory search in the manner of DOS find_first/find_next with attribute
// 0x20: the regular files (a symlink to one counts) of one directory whose
// names match a wildcard mask by DOS rules; never directories, devices,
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

class DirSearch {
public:
    // `mask` is CP437 as typed and may carry a directory part ("ART/*.VOK").
    // Returns 0 when a file was found, non-zero otherwise (no match, no such
    // directory, invalid mask).
    int find_first(std::string_view mask);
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
