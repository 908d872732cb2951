// Settings cleaning and the combination extraction: cleaned text holds no
// strip-list character; every character is taken whole or reported as left
// out, none twice.
#include "charbase/gbk.h"
#include "fuzz_support.h"
#include "generate/combination.h"
#include "generate/settings.h"

#include <set>

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = fuzz::text(data, size);
    FUZZ_CHECK(generate::stripNote(generate::removeStripChars(bytes)).empty());
    generate::affixAttributes(bytes);

    std::string cleaned;
    std::vector<std::string> leftOut;
    const auto characters = generate::extractCharacters(bytes, &cleaned, &leftOut);
    std::set<std::string> seen;
    for (const auto& ch : characters) {
        FUZZ_CHECK(ch.size() == 2);
        for (const char b : ch)
            FUZZ_CHECK(b == 0 || static_cast<unsigned char>(b) > 0x80);
        FUZZ_CHECK(seen.insert(ch).second);
    }
    for (const auto& ch : leftOut) {
        FUZZ_CHECK(ch.size() == 2 && startsGbkPair(ch, 0));
        FUZZ_CHECK(static_cast<unsigned char>(ch[1]) <= 0x80);
        FUZZ_CHECK(seen.insert(ch).second);
    }
    FUZZ_CHECK(generate::extractCharacters(cleaned) == characters);
    return 0;
}
