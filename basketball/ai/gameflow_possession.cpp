#include "basketball/ai/gameflow_possession.h"

#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/evt_game_ball.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/gameflow_possession_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/rating_blends.h"
#include "basketball/ai/training_situation.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/gameflow_restart_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/director/director_events.h"
#include "common/frontend/attractrun.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr float kPossessionInsideBounds = 30.48f;
constexpr float kPossessionKeepClear = 91.44f;
constexpr float kPossessionKeepClearSq = 8361.27f;
constexpr float kPossessionInboundSeconds = 6.0f;
constexpr float kPossessionBallRestHeight = 11.92548f;
constexpr int32_t kPossessionRuleHalfCourt = 5;
constexpr int32_t kPossessionRuleBackcourtLimit = 43;
constexpr int32_t kPossessionRuleTimeouts = 27;
constexpr int32_t kPossessionRuleRulesSet = 75;
constexpr int32_t kPossessionTimeoutDirectorEvent = 377;

FREE_THROW_SETUP g_free_throw_setup{};

GAME_FLOW_STATE& PossessionFlow() { return *GameFlow_GetState(); }

float PossessionDirection(const AI_TEAM* team) { return static_cast<float>(AiTeam_GetAttackDirection(team)); }

float PossessionClamp(float value, float limit) { return value < -limit ? -limit : (value > limit ? limit : value); }

AI_TEAM* PossessionOtherTeam(const AI_TEAM* team) {
    if (team == AI_GetTeam(0)) return AI_GetTeam(1);
    return team == AI_GetTeam(1) ? AI_GetTeam(0) : nullptr;
}

void PossessionSetClock(AI_CLOCK* clock, float seconds, bool run) {
    clock->time = seconds;
    if (run) AiClock_Resume(clock);
    else AiClock_Pause(clock);
}

// Beyond a side line the spot keeps off the arena's furniture there.
void PossessionKeepOffVolumes(KZVECTOR4* spot) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    float limit = 0.0f;
    if (std::fabs(spot->x) < court->HalfWidth || !Arena_GetSideVolumeLimit(spot->x < 0.0f ? -1.0f : 1.0f, &limit)) return;
    const float m = limit - 60.96f;
    if (std::fabs(spot->z) > m) spot->z = std::copysign(m, spot->z);
}

// An opponent standing on the spot moves it 3 ft from him along the line
// it lies on, keeping the side it is already on.
void PossessionKeepClearOf(const AI_TEAM* team, KZVECTOR4* spot) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const AI_TEAM* other = PossessionOtherTeam(team);
    for (AI_PLAYER* p = other ? other->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate) {
        const float dx = p->position.x - spot->x;
        const float dz = p->position.z - spot->z;
        if (dx * dx + dz * dz >= kPossessionKeepClearSq) continue;
        if (std::fabs(spot->z) > court->HalfLength) {
            if (p->position.x > spot->x && p->position.x - kPossessionKeepClear < spot->x)
                spot->x = p->position.x - kPossessionKeepClear;
            else if (p->position.x <= spot->x && p->position.x + kPossessionKeepClear > spot->x)
                spot->x = p->position.x + kPossessionKeepClear;
        } else if (std::fabs(spot->x) > court->HalfWidth) {
            if (p->position.z > spot->z && p->position.z - kPossessionKeepClear < spot->z)
                spot->z = p->position.z - kPossessionKeepClear;
            else if (p->position.z <= spot->z && p->position.z + kPossessionKeepClear > spot->z)
                spot->z = p->position.z + kPossessionKeepClear;
        }
    }
}

KZVECTOR4 PossessionEndLineSpot(const AI_TEAM* team) {
    const float length = CourtGeometry_Get()->HalfLength;
    return KZVECTOR4{GAMEFLOW_END_LINE_SPOT_X, 0.0f,
                     -PossessionDirection(team) * (length + GAMEFLOW_OUT_OF_BOUNDS_STEP), 1.0f};
}

void PossessionDeadBall() {
    AI_BALL* ball = AI_GetGameBall();
    if (ball && (ball->holder || ball->owner)) ball->SetState(AIBALL_STATE_DEAD_BALL);
}

int32_t PossessionTimeoutsLeft(const AI_TEAM* team) {
    const AI_TEAM_GAME_RECORD* record = team ? team->game_record : nullptr;
    return record ? record->full_timeouts + record->short_timeouts : 0;
}

