// chart and balance: the birth chart block and the balance window's output.
#include "charbase/gbk.h"
#include "chart/balance.h"
#include "chart/birth_chart.h"
#include "chart/calendar.h"
#include "cli/cli.h"

#include <charconv>

namespace corvanta::cli {

namespace {

using namespace literals;

std::optional<int> number(std::string_view s)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Checks what the window's boxes could never hold; a day the month lacks is
// left to the chart, which answers it the way the window does.
bool checkBirth(Context& ctx, const std::vector<std::string>& fields)
{
    static const char* names[] = {"year", "month", "day", "hour"};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!number(fields[i])) {
            usageError(ctx, std::string("the ") + names[i] + " must be a decimal number");
            return false;
        }
    }
    const int year = *number(fields[0]);
    if (year < chart::kFirstChartYear || year > chart::kLastChartYear) {
        usageError(ctx, "the year must lie between " + std::to_string(chart::kFirstChartYear) + " and " +
                            std::to_string(chart::kLastChartYear));
        return false;
    }
    const int hour = *number(fields[3]);
    if (hour < 0 || hour > 23) {
        usageError(ctx, "the hour must lie between 0 and 23");
        return false;
    }
    return true;
}

class HeadlessBalanceView : public chart::BalanceView {
public:
    HeadlessBalanceView(std::string surname, std::string given, std::vector<std::string> birth, bool clean)
        : surname_(std::move(surname)), given_(std::move(given)), birth_(std::move(birth)), clean_(clean)
    {
    }
    std::string birthFieldText(chart::BirthField field) const override
    {
        return birth_[static_cast<std::size_t>(field)];
    }
    std::string chartBoxText() const override { return box_; }
    void setChartBoxText(const std::string& text) override { box_ = text; }
    std::string surnameText() const override { return surname_; }
    void setSurnameText(const std::string& text) override { surname_ = text; }
    std::string givenNameText() const override { return given_; }
    bool askYesNo(const std::string&, const std::string&) override { return clean_; }

private:
    std::string surname_;
    std::string given_;
    std::vector<std::string> birth_;
    bool clean_;
    std::string box_;
};

int chartCommand(Context& ctx, const Args& args)
{
    if (args.size() != 4) return usageError(ctx, "chart needs four numbers: YEAR MONTH DAY HOUR");
    if (!checkBirth(ctx, args)) return kExitUsage;
    const auto block = chart::buildBirthChart(args[0], args[1], args[2], args[3]);
    if (!block) {
        ctx.println("所选时间不存在"_gbk);
        return kExitFailure;
    }
    ctx.println(block->text);
    return kExitOk;
}

int balanceCommand(Context& ctx, const Args& args)
{
    const auto opts = Options::parse(ctx, args, {"surname", "given", "birth", "clean-surname"});
    if (!opts) return kExitUsage;
    if (!opts->positional().empty()) return usageError(ctx, "balance takes no positional arguments");
    if (!opts->has("birth")) return usageError(ctx, "balance needs --birth Y-M-D-H");
    const std::string clean = opts->value("clean-surname", "yes");
    if (clean != "yes" && clean != "no") return usageError(ctx, "--clean-surname takes yes or no");

    std::vector<std::string> birth = splitAligned(opts->value("birth"), "-");
    if (birth.size() != 4) return usageError(ctx, "--birth takes Y-M-D-H, for example 2008-9-10-15");
    if (!checkBirth(ctx, birth)) return kExitUsage;

    HeadlessBalanceView view(opts->value("surname"), opts->value("given"), std::move(birth), clean == "yes");
    chart::runBalanceAnalysis(view);
    const std::string out = view.chartBoxText();
    if (out == "姓或名不可为空"_gbk || out == "所选时间不存在"_gbk) {
        ctx.println(out);
        return kExitFailure;
    }
    ctx.print(out);
    return kExitOk;
}

} // namespace

CORVANTA_CLI_COMMAND("chart", "chart YEAR MONTH DAY HOUR", chartCommand);
CORVANTA_CLI_COMMAND("balance", "balance --surname S --given G --birth Y-M-D-H [--clean-surname yes|no]",
                     balanceCommand);

} // namespace corvanta::cli
