#include "basketball/presentation/historyspanstats.h"

#include <cmath>
#include <initializer_list>

#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/scoringruns.h"
#include "basketball/history/historyeventdata.h"
#include "basketball/history/historyeventtypesgame.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/conversation/gamestate.h"
#include "common/history/history.h"
#include "common/history/historysearch.h"
#include "common/newmenus/ingame/playerslotid.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// ---- Subjects ----

int32_t SpanSideOfTeam(const TEAMDATA* team) {
    if (!team) return -1;
    if (team == Game_GetHomeTeam()) return 0;
    if (team == Game_GetAwayTeam()) return 1;
    return -1;
}

int32_t SpanSideOfPlayer(const PLAYERDATA* player) {
    for (int32_t side = 0; side < 2 && player; ++side) {
        const TEAMDATA* team = side == 0 ? Game_GetHomeTeam() : Game_GetAwayTeam();
        if (!team) continue;
        for (int i = 0; i < team->RosterCount && i < TEAM_ROSTER_SLOTS; ++i)
            if (team->Roster[i] == player) return side;
    }
    return -1;
}

const TEAMDATA* SpanTeamOfSide(int32_t side) {
    if (side == 0) return Game_GetHomeTeam();
    if (side == 1) return Game_GetAwayTeam();
    return nullptr;
}

// Whether the player the slot id names is the subject (a player) or plays for
// it (a team). Ids that name no player belong to nobody.
bool SpanIsOf(const PLAYERDATA* player, const TEAMDATA* team, uint32_t slot_id) {
    const PLAYERDATA* who = Game_GetTeamPlayerBySlotId(slot_id);
    if (!who) return false;
    if (player) return who == player;
    const int32_t side = SpanSideOfTeam(team);
    return side >= 0 && static_cast<int32_t>(slot_id >> 16) == side;
}

// ---- Walking a span ----

template <typename DATA>
const DATA* SpanData(const HISTORY_EVENT* event, int32_t type) {
    return event && event->type == type && event->data ? static_cast<const DATA*>(event->data) : nullptr;
}

const HISTORY_SHOT_RESULT_DATA* SpanShot(const HISTORY_EVENT* event) {
    return SpanData<HISTORY_SHOT_RESULT_DATA>(event, HISTORY_EVENT_SHOT_OUTCOME);
}

// Calls visit for every event from first to last, in history order.
template <typename VISIT>
void SpanWalk(const HISTORY_EVENT* first, const HISTORY_EVENT* last, VISIT visit) {
    const HISTORY_EVENT* after = History_GetNextEvent(last);
    for (const HISTORY_EVENT* e = first; e && e != after; e = History_GetNextEvent(e)) visit(e);
}

// How many events from first to last pass the test.
template <typename TEST>
float SpanCount(const HISTORY_EVENT* first, const HISTORY_EVENT* last, TEST test) {
    float count = 0.0f;
    SpanWalk(first, last, [&](const HISTORY_EVENT* e) {
        if (test(e)) count += 1.0f;
    });
    return count;
}

// The points of the subject's made shots that the context test accepts.
template <typename CONTEXT>
float SpanMadeShotPoints(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                         const HISTORY_EVENT* last, CONTEXT in_context) {
    float points = 0.0f;
    SpanWalk(first, last, [&](const HISTORY_EVENT* e) {
        const HISTORY_SHOT_RESULT_DATA* shot = SpanShot(e);
        if (shot && shot->made && SpanIsOf(player, team, shot->shooter) && in_context(e)) points += shot->points;
    });
    return points;
}

bool SpanWithin(const HISTORY_EVENT* event, const HISTORY_EVENT* last) {
    return event && History_GetEventIndex(event) <= History_GetEventIndex(last);
}

enum SPAN_VALUE : int32_t { SPAN_VALUE_FREE_THROW, SPAN_VALUE_SHOT, SPAN_VALUE_LONG };