bool PossessionCanTakeInState(AI_TEAM* team) {
    GAME_FLOW_STATE& flow = PossessionFlow();
    AI_ACTOR* handler = AI_GetGameBallHandler();
    AI_QBL_ACTOR* holder = handler ? handler->AsQblActor() : nullptr;
    switch (GameType_GetGameState()) {
        case GAME_STATE_NEW_POSSESSION: {
            const GAMETYPE_BASE* type = GameType_GetCurrent();
            if (type && type->GetStateTime() < 1.5f) return false;
            if (holder && holder->AsPlayer() && holder->team != team) return false;
            if (team == flow.defense && flow.inbound_phase != 3) {
                if (flow.deep_restart) return TimeoutRules_AllowAfterDeepRestart();
                return !AiClock_IsRunning(&flow.period_clock);
            }
            return true;
        }
        case GAME_STATE_LIVE: {
            if (team == flow.defense || !holder) return false;
            const AI_BALL* ball = AI_GetGameBall();
            if (ball && (ball->flags & 0x800000u)) return false;
            return !AI_IsTimedFlagActive(holder) && !Mvs_IsInSpecialMove(holder);
        }
        case GAME_STATE_FREE_THROWS:
            return holder && holder != g_free_throw_setup.shooter;
        default:
            return false;
    }
}

// Kind 0 short, 1 full, 2 whichever the team has more of; a kind without
// time-outs left takes the other. Answers the kind taken.
int32_t PossessionCountTimeout(AI_TEAM* team, int32_t kind, int32_t b) {
    const bool counted_elsewhere = FlowSystem_OwnsTimeoutCounts();
    AI_TEAM_GAME_RECORD* record = team ? team->game_record : nullptr;
    if (!record) return kind;
    if (kind == 2 && (!counted_elsewhere || b)) kind = record->short_timeouts < record->full_timeouts ? 1 : 0;
    if (kind == 0 && record->short_timeouts <= 0) kind = 1;
    else if (kind == 1 && record->full_timeouts <= 0) kind = 0;
    if (!counted_elsewhere) {
        int32_t& count = kind == 0 ? record->short_timeouts : record->full_timeouts;
        if (kind != 2 && count > 0) --count;
    }
    return kind;
}

}  // namespace

FREE_THROW_SETUP* GameFlow_GetFreeThrowSetup() { return &g_free_throw_setup; }

void GameFlow_SetRestartSpot(AI_TEAM* team, const KZVECTOR4& spot) {
    GAME_FLOW_STATE& flow = PossessionFlow();
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    flow.restart_team = team;
    KZVECTOR4 placed = spot;
    placed.x = PossessionClamp(placed.x, court->PlayAreaHalfX - kPossessionInsideBounds);
    placed.z = PossessionClamp(placed.z, court->PlayAreaHalfZ - kPossessionInsideBounds);
    PossessionKeepOffVolumes(&placed);
    if (flow.keep_clear) PossessionKeepClearOf(team, &placed);
    flow.restart_spot = placed;
    flow.frontcourt_restart = PossessionDirection(team) * spot.z > 1.0f ? 1 : 0;
    GameFlow_ClearPendingRecords(0);
    PossessionSetClock(&flow.inbound_clock, kPossessionInboundSeconds, false);
    if (flow.inbound_phase != 0) flow.inbound_phase_timer = 0.0f;
    flow.inbound_phase = 0;
    if (PossessionDirection(team) * placed.z > -court->HalfLength) flow.deep_restart = 0;
}

KZVECTOR4 GameFlow_GetCheckSpot(const AI_TEAM* team) {
    const float depth = CourtGeometry_Get()->FreeThrowLineZ - (GameMode_GetSetupMode() == 6 ? 274.32f : 182.88f);
    return KZVECTOR4{0.0f, 0.0f, PossessionDirection(team) * depth, 1.0f};
}

KZVECTOR4 GameFlow_GetDeepCheckSpot(const AI_TEAM* team) {
    const float back = GameMode_GetSetupMode() == 6 ? 396.24f : 243.84f;
    const float depth = CourtGeometry_Get()->FreeThrowLineZ - 182.88f - back;
    return KZVECTOR4{0.0f, 0.0f, PossessionDirection(team) * depth, 1.0f};
}

void GameFlow_RestartAtCheckSpot(AI_TEAM* team, AI_QBL_ACTOR* player) {
    if (!team) return;
    GameFlow_SetRestartSpot(team, GameFlow_GetCheckSpot(team));
    PossessionFlow().restart.actor = player;
}

void GameFlow_StartCheckBall(AI_QBL_ACTOR* player, bool set_up_positions) {
    AI_TEAM* team = player ? player->team : PossessionFlow().offense;
    GameFlow_RestartAtCheckSpot(team, player);
    if (set_up_positions) GameFlow_SetUpCheckBall(player);
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
}

