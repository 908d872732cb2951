#include "check/divisions.h"

#include "charbase/gbk.h"
#include "check/word_lists.h"
#include "embedded/check.h"

#include <array>
#include <map>
#include <string_view>

namespace corvanta::check {

using namespace corvanta::literals;

namespace {

struct Table {
    std::vector<Division> all;
    std::multimap<std::string, int, std::less<>> byName;
};

std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', at);
        out.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
        if (tab == std::string_view::npos) return out;
        at = tab + 1;
    }
}

Table load()
{
    Table t;
    std::map<std::string, int, std::less<>> byCode;
    std::vector<std::string> parentCodes;
    const std::string_view text = embedded::checkDivisions();
    forEachLine(text, [&](std::string_view line) {
        const auto f = fields(line);
        if (line.empty() || line.front() == '#' || f.size() < 6) return;
        Division d;
        d.level = f[1].empty() ? 0 : f[1][0] - '0';
        d.name = toGbk(f[2]).value_or(std::string());
        d.shortName = toGbk(f[3]).value_or(std::string());
        d.cityDistrict = f[5] == "1";
        byCode.emplace(std::string(f[0]), static_cast<int>(t.all.size()));
        parentCodes.emplace_back(f[4]);
        t.all.push_back(std::move(d));
    });
    for (std::size_t i = 0; i < t.all.size(); ++i) {
        const auto it = byCode.find(parentCodes[i]);
        t.all[i].parent = it == byCode.end() ? -1 : it->second;
        t.byName.emplace(t.all[i].name, static_cast<int>(i));
        if (t.all[i].shortName != t.all[i].name) t.byName.emplace(t.all[i].shortName, static_cast<int>(i));
    }
    return t;
}

const Table& table()
{
    static const Table t = load();
    return t;
}

bool inside(int child, int ancestor)
{
    const auto& all = table().all;
    for (int p = all[child].parent; p >= 0; p = all[p].parent)
        if (p == ancestor) return true;
    return false;
}

// Words that name a zone inside a division; they may follow a division name.
const std::vector<std::string>& zoneWords()
{
    static const std::vector<std::string> words = {
        "经济技术开发区"_gbk, "高新技术产业开发区"_gbk,
        "高新区"_gbk,         "开发区"_gbk,
        "新区"_gbk,           "工业园区"_gbk,
        "工业园"_gbk,         "园区"_gbk,
        "保税区"_gbk,         "垦区"_gbk,
    };
    return words;
}

bool isZone(std::string_view rest)
{
    for (const auto& w : zoneWords())
        if (rest.size() >= w.size() && rest.substr(rest.size() - w.size()) == w) return true;
    return false;
}

// A national or provincial new area or development zone ("前海") named
// after its city ("深圳前海"): the zone list gives the city.
bool isListedZone(std::string_view rest, const std::vector<int>& chain)
{
    const ListedWord* zone = wordList("zones").findExact(rest);
    if (!zone) return false;
    for (int d : chain)
        if (table().all[d].shortName == zone->reason || table().all[d].name == zone->reason) return true;
    return false;
}

// Reads divisions from byte `at` on, each inside the last one; stops at the
// first complete reading, else keeps the longest chain for the message.
void readFrom(std::string_view prefix, std::size_t at, std::vector<int>& chain, PrefixReading& best)
{
    if (!chain.empty()) {
        const std::string_view rest = prefix.substr(at);
        const bool complete = rest.empty() || isZone(rest) || isListedZone(rest, chain);
        if (complete || chain.size() > best.chain.size()) {
            best.chain = chain;
            best.zone = complete ? std::string(rest) : std::string();
            best.complete = complete;
        }
    }
    for (std::size_t end = prefix.size(); !best.complete && end >= at + 4; end -= 2) {
        const auto [lo, hi] = table().byName.equal_range(prefix.substr(at, end - at));
        for (auto it = lo; it != hi && !best.complete; ++it) {
            if (!chain.empty() && !inside(it->second, chain.back())) continue;
            chain.push_back(it->second);
            readFrom(prefix, end, chain, best);
            chain.pop_back();
        }
    }
}

} // namespace

const std::vector<Division>& divisions()
{
    return table().all;
}

std::vector<int> divisionsNamed(std::string_view gbkName)
{
    std::vector<int> out;
    const auto [lo, hi] = table().byName.equal_range(gbkName);
    for (auto it = lo; it != hi; ++it)
        out.push_back(it->second);
    return out;
}

PrefixReading readPrefix(std::string_view gbkPrefix)
{
    PrefixReading best;
    // Names are whole characters, so a reading only ever steps two bytes.
    for (std::size_t i = 0; i < gbkPrefix.size(); i += 2)
        if (!startsGbkPair(gbkPrefix, i)) return best;
    std::vector<int> chain;
    readFrom(gbkPrefix, 0, chain, best);
    return best;
}

} // namespace corvanta::check
