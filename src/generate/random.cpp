#include "generate/random.h"

#include <atomic>
#include <chrono>

namespace corvanta::generate {

namespace {

// Spreads neighbouring seeds (one millisecond apart, one step apart) over the
// whole state space.
std::uint64_t splitMix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

RandomSource::RandomSource(std::optional<std::uint64_t> seed) : seed_(seed)
{
    reseed();
}

void RandomSource::reseed()
{
    const std::uint64_t base =
        seed_ ? *seed_
              : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
    // Clock seedings step through one program-wide counter, so even two
    // sources created in the same millisecond never repeat each other; a
    // fixed seed keeps its own count and so its whole sequence.
    static std::atomic<std::uint64_t> clockSteps{0};
    const std::uint64_t step = seed_ ? ++step_ : ++clockSteps;
    engine_.seed(splitMix(base ^ splitMix(step)));
}

std::size_t RandomSource::index(std::size_t n)
{
    if (n <= 1) return 0;
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
}

} // namespace corvanta::generate
