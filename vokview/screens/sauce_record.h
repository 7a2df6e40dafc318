// The viewer's SAUCE reader: the record and comment block of a file on disk,
// read by the steps of the record's own layer, and the author and title
// written into the list's cells.
#pragma once

#include "console.h"
#include "sauce.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vok {

inline constexpr std::size_t kArtistCellWidth = 12;

// The viewer's reader: its record and comment buffers hold what the last call
// read (zeros when it found nothing), and the two cell writers show the
// author and the title of a file at the cursor.
// The kind of file the record of the file at `path` names when that is not
// character art ("a bitmap image", "an archive", ...); empty for art, for a
// file without a record, and for one that cannot be read from its end.
std::string refused_kind(const std::string& path);

// The texts of a record (title, author, group) as the text page shows them:
// read in the character set the record's font names, written in CP437, each
// character CP437 lacks as '?'. A record of CP437 art keeps its bytes.
void record_texts_for_page(SauceFields& fields);

// Everything a file's trailer says, for the details panel: the record's
// fields and every comment line (64 bytes each), their texts as the text
// page shows them.
struct SauceDetails {
    SauceFields fields;
    std::vector<std::string> comments;
};
// The details of the file at `path` (OS spelling), or of a file held in
// memory; nullopt without a record. Comment lines are read only where the
// block before the record starts with "COMNT".
std::optional<SauceDetails> read_sauce_details(const std::string& path);
std::optional<SauceDetails> read_sauce_details(std::span<const std::uint8_t> file);

class SauceReader {
public:
    // `path` is the operating system's spelling; the empty path opens nothing.
    bool read_sauce(const std::string& path);
    // The first 12 bytes of the author field, written at the cursor in the
    // current colours; nothing when the file has no record.
    void write_artist_cell(Console& console, const std::string& path);
    // All 35 bytes of the title field, likewise.
    void write_title_cell(Console& console, const std::string& path);

    const SauceRecord& record() const { return record_; }
    const SauceComments& sauce_comments() const { return comments_; }

private:
    SauceRecord record_{};
    SauceComments comments_{};
};

} // namespace vok
