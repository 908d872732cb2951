#include "check/segmenter.h"

#include "charbase/gbk.h"
#include "embedded/check.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace corvanta::check {

namespace {

// The table is searched where it lies in the binary: only the words are
// indexed, once.
struct WordTable {
    std::string_view text;
    std::vector<std::string_view> words; // sorted as the file is; the frequency byte follows each
    double logTotal = 0;
    double logRare = 0; // a character the dictionary lacks counts as frequency 1
};

const WordTable& table()
{
    static const WordTable t = [] {
        WordTable w;
        w.text = embedded::checkWords();
        for (std::size_t at = 0; at < w.text.size();) {
            std::size_t end = w.text.find('\n', at);
            if (end == std::string_view::npos) end = w.text.size();
            const std::string_view line = w.text.substr(at, end - at);
            constexpr std::string_view kTotal = "# logtotal ";
            if (line.starts_with(kTotal))
                w.logTotal = std::strtod(std::string(line.substr(kTotal.size())).c_str(), nullptr);
            else if (!line.empty() && line.front() != '#' && line.size() % 2 == 1)
                w.words.push_back(line.substr(0, line.size() - 1));
            at = end + 1;
        }
        w.logRare = -w.logTotal;
        return w;
    }();
    return t;
}

// ln(frequency / total) of a dictionary word, or false.
bool dictionaryLogProbability(std::string_view word, double& out)
{
    const WordTable& t = table();
    const auto it = std::lower_bound(t.words.begin(), t.words.end(), word);
    if (it == t.words.end() || *it != word) return false;
    const unsigned char bucket = static_cast<unsigned char>(*(it->data() + it->size()));
    out = (bucket - 0x21) / 4.0 - t.logTotal;
    return true;
}

constexpr std::size_t kLongestWord = 6;    // characters, as the table keeps them
constexpr double kExtraLogFrequency = 5.3; // about 200: a word, yet below common ones

} // namespace

bool isDictionaryWord(std::string_view gbkWord)
{
    double ignored = 0;
    return !gbkWord.empty() && dictionaryLogProbability(gbkWord, ignored);
}

double wordLogFrequency(std::string_view gbkWord)
{
    double p = 0;
    if (gbkWord.empty() || !dictionaryLogProbability(gbkWord, p)) return -1;
    return p + table().logTotal;
}

Segmenter::Segmenter(const std::vector<std::string>& extraWords)
{
    for (const auto& w : extraWords)
        if (w.size() >= 4 && w.size() <= 2 * kLongestWord && !isDictionaryWord(w)) extra_.insert(w);
}

bool Segmenter::logProbability(std::string_view word, double& out) const
{
    if (dictionaryLogProbability(word, out)) return true;
    if (!extra_.empty() && extra_.find(word) != extra_.end()) {
        out = kExtraLogFrequency - table().logTotal;
        return true;
    }
    return false;
}

std::vector<std::string_view> segment(std::string_view gbkText)
{
    static const Segmenter plain;
    return plain.segment(gbkText);
}

std::vector<std::string_view> Segmenter::segment(std::string_view gbkText) const
{
    // Unit boundaries: two bytes for a character, one for anything else.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < gbkText.size(); i += startsGbkPair(gbkText, i) ? 2 : 1)
        at.push_back(i);
    const std::size_t n = at.size();
    at.push_back(gbkText.size());

    // best[i]: the highest log probability of units i..n-1, next[i] where its first word ends.
    std::vector<double> best(n + 1, 0.0);
    std::vector<std::size_t> next(n + 1, n);
    const double rare = table().logRare;
    for (std::size_t i = n; i-- > 0;) {
        best[i] = rare + best[i + 1];
        next[i] = i + 1;
        const bool character = at[i + 1] - at[i] == 2;
        for (std::size_t j = i + 1; character && j <= n && j - i <= kLongestWord; ++j) {
            if (at[j] - at[j - 1] != 2) break;
            double p = 0;
            if (!logProbability(gbkText.substr(at[i], at[j] - at[i]), p)) continue;
            // Ties go to the longer word, as jieba's max() over (score, end) does.
            if (p + best[j] >= best[i]) {
                best[i] = p + best[j];
                next[i] = j;
            }
        }
    }
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < n; i = next[i])
        words.push_back(gbkText.substr(at[i], at[next[i]] - at[i]));
    return words;
}

} // namespace corvanta::check
