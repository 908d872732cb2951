#include "check/name_check.h"

#include "charbase/gbk.h"
#include "check/characters.h"
#include "check/divisions.h"
#include "check/segmenter.h"
#include "check/word_lists.h"

#include <algorithm>
#include <unordered_map>

namespace corvanta::check {

using namespace corvanta::literals;

namespace {

// A fixed text in GBK, converted once per thread: the check runs for every
// row of a batch, and converting its sentences each time cost more than the rules.
const std::string& fixed(const char* utf8)
{
    thread_local std::unordered_map<const char*, std::string> converted;
    const auto it = converted.find(utf8);
    if (it != converted.end()) return it->second;
    return converted.emplace(utf8, toGbk(utf8).value_or(std::string())).first->second;
}

RuleResult row(const char* rule, std::string article, Verdict v, std::string detail)
{
    return {rule, std::move(article), v, std::move(detail)};
}

std::string quoted(std::string_view gbk)
{
    return fixed("“") + std::string(gbk) + fixed("”");
}

RuleResult standardCharacters(std::string_view prefix, std::string_view body, std::string_view suffix)
{
    // Characters do not depend on where the parts meet: the whole name is read.
    const std::string all = std::string(prefix) + std::string(body) + std::string(suffix);
    const std::string open = fixed("（"), close = fixed("）");
    std::string rare;
    for (std::size_t i = 0; i < all.size();) {
        if (!startsGbkPair(all, i)) {
            const bool bracket = all[i] == '(' || all[i] == ')';
            if (!bracket)
                return row("standard-chars", fixed("第五条"), Verdict::Fail,
                           fixed("名称含有非汉字字符") + quoted(all.substr(i, 1)) +
                               fixed("，企业名称应当使用规范汉字。"));
            i += 1;
            continue;
        }
        const std::string unit = all.substr(i, 2);
        i += 2;
        if (unit == open || unit == close) continue;
        std::string simplified;
        switch (classifyCharacter(unit, &simplified)) {
        case CharKind::Standard:
            break;
        case CharKind::Traditional:
            return row("standard-chars", fixed("第五条"), Verdict::Fail,
                       quoted(unit) + fixed("是繁体字，规范字形为") + quoted(simplified) +
                           fixed("；企业名称应当使用规范汉字。"));
        case CharKind::OtherHan:
            if (!containsAligned(rare, unit)) rare += unit;
            break;
        case CharKind::Symbol:
            return row("standard-chars", fixed("第五条"), Verdict::Fail,
                       fixed("名称含有符号") + quoted(unit) + fixed("，企业名称应当使用规范汉字。"));
        }
    }
    if (!rare.empty())
        return row("standard-chars", fixed("第五条"), Verdict::Warn,
                   quoted(rare) +
                       fixed("不在《通用规范汉字表》之列，可能是异体字或生僻字，申报时可能不予通过。"));
    return row("standard-chars", fixed("第五条"), Verdict::Pass,
               fixed("名称只用《通用规范汉字表》中的规范汉字。"));
}

int characterCount(std::string_view body)
{
    int n = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (startsGbkPair(body, i)) {
            ++n;
            ++i;
        }
    }
    return n;
}

RuleResult bodyLength(std::string_view body)
{
    if (characterCount(body) >= 2)
        return row("body-length", fixed("第八条第一款"), Verdict::Pass, fixed("字号由两个以上汉字组成。"));
    return row("body-length", fixed("第八条第一款"), Verdict::Fail, fixed("字号应当由两个以上汉字组成。"));
}

// The words each part is heard as. Listed words the dictionary lacks (brands,
// names of people) count as words, so "格兰仕电器" still shows "格兰仕".
const Segmenter& checkSegmenter()
{
    static const Segmenter s = [] {
        std::vector<std::string> extra;
        for (const char* stem :
             {"state", "organs", "foreign", "countries", "figures", "slurs", "insults", "discrimination",
              "brands", "famous_brands", "vulgar", "gambling", "violence", "superstition", "heard_words"})
            for (const auto& w : wordList(stem).words)
                extra.push_back(w.word);
        return Segmenter(extra);
    }();
    return s;
}

struct Part {
    std::string_view text;
    std::vector<std::string_view> words;
};

Part partOf(std::string_view text)
{
    return {text, checkSegmenter().segment(text)};
}

// "宁|美国|度": a word between two single characters that each join it into
// another word ("国度") is one reading of several; a name like this is read
// in pairs, and the list word is not heard.
bool misheard(const std::vector<std::string_view>& words, std::size_t i)
{
    if (i == 0 || i + 1 >= words.size() || words[i - 1].size() != 2 || words[i + 1].size() != 2) return false;
    const std::string_view w = words[i];
    return isDictionaryWord(std::string(words[i - 1]) + std::string(w.substr(0, 2))) ||
           isDictionaryWord(std::string(w.substr(w.size() - 2)) + std::string(words[i + 1]));
}

struct Found {
    const ListedWord* word = nullptr;
    // The word shares a character with a neighbour that reads as a word with
    // it ("老庄|家" beside "老|庄家", "七色|狼" beside "七|色狼"): one reading of
    // several, for the registrar to weigh rather than a certain refusal.
    bool ambiguous = false;
    explicit operator bool() const { return word != nullptr; }
};

bool otherReading(const std::vector<std::string_view>& words, std::size_t i)
{
    const std::string_view w = words[i];
    if (i > 0 && words[i - 1].size() == 2 &&
        isDictionaryWord(std::string(words[i - 1]) + std::string(w.substr(0, 2))))
        return true;
    return i + 1 < words.size() && words[i + 1].size() == 2 &&
           isDictionaryWord(std::string(w.substr(w.size() - 2)) + std::string(words[i + 1]));
}

// A listed word counts where it is the whole part or a word of the part's
// best segmentation; never across a word boundary or between two parts.
Found findWord(const WordList& list, const Part& part)
{
    if (part.text.empty()) return {};
    if (const auto* w = list.findExact(part.text)) return {w, false};
    const auto& words = part.words;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto* w = list.findExact(words[i]);
        if (!w || misheard(words, i)) continue;
        return {w, otherReading(words, i)};
    }
    return {};
}

