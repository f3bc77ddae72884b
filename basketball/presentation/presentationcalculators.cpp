// Calculators of the computed stats the game presentation answers: rates
// measured against the team and the league, the current game's shares and
// score story, and the opponents' statistics.
#include "basketball/presentation/presentationcalculators.h"

#include <algorithm>
#include <cmath>

#include "basketball/gameflow/gameclock.h"
#include "common/conversation/gamestate.h"
#include "basketball/presentation/playscorerecords.h"
#include "basketball/presentation/presentationscopes.h"
#include "basketball/presentation/presentationstats.h"
#include "basketball/presentation/simulator.h"
#include "common/season/seasonschedule.h"
#include "common/stat/statavailability.h"
#include "common/stat/statquery.h"
#include "qbl/career/careercomputedstats.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterrecords.h"

namespace {

float CalcQuotient(float numerator, float divisor) {
    return divisor == 0.0f || std::isnan(divisor) ? 0.0f : numerator / divisor;
}

float CalcPlayer(const PLAYERDATA* player, int32_t stat, int32_t scope, uint32_t argument) {
    return Stat_GetPlayerStat(player, stat, scope, static_cast<int32_t>(argument));
}
float CalcTeam(const TEAMDATA* team, int32_t stat, int32_t scope, uint32_t argument) {
    return Stat_GetTeamStat(team, stat, scope, static_cast<int32_t>(argument));
}

const TEAMDATA* CalcTeamOf(const PLAYERDATA* player) { return player ? player->Team : nullptr; }

// The opponents' value of a stat over a scope. The record-bound scopes read
// the other team of the bound game or record; every other scope sums (or
// averages) the opponents game by game.
float CalcOpponents(const TEAMDATA* team, int32_t stat, int32_t scope, uint32_t argument) {
    if (!team) return 0.0f;
    if (scope >= STAT_SCOPE_BOXSCORE && scope <= STAT_SCOPE_STATQUERY) {
        const TEAMDATA* opponent = Team_GetOpponentForScope(team, scope);
        return opponent ? CalcTeam(opponent, stat, scope, argument) : 0.0f;
    }
    return Stat_GetOpponentStatByScope(team, scope, stat, static_cast<int32_t>(argument));
}

// The sum of a team stat over the other teams of the mode, and their count.
float CalcOtherModeTeams(const TEAMDATA* team, int32_t stat, int32_t scope, uint32_t argument) {
    float sum = 0.0f;
    for (int i = 0; i < GameMode_GetTeamCount(); ++i) {
        const TEAMDATA* other = GameMode_GetTeam(i);
        if (other && other != team) sum += CalcTeam(other, stat, scope, argument);
    }
    return sum;
}

// The player's rebounds per team rebound available to him, over his share of
// the minutes.
float CalcReboundRate(const PLAYERDATA* player, int32_t scope, uint32_t argument) {
    const TEAMDATA* team = CalcTeamOf(player);
    const int teams = GameMode_GetTeamCount();
    if (!team || teams < 2) return 0.0f;
    const int32_t team_scope = GameMode_GetSubMode() == 16 && scope == 19 ? 23 : scope;
    const float others = CalcOtherModeTeams(team, 114, team_scope, argument);
    const float team_rebounds = CalcTeam(team, 114, team_scope, argument);
    const float minutes = CalcPlayer(player, 186, scope, argument);
    const float divisor = std::trunc(team_rebounds + others / static_cast<float>(teams - 1)) * minutes;
    const float team_minutes = CalcTeam(team, 186, team_scope, argument);
    return CalcQuotient(team_minutes * CalcPlayer(player, 114, scope, argument) * 100.0f, divisor);
}

float CalcUsage(const PLAYERDATA* player, int32_t scope, uint32_t argument) {
    const TEAMDATA* team = CalcTeamOf(player);
    const float minutes = CalcPlayer(player, 186, scope, argument);
    const int teams = GameMode_GetTeamCount();
    if (!team || minutes == 0.0f || teams <= 0) return 0.0f;
    const float fta = CalcPlayer(player, 2, scope, argument), fga = CalcPlayer(player, 4, scope, argument);
    const float tov = CalcPlayer(player, 20, scope, argument), ast = CalcPlayer(player, 19, scope, argument);
    const float team_points = CalcTeam(team, 123, scope, argument);
    const float league_points = CalcOtherModeTeams(nullptr, 123, scope, argument);
    const float allowed = CalcTeam(team, 224, scope, argument);
    const float pace =
        allowed + team_points > 0.0f ? 2.0f * (league_points / static_cast<float>(teams)) / (allowed + team_points) : 0.0f;
    return (0.44f * fta + fga + 0.33f * ast + tov) * 40.0f * pace / minutes;
}

// The player's shares of his team's totals, minutes weighted three times the
// rest; divided by his share of the team's games when he missed some.
float CalcShareScore(const PLAYERDATA* player, int32_t scope, uint32_t argument) {
    const TEAMDATA* team = CalcTeamOf(player);
    if (!team || CalcPlayer(player, 186, scope, argument) == 0.0f) return 0.0f;
    const auto share = [&](int32_t stat) {
        return CalcQuotient(CalcPlayer(player, stat, scope, argument), CalcTeam(team, stat, scope, argument));
    };
    float score = 30.0f * share(186);
    for (const int32_t stat : {4, 2, 114, 19, 20, 16, 17}) score += 10.0f * share(stat);
    const float games = share(75);
    return games > 0.0f ? score / games : score;
}

float CalcPctOfTeamPoints(const PLAYERDATA* player, int32_t scope, uint32_t argument) {
    if (scope != STAT_SCOPE_CURRENT_GAME) return 0.0f;
    return CalcQuotient(CalcPlayer(player, 60, 0, argument), CalcTeam(CalcTeamOf(player), 60, 0, argument));
}

// Points in the game in progress of the team's players of some positions.
float CalcPointsOfPositions(const TEAMDATA* team, int32_t scope, uint32_t argument, int first, int last) {
    if (!team || scope != STAT_SCOPE_CURRENT_GAME) return 0.0f;
    float points = 0.0f;
    for (int i = 0; i < team->RosterCount && i < TEAM_ROSTER_SLOTS; ++i) {
        const PLAYERDATA* player = team->Roster[i];
        const int position = player ? Player_GetPosition(player) : -1;
        if (position >= first && position <= last) points += CalcPlayer(player, 60, 0, argument);
    }
    return points;
}

// The side of the current game a team plays on: 0 home, 1 away, -1 neither.
int CalcGameSide(const TEAMDATA* team) {
    if (Simulator_IsActive()) {
        const GAME_SIMULATOR* sim = Simulator_Get();
        for (int side = 0; side < SIM_SIDES; ++side)
            if (sim->team[side].team == team) return side;
    }
    if (team && team == Game_GetHomeTeam()) return 0;
    if (team && team == Game_GetAwayTeam()) return 1;
    return -1;
}

// Whether a play of a period counts for a span argument of the largest lead.
bool CalcLeadSpanHolds(int argument, int play_period, int period) {
    const auto half_of = [](int p) { return p <= 2 ? 1 : 2; };
    const int half = half_of(period);
    switch (argument) {
        case 1: case 2: case 3: case 4: return play_period == argument;
        case 5: return play_period == period;
        case 6: return period > 1 && play_period == period - 1;
        case 7: return play_period >= 1 && play_period <= 2;
        case 8: return play_period >= 3 && play_period <= 4;
        case 9: return half_of(play_period) == half;
        case 10: return half > 1 && half_of(play_period) == half - 1;
        case 11: return play_period >= 5;
        default: return false;
    }
}

float CalcLargestLead(const TEAMDATA* team, int32_t, uint32_t argument) {
    const int side = CalcGameSide(team);
    if (side < 0) return 0.0f;
    if (Simulator_IsActive()) return static_cast<float>(Simulator_GetLargestLead(side));
    if (argument > 11) return 0.0f;
    const PLAY_SCORE_RECORD* newest = PlayScoreRecords_Get(0);
    if (!newest) return 0.0f;
    if (argument == 0) return static_cast<float>(newest->largest_lead[side]);
    const int period = GameClock_GetPeriod();
    int largest = 0;
    for (int i = 0; i < PlayScoreRecords_GetCount(); ++i) {
        const PLAY_SCORE_RECORD* play = PlayScoreRecords_Get(i);
        if (!CalcLeadSpanHolds(static_cast<int>(argument), play->period, period)) continue;
        largest = std::max(largest, play->score[side] - play->score[1 - side]);
    }
    return static_cast<float>(largest);
}

// The player's share of his team's rebounds of a kind, against the
// rebounds his team and its opponents took while he played.
float CalcPlayerReboundPct(const PLAYERDATA* player, int32_t scope, uint32_t argument, int32_t own, int32_t theirs) {
    const TEAMDATA* team = CalcTeamOf(player);
    if (!team || !Stat_IsComputedScope(scope)) return 0.0f;
    const float opponents = CalcOpponents(team, theirs, scope, argument);
    const float team_rebounds = CalcTeam(team, own, scope, argument);
    const float divisor = CalcPlayer(player, 186, scope, argument) * (team_rebounds + opponents);
    return CalcQuotient(CalcTeam(team, 186, scope, argument) * CalcPlayer(player, own, scope, argument), divisor);
}

float CalcTeamReboundPct(const TEAMDATA* team, int32_t scope, uint32_t argument, int32_t own, int32_t theirs) {
    const float ours = CalcTeam(team, own, scope, argument);
    return CalcQuotient(ours, ours + CalcOpponents(team, theirs, scope, argument));
}

float CalcOpponentRatio(const TEAMDATA* team, int32_t scope, uint32_t argument, int32_t made, int32_t attempted) {
    const float divisor = CalcOpponents(team, attempted, scope, argument);
    return divisor > 0.0f ? CalcOpponents(team, made, scope, argument) / divisor : 0.0f;
}

}  // namespace

