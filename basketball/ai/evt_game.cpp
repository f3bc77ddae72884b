#include "basketball/ai/evt_game.h"

#include <cfloat>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/evt_game_fouls.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/gameflow/gameflow_normalgame.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/specialevents/specialevent_hooks.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/kzonline/kzlog.h"
#include "kzlibrary/text/kzformat.h"

namespace {

GAME_EVENT_RECORD g_game_event_record{};

// A kind counts as the recent event for this long after it was recorded.
constexpr float kEvtGameRecentSeconds = 2.0f;
// The |z| limit of the second official of a shooting foul's pair of signals.
constexpr float kEvtGamePairOfficialMaxZ = 609.6f;
constexpr int32_t kEvtGameNoSignal = -1;

struct EVT_GAME_CALL_SIGNAL {
    int32_t call_kind;
    int32_t signal;
};

// The signal of each call kind whose official simply signals.
constexpr EVT_GAME_CALL_SIGNAL kEvtGameCallSignals[] = {
    {6, 13},  {7, 1},   {8, 0},   {9, 13},  {12, 6},  {13, 15}, {14, 16}, {15, 17}, {16, 7},
    {17, 11}, {18, 12}, {19, 14}, {20, 8},  {21, 9},  {22, 10}, {23, 18}, {24, 19}, {25, 20},
    {26, 21}, {27, 22}, {28, 23}, {31, 24}, {32, 26}, {33, 13}, {34, 5},  {35, 27},
};

// Call kinds whose caller must stand within the end lines.
bool EvtGameSkipsBeyondEndLines(int32_t call_kind) {
    return call_kind == OFFICIAL_CALL_BACKCOURT || call_kind == OFFICIAL_CALL_SHOT_CLOCK ||
           call_kind == OFFICIAL_CALL_TIMEOUT;
}

float EvtGameFloorDistanceSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

KZVECTOR4 EvtGameBallPosition() {
    const AI_BALL* ball = AI_GetGameBall();
    return ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
}

float EvtGameCourtHalfLength() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return court ? court->HalfLength : 1432.56f;
}

// The direction of play of the free-throw shooter's team (1 without one).
int32_t EvtGameShooterDirection() {
    const AI_QBL_ACTOR* shooter = GameFlow_GetState()->restart.actor;
    if (!shooter || !shooter->team || !shooter->team->game_record) return 1;
    return shooter->team->game_record->attack_direction < 0 ? -1 : 1;
}

// A side official stands on the shooting half when his side (minus the
// direction for position word 2, the direction for word 3) is positive.
bool EvtGameIsOnShootingHalf(const AI_OFFICIAL* official) {
    const int32_t direction = EvtGameShooterDirection();
    if (official->role == 2) return -direction > 0;
    if (official->role == 3) return direction > 0;
    return false;
}

AI_OFFICIAL* EvtGameNearestOfficial(int32_t call_kind, int32_t side_filter) {
    const KZVECTOR4 ball = EvtGameBallPosition();
    const float half_length = EvtGameCourtHalfLength();
    AI_OFFICIAL* nearest = nullptr;
    float nearest_distance = FLT_MAX;
    for (AI_OFFICIAL* official = Officials_GetFirst(); official;
         official = AI_NextInGroup(official) ? AI_NextInGroup(official)->AsOfficial() : nullptr) {
        if (EvtGameSkipsBeyondEndLines(call_kind) && std::fabs(official->position.z) > half_length) continue;
        if (side_filter && EvtGameIsOnShootingHalf(official)) continue;
        const float distance = EvtGameFloorDistanceSquared(official->position, ball);
        // Strictly nearer: on a tie the earlier official of the list keeps the call.
        if (distance < nearest_distance) {
            nearest = official;
            nearest_distance = distance;
        }
    }
    return nearest;
}

AI_OFFICIAL* EvtGameNextOfficial(AI_OFFICIAL* official) {
    AI_QBL_ACTOR* next = AI_NextInGroup(official);
    return next ? next->AsOfficial() : nullptr;
}

