// The reviewed word lists behind the name check, the homophone warning and
// the generation screen, read once from the embedded UTF-8 files and held as
// GBK.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvanta::check {

struct ListedWord {
    std::string word;   // GBK
    std::string reason; // GBK: the entry's own reason, else the list's
};

struct WordList {
    std::string name; // the file's stem: "vulgar", "brands", ...
    std::vector<ListedWord> words;
    // A listed word found inside gbkText, whole characters only (the
    // leftmost, longest first), or nullptr.
    const ListedWord* findIn(std::string_view gbkText) const;
    const ListedWord* findExact(std::string_view gbkText) const;

    // Names are a few characters long: looking up each of their pieces beats
    // scanning thousands of words.
    std::unordered_map<std::string, std::size_t> index;
};

// One embedded list by its stem; an unknown stem gives an empty list.
const WordList& wordList(std::string_view stem);

// The lists that keep a word out of generated names.
const std::vector<const WordList*>& screeningLists();

// Whether a generated body holds a word of any screening list.
bool isScreenedOut(std::string_view gbkBody);

// Calls `each` with every line of an embedded data file, without its "\n".
template <class F> void forEachLine(std::string_view text, F&& each)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        each(text.substr(at, end - at));
        at = end + 1;
    }
}

// Parses one list file (UTF-8 text); lines GBK cannot hold are skipped.
WordList parseWordList(std::string_view stem, std::string_view utf8);

} // namespace corvanta::check
