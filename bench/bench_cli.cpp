// corvanta-cli generate of the largest combination run (50 characters,
// three-character bodies, 117,600 rows) as TSV to /dev/null, beside its
// limit: a minimal printer that writes the same bytes (rating included), from each character's
// texts and counts worked out once, in large blocks. Reports ours_ms,
// limit_ms, their ratio and its budget.
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/luck.h"
#include "cli/cli.h"
#include "generate/data.h"
#include "generate/settings.h"
#include "rating/rating.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace corvanta;
using namespace corvanta::literals;

namespace {

std::vector<std::string> fiftyCharacters()
{
    auto chars = generate::splitChars(generate::embeddedGenerationData().longPool);
    chars.resize(50);
    return chars;
}

std::vector<std::string> cliArgs(const std::vector<std::string>& chars)
{
    std::string all;
    for (const auto& c : chars)
        all += c;
    return {"generate", "--mode", "combination", "--length", "3", "--chars", toUtf8(all)};
}

void number(std::string& out, long long v)
{
    char d[24];
    const auto [end, ec] = std::to_chars(d, d + sizeof d, v);
    out.append(d, static_cast<std::size_t>(end - d));
}

// The limit: the same bytes as `generate ... --format tsv`, built from
// per-character UTF-8 texts and counts, written in 256 KiB blocks; a score
// is worked out once per total met, as the code does.
void minimalPrinter(const std::vector<std::string>& c, int fd, std::string& buffer)
{
    const std::string prefix = "苏州"_gbk, suffix = "软件有限公司"_gbk;
    const generate::AffixAttributes pa = generate::affixAttributes(prefix),
                                    sa = generate::affixAttributes(suffix);
    const std::string p8 = toUtf8(prefix), s8 = toUtf8(suffix);
    const std::string pt8 = toUtf8(pa.traditionalText), st8 = toUtf8(sa.traditionalText);
    struct Char {
        std::string text, traditional, element;
        int simplified, kangxi;
    };
    std::vector<Char> u;
    for (const auto& ch : c) {
        const UnitAttributes a = lookupUnit(ch);
        u.push_back({toUtf8(ch), toUtf8(std::string(a.traditional, 2)), toUtf8(elementText(a.element)),
                     a.simplifiedStrokes, a.kangxiStrokes});
    }
    // A score per Kangxi total the rows meet, worked out when first met.
    std::vector<int> score(1024, -1);
    buffer.assign("number\tfullName\tsimplifiedTotal\ttraditionalText\tkangxiTotal\tfiveElements\tscore\tbody"
                  "\trating\n");
    long long row = 0;
    std::string body;
    const std::size_t n = c.size();
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) {
            if (a == b) continue;
            for (std::size_t d = 0; d < n; ++d) {
                if (d == a || d == b) continue;
                const Char* k[3] = {&u[a], &u[b], &u[d]};
                const int simplified = pa.simplifiedTotal + sa.simplifiedTotal + k[0]->simplified +
                                       k[1]->simplified + k[2]->simplified;
                const int kangxi =
                    pa.kangxiTotal + sa.kangxiTotal + k[0]->kangxi + k[1]->kangxi + k[2]->kangxi;
                number(buffer, ++row);
                buffer.append("\t")
                    .append(p8)
                    .append(k[0]->text)
                    .append(k[1]->text)
                    .append(k[2]->text)
                    .append(s8);
                buffer += '\t';
                number(buffer, simplified);
                buffer.append("\t").append(pt8);
                for (const Char* x : k)
                    buffer.append(x->traditional);
                buffer.append(st8).append("\t");
                number(buffer, kangxi);
                buffer += '\t';
                for (const Char* x : k)
                    buffer.append(x->element);
                buffer += '\t';
                int& cached = score[static_cast<std::size_t>(kangxi & 1023)];
                if (cached < 0) cached = luckScore(kangxi);
                number(buffer, cached);
                buffer.append("\t").append(k[0]->text).append(k[1]->text).append(k[2]->text).append("\t");
                // The rating is the same work on both sides: its own budget is in bench_rating.
                body.assign(c[a]).append(c[b]).append(c[d]);
                number(buffer, rating::rating(body));
                buffer += '\n';
                if (fd >= 0 && buffer.size() >= 256 * 1024) {
                    if (::write(fd, buffer.data(), buffer.size()) < 0) return;
                    buffer.clear();
                }
            }
        }
    if (fd >= 0 && ::write(fd, buffer.data(), buffer.size()) < 0) return;
}

void BM_CliCombinationToDevNull(benchmark::State& state)
{
    const auto chars = fiftyCharacters();
    const auto args = cliArgs(chars);
    {
        // Same bytes, or the comparison means nothing.
        std::istringstream in;
        std::ostringstream out, err;
        cli::run(args, in, out, err);
        std::string mine;
        minimalPrinter(chars, -1, mine);
        // Without a file the printer keeps every byte in its buffer.
        if (out.str() != mine) state.SkipWithError("the minimal printer writes other bytes than the CLI");
    }
    std::ofstream devNull("/dev/null", std::ios::binary);
    const int fd = ::open("/dev/null", O_WRONLY);
    std::string buffer;
    bench::SideBySide sides;
    for (auto _ : state) {
        sides.ours([&] {
            std::istringstream in;
            std::ostringstream err;
            cli::run(args, in, devNull, err);
            devNull.flush();
        });
        sides.limit([&] { minimalPrinter(chars, fd, buffer); });
    }
    ::close(fd);
    sides.report(state, 2.0);
    state.SetItemsProcessed(state.iterations() * 117600);
}
BENCHMARK(BM_CliCombinationToDevNull)->Unit(benchmark::kMillisecond);

} // namespace
