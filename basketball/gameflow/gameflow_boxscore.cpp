#include "basketball/gameflow/gameflow_boxscore.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstring>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gameflow/gamestats_counters.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gameflow/gamestats_helpers.h"
#include "basketball/gameflow/usertally.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/history/historyeventtypesgame.h"
#include "basketball/presentation/shotrecorders.h"
#include "common/ai/ai_clock.h"
#include "common/history/history.h"
#include "common/history/historysearch.h"
#include "common/settings/settingsaccess.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

BOXSCORE_PLAY_STATE g_BoxScorePlay{};
std::array<GAMESTATS_PLAY_RESET_CALLBACK, GAMESTATS_PLAY_RESET_CALLBACKS> g_BoxScoreResetCallbacks{};

constexpr int kBoxScorePracticeMode = 4;
constexpr int kBoxScoreScrimmageSubMode = 2;
constexpr int kBoxScoreTeamTurnoverKind = 13;
constexpr int kBoxScoreOffensiveFoulKind = 1;
constexpr int kBoxScoreShootingFoulKind = 5;
constexpr int kBoxScoreTechnicalRestartKind = 8;
constexpr int kBoxScoreLiveGameState = 10;
constexpr int32_t kBoxScoreLateRulesWord = 79;
constexpr int32_t kBoxScoreRosterTeamRuleFlag = 10;
constexpr int32_t kBoxScoreHalfCourtRuleFlag = 5;
constexpr float kBoxScoreQuickPointsWindow = 5.0f;
constexpr float kBoxScoreQuickTurnoverWindow = 2.0f;

// Team tally kinds the recorders feed.
enum BOXSCORE_TALLY : int {
    BOXSCORE_TALLY_MISSES = 2,
    BOXSCORE_TALLY_MADE_TWOS = 3,
    BOXSCORE_TALLY_THREE_ATTEMPTS = 4,
    BOXSCORE_TALLY_THREES = 5,
    BOXSCORE_TALLY_FREE_THROWS = 6,
    BOXSCORE_TALLY_FREE_THROWS_MADE = 7,
    BOXSCORE_TALLY_TURNOVERS = 9,
    BOXSCORE_TALLY_FOULS = 10,
    BOXSCORE_TALLY_REBOUNDS = 11,
    BOXSCORE_TALLY_OFFENSIVE_REBOUNDS = 12,
    BOXSCORE_TALLY_STEALS = 14,
    BOXSCORE_TALLY_PAINT_POINTS = 15,
    BOXSCORE_TALLY_UNGROUPED_POINTS = 16,
    BOXSCORE_TALLY_LIVE_CHANGE_POINTS = 18,
    BOXSCORE_TALLY_STEAL_BONUS = 20,
};

// Per-user tally codes.
enum BOXSCORE_USER_TALLY : int32_t {
    BOXSCORE_USER_OFFENSIVE_REBOUNDS = 1,
    BOXSCORE_USER_STEALS = 3,
    BOXSCORE_USER_FOULS = 5,
    BOXSCORE_USER_TURNOVERS = 6,
    BOXSCORE_USER_THREES_ATTEMPTED = 7,
    BOXSCORE_USER_THREES_MADE = 8,
    BOXSCORE_USER_TWOS_ATTEMPTED = 9,
    BOXSCORE_USER_TWOS_MADE = 10,
    BOXSCORE_USER_FREE_THROWS_A = 11,
    BOXSCORE_USER_FREE_THROWS_B = 14,
    BOXSCORE_USER_FREE_THROWS_C = 17,
    BOXSCORE_USER_PAINT_POINTS = 18,
    BOXSCORE_USER_LIVE_CHANGE_POINTS = 19,
};

uint16_t BoxScoreBump(uint16_t value, int amount) { return static_cast<uint16_t>(value + amount); }

// The player's points; the team's come from the made-shot result, once.
void BoxScorePlayerPoints(const AI_ACTOR* player, int value) {
    GameStats_ForCurrentLines(GameStats_GetPeriodStats(player), [&](GAME_STAT_BLOCK& b, int l) { b.scoring[l].points += value; });
}

