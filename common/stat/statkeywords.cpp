#include "common/stat/statkeywords.h"

#include <initializer_list>

#include "kzlibrary/core/kzcrc.h"

namespace {

bool StatKeyword_IdIn(STAT_ID id, std::initializer_list<std::initializer_list<STAT_ID>> ranges) {
    for (const auto& range : ranges) {
        const STAT_ID* bounds = range.begin();
        if (id >= bounds[0] && id <= (range.size() == 2 ? bounds[1] : bounds[0])) return true;
    }
    return false;
}

}  // namespace

int Stat_GetValueClass(STAT_ID stat) {
    const STAT_ID id = Stat_ResolveId(stat);
    if (StatKeyword_IdIn(id, {{61, 63}, {145}, {147, 149}, {153, 155}, {164, 165}, {178, 180}, {207, 208}}))
        return STAT_CLASS_HUNDREDTHS;
    if (StatKeyword_IdIn(id, {{122, 144}, {146}, {150, 152}, {158}, {167, 177}, {187}, {206}, {217}, {224}}))
        return STAT_CLASS_THOUSANDTHS;
    if (StatKeyword_IdIn(id, {{115, 121}, {156}, {159, 163}, {166}, {181, 185}, {195}, {202, 204}, {219, 223}}))
        return STAT_CLASS_FRACTION;
    return STAT_CLASS_COUNT;
}

bool Stat_IsPercentage(STAT_ID stat) {
    return StatKeyword_IdIn(stat, {{115, 116}, {118}, {159, 161}, {163}, {181}, {219, 221}});
}