void GameFlow_SetUpCheckBall(AI_QBL_ACTOR* player) {
    GAME_FLOW_STATE& flow = PossessionFlow();
    AI_QBL_ACTOR* attacker = player ? player : (flow.offense ? flow.offense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr);
    if (!attacker) return;
    AI_ACTOR* matched = AI_GetPlayerMatchedAgainst(attacker);
    AI_TEAM* other = PossessionOtherTeam(attacker->team);
    AI_QBL_ACTOR* checker = matched ? matched->AsQblActor()
                                    : (other ? other->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr);
    if (GameType_GetRuleFlag(kPossessionRuleHalfCourt)) flow.clear_the_ball_player = nullptr;
    const KZVECTOR4 check = GameFlow_GetCheckSpot(attacker->team);
    const KZVECTOR4 deep = GameFlow_GetDeepCheckSpot(attacker->team);
    AI_ResetActorForWarp(attacker);
    AI_WarpActorTo(attacker, deep.x, deep.z);
    Mvs_SetActorDirection(attacker, Actor_GetHeadingTo(attacker, check));
    if (checker) {
        AI_ResetActorForWarp(checker);
        AI_WarpActorTo(checker, check.x, check.z);
        Mvs_SetActorDirection(checker, Actor_GetHeadingTo(checker, deep));
    }
    AI_BALL* ball = AI_GetGameBall();
    if (ball && checker) {
        PossessionDeadBall();
        ball->AttachToPlayer(checker);
    }
}

void GameFlow_StartPossession(bool place_ball, bool check_ball) {
    GAME_FLOW_STATE& flow = PossessionFlow();
    PossessionDeadBall();
    if (check_ball) {
        GameFlow_RestartAtCheckSpot(flow.offense, nullptr);
    } else if (GameRules_GetValue(71) == 2) {
        const AI_BALL* ball = AI_GetGameBall();
        const AI_QBL_ACTOR* last = ball ? ball->last_player : nullptr;
        if (!last || last->team != flow.offense)
            GameFlow_SetRestartSpot(flow.offense, PossessionEndLineSpot(flow.offense));
        else
            GameFlow_RestartAtCheckSpot(flow.offense, nullptr);
    } else {
        const KZVECTOR4 spot = PossessionEndLineSpot(flow.offense);
        if (AI_BALL* ball = AI_GetGameBall(); ball && place_ball)
            ball->body.position = KZVECTOR4{spot.x, kPossessionBallRestHeight, spot.z, 1.0f};
        GameFlow_SetRestartSpot(flow.offense, spot);
    }
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
}

void GameFlow_GiveBallAfterScore(AI_TEAM* team) {
    GAME_FLOW_STATE& flow = PossessionFlow();
    flow.offense = team;
    flow.defense = PossessionOtherTeam(team);
    GameClock_StopPeriodClock();
    GameFlow_SetRestartSpot(team, PossessionEndLineSpot(team));
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    GameFlow_SetFreeThrowKind(0);
}

void GameFlow_ChangePossession() {
    GAME_FLOW_STATE& flow = PossessionFlow();
    AI_TEAM* offense = flow.defense;
    flow.offense = offense;
    flow.defense = PossessionOtherTeam(offense);
    flow.backcourt = 1;
    flow.backcourt_counts = 1;
    PossessionSetClock(&flow.frontcourt_entry_clock, 1.0f, true);
    PossessionSetClock(&flow.backcourt_clock, GameRules_GetValue(kPossessionRuleBackcourtLimit) == 1 ? 10.0f : 8.0f,
                       true);
    GameClock_ResetShotClock();
    TeamAi_OnPossessionChange(flow.offense, flow.defense);
}

void GameFlow_SetUpJumpBall() {
    GAME_FLOW_STATE& flow = PossessionFlow();
    GameType_SetGameState(GAME_STATE_JUMP_BALL);
    flow.jumpers[0] = AiTeam_GetPlayerAtSlot(AI_GetTeam(0), 5);
    flow.jumpers[1] = AiTeam_GetPlayerAtSlot(AI_GetTeam(1), 5);
    flow.jump_spot = KZVECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    flow.jump_kind = 1;
    Mvs_StartJumpBallStates();
    PossessionDeadBall();
    if (AI_BALL* ball = AI_GetGameBall()) ball->body.position = KZVECTOR4{0.0f, ball->body.position.y, 0.0f, 1.0f};
    SpeechPA_OnSituationStart(0);
}

