#include "assess/export.h"

#include "app/file_io.h"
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
                                      const FileOpener& open, std::string* gbkProblem)
{
    const std::string exportName = "导出列表.txt"_gbk;
    app::FileError error = app::FileError::None;
    const std::vector<std::string> names = readShortlist(shortlistFile, &error);
    if (error != app::FileError::None) {
        if (gbkProblem) *gbkProblem = shortlistProblem(shortlistFile, error);
        return {};
    }
    const std::filesystem::path file = app::diskPath(dataDir, exportName);
    if (app::writeFileAtomic(file, shortlistExportText(names, withAttributes)) != app::FileError::None) {
        if (gbkProblem) *gbkProblem = "未能写入文件“"_gbk + exportName + "”，请检查数据目录是否可写。"_gbk;
        return {};
    }
    if (open) open(file);
    return file;
}

std::filesystem::path exportAllNames(const std::filesystem::path& dataDir, std::string_view resultNames,
                                     const FileOpener& open)
{
    const std::filesystem::path file = app::diskPath(dataDir, "本次生成的所有公司名.txt"_gbk);
    if (app::writeFileAtomic(file, resultNames) != app::FileError::None) return {};
    if (open) open(file);
    return file;
}

} // namespace corvanta::assess