// Words of a failing list that the check only warns on (data/check/review.txt):
// titles and words with another common meaning, which registrars weigh case by case.
const ListedWord* underReview(const ListedWord& w)
{
    return wordList("review").findExact(w.word);
}

// Whether division d lies in (or is) one the prefix names; an empty or
// unreadable prefix stands for anywhere.
bool withinPrefix(int d, const PrefixReading& prefix)
{
    if (prefix.chain.empty()) return true;
    for (int p = d; p >= 0; p = divisions()[p].parent)
        for (int c : prefix.chain)
            if (p == c) return true;
    for (int c : prefix.chain)
        for (int p = divisions()[c].parent; p >= 0; p = divisions()[p].parent)
            if (p == d) return true;
    return false;
}

RuleResult bodyNotPlaceOrIndustry(std::string_view prefix, std::string_view body)
{
    const char* id = "body-not-place";
    const std::string article = fixed("第八条第二款");
    const auto places = divisionsNamed(body);
    // A county's name far from home is a word to the registry, not the place
    // (福田 outside Shenzhen); near home, or a province or city anywhere, it is
    // the place.
    const PrefixReading reading = readPrefix(prefix);
    bool near = false;
    for (int d : places)
        near = near || divisions()[d].level < 3 || withinPrefix(d, reading);
    if (!places.empty() && !near && !wordList("place_exceptions").findExact(body))
        return row(id, article, Verdict::Warn,
                   fixed("字号") + quoted(body) + fixed("与外地的县级行政区划名称") +
                       quoted(divisions()[places.front()].name) +
                       fixed("相同，除非另有含义，否则不得作为字号。"));
    if (!places.empty()) {
        if (const auto* other = wordList("place_exceptions").findExact(body))
            return row(id, article, Verdict::Warn,
                       fixed("字号") + quoted(body) + fixed("与县级以上行政区划名称相同；它另有含义（") +
                           other->reason + fixed("），按“另有含义的除外”可以使用，申报时可能需要说明。"));
        return row(id, article, Verdict::Fail,
                   fixed("字号") + quoted(body) + fixed("是县级以上地方行政区划名称") +
                       quoted(divisions()[places.front()].name) + fixed("，不得作为字号。"));
    }
    if (wordList("industry").findExact(body))
        return row(id, article, Verdict::Fail,
                   fixed("字号") + quoted(body) + fixed("是行业或经营特点用语，不得作为字号。"));
    return row(id, article, Verdict::Pass, fixed("字号不是行政区划名称或行业用语。"));
}