int32_t SpanPointValue(SPAN_VALUE value) {
    switch (value) {
        case SPAN_VALUE_FREE_THROW: return GameRules_GetFreeThrowValue();
        case SPAN_VALUE_SHOT: return GameRules_GetShotValue();
        case SPAN_VALUE_LONG: return GameRules_GetLongShotValue();
    }
    return 0;
}

struct SPAN_SHOT_FILTER {
    int32_t points = -1;     // the shot's point value, -1 any
    int32_t kind = -1;       // the shot-kind byte, -1 any
    int32_t bit = -1;        // a classification bit that must be set, -1 none
    bool made_only = false;
    bool foul_branch = false;  // also count the free throws of the subject's free-throw trips
};

bool SpanShotPasses(const HISTORY_SHOT_RESULT_DATA& shot, const SPAN_SHOT_FILTER& filter) {
    if (filter.points >= 0 && shot.points != filter.points) return false;
    if (filter.kind >= 0 && shot.shotKind != filter.kind) return false;
    if (filter.bit >= 0 && !((shot.classification >> filter.bit) & 1u)) return false;
    return !filter.made_only || shot.made != 0;
}

// The free throws found after a trip's attempt record within the span; the
// furthest one found is where the walk goes on.
float SpanCountTripFreeThrows(const HISTORY_EVENT* trip, const HISTORY_EVENT* last, bool made_only,
                              const HISTORY_EVENT** furthest) {
    float count = 0.0f;
    for (int32_t type : {HISTORY_EVENT_FT1, HISTORY_EVENT_FT2, HISTORY_EVENT_FT3}) {
        const HISTORY_EVENT* free_throw = History_FindNextEventOfType(trip, type);
        if (!SpanWithin(free_throw, last)) continue;
        const auto* data = static_cast<const HISTORY_FREE_THROW_DATA*>(free_throw->data);
        if (!made_only || (data && data->made)) count += 1.0f;
        if (!*furthest || History_GetEventIndex(free_throw) > History_GetEventIndex(*furthest)) *furthest = free_throw;
    }
    return count;
}

float SpanCountShots(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                     const HISTORY_EVENT* last, const SPAN_SHOT_FILTER& filter) {
    float count = 0.0f;
    const HISTORY_EVENT* after = History_GetNextEvent(last);
    for (const HISTORY_EVENT* e = first; e && e != after; e = History_GetNextEvent(e)) {
        if (const HISTORY_SHOT_RESULT_DATA* shot = SpanShot(e)) {
            if (SpanIsOf(player, team, shot->shooter) && SpanShotPasses(*shot, filter)) count += 1.0f;
            continue;
        }
        const auto* trip = SpanData<HISTORY_SHOT_ATTEMPT_DATA>(e, HISTORY_EVENT_SHOT_ATTEMPT);
        if (!filter.foul_branch || !trip || trip->kind != HISTORY_SHOT_ATTEMPT_FREE_THROWS ||
            !SpanIsOf(player, team, trip->shooter))
            continue;
        const HISTORY_EVENT* furthest = nullptr;
        count += SpanCountTripFreeThrows(e, last, filter.made_only, &furthest);
        if (furthest) e = furthest;
    }
    return count;
}

// Free throws, twos or threes. A two or a three is worth the free-throw value
// under some rules (ones and twos): then the trips' free throws count too.
template <SPAN_VALUE VALUE, bool MADE>
float SpanStatShots(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                    const HISTORY_EVENT* last) {
    SPAN_SHOT_FILTER filter;
    filter.points = SpanPointValue(VALUE);
    filter.made_only = MADE;
    filter.foul_branch = filter.points == GameRules_GetFreeThrowValue();
    return SpanCountShots(player, team, first, last, filter);
}

template <bool MADE>
float SpanStatFieldGoals(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                         const HISTORY_EVENT* last) {
    return SpanStatShots<SPAN_VALUE_SHOT, MADE>(player, team, first, last) +
           SpanStatShots<SPAN_VALUE_LONG, MADE>(player, team, first, last);
}