// The shooting foul's second official: among those with x >= 0, the one
// with the smallest |z| below the limit.
AI_OFFICIAL* EvtGamePairOfficial() {
    AI_OFFICIAL* chosen = nullptr;
    float smallest = kEvtGamePairOfficialMaxZ;
    for (AI_OFFICIAL* official = Officials_GetFirst(); official; official = EvtGameNextOfficial(official)) {
        const float z = std::fabs(official->position.z);
        if (official->position.x >= 0.0f && z < smallest) {
            chosen = official;
            smallest = z;
        }
    }
    return chosen;
}

void EvtGameAllOfficialsHandle(int32_t call_kind) {
    for (AI_OFFICIAL* official = Officials_GetFirst(); official; official = EvtGameNextOfficial(official)) {
        official->HandleCall(call_kind);
    }
}

// The review goes to the first official on the negative-x side, else the first.
void EvtGameReviewOfficialHandles(int32_t call_kind) {
    AI_OFFICIAL* first = Officials_GetFirst();
    for (AI_OFFICIAL* official = first; official; official = EvtGameNextOfficial(official)) {
        if (official->position.x < 0.0f) {
            official->HandleCall(call_kind);
            return;
        }
    }
    if (first) first->HandleCall(call_kind);
}

GAMEFLOW_STOPPAGE_CONDITION EvtGameRestartCondition(GAME_EVENT_RESTART pair) {
    switch (pair) {
        case GAME_EVENT_RESTART_BALL_DOWN: return &GameFlow_IsReadyToRestartBallDown;
        case GAME_EVENT_RESTART_FREE_THROWS: return &GameFlow_AreFreeThrowsReady;
        case GAME_EVENT_RESTART_DEAD_BALL:
        case GAME_EVENT_RESTART_GOALTEND: break;
    }
    return &GameFlow_IsReadyToRestart;
}

GAMEFLOW_STOPPAGE_ACTION EvtGameRestartAction(GAME_EVENT_RESTART pair) {
    switch (pair) {
        case GAME_EVENT_RESTART_FREE_THROWS: return &GameFlow_StartFreeThrows;
        case GAME_EVENT_RESTART_GOALTEND: return &GameFlow_RestartAfterGoaltend;
        case GAME_EVENT_RESTART_DEAD_BALL:
        case GAME_EVENT_RESTART_BALL_DOWN: break;
    }
    return &GameFlow_RestartAfterDeadBall;
}

}  // namespace

// ---- The last-event record -------------------------------------------------

GAME_EVENT_RECORD* GameEvents_GetRecord() { return &g_game_event_record; }

void GameEvents_Init() {
    g_game_event_record = GAME_EVENT_RECORD{};
    Fouls_ResetGame();
}

float GameEvents_Now() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

void GameEvents_RecordKind(int32_t kind) {
    GAME_EVENT_RECORD& record = g_game_event_record;
    record.previous_kind = record.current_kind;
    record.previous_time = record.current_time;
    record.current_kind = kind;
    record.current_time = GameEvents_Now();
}

void GameEvents_NoteCall(AI_QBL_ACTOR* actor) {
    g_game_event_record.called_actor = actor;
    g_game_event_record.call_time = GameEvents_Now();
}

int32_t GameEvents_GetRecentKind() {
    const GAME_EVENT_RECORD& record = g_game_event_record;
    return GameEvents_Now() - record.current_time < kEvtGameRecentSeconds ? record.current_kind : 0;
}

bool GameEvents_IsRecentKind(int32_t kind) { return kind != 0 && GameEvents_GetRecentKind() == kind; }

AI_QBL_ACTOR* GameEvents_GetPartner(AI_QBL_ACTOR* actor) {
    if (!actor || !actor->team) return nullptr;
    AI_TEAM* team = actor->team;
    for (int32_t slot = 1; slot < AITEAM_SLOT_COUNT; ++slot) {
        if (team->slots[slot] != actor) continue;
        for (int32_t next = slot + 1; next < AITEAM_SLOT_COUNT; ++next) {
            if (team->slots[next]) return team->slots[next];
        }
        break;
    }
    for (int32_t slot = 1; slot < AITEAM_SLOT_COUNT; ++slot) {
        if (team->slots[slot]) return team->slots[slot];
    }
    return nullptr;
}

