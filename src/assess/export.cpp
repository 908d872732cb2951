#include "assess/export.h"

#include "assess/files.h"
#include "assess/name_attributes.h"
#include "assess/shortlist.h"
#include "charbase/gbk.h"

namespace corvanta::assess {

using namespace literals;

std::string padRight(std::string_view text, std::size_t width)
{
    std::string out(text);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string shortlistExportText(const std::vector<std::string>& names, bool withAttributes)
{
    const std::size_t w = !names.empty() && names.front().size() == 8 ? 26 : 20;
    std::string out;
    for (const std::string& name : names) {
        if (withAttributes) {
            const NameAttributeTexts t = nameAttributeTexts(name);
            out += padRight(name, 10);
            out += padRight(t.pinyin, w + 4);
            out += padRight(t.simplified, w);
            out += padRight(t.kangxi, w);
            out += padRight(t.elements, w);
        } else {
            out += name;
        }
        out += "\r\n";
    }
    return out;
}

std::filesystem::path exportShortlist(const std::filesystem::path& dataDir,
                                      const std::filesystem::path& shortlistFile, bool withAttributes,
                                      const FileOpener& open)
{
    const std::filesystem::path file = diskPath(dataDir, "导出列表.txt"_gbk);
    if (!writeFileAtomic(file, shortlistExportText(readShortlist(shortlistFile), withAttributes))) return {};
    if (open) open(file);
    return file;
}

std::filesystem::path exportAllNames(const std::filesystem::path& dataDir, std::string_view resultNames,
                                     const FileOpener& open)
{
    const std::filesystem::path file = diskPath(dataDir, "本次生成的所有公司名.txt"_gbk);
    if (!writeFileAtomic(file, resultNames)) return {};
    if (open) open(file);
    return file;
}

} // namespace corvanta::assess
