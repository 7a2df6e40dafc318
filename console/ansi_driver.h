// The ANSI driver behind standard output: interprets the bytes a program
// writes there into cell memory at the shared hardware cursor, as the DOS
// console driver did, with its own attribute, saved cursor and wrap mode.
#pragma once

#include "machine.h"
#include "platform.h"

#include <cstdint>
#include <span>

namespace vok {

class AnsiDriver {
public:
    AnsiDriver(Machine& machine, Platform& platform);
    void feed(std::span<const std::uint8_t> bytes);

private:
    Machine& machine_;
    Platform& platform_;
};

} // namespace vok
