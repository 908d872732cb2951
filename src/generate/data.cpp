#include "generate/data.h"

#include "app/file_io.h"
#include "charbase/gbk.h"
#include "embedded/generate.h"

#include <string_view>

namespace corvanta {
namespace generate {

using namespace corvanta::literals;

namespace {

// ASCII blanks and line ends never occur inside a GBK character (trail bytes
// start at 0x40), so they can be dropped byte by byte: the stored files keep
// one entry a line for readability.
std::string withoutBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t') out.push_back(c);
    return out;
}

std::string overrideOr(const std::filesystem::path& dataDir, const char* name, std::string_view shipped)
{
    if (!dataDir.empty()) {
        // A FIFO or device placed there must not stall the start.
        std::string text = withoutBlanks(app::readFileBytes(dataDir / name));
        if (!text.empty()) return text;
    }
    return withoutBlanks(shipped);
}

} // namespace

GenerationData embeddedGenerationData()
{
    return loadGenerationData({});
}

GenerationData loadGenerationData(const std::filesystem::path& dataDir)
{
    GenerationData data;
    data.twoCharPool = overrideOr(dataDir, kTwoCharPoolFile, embedded::twoCharPool());
    data.longPool = overrideOr(dataDir, kLongPoolFile, embedded::longPool());
    data.wordList = overrideOr(dataDir, kWordListFile, embedded::wordList());
    return data;
}

bool generationDataReady(const GenerationData& data)
{
    return !data.twoCharPool.empty();
}

std::string dataRefusalText()
{
    return "初始化网络数据失败,请检查您的网络是否通畅,或稍后重打开软件再试一下!"_gbk;
}

std::string dataRefusalTitle()
{
    return "提示 ErrorCode=1"_gbk;
}

} // namespace generate
} // namespace corvanta
