// The file catalogue: the names of the files that match the current mask,
// sorted by name without regard to case as the directory search returns
// them, at most 120 (the first 120 of that order). Each entry keeps
// its name as shown (CP437, cut to 12 characters) and the whole path it is
// opened by, so a long name or a mask with a directory part still reaches the
// right file.
#pragma once

#include "bounded_text.h"

#include <array>
#include <string>
#include <string_view>

namespace vok {

inline constexpr int kCatalogueCapacity = 120;
inline constexpr std::size_t kMaskLength = 12;
inline constexpr std::string_view kUsualMask = "*.VOK"; // the mask at start, and when an empty one is entered

struct CatalogueEntry {
    BoundedText<12> name; // shown in the name column
    std::string path;     // operating system's spelling, opened by the SAUCE reader and the display
};

class FileCatalogue {
public:
    // Clears every entry and searches with the mask's first 12 characters.
    // When something matched, stores the first 120 matches and their count
    // and returns true; otherwise sets no_files and keeps the count.
    bool scan(std::string_view mask);

    const CatalogueEntry& names(int index) const { return names_[static_cast<std::size_t>(index - 1)]; } // 1-based
    int count() const { return count_; }
    bool no_files() const { return no_files_; }

private:
    std::array<CatalogueEntry, kCatalogueCapacity> names_{};
    int count_ = 0;
    bool no_files_ = false;
};

} // namespace vok