template <typename WRITE>
void BoxScorePlayerAndTeam(const AI_ACTOR* player, WRITE write) {
    GameStats_ForPlayerAndTeamLines(player, write);
}

void BoxScoreTeamArray(int side, int32_t (GAME_TEAM_STAT_BLOCK::*array)[GAME_STAT_PERIODS], int amount) {
    GAME_TEAM_STAT_BLOCK* team = GameStats_GetTeamBlock(side);
    if (!team) return;
    const int line = GameStats_GetCurrentLine();
    (team->*array)[line] += amount;
    if (line != 0) (team->*array)[0] += amount;
}

// Every box-score change is where the team leaders of both teams are
// recomputed (home first); the leaders belong to the team AI, which keeps
// none yet, so there is nothing to recompute.
void BoxScoreRecomputeLeaders() {}

bool BoxScoreIsWindowOpen(const GAME_TEAM_STAT_BLOCK* team, float window) {
    return team->quick_play_stamp <= 0.0f || History_GetWorldTime() - team->quick_play_stamp < window;
}

bool BoxScoreIsUngrouped(const AI_ACTOR* player) {
    const GAME_PLAYER_STAT_BLOCK* block = GameStats_GetPeriodStats(player);
    return !block || block->play[0].marker_word == 0;
}

void BoxScoreRunPlayResetCallbacks() {
    for (GAMESTATS_PLAY_RESET_CALLBACK callback : g_BoxScoreResetCallbacks) {
        if (callback) callback(0);
    }
}

void BoxScoreClearShotContext() {
    std::memset(&g_BoxScorePlay.shot, 0, sizeof(g_BoxScorePlay.shot));
}

// One context group of a made field goal: made, attempted and points.
void BoxScoreCountGroup(const AI_ACTOR* player, uint16_t PERIOD_SCORING_RECORD::*made,
                        uint16_t PERIOD_SCORING_RECORD::*attempted, uint16_t PERIOD_SCORING_RECORD::*points,
                        int value) {
    BoxScorePlayerAndTeam(player, [&](GAME_STAT_BLOCK& b, int l) {
        b.scoring[l].*made = BoxScoreBump(b.scoring[l].*made, 1);
        b.scoring[l].*attempted = BoxScoreBump(b.scoring[l].*attempted, 1);
        b.scoring[l].*points = BoxScoreBump(b.scoring[l].*points, value);
    });
}

void BoxScoreCountAfterTurnover(const AI_ACTOR* player, int value) {
    BoxScorePlayerAndTeam(player, [&](GAME_STAT_BLOCK& b, int l) {
        b.scoring[l].after_turnover_points = BoxScoreBump(b.scoring[l].after_turnover_points, value);
        b.scoring[l].after_turnover_made = BoxScoreBump(b.scoring[l].after_turnover_made, 1);
        b.scoring[l].after_turnover_attempted = BoxScoreBump(b.scoring[l].after_turnover_attempted, 1);
    });
}

