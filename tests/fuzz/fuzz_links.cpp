// Page links and escaping: a name put into a link comes back whole from the
// link handler; escaped text holds no markup character.
#include "assess/html.h"
#include "assess/pages.h"
#include "fuzz_support.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = fuzz::text(data, size);
    FUZZ_CHECK(assess::percentDecode(assess::percentEncode(bytes)) == bytes);

    const assess::LinkAction add = assess::classifyLink(assess::shortlistLink(bytes));
    FUZZ_CHECK(add.kind == assess::LinkAction::Shortlist && add.text == bytes);
    // The add link is recognised first, so a "character" spelling it (no real
    // two-byte character can) would be taken for one.
    std::string lower = bytes;
    for (char& c : lower)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower.find("ok.htm") == std::string::npos) {
        const assess::LinkAction look = assess::classifyLink(assess::dictionaryLink(bytes));
        FUZZ_CHECK(look.kind == assess::LinkAction::Dictionary && look.text == bytes);
    }
    assess::classifyLink(bytes);

    // GBK trail bytes start at 0x40, so no pair can hide one of these.
    const std::string escaped = assess::htmlEscape(bytes);
    FUZZ_CHECK(escaped.find_first_of("<>\"'") == std::string::npos);
    return 0;
}
