#include "basketball/gameflow/gamestats_helpers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>

#include "basketball/gameflow/possession_trackers.h"
#include "basketball/gameflow/teamtipstats.h"
#include "basketball/history/historyeventtypesgame.h"
#include "basketball/history/historyeventdata.h"
#include "common/history/history.h"
#include "common/history/historysearch.h"
#include "common/newmenus/ingame/playerslotid.h"
#include "qbl/coaching/playdata.h"

namespace {

struct TIPSTATS_ZONE_THRESHOLD {
    uint32_t minimum_attempts;
    float hot_at;
    float cold_at;
};

const TIPSTATS_ZONE_THRESHOLD& TipStatsZoneThreshold(int zone) {
    static constexpr TIPSTATS_ZONE_THRESHOLD kZone0{2, 0.6f, 0.48f};
    static constexpr TIPSTATS_ZONE_THRESHOLD kZone1{50, 0.6f, 0.48f};
    static constexpr TIPSTATS_ZONE_THRESHOLD kShortRange{16, 0.5f, 0.35f};
    static constexpr TIPSTATS_ZONE_THRESHOLD kMidRange{20, 0.45f, 0.35f};
    static constexpr TIPSTATS_ZONE_THRESHOLD kLongRange{15, 0.4f, 0.3f};
    if (zone == 0) return kZone0;
    if (zone == 1) return kZone1;
    if (zone <= 4) return kShortRange;
    if (zone <= 9) return kMidRange;
    return kLongRange;
}

bool TipStatsIsZone(int zone) { return zone >= 0 && zone < TIPSTATS_ZONES; }

uint16_t TipStatsWordAt(const uint8_t* bytes, int offset) {
    uint16_t word;
    std::memcpy(&word, bytes + offset, sizeof(word));
    return word;
}

uint32_t TipStatsDwordAt(const uint8_t* bytes, int offset) {
    uint32_t word;
    std::memcpy(&word, bytes + offset, sizeof(word));
    return word;
}

bool TipStatsEventInUse(const uint8_t* entry) { return TipStatsEvent_GetTimeValue(entry) != 0; }

bool TipStatsIsShotKind(int kind) { return (kind >= 0 && kind <= 5) || kind == 7 || kind == 9; }

bool TipStatsKindMatchesType(int kind, int type) {
    switch (type) {
        case 0: return kind == 0 || kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6;
        case 1: return kind == 3 || kind == 7 || kind == 9;
        case 2: return kind == 8;
        case 3: return kind == 10;
        default: return kind == 11;
    }
}

float TipStatsPossessionDivisor(const TEAM_TIP_STATS* record) {
    const int possessions = GameStats_GetPossessionCount(record);
    return static_cast<float>(possessions == 0 ? 1 : possessions);
}

float TipStatsColumnShare(float column_sum, float largest) {
    return largest > 0.0f ? std::min(column_sum / largest, 1.0f) : 0.0f;
}

TEAM_TALLY_RECORD* TipStatsActiveTallies(int side) {
    const TEAM_TIP_STATS* record = GameStats_GetTipStats(side);
    return record && record->active == 1 ? GameStats_GetTallyRecord(side) : nullptr;
}

}  // namespace

int TipStatsEvent_GetTimeValue(const uint8_t* entry) { return (TipStatsWordAt(entry, 6) >> 10) & 0x1F; }
int TipStatsEvent_GetKind(const uint8_t* entry) { return entry[9] & 0x1F; }
int TipStatsEvent_GetSubKind(const uint8_t* entry) { return entry[10] & 0x07; }

void TipStatsEvent_Set(uint8_t* entry, int time_value, int kind, int sub_kind, int quality_hundredths) {
    uint16_t word = TipStatsWordAt(entry, 6);
    word = static_cast<uint16_t>((word & ~(0x1F << 10)) | ((time_value & 0x1F) << 10));
    std::memcpy(entry + 6, &word, sizeof(word));
    entry[9] = static_cast<uint8_t>((entry[9] & ~0x1F) | (kind & 0x1F));
    entry[10] = static_cast<uint8_t>((entry[10] & ~0x07) | (sub_kind & 0x07));
    entry[4] = static_cast<uint8_t>(quality_hundredths);
}

