// Character knowledge base commands: lookup, luck, query.
#include "charbase/attribute_query.h"
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/luck.h"
#include "cli/cli.h"

#include <charconv>
#include <string>

namespace corvanta::cli {

namespace {

int lookupCommand(Context& ctx, const Args& args)
{
    const auto opts = Options::parse(ctx, args, {});
    if (!opts) return kExitUsage;
    if (opts->positional().size() != 1) return usageError(ctx, "lookup takes one TEXT");
    ctx.println("char\tsimplified\tkangxi\tpinyin\telement\ttraditional");
    for (const std::string& unit : cutUnits(opts->positional().front(), 2)) {
        CharAttributes a;
        lookupCharAttributes(unit, kFieldAll, a);
        ctx.println(unit + "\t" + std::to_string(a.simplifiedStrokes) + "\t" +
                    std::to_string(a.kangxiStrokes) + "\t" + a.pinyin + "\t" + a.element + "\t" +
                    a.traditional);
    }
    return kExitOk;
}

std::optional<int> parseInt(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

int luckCommand(Context& ctx, const Args& args)
{
    const auto opts = Options::parse(ctx, args, {});
    if (!opts) return kExitUsage;
    if (opts->positional().empty()) return usageError(ctx, "luck takes one or more numbers");
    std::vector<int> numbers;
    for (const std::string& arg : opts->positional()) {
        const auto n = parseInt(arg);
        if (!n) return usageError(ctx, "not a whole number: " + toUtf8(arg));
        numbers.push_back(*n);
    }
    ctx.println("number\tfolded\tclass\tscore");
    for (const int n : numbers) {
        ctx.println(std::to_string(n) + "\t" + std::to_string(foldLuckNumber(n)) + "\t" + luckClass(n) +
                    "\t" + std::to_string(luckScore(n)));
    }
    return kExitOk;
}

int queryCommand(Context& ctx, const Args& args)
{
    const auto opts = Options::parse(ctx, args, {"tab"});
    if (!opts) return kExitUsage;
    if (!opts->has("tab")) return usageError(ctx, "query needs --tab 0-3");
    const auto index = parseInt(opts->value("tab"));
    const auto tab = index ? attributeTabFromIndex(*index) : std::nullopt;
    if (!tab) return usageError(ctx, "--tab must be 0, 1, 2 or 3");
    if (opts->positional().size() != 1) return usageError(ctx, "query takes one TEXT");
    const AttributeQueryResult result = runAttributeQuery(*tab, opts->positional().front());
    if (!result.ok()) {
        ctx.error("corvanta-cli: " + result.message());
        return kExitUsage;
    }
    ctx.println(result.text);
    return kExitOk;
}

} // namespace

CORVANTA_CLI_COMMAND("lookup", "lookup TEXT", lookupCommand);
CORVANTA_CLI_COMMAND("luck", "luck N...", luckCommand);
CORVANTA_CLI_COMMAND("query", "query --tab 0-3 TEXT", queryCommand);

} // namespace corvanta::cli
