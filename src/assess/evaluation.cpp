#include "assess/evaluation.h"

#include "app/file_io.h"
#include "assess/html.h"
#include "assess/resources.h"
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/luck.h"
#include "check/name_check.h"
#include "rating/rating.h"

#include <array>

namespace corvanta::assess {

using namespace literals;

namespace {

constexpr std::string_view kStripped = "0123456789abcdefghijklmnopqrstuvwxyz?!.()[]{};:,<>|\\/-+= ";

// The 81 blocks, cut out of the embedded text once.
const std::array<std::string, 82>& storedBlocks()
{
    static const std::array<std::string, 82> blocks = [] {
        std::array<std::string, 82> b;
        const std::string_view text = resources::numberExplanationText();
        const std::string end = "【结束】"_gbk;
        for (int n = 1; n <= 81; ++n) {
            const std::string start = "【"_gbk + std::to_string(n) + "】"_gbk;
            const std::size_t at = findAligned(text, start);
            if (at == kNotFound) continue;
            const std::size_t from = at + start.size();
            const std::size_t to = findAligned(text, end, from);
            b[static_cast<std::size_t>(n)] =
                std::string(text.substr(from, to == kNotFound ? text.npos : to - from));
        }
        return b;
    }();
    return blocks;
}

// Same layout as the stored blocks, for the numbers they do not cover.
std::string unexplainedBlock(int n)
{
    const std::string reason =
        n == 0 ? "没有可查到康熙笔画的字，无法按八十一数解析。"_gbk
               : "笔画数折算后为"_gbk + std::to_string(n) + "，超出八十一数的范围，无法解析。"_gbk;
    return "\r\n<table border=\"1\" cellpadding=\"5\" bgcolor=\"#F6F6F6\" cellspacing=\"0\" width=\"98%\" "
           "bordercolor=\"#C0C0C0\" bordercolorlight=\"#C0C0C0\" bordercolordark=\"#C0C0C0\" "
           "style=\"border-collapse: collapse\">\r\n"
           "\t<tr>\r\n"
           "\t\t<td height=\"30\" width=\"20%\" nowrap>" +
           "主体名称："_gbk +
           "</td>\r\n"
           "\t\t<td height=\"30\"><b><font color=\"#0000ff\" style=\"font-size: 16px\">" +
           "显示公司名称</font></b> （显示笔画数）"_gbk +
           "</td>\r\n"
           "\t</tr>\r\n"
           "\t<tr>\r\n"
           "\t\t<td height=\"30\" width=\"20%\" nowrap>" +
           "解析结果："_gbk +
           "</td>\r\n"
           "\t\t<td height=\"30\" style=\"padding-left: 10px\"><font color=\"#ff0000\">" +
           reason +
           "</font></td>\r\n"
           "\t</tr>\r\n"
           "</table>\r\n";
}

std::string scoreBox(int folded)
{
    static const std::string key = "分数"_gbk;
    const std::string score = std::to_string(luckScore(folded));
    return fillTemplate(resources::scoreBoxTemplate(), {{key, score}});
}

} // namespace

std::string stripNameText(std::string_view gbk)
{
    std::string out(gbk);
    for (const char c : kStripped)
        out = removeAsciiCaseless(out, c);
    return out;
}

int kangxiSum(std::string_view gbk)
{
    int sum = 0;
    for (const std::string& unit : cutUnits(gbk, 2))
        sum += kangxiStrokes(unit);
    return sum;
}

int foldStrokeSum(int x)
{
    for (int i = 0; i < 4; ++i) {
        if (x >= 82) x -= 80;
    }
    return x;
}

EvaluationSums evaluationSums(std::string_view prefix, std::string_view body, std::string_view suffix)
{
    EvaluationSums s;
    s.prefix = kangxiSum(prefix);
    s.body = kangxiSum(body);
    s.suffix = kangxiSum(suffix);
    s.total = s.prefix + s.body + s.suffix;
    s.bodyFolded = foldStrokeSum(s.body);
    s.totalFolded = foldStrokeSum(s.total);
    return s;
}

std::string numberExplanationBlock(int folded)
{
    if (folded >= 1 && folded <= 81) {
        const std::string& stored = storedBlocks()[static_cast<std::size_t>(folded)];
        if (!stored.empty()) return stored;
    }
    return unexplainedBlock(folded);
}

namespace {

// The registration-rule check of a company name as a table, after the scores:
// each rule's verdict with its article, then the disclaimer once.
std::string checkSection(std::string_view prefix, std::string_view body, std::string_view suffix)
{
    auto rows = check::checkName(prefix, body, suffix);
    rows.push_back(check::homophoneRow(body));
    std::string html = "<br><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                       "style=\"font-size: 13px; border-collapse: collapse\">\r\n"
                       "<tr><td colspan=\"3\"><b>"_gbk
                       + "名称登记规则检查"_gbk + "</b></td></tr>\r\n";
    for (const auto& r : rows) {
        const bool failed = r.verdict == check::Verdict::Fail;
        const std::string verdict = failed ? "可能无法通过"_gbk
                                    : r.verdict == check::Verdict::Warn ? "注意"_gbk
                                                                          : "通过"_gbk;
        const std::string colour = failed ? "#cc0000" : r.verdict == check::Verdict::Warn ? "#b36b00" : "#006600";
        html += "<tr><td nowrap>" + htmlEscape(r.article == "-" ? "谐音"_gbk : r.article) + "</td><td nowrap>"
                + "<font color=\"" + colour + "\">" + verdict + "</font></td><td>" + htmlEscape(r.detail)
                + "</td></tr>\r\n";
    }
    html += "<tr><td colspan=\"3\">" + htmlEscape(check::checkDisclaimer()) + "</td></tr>\r\n</table>\r\n";
    return html;
}

// How natural the body reads as a trade name, with the reasons and the mark
// of a registered name of the same text; a judgement beside the scores, not
// one of them.
std::string ratingSection(std::string_view body)
{
    const rating::Rating r = rating::rate(body);
    std::string html = "<br><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                       "style=\"font-size: 13px; border-collapse: collapse\">\r\n<tr><td><b>"_gbk +
                       "推荐度："_gbk + std::to_string(r.score) + " / 100</b>";
    if (r.taken) html += "&nbsp;&nbsp;<font color=\"#b36b00\">" + rating::takenMark() + "</font>";
    html += "</td></tr>\r\n";
    for (const auto& reason : r.reasons)
        html += "<tr><td>" + htmlEscape(reason) + "</td></tr>\r\n";
    html += "<tr><td>";
    html += "推荐度由真实登记的字号学得，只评名称本身读来是否自然；"
            "“已有同名”表示已有登记的字号与它完全相同。"_gbk;
    html += "</td></tr>\r\n</table>\r\n";
    return html;
}

} // namespace

std::string evaluateName(bool companyMode, std::string_view prefix, std::string_view body,
                         std::string_view suffix)
{
    static const std::string kName = "显示公司名称"_gbk;
    static const std::string kStrokes = "显示笔画数"_gbk;
    static const std::string kBodyLabel = "主体名称："_gbk;
    static const std::string kWholeLabel = "整体名称："_gbk;
    static const std::string kContent = "替换"_gbk;

    const std::string p = stripNameText(prefix);
    const std::string b = stripNameText(body);
    const std::string s = stripNameText(suffix);
    if (b.empty()) return {};

    const EvaluationSums sums = evaluationSums(p, b, s);
    const std::string bodySum = std::to_string(sums.body);
    const std::string bodyName = htmlEscape(b);
    std::string content =
        fillTemplate(numberExplanationBlock(sums.bodyFolded), {{kName, bodyName}, {kStrokes, bodySum}});
    content += scoreBox(sums.bodyFolded);
    content += ratingSection(b);
    if (companyMode) {
        const std::string totalSum = std::to_string(sums.total);
        const std::string wholeName = htmlEscape(p + b + s);
        content +=
            "<br>" + fillTemplate(numberExplanationBlock(sums.totalFolded),
                                  {{kName, wholeName}, {kBodyLabel, kWholeLabel}, {kStrokes, totalSum}});
        content += scoreBox(sums.totalFolded);
        content += checkSection(p, b, s);
    }
    content += resources::noteBoxTemplate();
    return fillTemplate(resources::reportPageTemplate(), {{kContent, content}});
}

std::filesystem::path writeReport(const std::filesystem::path& dataDir, std::string_view page)
{
    const std::filesystem::path file = app::diskPath(dataDir, "temp.htm");
    app::writeFileAtomic(file, page);
    return file;
}

} // namespace corvanta::assess
