// A line-oriented file: a name, a state (closed, reading, writing) and a
// 128-byte buffer. Lines are written with CR LF; reading ends a line at CR
// (skipping a following LF) and treats 0x1A as the end of the file. The empty
// name opened for writing is the standard output channel. Every failure ends
// the program through the console's run-time error exit (io_check).
#pragma once

#include "bounded_text.h"
#include "console.h"
#include "files/file_replacement.h"
#include "source_place.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vok {

class TextFile {
public:
    explicit TextFile(Console& console) : console_(console) {}
    // A file still open is closed without passing on its buffer.
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // `name` is the operating system's spelling of the file name.
    void open_text_write(std::string_view name, SourcePlace where = SourcePlace::current());
    void open_text_read(std::string_view name, SourcePlace where = SourcePlace::current());
    // Like open_text_write, for a file written whole: the lines go to a new
    // file beside `name`, which takes its place only when close_text has put
    // it on disk. Until then an existing file of that name stays as it was, and
    // every failure removes the new file. A name that cannot be swapped out
    // that way (see FileReplacement::suits) is opened with open_text_write.
    void open_text_replace(std::string_view name, SourcePlace where = SourcePlace::current());
    void write_char(std::uint8_t c, SourcePlace where = SourcePlace::current());
    void write_text(std::string_view text, SourcePlace where = SourcePlace::current());
    void write_line(std::string_view text = {}, SourcePlace where = SourcePlace::current());
    Text read_line(std::size_t max_length, SourcePlace where = SourcePlace::current());
    bool at_eof(SourcePlace where = SourcePlace::current());
    void close_text(SourcePlace where = SourcePlace::current());

private:
    enum class State { closed, reading, writing };

    // Ends the program with the run-time error `code`, naming this file and
    // the errno value behind the failure (0 where there was none).
    [[noreturn]] void fail(int code, int cause, SourcePlace where);
    void require(State wanted, SourcePlace where);
    void close_open_file(SourcePlace where);
    int peek(SourcePlace where); // next byte, -1 at the end of the data
    void put(std::uint8_t c, SourcePlace where);
    void flush(SourcePlace where);
    void end_write_call(SourcePlace where);

    Console& console_;
    std::string name_; // as last opened; empty for the standard output channel
    State state_ = State::closed;
    int fd_ = -1;
    bool is_stdout_ = false;
    bool is_device_ = false; // output passed on at the end of every write call
    std::array<std::uint8_t, 128> buffer_{};
    std::size_t buffered_ = 0; // writing: bytes held; reading: bytes loaded
    std::size_t read_pos_ = 0;
    FileReplacement replacement_; // active while a file opened with open_text_replace is written
};

} // namespace vok
