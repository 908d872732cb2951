#include "check/sounds_like.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "check/segmenter.h"
#include "check/word_lists.h"
#include "embedded/check.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace corvanta::check {

namespace {

std::unordered_map<std::string, std::string> loadTones()
{
    std::unordered_map<std::string, std::string> tones;
    const std::string_view text = embedded::checkTones();
    forEachLine(text, [&](std::string_view line) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return;
        if (auto ch = toGbk(line.substr(0, tab)))
            tones.emplace(std::move(*ch), std::string(line.substr(tab + 1)));
    });
    return tones;
}

struct Reading {
    std::string syllable; // toneless
    char tone = 0;        // '1'..'5', 0 when unknown
};

Reading readingOf(std::string_view ch)
{
    std::string r = readingWithTone(ch);
    Reading out;
    if (!r.empty() && r.back() >= '0' && r.back() <= '5') {
        out.tone = r.back() == '0' ? '5' : r.back();
        r.pop_back();
    }
    // The tone table writes ü; the plain pinyin table writes v: compare alike.
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (r.compare(i, 2, "\xC3\xBC") == 0) {
            out.syllable.push_back('v');
            ++i;
        } else {
            out.syllable.push_back(r[i]);
        }
    }
    return out;
}

std::vector<Reading> readingsOf(std::string_view gbk)
{
    std::vector<Reading> out;
    for (std::size_t i = 0; i + 1 < gbk.size(); i += 2)
        out.push_back(readingOf(gbk.substr(i, 2)));
    return out;
}

// The toneless syllables joined, "du zi teng"; empty when one is unknown.
std::string syllableKey(const std::vector<Reading>& r)
{
    std::string key;
    for (const auto& x : r) {
        if (x.syllable.empty()) return {};
        if (!key.empty()) key += ' ';
        key += x.syllable;
    }
    return key;
}

// The neutral tone and an unknown tone match any tone: "肚子" is du4 zi.
bool sameTones(const std::vector<Reading>& a, const std::vector<Reading>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].tone != b[i].tone && a[i].tone != '5' && b[i].tone != '5' && a[i].tone && b[i].tone)
            return false;
    return a.size() == b.size();
}

struct Target {
    const ListedWord* word;
    std::vector<Reading> readings;
    bool strong; // heard even with other tones
};

using TargetIndex = std::unordered_multimap<std::string, Target>;

const TargetIndex& targets()
{
    static const TargetIndex all = [] {
        TargetIndex t;
        for (const char* stem : {"sound_alikes", "homophones", "sound_alikes_strong"}) {
            const bool strong = std::string_view(stem) == "sound_alikes_strong";
            for (const auto& w : wordList(stem).words) {
                auto r = readingsOf(w.word);
                const std::string key = syllableKey(r);
                if (!key.empty() && r.size() >= 2) t.emplace(key, Target{&w, std::move(r), strong});
            }
        }
        return t;
    }();
    return all;
}

bool wholeCharacters(std::string_view gbk)
{
    for (std::size_t i = 0; i < gbk.size(); i += 2)
        if (!startsGbkPair(gbk, i)) return false;
    return true;
}

} // namespace

std::string readingWithTone(std::string_view gbkChar)
{
    static const auto tones = loadTones();
    const auto it = tones.find(std::string(gbkChar.substr(0, 2)));
    if (it != tones.end()) return it->second;
    return pinyinOf(gbkChar);
}

