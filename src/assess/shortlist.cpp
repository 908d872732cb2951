#include "assess/shortlist.h"

#include "app/file_io.h"
#include "charbase/gbk.h"

#include <optional>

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

// The shortlist's own scan: a two-byte unit is taken only where it is a real
// GBK pair, so a stray byte (0x80, a lead before CR) never hides the line
// end after it and every name keeps its own line.
std::size_t unitAt(std::string_view text, std::size_t i)
{
    return startsGbkPair(text, i) ? 2 : 1;
}

// Offset of the next CR LF at a unit boundary from `from`, or kNotFound.
std::size_t findLineEnd(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); i += unitAt(text, i))
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') return i;
    return kNotFound;
}

} // namespace

std::string shortlistFileName(std::string_view suffix, std::string_view prefix)
{
    return safeNamePart(std::string(suffix) + "_" + std::string(prefix)) + "__Name.txt";
}

std::filesystem::path shortlistPath(const std::filesystem::path& dataDir, std::string_view suffix,
                                    std::string_view prefix)
{
    return app::diskPath(dataDir, shortlistFileName(suffix, prefix));
}

bool containsName(std::string_view text, std::string_view name)
{
    if (name.empty()) return true;
    for (std::size_t i = 0; i < text.size(); i += unitAt(text, i))
        if (text.substr(i, name.size()) == name) return true;
    return false;
}

std::vector<std::string> splitCrLf(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t at = findLineEnd(text, start);
        if (at == kNotFound) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, at - start));
        start = at + kCrLf.size();
    }
    return lines;
}

std::vector<std::string> readShortlist(const std::filesystem::path& file, app::FileError* error)
{
    app::FileRead read = app::readFile(file);
    if (error) *error = read.error == app::FileError::NotFound ? app::FileError::None : read.error;
    return splitCrLf(read.ok() ? read.bytes : std::string());
}

std::string shortlistProblem(const std::filesystem::path& file, app::FileError error)
{
    const std::string name = toGbk(file.filename().string()).value_or(std::string());
    switch (error) {
    case app::FileError::NotRegular:
        return "自选列表“"_gbk + name + "”不是普通文件，无法读写。"_gbk;
    case app::FileError::TooLarge:
        return "自选列表“"_gbk + name + "”过大，无法读取。"_gbk;
    default:
        return "自选列表“"_gbk + name + "”无法读取。"_gbk;
    }
}

AddOutcome addToShortlist(const std::filesystem::path& file, std::string_view name)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    bool listed = false;
    // Under the file's lock: two processes adding at once keep both names,
    // and a list that cannot be read is never replaced by this one name.
    const app::FileError error =
        app::updateFileLocked(file, [&](const std::string& current) -> std::optional<std::string> {
            if (containsName(current, name)) {
                listed = true;
                return std::nullopt;
            }
            std::string text = current;
            // A file whose last line lost its line end would otherwise glue
            // the new name onto the old one. A CR is never the trail of a
            // pair, so a final CR LF is a line end whatever stands before it.
            if (!text.empty() && !text.ends_with(kCrLf)) text += kCrLf;
            text += name;
            text += kCrLf;
            return text;
        });
    switch (error) {
    case app::FileError::None:
        return listed ? AddOutcome::AlreadyListed : AddOutcome::Added;
    case app::FileError::NotRegular:
        return AddOutcome::NotAFile;
    case app::FileError::TooLarge:
        return AddOutcome::TooLarge;
    default:
        return AddOutcome::WriteFailed;
    }
}

std::string addOutcomeText(AddOutcome outcome)
{
    switch (outcome) {
    case AddOutcome::Added:
        return " 成功加入到自选列表"_gbk;
    case AddOutcome::AlreadyListed:
        return " 已存在于自选列表中！"_gbk;
    case AddOutcome::NotAFile:
        return " 未能加入：自选列表不是普通文件！"_gbk;
    case AddOutcome::TooLarge:
        return " 未能加入：自选列表文件过大！"_gbk;
    case AddOutcome::WriteFailed:
        break;
    }
    return " 未能写入自选列表！"_gbk;
}

RemoveOutcome removeFromShortlist(const std::filesystem::path& file, std::string_view name)
{
    bool removed = false;
    const app::FileError error =
        app::updateFileLocked(file, [&](const std::string& text) -> std::optional<std::string> {
            std::string kept;
            kept.reserve(text.size());
            std::size_t start = 0;
            while (start < text.size()) {
                const std::size_t at = findLineEnd(text, start);
                const std::size_t end = at == kNotFound ? text.size() : at;
                const std::size_t next = at == kNotFound ? text.size() : at + kCrLf.size();
                if (std::string_view(text).substr(start, end - start) == name)
                    removed = true;
                else
                    kept.append(text, start, next - start);
                start = next;
            }
            if (!removed) return std::nullopt;
            return kept;
        });
    if (error != app::FileError::None) return RemoveOutcome::Failed;
    return removed ? RemoveOutcome::Removed : RemoveOutcome::NotListed;
}

std::string removeFailureText(const std::filesystem::path& file, RemoveOutcome outcome, std::string_view name)
{
    if (outcome == RemoveOutcome::NotListed)
        return "“"_gbk + std::string(name) + "”不在自选列表中，未作改动。"_gbk;
    const std::string fileName = toGbk(file.filename().string()).value_or(std::string());
    return "无法改写自选列表“"_gbk + fileName + "”，“"_gbk + std::string(name) + "”仍在列表中。"_gbk;
}

std::string clearFailureText(const std::filesystem::path& file)
{
    const std::string fileName = toGbk(file.filename().string()).value_or(std::string());
    return "无法清空自选列表“"_gbk + fileName + "”，列表保持原样。"_gbk;
}

bool clearShortlist(const std::filesystem::path& file)
{
    return app::updateFileLocked(file, [](const std::string&) {
               return std::optional<std::string>(std::string());
           }) == app::FileError::None;
}

} // namespace corvanta::assess
