// The per-run set of bodies already shown. Bodies are a few characters, so
// most fit in one 64-bit word: those live in a flat open-addressing table
// (no allocation per body, which matters at 117,600 rows); anything else
// falls back to a set of strings.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace corvanta::generate {

class SeenSet {
public:
    void clear()
    {
        slots_.assign(kInitialSlots, 0);
        used_ = 0;
        long_.clear();
    }
    void reserve(std::size_t n)
    {
        std::size_t want = kInitialSlots;
        while (want < 2 * n)
            want *= 2;
        if (want > slots_.size()) rehash(want);
    }
    // True when the body was not in the set (and now is).
    bool insert(std::string_view body)
    {
        std::uint64_t key = 0;
        if (!pack(body, key)) return long_.emplace(body).second;
        if (slots_.empty()) slots_.assign(kInitialSlots, 0);
        if (2 * (used_ + 1) > slots_.size()) rehash(slots_.size() * 2);
        for (std::size_t i = slot(key);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == key) return false;
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++used_;
                return true;
            }
        }
    }

private:
    static constexpr std::size_t kInitialSlots = 1024;

    // Up to eight bytes without a zero byte pack into a non-zero word that
    // no other such body shares.
    static bool pack(std::string_view body, std::uint64_t& key)
    {
        if (body.empty() || body.size() > 8 || body.find('\0') != std::string_view::npos) return false;
        unsigned char bytes[8] = {};
        std::memcpy(bytes, body.data(), body.size());
        key = 0;
        for (int i = 7; i >= 0; --i)
            key = (key << 8) | bytes[i];
        return true;
    }
    std::size_t slot(std::uint64_t key) const
    {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & (slots_.size() - 1);
    }
    void rehash(std::size_t size)
    {
        std::vector<std::uint64_t> old;
        old.swap(slots_);
        slots_.assign(size, 0);
        for (const std::uint64_t key : old) {
            if (key == 0) continue;
            std::size_t i = slot(key);
            while (slots_[i] != 0)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = key;
        }
    }

    std::vector<std::uint64_t> slots_;
    std::size_t used_ = 0;
    std::unordered_set<std::string> long_;
};

} // namespace corvanta::generate
