// What a pack of 1,000 members costs the archive reader: listing it and
// reading one member (the first and the last), from a file on disk and from
// memory, for a ZIP (deflated members, skipped by seeking) and a solid 7z
// (the last member is unpacked after all the others). The members are ANSI
// art of about 4 KB, each different. Also the time and peak resident memory
// of a member that unpacks past the limit.
#include "archive/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kMembers = 1000;

la_ssize_t collect(archive*, void* out, const void* data, size_t n) {
    auto& v = *static_cast<Bytes*>(out);
    v.insert(v.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + n);
    return static_cast<la_ssize_t>(n);
}

std::string art(int i) {
    std::string s;
    for (int row = 0; s.size() < 4000; ++row)
        s += "\x1B[" + std::to_string(30 + (i + row) % 8) + ";1mROW " + std::to_string(row) + " OF MEMBER " +
             std::to_string(i) + std::string(40 + (i * 7 + row) % 30, static_cast<char>(0xB0 + row % 3)) + "\r\n";
    return s;
}

Bytes pack(const char* format) {
    Bytes out;
    archive* a = archive_write_new();
    archive_write_set_format_by_name(a, format);
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_open(a, &out, nullptr, collect, nullptr);
    for (int i = 0; i < kMembers; ++i) {
        const std::string data = art(i);
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, ("ART/MEMBER" + std::to_string(i) + ".ANS").c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
        archive_write_header(a, e);
        archive_write_data(a, data.data(), data.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

// The pack written to a scratch file once per format, removed at exit.
struct PackFiles {
    std::string zip_path, seven_path;
    Bytes zip, seven;
    PackFiles() : zip(pack("zip")), seven(pack("7zip")) {
        const auto dir = std::filesystem::temp_directory_path();
        zip_path = (dir / ("vok-archive-bench-" + std::to_string(::getpid()) + ".zip")).string();
        seven_path = (dir / ("vok-archive-bench-" + std::to_string(::getpid()) + ".7z")).string();
        std::ofstream(zip_path, std::ios::binary).write(reinterpret_cast<const char*>(zip.data()), zip.size());
        std::ofstream(seven_path, std::ios::binary).write(reinterpret_cast<const char*>(seven.data()), seven.size());
    }
    ~PackFiles() {
        std::remove(zip_path.c_str());
        std::remove(seven_path.c_str());
    }
};

PackFiles& files() {
    static PackFiles f;
    return f;
}

vok::ArchiveReader reader(bool seven, bool on_disk) {
    auto& f = files();
    if (on_disk) return vok::ArchiveReader::file(seven ? f.seven_path : f.zip_path);
    return vok::ArchiveReader::bytes(seven ? f.seven : f.zip);
}

void List(benchmark::State& state, bool seven, bool on_disk) {
    const vok::ArchiveReader r = reader(seven, on_disk);
    for (auto _ : state) {
        const vok::ArchiveListing listing = r.list();
        if (listing.members.size() != kMembers || listing.error) state.SkipWithError("listing");
        benchmark::DoNotOptimize(listing);
    }
    state.counters["pack_bytes"] = static_cast<double>(seven ? files().seven.size() : files().zip.size());
}

void Read(benchmark::State& state, bool seven, bool on_disk, int member) {
    const vok::ArchiveReader r = reader(seven, on_disk);
    const vok::ArchiveListing listing = r.list();
    const vok::ArchiveMember m = listing.members.at(static_cast<std::size_t>(member));
    for (auto _ : state) {
        const vok::MemberRead read = r.read(m);
        if (read.error) state.SkipWithError(read.error.reason.c_str());
        benchmark::DoNotOptimize(read);
    }
}

// The whole path a catalogue takes to show one member: list, then read.
void ListThenRead(benchmark::State& state, bool seven) {
    const vok::ArchiveReader r = reader(seven, true);
    for (auto _ : state) {
        const vok::ArchiveListing listing = r.list();
        const vok::MemberRead read = r.read(listing.members.back());
        benchmark::DoNotOptimize(read);
    }
}

double peak_rss_mib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A member of a ZIP that unpacks to 64 MiB of zeros while its central
// directory claims 1,000 bytes: unpacked up to the limit and refused. The
// peak resident memory of the process before and after.
void OverLimitMemory(benchmark::State& state) {
    Bytes out;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_open(a, &out, nullptr, collect, nullptr);
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, "ZEROS.BIN");
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_write_header(a, e); // no size: the reader learns it only by unpacking
    const std::string zeros(1 << 20, '\0');
    for (int i = 0; i < 64; ++i)
        archive_write_data(a, zeros.data(), zeros.size());
    archive_entry_free(e);
    archive_write_close(a);
    archive_write_free(a);
    // The unpacked size in the central directory entry (offset 24 from its signature).
    for (std::size_t i = out.size() - 22; i-- > 0;)
        if (out[i] == 'P' && out[i + 1] == 'K' && out[i + 2] == 1 && out[i + 3] == 2) {
            out[i + 24] = 1000 & 0xFF;
            out[i + 25] = 1000 >> 8;
            out[i + 26] = out[i + 27] = 0;
            break;
        }
    const vok::ArchiveReader r = vok::ArchiveReader::bytes(out);
    state.counters["peak_rss_before_MiB"] = peak_rss_mib();
    for (auto _ : state) {
        const vok::MemberRead read = r.read("ZEROS.BIN");
        if (read.error.fault != vok::ArchiveFault::over_limit) state.SkipWithError("not refused");
    }
    state.counters["peak_rss_after_MiB"] = peak_rss_mib();
}

} // namespace

// First, before the packs above are made, so its high-water mark is its own.
BENCHMARK(OverLimitMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(List, zip_file, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(List, zip_memory, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(List, seven_zip_file, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, zip_file_first, false, true, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, zip_file_last, false, true, kMembers - 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, zip_memory_last, false, false, kMembers - 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, seven_zip_file_first, true, true, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, seven_zip_file_last, true, true, kMembers - 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListThenRead, zip_file, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListThenRead, seven_zip_file, true)->Unit(benchmark::kMillisecond);