int GameStats_GetZoneTemperature(const TEAM_TIP_STATS* record, int zone) {
    if (!record || !TipStatsIsZone(zone)) return 1;
    uint32_t made = 0, missed = 0;
    GameStats_GetZoneTotals(record, zone, &made, &missed);
    const TIPSTATS_ZONE_THRESHOLD& threshold = TipStatsZoneThreshold(zone);
    if (made + missed < threshold.minimum_attempts) return 1;
    const float share = static_cast<float>(made) / static_cast<float>(made + missed);
    if (share >= threshold.hot_at) return 2;
    return share > threshold.cold_at ? 1 : 0;
}

void GameStats_GetZoneTotals(const TEAM_TIP_STATS* record, int zone, uint32_t* first, uint32_t* second) {
    uint32_t sums[2] = {0, 0};
    if (record && TipStatsIsZone(zone)) {
        for (const auto& block : record->zone_d) {
            for (const auto& row : block) {
                sums[0] += row[zone][0];
                sums[1] += row[zone][1];
            }
        }
    }
    if (first) *first = sums[0];
    if (second) *second = sums[1];
}

float GameStats_GetZoneGroupShare(const TEAM_TIP_STATS* record, int group, uint32_t* first, uint32_t* second) {
    if (group == 22) {
        GameStats_GetZoneTotals(record, 1, first, second);
    } else if (group >= 23 && group <= 25) {
        static constexpr int kGroupZones[3][2] = {{2, 4}, {5, 9}, {10, 14}};
        for (int zone = kGroupZones[group - 23][0]; zone <= kGroupZones[group - 23][1]; ++zone) {
            uint32_t made = 0, missed = 0;
            GameStats_GetZoneTotals(record, zone, &made, &missed);
            *first += made;
            *second += missed;
        }
    }
    return static_cast<float>(*first) / static_cast<float>(std::max<uint32_t>(*first + *second, 1));
}

// The shot-spot clustering's point source: the court positions of the
// events in use whose kind byte is below 32.
int GameStats_CopyShotSpots(const TEAM_TIP_STATS* record, int16_t (*out)[3], int capacity) {
    if (!record || !out) return 0;
    int copied = 0;
    for (int i = 0; i < TIPSTATS_EVENTS - 1 && copied < capacity; ++i) {
        const uint8_t* entry = record->events[i];
        if (!TipStatsEventInUse(entry) || entry[9] >= 32) continue;
        std::memcpy(out[copied], entry, 2 * sizeof(int16_t));
        ++copied;
    }
    return copied;
}

float GameStats_CountShotsOfSubKind(const TEAM_TIP_STATS* record, int sub_kind) {
    if (!record || sub_kind == 0) return 0.0f;
    int count = 0;
    for (const auto& entry : record->events) {
        if (TipStatsEventInUse(entry) && TipStatsIsShotKind(TipStatsEvent_GetKind(entry)) &&
            TipStatsEvent_GetSubKind(entry) == sub_kind)
            ++count;
    }
    return static_cast<float>(count);
}

float GameStats_CountShots(const TEAM_TIP_STATS* record) {
    if (!record) return 0.0f;
    int count = 0;
    for (const auto& entry : record->events) {
        if (TipStatsEventInUse(entry) && TipStatsIsShotKind(TipStatsEvent_GetKind(entry)) &&
            TipStatsEvent_GetSubKind(entry) != 0)
            ++count;
    }
    return static_cast<float>(count);
}

float GameStats_GetEventKindShare(const TEAM_TIP_STATS* record, int type) {
    if (!record) return 0.0f;
    int in_use = 0, matching = 0;
    for (const auto& entry : record->events) {
        if (!TipStatsEventInUse(entry)) continue;
        ++in_use;
        if (TipStatsKindMatchesType(TipStatsEvent_GetKind(entry), type)) ++matching;
    }
    return static_cast<float>(matching) / static_cast<float>(std::max(in_use, 1));
}

