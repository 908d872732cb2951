#include "assess/shortlist.h"

#include "assess/files.h"
#include "charbase/gbk.h"

#include <optional>
#include <utility>

namespace corvanta::assess {

using namespace literals;

namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string safeNamePart(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (startsGbkPair(text, i)) {
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        const bool unsafe = b < 0x20 || b == 0x7F || b == '/' || b == '\\';
        out.push_back(unsafe ? '_' : static_cast<char>(b));
        ++i;
    }
    // A run of dots is harmless inside one file name, but ".." reads as a
    // path step to anything that later splits the name; keep it out.
    // A dot is never the trail of a GBK pair, so a plain byte search is exact.
    for (std::size_t at = out.find(".."); at != std::string::npos; at = out.find("..", at)) {
        out[at] = '_';
        out[at + 1] = '_';
    }
    return out;
}

} // namespace

std::string shortlistFileName(std::string_view suffix, std::string_view prefix)
{
    return safeNamePart(std::string(suffix) + "_" + std::string(prefix)) + "__Name.txt";
}

std::filesystem::path shortlistPath(const std::filesystem::path& dataDir, std::string_view suffix,
                                    std::string_view prefix)
{
    return diskPath(dataDir, shortlistFileName(suffix, prefix));
}

std::vector<std::string> splitCrLf(std::string_view text)
{
    return splitAligned(text, kCrLf);
}

std::vector<std::string> readShortlist(const std::filesystem::path& file)
{
    return splitCrLf(readFileBytes(file));
}

AddOutcome addToShortlist(const std::filesystem::path& file, std::string_view name)
{
    // Writing back after a failed read would replace the list with this one name.
    std::optional<std::string> read = tryReadFileBytes(file);
    if (!read) return AddOutcome::WriteFailed;
    std::string text = std::move(*read);
    if (containsAligned(text, name)) return AddOutcome::AlreadyListed;
    // A file whose last line lost its line end would otherwise glue the new
    // name onto the old one.
    if (!text.empty() && !text.ends_with(kCrLf)) text += kCrLf;
    text += name;
    text += kCrLf;
    return writeFileAtomic(file, text) ? AddOutcome::Added : AddOutcome::WriteFailed;
}

std::string addOutcomeText(AddOutcome outcome)
{
    switch (outcome) {
    case AddOutcome::Added:
        return " 成功加入到自选列表"_gbk;
    case AddOutcome::AlreadyListed:
        return " 已存在于自选列表中！"_gbk;
    case AddOutcome::WriteFailed:
        break;
    }
    return " 未能写入自选列表！"_gbk;
}

bool removeFromShortlist(const std::filesystem::path& file, std::string_view name)
{
    const std::optional<std::string> read = tryReadFileBytes(file);
    if (!read) return false;
    const std::string& text = *read;
    std::string kept;
    kept.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t at = findAligned(text, kCrLf, start);
        const std::size_t end = at == kNotFound ? text.size() : at;
        const std::size_t next = at == kNotFound ? text.size() : at + kCrLf.size();
        if (std::string_view(text).substr(start, end - start) != name) kept.append(text, start, next - start);
        start = next;
    }
    return writeFileAtomic(file, kept);
}

bool clearShortlist(const std::filesystem::path& file)
{
    return writeFileAtomic(file, {});
}

} // namespace corvanta::assess
