#include "app/region.h"

#include "charbase/gbk.h"
#include "embedded/app.h"

namespace corvanta::app {

using namespace corvanta::literals;

std::string_view provinceText()
{
    return embedded::provinceText();
}
std::string_view cityText()
{
    return embedded::cityText();
}

namespace {

// The text between the first two "'" of a line, if the line has an "insert".
bool quotedName(std::string_view line, std::string& out)
{
    if (findAligned(line, "insert") == kNotFound) return false;
    const std::size_t open = findAligned(line, "'");
    if (open == kNotFound) return false;
    const std::size_t close = findAligned(line, "'", open + 1);
    if (close == kNotFound) return false;
    out.assign(line.substr(open + 1, close - open - 1));
    return true;
}

std::vector<std::string> namesOfLines(std::string_view text)
{
    std::vector<std::string> names;
    std::string name;
    for (const std::string& line : splitAligned(text, "\r\n"))
        if (quotedName(line, name)) names.push_back(name);
    return names;
}

} // namespace

std::vector<std::string> provinceNames(std::string_view text)
{
    return namesOfLines(text);
}

std::vector<std::string> citiesOf(std::string_view text, std::string_view province)
{
    const std::size_t at = province.empty() ? kNotFound : findAligned(text, province);
    if (at == kNotFound) return {std::string(province)};
    const std::size_t from = at + province.size();
    const std::size_t end = findAligned(text, "--", from);
    return namesOfLines(text.substr(from, end == kNotFound ? std::string_view::npos : end - from));
}

std::string regionPrefixFrom(std::string_view name)
{
    static const std::string sheng = "省"_gbk, shi = "市"_gbk;
    return replaceAllAligned(replaceAllAligned(name, sheng, ""), shi, "");
}

} // namespace corvanta::app
