#include "basketball/gameflow/gameflow_shots.h"

#include <initializer_list>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ball_queries.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gameflow/gamestats_helpers.h"
#include "basketball/gameflow/scoringruns.h"
#include "basketball/gameflow/usertally.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/history/historyeventtypesgame.h"
#include "basketball/presentation/shotrecorders.h"
#include "common/history/history.h"

namespace {

struct SHOTS_STATE {
    const AI_ACTOR* last_shooter = nullptr;
    const AI_ACTOR* last_scorer = nullptr;
    const AI_ACTOR* touching_actor = nullptr;
    float touch_time = 0.0f;
};
SHOTS_STATE g_Shots;

constexpr int32_t kShotsNoRecordState = 13;
constexpr int kShotsTallyMisses = 2;
constexpr int kShotsTallyThreeAttempts = 4;
constexpr int kShotsTallyFreeThrows = 6;
constexpr int kShotsTallyFastBreak = 17;

bool ShotsIsThree(const AI_BALL* ball) { return ball && (ball->flags & BOXSCORE_BALL_THREE_POINT_FLAG); }
bool ShotsIsFreeThrow() { return GameStats_GetPlayState()->free_throw != 0; }

// A make or a miss of one kind: its in-a-row counter goes up, the other
// restarts. Streak indices pair a make with the miss right after it.
void ShotsCountStreak(int32_t* streaks, int make_index, bool made) {
    streaks[made ? make_index : make_index + 1] += 1;
    streaks[made ? make_index + 1 : make_index] = 0;
}

// The streaks of the player and of his team for a result.
void ShotsCountStreaks(const AI_ACTOR* shooter, const AI_BALL* ball, bool made) {
    GAME_PLAYER_STAT_BLOCK* player = GameStats_GetPeriodStats(shooter);
    GAME_TEAM_STAT_BLOCK* team = GameStats_GetTeamBlock(GameStats_GetActorSide(shooter));
    for (int32_t* streaks : {player ? player->streaks : nullptr, team ? team->streaks : nullptr}) {
        if (!streaks) continue;
        if (ShotsIsFreeThrow()) {
            ShotsCountStreak(streaks, GAME_STREAK_FREE_THROWS_MADE, made);
            continue;
        }
        ShotsCountStreak(streaks, GAME_STREAK_FG_MADE, made);
        ShotsCountStreak(streaks, ShotsIsThree(ball) ? GAME_STREAK_THREES_MADE : GAME_STREAK_TWOS_MADE, made);
    }
}

void ShotsBumpCounter(const AI_ACTOR* shooter, uint16_t PERIOD_SCORING_RECORD::*counter, int amount) {
    GameStats_ForPlayerAndTeamLines(shooter, [&](GAME_STAT_BLOCK& b, int l) {
        b.scoring[l].*counter = static_cast<uint16_t>(b.scoring[l].*counter + amount);
    });
}

// The attempted counters of the shot contexts c1-c8, in their order.
constexpr uint16_t PERIOD_SCORING_RECORD::*kShotsMissContextCounters[SHOT_RECORD_MISS_CONTEXTS] = {
    &PERIOD_SCORING_RECORD::fast_break_attempted, &PERIOD_SCORING_RECORD::paint_attempted,
    &PERIOD_SCORING_RECORD::after_turnover_attempted, &PERIOD_SCORING_RECORD::open_attempted,
    &PERIOD_SCORING_RECORD::contested_attempted, &PERIOD_SCORING_RECORD::context_f_attempted,
    &PERIOD_SCORING_RECORD::context_g_attempted, &PERIOD_SCORING_RECORD::context_h_attempted,
};

// The points of a basket of this kind under the game's shot values.
int ShotsPointsOf(const AI_BALL* ball) {
    const GAME_FLOW_STATE* state = GameFlow_GetState();
    if (ShotsIsFreeThrow()) return state->free_throw_value;
    return ShotsIsThree(ball) ? state->long_shot_value : state->shot_value;
}

void ShotsRecordBox(const AI_ACTOR* shooter, const AI_BALL* ball) {
    if (ShotsIsFreeThrow())
        GameStats_RecordFreeThrowMade(shooter);
    else if (ShotsIsThree(ball))
        GameStats_RecordThreePointMade(shooter);
    else
        GameStats_RecordTwoPointMade(shooter, ball);
}

void ShotsAddTeamPoints(int side, int points) {
    GAME_TEAM_STAT_BLOCK* team = GameStats_GetTeamBlock(side);
    if (!team) return;
    const int line = GameStats_GetCurrentLine();
    team->scoring[line].points += points;
    if (line != 0) team->scoring[0].points += points;
}

void ShotsCountPaintStreak(const AI_ACTOR* shooter) {
    GAME_TEAM_STAT_BLOCK* team = GameStats_GetTeamBlock(GameStats_GetActorSide(shooter));
    if (!team) return;
    const bool inside = Court_IsPointInOffensePaint(shooter->position, 0.0f);
    team->paint_streaks[inside ? 0 : 1] += 1;
    team->paint_streaks[inside ? 1 : 0] = 0;
}

// The game flow's own record of a miss (no data), after its result.
void ShotsRecordMissEvent() {
    if (!History_IsInitialized() || History_GetCurrentPlayIndex() < 0) return;
    HISTORY_EVENT event{};
    event.type = HISTORY_EVENT_MISSED_SHOT;
    History_RecordEvent(&event);
}

}  // namespace

