// corvanta-cli generate / filter: the generators and the result filter run
// headlessly, the main window's boxes and the filter window's controls being
// plain fields.
#include "app/paths.h"
#include "assess/spreadsheet.h"
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "check/name_check.h"
#include "cli/cli.h"
#include "generate/combination.h"
#include "generate/data.h"
#include "generate/filter.h"
#include "generate/generators.h"
#include "generate/headless_views.h"
#include "generate/rows.h"
#include "generate/settings.h"
#include "rating/rating.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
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

const char* const kColumns[] = {"number",          "fullName",    "simplifiedTotal",
                                "traditionalText", "kangxiTotal", "fiveElements",
                                "score",           "body",        "rating"};

std::vector<std::string> rowFields(const NameCandidate& c)
{
    return {std::to_string(c.number),
            c.fullName,
            std::to_string(c.simplifiedTotal),
            c.traditionalText,
            std::to_string(c.kangxiTotal),
            c.fiveElements,
            std::to_string(c.score),
            c.body,
            std::to_string(rating::rating(c.body))};
}

void appendNumber(std::string& out, long long value)
{
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// Text copied in whole 16-byte pieces, which the compiler does in a move
// or two where a copy of any length is a library call: the bytes are kept
// with zeros up to a multiple of kPad, and the target needs kPad bytes of
// room past the text.
struct PaddedText {
    static constexpr std::size_t kPad = 16;
    std::string bytes;
    std::size_t size = 0;
    PaddedText() = default;
    explicit PaddedText(std::string_view text)
        : bytes(std::string(text).append((kPad - text.size() % kPad) % kPad, '\0')), size(text.size())
    {
    }
    char* copyTo(char* out) const
    {
        for (std::size_t k = 0; k < size; k += kPad)
            std::memcpy(out + k, bytes.data() + k, kPad);
        return out + size;
    }
};

// The digits of 0..999, then their count: the totals, scores and ratings.
// Made by the compiler, so no command pays for it at start.
constexpr std::array<std::array<char, 4>, 1000> kSmallNumbers = [] {
    std::array<std::array<char, 4>, 1000> t{};
    for (int v = 0; v < 1000; ++v) {
        auto& d = t[static_cast<std::size_t>(v)];
        const int digits = v >= 100 ? 3 : v >= 10 ? 2 : 1;
        for (int k = digits - 1, rest = v; k >= 0; --k, rest /= 10)
            d[static_cast<std::size_t>(k)] = static_cast<char>('0' + rest % 10);
        d[3] = static_cast<char>(digits);
    }
    return t;
}();

// Lines as println writes them (raw GBK with CR LF, or UTF-8 with LF),
// gathered into blocks of about blockBytes so a long run makes few writes.
class LineBlocks {
public:
    LineBlocks(Context& ctx, std::size_t blockBytes) : ctx_(ctx), blockBytes_(blockBytes)
    {
        out_.reserve(2 * blockBytes); // a block and a line past it
    }
    void line(std::string_view gbk)
    {
        if (ctx_.gbkOutput()) {
            out_.append(gbk).append("\r\n");
        } else if (appendUtf8Fast(out_, gbk)) {
            out_ += '\n';
        } else {
            // What the fast table cannot take goes the general way.
            flush();
            ctx_.println(gbk);
        }
        flushIfFull();
    }
    // For lines written straight into the block.
    std::string& bytes() { return out_; }
    void flushIfFull()
    {
        if (out_.size() >= blockBytes_) flush();
    }
    void flush()
    {
        ctx_.write(out_);
        out_.clear();
    }

private:
    Context& ctx_;
    std::size_t blockBytes_;
    std::string out_;
};

// Streams rows as the run makes them, in the chosen format. TSV rows are
// written straight from the flat rows into a large buffer, converted through
// the two-byte table; CSV and JSON go row by row.
class RowPrinter {
public:
    RowPrinter(Context& ctx, std::string format)
        : ctx_(ctx), format_(std::move(format)), lines_(ctx, 64 * 1024)
    {
    }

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
    void rows(const RowSpan& span)
    {
        if (format_ != "tsv") {
            for (std::uint32_t i = span.first; i < span.last; ++i)
                row(span.chunk->candidate(i));
            return;
        }
        for (std::uint32_t i = span.first; i < span.last; ++i) {
            tsvRow(*span.chunk, i);
            lines_.flushIfFull();
        }
    }
    void row(const NameCandidate& c)
    {
        if (format_ == "tsv") {
            gbkLine_.clear();
            const std::string* texts[] = {&c.fullName, &c.traditionalText, &c.fiveElements, &c.body};
            const long long numbers[] = {c.number, c.simplifiedTotal, c.kangxiTotal, c.score};
            appendNumber(gbkLine_, numbers[0]);
            for (int f = 0; f < 3; ++f) {
                gbkLine_.append("\t").append(*texts[f]).append("\t");
                appendNumber(gbkLine_, numbers[f + 1]);
            }
            gbkLine_.append("\t").append(*texts[3]).append("\t");
            appendNumber(gbkLine_, rating::rating(c.body));
            return lines_.line(gbkLine_);
        }
        flush();
        const auto fields = rowFields(c);
        std::string line;
        if (format_ == "json") {
            line = first_ ? "\n{" : ",\n{";
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i) line += ",";
                const bool numeric = i == 0 || i == 2 || i == 4 || i == 6 || i == 8;
                line +=
                    "\"" + std::string(kColumns[i]) + "\":" + (numeric ? fields[i] : jsonString(fields[i]));
            }
            line += "}";
            ctx_.printUtf8(line);
        } else {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i) line += ",";
                line += csvField(fields[i]);
            }
            ctx_.printUtf8(line);
            ctx_.println({});
        }
        first_ = false;
    }
    void footer()
    {
        flush();
        if (format_ == "json") ctx_.println(first_ ? "]" : "\n]");
    }
    void flush() { lines_.flush(); }

