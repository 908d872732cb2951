#include "generate/combination.h"

#include "app/file_io.h"
#include "charbase/gbk.h"
#include "generate/settings.h"

#include <unordered_set>

namespace corvanta::generate {

using namespace corvanta::literals;

namespace {

// Removed from the typed text one after another, each case-sensitively and
// wherever it occurs ("，" and "。" are listed twice on purpose).
const std::vector<std::string>& punctuationList()
{
    static const std::vector<std::string> list = [] {
        const char* const utf8[] = {
            "\r\n", " ",  "”",  "“", "、", "。", "，", "；", "：", "，", "。", ".",  "《", "》", "\"",
            "’",    "'",  "<",  ">", "[",  "]",  "『", "』", "【", "】", "{",  "}",  "#",  "@",  "!",
            "$",    "&",  "(",  ")", "（", "）", "％", "%",  "￥", "＃", "·",  "－", "—",  "_",  "-",
            "+",    "＋", "～", "`", "*",  "×",  "/",  "\\", "÷",  "|",  "§",  "＝", "=",
        };
        std::vector<std::string> gbk;
        for (const char* item : utf8)
            gbk.push_back(operator""_gbk(item, std::char_traits<char>::length(item)));
        return gbk;
    }();
    return list;
}

// A byte the extraction takes: outside 01..80 (hex) and not a space.
bool extractable(unsigned char b)
{
    return b == 0 || b > 0x80;
}

} // namespace

std::filesystem::path combinationArchivePath(const std::filesystem::path& dataDir)
{
    return dataDir / std::filesystem::path(u8"组词模式存档.txt");
}

std::string readCombinationArchive(const std::filesystem::path& dataDir)
{
    return app::readFileBytes(combinationArchivePath(dataDir));
}

void writeCombinationArchive(const std::filesystem::path& dataDir, const std::vector<std::string>& characters)
{
    std::string text;
    for (const auto& ch : characters)
        text += ch;
    app::writeFileAtomic(combinationArchivePath(dataDir), text);
}

namespace {

std::vector<std::string> unextractablePairs(std::string_view t)
{
    std::vector<std::string> found;
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < t.size();) {
        if (!startsGbkPair(t, i)) {
            ++i;
            continue;
        }
        if (!extractable(static_cast<unsigned char>(t[i + 1]))) {
            std::string unit(t.substr(i, 2));
            if (seen.insert(unit).second) found.push_back(std::move(unit));
        }
        i += 2;
    }
    return found;
}

} // namespace

std::string leftOutCharactersText(const std::vector<std::string>& leftOut)
{
    std::string all;
    for (const auto& ch : leftOut)
        all += ch;
    return "有 "_gbk + std::to_string(leftOut.size()) + " 个字无法用于组合，已略去："_gbk + all;
}

std::vector<std::string> extractCharacters(std::string_view text, std::string* cleaned,
                                           std::vector<std::string>* leftOut)
{
    std::string t = removeStripChars(fullWidthToHalfWidth(text));
    for (const auto& item : punctuationList())
        t = replaceAllAligned(t, item, "");
    if (cleaned) *cleaned = t;
    if (leftOut) *leftOut = unextractablePairs(t);

    // Leftmost, non-overlapping two-byte matches of high bytes, as a byte
    // regular expression would find them.
    std::vector<std::string> characters;
    std::unordered_set<std::string> present;
    for (std::size_t i = 0; i + 1 < t.size();) {
        if (extractable(static_cast<unsigned char>(t[i])) &&
            extractable(static_cast<unsigned char>(t[i + 1]))) {
            std::string unit = t.substr(i, 2);
            if (present.insert(unit).second) characters.push_back(std::move(unit));
            i += 2;
        } else {
            ++i;
        }
    }
    return characters;
}

std::string combinationDefaultText()
{
    static const std::string text = "美达威金誉嘉信康思晟华宏昌泰亿旭"_gbk;
    return text;
}

std::string tooManyCharactersText(std::size_t count)
{
    static const std::string text = "为保证正常运行,请不要输入超过50个汉字.当前字数:"_gbk;
    return text + std::to_string(count);
}

void onCombinationWindowCreated(CombinationWindowView& view, const std::filesystem::path& dataDir)
{
    const std::string archived = readCombinationArchive(dataDir);
    if (!archived.empty()) view.setInputText(archived);
    view.focusInput();
}

bool onCombinationOk(CombinationWindowView& view, const std::filesystem::path& dataDir,
                     const std::function<void(std::vector<std::string>)>& startRun)
{
    std::string cleaned;
    std::vector<std::string> leftOut;
    std::vector<std::string> characters = extractCharacters(view.inputText(), &cleaned, &leftOut);
    view.setInputText(cleaned);
    writeCombinationArchive(dataDir, characters);
    static const std::string title = "提示"_gbk;
    if (characters.size() > kMaxCombinationChars) {
        view.showInformation(tooManyCharactersText(characters.size()), title);
        return false;
    }
    if (!leftOut.empty()) view.showInformation(leftOutCharactersText(leftOut), title);
    if (startRun) startRun(std::move(characters));
    view.processEvents();
    view.closeWindow();
    return true;
}

} // namespace corvanta::generate