RuleResult prefixDivision(std::string_view prefix)
{
    const char* id = "prefix-division";
    if (prefix.empty())
        return row(id, fixed("第六条、第七条"), Verdict::Warn,
                   fixed("未填写行政区划；只有跨省、自治区、直辖市经营的企业，名称才可以不含行政区划名称。"));
    const PrefixReading r = readPrefix(prefix);
    if (!r.complete)
        return row(id, fixed("第七条"), Verdict::Fail,
                   quoted(prefix) + fixed("不是县级以上地方行政区划名称，申报时可能不予通过。"));
    const Division& last = divisions()[r.chain.back()];
    // "苏州工业园区" carries its city in its own name.
    const bool namesItsCity =
        last.parent >= 0 && std::string_view(last.name).starts_with(divisions()[last.parent].shortName);
    if (last.cityDistrict && r.chain.size() == 1 && !namesItsCity)
        return row(id, fixed("第七条"), Verdict::Fail,
                   fixed("市辖区名称") + quoted(prefix) + fixed("应当同时冠以其所属的设区的市的名称。"));
    return row(id, fixed("第七条"), Verdict::Pass, quoted(prefix) + fixed("是县级以上地方行政区划名称。"));
}

RuleResult nationalWords(const Part& prefix, const Part& body, const Part& suffix)
{
    const char* id = "national-words";
    const WordList& list = wordList("national");
    // Whole-name rule: what the name begins with, whichever part that is.
    const Part& head = prefix.text.empty() ? body : prefix;
    if (!head.words.empty())
        if (const auto* w = list.findExact(head.words.front()))
            return row(
                id, fixed("第十二条第一款"), Verdict::Fail,
                fixed("名称以") + quoted(w->word) +
                    fixed("开头（就整个名称而言），须从严审核并报国务院批准，一般企业申报时可能不予通过。"));
    // The second paragraph names 中国, 中华, 全国 and 国家, not 中央: in the
    // middle of a name "中央" is the plain word ("中央厨房").
    const auto middle = [&list](const Part& p) -> const ListedWord* {
        const ListedWord* w = findWord(list, p).word;
        return w && w->word != fixed("中央") ? w : nullptr;
    };
    if (const auto* w = middle(prefix))
        return row(id, fixed("第十二条第二款"), Verdict::Fail,
                   fixed("名称中间含有") + quoted(w->word) +
                       fixed("的，该字词应当是行业限定语，不能用在行政区划中。"));
    // The paragraph asks that the word qualify the industry; it bans no
    // characters. A trade name that is nothing but the word cannot qualify
    // anything; inside a longer one ("中国红", "健康中国") how it reads is the
    // registrar's call.
    if (const auto* w = middle(body)) {
        if (body.text == w->word)
            return row(id, fixed("第十二条第二款"), Verdict::Fail,
                       fixed("字号就是") + quoted(w->word) +
                           fixed("；名称中间含有该字词的，它应当是行业限定语，不能单独作为字号。"));
        return row(id, fixed("第十二条第二款"), Verdict::Warn,
                   fixed("名称中间含有") + quoted(w->word) +
                       fixed("的，该字词应当是行业限定语；字号中的这一字词由登记机关审查是否符合，申报时可能"
                             "不予通过。"));
    }
    // "（中国）" is the foreign investor's mark; any other use in the suffix must
    // be an industry qualifier.
    std::string rest(suffix.text);
    bool investorMark = false;
    for (const std::string& mark : {fixed("（中国）"), fixed("(中国)")}) {
        for (std::size_t at; (at = findAligned(rest, mark)) != kNotFound;) {
            rest.erase(at, mark.size());
            investorMark = true;
        }
    }
    if (const auto* w = middle(partOf(rest)))
        return row(id, fixed("第十二条第二款"), Verdict::Warn,
                   fixed("名称中间含有") + quoted(w->word) + fixed("，该字词应当是行业限定语。"));
    if (investorMark)
        return row(id, fixed("第十二条第三款"), Verdict::Pass,
                   fixed("“（中国）”字样可由使用外国投资者字号的外商独资或者控股企业使用。"));
    return row(id, fixed("第十二条"), Verdict::Pass, fixed("名称不含“中国”“中华”等字词。"));
}