private:
    // UTF-8 output is written straight from the record: the affixes of the
    // chunk converted once, the body's characters through the pair table.
    // A row with anything the table cannot take goes the general way.
    void tsvRow(const RowChunk& chunk, std::uint32_t i)
    {
        const RowRecord& r = chunk.record(i);
        if (!ctx_.gbkOutput() && !r.spelledOut && r.bodyBytes % 2 == 0 && affixesInUtf8(chunk) &&
            fastTsvRow(r))
            return;
        chunk.texts(i, texts_);
        gbkLine_.clear();
        appendNumber(gbkLine_, r.number);
        gbkLine_ += '\t';
        for (const auto piece : texts_.fullName)
            gbkLine_.append(piece);
        gbkLine_ += '\t';
        appendNumber(gbkLine_, r.simplifiedTotal);
        gbkLine_ += '\t';
        for (const auto piece : texts_.traditional)
            gbkLine_.append(piece);
        gbkLine_ += '\t';
        appendNumber(gbkLine_, r.kangxiTotal);
        gbkLine_.append("\t").append(texts_.fiveElements).append("\t");
        appendNumber(gbkLine_, r.score);
        gbkLine_.append("\t").append(texts_.body).append("\t");
        appendNumber(gbkLine_, rating::rating(texts_.body));
        lines_.line(gbkLine_);
    }
    // The row written in place: its longest possible length made room for
    // once, then every field copied in, the body converted once for both
    // of its columns. False (nothing written) when a character needs the
    // general conversion.
    bool fastTsvRow(const RowRecord& r)
    {
        const std::size_t units = r.bodyBytes / 2u;
        std::string& out = lines_.bytes();
        const std::size_t mark = out.size();
        // Numbers, tabs, the body twice and its traditional form, elements,
        // and the slack of the padded copies.
        std::size_t bound = 5 * 24 + 16 + units * (3 * 4 + utf8ElementMax_) + PaddedText::kPad;
        for (const auto& a : utf8Affixes_)
            bound += a.size;
        out.resize(mark + bound);
        char* p = out.data() + mark;
        auto put = [&p](const PaddedText& text) { p = text.copyTo(p); };
        auto number = [&p](long long v) {
            if (v >= 0 && v < static_cast<long long>(kSmallNumbers.size())) {
                const auto& digits = kSmallNumbers[static_cast<std::size_t>(v)];
                std::memcpy(p, digits.data(), 4);
                p += digits[3];
                return;
            }
            p = std::to_chars(p, p + 24, v).ptr;
        };
        number(r.number);
        *p++ = '\t';
        put(utf8Affixes_[0]);
        char* const body = p;
        if (!this->units(p, r.body, units)) return out.resize(mark), false;
        const std::string_view body8(body, static_cast<std::size_t>(p - body));
        put(utf8Affixes_[1]);
        *p++ = '\t';
        number(r.simplifiedTotal);
        *p++ = '\t';
        put(utf8Affixes_[2]);
        if (!this->units(p, r.traditional, units)) return out.resize(mark), false;
        put(utf8Affixes_[3]);
        *p++ = '\t';
        number(r.kangxiTotal);
        *p++ = '\t';
        for (std::size_t k = 0; k < units; ++k)
            put(utf8Elements_[(r.elements >> (3 * k)) & 7]);
        *p++ = '\t';
        number(r.score);
        *p++ = '\t';
        std::memmove(p, body8.data(), body8.size());
        p += body8.size();
        *p++ = '\t';
        number(rating::rating(std::string_view(r.body, r.bodyBytes)));
        *p++ = '\n';
        out.resize(static_cast<std::size_t>(p - out.data()));
        return true;
    }
    bool units(char*& p, const char* bytes, std::size_t units)
    {
        for (std::size_t k = 0; k < units; ++k) {
            const std::size_t n = pairs_.write(p, static_cast<unsigned char>(bytes[2 * k]),
                                               static_cast<unsigned char>(bytes[2 * k + 1]));
            if (n == 0) return false;
            p += n;
        }
        return true;
    }
    // Prefix, suffix and their traditional texts in UTF-8, for the chunk's
    // affixes; false when one of them needs the general conversion.
    bool affixesInUtf8(const RowChunk& chunk)
    {
        if (chunk.sharedAffixes().get() != utf8AffixesOf_) {
            utf8AffixesOf_ = chunk.sharedAffixes().get();
            const RowAffixes& a = chunk.affixes();
            const std::string* texts[4] = {&a.prefix, &a.suffix, &a.prefixAttrs.traditionalText,
                                           &a.suffixAttrs.traditionalText};
            utf8AffixesFast_ = true;
            for (int t = 0; t < 4; ++t) {
                std::string utf8;
                utf8AffixesFast_ = utf8AffixesFast_ && appendUtf8Fast(utf8, *texts[t]);
                utf8Affixes_[t] = PaddedText(utf8);
            }
            for (int e = 0; e < 6; ++e)
                utf8Elements_[e] = PaddedText(toUtf8(elementText(e)));
            utf8ElementMax_ = 0;
            for (const auto& e : utf8Elements_)
                utf8ElementMax_ = std::max(utf8ElementMax_, e.size);
        }
        return utf8AffixesFast_;
    }
    Context& ctx_;
    std::string format_;
    bool first_ = true;
    LineBlocks lines_;
    std::string gbkLine_; // the row being formatted
    RowTexts texts_;
    Utf8PairTable pairs_;
    const RowAffixes* utf8AffixesOf_ = nullptr;
    bool utf8AffixesFast_ = false;
    PaddedText utf8Affixes_[4]; // prefix, suffix, their traditional texts
    PaddedText utf8Elements_[6];
    std::size_t utf8ElementMax_ = 0;
};

