#include "check/word_lists.h"

#include "charbase/gbk.h"
#include "embedded/check.h"

#include <map>
#include <mutex>

namespace corvanta::check {

namespace {

struct EmbeddedList {
    std::string_view stem;
    std::string_view (*text)();
    bool screens;
};

// Every list file; "homophones" only warns, it screens nothing.
constexpr EmbeddedList kLists[] = {
    {"vulgar", embedded::blocklistVulgar, true},
    {"death", embedded::blocklistDeath, true},
    {"negative", embedded::blocklistNegative, true},
    {"gambling", embedded::blocklistGambling, true},
    {"superstition", embedded::blocklistSuperstition, true},
    {"religion", embedded::blocklistReligion, true},
    {"violence", embedded::blocklistViolence, true},
    {"discrimination", embedded::blocklistDiscrimination, true},
    {"state", embedded::blocklistState, true},
    {"foreign", embedded::blocklistForeign, true},
    {"national", embedded::blocklistNational, true},
    {"misleading", embedded::blocklistMisleading, true},
    {"brands", embedded::blocklistBrands, true},
    {"industry", embedded::blocklistIndustry, true},
    {"person_names", embedded::blocklistPersonNames, true},
    {"non_words", embedded::blocklistNonWords, true},
    {"places", embedded::blocklistPlaces, true},
    {"homophones", embedded::blocklistHomophones, false},
    // The name check's own lexicons: they warn or fail, they keep nothing out
    // of generated names.
    {"countries", embedded::checkCountries, false},
    {"organs", embedded::checkOrgans, false},
    {"figures", embedded::checkFigures, false},
    {"slurs", embedded::checkSlurs, false},
    {"insults", embedded::checkInsults, false},
    {"famous_brands", embedded::checkFamousBrands, false},
    {"place_exceptions", embedded::checkPlaceExceptions, false},
    {"zones", embedded::checkZones, false},
    {"sound_alikes", embedded::checkSoundAlikes, false},
    {"sound_alikes_strong", embedded::checkSoundAlikesStrong, false},
    {"look_alikes", embedded::checkLookAlikes, false},
    {"heard_words", embedded::checkHeardWords, false},
    {"review", embedded::checkReview, false},
};

struct Loaded {
    std::map<std::string_view, WordList> byStem;
    std::vector<const WordList*> screening;
};

const Loaded& loaded()
{
    static const Loaded all = [] {
        Loaded l;
        for (const auto& e : kLists) {
            auto [it, _] = l.byStem.emplace(e.stem, parseWordList(e.stem, e.text()));
            if (e.screens) l.screening.push_back(&it->second);
        }
        return l;
    }();
    return all;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
        s.remove_suffix(1);
    return s;
}

} // namespace

const ListedWord* WordList::findIn(std::string_view gbkText) const
{
    // Start only at character boundaries, as the aligned search does.
    for (std::size_t from = 0; from < gbkText.size(); from += startsGbkPair(gbkText, from) ? 2 : 1) {
        for (std::size_t end = gbkText.size(); end > from; --end) {
            if (const ListedWord* w = findExact(gbkText.substr(from, end - from))) return w;
        }
    }
    return nullptr;
}

const ListedWord* WordList::findExact(std::string_view gbkText) const
{
    const auto it = index.find(std::string(gbkText));
    return it == index.end() ? nullptr : &words[it->second];
}

WordList parseWordList(std::string_view stem, std::string_view utf8)
{
    WordList list{std::string(stem), {}, {}};
    std::string fileReason;
    forEachLine(utf8, [&](std::string_view raw) {
        const std::string_view line = trimmed(raw);
        constexpr std::string_view kReason = "# reason: ";
        if (line.starts_with(kReason)) {
            fileReason = toGbk(line.substr(kReason.size())).value_or(std::string());
            return;
        }
        if (line.empty() || line.front() == '#') return;
        const std::size_t tab = line.find('\t');
        const auto word = toGbk(line.substr(0, tab));
        if (!word || word->empty()) return;
        std::string reason = fileReason;
        if (tab != std::string_view::npos) reason = toGbk(line.substr(tab + 1)).value_or(fileReason);
        list.index.emplace(*word, list.words.size());
        list.words.push_back({*word, std::move(reason)});
    });
    return list;
}

const WordList& wordList(std::string_view stem)
{
    static const WordList empty;
    const auto& l = loaded();
    const auto it = l.byStem.find(stem);
    return it == l.byStem.end() ? empty : it->second;
}

const std::vector<const WordList*>& screeningLists()
{
    return loaded().screening;
}

bool isScreenedOut(std::string_view gbkBody)
{
    for (const WordList* list : screeningLists())
        if (list->findIn(gbkBody)) return true;
    return false;
}

} // namespace corvanta::check