struct ListRule {
    const char* id;
    const char* article; // UTF-8
    const char* lists[5];
    Verdict whenFound;
    const char* found;  // UTF-8, after the quoted word
    const char* clean;  // UTF-8
    const char* except; // a list whose words another rule cites, or nullptr
};

// Rules that are a word list each; the body (and for misleading words the
// suffix too) is searched, each part on its own.
constexpr ListRule kListRules[] = {
    {"state-names",
     "第十一条第（三）项",
     {"state", "organs"},
     Verdict::Fail,
     "属于政党、党政军机关、群团组织名称或特定称谓，不得使用。",
     "不含党政军机关、群团组织名称。",
     nullptr},
    {"foreign-names",
     "第十一条第（四）项",
     {"foreign", "countries"},
     Verdict::Fail,
     "属于外国国家（地区）或国际组织名称及其简称，不得使用。",
     "不含外国国家或国际组织名称。",
     nullptr},
    {"harmful-content",
     "第十一条第（五）项",
     {"vulgar", "gambling", "superstition", "violence"},
     Verdict::Fail,
     "含有淫秽、色情、赌博、迷信、恐怖或暴力的内容，不得使用。",
     "不含淫秽、赌博、迷信、暴力内容。",
     nullptr},
    {"discrimination",
     "第十一条第（六）项",
     {"discrimination", "slurs"},
     Verdict::Fail,
     "含有民族、种族、宗教或性别歧视的内容，不得使用。",
     "不含歧视性内容。",
     "insults"},
    // Slurs on other grounds (region, disability, standing) are not the
    // discrimination the article lists; public order covers them.
    {"insults",
     "第十一条第（七）项",
     {"insults"},
     Verdict::Fail,
     "是地域、残疾或身份的蔑称，违背公序良俗。",
     "不含地域、残疾或身份的蔑称。",
     nullptr},
    {"public-figures",
     "第十一条第（七）项",
     {"figures"},
     Verdict::Fail,
     "是国家领导人或臭名昭著人物的姓名，用作字号可能有不良影响。",
     "不含国家领导人或臭名昭著人物的姓名。",
     nullptr},
    {"public-order",
     "第十一条第（七）项",
     {"death", "negative", "religion"},
     Verdict::Warn,
     "可能违背公序良俗或有其他不良影响。",
     "未见违背公序良俗的字词。",
     nullptr},
    {"misleading",
     "第十一条第（八）项",
     {"misleading"},
     Verdict::Warn,
     "须有相应许可或资质，否则可能使公众受骗或产生误解。",
     "不含须经许可的行业字词。",
     nullptr},
    {"famous-brand",
     "商标法第十三条、第五十八条；反不正当竞争法第六条",
     {"brands", "famous_brands"},
     Verdict::Warn,
     "是知名商标或字号，作字号可能侵犯他人在先权利，或引人误认为是他人商品、与他人存在特定联系。",
     "未见与知名商标相同的字词。",
     nullptr},
};