float GameStats_GetPaceLevel(const TEAM_TIP_STATS* record) {
    if (!record) return 0.0f;
    int in_use = 0, total = 0;
    for (const auto& entry : record->events) {
        const int value = TipStatsEvent_GetTimeValue(entry);
        if (value == 0) continue;
        ++in_use;
        total += value;
    }
    const float average = in_use ? static_cast<float>(total) / static_cast<float>(in_use) : 0.0f;
    if (average >= 15.0f) {
        const float level = 0.5f + (average - 15.0f) * 0.1f;
        if (level >= 1.0f) return 1.0f;
        return level > 0.5f ? level : 0.5f;
    }
    const float level = (average - 8.0f) / 14.0f;
    if (level <= 0.0f) return 0.0f;
    return level < 0.5f ? level : 0.5f;
}

float GameStats_GetQualityLevel(const TEAM_TIP_STATS* record) {
    if (!record) return 0.0f;
    int count = 0, total = 0;
    for (const auto& entry : record->events) {
        if (!TipStatsEventInUse(entry) || TipStatsEvent_GetKind(entry) != 0) continue;
        ++count;
        total += entry[4];
    }
    const float quality = count ? static_cast<float>(total) * 0.01f / static_cast<float>(count) : 0.0f;
    if (quality >= 0.6f) return 1.0f;
    if (quality >= 0.4f) return 0.5f;
    if (quality >= 0.3f) return 0.35f;
    if (quality >= 0.2f) return 0.2f;
    return 0.0f;
}

float GameStats_GetZoneCColumnShare(const TEAM_TIP_STATS* record, int column) {
    if (!record || column < 0 || column >= 23) return 0.0f;
    float column_sum = 0.0f, largest = 0.0f;
    for (int row = 0; row < 20; ++row) {
        column_sum += static_cast<float>(record->zone_c[0][row][column] + record->zone_c[1][row][column]);
        for (int c = 0; c < TIPSTATS_ZONES; ++c) {
            if (c == 3) continue;
            largest = std::max(largest, static_cast<float>(record->zone_c[0][row][c] + record->zone_c[1][row][c]));
        }
    }
    return TipStatsColumnShare(column_sum, largest);
}

float GameStats_GetZoneFColumnShare(const TEAM_TIP_STATS* record, int column) {
    if (!record || column < 0 || column >= 5) return 0.0f;
    float column_sum = 0.0f, largest = 0.0f;
    for (const auto& row : record->zone_f) {
        column_sum += row[column];
        for (uint16_t count : row) largest = std::max(largest, static_cast<float>(count));
    }
    return TipStatsColumnShare(column_sum, largest);
}

int32_t GameStats_GetRunPlayRef(const TEAM_TIP_STATS* record, int index) {
    if (!record || index < 0 || index >= TIPSTATS_PLAY_LIST) return 0;
    return record->run_plays[index].play;
}

const PLAY_RECORD* GameStats_GetRunPlay(const TEAM_TIP_STATS* record, int index) {
    return PlayData_GetPlay(static_cast<uint32_t>(GameStats_GetRunPlayRef(record, index)));
}

const PLAY_RECORD* GameStats_GetCalledPlay(const TEAM_TIP_STATS* record, int index) {
    if (!record || index < 0 || index >= TIPSTATS_PLAY_LIST || record->called_plays[index].play == 0) return nullptr;
    const int found = PlayData_FindPlayIndex(static_cast<uint32_t>(record->called_plays[index].play));
    return found < 0 ? nullptr : PlayData_GetPlay(static_cast<uint32_t>(found) * 16u + 1u);
}

