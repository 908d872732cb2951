// The owner's birth chart: the text block of the chart box and the element
// pairs of the four pillars, from the four birthday combo boxes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvanta::chart {

// The years the birthday boxes offer, in the main window and the balance window.
inline constexpr int kFirstBirthYear = 1949;
inline constexpr int kLastBirthYear = 2030;

// The four birthday combo boxes of the balance window.
enum class BirthField {
    Year,  // "组合框18", "1949".."2030"
    Month, // "组合框21", "1".."12"
    Day,   // "组合框22", "1".."31"
    Hour,  // "组合框23", "0".."23"
};

// What the chart needs of its window. All texts are GBK.
class BirthChartView {
public:
    virtual ~BirthChartView() = default;
    virtual std::string birthFieldText(BirthField field) const = 0;
    // The multi-line output box "八字编辑框".
    virtual std::string chartBoxText() const = 0;
    virtual void setChartBoxText(const std::string& text) = 0;
    void appendChartBoxText(std::string_view text) { setChartBoxText(chartBoxText() + std::string(text)); }
};

// The stored tables (GBK, CR LF).
std::string_view hourBranchTable();
std::string_view nayinTable();
std::string_view pillarElementTable();

// The branch of the first HourBranchTable line whose number is `hour`, or "未知".
std::string hourBranchOf(int hour);
// The three-character nayin name of a pillar, empty when the table lacks it.
std::string nayinNameOf(std::string_view pillar);
// The element after a stem or branch in PillarElementTable.
std::string pillarElementOf(std::string_view stemOrBranch);

struct ChartBlock {
    std::string text;     // the eight lines, without the two closing line ends
    std::string elements; // chartElements: four element pairs joined by two spaces
};

// The chart of the four field texts; empty when they name no real date or one
// outside the calendar's years.
std::optional<ChartBlock> buildBirthChart(std::string_view year, std::string_view month, std::string_view day,
                                          std::string_view hour);

// Reads the four fields, appends the block and two line ends to the chart box
// (or replaces the box's text by "所选时间不存在") and returns chartElements,
// empty when it stopped.
std::string computeBirthChart(BirthChartView& view);

} // namespace corvanta::chart
