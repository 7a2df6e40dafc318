// The real-terminal platform's standard output channel, on a pipe in place of
// file descriptor 1: every byte arrives, whatever the pipe's mode.
#include "terminal/terminal_platform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vok;

TEST(TerminalPlatform, StandardOutputSharedInNonBlockingModeGetsEveryByte) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    ASSERT_EQ(::fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK), 0);
    const int saved_stdout = ::dup(1);
    ASSERT_GE(saved_stdout, 0);
    ASSERT_EQ(::dup2(pipe_fds[1], 1), 1);
    ::close(pipe_fds[1]);

    std::size_t received = 0;
    std::thread reader([&] {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(pipe_fds[0], buf, sizeof buf);
            if (n <= 0) break;
            received += static_cast<std::size_t>(n);
            ::usleep(200); // slower than the writer, so the pipe fills
        }
    });
    TerminalPlatform platform;
    const std::vector<std::uint8_t> data(1 << 20, 'x');
    const int err = platform.write_stdout(data);
    ::dup2(saved_stdout, 1); // the pipe's last writer closes: the reader sees its end
    ::close(saved_stdout);
    reader.join();
    ::close(pipe_fds[0]);

    EXPECT_EQ(err, 0);
    EXPECT_EQ(received, data.size());
}