static float TipStatsListShare(const TIPSTATS_PLAY_ENTRY* list, int index) {
    if (index < 0 || index >= TIPSTATS_PLAY_LIST) return 0.0f;
    int32_t sum = 0;
    for (int i = 0; i < TIPSTATS_PLAY_LIST; ++i) sum += list[i].count;
    return sum ? static_cast<float>(list[index].count) / static_cast<float>(sum) : 0.0f;
}

float GameStats_GetCalledPlayShare(const TEAM_TIP_STATS* record, int index) {
    return record ? TipStatsListShare(record->called_plays, index) : 0.0f;
}

float GameStats_GetRunPlayShare(const TEAM_TIP_STATS* record, int index) {
    return record ? TipStatsListShare(record->run_plays, index) : 0.0f;
}

float GameStats_GetTimeRatio(const TEAM_TIP_STATS* record) {
    return record && record->time_a > 1.0f ? record->time_b / record->time_a : 0.0f;
}

float GameStats_GetPeriodRate(const TEAM_TIP_STATS* record) {
    if (!record || record->time_a <= 1.0f) return 0.0f;
    int32_t firsts = 0;
    for (const auto& period : record->periods) firsts += period.first;
    return std::min(static_cast<float>(firsts) / (record->time_a / 60.0f), 5.0f);
}

void GameStats_GetPeriodShares(const TEAM_TIP_STATS* record, float* third_share, float* second_share) {
    float thirds = 0.0f, seconds = 0.0f;
    if (record) {
        int32_t sums[3] = {0, 0, 0};
        for (const auto& period : record->periods) {
            sums[0] += period.first;
            sums[1] += period.second;
            sums[2] += period.third;
        }
        const float divisor = static_cast<float>(std::max(sums[0], 1));
        thirds = static_cast<float>(sums[2]) / divisor;
        seconds = static_cast<float>(sums[1]) / divisor;
    }
    if (third_share) *third_share = thirds;
    if (second_share) *second_share = seconds;
}

int GameStats_GetPossessionCount(const TEAM_TIP_STATS* record) {
    return record ? record->possession_words[0] + record->possession_words[1] : 0;
}

float GameStats_GetPerPossessionWeight(const TEAM_TIP_STATS* record, int cap) {
    const int possessions = GameStats_GetPossessionCount(record);
    if (cap && possessions >= 20) return 0.05f;
    return possessions > 0 ? 1.0f / static_cast<float>(possessions) : 0.0f;
}

float GameStats_GetTallyPerPossession(const TEAM_TIP_STATS* record, int kind) {
    if (!record || kind < 0 || kind >= TIPSTATS_TALLY_KINDS) return 0.0f;
    return record->tallies_h[kind] / TipStatsPossessionDivisor(record);
}

float GameStats_GetMeasure0PerPossession(const TEAM_TIP_STATS* record) {
    return record ? record->measure0 / TipStatsPossessionDivisor(record) : 0.0f;
}

float GameStats_GetMeasure1PerPossession(const TEAM_TIP_STATS* record) {
    return record ? record->measure1 / TipStatsPossessionDivisor(record) : 0.0f;
}

float GameStats_GetSevenCountPerPossession(const TEAM_TIP_STATS* record) {
    if (!record) return 0.0f;
    int32_t sum = 0;
    for (uint16_t count : record->seven_counts) sum += count;
    return static_cast<float>(sum) / TipStatsPossessionDivisor(record);
}

// What the share was to count is not settled: it has a denominator (the
// possessions in use) and no numerator, so it is always 0.
float GameStats_GetPossessionUseShare(const TEAM_TIP_STATS*) { return 0.0f; }

float GameStats_GetSlotKindShare(const TEAM_TIP_STATS* record) {
    if (!record) return 0.0f;
    int with_slots = 0, of_kind = 0;
    for (const auto& entry : record->possessions) {
        const uint32_t flags = TipStatsDwordAt(entry, 0) & 0x7;
        if (!flags) continue;
        ++with_slots;
        const uint32_t kinds = TipStatsDwordAt(entry, 16);
        for (int slot = 0; slot < 3; ++slot) {
            const uint32_t kind = (kinds >> (8 * slot)) & 0xFF;
            if ((flags & (1u << slot)) && (kind == 1 || kind == 4)) {
                ++of_kind;
                break;
            }
        }
    }
    return with_slots ? static_cast<float>(of_kind) / static_cast<float>(with_slots) : 0.0f;
}