void GameEvents_SetPrincipals(AI_QBL_ACTOR* a, AI_QBL_ACTOR* b) {
    GAME_EVENT_RECORD& record = g_game_event_record;
    record.principal = a;
    record.principal_partner = GameEvents_GetPartner(a);
    if (!b) return;
    record.second = b;
    record.second_partner = GameEvents_GetPartner(b);
}

void GameEvents_ClearPrincipals() {
    GAME_EVENT_RECORD& record = g_game_event_record;
    record.principal = record.principal_partner = record.second = record.second_partner = nullptr;
}

void GameEvents_ClearPendingAssist() {
    g_game_event_record.assist_passer = g_game_event_record.assist_receiver = nullptr;
    g_game_event_record.assist_seconds = 0.0f;
}

// ---- Officials -------------------------------------------------------------

int32_t Officials_GetSignalForCall(int32_t call_kind) {
    for (const EVT_GAME_CALL_SIGNAL& entry : kEvtGameCallSignals) {
        if (entry.call_kind == call_kind) return entry.signal;
    }
    return kEvtGameNoSignal;
}

AI_OFFICIAL* Officials_GetFirst() { return AI_GetFirstActorOfGroup(0); }

void AI_OFFICIAL::HandleCall(int32_t call_kind) {
    switch (call_kind) {
        case OFFICIAL_CALL_OBSERVE:
        case OFFICIAL_CALL_OBSERVE_MODE1:
            Official_EndTopBehaviour(this);
            Official_PushObserveGame(this, call_kind == OFFICIAL_CALL_OBSERVE ? 0 : 1);
            return;
        case OFFICIAL_CALL_JUMP_BALL:
            Official_EndTopBehaviour(this);
            Official_PushObserveGame(this, role == 1 ? 0 : 1);
            if (role == 1) Official_PushTossJumpBall(this);
            return;
        case OFFICIAL_CALL_FREE_THROWS:
            Officials_SetUpFreeThrows();
            return;
        case OFFICIAL_CALL_INBOUND:
            Official_EndTopBehaviour(this);
            Official_PushObserveGame(this, 0);
            Official_PushOfficiateInbound(this);
            return;
        case OFFICIAL_CALL_SHOOTING_FOUL: Official_PushMakeCallPair(this, 1, 2); return;
        case OFFICIAL_CALL_BLOCKING_FOUL: Official_PushMakeCallPair(this, 3, 4); return;
        case OFFICIAL_CALL_REVIEW:
        case OFFICIAL_CALL_REVIEW_OTHER: Official_PushReviewPlay(this); return;
        default: break;
    }
    const int32_t signal = Officials_GetSignalForCall(call_kind);
    if (signal != kEvtGameNoSignal) Official_PushMakeCall(this, signal);
}

AI_OFFICIAL* Officials_FindNearestToBall(int32_t call_kind, int32_t side_filter) {
    g_game_event_record.call_kind = call_kind;
    AI_OFFICIAL* official = EvtGameNearestOfficial(call_kind, side_filter);
    if (official) official->HandleCall(call_kind);
    return official;
}

void Officials_MakeCall(int32_t call_kind) {
    g_game_event_record.call_kind = call_kind;
    switch (call_kind) {
        case OFFICIAL_CALL_OBSERVE_MODE1:
        case OFFICIAL_CALL_JUMP_BALL: EvtGameAllOfficialsHandle(call_kind); return;
        case OFFICIAL_CALL_FREE_THROWS: Officials_SetUpFreeThrows(); return;
        case OFFICIAL_CALL_SHOOTING_FOUL: {
            AI_OFFICIAL* nearest = EvtGameNearestOfficial(call_kind, 0);
            AI_OFFICIAL* pair = EvtGamePairOfficial();
            if (nearest) nearest->HandleCall(call_kind);
            if (pair && pair != nearest) pair->HandleCall(call_kind);
            return;
        }
        case OFFICIAL_CALL_FIVE_SECONDS:
            for (AI_OFFICIAL* official = Officials_GetFirst(); official; official = EvtGameNextOfficial(official)) {
                if (Official_IsOfficiatingInbound(official)) official->HandleCall(call_kind);
            }
            return;
        case OFFICIAL_CALL_LONG_SHOT_CREDITED:
            for (AI_OFFICIAL* official = Officials_GetFirst(); official; official = EvtGameNextOfficial(official)) {
                if (Mvs_GetActorStateType(official) == 57) official->HandleCall(call_kind);
            }
            return;
        case OFFICIAL_CALL_REVIEW:
        case OFFICIAL_CALL_REVIEW_OTHER: EvtGameReviewOfficialHandles(call_kind); return;
        case OFFICIAL_CALL_EJECTION: Officials_FindNearestToBall(call_kind, 1); return;
        default: Officials_FindNearestToBall(call_kind, 0); return;
    }
}

