// How fast a file display goes: one line each 10 ms, or as fast as a modem
// link of N bits per second carries the bytes (ten bits a byte: a start bit,
// eight data bits and a stop bit, so N/10 bytes a second). The link's time
// runs on the platform's clock and stands still while the display waits at a
// pause.
#pragma once

#include "console.h"

#include <cstddef>
#include <cstdint>

namespace vok {

class DisplayPace {
public:
    // baud 0: one line each 10 ms.
    DisplayPace(Console& console, int baud);

    // The pieces in which bytes go out, so that a slow link shows a line as
    // it arrives: what the link carries in 10 ms (at least one byte); the
    // whole run at once at the line pace.
    std::size_t piece_bytes(std::size_t available) const;
    // `bytes` more have been written: waits until the link would have
    // carried everything written so far.
    void sent(std::size_t bytes);
    // A line has ended (its CR LF already sent).
    void line_ended();
    // The display waited for a key: the link's time goes on from now.
    void paused();

private:
    std::uint64_t due_ms() const;

    Console& console_;
    int baud_;
    std::uint64_t bytes_ = 0;
    std::uint64_t start_ms_ = 0; // when the link would have started to carry them
};

} // namespace vok
