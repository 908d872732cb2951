// corvanta-cli generate / filter: the generators and the result filter run
// headlessly, the main window's boxes and the filter window's controls being
// plain fields.
#include "app/paths.h"
#include "assess/spreadsheet.h"
#include "charbase/gbk.h"
#include "check/name_check.h"
#include "cli/cli.h"
#include "generate/combination.h"
#include "generate/data.h"
#include "generate/filter.h"
#include "generate/generators.h"
#include "generate/headless_views.h"
#include "generate/settings.h"

#include <charconv>
#include <filesystem>

namespace corvanta::cli {
namespace {

using namespace corvanta::generate;
using namespace corvanta::literals;

std::optional<long long> parseInteger(const std::string& text)
{
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Both formats are escaped after the conversion to UTF-8: there every byte
// below 0x80 is the ASCII character it looks like, whereas in GBK a stray
// byte such as 0x80 ("€") or a broken lead could swallow the quote after it.
std::string csvField(const std::string& gbk)
{
    const std::string utf8 = toUtf8(gbk);
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string jsonString(const std::string& gbk)
{
    std::string out = "\"";
    for (const char c : toUtf8(gbk)) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b == 0x7F) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[b >> 4];
            out += hex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* const kColumns[] = {"number",      "fullName",     "simplifiedTotal", "traditionalText",
                                "kangxiTotal", "fiveElements", "score",           "body"};

std::vector<std::string> rowFields(const NameCandidate& c)
{
    return {
        std::to_string(c.number),      c.fullName,     std::to_string(c.simplifiedTotal), c.traditionalText,
        std::to_string(c.kangxiTotal), c.fiveElements, std::to_string(c.score),           c.body};
}

// Streams rows as the run makes them, in the chosen format.
class RowPrinter {
public:
    RowPrinter(Context& ctx, std::string format) : ctx_(ctx), format_(std::move(format)) {}

    void header()
    {
        if (format_ == "json") return ctx_.print("[");
        std::string line;
        for (const char* c : kColumns) {
            if (!line.empty()) line += format_ == "csv" ? "," : "\t";
            line += c;
        }
        ctx_.println(line);
    }
    void row(const NameCandidate& c)
    {
        const auto fields = rowFields(c);
        std::string line;
        if (format_ == "json") {
            line = first_ ? "\n{" : ",\n{";
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i) line += ",";
                const bool numeric = i == 0 || i == 2 || i == 4 || i == 6;
                line +=
                    "\"" + std::string(kColumns[i]) + "\":" + (numeric ? fields[i] : jsonString(fields[i]));
            }
            line += "}";
            ctx_.printUtf8(line);
        } else if (format_ == "csv") {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i) line += ",";
                line += csvField(fields[i]);
            }
            ctx_.printUtf8(line);
            ctx_.println({});
        } else {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i) line += "\t";
                line += fields[i];
            }
            ctx_.println(line);
        }
        first_ = false;
    }
    void footer()
    {
        if (format_ == "json") ctx_.println(first_ ? "]" : "\n]");
    }

private:
    Context& ctx_;
    std::string format_;
    bool first_ = true;
};

// The pools the desktop program would use: the files of its data directory
// (or of the one named by --data-dir) over the built-in ones.
std::optional<GenerationData> generationDataFor(Context& ctx, const Options& opts)
{
    std::string dir = app::existingDataDir(app::PathEnvironment::fromProcess());
    if (opts.has("data-dir")) {
        dir = opts.value("data-dir");
        std::error_code ec;
        if (dir.empty() || !std::filesystem::is_directory(app::toFileSystemName(dir), ec)) {
            usageError(ctx, "--data-dir is no directory: " + toUtf8(dir));
            return std::nullopt;
        }
    }
    return loadGenerationData(std::filesystem::path(app::toFileSystemName(dir)));
}

