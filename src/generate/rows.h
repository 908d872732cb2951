// Rows of the result list stored flat: fixed-size records in chunks that
// never move once written, plus a small text arena per chunk for the rare
// row that does not fit a record. A run's rows reach the views as spans of a
// chunk (a pointer, never a copy of the rows), and every cell is formatted
// from its record when someone reads it.
//
// One writer appends; readers see only rows handed to them as spans or
// published by RowStore::publish, which the writer never touches again.
#pragma once

#include "generate/candidate.h"
#include "generate/settings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace corvanta::generate {

// The prefix and suffix the rows of a run share, with their attributes.
struct RowAffixes {
    std::string prefix;
    std::string suffix;
    AffixAttributes prefixAttrs;
    AffixAttributes suffixAttrs;
};

// Element numbers in rows: 0..4 for 金 木 水 火 土, 5 for "未".
inline constexpr std::uint8_t kUnknownElement = 5;

// One body character as a run looked it up (once per distinct character).
struct BodyUnit {
    char bytes[2] = {};
    char traditional[2] = {};
    std::int32_t simplified = -1;
    std::int32_t kangxi = 0;
    std::uint8_t element = kUnknownElement;
};
// `twoBytes` must be exactly two bytes.
BodyUnit bodyUnit(std::string_view twoBytes);

// Values per two-byte code, each worked out once, on first use: what a run
// or a filter needs of each distinct character it meets.
template <class T> class PerCodeCache {
public:
    template <class Make> const T& get(std::string_view twoBytes, Make&& make)
    {
        const unsigned code =
            static_cast<unsigned char>(twoBytes[0]) * 256u + static_cast<unsigned char>(twoBytes[1]);
        // Made on first use: a cache that is never asked costs nothing.
        if (slots_.empty()) slots_.assign(65536, 0);
        std::uint32_t& slot = slots_[code];
        if (slot == 0) {
            values_.push_back(make(twoBytes));
            codes_.push_back(code);
            slot = static_cast<std::uint32_t>(values_.size());
        }
        return values_[slot - 1];
    }
    void clear()
    {
        for (const unsigned code : codes_)
            slots_[code] = 0;
        codes_.clear();
        values_.clear();
    }

private:
    std::vector<std::uint32_t> slots_;
    std::vector<unsigned> codes_;
    std::vector<T> values_;
};

// A row whose body fits kCompactBodyBytes is kept whole in its record: the
// full name and the traditional text are the affixes around the body. Any
// other row is "spelled out": its four texts live in the chunk's arena.
inline constexpr std::size_t kCompactBodyBytes = 8;
struct RowRecord {
    std::int32_t number = 0;
    std::int32_t simplifiedTotal = 0;
    std::int32_t kangxiTotal = 0;
    std::int32_t score = 0;
    std::uint32_t textAt = 0;   // spelled out: offset of the texts in the arena
    std::uint8_t bodyBytes = 0; // compact: the body's length
    std::uint8_t spelledOut = 0;
    std::uint16_t elements = 0; // compact: 3 bits per whole two-byte unit
    char body[kCompactBodyBytes] = {};
    char traditional[kCompactBodyBytes] = {}; // the body's whole units only
};
static_assert(sizeof(RowRecord) == 40);
static_assert(std::is_trivially_copyable_v<RowRecord> && std::is_trivially_destructible_v<RowRecord>);

// The texts of one row, as pieces pointing into its chunk and affixes.
// Valid while the chunk lives; not copyable (fiveElements may point into it).
struct RowTexts {
    RowTexts() = default;
    RowTexts(const RowTexts&) = delete;
    RowTexts& operator=(const RowTexts&) = delete;

    std::string_view body;
    std::array<std::string_view, 3> fullName;    // read one after another
    std::array<std::string_view, 3> traditional; // likewise
    std::string_view fiveElements;
    char elementBuffer[2 * kCompactBodyBytes / 2] = {};
};

class RowChunk {
public:
    static constexpr std::uint32_t kCapacity = 2048;

