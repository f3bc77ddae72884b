#include "basketball/presentation/gamestats.h"

#include <algorithm>
#include <cmath>

#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gamestatblock.h"
#include "common/conversation/gamestate.h"
#include "common/stat/statavailability.h"

namespace {

using PLAYER_GETTER = float (*)(const AI_ACTOR* actor, int record);
using TEAM_GETTER = float (*)(int away, int record);

struct PERIOD_STAT_ACCESSOR {
    PLAYER_GETTER player;
    TEAM_GETTER team;
};

int GameStatsRecordOf(int period) { return std::clamp(period, 0, GAME_STAT_OVERTIME_RECORD); }

// Reads one value of a block at a record; the player and team forms share it.
using BLOCK_READ = float (*)(const GAME_STAT_BLOCK& block, int record);

template <BLOCK_READ READ>
float GameStatsPlayerOf(const AI_ACTOR* actor, int record) {
    const GAME_PLAYER_STAT_BLOCK* block = GameStats_GetPeriodStats(actor);
    return block ? READ(*block, record) : 0.0f;
}

template <BLOCK_READ READ>
float GameStatsTeamOf(int away, int record) {
    const GAME_TEAM_STAT_BLOCK* block = GameStats_GetTeamBlock(away);
    return block ? READ(*block, record) : 0.0f;
}

template <BLOCK_READ READ>
constexpr PERIOD_STAT_ACCESSOR PlayerAndTeam() {
    return {&GameStatsPlayerOf<READ>, &GameStatsTeamOf<READ>};
}

template <BLOCK_READ READ>
constexpr PERIOD_STAT_ACCESSOR PlayerOnly() {
    return {&GameStatsPlayerOf<READ>, nullptr};
}

template <uint16_t PERIOD_SCORING_RECORD::*FIELD>
float Scoring(const GAME_STAT_BLOCK& b, int r) {
    return static_cast<float>(b.scoring[r].*FIELD);
}
template <uint16_t PERIOD_REBOUND_RECORD::*FIELD>
float Rebound(const GAME_STAT_BLOCK& b, int r) {
    return static_cast<float>(b.rebounds[r].*FIELD);
}
template <uint16_t PERIOD_PLAY_RECORD::*FIELD>
float Play(const GAME_STAT_BLOCK& b, int r) {
    return static_cast<float>(b.play[r].*FIELD);
}

float ScoringPoints(const GAME_STAT_BLOCK& b, int r) { return static_cast<float>(b.scoring[r].points); }
float FieldGoalsMade(const GAME_STAT_BLOCK& b, int r) {
    return static_cast<float>(b.scoring[r].twos_made + b.scoring[r].threes_made);
}
float FieldGoalsAttempted(const GAME_STAT_BLOCK& b, int r) {
    return static_cast<float>(b.scoring[r].twos_attempted + b.scoring[r].threes_attempted);
}
float PointsProduced(const GAME_STAT_BLOCK& b, int r) {
    return static_cast<float>(b.scoring[r].points + b.play[r].assist_points);
}
float ShotValue() { return static_cast<float>(GameRules_GetShotValue()); }
float DunkPoints(const GAME_STAT_BLOCK& b, int r) { return ShotValue() * b.scoring[r].dunks_made; }
float LayupPoints(const GAME_STAT_BLOCK& b, int r) { return ShotValue() * b.scoring[r].layups_made; }
float MidrangePoints(const GAME_STAT_BLOCK& b, int r) { return ShotValue() * b.scoring[r].midrange_made; }
float AlwaysZero(const GAME_STAT_BLOCK&, int) { return 0.0f; }
float PlusMinus(const GAME_STAT_BLOCK& b, int r) { return static_cast<float>(b.play[r].plus_minus); }
float MarkerWord(const GAME_STAT_BLOCK& b, int r) { return static_cast<float>(b.play[r].marker_word); }
float PlayedInPeriod(const GAME_STAT_BLOCK& b, int r) { return b.play[r].seconds_played > 0.0f ? 1.0f : 0.0f; }

float DefensiveImpact(const GAME_STAT_BLOCK& b, int r) {
    return 3.0f * static_cast<float>(b.play[r].steals + b.play[r].blocks) + 1.5f * static_cast<float>(b.rebounds[r].defensive);
}
float OffensiveImpact(const GAME_STAT_BLOCK& b, int r) {
    return static_cast<float>(b.scoring[r].points) +
           1.5f * static_cast<float>(b.play[r].assists + b.rebounds[r].offensive);
}
float TotalImpact(const GAME_STAT_BLOCK& b, int r) { return DefensiveImpact(b, r) + OffensiveImpact(b, r); }

int CategoriesInDoubleFigures(const GAME_STAT_BLOCK& b, int r) {
    const int values[5] = {b.scoring[r].points, b.rebounds[r].offensive + b.rebounds[r].defensive, b.play[r].assists,
                           b.play[r].blocks, b.play[r].steals};
    return static_cast<int>(std::count_if(values, values + 5, [](int v) { return v >= 10; }));
}

template <int ABOVE>
float MultiDouble(const GAME_STAT_BLOCK& b, int r) {
    return CategoriesInDoubleFigures(b, r) > ABOVE ? 1.0f : 0.0f;
}

// Minutes rounded up the way the box score shows them.
float MinutesRoundedUp(int seconds) {
    const float minutes = static_cast<float>(seconds) * 0.016666668f;
    return std::ceil(minutes);
}

// Player-only reads of the player block's tail.
template <int STREAK>
float PlayerStreak(const AI_ACTOR* actor, int) {
    const GAME_PLAYER_STAT_BLOCK* block = GameStats_GetPeriodStats(actor);
    return block ? static_cast<float>(block->streaks[STREAK]) : 0.0f;
}
float PlayerSecondsPlayed(const AI_ACTOR* actor, int) {
    const GAME_PLAYER_STAT_BLOCK* block = GameStats_GetPeriodStats(actor);
    return block ? static_cast<float>(static_cast<int64_t>(block->total_seconds_played)) : 0.0f;
}
float PlayerMinutes(const AI_ACTOR* actor, int) {
    const GAME_PLAYER_STAT_BLOCK* block = GameStats_GetPeriodStats(actor);
    if (!block) return 0.0f;
    const int seconds = static_cast<int>(block->total_seconds_played);
    return MinutesRoundedUp(std::max(seconds - 1, 0));
}

// Team-only reads of the team block's tail.
using TEAM_READ = float (*)(const GAME_TEAM_STAT_BLOCK& block, int record);
template <TEAM_READ READ>
float TeamTail(int away, int record) {
    const GAME_TEAM_STAT_BLOCK* block = GameStats_GetTeamBlock(away);
    return block ? READ(*block, record) : 0.0f;
}
template <int32_t (GAME_TEAM_STAT_BLOCK::*ARRAY)[GAME_STAT_PERIODS]>
float TeamArray(const GAME_TEAM_STAT_BLOCK& b, int r) {
    return static_cast<float>((b.*ARRAY)[r]);
}
template <int STREAK>
float TeamStreak(const GAME_TEAM_STAT_BLOCK& b, int) {
    return static_cast<float>(b.streaks[STREAK]);
}
template <int WHICH>
float TeamPossessionStreak(const GAME_TEAM_STAT_BLOCK& b, int) {
    return static_cast<float>(b.possession_streaks[WHICH]);
}
float TeamFouls(const GAME_TEAM_STAT_BLOCK& b, int r) { return static_cast<float>(b.team_fouls[r]); }
float TeamTurnovers(const GAME_TEAM_STAT_BLOCK& b, int r) {
    return static_cast<float>(b.play[r].turnovers + b.team_turnovers[r]);
}
float TeamPossessionSeconds(const GAME_TEAM_STAT_BLOCK& b, int) {
    return static_cast<float>(static_cast<int64_t>(b.possession_seconds));
}
float TeamPossessionMinutes(const GAME_TEAM_STAT_BLOCK& b, int) {
    return MinutesRoundedUp(static_cast<int>(b.possession_seconds));
}
float TeamTimeoutsLeft(const GAME_TEAM_STAT_BLOCK& b, int) {
    return static_cast<float>(b.timeouts_left[0] + b.timeouts_left[1]);
}
float TeamTimeoutsCalled(const GAME_TEAM_STAT_BLOCK& b, int) { return static_cast<float>(b.timeouts_called); }
float TeamCountersLM(const GAME_TEAM_STAT_BLOCK& b, int r) {
    return static_cast<float>(b.counter_l[r] + b.counter_m[r]);
}
float TeamAlwaysOne(int, int) { return 1.0f; }
// Stat 24 reads the other side: its turnovers and its team turnovers.
float TeamOpponentTurnovers(int away, int record) { return TeamTail<&TeamTurnovers>(away ? 0 : 1, record); }
float TeamFoulsToGive(int away, int) { return static_cast<float>(std::max(0, GameStats_GetFoulsToGive(away))); }

template <int ABOVE>
float TeamMultiDouble(int away, int record) {
    int count = 0;
    for (int i = 0; i < GameStats_GetSidePlayerCount(away); ++i) {
        const GAME_PLAYER_STAT_BLOCK* block = GameStats_GetPeriodStats(GameStats_GetSidePlayer(away, i));
        if (block && CategoriesInDoubleFigures(*block, record) > ABOVE) ++count;
    }
    return static_cast<float>(count);
}

using S = PERIOD_SCORING_RECORD;
using P = PERIOD_PLAY_RECORD;
using R = PERIOD_REBOUND_RECORD;
using T = GAME_TEAM_STAT_BLOCK;

constexpr PERIOD_STAT_ACCESSOR TeamOnly(TEAM_GETTER getter) { return {nullptr, getter}; }

const PERIOD_STAT_ACCESSOR kPeriodStatAccessors[PERIOD_STAT_ACCESSOR_COUNT] = {
    /* 0 */ {},
    /* 1 */ PlayerAndTeam<&Scoring<&S::free_throws_made>>(),
    /* 2 */ PlayerAndTeam<&Scoring<&S::free_throws_attempted>>(),
    /* 3 */ PlayerAndTeam<&FieldGoalsMade>(),
    /* 4 */ PlayerAndTeam<&FieldGoalsAttempted>(),
    /* 5 */ PlayerAndTeam<&Scoring<&S::twos_made>>(),
    /* 6 */ PlayerAndTeam<&Scoring<&S::twos_attempted>>(),
    /* 7 */ PlayerAndTeam<&Scoring<&S::threes_made>>(),
    /* 8 */ PlayerAndTeam<&Scoring<&S::threes_attempted>>(),
    /* 9 */ PlayerAndTeam<&Scoring<&S::dunks_made>>(),
    /* 10 */ PlayerOnly<&PointsProduced>(),
    /* 11 */ PlayerAndTeam<&DunkPoints>(),
    /* 12 */ PlayerAndTeam<&Scoring<&S::layups_made>>(),
    /* 13 */ PlayerAndTeam<&LayupPoints>(),
    /* 14 */ PlayerAndTeam<&Rebound<&R::offensive>>(),
    /* 15 */ PlayerAndTeam<&Rebound<&R::defensive>>(),
    /* 16 */ PlayerAndTeam<&Play<&P::steals>>(),
    /* 17 */ PlayerAndTeam<&Play<&P::blocks>>(),
    /* 18 */ {&GameStatsPlayerOf<&Play<&P::personal_fouls>>, &TeamTail<&TeamFouls>},
    /* 19 */ PlayerAndTeam<&Play<&P::assists>>(),
    /* 20 */ {&GameStatsPlayerOf<&Play<&P::turnovers>>, &TeamTail<&TeamTurnovers>},
    /* 21 */ PlayerAndTeam<&Play<&P::flagrant_fouls>>(),
    /* 22 */ PlayerAndTeam<&Play<&P::counter_j>>(),
    /* 23 */ PlayerAndTeam<&Play<&P::technical_fouls>>(),
    /* 24 */ TeamOnly(&TeamOpponentTurnovers),
    /* 25 */ PlayerAndTeam<&Play<&P::steal_variant>>(),
    /* 26 */ PlayerAndTeam<&Scoring<&S::after_turnover_points>>(),
    /* 27 */ PlayerAndTeam<&Scoring<&S::after_turnover_attempted>>(),
    /* 28 */ PlayerAndTeam<&Scoring<&S::after_turnover_made>>(),
    /* 29 */ PlayerAndTeam<&Scoring<&S::drive_points>>(),
    /* 30 */ PlayerAndTeam<&Scoring<&S::drive_attempted>>(),
    /* 31 */ PlayerAndTeam<&Scoring<&S::drive_made>>(),
    /* 32 */ PlayerAndTeam<&Scoring<&S::flagged_scorer_points>>(),
    /* 33 */ PlayerAndTeam<&Scoring<&S::paint_points>>(),
    /* 34 */ PlayerAndTeam<&Scoring<&S::paint_attempted>>(),
    /* 35 */ PlayerAndTeam<&Scoring<&S::paint_made>>(),
    /* 36 */ PlayerAndTeam<&Scoring<&S::post_points>>(),
    /* 37 */ PlayerAndTeam<&Scoring<&S::post_attempted>>(),
    /* 38 */ PlayerAndTeam<&Scoring<&S::post_made>>(),
    /* 39 */ PlayerAndTeam<&MidrangePoints>(),
    /* 40 */ PlayerAndTeam<&Scoring<&S::midrange_attempted>>(),
    /* 41 */ PlayerAndTeam<&Scoring<&S::midrange_made>>(),
    /* 42 */ PlayerAndTeam<&Scoring<&S::fast_break_points>>(),
    /* 43 */ PlayerAndTeam<&Scoring<&S::fast_break_attempted>>(),
    /* 44 */ PlayerAndTeam<&Scoring<&S::fast_break_made>>(),
    /* 45 */ PlayerAndTeam<&Scoring<&S::catch_and_shoot_points>>(),
    /* 46 */ PlayerAndTeam<&Scoring<&S::catch_and_shoot_attempted>>(),
    /* 47 */ PlayerAndTeam<&Scoring<&S::catch_and_shoot_made>>(),
    /* 48 */ PlayerAndTeam<&Play<&P::assisted_points>>(),
    /* 49 */ PlayerAndTeam<&Scoring<&S::open_points>>(),
    /* 50 */ PlayerAndTeam<&Scoring<&S::open_attempted>>(),
    /* 51 */ PlayerAndTeam<&Scoring<&S::open_made>>(),
    /* 52 */ PlayerAndTeam<&Scoring<&S::contested_points>>(),
    /* 53 */ PlayerAndTeam<&Scoring<&S::contested_attempted>>(),
    /* 54 */ PlayerAndTeam<&Scoring<&S::contested_made>>(),
    /* 55 */ PlayerAndTeam<&Scoring<&S::pick_points>>(),
    /* 56 */ PlayerAndTeam<&Scoring<&S::pick_attempted>>(),
    /* 57 */ PlayerAndTeam<&Scoring<&S::pick_made>>(),
    /* 58 */ {&PlayerSecondsPlayed, nullptr},
    /* 59 */ TeamOnly(&TeamTail<&TeamPossessionSeconds>),
    /* 60 */ PlayerAndTeam<&ScoringPoints>(),
    /* 61 */ PlayerOnly<&DefensiveImpact>(),
    /* 62 */ PlayerOnly<&OffensiveImpact>(),
    /* 63 */ PlayerOnly<&TotalImpact>(),
    /* 64 */ {&PlayerStreak<0>, &TeamTail<&TeamStreak<0>>},
    /* 65 */ {&PlayerStreak<1>, &TeamTail<&TeamStreak<1>>},
    /* 66 */ {&PlayerStreak<2>, &TeamTail<&TeamStreak<2>>},
    /* 67 */ {&PlayerStreak<3>, &TeamTail<&TeamStreak<3>>},
    /* 68 */ {&PlayerStreak<4>, &TeamTail<&TeamStreak<4>>},
    /* 69 */ {&PlayerStreak<5>, &TeamTail<&TeamStreak<5>>},
    /* 70 */ {&PlayerStreak<6>, &TeamTail<&TeamStreak<6>>},
    /* 71 */ {&PlayerStreak<7>, &TeamTail<&TeamStreak<7>>},
    /* 72 */ PlayerAndTeam<&Scoring<&S::second_chance_points>>(),
    /* 73 */ PlayerAndTeam<&Scoring<&S::one_shot_free_throws_made>>(),
    /* 74 */ TeamOnly(&TeamTail<&TeamArray<&T::counter_k>>),
    /* 75 */ {&GameStatsPlayerOf<&PlayedInPeriod>, &TeamAlwaysOne},
    /* 76 */ {},
    /* 77 */ {&PlayerMinutes, &TeamTail<&TeamPossessionMinutes>},
    /* 78 */ PlayerAndTeam<&AlwaysZero>(),
    /* 79 */ {},
    /* 80 */ {},
    /* 81 */ {},
    /* 82 */ PlayerOnly<&MarkerWord>(),
    /* 83 */ {&GameStatsPlayerOf<&MultiDouble<1>>, &TeamMultiDouble<1>},
    /* 84 */ {&GameStatsPlayerOf<&MultiDouble<2>>, &TeamMultiDouble<2>},
    /* 85 */ {&GameStatsPlayerOf<&MultiDouble<3>>, &TeamMultiDouble<3>},
    /* 86-95 */ {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    /* 96 */ TeamOnly(&TeamTail<&TeamTimeoutsLeft>),
    /* 97 */ TeamOnly(&TeamTail<&TeamTimeoutsCalled>),
    /* 98 */ TeamOnly(&TeamTail<&TeamArray<&T::possessions>>),
    /* 99 */ TeamOnly(&TeamTail<&TeamArray<&T::counter_l>>),
    /* 100 */ TeamOnly(&TeamTail<&TeamArray<&T::counter_m>>),
    /* 101 */ TeamOnly(&TeamTail<&TeamCountersLM>),
    /* 102 */ PlayerOnly<&PlusMinus>(),
    /* 103 */ PlayerOnly<&Play<&P::touches>>(),
    /* 104 */ PlayerAndTeam<&Scoring<&S::midrange_attempted>>(),
    /* 105 */ TeamOnly(&TeamTail<&TeamPossessionStreak<0>>),
    /* 106 */ TeamOnly(&TeamTail<&TeamPossessionStreak<1>>),
    /* 107 */ PlayerAndTeam<&Scoring<&S::kind5_made>>(),
    /* 108 */ PlayerAndTeam<&Scoring<&S::kind5_attempted>>(),
    /* 109 */ TeamOnly(&TeamFoulsToGive),
};

// The raw ids' kinds: plain counts, except the three impact values, which
// are derived (kind 1). The table answers nothing above 109.
int GameStatsKindOf(int stat_id) { return stat_id >= 61 && stat_id <= 63 ? 1 : 0; }

const PERIOD_STAT_ACCESSOR* GameStatsAccessor(int stat_id) {
    return stat_id >= 0 && stat_id < PERIOD_STAT_ACCESSOR_COUNT ? &kPeriodStatAccessors[stat_id] : nullptr;
}

// Reads one span of the current game through a record reader.
template <class READ>
float GameStatsReadSpan(int span, READ read) {
    const int period = std::max(GameClock_GetPeriod(), 1);
    const int current = GameStatsRecordOf(period);
    const auto first_half = [&] { return read(1) + read(2); };
    const auto second_half = [&] { return read(3) + read(4); };
    switch (span) {
        case 0: case 1: case 2: case 3: case 4: return read(span);
        case STAT_SPAN_CURRENT_PERIOD: return read(current);
        case STAT_SPAN_PREVIOUS_PERIOD: return period > 1 ? read(GameStatsRecordOf(period - 1)) : 0.0f;
        case STAT_SPAN_FIRST_HALF: return first_half();
        case STAT_SPAN_SECOND_HALF: return second_half();
        case STAT_SPAN_CURRENT_HALF: return period > 2 ? second_half() : first_half();
        case STAT_SPAN_PREVIOUS_HALF: return period >= 3 ? first_half() : 0.0f;
        case STAT_SPAN_OVERTIME: return read(GAME_STAT_OVERTIME_RECORD);
        default: return 0.0f;
    }
}

bool GameStatsGameIsOn() { return Game_IsActive() || Game_IsStarting(); }

int GameStatsAwayFlag(const TEAMDATA* team) { return team && team == Game_GetAwayTeam() ? 1 : 0; }

}  // namespace

bool GameStats_HasPlayerGetter(int stat_id) {
    const PERIOD_STAT_ACCESSOR* accessor = GameStatsAccessor(stat_id);
    return accessor && accessor->player;
}

bool GameStats_HasTeamGetter(int stat_id) {
    const PERIOD_STAT_ACCESSOR* accessor = GameStatsAccessor(stat_id);
    return accessor && accessor->team;
}

float GameStats_GetPlayerPeriodStat(const AI_ACTOR* player, int stat_id, int period) {
    if (!GameStats_HasPlayerGetter(stat_id) || GameStatsKindOf(stat_id) > 3) return 0.0f;
    return kPeriodStatAccessors[stat_id].player(player, GameStatsRecordOf(period));
}

float GameStats_GetTeamPeriodStat(const TEAMDATA* team, int stat_id, int period) {
    if (!GameStats_HasTeamGetter(stat_id) || GameStatsKindOf(stat_id) > 3) return 0.0f;
    return kPeriodStatAccessors[stat_id].team(GameStatsAwayFlag(team), GameStatsRecordOf(period));
}

float GameStats_GetPlayerSpanStat(const AI_ACTOR* player, int stat_id, int span) {
    if (!GameStats_HasPlayerGetter(stat_id) || !GameStatsGameIsOn() || !GameStats_GetPeriodStats(player)) return 0.0f;
    if (!Stat_IsAvailableForPlayer(stat_id, 0)) return 0.0f;
    return GameStatsReadSpan(span, [&](int record) { return GameStats_GetPlayerPeriodStat(player, stat_id, record); });
}

float GameStats_GetTeamSpanStat(const TEAMDATA* team, int stat_id, int span) {
    if (!GameStats_HasTeamGetter(stat_id) || !GameStatsGameIsOn() || !Stat_IsTeamStatAvailable(stat_id, 0)) return 0.0f;
    return GameStatsReadSpan(span, [&](int record) { return GameStats_GetTeamPeriodStat(team, stat_id, record); });
}
