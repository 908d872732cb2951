#include "online/content_index.h"

namespace corvanta {
namespace embedded {
std::string_view dictionaryIndex();
std::string_view knowledgeIndex();
} // namespace embedded

namespace online {

std::string_view embeddedDictionaryIndex()
{
    return embedded::dictionaryIndex();
}

std::string_view embeddedKnowledgeIndex()
{
    return embedded::knowledgeIndex();
}

} // namespace online
} // namespace corvanta
