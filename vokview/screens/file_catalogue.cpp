// Filling the catalogue from a directory search.
#include "file_catalogue.h"

#include "files/dir_search.h"

namespace vok {

bool FileCatalogue::scan(std::string_view mask) {
    names_.fill({});
    DirSearch search;
    if (search.find_first(mask.substr(0, kMaskLength)) != 0) {
        no_files_ = true;
        return false;
    }
    no_files_ = false;
    int stored = 0;
    do {
        auto& e = names_[static_cast<std::size_t>(stored++)];
        e.name.assign(search.found_display_name());
        e.path = search.found_path();
    } while (stored < kCatalogueCapacity && search.find_next() == 0);
    count_ = stored;
    return true;
}

} // namespace vok
