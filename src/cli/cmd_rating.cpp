// corvanta-cli rate: the rating of bodies read one a line, answered as TSV
// in input order (an empty line gets an empty body rated 0, so line k of the
// answer always belongs to line k of the input).
#include "charbase/gbk.h"
#include "cli/cli.h"
#include "rating/rating.h"

#include <charconv>

namespace corvanta::cli {
namespace {

using namespace corvanta::literals;

int runRate(Context& ctx, const Args& args)
{
    const auto opts = Options::parse(ctx, args, {}, {"reasons"});
    if (!opts) return kExitUsage;
    if (!opts->positional().empty()) return usageError(ctx, "rate takes its bodies on standard input");
    const bool reasons = opts->has("reasons");
    const auto input = ctx.readInput();
    if (!input) return kExitUsage;

    const std::string_view eol = ctx.gbkOutput() ? "\r\n" : "\n";
    std::string out = reasons ? "body\trating\ttaken\treasons" : "body\trating";
    out.append(eol);
    out.reserve(input->size() * 2 + 64);
    std::size_t start = 0;
    while (start < input->size()) {
        auto end = input->find('\n', start);
        if (end == std::string::npos) end = input->size();
        std::string_view body(input->data() + start, end - start);
        if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
        // A tab would shift the columns of the answer.
        if (body.find('\t') != std::string_view::npos) {
            ctx.error("corvanta-cli: rate: a line holds a tab; give one body a line"_gbk);
            return kExitUsage;
        }
        out.append(body).append("\t");
        if (reasons) {
            const auto r = rating::rate(body);
            out.append(std::to_string(r.score)).append("\t");
            if (r.taken) out.append(rating::takenMark());
            out.append("\t").append(rating::reasonsText({r.score, r.reasons, false}, "；"_gbk));
        } else {
            char digits[8];
            const auto [p, ec] = std::to_chars(digits, digits + sizeof digits, rating::rating(body));
            out.append(digits, p);
        }
        out.append(eol);
        start = end + 1;
    }
    ctx.print(out);
    return kExitOk;
}

CORVANTA_CLI_COMMAND(
    "rate",
    "rate [--reasons] < bodies\n"
    "      one body a line in, TSV body<TAB>rating (0-100) out in input order after the header\n"
    "      line; --reasons adds the taken mark (a registered name of the same text) and the reasons",
    runRate);

} // namespace
} // namespace corvanta::cli