float GameStats_GetPairRatio(const TEAM_TIP_STATS* record) {
    if (!record) return 0.0f;
    int numerator = 0, divisor = 0;
    for (const auto& group : record->first_bytes) {
        numerator += group[0] + group[2];
        divisor += group[1] + group[3];
    }
    return divisor ? static_cast<float>(numerator) / static_cast<float>(divisor) : 0.0f;
}

void GameStats_GetPairFractions(const TEAM_TIP_STATS* record, float limit, float* a, float* b) {
    float fraction_a = 0.0f, fraction_b = 0.0f;
    if (record) {
        int q = 0, r = 0, u = 0, v = 0;
        for (const auto& group : record->second_bytes) {
            q += group[0] + group[3];
            r += group[1] + group[4];
            u += group[0];
            v += group[3];
        }
        const float ratio = r ? static_cast<float>(q) / static_cast<float>(r) : (q ? 1e30f : 0.0f);
        if (limit <= ratio) {
            fraction_a = static_cast<float>(v) / static_cast<float>(std::max(q, 1));
            fraction_b = static_cast<float>(u) / static_cast<float>(std::max(q, 1));
        }
    }
    if (a) *a = fraction_a;
    if (b) *b = fraction_b;
}

float GameStats_GetMissShare(const TEAM_TIP_STATS* record) {
    if (!record || record->attempt_pair[0] <= 0) return 0.0f;
    return 1.0f - static_cast<float>(record->attempt_pair[1]) / static_cast<float>(record->attempt_pair[0]);
}

void GameStats_GetLineupShares(const TEAM_TIP_STATS* record, int type, float* out, float* out_a, float* out_b) {
    if (!record) return;
    const float samples = static_cast<float>(record->lineup_samples == 0 ? 1 : record->lineup_samples);
    if (type == 0) {
        if (out) *out = static_cast<float>(record->lineup[6]) / samples;
    } else if (type >= 1 && type <= 3) {
        const int kind_a = 2 * type - 1;  // L1, L3, L5
        if (out_a) *out_a = static_cast<float>(record->lineup[kind_a]) / samples;
        if (out_b) *out_b = static_cast<float>(record->lineup[kind_a - 1]) / samples;
    }
}

float GameStats_SumZoneERow(const TEAM_TIP_STATS* record, int index) {
    if (!record || index < 0 || index >= 20) return 0.0f;
    int64_t sum = 0;
    for (float value : record->zone_e[index]) sum = static_cast<int64_t>(static_cast<float>(sum) + value);
    return static_cast<float>(sum);
}

float GameStats_GetZoneERowTotal(const TEAM_TIP_STATS* record, int index) {
    if (!record || index < 0 || index >= 20) return 0.0f;
    float sum = 0.0f;
    for (float value : record->zone_e[index]) sum += value;
    return sum;
}

uint32_t GameStats_PackShotChartEntry(uint32_t previous, float depth_cm, float lateral_cm, bool made) {
    constexpr float kFeetPerCentimetre = 0.0328084f;
    const auto depth = static_cast<uint32_t>(static_cast<int32_t>(depth_cm * kFeetPerCentimetre)) & 0x7Fu;
    const auto lateral = static_cast<uint32_t>(static_cast<int32_t>(lateral_cm * kFeetPerCentimetre)) & 0xFFu;
    return (previous & 0xFFFF0000u) | (depth << 9) | (lateral << 1) | (made ? 1u : 0u);
}

