// Warns when a name body reads like an embarrassing or unlucky word: a founder
// hears "杜子腾" as "肚子疼" long before anyone reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::check {

struct SoundAlike {
    std::string part;       // GBK: the characters of the body that sound alike
    std::string word;       // GBK: the listed word they sound like
    bool sameTones = false; // the tones match too, not only the syllables
};

// Hears the body as a listener does: the whole body, its words and every run
// of whole words (a made-up name is a run of single characters), never a
// stretch that cuts a word in two. Same syllables and tones warn; other
// tones warn only for the strongly offensive words, and not where the part
// is a common word in its own right ("紫砂").
std::vector<SoundAlike> soundsLike(std::string_view gbkBody);

// The default reading of one GBK character with its tone digit (1-4, 5 for
// the neutral tone), "du4"; without a known tone the bare syllable.
std::string readingWithTone(std::string_view gbkChar);

struct NearBrand {
    std::string brand;     // GBK: the famous brand
    bool bySound = true;   // else one look-alike character apart
    bool sameTones = true; // by sound: the tones match too, not only the syllables
};

// A body that sounds like a famous brand (华伟, 华为) or differs from one by a
// single look-alike character, yet is not the brand itself.
std::optional<NearBrand> nearFamousBrand(std::string_view gbkBody);

} // namespace corvanta::check
