// Finds the tones in a recording of raw mono signed 16-bit little-endian
// samples and prints one line per tone: its start and length in milliseconds
// and its frequency in Hz from the zero crossings (with hysteresis, so the
// ringing of a resampled edge is not counted).
//   tone_measure RATE FILE
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kThreshold = 1000;

struct Tone {
    long first = 0, last = 0; // samples above the threshold
    long first_flip = -1, last_flip = -1, flips = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tone_measure RATE FILE\n");
        return 2;
    }
    const double rate = std::atof(argv[1]);
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Quieter stretches shorter than this belong to the tone around them.
    const long gap = static_cast<long>(rate * 0.003);
    std::vector<Tone> tones;
    int sign = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const long n = static_cast<long>(i / 2);
        const int x = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
        if (x > -kThreshold && x < kThreshold) continue;
        if (tones.empty() || n - tones.back().last > gap) {
            tones.push_back({n, n});
            sign = 0;
        }
        Tone& t = tones.back();
        t.last = n;
        const int s = x > 0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            if (t.first_flip < 0) t.first_flip = n;
            t.last_flip = n;
            ++t.flips;
        }
        sign = s;
    }
    for (const Tone& t : tones) {
        const double hz =
            t.flips > 1 ? (t.flips - 1) * rate / 2.0 / static_cast<double>(t.last_flip - t.first_flip) : 0;
        std::printf("%.1f %.1f %.2f\n", t.first * 1000.0 / rate, (t.last - t.first + 1) * 1000.0 / rate, hz);
    }
}
