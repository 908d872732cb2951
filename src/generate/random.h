// The generators' random source: uniform draws, reseeded before every body.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace corvanta::generate {

class RandomSource {
public:
    // Without a seed every reseed() takes the clock; with one the whole
    // sequence repeats exactly.
    explicit RandomSource(std::optional<std::uint64_t> seed = std::nullopt);
    // A fresh seeding: the clock (or the fixed seed) plus a per-call step, so
    // two seedings in the same millisecond still differ.
    void reseed();
    // Uniform over 0 .. n-1 (n >= 1), without modulo bias.
    std::size_t index(std::size_t n);

private:
    std::optional<std::uint64_t> seed_;
    std::uint64_t step_ = 0;
    std::mt19937_64 engine_;
};

} // namespace corvanta::generate
