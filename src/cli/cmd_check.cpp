// corvanta-cli check: the registration-rule check and the homophone warning
// of one name as TSV; and the spreadsheet export of a shortlist file.
#include "assess/shortlist.h"
#include "assess/spreadsheet.h"
#include "charbase/gbk.h"
#include "check/name_check.h"
#include "check/word_lists.h"
#include "cli/cli.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace corvanta::cli {
namespace {

// One body a line in, "body verdict rules" out: the verdict is the worst row,
// the rules those that warned or failed. A verdict is data here, so the
// exit status stays 0.
int runBatch(Context& ctx, const std::string& prefix, const std::string& suffix)
{
    const auto input = ctx.readInput();
    if (!input) return kExitFailure;
    std::string out = "body\tverdict\trules\n";
    check::forEachLine(*input, [&](std::string_view line) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        if (line.empty()) return;
        auto rows = check::checkName(prefix, line, suffix);
        rows.push_back(check::homophoneRow(line));
        check::Verdict worst = check::Verdict::Pass;
        std::string rules;
        for (const auto& r : rows) {
            if (r.verdict == check::Verdict::Pass) continue;
            worst = std::max(worst, r.verdict);
            rules += (rules.empty() ? "" : ",") + r.rule;
        }
        out.append(line)
            .append("\t")
            .append(check::verdictWord(worst))
            .append("\t")
            .append(rules)
            .append("\n");
    });
    ctx.print(out);
    return kExitOk;
}

int runCheck(Context& ctx, const Args& args)
{
    const auto opts = Options::parse(ctx, args, {"prefix", "body", "suffix"}, {"stdin"});
    if (!opts) return kExitUsage;
    if (!opts->positional().empty()) return usageError(ctx, "check takes no positional arguments");
    if (opts->has("stdin") && opts->has("body"))
        return usageError(ctx, "check takes --body or --stdin, not both");
    if (opts->has("stdin")) return runBatch(ctx, opts->value("prefix"), opts->value("suffix"));
    if (!opts->has("body")) return usageError(ctx, "check needs --body or --stdin");
    const std::string prefix = opts->value("prefix");
    const std::string body = opts->value("body");
    const std::string suffix = opts->value("suffix");

    auto rows = check::checkName(prefix, body, suffix);
    rows.push_back(check::homophoneRow(body));
    bool failed = false;
    ctx.println("rule\tarticle\tverdict\tdetail");
    for (const auto& r : rows) {
        failed = failed || r.verdict == check::Verdict::Fail;
        ctx.println(r.rule + "\t" + r.article + "\t" + std::string(check::verdictWord(r.verdict)) + "\t" +
                    r.detail);
    }
    ctx.error(check::checkDisclaimer());
    return failed ? kExitFailure : kExitOk;
}

CORVANTA_CLI_COMMAND("check", "check [--prefix P] (--body B | --stdin) [--suffix S]", runCheck);

int runExportSheet(Context& ctx, const Args& args)
{
    const auto opts = Options::parse(ctx, args, {"prefix", "suffix", "format", "output"});
    if (!opts) return kExitUsage;
    if (opts->positional().size() != 1)
        return usageError(ctx, "export-sheet needs exactly one shortlist FILE");
    const std::string format = opts->value("format", "xlsx");
    if (format != "xlsx" && format != "csv") return usageError(ctx, "--format must be xlsx or csv");
    if (!opts->has("output")) return usageError(ctx, "export-sheet needs --output FILE");
    // Raw arguments: the files stay file-system bytes; the texts become GBK.
    std::string texts[2];
    const char* textOptions[2] = {"prefix", "suffix"};
    for (int i = 0; i < 2; ++i) {
        const std::string utf8 = opts->value(textOptions[i]);
        const auto gbk = toGbk(utf8);
        if (!gbk) return usageError(ctx, "argument '" + utf8 + "' is not text that GBK can represent");
        texts[i] = *gbk;
    }
    const std::filesystem::path file(opts->positional().front());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        usageError(ctx, "cannot read shortlist file '" + file.string() + "'");
        return kExitFailure;
    }
    const auto table = assess::shortlistTable(assess::readShortlist(file), texts[0], texts[1]);
    std::string error;
    const auto kind = format == "xlsx" ? assess::SheetFormat::Xlsx : assess::SheetFormat::Csv;
    if (!assess::writeSpreadsheet(std::filesystem::path(opts->value("output")), table, kind, error)) {
        ctx.error(error);
        return kExitFailure;
    }
    return kExitOk;
}

CORVANTA_CLI_RAW_COMMAND("export-sheet",
                         "export-sheet FILE --output OUT [--format xlsx|csv] [--prefix P] [--suffix S]",
                         runExportSheet);

} // namespace
} // namespace corvanta::cli