// The main window's boxes as fields; rows go to the printer as they come,
// or one by one to onRow when a caller set it (to check or collect them).
class PrintingView : public HeadlessMainView {
public:
    explicit PrintingView(RowPrinter& printer) : printer_(printer) { keepRows = false; }
    // Only the last status text and caption count here; a long run's
    // progress texts are not collected.
    void setStatusText(const std::string& text) override { statusText = text; }
    void setGenerateCaption(const std::string& caption) override { generateCaption = caption; }
    void appendCandidateRow(const NameCandidate& c) override
    {
        if (onRow)
            onRow(c);
        else
            printer_.row(c);
    }
    void appendCandidateRows(const RowSpan& span) override
    {
        if (onRow) return MainWindowView::appendCandidateRows(span);
        printer_.rows(span);
    }

private:
    RowPrinter& printer_;
};

// The pools the desktop program would use: the files of its data directory
// (or of the one named by --data-dir) over the built-in ones.
std::optional<GenerationData> generationDataFor(Context& ctx, const Options& opts)
{
    // Both are file-system paths as they are (the option is never converted).
    std::filesystem::path dir(app::existingDataDir(app::PathEnvironment::fromProcess()));
    if (opts.has("data-dir")) {
        const std::string given = opts.value("data-dir");
        dir = given;
        std::error_code ec;
        if (given.empty() || !std::filesystem::is_directory(dir, ec)) {
            usageError(ctx, "--data-dir is no directory: " + given);
            return std::nullopt;
        }
    }
    return loadGenerationData(dir);
}