void GameStats_BuildShotChart(int side, TEAM_TIP_STATS* record) {
    constexpr int kShotChartMostVisited = 3999;
    constexpr int kShotChartEntries = static_cast<int>(std::size(TEAM_TIP_STATS{}.shot_chart));
    if (!record) return;
    int stored = 0;
    const HISTORY_EVENT* event = History_FindLastEventOfType(HISTORY_EVENT_SHOT_OUTCOME);
    for (int visited = 0; event && visited < kShotChartMostVisited && stored < kShotChartEntries;
         ++visited, event = History_FindPrevEventOfType(event, HISTORY_EVENT_SHOT_OUTCOME)) {
        if (!event->data || std::isnan(event->time) || event->time < 0.0f) continue;
        const auto* shot = static_cast<const HISTORY_SHOT_RESULT_DATA*>(event->data);
        if (!Game_GetTeamPlayerBySlotId(shot->shooter) || static_cast<int>(shot->shooter >> 16) != side) continue;
        const float direction = shot->position[3];
        const float depth = shot->position[2] * direction;
        const float lateral = -shot->position[0] * direction;
        // A miss the recorder flagged is left out, as is anything behind
        // centre court.
        if ((shot->made == 0 && shot->secondFlag != 0) || depth < 0.0f) continue;
        record->shot_chart[stored] = GameStats_PackShotChartEntry(record->shot_chart[stored], depth, lateral, shot->made);
        ++stored;
    }
    record->shot_chart_count = static_cast<uint8_t>(stored);
}

void GameStats_AddTeamTally(int side, int kind, float amount) {
    TEAM_TALLY_RECORD* tallies = TipStatsActiveTallies(side);
    if (tallies && kind >= 0 && kind < TIPSTATS_TALLY_KINDS) tallies->tallies[kind] += amount;
}

void GameStats_CountTeamTally(const AI_ACTOR* player, int side, int member) {
    static constexpr int kMemberEvents[3] = {0, 2, 5};
    TEAM_TALLY_RECORD* tallies = TipStatsActiveTallies(side);
    if (!tallies || GameStats_IsActorFiltered(player) || member < 0 || member >= 3) return;
    tallies->events[kMemberEvents[member]] += 1.0f;
}

void GameStats_CountTeamEvent(int side, int member) {
    TEAM_TALLY_RECORD* tallies = TipStatsActiveTallies(side);
    if (!tallies) return;
    switch (member) {
        case 0: tallies->events[7] += 1.0f; break;
        case 1: tallies->events[3] += 1.0f; break;
        case 2: tallies->events[4] += 1.0f; break;
        case 3: tallies->events[4] -= 1.0f; break;
        default: break;
    }
}

void GameStats_CountInList(int32_t value, TEAM_TALLY_LIST_ENTRY* list, int count) {
    if (!list || count <= 0) return;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        if (list[i].value != value) continue;
        found = true;
        if (list[i].count++ == 254) {
            // A full count halves the whole list so that it keeps ranking.
            for (int j = 0; j < count; ++j) list[j].count = static_cast<uint8_t>((list[j].count >> 1) & 0x7F);
            break;
        }
    }
    bool placed = found;
    for (int i = 0; i < count && !placed; ++i) {
        if (list[i].value != 0) continue;
        list[i] = {value, 1};
        placed = true;
    }
    std::stable_sort(list, list + count,
                     [](const TEAM_TALLY_LIST_ENTRY& a, const TEAM_TALLY_LIST_ENTRY& b) { return a.count > b.count; });
    if (!placed) list[count - 1] = {value, 1};
}

void GameStats_RecordRecentPlay(int side, int32_t play) {
    TEAM_TALLY_RECORD* tallies = GameStats_GetTallyRecord(side);
    if (tallies) GameStats_CountInList(play, tallies->recent_plays[0], TIPSTATS_PLAY_LIST);
}

void GameStats_RecordRecentPlayB(int side, int32_t play) {
    TEAM_TALLY_RECORD* tallies = GameStats_GetTallyRecord(side);
    if (tallies) GameStats_CountInList(play, tallies->recent_plays[1], TIPSTATS_PLAY_LIST);
}
