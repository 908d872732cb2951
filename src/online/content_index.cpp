#include "online/content_index.h"
#include "embedded/online.h"

namespace corvanta {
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