// The context groups of a made field goal, in their order; twos raise the
// presentation's notification bits, threes do not.
void BoxScoreCountContexts(const AI_ACTOR* player, int value, bool three) {
    const GAME_SHOT_CONTEXT& shot = g_BoxScorePlay.shot;
    const int side = GameStats_GetActorSide(player);
    using S = PERIOD_SCORING_RECORD;
    if (shot.live_change) {
        BoxScoreCountGroup(player, &S::fast_break_made, &S::fast_break_attempted, &S::fast_break_points, value);
        UserTally_Add(player, BOXSCORE_USER_LIVE_CHANGE_POINTS, three ? 3 : 2);
        GameStats_AddTeamTally(side, BOXSCORE_TALLY_LIVE_CHANGE_POINTS, three ? 3.0f : 2.0f);
        if (!three) GamePresentation_SetNotificationBit(1);
    }
    if (shot.after_turnover) BoxScoreCountAfterTurnover(player, value);
    if (shot.paint && !three) {
        BoxScoreCountGroup(player, &S::paint_made, &S::paint_attempted, &S::paint_points, value);
        UserTally_Add(player, BOXSCORE_USER_PAINT_POINTS, 2);
        GameStats_AddTeamTally(side, BOXSCORE_TALLY_PAINT_POINTS, 2.0f);
        GamePresentation_SetNotificationBit(2);
    }
    struct CONTEXT_GROUP {
        int32_t flag;
        uint16_t S::*made;
        uint16_t S::*attempted;
        uint16_t S::*points;
        int32_t bit;
    };
    const CONTEXT_GROUP groups[] = {
        {shot.open, &S::open_made, &S::open_attempted, &S::open_points, 7},
        {shot.contested, &S::contested_made, &S::contested_attempted, &S::contested_points, 8},
        {shot.context_f, &S::context_f_made, &S::context_f_attempted, &S::context_f_points, 3},
        {shot.context_g, &S::context_g_made, &S::context_g_attempted, &S::context_g_points, 4},
        {shot.context_h, &S::context_h_made, &S::context_h_attempted, &S::context_h_points, 9},
    };
    for (const CONTEXT_GROUP& group : groups) {
        if (!group.flag) continue;
        BoxScoreCountGroup(player, group.made, group.attempted, group.points, value);
        if (!three) GamePresentation_SetNotificationBit(group.bit);
    }
}

// The goal itself: made and attempted of its kind, its points under the
// rules' values and by nominal value, and the user's tallies.
void BoxScoreCountGoal(const AI_ACTOR* player, bool three, int value) {
    using S = PERIOD_SCORING_RECORD;
    uint16_t S::*made = three ? &S::threes_made : &S::twos_made;
    uint16_t S::*attempted = three ? &S::threes_attempted : &S::twos_attempted;
    BoxScorePlayerAndTeam(player, [&](GAME_STAT_BLOCK& b, int l) {
        b.scoring[l].*made = BoxScoreBump(b.scoring[l].*made, 1);
        b.scoring[l].*attempted = BoxScoreBump(b.scoring[l].*attempted, 1);
        b.scoring[l].nominal_points += three ? 3 : 2;
    });
    BoxScorePlayerPoints(player, value);
    UserTally_Add(player, three ? BOXSCORE_USER_THREES_MADE : BOXSCORE_USER_TWOS_MADE, 1);
    UserTally_Add(player, three ? BOXSCORE_USER_THREES_ATTEMPTED : BOXSCORE_USER_TWOS_ATTEMPTED, 1);
}

// Steps shared by made twos and threes after the goal itself.
void BoxScoreFinishFieldGoal(const AI_ACTOR* player, bool three) {
    const int side = GameStats_GetActorSide(player);
    GAME_TEAM_STAT_BLOCK* team = GameStats_GetTeamBlock(side);
    if (team && BoxScoreIsWindowOpen(team, kBoxScoreQuickPointsWindow)) team->quick_points += 2;
    if (three) {
        for (int kind : {BOXSCORE_TALLY_THREE_ATTEMPTS, BOXSCORE_TALLY_MISSES, BOXSCORE_TALLY_THREES,
                         BOXSCORE_TALLY_MADE_TWOS})
            GameStats_AddTeamTally(side, kind, 1.0f);
    } else {
        GameStats_AddTeamTally(side, BOXSCORE_TALLY_MADE_TWOS, 1.0f);
    }
    if (BoxScoreIsUngrouped(player))
        GameStats_AddTeamTally(side, BOXSCORE_TALLY_UNGROUPED_POINTS, three ? 3.0f : 2.0f);
    BoxScoreRecomputeLeaders();
}

void BoxScoreClearAfterFieldGoal() {
    g_BoxScorePlay.shot.live_change = 0;
    g_BoxScorePlay.shot.possession_time_left = 0.0f;
    g_BoxScorePlay.shot.shot_value = 0;
    g_BoxScorePlay.pending_after_turnover = 0;
}