template <bool MADE>
float SpanStatKind3Shots(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                         const HISTORY_EVENT* last) {
    SPAN_SHOT_FILTER filter;
    filter.kind = 3;
    filter.made_only = MADE;
    return SpanCountShots(player, team, first, last, filter);
}

template <bool MADE>
float SpanStatMidRange(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                       const HISTORY_EVENT* last) {
    SPAN_SHOT_FILTER filter;
    filter.points = GameRules_GetShotValue();
    filter.bit = HISTORY_SHOT_BIT_MID_RANGE;
    filter.made_only = MADE;
    filter.foul_branch = filter.points == GameRules_GetFreeThrowValue();
    return SpanCountShots(player, team, first, last, filter);
}

float SpanStatMidRangePoints(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                             const HISTORY_EVENT* last) {
    return SpanStatMidRange<true>(player, team, first, last) * static_cast<float>(GameRules_GetShotValue());
}

float SpanStatPoints(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                     const HISTORY_EVENT* last) {
    return SpanStatShots<SPAN_VALUE_FREE_THROW, true>(player, team, first, last) *
               static_cast<float>(GameRules_GetFreeThrowValue()) +
           SpanStatShots<SPAN_VALUE_SHOT, true>(player, team, first, last) *
               static_cast<float>(GameRules_GetShotValue()) +
           SpanStatShots<SPAN_VALUE_LONG, true>(player, team, first, last) *
               static_cast<float>(GameRules_GetLongShotValue());
}

// Made twos and threes, each with its trips' free throws when it is worth a
// free throw.
float SpanStatMadeShotsAgain(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                             const HISTORY_EVENT* last) {
    return SpanStatFieldGoals<true>(player, team, first, last);
}

bool SpanIsInEitherPaint(const float position[4]) {
    const COURT_GEOMETRY& court = *CourtGeometry_Get();
    const float z = std::fabs(position[2]);
    return std::fabs(position[0]) <= court.LaneHalfWidth && z >= court.FreeThrowLineZ && z <= court.HalfLength;
}

// Two per made two-pointer from the paint at either end, whatever the
// game's shot value.
float SpanStatPaintPoints(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                          const HISTORY_EVENT* last) {
    return SpanMadeShotPoints(player, team, first, last, [](const HISTORY_EVENT* e) {
        const HISTORY_SHOT_RESULT_DATA* shot = SpanShot(e);
        return shot->points == 2 && SpanIsInEitherPaint(shot->position);
    });
}

bool SpanPlayContains(const HISTORY_EVENT* event, int32_t type) {
    const int32_t delimiter = HISTORY_EVENT_PLAY_MARKER;
    return History_FindPrevEventOfTypeUntil(event, type, delimiter) ||
           History_FindNextEventOfTypeUntil(event, type, delimiter);
}

// Points of made shots in plays that hold an event of the type (an offensive
// rebound, an assist).
template <int32_t TYPE>
float SpanStatPointsInPlaysWith(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                                const HISTORY_EVENT* last) {
    return SpanMadeShotPoints(player, team, first, last,
                              [](const HISTORY_EVENT* shot) { return SpanPlayContains(shot, TYPE); });
}

// Events of the type whose data begins with the subject's slot id.
template <int32_t TYPE>
float SpanStatPlayerEvents(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                           const HISTORY_EVENT* last) {
    return SpanCount(first, last, [&](const HISTORY_EVENT* e) {
        const auto* data = SpanData<HISTORY_PLAYER_DATA>(e, TYPE);
        return data && SpanIsOf(player, team, data->player);
    });
}

// Rebounds: all (-1), with the flag byte set (1) or without (0).
template <int FLAG>
float SpanStatRebounds(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                       const HISTORY_EVENT* last) {
    return SpanCount(first, last, [&](const HISTORY_EVENT* e) {
        const auto* rebound = SpanData<HISTORY_REBOUND_DATA>(e, HISTORY_EVENT_REBOUND);
        if (!rebound || !SpanIsOf(player, team, rebound->player)) return false;
        return FLAG < 0 || (rebound->flag != 0) == (FLAG == 1);
    });
}