const AI_ACTOR* GameFlow_GetLastShooter() { return g_Shots.last_shooter; }
const AI_ACTOR* GameStats_GetLastScorer() { return g_Shots.last_scorer; }
void GameFlow_ResetShots() { g_Shots = SHOTS_STATE{}; }

void GameFlow_OnShotReleased(const AI_ACTOR* shooter, AI_BALL* ball) {
    if (!ball || GameType_GetGameState() == kShotsNoRecordState) return;
    g_Shots.last_shooter = shooter;
    const AI_QBL_ACTOR* court_shooter = shooter ? const_cast<AI_ACTOR*>(shooter)->AsQblActor() : nullptr;
    if (court_shooter && TeamAi_IsThreePointSpot(court_shooter))
        ball->flags |= BOXSCORE_BALL_THREE_POINT_FLAG;
    else
        ball->flags &= ~BOXSCORE_BALL_THREE_POINT_FLAG;
    GameStats_GetPlayState()->free_throw = 0;
    GameFlow_MarkShotCounts(shooter, ball);
}

bool GameFlow_IsBasketInterference(const AI_BALL* ball, AI_ACTOR* actor) {
    constexpr int32_t kShotsInAir = 3;
    constexpr int32_t kShotsOnRim = 4;
    constexpr int32_t kShotsLiveState = 10;
    constexpr int32_t kShotsResumedState = 18;
    constexpr int32_t kShotsInterferenceRulesWord = 72;
    if (!actor || !ball) return false;
    if ((ball->state != kShotsInAir && ball->state != kShotsOnRim) || !(ball->flags & BOXSCORE_BALL_COUNTS_FLAG))
        return false;
    const int32_t game_state = GameType_GetGameState();
    if (game_state != kShotsLiveState && game_state != kShotsResumedState) return false;
    // The shot still leaving the shooter's hands is his, not interference.
    const AI_ACTOR* shooter = g_Shots.last_shooter;
    const AI_QBL_ACTOR* court_shooter = shooter ? const_cast<AI_ACTOR*>(shooter)->AsQblActor() : nullptr;
    if (court_shooter && Mvs_IsInShotState(court_shooter)) return false;
    switch (GameRules_GetValue(kShotsInterferenceRulesWord)) {
        case 0: return Ball_IsInterferenceTouch(ball, actor);
        case 1: return Ball_IsInterferenceTouchAlt(ball, actor);
        default: return false;
    }
}

bool AI_PredictBallPosition(KZVECTOR4* position, const AI_BALL* ball, float time) {
    if (!position || !ball) return false;
    KZVECTOR4 velocity{};
    if (AI_LookupPredictedBallState(position, &velocity, ball, time)) return true;
    Ball_PredictStateAfter(position, &velocity, ball->body, time);
    return true;
}

void GameFlow_OnBallTouched(const AI_ACTOR* actor, AI_BALL* ball) {
    if (!ball) return;
    g_Shots.touching_actor = actor;
    g_Shots.touch_time = History_GetWorldTime();
    const GAME_FLOW_STATE* state = GameFlow_GetState();
    const int offense_side = state->offense == AI_GetTeam(1) ? 1 : 0;
    if (actor && GameStats_GetActorSide(actor) == offense_side && GameType_GetGameState() != kShotsNoRecordState)
        GameFlow_OnShotReleased(actor, ball);
}