RuleResult listRule(const ListRule& r, const Part& body, const Part& suffix)
{
    const std::string article = fixed(r.article);
    const bool withSuffix = std::string_view(r.id) == "misleading";
    for (const char* stem : r.lists) {
        if (!stem) break;
        const WordList& list = wordList(stem);
        Found f = findWord(list, body);
        if (f && r.except && wordList(r.except).findExact(f.word->word)) f = {};
        if (!f && withSuffix) f = findWord(list, suffix);
        if (!f) continue;
        const ListedWord* w = f.word;
        if (r.whenFound == Verdict::Fail) {
            if (const auto* review = underReview(*w))
                return row(r.id, article, Verdict::Warn,
                           quoted(w->word) + fixed("属于“") + w->reason + fixed("”，但它") + review->reason +
                               fixed("，是否可用由登记机关审查。"));
            if (f.ambiguous)
                return row(r.id, article, Verdict::Warn,
                           quoted(w->word) + fixed("属于“") + w->reason +
                               fixed("”，但字号也能读作别的词而不读出它，是否可用由登记机关审查。"));
        }
        return row(r.id, article, r.whenFound,
                   quoted(w->word) + fixed(r.found) + fixed("（") + w->reason + fixed("）"));
    }
    return row(r.id, article, Verdict::Pass, fixed(r.clean));
}

// A body that sounds like a famous brand, or is one character of the same
// reading away from it, trades on its fame even when no character matches.
RuleResult nearBrand(std::string_view body)
{
    const char* id = "near-brand";
    const std::string article = fixed("商标法第五十八条；反不正当竞争法第六条");
    if (const auto near = nearFamousBrand(body))
        return row(id, article, Verdict::Warn,
                   fixed("字号") + quoted(body) +
                       (near->bySound ? fixed("读音与知名商标") + quoted(near->brand) +
                                            fixed(near->sameTones ? "相同" : "相近（声调不同）")
                                      : fixed("与知名商标") + quoted(near->brand) + fixed("只差一个形近字")) +
                       fixed("，可能引人误认为是他人商品或与他人存在特定联系。"));
    return row(id, article, Verdict::Pass, fixed("字号与知名商标读音、字形都不相近。"));
}

RuleResult groupWord(std::string_view suffix)
{
    const char* id = "group-word";
    if (containsAligned(suffix, fixed("集团")))
        return row(id, fixed("第十四条"), Verdict::Warn,
                   fixed("只有控股企业才可以在组织形式之前使用“集团”或“（集团）”字样，企业集团名称应当与控股"
                         "企业名称一致。"));
    return row(id, fixed("第十四条"), Verdict::Pass, fixed("名称不含“集团”字样。"));
}

const std::vector<std::string>& organisationForms()
{
    static const std::vector<std::string> forms = {
        "有限责任公司"_gbk, "股份有限公司"_gbk, "有限公司"_gbk, "（普通合伙）"_gbk, "（有限合伙）"_gbk,
        "(普通合伙)"_gbk,   "(有限合伙)"_gbk,   "合伙企业"_gbk, "个人独资企业"_gbk, "专业合作社"_gbk,
        "合作社"_gbk,       "分公司"_gbk,       "厂"_gbk,       "店"_gbk,           "馆"_gbk,
        "部"_gbk,           "行"_gbk,           "中心"_gbk,     "工作室"_gbk,       "事务所"_gbk,
        "公司"_gbk,
    };
    return forms;
}

