// Stat fields packed into the words of the season's records (box-score
// lines, totals, split slots): which bits of which word hold a stat id, and
// the one rule by which every such field is read and written.
#pragma once

#include <cstdint>

struct SEASON_STAT_FIELD {
    int16_t stat_id;
    uint8_t word;
    uint8_t low;
    uint8_t width;  // 32: the whole word
    bool is_signed;
};

// The field of a stat id in a table, null when the id has none.
const SEASON_STAT_FIELD* SeasonFields_Find(const SEASON_STAT_FIELD* fields, int count, int stat_id);
float SeasonFields_Read(const uint32_t* words, const SEASON_STAT_FIELD& field);
// Truncates toward zero and clamps to the field's range (a value above the
// maximum stores the maximum, one below the minimum the minimum).
void SeasonFields_Write(uint32_t* words, const SEASON_STAT_FIELD& field, float value);

template <int N>
const SEASON_STAT_FIELD* SeasonFields_Find(const SEASON_STAT_FIELD (&fields)[N], int stat_id) {
    return SeasonFields_Find(fields, N, stat_id);
}