// What a generate command line asks for, checked.
struct GenerateRequest {
    std::string mode;
    int length = 2;
    bool cleanAffixes = true;
    std::string format;
    std::optional<std::uint64_t> seed;
    bool sortByRating = false;
    std::vector<std::string> characters; // combination mode
};

// The characters of a combination run, with the window's refusals.
int readCombinationCharacters(Context& ctx, const Options& opts, GenerateRequest& req)
{
    if (req.length == 4) {
        ctx.error("组合模式只支持二字名和三字名！请在<字词限定>选项里修改设置！"_gbk);
        return kExitUsage;
    }
    std::vector<std::string> leftOut;
    req.characters = extractCharacters(opts.has("chars") ? opts.value("chars") : combinationDefaultText(),
                                       nullptr, &leftOut);
    if (req.characters.size() > kMaxCombinationChars) {
        ctx.error(tooManyCharactersText(req.characters.size()));
        return kExitUsage;
    }
    if (!leftOut.empty()) ctx.error("corvanta-cli: "_gbk + leftOutCharactersText(leftOut));
    return kExitOk;
}

int readGenerateRequest(Context& ctx, const Options& opts, GenerateRequest& req)
{
    if (!opts.positional().empty()) return usageError(ctx, "generate takes no positional arguments");
    req.mode = opts.value("mode");
    if (req.mode != "auto1" && req.mode != "auto2" && req.mode != "combination")
        return usageError(ctx, "--mode must be auto1, auto2 or combination");
    const auto length = parseInteger(opts.value("length", "2"));
    if (!length || *length < 2 || *length > 4) return usageError(ctx, "--length must be 2, 3 or 4");
    req.length = static_cast<int>(*length);
    const std::string clean = opts.value("clean-affixes", "yes");
    if (clean != "yes" && clean != "no") return usageError(ctx, "--clean-affixes must be yes or no");
    req.cleanAffixes = clean == "yes";
    req.format = opts.value("format", "tsv");
    if (req.format != "tsv" && req.format != "csv" && req.format != "json" && req.format != "xlsx")
        return usageError(ctx, "--format must be tsv, csv, json or xlsx");
    if ((req.format == "xlsx") != opts.has("output"))
        return usageError(ctx, "--format xlsx writes to --output FILE, and only it");
    if (opts.has("seed")) {
        const auto s = parseInteger(opts.value("seed"));
        if (!s || *s < 0) return usageError(ctx, "--seed must be a non-negative integer");
        req.seed = static_cast<std::uint64_t>(*s);
    }
    if (opts.has("sort")) {
        if (opts.value("sort") != "rating") return usageError(ctx, "--sort takes rating");
        req.sortByRating = true;
    }
    if (opts.has("chars") && req.mode != "combination")
        return usageError(ctx, "--chars needs --mode combination");
    return req.mode == "combination" ? readCombinationCharacters(ctx, opts, req) : kExitOk;
}

