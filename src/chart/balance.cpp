/*
 * Computes the five grids of name numerology from stroke counts, and runs the company-owner name
 * analysis that writes its report into a BalanceView. runBalanceAnalysis reads the surname and
 * given name from the view and may strip listed ASCII characters after asking. It then looks up
 * each two-byte unit and appends the lines in a fixed order. The combined element totals and the
 * balance appear only when computeBirthChart returns a non-empty text. It also supplies the items
 * and default indexes of the birth-date pickers.
 */
#include "chart/balance.h"

#include "chart/surname_forms.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"

namespace corvanta::chart {

using namespace literals;

namespace {

int sumOf(const std::vector<std::string>& units, const std::function<int(std::string_view)>& strokes)
{
    int sum = 0;
    for (const std::string& u : units)
        sum += strokes(u);
    return sum;
}

int countAligned(std::string_view text, std::string_view needle)
{
    // Counts non-overlapping hits: after each hit, the search resumes past the whole needle.
    int n = 0;
    for (std::size_t at = findAligned(text, needle); at != kNotFound;
         at = findAligned(text, needle, at + needle.size())) {
        ++n;
    }
    return n;
}

std::string joined(const std::vector<std::string>& items, std::string_view sep)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) out += sep;
        out += items[i];
    }
    return out;
}

} // namespace

// With no strokesIn, surname units use surnameKangxiStrokes and given units use kangxiStrokes,
// while a supplied function serves both. Example: surname 5, given 3 and 8 give heaven 6, earth
// 11, person 8, total 16, outer 16-8+1=9.
FiveGrids computeFiveGrids(std::string_view surname, std::string_view givenName,
                           const std::function<int(std::string_view)>& strokesIn)
{
    const std::function<int(std::string_view)> surnameStrokes =
        strokesIn ? strokesIn : [](std::string_view ch) { return surnameKangxiStrokes(ch); };
    const std::function<int(std::string_view)> strokes =
        strokesIn ? strokesIn : [](std::string_view ch) { return kangxiStrokes(ch); };
    const std::vector<std::string> s = cutUnits(surname, 2);
    const std::vector<std::string> g = cutUnits(givenName, 2);

    FiveGrids grids;
    int surnameTotal = 0;
    int givenTotal = 0;
    int lastSurname = 0;
    int firstGiven = 0;
    int ones = 0;
    // A surname of neither one nor two units, or a given name outside one to three units,
    // contributes zero to every grid.
    if (s.size() == 1) {
        surnameTotal = surnameStrokes(s[0]);
        grids.heaven = surnameTotal + 1;
        lastSurname = surnameTotal;
        ++ones;
    } else if (s.size() == 2) {
        surnameTotal = sumOf(s, surnameStrokes);
        grids.heaven = surnameTotal;
        lastSurname = surnameStrokes(s[1]);
    }
    if (g.size() == 1) {
        givenTotal = strokes(g[0]);
        grids.earth = givenTotal + 1;
        firstGiven = givenTotal;
        ++ones;
    } else if (g.size() == 2 || g.size() == 3) {
        givenTotal = sumOf(g, strokes);
        grids.earth = givenTotal;
        firstGiven = strokes(g[0]);
    }
    grids.person = lastSurname + firstGiven;
    grids.total = surnameTotal + givenTotal;
    // ones counts the single-character parts, matching the +1 each of them added to heaven or
    // earth.
    grids.outer = grids.total - grids.person + ones;
    return grids;
}

// The last digit picks the class: 1-2 木, 3-4 火, 5-6 土, 7-8 金, 9 and 0 水. For example, 16 gives 土.
// Negative numbers give 未.
std::string gridElement(int number)
{
    static const std::string byDigit[] = {"水"_gbk, "木"_gbk, "木"_gbk, "火"_gbk, "火"_gbk,
                                          "土"_gbk, "土"_gbk, "金"_gbk, "金"_gbk, "水"_gbk};
    if (number < 0) return "未"_gbk;
    return byDigit[number % 10];
}

std::string_view ownerStripList()
{
    return "0123456789abcdefghijklmnopqrstuvwxyz?!.()[]{};:,<>|\\/-+=";
}

// A class found four or more times is strong, and one never found is missing; "无" stands for none.
// For example, "金金金金木" gives strong 金 and missing 水火土.
ElementBalance elementBalance(std::string_view all)
{
    static const std::string classes[] = {"金"_gbk, "木"_gbk, "水"_gbk, "火"_gbk, "土"_gbk};
    ElementBalance balance;
    for (const std::string& c : classes) {
        const int n = countAligned(all, c);
        if (n >= 4) balance.strong += c;
        if (n == 0) balance.missing += c;
    }
    if (balance.strong.empty()) balance.strong = "无"_gbk;
    if (balance.missing.empty()) balance.missing = "无"_gbk;
    return balance;
}