// The type-38 values of the subject's team (a player stands for his team).
template <bool MEAN>
float SpanStatTeamValues(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                         const HISTORY_EVENT* last) {
    const int32_t side = player ? SpanSideOfPlayer(player) : SpanSideOfTeam(team);
    float sum = 0.0f;
    int32_t count = 0;
    SpanWalk(first, last, [&](const HISTORY_EVENT* e) {
        const auto* data = SpanData<HISTORY_TEAM_VALUE_DATA>(e, HISTORY_EVENT_TEAM_VALUE);
        if (!data || side < 0 || data->team != side) return;
        sum += data->value;
        ++count;
    });
    if (!MEAN) return sum;
    return count ? sum / static_cast<float>(count) : 0.0f;
}

float SpanStatShareOfTeamPoints(const PLAYERDATA* player, const TEAMDATA*, const HISTORY_EVENT* first,
                                const HISTORY_EVENT* last) {
    if (!player) return 0.0f;
    const TEAMDATA* own = SpanTeamOfSide(SpanSideOfPlayer(player));
    const float team_points = own ? SpanStatPoints(nullptr, own, first, last) : 0.0f;
    return team_points != 0.0f ? SpanStatPoints(player, nullptr, first, last) / team_points : 0.0f;
}

// Points the player scored on the shot right after a type-2 play in which he
// was the second player, over the opponents' points.
float SpanStatPointsAfterPlaysOverOpponents(const PLAYERDATA* player, const TEAMDATA*, const HISTORY_EVENT* first,
                                            const HISTORY_EVENT* last) {
    if (!player) return 0.0f;
    const int32_t side = SpanSideOfPlayer(player);
    const TEAMDATA* opponents = side >= 0 ? SpanTeamOfSide(1 - side) : nullptr;
    const float opponent_points = opponents ? SpanStatPoints(nullptr, opponents, first, last) : 0.0f;
    if (opponent_points == 0.0f) return 0.0f;
    float points = 0.0f;
    SpanWalk(first, last, [&](const HISTORY_EVENT* e) {
        const auto* play = SpanData<HISTORY_SHOOT_DATA>(e, HISTORY_EVENT_SHOOT);
        if (!play || !SpanIsOf(player, nullptr, play->second)) return;
        const HISTORY_SHOT_RESULT_DATA* shot = SpanShot(History_FindNextEventOfTypeInPlay(e, HISTORY_EVENT_SHOT_OUTCOME));
        if (shot && shot->made && SpanIsOf(player, nullptr, shot->shooter)) points += shot->points;
    });
    return points / opponent_points;
}

// Type-2 plays of the subject (first player) with a nonzero value that lead
// to a shot in the play: all of them, or those whose shot went in.
template <bool MADE>
float SpanStatPlaysToShots(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                           const HISTORY_EVENT* last) {
    return SpanCount(first, last, [&](const HISTORY_EVENT* e) {
        const auto* play = SpanData<HISTORY_SHOOT_DATA>(e, HISTORY_EVENT_SHOOT);
        if (!play || play->value == 0.0f || !SpanIsOf(player, team, play->first)) return false;
        const HISTORY_SHOT_RESULT_DATA* shot = SpanShot(History_FindNextEventOfTypeInPlay(e, HISTORY_EVENT_SHOT_OUTCOME));
        return shot && (!MADE || shot->made);
    });
}

// Shots set up in the possession by a type-2 play with conditions (set, 0,
// 13 or more), credited to that play's first player.
template <bool MADE>
float SpanStatShotsAfterSetUp(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                              const HISTORY_EVENT* last) {
    return SpanCount(first, last, [&](const HISTORY_EVENT* e) {
        const HISTORY_SHOT_RESULT_DATA* shot = SpanShot(e);
        if (!shot || (MADE && !shot->made)) return false;
        const auto* play = SpanData<HISTORY_SHOOT_DATA>(
            History_FindPrevEventOfTypeUntil(e, HISTORY_EVENT_SHOOT, HISTORY_EVENT_PLAY_START), HISTORY_EVENT_SHOOT);
        if (!play || play->conditions[0] == 0 || play->conditions[1] != 0 || play->conditions[2] < 13) return false;
        return SpanIsOf(player, team, play->first);
    });
}