RuleResult organisationForm(std::string_view suffix)
{
    const char* id = "organisation-form";
    const std::string article = fixed("第十条");
    if (suffix.empty())
        return row(id, article, Verdict::Warn,
                   fixed("未填写行业和组织形式，无法检查；名称应当标明组织形式。"));
    for (const auto& f : organisationForms())
        if (suffix.size() >= f.size() && suffix.substr(suffix.size() - f.size()) == f &&
            (suffix.size() - f.size()) % 2 == 0)
            return row(id, article, Verdict::Pass, fixed("名称标明了组织形式") + quoted(f) + fixed("。"));
    return row(id, article, Verdict::Fail, fixed("名称末尾没有组织形式（如“有限公司”“合伙企业”）。"));
}

} // namespace

std::vector<RuleResult> checkName(std::string_view prefix, std::string_view body, std::string_view suffix)
{
    const Part p = partOf(prefix), b = partOf(body), s = partOf(suffix);
    std::vector<RuleResult> out;
    out.push_back(standardCharacters(prefix, body, suffix));
    out.push_back(bodyLength(body));
    out.push_back(bodyNotPlaceOrIndustry(prefix, body));
    out.push_back(prefixDivision(prefix));
    out.push_back(nationalWords(p, b, s));
    for (const auto& r : kListRules)
        out.push_back(listRule(r, b, s));
    out.push_back(nearBrand(body));
    out.push_back(groupWord(suffix));
    out.push_back(organisationForm(suffix));
    return out;
}

RuleResult homophoneRow(std::string_view body)
{
    const auto alike = soundsLike(body);
    if (alike.empty()) return row("homophone", "-", Verdict::Pass, fixed("未发现不雅或不吉利的谐音。"));
    std::string detail;
    for (const auto& a : alike) {
        if (!detail.empty()) detail += fixed("；");
        if (a.part == a.word)
            detail += quoted(a.word) + fixed("本身是不雅或不吉利的词");
        else
            detail +=
                quoted(a.part) + (a.sameTones ? fixed("读音同") : fixed("读音近（近音）")) + quoted(a.word);
    }
    return row("homophone", "-", Verdict::Warn, detail + fixed("。"));
}

std::string_view verdictWord(Verdict v)
{
    switch (v) {
    case Verdict::Pass:
        return "pass";
    case Verdict::Warn:
        return "warn";
    case Verdict::Fail:
        return "fail";
    }
    return "pass";
}

bool isClean(std::string_view prefix, std::string_view body, std::string_view suffix)
{
    for (const auto& r : checkName(prefix, body, suffix))
        if (r.verdict == Verdict::Fail) return false;
    return soundsLike(body).empty();
}

NameHint hintFor(std::string_view prefix, std::string_view body, std::string_view suffix)
{
    NameHint hint;
    Verdict worst = Verdict::Pass;
    auto rows = checkName(prefix, body, suffix);
    rows.push_back(homophoneRow(body));
    for (const auto& r : rows) {
        if (r.verdict == Verdict::Pass) continue;
        worst = std::max(worst, r.verdict);
        if (!hint.reasons.empty()) hint.reasons += "\n";
        hint.reasons += r.article == "-" ? r.detail : r.article + fixed("：") + r.detail;
    }
    if (!hint.reasons.empty()) hint.mark = worst == Verdict::Fail ? fixed("不合规") : fixed("注意");
    return hint;
}

const std::string& checkDisclaimer()
{
    static const std::string text =
        "以上检查依据《企业名称登记管理规定》（2020年）和《市场主体登记管理条例实施细则》（2022年）第八条关于"
        "名称自主申报的规定，"
        "只提示“可能无法通过”的情形，不构成法律意见，也不保证名称能够登记；是否与他人名称相同或近似，请以企业名称申报系统的查询结果为准。"_gbk;
    return text;
}

} // namespace corvanta::check