void Officials_SetUpFreeThrows() {
    g_game_event_record.call_kind = OFFICIAL_CALL_FREE_THROWS;
    for (AI_OFFICIAL* official = Officials_GetFirst(); official; official = EvtGameNextOfficial(official)) {
        const bool on_shooting_half = EvtGameIsOnShootingHalf(official);
        const bool officiating = Official_IsOfficiatingFreeThrows(official);
        if (on_shooting_half && !officiating) Official_PushOfficiateFreeThrows(official);
        if (!on_shooting_half && officiating) Official_EndOfficiateFreeThrows(official);
    }
}

// ---- Standard steps --------------------------------------------------------

void EvtGame_Log(const char* event_name, int32_t line) {
    // The AI call trace keeps every event in order, so lockstep peers and
    // replays can compare the whistles they saw.
    AiTrace_Record(event_name);
    KZLOG* log = KZLog_GetGeneral();
    if (!log || !log->enabled) return;
    const string_crc name = KZString_CrcNarrow(event_name, 256);
    KZLog_WriteEvent(log, name, line, KZFormatArgs(name));
}

void EvtGame_Whistle() { Sfx_PlayWhistle(); }

void EvtGame_StopClock() { GameClock_Stop(); }

void EvtGame_SetUpInbound(AI_TEAM* team, int32_t spot_kind, int32_t side) { Team_SetUpInbound(team, spot_kind, side); }

void EvtGame_ScheduleRestart(GAME_EVENT_RESTART pair, AI_QBL_ACTOR* first, AI_QBL_ACTOR* second, float delay) {
    const AI_BALL* ball = AI_GetGameBall();
    GAMEFLOW_RESTART_RECORD record{};
    record.first_actor = first;
    record.second_actor = second;
    record.earliest_resume = GameEvents_Now() + delay;
    record.whistle_pending = 1;
    record.continuation = (ball && ball->state == AIBALL_STATE_SHOT) || pair == GAME_EVENT_RESTART_FREE_THROWS;
    GameFlow_ScheduleRestart(EvtGameRestartCondition(pair), EvtGameRestartAction(pair), &record);
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
}

void EvtGame_WhistleFace(AI_QBL_ACTOR* actor) {
    if (!actor || Mvs_IsInShotState(actor)) return;
    // Which of the annoyed faces shows does not matter to play: a fixed
    // choice keeps lockstep games free of extra random draws.
    Facial_RequestState(actor, 44);
}

void EvtGame_IdleFace(AI_QBL_ACTOR* actor) {
    if (actor) Facial_RequestRandomIdleState(actor);
}

void EvtGame_FouledFace(AI_QBL_ACTOR* victim) {
    if (victim) Facial_RequestState(victim, 43);
}

AI_TEAM* EvtGame_GetOtherTeam(const AI_TEAM* team) {
    if (!team) return nullptr;
    if (team->opponent) return team->opponent;
    return AI_GetTeam(0) == team ? AI_GetTeam(1) : AI_GetTeam(0);
}

void EvtGame_TeamReactions(AI_QBL_ACTOR* actor) {
    if (!actor || !actor->team) return;
    Team_RequestReaction(actor->team, 14);
    Team_RequestReaction(EvtGame_GetOtherTeam(actor->team), 13);
}

void EvtGame_CoachReaction(AI_TEAM* team, int32_t reaction) {
    if (team) Coach_RequestSidelineReaction(team, reaction);
}
