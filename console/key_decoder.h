// Terminal input bytes to BIOS keys: a small state machine over the bytes of
// one key (a plain byte, a UTF-8 character, or an escape sequence), driven by
// data tables of the sequences xterm, the linux console and rxvt send. Time
// comes in with the bytes, so a lone Esc is told from the start of a sequence
// without the decoder ever sleeping.
#pragma once

#include "platform.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vok {

// One decoded key press, or a Ctrl-Break (Ctrl-C typed).
struct KeyEvent {
    BiosKey key;
    bool is_break = false;
    constexpr bool operator==(const KeyEvent&) const = default;
};

class KeyDecoder {
public:
    // How long an Esc waits for the rest of a sequence before it counts as the Esc key.
    static constexpr std::uint64_t kEscTimeoutMs = 35;

    // Decodes bytes that arrived at now_ms, appending finished keys to `out`.
    // Bytes of a key left unfinished from an earlier call whose wait ran out
    // before now_ms are resolved first.
    void feed(std::span<const std::uint8_t> bytes, std::uint64_t now_ms, std::vector<KeyEvent>& out);
    // The moment an unfinished key must be resolved; nullopt when none is pending.
    std::optional<std::uint64_t> deadline() const;
    // Resolves an unfinished key once its deadline has passed (a lone Esc becomes the Esc key).
    void timeout(std::uint64_t now_ms, std::vector<KeyEvent>& out);

private:
    void byte(std::uint8_t b, std::vector<KeyEvent>& out);
    void plain(std::uint8_t b, std::vector<KeyEvent>& out);
    void escape_pair(std::uint8_t b, std::vector<KeyEvent>& out);
    void finish_csi(std::uint8_t final_byte, std::vector<KeyEvent>& out);
    void finish_utf8(std::vector<KeyEvent>& out);
    void resolve(std::vector<KeyEvent>& out);

    std::string pending_; // bytes of the key being decoded
    std::uint64_t pending_since_ = 0;
};

} // namespace vok
