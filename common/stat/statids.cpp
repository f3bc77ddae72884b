#include "common/stat/statids.h"

#include "common/director/directorstats.h"

STAT_ID Stat_ResolveId(STAT_ID stat) {
    if (stat == STAT_CURRENT) return GameState_GetCurrentStat();
    if (stat >= STAT_SORT_FIRST && stat <= STAT_SORT_LAST) return StatSort_GetStat(stat - STAT_SORT_FIRST);
    return stat;
}

bool Stat_IsComputed(STAT_ID stat) {
    const STAT_ID id = Stat_ResolveId(stat);
    return id >= STAT_FIRST_COMPUTED && id <= STAT_LAST_COMPUTED;
}

bool Stat_IdIn(STAT_ID id, std::initializer_list<std::initializer_list<STAT_ID>> ranges) {
    for (const auto& range : ranges) {
        const STAT_ID first = *range.begin();
        const STAT_ID last = range.size() == 2 ? *(range.begin() + 1) : first;
        if (id >= first && id <= last) return true;
    }
    return false;
}