int runGenerate(Context& ctx, const Args& args)
{
    const auto opts =
        Options::parse(ctx, args,
                       {"mode", "prefix", "suffix", "length", "restrict1", "restrict2", "restrict3",
                        "restrict4", "chars", "clean-affixes", "seed", "format", "output", "data-dir"},
                       {"clean"});
    if (!opts) return kExitUsage;
    if (!opts->positional().empty()) return usageError(ctx, "generate takes no positional arguments");

    const std::string mode = opts->value("mode");
    if (mode != "auto1" && mode != "auto2" && mode != "combination")
        return usageError(ctx, "--mode must be auto1, auto2 or combination");
    const auto length = parseInteger(opts->value("length", "2"));
    if (!length || *length < 2 || *length > 4) return usageError(ctx, "--length must be 2, 3 or 4");
    const std::string clean = opts->value("clean-affixes", "yes");
    if (clean != "yes" && clean != "no") return usageError(ctx, "--clean-affixes must be yes or no");
    const std::string format = opts->value("format", "tsv");
    if (format != "tsv" && format != "csv" && format != "json" && format != "xlsx")
        return usageError(ctx, "--format must be tsv, csv, json or xlsx");
    if ((format == "xlsx") != opts->has("output"))
        return usageError(ctx, "--format xlsx writes to --output FILE, and only it");
    std::optional<std::uint64_t> seed;
    if (opts->has("seed")) {
        const auto s = parseInteger(opts->value("seed"));
        if (!s || *s < 0) return usageError(ctx, "--seed must be a non-negative integer");
        seed = static_cast<std::uint64_t>(*s);
    }
    if (opts->has("chars") && mode != "combination")
        return usageError(ctx, "--chars needs --mode combination");

    std::vector<std::string> characters;
    if (mode == "combination") {
        if (*length == 4) {
            ctx.error("组合模式只支持二字名和三字名！请在<字词限定>选项里修改设置！"_gbk);
            return kExitUsage;
        }
        characters = extractCharacters(opts->has("chars") ? opts->value("chars") : combinationDefaultText());
        if (characters.size() > kMaxCombinationChars) {
            ctx.error(tooManyCharactersText(characters.size()));
            return kExitUsage;
        }
    }

    const auto loaded = generationDataFor(ctx, *opts);
    if (!loaded) return kExitUsage;
    const GenerationData& data = *loaded;
    if (!generationDataReady(data)) {
        ctx.error(dataRefusalText());
        return kExitFailure;
    }

    HeadlessMainView view;
    view.boxes[Box::RegionPrefix] = opts->value("prefix", "苏州"_gbk);
    view.boxes[Box::IndustrySuffix] = opts->value("suffix", "软件有限公司"_gbk);
    for (int i = 1; i <= 4; ++i)
        view.boxes[restrictedBox(i)] = opts->value("restrict" + std::to_string(i));
    view.lengthIndex = static_cast<int>(*length) - 2;
    view.answer = [yes = clean == "yes"](const std::string&) { return yes; };
    RowPrinter printer(ctx, format == "xlsx" ? "tsv" : format);
    view.keepRows = false;
    assess::Table sheet{assess::candidateHeader(), {}};
    const bool keepCleanOnly = opts->has("clean");
    view.onRow = [&](const NameCandidate& c) {
        const std::string& prefix = view.boxes[Box::RegionPrefix];
        const std::string& suffix = view.boxes[Box::IndustrySuffix];
        if (keepCleanOnly && !check::isClean(prefix, c.body, suffix)) return;
        if (format == "xlsx")
            sheet.rows.push_back(assess::candidateRow(c, prefix, suffix));
        else
            printer.row(c);
    };

    ResultList results;
    RandomSource random(seed);
    RunContext run{view, data, results, random, {}};
    if (format != "xlsx") printer.header();
    if (mode == "auto1")
        runAutoMode1(run);
    else if (mode == "auto2")
        runAutoMode2(run);
    else
        runCombination(run, characters);
    if (format != "xlsx") printer.footer();
    if (view.statusText != endOfRunHint()) ctx.error(view.statusText);
    std::string error;
    if (format == "xlsx"
        && !assess::writeSpreadsheet(std::filesystem::path(toUtf8(opts->value("output"))), sheet,
                                     assess::SheetFormat::Xlsx, error)) {
        ctx.error(error);
        return kExitFailure;
    }
    return kExitOk;
}

CORVANTA_CLI_COMMAND(
    "generate",
    "generate --mode auto1|auto2|combination [--prefix P] [--suffix S] [--length 2|3|4] "
    "[--restrict1..4 X] [--chars TEXT] [--clean-affixes yes|no] [--seed N] [--clean] "
    "[--format tsv|csv|json | --format xlsx --output FILE] [--data-dir DIR]\n"
    "      pools: two_char_pool.txt, long_pool.txt, word_list.txt in the desktop program's data\n"
    "      directory (or DIR) replace the built-in ones",
    runGenerate);

// ---- filter ----

struct PageOption {
    const char* option;
    int page;
};
const PageOption kFilterOptions[] = {
    {"char1-elements", 0}, {"char2-elements", 0}, {"char3-elements", 0}, {"char4-elements", 0},
    {"must-have", 0},      {"must-not", 0},       {"strokes", 1},        {"char1-strokes", 1},
    {"char2-strokes", 1},  {"char3-strokes", 1},  {"char4-strokes", 1},  {"total-strokes", 1},
    {"char1-pinyin", 2},   {"char2-pinyin", 2},   {"char3-pinyin", 2},   {"char4-pinyin", 2},
    {"any-pinyin", 2},     {"contains", 3},
};

// Ticks a five-element condition and the element boxes named by `elements`.
bool tickElements(HeadlessFilterView& view, const char* box, const char* const elementBoxes[5],
                  const std::string& elements)
{
    static const std::vector<std::string> names = splitChars("金木水火土"_gbk);
    if (elements.size() % 2 != 0) return false;
    for (const auto& ch : splitChars(elements)) {
        bool known = false;
        for (std::size_t e = 0; e < names.size(); ++e) {
            if (ch == names[e]) {
                view.tick(elementBoxes[e]);
                known = true;
            }
        }
        if (!known) return false;
    }
    view.tick(box);
    return true;
}