KZVECTOR4 GameFlow_GetInboundSpot(const KZVECTOR4& ball, int32_t kind, AI_TEAM* team, int32_t side) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float length = court->HalfLength;
    const float free_throw = court->FreeThrowLineZ;
    const float edge = court->HalfWidth + GAMEFLOW_OUT_OF_BOUNDS_STEP;
    const float nearest_side = ball.x > 0.0f ? edge : -edge;
    const float direction = PossessionDirection(team);
    KZVECTOR4 spot{0.0f, 0.0f, 0.0f, 1.0f};
    switch (kind) {
        case 0: spot.x = nearest_side; spot.z = PossessionClamp(ball.z, length - 91.44f); break;
        case 1: spot.x = nearest_side; spot.z = PossessionClamp(ball.z, free_throw); break;
        case 2: spot.x = nearest_side; spot.z = ball.z <= 0.0f ? -free_throw : free_throw; break;
        case 3: spot.x = nearest_side; spot.z = (length - 853.44f) * direction; break;
        case 4: {
            float volume_x = 0.0f;
            spot.x = Arena_GetScorerVolumeX(&volume_x) ? (volume_x <= 0.0f ? edge : -edge) : -edge;
            spot.z = (length - 853.44f) * direction;
            break;
        }
        case 5: spot.x = nearest_side; break;
        case 6: {
            const float limit = court->HalfWidth - 91.44f;
            spot.x = std::fabs(ball.x) >= 335.28f ? PossessionClamp(ball.x, limit) : std::copysign(335.28f, ball.x);
            const float beyond = length + GAMEFLOW_OUT_OF_BOUNDS_STEP;
            spot.z = side != 0 ? static_cast<float>(side) * beyond : (ball.z <= 0.0f ? -beyond : beyond);
            break;
        }
        default: break;
    }
    return spot;
}

void GameFlow_RestartAtInboundSpot(AI_TEAM* team, int32_t kind, int32_t side) {
    const AI_BALL* ball = AI_GetGameBall();
    const KZVECTOR4 position = ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
    GameFlow_SetRestartSpot(team, GameFlow_GetInboundSpot(position, kind, team, side));
}

bool GameFlow_MarkInboundComplete(AI_QBL_ACTOR* inbounder) {
    GAME_FLOW_STATE& flow = PossessionFlow();
    if (flow.inbound_phase == 3) return true;
    if (flow.inbound_phase != 1 && flow.inbound_phase != 2) return false;
    GameEvent_OnGameStopped(inbounder);
    flow.inbound_phase_timer = 0.0f;
    flow.inbound_phase = 3;
    return true;
}

void GameFlow_AwardFreeThrows(AI_QBL_ACTOR* fouled, int32_t flags) {
    if (!fouled) return;
    GAME_FLOW_STATE& flow = PossessionFlow();
    flow.offense = fouled->team;
    flow.defense = PossessionOtherTeam(fouled->team);
    g_free_throw_setup = FREE_THROW_SETUP{fouled, 7, 2, 2, 0};
    flow.deferred_pending = 0;
    if (flags & 1) {
        if (!(flags & 2)) AI_SetAllActorsPhase(1);
        GameType_SetGameState(GAME_STATE_FREE_THROWS);
        GameFlow_LineUpFreeThrows();
    } else {
        GameType_SetGameState(GAME_STATE_DEAD_BALL);
    }
}

bool GameFlow_CanTakeTimeout(AI_TEAM* team, bool allow_without) {
    if (!team || !GameType_GetRuleValue(kPossessionRuleTimeouts)) return false;
    if (!PossessionCanTakeInState(team)) return false;
    if (PossessionFlow().period_clock.time < 0.1 || Presentation_RefusesTimeout()) return false;
    if (PossessionTimeoutsLeft(team) > 0) return true;
    if (!allow_without) return false;
    // A team far behind against a side that also has its AI bit may not
    // stall with time-outs it does not have.
    const bool both_bits = (TeamAi_GetControlBits(AI_GetTeam(0)) & 1) && (TeamAi_GetControlBits(AI_GetTeam(1)) & 1);
    const int32_t margin = GameStats_GetScoreMargin(team == AI_GetTeam(1) ? 1 : 0);
    return !(both_bits && margin < -10);
}

