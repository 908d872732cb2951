// Cuts a part of a name into words the way a reader does: the path of
// highest probability through the graph of dictionary words (jieba's
// dictionary and method), so "国泰" stays one word and "中国" is never
// heard across "晋中|国泰".
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::check {

class Segmenter {
public:
    Segmenter() = default;
    // Words the dictionary lacks (listed brands, names of people) are heard
    // as words too, with a middling frequency, as jieba's user dictionary does.
    explicit Segmenter(const std::vector<std::string>& extraWords);

    // The words of the best segmentation of gbkText, as views into it. A
    // byte that starts no two-byte character is a word of its own.
    std::vector<std::string_view> segment(std::string_view gbkText) const;

private:
    bool logProbability(std::string_view word, double& out) const;
    std::set<std::string, std::less<>> extra_;
};

// The dictionary alone.
std::vector<std::string_view> segment(std::string_view gbkText);

// Whether gbkWord is a word of the dictionary.
bool isDictionaryWord(std::string_view gbkWord);

// ln(frequency) of a dictionary word, or -1 when the dictionary lacks it.
double wordLogFrequency(std::string_view gbkWord);

} // namespace corvanta::check