// Whether the newest turnover in the history belongs to the play just
// before the current one: the basket answers a turnover.
bool BoxScoreFollowsLastPlaysTurnover() {
    if (!History_IsInitialized()) return false;
    const HISTORY_EVENT* event = History_FindLastEventOfType(HISTORY_EVENT_TURNOVER);
    const int32_t play = History_GetCurrentPlayIndex();
    return event && play > 0 && History_GetEventPlayIndex(event) == play - 1;
}

bool BoxScoreMayRecordGoal(const AI_ACTOR* player) {
    return GameStats_IsCounting() && player && GameStats_GetPeriodStats(player) && !g_BoxScorePlay.offensive_foul;
}

// The side of a fouler for his team's fouls: by the rosters when the rules
// say so (the home roster holds him or he is away), else by his team.
int BoxScoreFoulerSide(const AI_ACTOR* fouler) {
    if (GameType_GetRuleFlag(kBoxScoreRosterTeamRuleFlag) == 0) return GameStats_GetActorSide(fouler);
    const PLAYERDATA* record = AI_GetActorPlayerData(fouler);
    for (int i = 0; record && i < GameStats_GetSidePlayerCount(0); ++i) {
        if (AI_GetActorPlayerData(GameStats_GetSidePlayer(0, i)) == record) return 0;
    }
    return 1;
}

}  // namespace

BOXSCORE_PLAY_STATE* GameStats_GetPlayState() { return &g_BoxScorePlay; }
GAME_SHOT_CONTEXT* GameStats_GetShotContext() { return &g_BoxScorePlay.shot; }

void GameStats_ResetBoxScore() {
    g_BoxScorePlay = BOXSCORE_PLAY_STATE{};
    g_BoxScorePlay.last_steal_step = -1;
    g_BoxScorePlay.shot_index = -1;
}

bool GameStats_IsCounting() {
    return GameMode_GetSetupMode() != kBoxScorePracticeMode || GameMode_GetSetupSubMode() == kBoxScoreScrimmageSubMode;
}

int GameStats_GetActorSide(const AI_ACTOR* actor) {
    if (!actor) return -1;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < GameStats_GetSidePlayerCount(side); ++i) {
            if (GameStats_GetSidePlayer(side, i) == actor) return side;
        }
    }
    const int team = AI_GetActorTeamIndex(actor);
    return team == 0 || team == 1 ? team : -1;
}

int GameStats_GetCurrentLine() { return std::clamp(GameClock_GetPeriod(), 0, GAME_STAT_OVERTIME_RECORD); }

int GameStats_GetSideScore(int side) {
    const GAME_TEAM_STAT_BLOCK* team = GameStats_GetTeamBlock(side);
    return team ? team->scoring[0].points + team->score_adjustment : 0;
}

int GameStats_GetHomeScore() { return GameStats_GetSideScore(0); }
int GameStats_GetAwayScore() { return GameStats_GetSideScore(1); }

static void BoxScoreCountFreeThrow(const AI_ACTOR* player, bool with_and_one) {
    const int value = GameRules_GetFreeThrowValue();
    UserTally_Add(player, BOXSCORE_USER_FREE_THROWS_C, 1);
    BoxScorePlayerAndTeam(player, [&](GAME_STAT_BLOCK& b, int l) {
        PERIOD_SCORING_RECORD& s = b.scoring[l];
        s.free_throws_made = BoxScoreBump(s.free_throws_made, 1);
        s.free_throws_attempted = BoxScoreBump(s.free_throws_attempted, 1);
        s.nominal_points += 1;
    });
    BoxScorePlayerPoints(player, value);
    UserTally_Add(player, BOXSCORE_USER_FREE_THROWS_B, 1);
    UserTally_Add(player, BOXSCORE_USER_FREE_THROWS_A, 1);
    if (!with_and_one) return;
    const BOXSCORE_PLAY_STATE& play = g_BoxScorePlay;
    if (play.restart_kind != kBoxScoreTechnicalRestartKind && play.restart_sub_kind == 1) {
        BoxScorePlayerAndTeam(player, [](GAME_STAT_BLOCK& b, int l) {
            b.scoring[l].one_shot_free_throws_made = BoxScoreBump(b.scoring[l].one_shot_free_throws_made, 1);
        });
    }
    if (play.shot.after_turnover) BoxScoreCountAfterTurnover(player, 1);
}

