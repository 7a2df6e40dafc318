// Byte-level file access: seeks from the end, reads, files that must be
// refused without blocking (FIFOs, directories, devices), and FIFOs and
// devices read as streams when asked for.
#include "files/byte_file.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace vok;
using vok::testing::ScratchDir;

namespace {

// Sizes the string to n, then shrinks it to the count read, so a short read leaves no padding. A
// negative result becomes "<error>", which keeps a failed read distinct from the empty string at
// end of file.
std::string read_string(ByteFile& file, std::size_t n) {
    std::string out(n, '\0');
    const long got = file.read({reinterpret_cast<std::uint8_t*>(out.data()), n});
    if (got < 0) return "<error>";
    out.resize(static_cast<std::size_t>(got));
    return out;
}

TEST(ByteFile, SeeksFromTheEndAndReads) {
    ScratchDir dir;
    const auto path = dir.file("ten.bin", "0123456789");
    ByteFile file;
    ASSERT_TRUE(file.open(path));
    // The distance counts back from the end: 3 in a file of 10 bytes lands on index 7.
    ASSERT_TRUE(file.seek_from_end(3));
    EXPECT_EQ(read_string(file, 8), "789"); // a short read gives the count
    // A distance equal to the file size is the largest accepted and lands on the first byte.
    ASSERT_TRUE(file.seek_from_end(10));
    EXPECT_EQ(read_string(file, 4), "0123");
    ASSERT_TRUE(file.seek_from_end(0));
    EXPECT_EQ(read_string(file, 4), "");
}

TEST(ByteFile, SeekBeforeTheStartFailsAndKeepsThePosition) {
    ScratchDir dir;
    const auto path = dir.file("ten.bin", "0123456789");
    ByteFile file;
    ASSERT_TRUE(file.open(path));
    ASSERT_TRUE(file.seek_from_end(2));
    EXPECT_FALSE(file.seek_from_end(11));
    // As a signed 32-bit number this distance would be -1, so it must be handled unsigned to be
    // refused.
    EXPECT_FALSE(file.seek_from_end(0xFFFFFFFFu));
    // Still at index 8, where the successful seek left it, so two bytes remain of the four
    // requested.
    EXPECT_EQ(read_string(file, 4), "89");
}

TEST(ByteFile, OpensOnlyRegularFilesWithoutBlocking) {
    ScratchDir dir;
    const auto path = dir.file("art.vok", "abc");
    std::filesystem::create_symlink(path, dir / "link.vok");
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

    ByteFile file;
    EXPECT_TRUE(file.open(dir / "link.vok"));
    EXPECT_EQ(read_string(file, 3), "abc");
    EXPECT_FALSE(file.open(dir / "pipe")); // with no writer a blocking open would never return
    // The object was open on the link's target; the refused open leaves it closed, not on the
    // earlier file.
    EXPECT_FALSE(file.is_open());
    EXPECT_FALSE(file.open(dir / "folder"));
    EXPECT_FALSE(file.open(dir / "missing"));
    EXPECT_FALSE(file.open("/dev/null"));
}

TEST(ByteFile, StreamsWhenAskedForReadToTheirEndWithoutSeeking) {
    ScratchDir dir;
    const auto path = dir.file("art.vok", "abc");
    std::filesystem::create_directory(dir / "folder");
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A writer that is already there: the open does not wait.
    const int writer = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // The four bytes wait in the pipe until they are read, even after the writer closes.
    ASSERT_EQ(::write(writer, "fifo", 4), 4);

    ByteFile file;
    ASSERT_TRUE(file.open(pipe, ByteFile::Accept::streams_too));
    EXPECT_FALSE(file.seekable());
    EXPECT_FALSE(file.seek_from_end(0));
    EXPECT_FALSE(file.rewind());
    ::close(writer);
    EXPECT_EQ(read_string(file, 16), "fifo"); // to the end: the writer has gone

    ASSERT_TRUE(file.open("/dev/null", ByteFile::Accept::streams_too));
    EXPECT_FALSE(file.seekable());
    EXPECT_EQ(read_string(file, 16), "");
    // This device never ends, so the read has to stop at the requested count.
    ASSERT_TRUE(file.open("/dev/zero", ByteFile::Accept::streams_too));
    EXPECT_EQ(read_string(file, 3), std::string(3, '\0'));
    ASSERT_TRUE(file.open(path, ByteFile::Accept::streams_too));
    // Accepting streams does not cost a regular file its seeking.
    EXPECT_TRUE(file.seekable());
    EXPECT_FALSE(file.open(dir / "folder", ByteFile::Accept::streams_too));
    // The reason must survive whatever cleanup the failed open does before it returns.
    EXPECT_EQ(errno, EISDIR);
}

TEST(ByteFile, CallsOnAClosedFileFail) {
    ByteFile file;
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_FALSE(file.seek_from_end(0));
    // A closed file reads as -1, not as the 0 that means end of file.
    EXPECT_EQ(file.read(buffer), -1);
    file.close();
    EXPECT_FALSE(file.is_open());
}

} // namespace
