// Warns when a name body reads like an embarrassing or unlucky word: a founder
// hears "杜子腾" as "肚子疼" long before anyone reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvanta::check {

struct SoundAlike {
    std::string part;      // GBK: the characters of the body that sound alike
    std::string word;      // GBK: the listed word they sound like
    bool sameTones = false; // the tones match too, not only the syllables
};

// Compares the whole body and every run of two or three adjacent characters
// with the homophone list, without tones; a body that is the listed word
// itself is reported as well.
std::vector<SoundAlike> soundsLike(std::string_view gbkBody);

// The default reading of one GBK character with its tone digit (1-4, 5 for
// the neutral tone), "du4"; without a known tone the bare syllable.
std::string readingWithTone(std::string_view gbkChar);

} // namespace corvanta::check