static void BoxScoreRecordFreeThrow(const AI_ACTOR* player, bool full) {
    if (!GameStats_IsCounting()) return;
    if (player && GameStats_GetPeriodStats(player)) BoxScoreCountFreeThrow(player, full);
    const int side = GameStats_GetActorSide(player);
    if (GAME_TEAM_STAT_BLOCK* team = GameStats_GetTeamBlock(side)) team->free_throws_made_count += 1;
    GameStats_AddTeamTally(side, BOXSCORE_TALLY_FREE_THROWS_MADE, 1.0f);
    GameStats_AddTeamTally(side, BOXSCORE_TALLY_FREE_THROWS, 1.0f);
    if (BoxScoreIsUngrouped(player)) GameStats_AddTeamTally(side, BOXSCORE_TALLY_UNGROUPED_POINTS, 1.0f);
    BoxScoreRecomputeLeaders();
    if (full && g_BoxScorePlay.restart_count == 0) {
        g_BoxScorePlay.pending_after_turnover = 0;
        g_BoxScorePlay.shot.after_turnover = 0;
    }
}

void GameStats_RecordFreeThrowMade(const AI_ACTOR* player) { BoxScoreRecordFreeThrow(player, true); }
void GameStats_RecordFreeThrowMadeSimple(const AI_ACTOR* player) { BoxScoreRecordFreeThrow(player, false); }

void GameStats_RecordTwoPointMade(const AI_ACTOR* player, const AI_BALL* ball) {
    if (BoxScoreMayRecordGoal(player)) {
        const int value = GameFlow_GetState()->shot_value;
        const int side = GameStats_GetActorSide(player);
        BoxScoreCountGoal(player, false, value);
        const bool three_flag = ball && (ball->flags & BOXSCORE_BALL_THREE_POINT_FLAG);
        if (three_flag) GameStats_AddTeamTally(side, BOXSCORE_TALLY_THREE_ATTEMPTS, 1.0f);
        GameStats_AddTeamTally(side, g_BoxScorePlay.free_throw ? BOXSCORE_TALLY_FREE_THROWS : BOXSCORE_TALLY_MISSES,
                               1.0f);
        BoxScoreCountContexts(player, value, false);
        if (!BoxScoreIsUngrouped(player)) {
            const GAME_FLOW_STATE* state = GameFlow_GetState();
            const int grouped = three_flag ? state->long_shot_value
                                : g_BoxScorePlay.free_throw ? state->free_throw_value
                                                            : state->shot_value;
            BoxScorePlayerAndTeam(player, [&](GAME_STAT_BLOCK& b, int l) {
                b.scoring[l].flagged_scorer_points = BoxScoreBump(b.scoring[l].flagged_scorer_points, grouped);
            });
        }
        if (BoxScoreFollowsLastPlaysTurnover() && (three_flag || !g_BoxScorePlay.free_throw))
            GamePresentation_SetNotificationBit(0);
        BoxScoreFinishFieldGoal(player, false);
    }
    BoxScoreClearAfterFieldGoal();
}

void GameStats_RecordThreePointMade(const AI_ACTOR* player) {
    if (BoxScoreMayRecordGoal(player)) {
        const int value = GameFlow_GetState()->long_shot_value;
        BoxScoreCountGoal(player, true, value);
        BoxScoreCountContexts(player, value, true);
        BoxScoreFinishFieldGoal(player, true);
    }
    BoxScoreClearAfterFieldGoal();
}

