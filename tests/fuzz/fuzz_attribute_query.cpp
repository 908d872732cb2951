// The attribute query: every input gets a result or a refusal with a message.
#include "charbase/attribute_query.h"
#include "fuzz_support.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const auto tab = attributeTabFromIndex(data[0] % kAttributeTabCount);
    FUZZ_CHECK(tab.has_value());
    const std::string input = fuzz::text(data + 1, size - 1);
    const AttributeQueryResult r = runAttributeQuery(*tab, input);
    FUZZ_CHECK(r.ok() == r.message().empty());
    if (input.size() > kAttributeQueryMaxBytes) FUZZ_CHECK(!r.ok());
    return 0;
}
