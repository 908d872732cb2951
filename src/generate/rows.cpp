#include "generate/rows.h"

#include "charbase/lookup.h"

#include <algorithm>
#include <cstring>

namespace corvanta::generate {

namespace {

// Spelled-out rows: body, full name, traditional text, classes, each as a
// four-byte length and its bytes.
constexpr std::uint32_t kArenaBytes = 64 * 1024;

std::uint32_t spelledOutSize(const NameCandidate& row)
{
    return static_cast<std::uint32_t>(16 + row.body.size() + row.fullName.size() +
                                      row.traditionalText.size() + row.fiveElements.size());
}

char* putText(char* at, const std::string& text)
{
    const auto n = static_cast<std::uint32_t>(text.size());
    std::memcpy(at, &n, 4);
    std::memcpy(at + 4, text.data(), n);
    return at + 4 + n;
}

std::string_view getText(const char*& at)
{
    std::uint32_t n = 0;
    std::memcpy(&n, at, 4);
    const std::string_view text(at + 4, n);
    at += 4 + n;
    return text;
}

void appendPieces(std::string& out, const std::array<std::string_view, 3>& pieces)
{
    for (const auto piece : pieces)
        out.append(piece);
}

} // namespace

BodyUnit bodyUnit(std::string_view twoBytes)
{
    const UnitAttributes a = lookupUnit(twoBytes);
    BodyUnit u;
    u.bytes[0] = twoBytes[0];
    u.bytes[1] = twoBytes[1];
    u.traditional[0] = a.traditional[0];
    u.traditional[1] = a.traditional[1];
    u.simplified = a.simplifiedStrokes;
    u.kangxi = a.kangxiStrokes;
    u.element = a.element < 0 ? kUnknownElement : static_cast<std::uint8_t>(a.element);
    return u;
}

RowChunk::RowChunk(std::shared_ptr<const RowAffixes> affixes)
    : records_(static_cast<RowRecord*>(::operator new[](sizeof(RowRecord) * kCapacity))),
      affixes_(std::move(affixes))
{
}

bool RowChunk::appendSpelledOut(const NameCandidate& row)
{
    const std::uint32_t need = spelledOutSize(row);
    if (!arena_) {
        arenaCapacity_ = std::max(kArenaBytes, need);
        arena_.reset(new char[arenaCapacity_]);
    }
    if (arenaCapacity_ - arenaUsed_ < need) return false;
    char* at = arena_.get() + arenaUsed_;
    RowRecord& r = records_[size_];
    r = RowRecord{};
    r.number = row.number;
    r.simplifiedTotal = row.simplifiedTotal;
    r.kangxiTotal = row.kangxiTotal;
    r.score = row.score;
    r.spelledOut = 1;
    r.textAt = arenaUsed_;
    at = putText(at, row.body);
    at = putText(at, row.fullName);
    at = putText(at, row.traditionalText);
    putText(at, row.fiveElements);
    arenaUsed_ += need;
    ++size_;
    return true;
}

void RowChunk::texts(std::uint32_t i, RowTexts& out) const
{
    const RowRecord& r = records_[i];
    if (r.spelledOut) {
        const char* at = arena_.get() + r.textAt;
        out.body = getText(at);
        out.fullName = {getText(at), {}, {}};
        out.traditional = {getText(at), {}, {}};
        out.fiveElements = getText(at);
        return;
    }
    const RowAffixes& a = *affixes_;
    const std::size_t units = r.bodyBytes / 2;
    out.body = std::string_view(r.body, r.bodyBytes);
    out.fullName = {a.prefix, out.body, a.suffix};
    out.traditional = {a.prefixAttrs.traditionalText, std::string_view(r.traditional, 2 * units),
                       a.suffixAttrs.traditionalText};
    for (std::size_t k = 0; k < units; ++k) {
        const std::string& e = elementText((r.elements >> (3 * k)) & 7); // 5 reads as "未"
        out.elementBuffer[2 * k] = e[0];
        out.elementBuffer[2 * k + 1] = e[1];
    }
    out.fiveElements = std::string_view(out.elementBuffer, 2 * units);
}

std::string_view RowChunk::body(std::uint32_t i) const
{
    const RowRecord& r = records_[i];
    if (!r.spelledOut) return {r.body, r.bodyBytes};
    const char* at = arena_.get() + r.textAt;
    return getText(at);
}

NameCandidate RowChunk::candidate(std::uint32_t i) const
{
    const RowRecord& r = records_[i];
    RowTexts t;
    texts(i, t);
    NameCandidate c;
    c.number = r.number;
    c.body = t.body;
    appendPieces(c.fullName, t.fullName);
    c.simplifiedTotal = r.simplifiedTotal;
    appendPieces(c.traditionalText, t.traditional);
    c.kangxiTotal = r.kangxiTotal;
    c.fiveElements = t.fiveElements;
    c.score = r.score;
    return c;
}

void RowStore::clear()
{
    std::lock_guard lock(mutex_);
    chunks_.clear();
    starts_.clear();
    published_ = 0;
    size_ = 0;
}

void RowStore::setAffixes(std::shared_ptr<const RowAffixes> affixes)
{
    affixes_ = std::move(affixes);
}

RowChunk& RowStore::writable()
{
    if (chunks_.empty() || chunks_.back()->full() || chunks_.back()->sharedAffixes() != affixes_) {
        auto chunk = std::make_shared<RowChunk>(affixes_);
        std::lock_guard lock(mutex_);
        starts_.push_back(size_);
        chunks_.push_back(std::move(chunk));
    }
    return *chunks_.back();
}

RowRecord& RowStore::appendRecord()
{
    RowChunk& chunk = writable();
    ++size_;
    RowRecord& r = chunk.appendRecord();
    r = RowRecord{};
    return r;
}

void RowStore::appendSpelledOut(const NameCandidate& row)
{
    if (!writable().appendSpelledOut(row)) {
        // The arena is full: the row opens a chunk of its own.
        auto chunk = std::make_shared<RowChunk>(affixes_);
        chunk->appendSpelledOut(row);
        std::lock_guard lock(mutex_);
        starts_.push_back(size_);
        chunks_.push_back(std::move(chunk));
    }
    ++size_;
}

void RowStore::dropPublished()
{
    std::lock_guard lock(mutex_);
    std::size_t done = 0;
    while (done + 1 < chunks_.size() && starts_[done + 1] <= published_)
        ++done;
    if (done == 0) return;
    chunks_.erase(chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(done));
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(done));
}

std::size_t RowStore::chunkOf(std::size_t row) const
{
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), row);
    return it == starts_.begin() ? 0 : static_cast<std::size_t>(it - starts_.begin() - 1);
}

void MainWindowView::appendCandidateRows(const RowSpan& rows)
{
    for (std::uint32_t i = rows.first; i < rows.last; ++i)
        appendCandidateRow(rows.chunk->candidate(i));
}

RowStore::Snapshot RowStore::snapshot() const
{
    Snapshot s;
    std::lock_guard lock(mutex_);
    for (std::size_t c = 0; c < chunks_.size() && starts_[c] < published_; ++c) {
        const std::size_t end = c + 1 < starts_.size() ? starts_[c + 1] : starts_[c] + RowChunk::kCapacity;
        s.chunks.push_back(chunks_[c]);
        s.counts.push_back(static_cast<std::uint32_t>(std::min(end, published_) - starts_[c]));
    }
    return s;
}

} // namespace corvanta::generate
