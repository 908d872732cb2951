// The attribute query: every input gets a result or a refusal with a
// message, and its scan cuts the text into the units the byte pattern finds.
#include "charbase/attribute_query.h"
#include "fuzz_support.h"

#include <boost/regex.hpp>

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

    static const boost::regex pattern(std::string("([^") + '\x01' + '-' + '\x80' + " ]{2}| )");
    std::vector<std::string> byPattern, byScan;
    for (boost::sregex_iterator it(input.begin(), input.end(), pattern), end; it != end; ++it)
        byPattern.push_back((*it)[1].str());
    forEachQueryUnit(input, [&](std::string_view u) { byScan.emplace_back(u); });
    FUZZ_CHECK(byScan == byPattern);
    return 0;
}