std::vector<SoundAlike> soundsLike(std::string_view gbkBody)
{
    std::vector<SoundAlike> found;
    if (gbkBody.size() < 4 || !wholeCharacters(gbkBody))
        return found; // readings only exist for whole characters
    const auto words = segment(gbkBody);
    // Word-sized parts: the whole body, its words and the runs of whole
    // words. Two single characters inside a longer made-up name are read as
    // part of it ("欧|诗|莉" holds no "诗莉"); they are heard only when they
    // recall a strongly offensive word with its very tones ("秦寿|生").
    struct Heard {
        std::string_view text;
        bool inner; // two single characters inside a longer name
    };
    std::vector<Heard> parts;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::size_t length = 0;
        for (std::size_t j = i; j < words.size(); ++j) {
            length += words[j].size();
            if (length > 8) break;
            const bool whole = length == gbkBody.size();
            const bool pairOfSingles = i + 1 == j && words[i].size() == 2 && words[j].size() == 2;
            if (length >= 4)
                parts.push_back(
                    {gbkBody.substr(words[i].data() - gbkBody.data(), length), pairOfSingles && !whole});
        }
    }
    std::set<std::pair<std::string, std::string>> seen;
    const auto& index = targets();
    for (const auto& heard : parts) {
        const std::string_view part = heard.text;
        // A famous brand is heard as the brand ("铃木", not "陵墓").
        if (wordList("famous_brands").findExact(part)) continue;
        const auto readings = readingsOf(part);
        const auto [lo, hi] = index.equal_range(syllableKey(readings));
        for (auto it = lo; it != hi; ++it) {
            const Target& t = it->second;
            const bool tones = sameTones(readings, t.readings);
            // A common word is heard as itself: with other tones always, with
            // the same tones when it is the commoner of the two ("狮子", not "虱子").
            const double own = wordLogFrequency(part);
            if (part != t.word->word && own >= 0 && (!tones || own >= wordLogFrequency(t.word->word)))
                continue;
            if ((!tones || heard.inner) && !t.strong) continue;
            if (heard.inner && !tones) continue;
            if (seen.emplace(std::string(part), t.word->word).second)
                found.push_back({std::string(part), t.word->word, tones});
        }
    }
    // Same tones first: they are what a listener hears at once.
    std::stable_partition(found.begin(), found.end(), [](const SoundAlike& a) { return a.sameTones; });
    return found;
}

namespace {

struct BrandIndex {
    std::unordered_multimap<std::string, const ListedWord*> bySound;
    std::unordered_map<std::string, std::string> lookAlike; // GBK char -> its look-alikes, GBK
};

const BrandIndex& brandIndex()
{
    static const BrandIndex b = [] {
        BrandIndex out;
        for (const char* stem : {"famous_brands", "brands"})
            for (const auto& w : wordList(stem).words)
                if (w.word.size() >= 4) {
                    const std::string key = syllableKey(readingsOf(w.word));
                    if (!key.empty()) out.bySound.emplace(key, &w);
                }
        for (const auto& group : wordList("look_alikes").words)
            for (std::size_t i = 0; i + 1 < group.word.size(); i += 2)
                for (std::size_t j = 0; j + 1 < group.word.size(); j += 2)
                    if (i != j) out.lookAlike[group.word.substr(i, 2)] += group.word.substr(j, 2);
        return out;
    }();
    return b;
}

bool isBrand(std::string_view gbk)
{
    return wordList("famous_brands").findExact(gbk) || wordList("brands").findExact(gbk);
}

} // namespace

std::optional<NearBrand> nearFamousBrand(std::string_view gbkBody)
{
    if (gbkBody.size() < 4 || !wholeCharacters(gbkBody) || isBrand(gbkBody)) return std::nullopt;
    const BrandIndex& index = brandIndex();
    // A common word is heard as itself, not as the brand it rhymes with.
    if (isDictionaryWord(gbkBody)) return std::nullopt;
    // The same sound and tones, or one character of the same syllable away.
    const auto body = readingsOf(gbkBody);
    const auto [lo, hi] = index.bySound.equal_range(syllableKey(body));
    for (auto it = lo; it != hi; ++it) {
        const std::string& brand = it->second->word;
        int differing = 0;
        for (std::size_t i = 0; i + 1 < brand.size(); i += 2)
            differing += brand.compare(i, 2, gbkBody.substr(i, 2)) != 0;
        const bool tones = sameTones(body, readingsOf(brand));
        if (differing == 1 || tones) return NearBrand{brand, true, tones};
    }
    std::string probe(gbkBody);
    for (std::size_t i = 0; i < probe.size(); i += 2) {
        const auto it = index.lookAlike.find(std::string(gbkBody.substr(i, 2)));
        if (it == index.lookAlike.end()) continue;
        for (std::size_t k = 0; k + 1 < it->second.size(); k += 2) {
            probe.replace(i, 2, it->second.substr(k, 2));
            if (const auto* w = wordList("famous_brands").findExact(probe))
                return NearBrand{w->word, false, false};
            if (const auto* w = wordList("brands").findExact(probe)) return NearBrand{w->word, false, false};
        }
        probe.replace(i, 2, gbkBody.substr(i, 2));
    }
    return std::nullopt;
}

} // namespace corvanta::check