void GameStats_RecordSteal(const AI_ACTOR** thief_out, const AI_ACTOR** victim_out) {
    const AI_ACTOR* thief = g_BoxScorePlay.pending_thief;
    const AI_ACTOR* victim = g_BoxScorePlay.pending_victim;
    if (thief_out) *thief_out = thief;
    if (victim_out) *victim_out = victim;
    g_BoxScorePlay.pending_thief = nullptr;
    g_BoxScorePlay.pending_victim = nullptr;
    if (!thief || !victim) return;
    g_BoxScorePlay.last_thief = thief;
    g_BoxScorePlay.last_victim = victim;
    g_BoxScorePlay.last_steal_step = GameStats_GetWorldStep();
    g_BoxScorePlay.steal_taken_back = 0;
    g_BoxScorePlay.pending_live_change = 0;
    if (GameStats_IsCounting()) {
        if (GameStats_GetPeriodStats(thief)) {
            BoxScorePlayerAndTeam(thief, [](GAME_STAT_BLOCK& b, int l) {
                b.play[l].steals = BoxScoreBump(b.play[l].steals, 1);
            });
            UserTally_Add(thief, BOXSCORE_USER_STEALS, 1);
        }
        const int side = GameStats_GetActorSide(thief);
        GameStats_CountTeamEvent(side, 2);
        GameStats_AddTeamTally(side, BOXSCORE_TALLY_STEALS, 1.0f);
        if (g_BoxScorePlay.steal_bonus) GameStats_AddTeamTally(side, BOXSCORE_TALLY_STEAL_BONUS, 1.0f);
        BoxScoreRecomputeLeaders();
    }
    g_BoxScorePlay.steal_bonus = 0;
}

int64_t GameStats_GetWorldStep() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->step_count : 0;
}

void GameStats_TakeBackSteal(const AI_ACTOR* thief) {
    BoxScorePlayerAndTeam(thief, [](GAME_STAT_BLOCK& b, int l) {
        if (b.play[l].steals > 0) b.play[l].steals -= 1;
    });
    UserTally_Subtract(thief, BOXSCORE_USER_STEALS, 1);
    const int side = GameStats_GetActorSide(thief);
    GameStats_CountTeamEvent(side, 3);
    GameStats_AddTeamTally(side, BOXSCORE_TALLY_STEALS, -1.0f);
}

void GameStats_RecordTurnover(const AI_ACTOR* player, int32_t kind) {
    if (!GameStats_IsCounting()) return;
    const int side = GameStats_GetActorSide(player);
    if (kind == kBoxScoreTeamTurnoverKind) {
        BoxScoreTeamArray(side, &GAME_TEAM_STAT_BLOCK::team_turnovers, 1);
        BoxScoreRecomputeLeaders();
    } else {
        if (GameStats_GetPeriodStats(player)) {
            BoxScorePlayerAndTeam(player, [](GAME_STAT_BLOCK& b, int l) {
                b.play[l].turnovers = BoxScoreBump(b.play[l].turnovers, 1);
            });
        }
        UserTally_Add(player, BOXSCORE_USER_TURNOVERS, 1);
    }
    g_BoxScorePlay.pending_after_turnover = 1;
    GameStats_AddTeamTally(side, BOXSCORE_TALLY_TURNOVERS, 1.0f);
    GAME_TEAM_STAT_BLOCK* team = GameStats_GetTeamBlock(side);
    if (team && BoxScoreIsWindowOpen(team, kBoxScoreQuickTurnoverWindow)) team->quick_turnovers += 1;
}

void GameStats_RecordPersonalFoul(const AI_ACTOR* fouler, const AI_ACTOR* fouled, int32_t counts, int32_t kind) {
    g_BoxScorePlay.last_foul_players[0] = fouler;
    g_BoxScorePlay.last_foul_players[1] = fouled;
    g_BoxScorePlay.shooting_foul = counts || kind == kBoxScoreShootingFoulKind ? 1 : 0;
    g_BoxScorePlay.offensive_foul = kind == kBoxScoreOffensiveFoulKind ? 1 : 0;
    g_BoxScorePlay.third_foul_flag = kind == 2 ? 1 : 0;
    if (!GameStats_IsCounting()) return;
    if (GameStats_GetPeriodStats(fouler)) {
        BoxScorePlayerAndTeam(fouler, [](GAME_STAT_BLOCK& b, int l) {
            b.play[l].personal_fouls = BoxScoreBump(b.play[l].personal_fouls, 1);
        });
    }
    UserTally_Add(fouler, BOXSCORE_USER_FOULS, 1);
    const int side = BoxScoreFoulerSide(fouler);
    // Offensive fouls stay off the team's foul count unless the late rules
    // are on.
    if (!g_BoxScorePlay.offensive_foul || GameRules_GetValue(kBoxScoreLateRulesWord) == 1)
        BoxScoreTeamArray(side, &GAME_TEAM_STAT_BLOCK::team_fouls, 1);
    GameStats_AddTeamTally(side, BOXSCORE_TALLY_FOULS, 1.0f);
    BoxScoreRecomputeLeaders();
}

