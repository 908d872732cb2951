// Rating speed: every body of the largest combination run (50 characters,
// three-character bodies: 117,600) and of a two-character one (2,450) rated,
// beside its limit, the reads the rating cannot do without and nothing
// computed from them: a character record per character, a probe of the
// thread's cache of pairs and a read of the pair's cached record per pair,
// and, the first time a pair is met, one probe each of open-addressed
// tables of the model's sizes for the pair, the two characters as a word
// and as a name. (The rating skips the word and name tables for longer
// text by a filter most bodies fail; the limit skips them always.)
// Reports ours_ms, limit_ms, their ratio (budget 4: the limit computes
// nothing) and ns_per_body (its budget of 1,000 ns is in ns_budget).
#include "generate/data.h"
#include "generate/settings.h"
#include "rating/rating.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

using namespace corvanta;

namespace {

std::vector<std::string> bodies(int length)
{
    auto chars = generate::splitChars(generate::embeddedGenerationData().longPool);
    chars.resize(50);
    std::vector<std::string> out;
    for (const auto& a : chars)
        for (const auto& b : chars) {
            if (a == b) continue;
            if (length == 2) {
                out.push_back(a + b);
                continue;
            }
            for (const auto& c : chars)
                if (c != a && c != b) out.push_back(a + b + c);
        }
    return out;
}

// The lower bound of the lookups: open addressing on 64-bit keys, tables of
// the shipped model's sizes (about 50,000 pairs, 148,000 words, 272,000 names).
class ProbeTable {
public:
    explicit ProbeTable(std::size_t entries)
    {
        std::size_t cap = 16;
        while (cap < entries * 2)
            cap *= 2;
        keys_.assign(cap, 0);
        shift_ = 64 - std::countr_zero(cap);
        std::mt19937_64 rng(entries);
        for (std::size_t i = 0; i < entries; ++i) {
            std::uint64_t k = rng() | 1;
            std::size_t s = slot(k);
            while (keys_[s] != 0)
                s = (s + 1) & (cap - 1);
            keys_[s] = k;
        }
    }
    bool find(std::uint64_t key) const
    {
        for (std::size_t i = slot(key);; i = (i + 1) & (keys_.size() - 1)) {
            if (keys_[i] == key) return true;
            if (keys_[i] == 0) return false;
        }
    }

private:
    std::size_t slot(std::uint64_t k) const
    {
        return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    std::vector<std::uint64_t> keys_;
    int shift_ = 60;
};

// What a rating keeps of a pair it met: one cache line, as the rating's own.
struct CachedPair {
    std::uint64_t found[8];
};

// The thread's cache of pairs as the limit keeps it: open addressing on the
// pair's four bytes, the record beside.
class PairCache {
public:
    const CachedPair& get(std::uint32_t code, const ProbeTable& pairs, const ProbeTable& words,
                          const ProbeTable& names)
    {
        std::size_t i = (code * 0x9E3779B1u) >> 20;
        for (; tags_[i] != 0; i = (i + 1) & (tags_.size() - 1))
            if (tags_[i] == code) return records_[i];
        tags_[i] = code;
        const std::uint64_t key = code | 1;
        records_[i].found[0] = pairs.find(key) + words.find(key) + names.find(key);
        return records_[i];
    }

private:
    std::vector<std::uint32_t> tags_ = std::vector<std::uint32_t>(4096);
    std::vector<CachedPair> records_ = std::vector<CachedPair>(4096);
};

std::uint32_t pairAt(const std::string& b, std::size_t i)
{
    std::uint32_t k = 0;
    for (std::size_t j = 2 * i; j < 2 * i + 4; ++j)
        k = (k << 8) | static_cast<unsigned char>(b[j]);
    return k;
}

void BM_Rating(benchmark::State& state)
{
    rating::preload();
    const auto all = bodies(static_cast<int>(state.range(0)));
    static const ProbeTable pairs(120'000), words(148'000), names(272'000);
    static const std::vector<std::int32_t> chars(126 * 191 * 8, 1);
    bench::SideBySide timing;
    // Kept across iterations, as the rating keeps its own.
    PairCache cache;
    for (auto _ : state) {
        long sum = 0;
        timing.ours([&] {
            for (const auto& b : all)
                sum += rating::rating(b);
        });
        benchmark::DoNotOptimize(sum);
        long found = 0;
        timing.limit([&] {
            for (const auto& b : all) {
                const std::size_t n = b.size() / 2;
                for (std::size_t i = 0; i < n; ++i)
                    found += chars[(static_cast<unsigned char>(b[2 * i]) - 0x81u) * 191u * 8u +
                                   (static_cast<unsigned char>(b[2 * i + 1]) - 0x40u) * 8u];
                for (std::size_t i = 0; i + 1 < n; ++i)
                    found += static_cast<long>(cache.get(pairAt(b, i), pairs, words, names).found[0]);
            }
        });
        benchmark::DoNotOptimize(found);
    }
    timing.report(state, 4.0);
    state.counters["ns_per_body"] = state.counters["ours_ms"] * 1e6 / static_cast<double>(all.size());
    state.counters["ns_budget"] = 1000;
}
BENCHMARK(BM_Rating)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