// Points of made shots with a fast break before them in the possession.
float SpanStatFastBreakPoints(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                              const HISTORY_EVENT* last) {
    return SpanMadeShotPoints(player, team, first, last, [](const HISTORY_EVENT* shot) {
        return History_FindPrevEventOfTypeUntil(shot, HISTORY_EVENT_FAST_BREAK, HISTORY_EVENT_PLAY_START) != nullptr;
    });
}

// Fouls of the subject of one sub-kind (-1 any).
template <int SUB_KIND>
float SpanStatFouls(const PLAYERDATA* player, const TEAMDATA* team, const HISTORY_EVENT* first,
                    const HISTORY_EVENT* last) {
    return SpanCount(first, last, [&](const HISTORY_EVENT* e) {
        const auto* foul = SpanData<HISTORY_FOUL_DATA>(e, HISTORY_EVENT_FOUL);
        return foul && SpanIsOf(player, team, foul->player) && (SUB_KIND < 0 || foul->subKind == SUB_KIND);
    });
}

float SpanAnswer(const PLAYERDATA* player, const TEAMDATA* team, int32_t side, int32_t stat, int32_t window) {
    if (stat < 0 || stat >= HISTORY_SPAN_STAT_COUNT || window < 0 || window > STAT_WINDOW_SCORING_RUN) return 0.0f;
    HISTORY_SPAN_QUERY query{HISTORY_SPAN_STATS, HISTORY_SPAN_STAT_IS_RATIO, HISTORY_SPAN_STAT_COUNT, stat,
                             player, team, side};
    if (window != STAT_WINDOW_SCORING_RUN) return HistorySpan_Run(query, STAT_WINDOWS[window]);
    if (side < 0) return 0.0f;
    int32_t run = 0;
    int32_t allowed = 0;
    float seconds = 0.0f;
    ScoringRun_FindBest8(side, &run, &allowed, &seconds);
    if (run == 0) return 0.0f;
    // A team's span reaches a little further back so that the basket that
    // started the run is inside it.
    const float now = History_GetTime();
    const float from = now - seconds - (player ? 0.0f : 0.01f);
    return HistorySpan_RunBetween(query, from, now);
}
}  // namespace

