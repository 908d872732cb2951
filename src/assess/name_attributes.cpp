#include "assess/name_attributes.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"

namespace corvanta::assess {

NameAttributeTexts nameAttributeTexts(std::string_view name)
{
    NameAttributeTexts t;
    t.units = cutUnits(name, 2);
    for (const std::string& c : t.units) {
        CharAttributes a;
        lookupCharAttributes(c, kFieldAll, a);
        t.pinyin += c + "(" + a.pinyin + ")";
        t.simplified += c + "(" + std::to_string(a.simplifiedStrokes) + ")";
        t.simplifiedTotal += a.simplifiedStrokes;
        t.kangxi += c + "(" + std::to_string(a.kangxiStrokes) + ")";
        t.kangxiTotal += a.kangxiStrokes;
        t.elements += a.traditional + "(" + a.element + ")";
    }
    return t;
}

} // namespace corvanta::assess
