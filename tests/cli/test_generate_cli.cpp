/*
 * Drives the command-line program's generate and filter subcommands through runCli and checks
 * their exit codes, stdout and stderr. Generated tables are read back by rows(), which demands the
 * nine-column header and splits each data row into fields; column 7 holds the body and column 8
 * the rating, which ratingOf recomputes through the rating library instead of spelling it out.
 * Filter cases find suitable characters by scanning the GB2312 table with charWith and
 * elementChar. Tests that touch pool files build a per-process temporary directory with PoolDir
 * and redirect XDG variables with EnvGuard, whose destructors restore the earlier state in reverse
 * order of construction.
 */
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/luck.h"
#include "generate/data.h"
#include "generate/settings.h"
#include "rating/rating.h"
#include "support/cli_runner.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include <unistd.h>

using namespace corvanta;
using corvanta::test::G;
using corvanta::test::runCli;

namespace {

// The rating column holds the model's score of the body (its own tests
// judge the score); spelled out here it would change with every retraining.
std::string ratingOf(const char* body)
{
    // The result is the decimal text std::to_string gives, so it splices straight into an expected
    // TSV, CSV or JSON line.
    return std::to_string(rating::rating(G(body)));
}

// Splits on every sep; consecutive separators give empty parts, but a trailing separator adds
// none, so "a\n\nb\n" gives {"a", "", "b"}.
std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Keeps a last piece that has no separator after it, as in output lacking a final newline.
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Data rows of TSV output, split into fields (UTF-8).
std::vector<std::vector<std::string>> rows(const std::string& out)
{
    std::vector<std::vector<std::string>> result;
    const auto lines = split(out, '\n');
    EXPECT_FALSE(lines.empty());
    // Stops before indexing lines[0] on empty output; the EXPECT above has already recorded the
    // failure.
    if (lines.empty()) return result;
    // The header is checked once here so each test can index fields by position: 0 number, 1 full
    // name, 7 body, 8 rating.
    EXPECT_EQ(
        lines[0],
        "number\tfullName\tsimplifiedTotal\ttraditionalText\tkangxiTotal\tfiveElements\tscore\tbody\trating");
    for (std::size_t i = 1; i < lines.size(); ++i)
        result.push_back(split(lines[i], '\t'));
    return result;
}

} // namespace

// Three characters taken two at a time in order give 3 × 2 = 6 bodies, numbered in the order the
// input lists them, none pairing a character with itself; empty prefix and suffix make fullName
// equal the body.
TEST(CliGenerate, CombinationOfThreeCharactersGivesSixRowsWithTheirValues)
{
    const auto r = runCli({"generate", "--mode", "combination", "--chars", "美达易", "--length", "2",
                           "--prefix", "", "--suffix", ""});
    ASSERT_EQ(r.code, 0) << r.err;
    // 美 9/9 水, 达 6/16 (達) 火, 易 8/8 火; 25, 17 and 24 are all 吉.
    EXPECT_EQ(
        r.out,
        "number\tfullName\tsimplifiedTotal\ttraditionalText\tkangxiTotal\tfiveElements\tscore\tbody\trating\n"
        "1\t美达\t15\t美達\t25\t水火\t100\t美达\t" +
            ratingOf("美达") +
            "\n"
            "2\t美易\t17\t美易\t17\t水火\t100\t美易\t" +
            ratingOf("美易") +
            "\n"
            "3\t达美\t15\t達美\t25\t火水\t100\t达美\t" +
            ratingOf("达美") +
            "\n"
            "4\t达易\t14\t達易\t24\t火火\t100\t达易\t" +
            ratingOf("达易") +
            "\n"
            "5\t易美\t17\t易美\t17\t火水\t100\t易美\t" +
            ratingOf("易美") +
            "\n"
            "6\t易达\t14\t易達\t24\t火火\t100\t易达\t" +
            ratingOf("易达") + "\n");
}

// With a restricted first character every body starts with it, rows are numbered from 1 without
// gaps, at most 2000 come back and no body repeats.
TEST(CliGenerate, AutoMode1WithRestrictedFirstCharacter)
{
    const auto r = runCli({"generate", "--mode", "auto1", "--restrict1", "水", "--length", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto table = rows(r.out);
    ASSERT_FALSE(table.empty());
    EXPECT_LE(table.size(), 2000u);
    std::set<std::string> bodies;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i][0], std::to_string(i + 1));
        // rfind with position 0 only looks for a match at the start, so this is a prefix test.
        EXPECT_EQ(table[i][7].rfind("水", 0), 0u) << table[i][7];
        EXPECT_EQ(table[i][1], "苏州" + table[i][7] + "软件有限公司"); // the defaults
        // insert reports false on a second copy, so any duplicate body fails here.
        EXPECT_TRUE(bodies.insert(table[i][7]).second);
    }
}

