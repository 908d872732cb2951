// The text model: conversions at the edges and the character-aligned search.
#include "charbase/gbk.h"
#include "fuzz_support.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = fuzz::text(data, size);

    // Text that converts to GBK comes back unchanged, and the GBK holds only
    // whole pairs and ASCII (no byte that would swallow its neighbour).
    if (const auto gbk = toGbk(bytes)) {
        FUZZ_CHECK(toUtf8(*gbk) == bytes);
        for (std::size_t i = 0; i < gbk->size();) {
            if (static_cast<unsigned char>((*gbk)[i]) < 0x80) {
                ++i;
            } else {
                FUZZ_CHECK(startsGbkPair(*gbk, i));
                i += 2;
            }
        }
    }

    // The same bytes read as GBK.
    FUZZ_CHECK(cutUnits(bytes, 2).size() == bytes.size() / 2);
    static constexpr std::string_view kSep = "\r\n";
    std::string joined;
    const auto parts = splitAligned(bytes, kSep);
    for (std::size_t i = 0; i < parts.size(); ++i)
        joined += (i ? std::string(kSep) : std::string()) + parts[i];
    FUZZ_CHECK(joined == bytes || joined + std::string(kSep) == bytes);
    FUZZ_CHECK(replaceAllAligned(bytes, kSep, kSep) == bytes);
    for (std::size_t at = findAligned(bytes, kSep); at != kNotFound; at = findAligned(bytes, kSep, at + 2))
        FUZZ_CHECK(bytes.compare(at, 2, kSep) == 0);
    FUZZ_CHECK(fullWidthToHalfWidth(bytes).size() <= bytes.size());
    return 0;
}