bool GameStats_RecordMissedShot(const GAME_SHOT_RECORD* shot) {
    BOXSCORE_PLAY_STATE* play = GameStats_GetPlayState();
    play->rebound_candidate = nullptr;
    if (!shot || !shot->shooter || shot->skip[0] || shot->skip[1] || shot->skip[2] || !GameStats_IsCounting())
        return false;
    const AI_ACTOR* shooter = shot->shooter;
    const int side = GameStats_GetActorSide(shooter);
    const bool three = ShotsIsThree(shot->ball);
    // The ball stays live for a put-back, so the result carries no flag that
    // would keep the miss off the shot chart.
    GameHistory_RecordShotMiss(ShotsPointsOf(shot->ball), 1);
    ShotsRecordMissEvent();
    if (three) GameStats_AddTeamTally(side, kShotsTallyThreeAttempts, 1.0f);
    GameStats_AddTeamTally(side, ShotsIsFreeThrow() ? kShotsTallyFreeThrows : kShotsTallyMisses, 1.0f);
    if (!ShotsIsFreeThrow()) {
        for (int c = 0; c < SHOT_RECORD_MISS_CONTEXTS; ++c) {
            if (shot->contexts[c]) ShotsBumpCounter(shooter, kShotsMissContextCounters[c], 1);
        }
    }
    ShotsCountStreaks(shooter, shot->ball, false);
    if (GAME_PLAYER_STAT_BLOCK* player = GameStats_GetPeriodStats(shooter)) player->points_since_miss = 0;
    if (ShotsIsFreeThrow())
        ShotsBumpCounter(shooter, &PERIOD_SCORING_RECORD::free_throws_attempted, 1);
    else
        ShotsBumpCounter(shooter, three ? &PERIOD_SCORING_RECORD::threes_attempted : &PERIOD_SCORING_RECORD::twos_attempted,
                         1);
    return true;
}

void GameStats_RecordMadeShot(const AI_ACTOR* shooter, const GAME_SHOT_RECORD* shot) {
    const AI_BALL* ball = shot ? shot->ball : nullptr;
    if (!shooter || !ball || !(ball->flags & BOXSCORE_BALL_COUNTS_FLAG)) return;
    const int points = ShotsPointsOf(ball);
    GameHistory_RecordShotResult(shooter, points);
    if (shot->skip[1]) return;
    g_Shots.last_scorer = shooter;
    if (!GameStats_IsCounting()) return;
    BOXSCORE_PLAY_STATE* play = GameStats_GetPlayState();
    // A put-back by the rebound candidate counts his offensive rebound first.
    if (play->rebound_candidate == shooter && play->putback_rebounder != shooter)
        GameStats_CreditOffensiveRebound(shooter);
    ShotsRecordBox(shooter, ball);
    ShotsCountStreaks(shooter, ball, true);
    if (GAME_PLAYER_STAT_BLOCK* player = GameStats_GetPeriodStats(shooter)) player->points_since_miss += points;
    if (shot->made_contexts[0]) ShotsBumpCounter(shooter, &PERIOD_SCORING_RECORD::made_context_i, 1);
    if (shot->made_contexts[1]) ShotsBumpCounter(shooter, &PERIOD_SCORING_RECORD::made_context_j, 1);
    const int side = GameStats_GetActorSide(shooter);
    if (shot->fast_break_count > 1 && shot->fast_break_value >= GameFlow_GetState()->shot_value) {
        ShotsBumpCounter(shooter, &PERIOD_SCORING_RECORD::fast_break_points, points);
        GameStats_AddTeamTally(side, kShotsTallyFastBreak, static_cast<float>(shot->fast_break_value));
    }
    if (side == 0 || side == 1) ScoringRun_AddPoints(side, points);
    ShotsCountPaintStreak(shooter);
    play->last_steal_step = -1;
    ShotsAddTeamPoints(side, points);
}

void GameStats_RecordGoaltendMadeShot(const AI_ACTOR* goaltender, const AI_ACTOR* shooter,
                                      const GAME_SHOT_RECORD* shot) {
    if (!goaltender || !shooter) return;
    BOXSCORE_PLAY_STATE* play = GameStats_GetPlayState();
    const bool same_step = play->last_steal_step >= 0 && play->last_steal_step == GameStats_GetWorldStep();
    // A steal by the goaltender in this very step is taken back: the basket
    // counts, the steal never happened.
    if (play->last_thief == goaltender && same_step && !play->steal_taken_back) {
        play->steal_taken_back = 1;
        GameStats_TakeBackSteal(goaltender);
    }
    GameStats_RecordMadeShot(shooter, shot);
}