void runBalanceAnalysis(BalanceView& view)
{
    static const std::string crlf = "\r\n";
    static const std::string twoSpaces = "  ";

    std::string surname = view.surnameText();
    const std::string given = view.givenNameText();
    // Either name empty stops the analysis with only a message in the chart box.
    if (surname.empty() || given.empty()) {
        view.setChartBoxText("姓或名不可为空"_gbk);
        return;
    }

    std::string noted;
    for (char c : ownerStripList()) {
        if (containsAsciiCaseless(surname, c)) noted += c;
    }
    if (!noted.empty()) {
        if (view.askYesNo("询问"_gbk, "'公司老板姓名'内含非中文字符'"_gbk + noted + "',是否清除?"_gbk)) {
            for (char c : ownerStripList())
                surname = removeAsciiCaseless(surname, c);
            view.setSurnameText(surname);
        }
        // Rereads the surname from the view whether or not the user agreed, so the analysis uses
        // what the view now holds.
        surname = view.surnameText();
    }

    view.setChartBoxText({});
    int simplifiedSum = 0;
    int kangxiSum = 0;
    std::vector<std::string> pinyins;
    std::string nameElements;
    std::string traditional;
    // The units that lie wholly in the surname are counted in its own form.
    const std::size_t surnameUnits = surname.size() / 2;
    const std::vector<std::string> units = cutUnits(surname + given, 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::string& unit = units[i];
        CharAttributes a;
        lookupCharAttributes(unit, kFieldAll, a);
        if (i < surnameUnits) {
            a.kangxiStrokes = surnameKangxiStrokes(unit);
            a.traditional = surnameTraditionalForm(unit);
        }
        simplifiedSum += a.simplifiedStrokes;
        kangxiSum += a.kangxiStrokes;
        pinyins.push_back(a.pinyin);
        nameElements += a.element;
        traditional += a.traditional;
    }
    view.appendChartBoxText("公司老板姓名:"_gbk + surname + given + twoSpaces + "(" +
                            joined(pinyins, twoSpaces) + ")" + crlf);
    view.appendChartBoxText("简体笔画:"_gbk + std::to_string(simplifiedSum) + twoSpaces + "康熙字:"_gbk +
                            traditional + twoSpaces + "康熙笔画:"_gbk + std::to_string(kangxiSum) +
                            twoSpaces + "五行属性:"_gbk + nameElements + crlf);

    // Passes no stroke function, so the surname units use surnameKangxiStrokes as above.
    const FiveGrids g = computeFiveGrids(surname, given);
    view.appendChartBoxText("天格:"_gbk + std::to_string(g.heaven) + "  地格:"_gbk + std::to_string(g.earth) +
                            "  人格:"_gbk + std::to_string(g.person) + "  外格:"_gbk +
                            std::to_string(g.outer) + "  总格:"_gbk + std::to_string(g.total) +
                            "  三才:"_gbk + gridElement(g.heaven) + gridElement(g.person) +
                            gridElement(g.earth) + crlf + crlf);

    const std::string chartElements = computeBirthChart(view);
    // An empty chart ends the report here, without totals or balance.
    if (chartElements.empty()) return;

    const std::string all = nameElements + twoSpaces + chartElements;
    view.appendChartBoxText("姓名生辰八字五行总计:"_gbk + all + crlf);
    const ElementBalance balance = elementBalance(all);
    view.appendChartBoxText("偏重的五行元素:"_gbk + balance.strong + twoSpaces + "缺少的五行元素:"_gbk +
                            balance.missing + crlf + crlf);
    view.appendChartBoxText("公司取名用字建议:不带偏重的五行元素,补上缺少的五行元素,五行平衡,风调雨顺"_gbk +
                            crlf);
}

// Lists every value from first to last inclusive as decimal text, the year running from
// kFirstBirthYear to kLastBirthYear.
std::vector<std::string> birthFieldItems(BirthField field)
{
    int first = 0;
    int last = 0;
    switch (field) {
    case BirthField::Year:
        first = kFirstBirthYear, last = kLastBirthYear;
        break;
    case BirthField::Month:
        first = 1, last = 12;
        break;
    case BirthField::Day:
        first = 1, last = 31;
        break;
    case BirthField::Hour:
        first = 0, last = 23;
        break;
    }
    std::vector<std::string> items;
    for (int v = first; v <= last; ++v)
        items.push_back(std::to_string(v));
    return items;
}

// Gives today's position in birthFieldItems as today's value minus the first item; for example,
// month 3 gives index 2. The hour always defaults to index 0.
int defaultBirthFieldIndex(BirthField field, int todayYear, int todayMonth, int todayDay)
{
    switch (field) {
    case BirthField::Year:
        return todayYear - kFirstBirthYear;
    case BirthField::Month:
        return todayMonth - 1;
    case BirthField::Day:
        return todayDay - 1;
    case BirthField::Hour:
        break;
    }
    return 0;
}

} // namespace corvanta::chart