bool setRange(HeadlessFilterView& view, const char* box, const char* from, const char* to,
              const std::string& text)
{
    const auto dash = text.find('-');
    if (dash == std::string::npos) return false;
    const auto lo = parseInteger(text.substr(0, dash));
    const auto hi = parseInteger(text.substr(dash + 1));
    if (!lo || !hi || *lo < 0 || *hi < 0 || *lo > 1000 || *hi > 1000) return false;
    view.tick(box);
    view.combos[from] = static_cast<int>(*lo);
    view.combos[to] = static_cast<int>(*hi);
    return true;
}

int runFilter(Context& ctx, const Args& args)
{
    std::vector<std::string> valued;
    for (const auto& o : kFilterOptions)
        valued.emplace_back(o.option);
    valued.insert(valued.end(), {"prefix", "suffix"});
    const auto opts = Options::parse(ctx, args, valued, {"clean"});
    if (!opts) return kExitUsage;
    if (!opts->positional().empty()) return usageError(ctx, "filter takes its bodies on standard input");

    HeadlessFilterView view;
    int page = -1;
    for (const auto& o : kFilterOptions) {
        if (!opts->has(o.option)) continue;
        if (page != -1 && page != o.page)
            return usageError(ctx,
                              "options of different filter pages cannot be combined (five elements, strokes, "
                              "pinyin, text)");
        page = o.page;
    }
    view.page = page == -1 ? 0 : page;

    static const char* const elementBoxes[6][6] = {
        {"选择框33", "选择框34", "选择框35", "选择框36", "选择框37", "选择框38"},
        {"选择框4", "选择框8", "选择框9", "选择框10", "选择框11", "选择框12"},
        {"选择框5", "选择框13", "选择框14", "选择框15", "选择框16", "选择框17"},
        {"选择框39", "选择框40", "选择框41", "选择框42", "选择框43", "选择框44"},
        {"选择框19", "选择框20", "选择框21", "选择框22", "选择框23", "选择框24"},
        {"选择框25", "选择框26", "选择框27", "选择框28", "选择框29", "选择框30"},
    };
    const char* const elementOptions[6] = {"char1-elements", "char2-elements", "char3-elements",
                                           "char4-elements", "must-have",      "must-not"};
    for (int i = 0; i < 6; ++i) {
        if (!opts->has(elementOptions[i])) continue;
        if (!tickElements(view, elementBoxes[i][0], &elementBoxes[i][1], opts->value(elementOptions[i])))
            return usageError(ctx, std::string("--") + elementOptions[i] + " takes characters of 金木水火土");
    }

    if (opts->has("strokes")) {
        const std::string kind = opts->value("strokes");
        if (kind != "simplified" && kind != "kangxi")
            return usageError(ctx, "--strokes must be simplified or kangxi");
        view.tick("单选框1", kind == "simplified");
        view.tick("单选框2", kind == "kangxi");
    }
    static const char* const ranges[5][4] = {
        {"char1-strokes", "选择框51", "组合框7", "组合框8"},
        {"char2-strokes", "选择框2", "组合框4", "组合框3"},
        {"char3-strokes", "选择框3", "组合框6", "组合框5"},
        {"char4-strokes", "选择框52", "组合框9", "组合框10"},
        {"total-strokes", "选择框1", "组合框2", "组合框1"},
    };
    for (const auto& r : ranges) {
        if (!opts->has(r[0])) continue;
        if (!setRange(view, r[1], r[2], r[3], opts->value(r[0])))
            return usageError(ctx, std::string("--") + r[0] + " takes FROM-TO, e.g. 5-12");
    }

    static const char* const pinyins[5][3] = {
        {"char1-pinyin", "选择框54", "编辑框7"}, {"char2-pinyin", "选择框6", "编辑框2"},
        {"char3-pinyin", "选择框7", "编辑框3"},  {"char4-pinyin", "选择框55", "编辑框8"},
        {"any-pinyin", "选择框18", "编辑框4"},
    };
    for (const auto& p : pinyins) {
        if (!opts->has(p[0])) continue;
        view.tick(p[1]);
        view.edits[p[2]] = opts->value(p[0]);
    }
    if (opts->has("contains")) view.edits["编辑框1"] = opts->value("contains");

    const auto input = ctx.readInput();
    if (!input) return kExitUsage;
    std::string bodies;
    for (std::string line : splitAligned(*input, "\n")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) bodies.append(line).append("\r\n");
    }
    for (const auto& body : splitAligned(applyFilter(view, bodies), "\r\n"))
        if (!opts->has("clean") || check::isClean(opts->value("prefix"), body, opts->value("suffix")))
            ctx.println(body);
    return kExitOk;
}

CORVANTA_CLI_COMMAND("filter",
                     "filter [--char1..4-elements 金木水火土] [--must-have E] [--must-not E] | "
                     "[--strokes simplified|kangxi] [--char1..4-strokes FROM-TO] [--total-strokes FROM-TO] | "
                     "[--char1..4-pinyin X] [--any-pinyin X] | [--contains TEXT]  "
                     "[--clean [--prefix P] [--suffix S]]  < bodies",
                     runFilter);

} // namespace
} // namespace corvanta::cli
