#include "basketball/ai/tendency_game_records.h"

#include <algorithm>
#include <cstring>

#include "basketball/ai/ai_team.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/ai/team_tendency_profile.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/gameflow/gameclock.h"
#include "common/settings/gamesettings.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {


void RecordsStore(TENDENCY_RECORD_PERFORMANCE& record, int32_t value, const TENDENCY_GAME_RESULT& result) {
    record.value = static_cast<uint16_t>(std::clamp(value, 0, 65535));
    std::memcpy(record.name1, result.name1, sizeof(record.name1));
    std::memcpy(record.name2, result.name2, sizeof(record.name2));
    record.team_id = result.team_id;
}

// Later equal performances replace the record.
void RecordsDated(TENDENCY_DATED_RECORD& record, int32_t value, const TENDENCY_GAME_RESULT& result) {
    RecordsStore(record.performance, value, result);
    record.date = result.date;
}

void RecordsTimed(TENDENCY_TIMED_RECORD& record, int32_t value, const TENDENCY_GAME_RESULT& result) {
    if (value < record.performance.value) return;
    RecordsStore(record.performance, value, result);
    record.time_stamp = result.time_stamp;
    record.difficulty = result.difficulty;
    record.second_setting = result.second_setting;
}

void RecordsCopyName(const char16_t* text, char16_t out[16]) {
    for (int32_t i = 0; i < 16; ++i) out[i] = text && (i == 0 || out[i - 1]) ? text[i] : u'\0';
}

bool RecordsIsFree(const TENDENCY_TEAM_ENTRY& entry) {
    // A profile starts zeroed: an entry that never counted a game is free
    // as well as one marked -1.
    return entry.team_id == -1 || entry.games == 0;
}

}  // namespace

void TendencyRec_ApplyGameRecords(TENDENCY_RECORDING_BLOCK& block, const TENDENCY_GAME_RESULT& result) {
    if (result.team_points >= block.most_points.performance.value) RecordsDated(block.most_points, result.team_points, result);
    for (int32_t period = 0; period < 5; ++period) RecordsTimed(block.most_period_points, result.period_points[period], result);
    RecordsTimed(block.most_half_points, result.period_points[0] + result.period_points[1], result);
    RecordsTimed(block.most_half_points, result.period_points[2] + result.period_points[3], result);
    if (result.opponent_points <= block.fewest_allowed.performance.value || block.fewest_allowed.performance.value == 0)
        RecordsDated(block.fewest_allowed, result.opponent_points, result);
    const int32_t margin = std::max(result.team_points - result.opponent_points, 0);
    if (margin >= block.largest_margin.performance.value) RecordsDated(block.largest_margin, margin, result);

    const float games = static_cast<float>(block.wins + block.other_games);
    if (result.team_points > result.opponent_points) {
        ++block.wins;
        if (result.season_win_counted) ++block.season_wins;
    } else {
        ++block.other_games;
    }
    block.average_period_length = (games * block.average_period_length + result.period_length) / (games + 1.0f);
    block.average_difficulty = (games * block.average_difficulty + static_cast<float>(result.difficulty)) / (games + 1.0f);
}

void TendencyRec_ApplyTeamTable(TENDENCY_RECORDING_BLOCK& block, int32_t team_id, bool win) {
    TENDENCY_TEAM_ENTRY* entry = nullptr;
    for (TENDENCY_TEAM_ENTRY& candidate : block.team_table)
        if (!RecordsIsFree(candidate) && candidate.team_id == team_id) entry = &candidate;
    if (entry) {
        ++entry->games;
        win ? ++entry->wins : ++entry->other_games;
        if (entry->games == 255)
            for (TENDENCY_TEAM_ENTRY& other : block.team_table) other.games = static_cast<uint8_t>(other.games / 2);
    } else {
        for (TENDENCY_TEAM_ENTRY& candidate : block.team_table)
            if (RecordsIsFree(candidate)) {
                candidate = TENDENCY_TEAM_ENTRY{team_id, 1, 0, static_cast<uint16_t>(win ? 1 : 0),
                                                static_cast<uint16_t>(win ? 0 : 1), {0, 0}};
                entry = &candidate;
                break;
            }
    }
    // Most games first, free entries last (a bubble sort keeps equal
    // entries in their order).
    auto before = [](const TENDENCY_TEAM_ENTRY& a, const TENDENCY_TEAM_ENTRY& b) {
        if (RecordsIsFree(a) != RecordsIsFree(b)) return !RecordsIsFree(a);
        return a.games > b.games;
    };
    for (int32_t pass = 0; pass < TENDENCY_TEAM_TABLE_ENTRIES - 1; ++pass)
        for (int32_t i = 0; i + 1 < TENDENCY_TEAM_TABLE_ENTRIES - pass; ++i)
            if (before(block.team_table[i + 1], block.team_table[i])) std::swap(block.team_table[i], block.team_table[i + 1]);
}

TENDENCY_GAME_RESULT TendencyRec_GetGameResult(const AI_TEAM* team) {
    TENDENCY_GAME_RESULT result;
    if (!team) return result;
    const int32_t side = team == AI_GetTeam(0) ? 0 : 1;
    result.team_points = side == 0 ? GameStats_GetHomeScore() : GameStats_GetAwayScore();
    result.opponent_points = side == 0 ? GameStats_GetAwayScore() : GameStats_GetHomeScore();
    // Records 1-4 are the quarters, 5 every overtime together.
    if (const GAME_TEAM_STAT_BLOCK* stats = GameStats_GetTeamBlock(side))
        for (int32_t p = 1; p <= 5; ++p) result.period_points[p - 1] = stats->scoring[p].points;
    if (const TEAMDATA* roster = team->roster_team) {
        result.team_id = Team_GetTeamId(roster);
        RecordsCopyName(roster->CityName, result.name1);
        RecordsCopyName(roster->TeamName, result.name2);
    }
    result.date = TendencyRec_GetDateStamp();
    result.time_stamp = TendencyRec_GetTimeStamp();
    result.difficulty = static_cast<int32_t>(GameSettings_GetDifficulty() * 4.0f + 0.5f);
    result.period_length = GameClock_GetPeriodLength();
    result.season_win_counted = TendencyRec_IsSeasonWinCounted();
    return result;
}

void TendencyRec_UpdateGameRecords(AI_TEAM* team) {
    TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(team);
    if (!profile) return;
    TENDENCY_RECORDING_BLOCK block;
    TendencyRec_ReadRecordedBlock(profile, &block);
    TendencyRec_ApplyGameRecords(block, TendencyRec_GetGameResult(team));
    TendencyRec_WriteRecordedBlock(profile, block);
}

void TendencyRec_UpdateTeamTable(AI_TEAM* team) {
    TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(team);
    if (!profile) return;
    const TENDENCY_GAME_RESULT result = TendencyRec_GetGameResult(team);
    TENDENCY_RECORDING_BLOCK block;
    TendencyRec_ReadRecordedBlock(profile, &block);
    TendencyRec_ApplyTeamTable(block, result.team_id, result.team_points > result.opponent_points);
    TendencyRec_WriteRecordedBlock(profile, block);
}

void TendencyRec_CountDownGameCounters() {
    for (int32_t side = 0; side < 2; ++side) {
        TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(AI_GetTeam(side));
        if (!profile) continue;
        for (uint8_t& counter : profile->game_counters)
            if (counter != 0) --counter;
    }
}
