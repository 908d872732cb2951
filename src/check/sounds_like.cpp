#include "check/sounds_like.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "embedded/check.h"
#include "check/word_lists.h"

#include <unordered_map>

namespace corvanta::check {

namespace {

std::unordered_map<std::string, std::string> loadTones()
{
    std::unordered_map<std::string, std::string> tones;
    const std::string_view text = embedded::checkTones();
    forEachLine(text, [&](std::string_view line) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return;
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
    if (!r.empty() && r.back() >= '1' && r.back() <= '5') {
        out.tone = r.back();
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

struct Target {
    const ListedWord* word;
    std::vector<Reading> readings;
};

const std::vector<Target>& targets()
{
    static const std::vector<Target> all = [] {
        std::vector<Target> t;
        for (const auto& w : wordList("homophones").words)
            t.push_back({&w, readingsOf(w.word)});
        return t;
    }();
    return all;
}

// Whether every syllable matches; `tones` also whether every known tone does.
void compare(const std::vector<Reading>& a, const std::vector<Reading>& b, bool& syllables, bool& tones)
{
    syllables = a.size() == b.size();
    tones = syllables;
    for (std::size_t i = 0; syllables && i < a.size(); ++i) {
        syllables = !a[i].syllable.empty() && a[i].syllable == b[i].syllable;
        tones = tones && a[i].tone != 0 && a[i].tone == b[i].tone;
    }
    tones = tones && syllables;
}

} // namespace

std::string readingWithTone(std::string_view gbkChar)
{
    static const auto tones = loadTones();
    const auto it = tones.find(std::string(gbkChar.substr(0, 2)));
    if (it != tones.end())
        return it->second;
    return pinyinOf(gbkChar);
}

std::vector<SoundAlike> soundsLike(std::string_view gbkBody)
{
    std::vector<SoundAlike> found;
    for (std::size_t i = 0; i < gbkBody.size(); ++i)
        if (!startsGbkPair(gbkBody, i))
            return found; // readings only exist for whole characters
        else
            ++i;
    const auto body = readingsOf(gbkBody);
    const std::size_t n = body.size();
    for (std::size_t len = n; len >= 2; --len) {
        if (len != n && len > 3)
            continue;
        for (std::size_t from = 0; from + len <= n; ++from) {
            const std::vector<Reading> part(body.begin() + from, body.begin() + from + len);
            for (const auto& t : targets()) {
                bool syllables = false, tones = false;
                compare(part, t.readings, syllables, tones);
                if (syllables)
                    found.push_back({std::string(gbkBody.substr(2 * from, 2 * len)), t.word->word, tones});
            }
        }
    }
    return found;
}

} // namespace corvanta::check
