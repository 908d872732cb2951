#include "online/site.h"

#include "online/content_index.h"

#include <memory>
#include <mutex>

namespace corvanta::online {

namespace {

struct SiteValues {
    std::mutex mutex;
    std::string mirror1;
    std::string chosen;
    std::shared_ptr<const std::string> dictionaryIndex =
        std::make_shared<const std::string>(embeddedDictionaryIndex());
};

SiteValues& values()
{
    static SiteValues v;
    return v;
}

} // namespace

std::string baseUrl()
{
    auto& v = values();
    std::lock_guard lock(v.mutex);
    return v.chosen.empty() ? v.mirror1 : v.chosen;
}

void setMirror1Base(std::string base)
{
    auto& v = values();
    std::lock_guard lock(v.mutex);
    v.mirror1 = std::move(base);
}

void setChosenBase(std::string base)
{
    auto& v = values();
    std::lock_guard lock(v.mutex);
    v.chosen = std::move(base);
}

void setDictionaryIndex(std::string index)
{
    auto& v = values();
    auto shared = std::make_shared<const std::string>(std::move(index));
    std::lock_guard lock(v.mutex);
    v.dictionaryIndex = std::move(shared);
}

std::string dictionaryPageUrl(const std::string& gbkCharacter)
{
    std::shared_ptr<const std::string> index;
    {
        auto& v = values();
        std::lock_guard lock(v.mutex);
        index = v.dictionaryIndex;
    }
    if (gbkCharacter.empty()) return {};
    const std::string key = gbkCharacter + "|";
    // A key must start a line, or "|" inside another entry could match.
    std::size_t at = 0;
    while ((at = index->find(key, at)) != std::string::npos) {
        if (at == 0 || (*index)[at - 1] == '\n') break;
        at += 1;
    }
    if (at == std::string::npos) return {};
    const std::size_t begin = at + key.size();
    const std::size_t end = index->find("\r\n", begin);
    const std::string page = index->substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (page.empty()) return {};
    return baseUrl() + std::string(siteFolder) + "/html3/" + page + ".html";
}

} // namespace corvanta::online
