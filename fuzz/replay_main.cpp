// Stand-in for libFuzzer when the compiler has none: feeds every file of the
// seed corpus, then a fixed stream of pseudo-random inputs built from the
// seeds (byte flips, splices, truncations) to the fuzz entry point.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Drives one fuzz target's entry point in a single process. Seeds are held whole in memory, run
// unchanged first, and then serve as raw material for the generated inputs. The entry's return
// value is ignored, so the closing printf is reached only when no call stopped the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    std::vector<std::vector<std::uint8_t>> seeds;
    if (argc > 1 && std::filesystem::is_directory(argv[1])) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // Without a directory argument, or with an empty directory, one empty input stands in, so the
    // modulo by seeds.size() never divides by zero.
    if (seeds.empty()) seeds.emplace_back();
    for (const auto& s : seeds)
        LLVMFuzzerTestOneInput(s.data(), s.size());

    // The fixed seed repeats the same number sequence in each run, but directory order is
    // unspecified and can still change the inputs.
    std::mt19937 rng(20261222);
    constexpr int kRounds = 20000;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::uint8_t> input = seeds[rng() % seeds.size()];
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 4) {
            case 0:
                if (!input.empty()) input[rng() % input.size()] = static_cast<std::uint8_t>(rng());
                break;
            case 1:
                input.insert(input.begin() + static_cast<long>(input.empty() ? 0 : rng() % input.size()),
                             static_cast<std::uint8_t>(rng()));
                break;
            case 2:
                // The remainder is below the current size, so this always shortens: 4 bytes become
                // 0 to 3.
                if (!input.empty()) input.resize(rng() % input.size());
                break;
            default: {
                const auto& other = seeds[rng() % seeds.size()];
                if (!other.empty()) {
                    const std::size_t from = rng() % other.size();
                    input.insert(input.end(), other.begin() + static_cast<long>(from), other.end());
                }
            }
            }
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu seeds and %d generated inputs ran without a fault\n", seeds.size(), kRounds);
    return 0;
}