    explicit RowChunk(std::shared_ptr<const RowAffixes> affixes);

    const RowAffixes& affixes() const { return *affixes_; }
    const std::shared_ptr<const RowAffixes>& sharedAffixes() const { return affixes_; }
    const RowRecord& record(std::uint32_t i) const { return records_[i]; }
    void texts(std::uint32_t i, RowTexts& out) const;
    std::string_view body(std::uint32_t i) const; // texts().body, cheaper
    NameCandidate candidate(std::uint32_t i) const;

    // Writer side. appendRecord's record holds whatever was there: assign it whole.
    std::uint32_t size() const { return size_; }
    bool full() const { return size_ == kCapacity; }
    RowRecord& appendRecord() { return records_[size_++]; }
    // False when the arena has no room left for the row's texts.
    bool appendSpelledOut(const NameCandidate& row);

private:
    // Storage only: every record is assigned whole when it is appended, so
    // the chunk does not initialise its 2,048 records first.
    struct RawDelete {
        void operator()(RowRecord* p) const { ::operator delete[](p); }
    };
    std::unique_ptr<RowRecord[], RawDelete> records_;
    std::uint32_t size_ = 0;
    std::unique_ptr<char[]> arena_;
    std::uint32_t arenaCapacity_ = 0;
    std::uint32_t arenaUsed_ = 0;
    std::shared_ptr<const RowAffixes> affixes_;
};

// Rows [first, last) of a chunk: how rows travel to a view.
struct RowSpan {
    std::shared_ptr<const RowChunk> chunk;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint32_t size() const { return last - first; }
};

// The rows of a list, chunk after chunk. appendRecord/appendSpelledOut/
// publish belong to one writer thread; snapshot() may be called from any.
class RowStore {
public:
    void clear();
    // The affixes of the rows appended from now on.
    void setAffixes(std::shared_ptr<const RowAffixes> affixes);
    const std::shared_ptr<const RowAffixes>& affixes() const { return affixes_; }

    RowRecord& appendRecord();
    void appendSpelledOut(const NameCandidate& row);
    std::size_t size() const { return size_; }

    // Makes the rows appended since the last publish readable by others and
    // calls onSpan for them in order (one span per chunk touched).
    template <class F> void publish(F&& onSpan)
    {
        std::size_t from = 0;
        {
            std::lock_guard lock(mutex_);
            from = published_;
            published_ = size_;
        }
        for (std::size_t c = chunkOf(from); from < size_ && c < chunks_.size(); ++c) {
            const std::size_t end = starts_[c] + chunks_[c]->size();
            if (end <= from) continue;
            onSpan(RowSpan{chunks_[c], static_cast<std::uint32_t>(from - starts_[c]),
                           static_cast<std::uint32_t>(end - starts_[c])});
            from = end;
        }
        if (!keepPublished_) dropPublished();
    }
    // false: rows are handed on once published and not kept (a printer that
    // streams them). The store then holds only the chunk being written, and
    // a new chunk reuses the memory of the last; readers see at most the rows
    // of that chunk.
    void setKeepPublished(bool keep) { keepPublished_ = keep; }

    // The published rows, for readers on any thread.
    struct Snapshot {
        std::vector<std::shared_ptr<const RowChunk>> chunks;
        std::vector<std::uint32_t> counts; // published rows of each chunk
    };
    Snapshot snapshot() const;

private:
    RowChunk& writable();
    std::size_t chunkOf(std::size_t row) const;
    void dropPublished();

    mutable std::mutex mutex_; // guards chunks_, starts_ and published_
    std::vector<std::shared_ptr<RowChunk>> chunks_;
    std::vector<std::size_t> starts_;
    std::size_t published_ = 0;
    std::size_t size_ = 0; // writer only
    bool keepPublished_ = true;
    std::shared_ptr<const RowAffixes> affixes_ = std::make_shared<const RowAffixes>();
};

} // namespace corvanta::generate
