// Frames in flight: each frame is followed by a device-attributes query, and
// the terminal's answer says it has taken the frame in. While a frame is
// unanswered the terminal is behind: a new picture is held (the platform
// keeps the latest picture, the pacer only that it waits), a later one
// replacing it, and drawn once an answer makes room. One frame at a time: on a
// slow link a second frame queued behind the first is what makes the last
// picture of a fade late (at 32 KB/s a screen change took 1.34 times its time
// with two, 1.27 with one); on a link of long delay the fade shows fewer steps
// in the same time. An answer that never comes counts as lost after a while.
// Time comes in as arguments, so the pacer is tested without a terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

namespace vok {

class FramePacer {
public:
    static constexpr std::string_view kQuestion = "\x1b[c";
    static constexpr std::size_t kMaxInFlight = 1;
    static constexpr std::uint64_t kAnswerTimeoutMs = 2000;

    // Frames are paced only where the terminal answered the start-up fence.
    void set_pacing(bool on) { pacing_ = on; }
    bool pacing() const { return pacing_; }

    // A frame goes out at now_ms; the question to send after it (empty when not pacing).
    std::string_view sent(std::uint64_t now_ms);
    // The answer to the oldest frame in flight.
    void answered();
    // Forgets the frames in flight whose answers are lost: all, once the oldest waited too long.
    void forget_lost(std::uint64_t now_ms);
    // Forgets every frame in flight (their answers went to whoever had the terminal meanwhile).
    void forget_all() { in_flight_.clear(); }
    bool room() const { return in_flight_.size() < kMaxInFlight; }
    bool in_flight() const { return !in_flight_.empty(); }
    // When the oldest frame's answer counts as lost; nullopt with none in flight.
    std::optional<std::uint64_t> answer_due() const;

    // A picture was presented while the terminal was behind: it waits.
    void hold() { holding_ = true; }
    bool holding() const { return holding_; }
    // The latest picture went out: none waits.
    void drop_held() { holding_ = false; }
    // timeout_ms (negative: no limit) cut to when the held picture may go out.
    int until_room(int timeout_ms, std::uint64_t now_ms) const;

private:
    bool pacing_ = false;
    std::deque<std::uint64_t> in_flight_; // send times of the frames not yet answered, oldest first
    bool holding_ = false;
};

} // namespace vok