float PresentationStats_PlayerReboundRate(const PLAYERDATA* player, int32_t scope, uint32_t argument) {
    return CalcReboundRate(player, scope, argument);
}
float PresentationStats_PlayerUsageRate(const PLAYERDATA* player, int32_t scope, uint32_t argument) {
    return CalcUsage(player, scope, argument);
}
float PresentationStats_PlayerTeamShareIndex(const PLAYERDATA* player, int32_t scope, uint32_t argument) {
    return CalcShareScore(player, scope, argument);
}
float PresentationStats_PlayerEfficiencyRating(const PLAYERDATA* player, int32_t scope, uint32_t) {
    return std::max(CareerStats_GetLeagueTableValue(player, scope, 0), 0.0f);
}
float PresentationStats_PlayerWinsAdded(const PLAYERDATA* player, int32_t scope, uint32_t) {
    return std::max(CareerStats_GetLeagueTableValue(player, scope, 1), 0.0f);
}
float PresentationStats_PlayerPctOfTeamPoints(const PLAYERDATA* player, int32_t scope, uint32_t argument) {
    return CalcPctOfTeamPoints(player, scope, argument);
}
float PresentationStats_TeamBackcourtPoints(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcPointsOfPositions(team, scope, argument, 0, 1);
}
float PresentationStats_TeamFrontcourtPoints(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcPointsOfPositions(team, scope, argument, 2, 4);
}
float PresentationStats_TeamTurnoverDifferential(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    if (!team) return 0.0f;
    return CalcOpponents(team, 20, scope, argument) - CalcTeam(team, 20, scope, argument);
}
float PresentationStats_TeamLeadChanges(const TEAMDATA* team, int32_t, uint32_t) {
    const PLAY_SCORE_RECORD* newest = PlayScoreRecords_Get(0);
    return team && newest ? static_cast<float>(newest->lead_changes) : 0.0f;
}
float PresentationStats_TeamLargestLead(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcLargestLead(team, scope, argument);
}
float PresentationStats_TeamTimesTied(const TEAMDATA* team, int32_t, uint32_t) {
    const PLAY_SCORE_RECORD* newest = PlayScoreRecords_Get(0);
    return team && newest ? static_cast<float>(newest->times_tied) : 0.0f;
}
float PresentationStats_PlayerOffensiveReboundPercentage(const PLAYERDATA* player, int32_t scope, uint32_t argument) {
    return CalcPlayerReboundPct(player, scope, argument, 14, 15);
}
float PresentationStats_PlayerDefensiveReboundPercentage(const PLAYERDATA* player, int32_t scope, uint32_t argument) {
    return CalcPlayerReboundPct(player, scope, argument, 15, 14);
}
float PresentationStats_PlayerTotalReboundPercentage(const PLAYERDATA* player, int32_t scope, uint32_t argument) {
    return CalcPlayerReboundPct(player, scope, argument, 114, 114);
}
float PresentationStats_TeamOffensiveReboundPercentage(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcTeamReboundPct(team, scope, argument, 14, 15);
}
float PresentationStats_TeamDefensiveReboundPercentage(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcTeamReboundPct(team, scope, argument, 15, 14);
}
float PresentationStats_TeamTotalReboundPercentage(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcTeamReboundPct(team, scope, argument, 114, 114);
}
float PresentationStats_TeamReboundDifferential(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    if (!team || scope < 0 || scope > STAT_SCOPE_LAST) return 0.0f;
    return CalcTeam(team, 114, scope, argument) - CalcOpponents(team, 114, scope, argument);
}
float PresentationStats_TeamReboundDifferentialPerGame(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcQuotient(PresentationStats_TeamReboundDifferential(team, scope, argument),
                        CalcTeam(team, 75, scope, argument));
}
float PresentationStats_TeamOppOffensiveRebounds(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcOpponents(team, 14, scope, argument);
}
float PresentationStats_TeamOppDefensiveRebounds(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcOpponents(team, 15, scope, argument);
}
float PresentationStats_TeamOppFreeThrowsAttemptedPerGame(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcOpponents(team, 169, scope, argument);
}
float PresentationStats_TeamOppFreeThrowsAttempted(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcOpponents(team, 2, scope, argument);
}
float PresentationStats_TeamOppFreeThrowPct(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcOpponentRatio(team, scope, argument, 1, 2);
}
float PresentationStats_TeamOppFieldGoalsPercentage(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    const int32_t arg = static_cast<int32_t>(argument);
    const float attempted = Stat_GetOpponentFieldGoalsAttempted(team, scope, arg);
    return attempted > 0.0f ? Stat_GetOpponentFieldGoalsMade(team, scope, arg) / attempted : 0.0f;
}
float PresentationStats_TeamOppThreePointShotsPercentage(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcOpponentRatio(team, scope, argument, 7, 8);
}
float PresentationStats_TeamOppPointsInPaint(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcOpponents(team, 33, scope, argument);
}
float PresentationStats_TeamOppPointsPerGame(const TEAMDATA* team, int32_t scope, uint32_t argument) {
    return CalcOpponents(team, 123, scope, argument);
}
