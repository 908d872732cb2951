// How natural a name body reads as a Chinese trade name, 0 to 100, learned
// from registered short names and dictionary word frequencies
// (tools/gen_rating.py writes the model, data/rating/). The rating judges
// the name itself: a body that is already a registered name is not rated
// higher or lower for it, it only carries the taken mark.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvanta::rating {

struct Rating {
    int score = 0;                    // 0..100
    std::vector<std::string> reasons; // short GBK texts, most telling first
    bool taken = false;               // exactly a name of the shipped name database
};

// The score alone; the hot path of sorting and output columns. GBK body.
int rating(std::string_view body);
// The score with its reasons and the taken mark.
Rating rate(std::string_view body);
// Whether body is exactly one of the shipped registered names.
bool isTaken(std::string_view body);

// "已有同名" (GBK).
std::string takenMark();
// The reasons joined for a tooltip or a report cell, the taken mark first.
std::string reasonsText(const Rating& r, std::string_view separator);

// Loads the model now (it loads on first use otherwise): a window can do
// this on a worker before the first list needs it.
void preload();
// Whether the model is loaded; never waits (a window asks before rating on
// its own thread, so that it does not wait for a load under way elsewhere).
bool ready();

} // namespace corvanta::rating