int runGenerate(Context& ctx, const Args& args)
{
    const auto opts = Options::parse(ctx, args,
                                     {"mode", "prefix", "suffix", "length", "restrict1", "restrict2",
                                      "restrict3", "restrict4", "chars", "clean-affixes", "seed", "format",
                                      "output", "data-dir", "sort"},
                                     {"clean"});
    if (!opts) return kExitUsage;
    GenerateRequest req;
    if (const int status = readGenerateRequest(ctx, *opts, req); status != kExitOk) return status;
    const std::string& mode = req.mode;
    const std::string& format = req.format;

    const auto loaded = generationDataFor(ctx, *opts);
    if (!loaded) return kExitUsage;
    const GenerationData& data = *loaded;
    if (!generationDataReady(data)) {
        ctx.error(dataRefusalText());
        return kExitFailure;
    }

    RowPrinter printer(ctx, format == "xlsx" ? "tsv" : format);
    PrintingView view(printer);
    view.boxes[Box::RegionPrefix] = opts->value("prefix", "苏州"_gbk);
    view.boxes[Box::IndustrySuffix] = opts->value("suffix", "软件有限公司"_gbk);
    for (int i = 1; i <= 4; ++i)
        view.boxes[restrictedBox(i)] = opts->value("restrict" + std::to_string(i));
    view.lengthIndex = req.length - 2;
    view.answer = [yes = req.cleanAffixes](const std::string&) { return yes; };
    assess::Table sheet{assess::candidateHeader(), {}};
    const bool keepCleanOnly = opts->has("clean");
    auto emit = [&](const NameCandidate& c) {
        if (format == "xlsx")
            sheet.rows.push_back(
                assess::candidateRow(c, view.boxes[Box::RegionPrefix], view.boxes[Box::IndustrySuffix]));
        else
            printer.row(c);
    };
    // Sorting needs the whole run; rows keep the numbers of their draws.
    std::vector<std::pair<int, NameCandidate>> held;
    if (keepCleanOnly || format == "xlsx" || req.sortByRating)
        view.onRow = [&](const NameCandidate& c) {
            if (keepCleanOnly &&
                !check::isClean(view.boxes[Box::RegionPrefix], c.body, view.boxes[Box::IndustrySuffix]))
                return;
            if (req.sortByRating)
                held.emplace_back(rating::rating(c.body), c);
            else
                emit(c);
        };

    ResultList results;
    results.keepShownRows(false); // printed (or collected) as they come
    RandomSource random(req.seed);
    RunContext run{view, data, results, random, {}};
    if (format != "xlsx") printer.header();
    if (mode == "auto1")
        runAutoMode1(run);
    else if (mode == "auto2")
        runAutoMode2(run);
    else
        runCombination(run, req.characters);
    std::stable_sort(held.begin(), held.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& h : held)
        emit(h.second);
    if (format != "xlsx") printer.footer();
    if (view.statusText != endOfRunHint()) ctx.error(view.statusText);
    std::string error;
    if (format == "xlsx" && !assess::writeSpreadsheet(std::filesystem::path(opts->value("output")), sheet,
                                                      assess::SheetFormat::Xlsx, error)) {
        ctx.error(error);
        return kExitFailure;
    }
    return kExitOk;
}

