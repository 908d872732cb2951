// Assessment commands: the evaluation report, the per-character attributes of
// names, and the export text of a shortlist file.
#include "app/file_io.h"
#include "assess/evaluation.h"
#include "assess/export.h"
#include "assess/name_attributes.h"
#include "assess/shortlist.h"
#include "charbase/gbk.h"
#include "charbase/luck.h"
#include "cli/cli.h"

#include <filesystem>

namespace corvanta::cli {
namespace {

std::string row(std::initializer_list<std::string> fields)
{
    std::string out;
    for (const std::string& f : fields) {
        if (!out.empty()) out += '\t';
        out += f;
    }
    return out;
}

int evaluate(Context& ctx, const Args& args)
{
    const auto opts = Options::parse(ctx, args, {"prefix", "body", "suffix"}, {"general", "summary"});
    if (!opts) return kExitUsage;
    if (!opts->positional().empty()) return usageError(ctx, "evaluate takes no positional arguments");
    if (!opts->has("body")) return usageError(ctx, "evaluate needs --body");
    const bool company = !opts->has("general");
    const std::string prefix = opts->value("prefix");
    const std::string body = opts->value("body");
    const std::string suffix = opts->value("suffix");
    // The report drops ASCII letters, digits and blanks from the body; with
    // nothing left there is nothing to evaluate.
    if (assess::stripNameText(body).empty())
        return usageError(
            ctx, "evaluate: --body '" + toUtf8(body) +
                     "' has no Chinese character left once ASCII letters, digits and blanks are removed");

    if (!opts->has("summary")) {
        ctx.print(assess::evaluateName(company, prefix, body, suffix));
        return kExitOk;
    }
    const std::string p = assess::stripNameText(prefix);
    const std::string b = assess::stripNameText(body);
    const std::string s = assess::stripNameText(suffix);
    ctx.println("part\tsum\tfolded\tscore");
    if (b.empty()) return kExitOk;
    const auto sums = assess::evaluationSums(p, b, s);
    auto line = [&](const char* part, int sum, int folded) {
        ctx.println(
            row({part, std::to_string(sum), std::to_string(folded), std::to_string(luckScore(folded))}));
    };
    line("body", sums.body, sums.bodyFolded);
    if (company) line("whole", sums.total, sums.totalFolded);
    return kExitOk;
}

int attributes(Context& ctx, const Args& args)
{
    const auto opts = Options::parse(ctx, args, {});
    if (!opts) return kExitUsage;
    if (opts->positional().empty()) return usageError(ctx, "attributes needs at least one NAME");
    ctx.println("name\tpinyin\tsimplified\tsimplifiedTotal\tkangxi\tkangxiTotal\telements");
    for (const std::string& name : opts->positional()) {
        const auto t = assess::nameAttributeTexts(name);
        ctx.println(row({name, t.pinyin, t.simplified, std::to_string(t.simplifiedTotal), t.kangxi,
                         std::to_string(t.kangxiTotal), t.elements}));
    }
    return kExitOk;
}

int exportShortlist(Context& ctx, const Args& args)
{
    // Arguments arrive as UTF-8: FILE is a file-system name and may hold
    // characters GBK lacks.
    const auto opts = Options::parse(ctx, args, {}, {"attributes"});
    if (!opts) return kExitUsage;
    if (opts->positional().size() != 1) return usageError(ctx, "export-shortlist needs exactly one FILE");
    const std::filesystem::path file(opts->positional().front());
    app::FileError error = app::FileError::None;
    const auto names = assess::readShortlist(file, &error);
    if (error == app::FileError::None && !std::filesystem::exists(file)) error = app::FileError::NotFound;
    if (error != app::FileError::None) {
        ctx.errorUtf8("corvanta-cli: cannot read shortlist file '" + file.string() +
                      "': " + std::string(app::describe(error)));
        return kExitFailure;
    }
    ctx.print(assess::shortlistExportText(names, opts->has("attributes")));
    return kExitOk;
}

CORVANTA_CLI_COMMAND("evaluate", "evaluate [--general] [--prefix P] --body B [--suffix S] [--summary]",
                     evaluate);
CORVANTA_CLI_COMMAND("attributes", "attributes NAME...", attributes);
CORVANTA_CLI_RAW_COMMAND("export-shortlist", "export-shortlist FILE [--attributes]", exportShortlist);

} // namespace
} // namespace corvanta::cli
