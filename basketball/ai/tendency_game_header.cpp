// The summary of a finished game that a recording team's profile keeps:
// who played, the score by period and each side's leaders.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/stats_module.h"
#include "basketball/ai/team_tendency_profile.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/ai/tendency_recording.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gamestatblock.h"
#include "qbl/roster/playerfields.h"
#include "qbl/roster/team.h"

namespace {

void HeaderCopyText(const char16_t* text, char16_t* out, int32_t capacity) {
    int32_t n = 0;
    while (text && text[n] && n < capacity - 1) {
        out[n] = text[n];
        ++n;
    }
    std::fill(out + n, out + capacity, u'\0');
}

template <typename VISIT>
void HeaderForEachPlayer(AI_TEAM* team, VISIT visit) {
    for (AI_PLAYER* list : team->player_lists)
        for (AI_PLAYER* player = list; player; player = player->next_teammate) visit(player);
}

void HeaderPickLeader(TENDENCY_LEADER& leader, int32_t& best, int32_t value, const AI_PLAYER* player) {
    if (value < best) return;  // an equal player replaces the leader
    best = value;
    leader.value = value;
    HeaderCopyText(player->roster_record ? Player_GetLastName(player->roster_record) : nullptr, leader.last_name, 64);
}

}  // namespace

void TendencyRec_FormatTeamLabel(bool special, int32_t first_year, int32_t second_year, const char16_t* name,
                                 char16_t out[64]) {
    char16_t text[64] = {};
    int32_t n = 0;
    if (special) {
        char years[32];
        std::snprintf(years, sizeof(years), "'%2d - '%2d ", first_year, second_year);
        for (const char* c = years; *c && n < 63; ++c) text[n++] = static_cast<char16_t>(*c);
    }
    for (int32_t i = 0; name && name[i] && n < 63; ++i) text[n++] = name[i];
    std::memcpy(out, text, sizeof(text));
}

void TendencyRec_WriteTeamSummary(AI_TEAM* team, TENDENCY_GAME_HEADER* header, int32_t half) {
    if (!team || !header || half < 0 || half > 1) return;
    TENDENCY_TEAM_SUMMARY& summary = header->teams[half];
    summary = TENDENCY_TEAM_SUMMARY{};
    int32_t first_year = 0, second_year = 0;
    const TEAMDATA* roster = team->roster_team;
    const bool special = roster && Team_IsSpecialKind(roster) && TendencyRec_GetTeamSeasonYears(team, &first_year, &second_year);
    TendencyRec_FormatTeamLabel(special, first_year, second_year, roster ? roster->TeamName : nullptr, summary.label);
    int32_t period_points[5] = {};
    int32_t best[3] = {INT_MIN, INT_MIN, INT_MIN};
    HeaderForEachPlayer(team, [&](AI_PLAYER* player) {
        const GAME_PLAYER_STAT_BLOCK* stats = GameStats_GetPeriodStats(player);
        if (!stats) return;
        for (int32_t p = 1; p <= 5; ++p) period_points[p - 1] += stats->scoring[p].points;
        HeaderPickLeader(summary.leaders[0], best[0], stats->scoring[0].points, player);
        HeaderPickLeader(summary.leaders[1], best[1], stats->rebounds[0].offensive + stats->rebounds[0].defensive, player);
        HeaderPickLeader(summary.leaders[2], best[2], stats->play[0].assists, player);
    });
    for (int32_t p = 0; p < 5; ++p) summary.period_scores[p] = static_cast<uint8_t>(std::clamp(period_points[p], 0, 255));
}

void TendencyRec_WriteHeader(AI_TEAM* team) {
    TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(team);
    if (!profile) return;
    TENDENCY_RECORDING_BLOCK block;
    TendencyRec_ReadRecordedBlock(profile, &block);
    TENDENCY_GAME_HEADER& header = block.header;
    header = TENDENCY_GAME_HEADER{};
    const int32_t side = team == AI_GetTeam(0) ? 0 : 1;
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    header.quarter_length = GameClock_GetPeriodLength();
    header.flags = (flow && flow->current_period > 4 ? 1u : 0u) | (side == 0 ? 2u : 0u);
    if (const STATS_TEAM_RECORD* record = Stats_GetTeamRecord(side)) {
        const int16_t* s = record->counters;
        header.sums[0] = s[0] + s[2];
        header.sums[1] = s[1] + s[3];
        header.sums[2] = s[2];
        header.sums[3] = s[3];
    }
    AI_TEAM* other = AI_GetTeam(1 - side);
    if (const TEAM_TENDENCY_PROFILE* other_profile = Team_GetTendencyProfile(other)) {
        // The profile's name fills its 16 characters without an end mark.
        char16_t name[17] = {};
        std::memcpy(name, other_profile->name, sizeof(other_profile->name));
        HeaderCopyText(name, header.opponent_name, 64);
    }
    TendencyRec_WriteTeamSummary(team, &header, 0);
    TendencyRec_WriteTeamSummary(other, &header, 1);
    TendencyRec_WriteRecordedBlock(profile, block);
}