bool GameFlow_TakeTimeout(AI_TEAM* team, int32_t kind, int32_t a, int32_t b) {
    if (!GameFlow_CanTakeTimeout(team, false)) return false;
    GAME_FLOW_STATE& flow = PossessionFlow();
    flow.free_throw_timeout = 0;
    flow.stoppage = 0;
    flow.stoppage_timer = 0.0f;
    kind = PossessionCountTimeout(team, kind, b);
    flow.timeout_kind = kind;
    if (kind != 2) Director_QueueEvent(kPossessionTimeoutDirectorEvent);
    EVT_TimeoutCalled(team, kind, PossessionTimeoutsLeft(team), a, b);
    PossessionSetClock(&flow.inbound_clock, kPossessionInboundSeconds, false);
    const int32_t state = GameType_GetGameState();
    if (state == GAME_STATE_FREE_THROWS) flow.free_throw_timeout = 1;
    if (state == GAME_STATE_LIVE || state == GAME_STATE_NEW_POSSESSION) {
        if (state == GAME_STATE_LIVE) {
            const AI_BALL* ball = AI_GetGameBall();
            const KZVECTOR4 position = ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
            GameFlow_SetRestartSpot(flow.offense, GameFlow_GetInboundSpot(position, 0, flow.offense, 0));
        } else {
            GameFlow_SetRestartSpot(flow.restart_team, flow.restart_spot);
        }
        if (GameFlow_IsAdvanceRuleOn() && PossessionDirection(flow.offense) * flow.restart_spot.z < 0.0f)
            GameFlow_RestartAtInboundSpot(flow.offense, GameRules_GetValue(kPossessionRuleRulesSet) == 1 ? 4 : 3, 0);
    }
    GameType_SetGameState(17);
    flow.timeout_team = team;
    flow.cleared_on_timeout = 0;
    flow.timeout_length = Main_IsInDemo() ? 10.0f : (kind == 0 ? 20.0f : 60.0f);
    if (kind == 0 || kind == 1) Presentation_OnTimeoutKind(kind);
    return true;
}

bool GameFlow_AwardTeamFreeThrows(AI_TEAM* team, int32_t argument) {
    AI_PLAYER* shooter = nullptr;
    int32_t best = -1;
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate) {
        const int32_t value = Player_GetFreeThrowValue(p);
        if (value > best) {  // the first found keeps a tie
            best = value;
            shooter = p;
        }
    }
    if (!shooter) return false;
    GAME_FLOW_STATE& flow = PossessionFlow();
    flow.free_throw_flag = 1;
    flow.deferred_pending = 0;
    GameType_SetGameState(GAME_STATE_FREE_THROWS);
    flow.offense = team;
    flow.defense = PossessionOtherTeam(team);
    if (GameType_GetRuleFlag(kPossessionRuleHalfCourt)) flow.clear_the_ball_player = nullptr;
    g_free_throw_setup = FREE_THROW_SETUP{shooter, 5, 2, 2, 0};
    return GameFlow_StartFreeThrows(argument);
}

namespace {

// A player without a set-up point stands at random in the attacked half.
KZVECTOR4 PossessionRandomSetUpPoint() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    KZRANDOM* random = KZRandom_GetGlobal();
    const float r1 = KZRandom_ToUnitFloat(KZRandom_Next(random));
    const float r2 = KZRandom_ToUnitFloat(KZRandom_Next(random));
    return KZVECTOR4{r1 * 487.68f - 243.84f, 0.0f,
                     r2 * (court->HalfLength - court->FreeThrowLineZ) + court->FreeThrowLineZ, 1.0f};
}

}  // namespace

void GameFlow_SetUpTeamsOnCourt() {
    GAME_FLOW_STATE& flow = PossessionFlow();
    PossessionDeadBall();
    AI_PLAYER* receiver = GameFlow_GetDesignatedReceiver(flow.offense);
    if (!receiver && flow.offense) receiver = flow.offense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE];
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        KZVECTOR4 points[8];
        uint32_t facings[8] = {};
        int32_t count = 0;
        Situation_GetSpots(side, points, facings, &count);
        int32_t j = 0;
        for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate, ++j) {
            const KZVECTOR4 point = j < count && j < 8 ? points[j] : PossessionRandomSetUpPoint();
            AI_WarpActorTo(p, point.x, point.z);
            Mvs_SetActorDirection(p, j < count && j < 8 ? facings[j] : 0);
        }
    }
    AI_BALL* ball = AI_GetGameBall();
    if (receiver && ball) {
        ball->body.position = KZVECTOR4{receiver->position.x, ball->body.position.y, receiver->position.z, 1.0f};
        receiver->ball_mask = 0x1ffffffu;
        ball->AttachToPlayer(receiver);
    }
    for (int32_t side = 0; side < 2; ++side)
        for (AI_PLAYER* p = AI_GetTeam(side) ? AI_GetTeam(side)->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p;
             p = p->next_teammate) {
            Bhv_PopBehaviour(p);
            AI_ResetActorForWarp(p);
        }
    PossessionSetClock(&flow.inbound_clock, 0.5f, true);
    GameType_SetGameState(9);
}