void GameStats_CreditOffensiveRebound(const AI_ACTOR* rebounder) {
    g_BoxScorePlay.rebound_candidate = nullptr;
    g_BoxScorePlay.putback_rebounder = rebounder;
    if (!GameStats_IsCounting()) return;
    if (GameStats_GetPeriodStats(rebounder)) {
        BoxScorePlayerAndTeam(rebounder, [](GAME_STAT_BLOCK& b, int l) {
            b.rebounds[l].offensive = BoxScoreBump(b.rebounds[l].offensive, 1);
        });
        UserTally_Add(rebounder, BOXSCORE_USER_OFFENSIVE_REBOUNDS, 1);
        BoxScoreRecomputeLeaders();
    }
    const int side = GameStats_GetActorSide(rebounder);
    GameStats_AddTeamTally(side, BOXSCORE_TALLY_OFFENSIVE_REBOUNDS, 1.0f);
    GameStats_AddTeamTally(side, BOXSCORE_TALLY_REBOUNDS, 1.0f);
}

void GameStats_RevokeOffensiveRebound(const AI_ACTOR* rebounder) {
    g_BoxScorePlay.rebound_candidate = nullptr;
    g_BoxScorePlay.putback_rebounder = nullptr;
    if (!GameStats_IsCounting()) return;
    // A line already at zero keeps the game total as it is too.
    auto revoke = [](GAME_STAT_BLOCK* block) {
        const int line = GameStats_GetCurrentLine();
        if (!block || block->rebounds[line].offensive == 0) return;
        block->rebounds[line].offensive -= 1;
        if (line != 0 && block->rebounds[0].offensive > 0) block->rebounds[0].offensive -= 1;
    };
    revoke(GameStats_GetPeriodStats(rebounder));
    revoke(GameStats_GetTeamBlock(GameStats_GetActorSide(rebounder)));
    UserTally_Subtract(rebounder, BOXSCORE_USER_OFFENSIVE_REBOUNDS, 1);
    BoxScoreRecomputeLeaders();
    const int side = GameStats_GetActorSide(rebounder);
    GameStats_AddTeamTally(side, BOXSCORE_TALLY_OFFENSIVE_REBOUNDS, -1.0f);
    GameStats_AddTeamTally(side, BOXSCORE_TALLY_REBOUNDS, -1.0f);
}

void GameStats_BumpTeamCounter(const AI_TEAM* team) {
    g_BoxScorePlay.rebound_candidate = nullptr;
    g_BoxScorePlay.putback_rebounder = nullptr;
    if (!GameStats_IsCounting()) return;
    BoxScoreTeamArray(GameStats_GetTeamSide(team), &GAME_TEAM_STAT_BLOCK::counter_d2, 1);
    BoxScoreRecomputeLeaders();
}

bool GameStats_RegisterPlayResetCallback(GAMESTATS_PLAY_RESET_CALLBACK callback) {
    if (!callback || std::find(g_BoxScoreResetCallbacks.begin(), g_BoxScoreResetCallbacks.end(), callback) !=
                         g_BoxScoreResetCallbacks.end())
        return false;
    for (GAMESTATS_PLAY_RESET_CALLBACK& slot : g_BoxScoreResetCallbacks) {
        if (slot) continue;
        slot = callback;
        return true;
    }
    return false;
}

void GameStats_ClearPlayResetCallbacks() { g_BoxScoreResetCallbacks.fill(nullptr); }