CORVANTA_CLI_COMMAND(
    "generate",
    "generate --mode auto1|auto2|combination [--prefix P] [--suffix S] [--length 2|3|4] "
    "[--restrict1..4 X] [--chars TEXT] [--clean-affixes yes|no] [--seed N] [--clean] [--sort rating] "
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

// The element set named by characters of 金木水火土 (bit 0 金 .. bit 4 土).
std::optional<std::uint8_t> elementMask(const std::string& elements)
{
    static const std::vector<std::string> names = splitChars("金木水火土"_gbk);
    if (elements.size() % 2 != 0) return std::nullopt;
    unsigned mask = 0;
    for (const auto& ch : splitChars(elements)) {
        const auto it = std::find(names.begin(), names.end(), ch);
        if (it == names.end()) return std::nullopt;
        mask |= 1u << (it - names.begin());
    }
    return static_cast<std::uint8_t>(mask);
}

std::optional<FilterConditions::Range> parseRange(const std::string& text)
{
    const auto dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const auto lo = parseInteger(text.substr(0, dash));
    const auto hi = parseInteger(text.substr(dash + 1));
    if (!lo || !hi || *lo < 0 || *hi < 0 || *lo > 1000 || *hi > 1000) return std::nullopt;
    return FilterConditions::Range{true, static_cast<int>(*lo), static_cast<int>(*hi)};
}

// The conditions the options name; nullopt after a usage message.
std::optional<FilterConditions> filterConditions(Context& ctx, const Options& opts)
{
    FilterConditions c;
    int page = -1;
    for (const auto& o : kFilterOptions) {
        if (!opts.has(o.option)) continue;
        if (page != -1 && page != o.page) {
            usageError(ctx, "options of different filter pages cannot be combined (five elements, strokes, "
                            "pinyin, text)");
            return std::nullopt;
        }
        page = o.page;
    }
    c.page = page == -1 ? FilterConditions::ElementsPage : page;

    const std::string position[4] = {"char1-", "char2-", "char3-", "char4-"};
    std::uint8_t* const masks[6] = {&c.charElements[0], &c.charElements[1], &c.charElements[2],
                                    &c.charElements[3], &c.mustHave,        &c.mustNot};
    const std::string elementOptions[6] = {position[0] + "elements",
                                           position[1] + "elements",
                                           position[2] + "elements",
                                           position[3] + "elements",
                                           "must-have",
                                           "must-not"};
    for (std::size_t i = 0; i < 6; ++i) {
        if (!opts.has(elementOptions[i])) continue;
        const auto mask = elementMask(opts.value(elementOptions[i]));
        if (!mask) {
            usageError(ctx, "--" + elementOptions[i] + " takes characters of 金木水火土");
            return std::nullopt;
        }
        *masks[i] = *mask;
    }
    c.mustHaveOn = opts.has("must-have");
    c.mustNotOn = opts.has("must-not");

    if (opts.has("strokes")) {
        const std::string kind = opts.value("strokes");
        if (kind != "simplified" && kind != "kangxi") {
            usageError(ctx, "--strokes must be simplified or kangxi");
            return std::nullopt;
        }
        c.kangxi = kind == "kangxi";
    }
    FilterConditions::Range* const ranges[5] = {&c.charStrokes[0], &c.charStrokes[1], &c.charStrokes[2],
                                                &c.charStrokes[3], &c.totalStrokes};
    const std::string rangeOptions[5] = {position[0] + "strokes", position[1] + "strokes",
                                         position[2] + "strokes", position[3] + "strokes", "total-strokes"};
    for (std::size_t i = 0; i < 5; ++i) {
        if (!opts.has(rangeOptions[i])) continue;
        const auto range = parseRange(opts.value(rangeOptions[i]));
        if (!range) {
            usageError(ctx, "--" + rangeOptions[i] + " takes FROM-TO, e.g. 5-12");
            return std::nullopt;
        }
        *ranges[i] = *range;
    }

    for (std::size_t k = 0; k < 4; ++k) {
        c.pinyinOn[k] = opts.has(position[k] + "pinyin");
        c.pinyin[k] = opts.value(position[k] + "pinyin");
    }
    c.anyPinyinOn = opts.has("any-pinyin");
    c.anyPinyin = opts.value("any-pinyin");
    c.text = opts.value("contains");
    return c;
}

// Kept bodies, with their ratings unless bodies alone are asked for, in the
// chosen format, written in large blocks as they come or, sorted, once all
// are in.
class RatedPrinter {
public:
    RatedPrinter(Context& ctx, std::string format)
        : ctx_(ctx), format_(std::move(format)), lines_(ctx, 256 * 1024)
    {
    }
    void header()
    {
        if (format_ == "tsv" || format_ == "csv")
            ctx_.println(format_ == "tsv" ? "body\trating" : "body,rating");
        if (format_ == "json") ctx_.print("[");
    }
    void row(std::string_view body, int score)
    {
        if (format_ == "bodies" || format_ == "tsv") {
            line_.assign(body);
            if (format_ == "tsv") {
                line_ += '\t';
                appendNumber(line_, score);
            }
            lines_.line(line_);
        } else {
            lines_.flush();
            const std::string text(body);
            if (format_ == "csv") {
                ctx_.printUtf8(csvField(text) + "," + std::to_string(score));
                ctx_.println({});
            } else {
                ctx_.printUtf8((first_ ? "\n{\"body\":" : ",\n{\"body\":") + jsonString(text) +
                               ",\"rating\":" + std::to_string(score) + "}");
            }
        }
        first_ = false;
    }
    void footer()
    {
        lines_.flush();
        if (format_ == "json") ctx_.println(first_ ? "]" : "\n]");
    }

private:
    Context& ctx_;
    std::string format_;
    LineBlocks lines_;
    std::string line_;
    bool first_ = true;
};

int runFilter(Context& ctx, const Args& args)
{
    std::vector<std::string> valued;
    for (const auto& o : kFilterOptions)
        valued.emplace_back(o.option);
    valued.insert(valued.end(), {"prefix", "suffix", "format", "sort"});
    const auto opts = Options::parse(ctx, args, valued, {"clean"});
    if (!opts) return kExitUsage;
    if (!opts->positional().empty()) return usageError(ctx, "filter takes its bodies on standard input");
    const auto conditions = filterConditions(ctx, *opts);
    if (!conditions) return kExitUsage;
    const std::string format = opts->value("format", "bodies");
    if (format != "bodies" && format != "tsv" && format != "csv" && format != "json")
        return usageError(ctx, "--format must be bodies, tsv, csv or json");
    if (opts->has("sort") && opts->value("sort") != "rating") return usageError(ctx, "--sort takes rating");

    const auto input = ctx.readInput();
    if (!input) return kExitUsage;
    FilterConditions tests = *conditions;
    tests.cleanOnly = opts->has("clean");
    if (opts->has("sort")) {
        std::vector<std::pair<int, std::string>> kept;
        kept.reserve(static_cast<std::size_t>(std::count(input->begin(), input->end(), '\n')) + 1);
        filterLines(
            tests, *input, [&](std::string_view body) { kept.emplace_back(rating::rating(body), body); },
            opts->value("prefix"), opts->value("suffix"));
        std::stable_sort(kept.begin(), kept.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        RatedPrinter printer(ctx, format);
        printer.header();
        for (const auto& [score, body] : kept)
            printer.row(body, score);
        printer.footer();
        return kExitOk;
    }
    // Rows go out as they are kept; bodies alone need no rating.
    const bool rated = format != "bodies";
    RatedPrinter printer(ctx, format);
    printer.header();
    filterLines(
        tests, *input, [&](std::string_view body) { printer.row(body, rated ? rating::rating(body) : 0); },
        opts->value("prefix"), opts->value("suffix"));
    printer.footer();
    return kExitOk;
}

CORVANTA_CLI_COMMAND(
    "filter",
    "filter [--char1..4-elements 金木水火土] [--must-have E] [--must-not E] | "
    "[--strokes simplified|kangxi] [--char1..4-strokes FROM-TO] [--total-strokes FROM-TO] | "
    "[--char1..4-pinyin X] [--any-pinyin X] | [--contains TEXT]  "
    "[--clean [--prefix P] [--suffix S]] [--format bodies|tsv|csv|json] [--sort rating]  < bodies\n"
    "      tsv, csv and json give each kept body with its rating",
    runFilter);

} // namespace
} // namespace corvanta::cli