TEST(CliGenerate, AutoMode2ThreeCharactersAreLeadPlusWord)
{
    const auto r = runCli({"generate", "--mode", "auto2", "--length", "3", "--seed", "5"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto table = rows(r.out);
    ASSERT_FALSE(table.empty());
    EXPECT_LE(table.size(), 300u);
    // The expected sets come from the same embedded lead pool and word list the generator draws
    // on.
    const auto leads = generate::splitChars(generate::leadCharPool());
    const auto words = generate::splitWords(generate::embeddedGenerationData().wordList);
    const std::set<std::string> leadSet(leads.begin(), leads.end()), wordSet(words.begin(), words.end());
    for (const auto& f : table) {
        const std::string body = G(f[7]);
        // Each body must be six bytes after G: its first two bytes a member of the lead pool and
        // the remaining four a word from the word list.
        ASSERT_EQ(body.size(), 6u);
        EXPECT_TRUE(leadSet.count(body.substr(0, 2))) << f[7];
        EXPECT_TRUE(wordSet.count(body.substr(2))) << f[7];
    }
}

// A fixed seed gives identical output, and seeds 42 and 43 must give different tables, so the seed
// reaches the random choice.
TEST(CliGenerate, SeedRepeatsTheRun)
{
    const auto a = runCli({"generate", "--mode", "auto1", "--seed", "42"});
    const auto b = runCli({"generate", "--mode", "auto1", "--seed", "42"});
    const auto c = runCli({"generate", "--mode", "auto1", "--seed", "43"});
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
}

TEST(CliGenerate, RefusesMoreThanFiftyCharacters)
{
    std::string chars;
    // Ordinals 0, 5, ..., 250 pick 51 different characters, one past the limit.
    for (int i = 0; i < 51; ++i)
        chars += test::U(gb2312Char(i * 5));
    const auto r = runCli({"generate", "--mode", "combination", "--chars", chars});
    // Exit code 2 with nothing on stdout: the refusal comes before any row is written.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err, "为保证正常运行,请不要输入超过50个汉字.当前字数:51\n");
}

TEST(CliGenerate, UsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        {"generate"},
        {"generate", "--mode", "auto3"},
        {"generate", "--mode", "auto1", "--length", "5"},
        {"generate", "--mode", "auto1", "--clean-affixes", "maybe"},
        {"generate", "--mode", "auto1", "--format", "xml"},
        {"generate", "--mode", "auto1", "--seed", "x"},
        {"generate", "--mode", "combination", "--length", "4"},
    };
    for (const auto& args : cases)
        EXPECT_EQ(runCli(args).code, 2) << args.back();
    // Combination mode takes lengths two and three only; length 4 is refused with this message.
    EXPECT_EQ(runCli({"generate", "--mode", "combination", "--length", "4"}).err,
              "组合模式只支持二字名和三字名！请在<字词限定>选项里修改设置！\n");
}

TEST(CliGenerate, CleanAffixesAnswersTheQuestions)
{
    // Affix cleaning is on by default: the prefix Su苏州1 comes out as 苏州 in the full name, with the
    // default suffix after the body.
    const auto yes = runCli({"generate", "--mode", "combination", "--chars", "美达", "--prefix", "Su苏州1"});
    EXPECT_EQ(rows(yes.out)[0][1], "苏州美达软件有限公司");
    const auto no = runCli({"generate", "--mode", "combination", "--chars", "美达", "--prefix", "Su苏州1",
                            "--clean-affixes", "no"});
    // With --clean-affixes no the prefix is kept exactly as given.
    EXPECT_EQ(rows(no.out)[0][1], "Su苏州1美达软件有限公司");
}

TEST(CliGenerate, CsvAndJsonCarryTheSameRows)
{
    // The quote must be escaped, and the comma must not split the field.
    const std::vector<std::string> base = {"generate", "--mode",          "combination", "--chars",
                                           "美达",     "--prefix",        "\"a,b",       "--suffix",
                                           "",         "--clean-affixes", "no"};
    // CSV doubles the quote inside the field and wraps the whole field in quotes, so the prefix
    // "a,b followed by 美达 becomes """a,b美达".
    auto csv = base;
    csv.insert(csv.end(), {"--format", "csv"});
    const auto c = runCli(csv);
    ASSERT_EQ(c.code, 0);
    EXPECT_EQ(c.out,
              "number,fullName,simplifiedTotal,traditionalText,kangxiTotal,fiveElements,score,body,rating\n"
              "1,\"\"\"a,b美达\",13,\"\"\"a,b美達\",25,水火,100,美达," +
                  ratingOf("美达") +
                  "\n"
                  "2,\"\"\"a,b达美\",13,\"\"\"a,b達美\",25,火水,100,达美," +
                  ratingOf("达美") + "\n");
    // The same document in GBK with CR LF line ends.
    csv.insert(csv.begin(), {"--encoding", "gbk"});
    // Builds the expected GBK document from the UTF-8 CSV by turning each LF into CR LF before G
    // is applied.
    std::string crlf;
    for (const char ch : c.out)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // The run with --encoding gbk placed in front must match that document exactly.
    EXPECT_EQ(test::Gbk{runCli(csv).out}, test::Gbk{G(crlf)});

    auto json = base;
    json.insert(json.end(), {"--format", "json"});
    const auto j = runCli(json);
    ASSERT_EQ(j.code, 0);
    // JSON writes one object per row, separated by ",\n" inside brackets on their own lines, with
    // numbers unquoted and the quote in the prefix escaped as \".
    EXPECT_EQ(j.out, "[\n"
                     "{\"number\":1,\"fullName\":\"\\\"a,b美达\",\"simplifiedTotal\":13,"
                     "\"traditionalText\":\"\\\"a,b美達\",\"kangxiTotal\":25,\"fiveElements\":\"水火\","
                     "\"score\":100,\"body\":\"美达\",\"rating\":" +
                         ratingOf("美达") +
                         "},\n"
                         "{\"number\":2,\"fullName\":\"\\\"a,b达美\",\"simplifiedTotal\":13,"
                         "\"traditionalText\":\"\\\"a,b達美\",\"kangxiTotal\":25,\"fiveElements\":\"火水\","
                         "\"score\":100,\"body\":\"达美\",\"rating\":" +
                         ratingOf("达美") +
                         "}\n"
                         "]\n");
    // "€" would be the single byte 0x80, which took the quote after it for a
    // pair and lost the "b" of the traditional text: it is refused.
    auto euro = base;
    // Index 6 of base is the prefix value; only it changes, so the exit code 2 comes from the
    // character it now starts with.
    euro[6] = "€\"a,b";
    EXPECT_EQ(runCli(euro).code, 2);
}

TEST(CliGenerate, JsonEscapesControlCharactersAndBackslashes)
{
    // The prefix is a backslash followed by a tab.
    const auto j = runCli({"generate", "--mode", "combination", "--chars", "美达", "--prefix", "\\\t",
                           "--suffix", "", "--clean-affixes", "no", "--format", "json"});
    ASSERT_EQ(j.code, 0);
    EXPECT_NE(j.out.find("\"fullName\":\"\\\\\\u0009美达\""), std::string::npos) << j.out;
    // No raw tab may remain anywhere in the JSON output.
    EXPECT_EQ(j.out.find('\t'), std::string::npos);
}

// ---- filter ----

namespace {

// Returns, through U, the (skip + 1)th GB2312 character whose text satisfies pred, or an empty
// string if fewer match; && keeps skip-- from running on characters pred rejects, so skip counts
// matches only, and skip 1 gives the second match.
std::string charWith(const std::function<bool(const std::string&)>& pred, int skip = 0)
{
    for (int i = 0; i < kGb2312Size; ++i)
        if (pred(gb2312Char(i)) && skip-- == 0) return test::U(gb2312Char(i));
    return {};
}

std::string elementChar(const char* element, int skip = 0)
{
    // The element name goes through G so it can be compared with what fiveElementOf returns.
    return charWith([&](const std::string& ch) { return fiveElementOf(ch) == G(element); }, skip);
}

} // namespace

namespace {

// A private directory holding pool files, removed at the end.
struct PoolDir {
    std::filesystem::path path;
    explicit PoolDir(const std::string& sub)
    {
        // The name joins the process id and sub, so concurrent test processes and the several
        // PoolDir objects of one test each get their own directory.
        path = std::filesystem::temp_directory_path() /
               ("corvanta-cli-pools-" + std::to_string(::getpid()) + "-" + sub);
        // A leftover directory of the same name is removed first, so old pool files cannot take
        // part in the run.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    // Removal in the destructor also runs when an ASSERT returns early from the test.
    ~PoolDir() { std::filesystem::remove_all(path); }
    void write(const std::filesystem::path& dir, const char* name, const std::string& gbk) const
    {
        std::filesystem::create_directories(dir);
        // Binary mode writes the bytes unchanged; create_directories lets callers name nested
        // folders such as the data directory under home.
        std::ofstream(dir / name, std::ios::binary) << gbk;
    }
};

// Collects column 7 of every data row; at() throws on a row shorter than eight fields instead of
// reading past its end.
std::set<std::string> bodiesOf(const std::string& out)
{
    std::set<std::string> bodies;
    for (const auto& f : rows(out))
        bodies.insert(f.at(7));
    return bodies;
}

// Sets an environment variable for one test and puts the old value back.
struct EnvGuard {
    std::string name;
    std::optional<std::string> old;
    EnvGuard(std::string n, const std::string& value) : name(std::move(n))
    {
        // The value getenv points to is copied into old before setenv runs, since setenv may
        // replace it.
        if (const char* v = std::getenv(name.c_str())) old = v;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~EnvGuard()
    {
        // Puts back the earlier value, or removes the variable if there was none, so later tests
        // see the environment as before.
        if (old)
            ::setenv(name.c_str(), old->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

} // namespace

TEST(CliGenerate, PoolsComeFromTheDataDirectory)
{
    // Length 2 with empty affixes makes each body the whole name, so a pool of two characters
    // yields exactly their two orders.
    const std::vector<std::string> run = {"generate", "--mode",   "auto1", "--length", "2", "--seed",
                                          "3",        "--prefix", "",      "--suffix", ""};
    // The desktop program's data directory under XDG_DATA_HOME.
    const PoolDir home("home");
    const EnvGuard guard("XDG_DATA_HOME", home.path.string());
    const EnvGuard noCache("XDG_CACHE_HOME", (home.path / "cache").string());
    // The pool holds only 甲乙, so the expected bodies are 甲乙 and 乙甲.
    home.write(home.path / "Velmara" / "Corvanta", "two_char_pool.txt", G("甲乙"));
    const auto fromHome = runCli(run);
    ASSERT_EQ(fromHome.code, 0) << fromHome.err;
    EXPECT_EQ(bodiesOf(fromHome.out), (std::set<std::string>{"甲乙", "乙甲"}));

    // --data-dir names another directory; its pool wins over both.
    const PoolDir other("other");
    // XDG_DATA_HOME still points at home here, so 丙丁 replacing 甲乙 shows the directory given by
    // --data-dir takes precedence.
    other.write(other.path, "two_char_pool.txt", G("丙丁"));
    auto named = run;
    named.insert(named.end(), {"--data-dir", other.path.string()});
    const auto fromOther = runCli(named);
    ASSERT_EQ(fromOther.code, 0) << fromOther.err;
    EXPECT_EQ(bodiesOf(fromOther.out), (std::set<std::string>{"丙丁", "丁丙"}));

    auto missing = run;
    // A --data-dir that does not exist is a usage error, and the message names the option.
    missing.insert(missing.end(), {"--data-dir", (other.path / "absent").string()});
    const auto refused = runCli(missing);
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("--data-dir"), std::string::npos) << refused.err;

    // Without a data directory of its own the built-in pools serve.
    const PoolDir empty("empty");
    // This guard is destroyed before guard, so it restores home's path first and guard then
    // restores the original value.
    const EnvGuard emptyHome("XDG_DATA_HOME", empty.path.string());
    const auto builtIn = runCli(run);
    ASSERT_EQ(builtIn.code, 0) << builtIn.err;
    // More than 100 distinct bodies can only come from the built-in pools, since the private
    // directory holds no pool file.
    EXPECT_GT(bodiesOf(builtIn.out).size(), 100u);
}

TEST(CliFilter, EdgeCasesOfEachPage)
{
    const std::string metal = elementChar("金"), wood = elementChar("木"), water = elementChar("水"),
                      fire = elementChar("火"), fire2 = elementChar("火", 1);
    // Characters are found in the tables rather than named, so each case depends only on the
    // property it tests.
    const std::string five = charWith([](const std::string& c) { return simplifiedStrokes(c) == 5; });
    const std::string six = charWith([](const std::string& c) { return simplifiedStrokes(c) == 6; });
    ASSERT_FALSE(fire2.empty());
    // An empty six would leave the stroke cases with one character per line, so the search must
    // have found one.
    ASSERT_FALSE(six.empty());

    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string expected;
    };
    // Each case gives options, standard input and expected stdout. --must-have keeps lines holding
    // every listed element in any order; --total-strokes 11-11 keeps 5 + 6 = 11 and drops 6 + 6 =
    // 12; the inverted range 12-11 keeps nothing yet exits 0; the kangxi case drops 美达, whose
    // first character counts 9; --char1-pinyin ignores case; an empty --any-pinyin matches
    // nothing; --contains needs the characters adjacent, so 美易达 goes; without options CR LF
    // becomes LF and the blank line disappears.
    const Case cases[] = {
        {{"--must-have", "金水"},
         metal + water + "\n" + water + metal + "\n" + metal + wood + "\n",
         metal + water + "\n" + water + metal + "\n"},
        {{"--must-not", "火"}, metal + water + "\n" + water + fire + "\n", metal + water + "\n"},
        {{"--char2-elements", "水"}, metal + water + "\n" + water + metal + "\n", metal + water + "\n"},
        {{"--char3-elements", "金"}, metal + water + "\n", metal + water + "\n"}, // too short: skipped
        {{"--char1-strokes", "5-5"}, five + six + "\n" + six + five + "\n", five + six + "\n"},
        {{"--total-strokes", "11-11"}, five + six + "\n" + six + six + "\n", five + six + "\n"},
        {{"--total-strokes", "12-11"}, six + six + "\n", ""},
        {{"--strokes", "kangxi", "--char1-strokes", "20-30"}, "苏州\n美达\n", "苏州\n"},
        {{"--char1-pinyin", "MEI"}, "美达\n达美\n", "美达\n"},
        {{"--any-pinyin", "da"}, "美达\n美易\n", "美达\n"},
        {{"--any-pinyin", ""}, "美达\n", ""},
        {{"--contains", "美达"}, "美达易\n易美达\n美易达\n", "美达易\n易美达\n"},
        {{}, "美达\r\n易信\r\n\r\n", "美达\n易信\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"filter"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = runCli(args, c.input);
        EXPECT_EQ(r.code, 0) << r.err;
        // Failures are labelled by the first option, or by nothing for the option-free case.
        EXPECT_EQ(r.out, c.expected) << (c.args.empty() ? "" : c.args[0]);
    }
}

// 倆 appears twice and 儉 once, yet the message counts and lists two characters, each once; 美 and 达
// remain, giving the two rows 美达 and 达美.
TEST(CliGenerate, CharactersTheExtractionSkipsAreCounted)
{
    // 倆 (82 7A) and 儉 (83 80) have trail bytes the extraction cannot take.
    const auto r = runCli({"generate", "--mode", "combination", "--chars", "美倆达儉倆", "--prefix", "",
                           "--suffix", "", "--length", "2"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(rows(r.out).size(), 2u);
    EXPECT_NE(r.err.find("有 2 个字无法用于组合，已略去：倆儉"), std::string::npos) << r.err;
    const auto clean = runCli({"generate", "--mode", "combination", "--chars", "美达"});
    // With no skipped character stderr must stay empty.
    EXPECT_EQ(clean.err, "");
}

TEST(CliFilter, NulBytesOnInputAreRefused)
{
    // The explicit length 16 keeps the embedded NUL and what follows it: in UTF-8, 美达\n is 7
    // bytes, \0\n is 2 and 金石\n is 7.
    const auto r = runCli({"filter"}, std::string("美达\n\0\n金石\n", 16));
    EXPECT_EQ(r.code, 2);
    // Nothing reaches stdout, not even the line before the NUL.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("NUL"), std::string::npos) << r.err;
}

TEST(CliFilter, UsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        {"filter", "--must-have", "金", "--contains", "美"}, // two pages
        {"filter", "--char1-pinyin", "mei", "--strokes", "kangxi"},
        {"filter", "--must-have", "金a"},
        {"filter", "--char1-strokes", "5"},
        {"filter", "--strokes", "both"},
        {"filter", "extra"},
    };
    for (const auto& args : cases)
        EXPECT_EQ(runCli(args, "美达\n").code, 2) << args[1];
}