void GameStats_ResetPlayTracking() {
    BOXSCORE_PLAY_STATE& play = g_BoxScorePlay;
    play.pending_shot_time = 0.0f;
    play.previous_shot_time = 0.0f;
    play.play_counters[0] = play.play_counters[1] = 0;
    if (play.shot_index >= 0) {
        const AI_ACTOR* shooter = GameFlow_GetLastShooter();
        if (shooter && play.pending_bump) {
            play.pending_bump = 0;
            GameStats_BumpTeamCounter(AI_GetTeam(GameStats_GetActorSide(shooter)));
        }
        play.shot.shot_value = 0;
        play.shot_index = -1;
    }
    BoxScoreRunPlayResetCallbacks();
    BoxScoreClearShotContext();
    // A new play: the last call's flags no longer apply to the next shot.
    play.free_throw = 0;
    play.offensive_foul = 0;
    std::memset(play.last_event_block, 0, sizeof play.last_event_block);
}

void GameStats_OnChangeOfPossession(AI_TEAM* new_offense, AI_TEAM* new_defense) {
    BOXSCORE_PLAY_STATE& play = g_BoxScorePlay;
    play.previous_shot_time = play.pending_shot_time;
    play.pending_shot_time = 0.0f;
    GameStats_ScorePossession(new_defense, 1);
    if (play.shot_index >= 0) {
        play.shot.shot_value = 0;
        play.shot_index = -1;
    }
    if (GameStats_IsCounting()) {
        BoxScoreRunPlayResetCallbacks();
        const int32_t kept_after_turnover = play.pending_after_turnover;
        BoxScoreClearShotContext();
        play.pending_after_turnover = kept_after_turnover;
        if (GAME_TEAM_STAT_BLOCK* offense = GameStats_GetTeamBlock(GameStats_GetTeamSide(new_offense)))
            offense->possession_clock_running = 1;
        if (GAME_TEAM_STAT_BLOCK* defense = GameStats_GetTeamBlock(GameStats_GetTeamSide(new_defense)))
            defense->possession_clock_running = 0;
        BoxScoreTeamArray(GameStats_GetTeamSide(new_offense), &GAME_TEAM_STAT_BLOCK::possessions, 1);
        BoxScoreRecomputeLeaders();
    }
    // Only a change in live full-court play can start a fast break.
    const bool live_change = GameType_GetGameState() == kBoxScoreLiveGameState &&
                             GameType_GetRuleFlag(kBoxScoreHalfCourtRuleFlag) == 0;
    play.pending_live_change = live_change ? 1 : 0;
    play.live_change_timers[0] = play.live_change_timers[1] = live_change ? 0.0f : FLT_MAX;
}

void GameStats_AddTeamAdjustment(const AI_TEAM* team, int32_t amount) {
    const int side = GameStats_GetTeamSide(team);
    GAME_TEAM_STAT_BLOCK* block = GameStats_GetTeamBlock(side);
    if (!block) return;
    const int points = GameStats_GetSideScore(side);
    block->score_adjustment += points + amount < 0 ? -points : amount;
    BoxScoreRecomputeLeaders();
}

int GameStats_GetTeamSide(const AI_TEAM* team) {
    if (!team) return -1;
    if (team == AI_GetTeam(0)) return 0;
    return team == AI_GetTeam(1) ? 1 : -1;
}

void GameStats_OnBallCaught(const AI_ACTOR* catcher, const AI_BALL*) {
    g_BoxScorePlay.last_catcher = catcher;
    if (GameStats_IsCounting()) BoxScoreRecomputeLeaders();
}

void GameStats_OnBallTouched(const AI_ACTOR* toucher, const AI_BALL*) {
    const GAME_FLOW_STATE* state = GameFlow_GetState();
    const int defense_side = state->defense == AI_GetTeam(1) ? 1 : 0;
    if (toucher && GameStats_GetActorSide(toucher) == defense_side && !g_BoxScorePlay.first_defensive_toucher)
        g_BoxScorePlay.first_defensive_toucher = toucher;
    if (GameStats_IsCounting()) BoxScoreRecomputeLeaders();
}