const HISTORY_SPAN_STAT HISTORY_SPAN_STATS[HISTORY_SPAN_STAT_COUNT] = {
    SpanStatShots<SPAN_VALUE_FREE_THROW, false>,  // 0
    SpanStatShots<SPAN_VALUE_FREE_THROW, true>,
    nullptr,
    SpanStatShots<SPAN_VALUE_SHOT, false>,
    SpanStatShots<SPAN_VALUE_SHOT, true>,
    nullptr,  // 5
    SpanStatShots<SPAN_VALUE_LONG, false>,
    SpanStatShots<SPAN_VALUE_LONG, true>,
    nullptr,
    SpanStatFieldGoals<false>,
    SpanStatFieldGoals<true>,  // 10
    nullptr,
    SpanStatKind3Shots<false>,
    SpanStatKind3Shots<true>,
    nullptr,
    SpanStatPlaysToShots<false>,  // 15
    SpanStatPlaysToShots<true>,
    nullptr,
    SpanStatShotsAfterSetUp<false>,
    SpanStatShotsAfterSetUp<true>,
    nullptr,  // 20
    SpanStatMidRange<false>,
    SpanStatMidRange<true>,
    nullptr,
    SpanStatMidRangePoints,
    SpanStatPoints,  // 25
    SpanStatPaintPoints,
    SpanStatPointsInPlaysWith<HISTORY_EVENT_OFFENSE_REBOUND>,
    SpanStatPointsInPlaysWith<HISTORY_EVENT_ASSIST>,
    SpanStatRebounds<-1>,
    SpanStatRebounds<1>,  // 30
    SpanStatRebounds<0>,
    SpanStatPlayerEvents<HISTORY_EVENT_TURNOVER>,
    SpanStatPlayerEvents<HISTORY_EVENT_BLOCK>,
    SpanStatPlayerEvents<HISTORY_EVENT_STEAL>,
    SpanStatTeamValues<false>,  // 35
    SpanStatTeamValues<true>,
    SpanStatShareOfTeamPoints,
    SpanStatPointsAfterPlaysOverOpponents,
    SpanStatFastBreakPoints,
    SpanStatMadeShotsAgain,  // 40
    SpanStatFouls<-1>,
    SpanStatFouls<0>,
    SpanStatFouls<1>,
    SpanStatFouls<2>,
    SpanStatFouls<3>,  // 45
    SpanStatFouls<4>,
    SpanStatFouls<5>,
    SpanStatFouls<6>,
    SpanStatFouls<7>,
    SpanStatFouls<8>,  // 50
    SpanStatFouls<9>,
    SpanStatFouls<10>,
    SpanStatFouls<11>,
    SpanStatFouls<12>,
    SpanStatFouls<13>,  // 55
    SpanStatFouls<14>,
    SpanStatFouls<15>,
    SpanStatFouls<17>,
    SpanStatFouls<18>,
    SpanStatFouls<19>,  // 60
    SpanStatFouls<20>,
    SpanStatFouls<21>,
    SpanStatFouls<22>,
    SpanStatFouls<28>,
    SpanStatFouls<29>,  // 65
    SpanStatFouls<24>,
    SpanStatFouls<23>,
};

const uint8_t HISTORY_SPAN_STAT_IS_RATIO[HISTORY_SPAN_STAT_COUNT] = {
    0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1,
};

const HISTORY_SPAN_WINDOW STAT_WINDOWS[STAT_WINDOW_COUNT] = {
    // The last n possessions of any kind.
    {0, 1, 1, 0}, {1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {5, 1, 1, 0}, {10, 1, 1, 0}, {15, 1, 1, 0},
    // All possessions but the last n.
    {1, 0, 1, 0}, {2, 0, 1, 0}, {3, 0, 1, 0}, {5, 0, 1, 0}, {10, 0, 1, 0},
    // The last n seconds of history time.
    {10, 1, 0, 0}, {30, 1, 0, 0}, {60, 1, 0, 0}, {120, 1, 0, 0}, {180, 1, 0, 0}, {300, 1, 0, 0}, {600, 1, 0, 0},
    // Everything before the last n seconds.
    {10, 0, 0, 0}, {30, 0, 0, 0}, {60, 0, 0, 0}, {120, 0, 0, 0}, {180, 0, 0, 0}, {300, 0, 0, 0}, {600, 0, 0, 0},
    // The last n possessions that ended in a basket.
    {0, 1, 0, 1}, {1, 1, 0, 1}, {2, 1, 0, 1}, {3, 1, 0, 1}, {4, 1, 0, 1}, {5, 1, 0, 1}, {6, 1, 0, 1},
    // The last n possessions with a shot.
    {0, 1, 0, 2}, {1, 1, 0, 2}, {2, 1, 0, 2}, {3, 1, 0, 2}, {4, 1, 0, 2}, {5, 1, 0, 2}, {10, 1, 0, 2}, {15, 1, 0, 2},
};

float HistorySpanStat_Player(const PLAYERDATA* player, int32_t stat, int32_t window) {
    if (!player) return 0.0f;
    return SpanAnswer(player, nullptr, SpanSideOfPlayer(player), stat, window);
}

float HistorySpanStat_Team(const TEAMDATA* team, int32_t stat, int32_t window) {
    if (!team) return 0.0f;
    return SpanAnswer(nullptr, team, SpanSideOfTeam(team), stat, window);
}
