#include "basketball/ai/game_situation.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/inbound_setup.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

struct GAME_SITUATION_VALUES {
    AI_QBL_ACTOR* inbound[GAMEFLOW_INBOUND_SLOTS] = {};
    AI_QBL_ACTOR* designated = nullptr;
    AI_QBL_ACTOR* second_designated = nullptr;
    int32_t side_flag = 0;
    int32_t side_request = 0;
    int32_t counter = 0;
    int32_t phase_value = 0;
    TRANSITION_ENTRY transition[TRANSITION_ENTRIES] = {};
    KZVECTOR4 play_area[2] = {{-9999.0f, 0.0f, -9999.0f, 1.0f}, {9999.0f, 0.0f, 9999.0f, 1.0f}};
    int32_t lanes[7] = {};
};

GAME_SITUATION_VALUES g_game_situation;

const TRANSITION_ENTRY& SituationSlotEntry(const AI_QBL_ACTOR* actor) {
    const AI_PLAYER* player = actor ? const_cast<AI_QBL_ACTOR*>(actor)->AsPlayer() : nullptr;
    return g_game_situation.transition[Coach_GetSlotEntry(player ? player->position_slot : 0)];
}

int32_t SituationSlotIndex(const AI_QBL_ACTOR* actor) {
    const AI_PLAYER* player = actor ? const_cast<AI_QBL_ACTOR*>(actor)->AsPlayer() : nullptr;
    return Coach_GetSlotEntry(player ? player->position_slot : 0);
}

float SituationShotClockLeft() {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    return flow ? static_cast<float>(flow->shot_clock.time) : GameClock_GetShotClockLength();
}

}  // namespace

// Slot 0 is the inbound record's inbounder: the inbound chooser fills it and
// every reader of the inbounder sees the same player.
AI_QBL_ACTOR* AI_GetInbounder() {
    return GameType_GetGameState() == 10 ? nullptr : Inbound_GetRecord()->participants[INBOUND_INBOUNDER];
}

AI_QBL_ACTOR* AI_GetInboundActor(int32_t index) {
    if (index == 0) return Inbound_GetRecord()->participants[INBOUND_INBOUNDER];
    return index > 0 && index < GAMEFLOW_INBOUND_SLOTS ? g_game_situation.inbound[index] : nullptr;
}

void AI_SetInboundActor(int32_t index, AI_QBL_ACTOR* actor) {
    if (index == 0) Inbound_GetRecord()->participants[INBOUND_INBOUNDER] = actor ? actor->AsPlayer() : nullptr;
    if (index > 0 && index < GAMEFLOW_INBOUND_SLOTS) g_game_situation.inbound[index] = actor;
}

void AI_ReplaceInboundActor(const AI_QBL_ACTOR* old_actor, AI_QBL_ACTOR* new_actor) {
    for (AI_QBL_ACTOR*& slot : g_game_situation.inbound)
        if (slot == old_actor) slot = new_actor;
    for (AI_PLAYER*& participant : Inbound_GetRecord()->participants)
        if (participant && participant == old_actor) participant = new_actor ? new_actor->AsPlayer() : nullptr;
    if (g_game_situation.designated == old_actor) g_game_situation.designated = new_actor;
    if (g_game_situation.second_designated == old_actor) g_game_situation.second_designated = new_actor;
}

void GameFlow_SetDesignatedActor(AI_QBL_ACTOR* actor) { g_game_situation.designated = actor; }
AI_QBL_ACTOR* GameFlow_GetDesignatedActor() { return g_game_situation.designated; }
void GameFlow_SetSecondDesignatedActor(AI_QBL_ACTOR* actor) { g_game_situation.second_designated = actor; }
AI_QBL_ACTOR* GameFlow_GetSecondDesignatedActor() { return g_game_situation.second_designated; }
void GameFlow_SetSideFlag(int32_t value) { g_game_situation.side_flag = value; }
bool GameFlow_IsSideFlagClear() { return g_game_situation.side_flag == 0; }
void GameFlow_SetSideRequest(int32_t value) { g_game_situation.side_request = value; }
int32_t GameFlow_GetSideRequest() { return g_game_situation.side_request; }
int32_t GameFlow_GetCounter() { return g_game_situation.counter; }
void GameFlow_ResetCounter() { g_game_situation.counter = 0; }
void GameFlow_SetPhaseValue(int32_t value) { g_game_situation.phase_value = value; }
int32_t GameFlow_GetPhaseValue() { return g_game_situation.phase_value; }
void GameSituation_Reset() {
    g_game_situation = GAME_SITUATION_VALUES{};
    Inbound_ClearRecord();
}

float GameClock_PossessionTimeLeftFor(bool shot_clock_on, float period_left, float shot_clock, float shot_length) {
    if (shot_clock_on) return std::fmin(period_left, shot_clock);
    return period_left < shot_length ? period_left : 10.0f;
}

float GameClock_GetPossessionTimeLeft() {
    return GameClock_PossessionTimeLeftFor(GameClock_IsShotClockOn(), GameClock_GetPeriodTimeLeft(),
                                           SituationShotClockLeft(), GameClock_GetShotClockLength());
}

AI_PLAYER* AI_GetGameBallHoldingPlayer() {
    const AI_BALL* ball = AI_GetGameBall();
    if (!ball) return nullptr;
    AI_ACTOR* in_hands = ball->owner ? ball->owner : ball->holder;
    AI_QBL_ACTOR* holder = in_hands ? in_hands->AsQblActor() : nullptr;
    return holder ? holder->AsPlayer() : nullptr;
}

AI_PLAYER* AI_GetBallPossessorPlayer() {
    if (Game_IsDunkContest()) return nullptr;
    AI_BALL* ball = AI_GetGameBall();
    if (!ball) return nullptr;
    if (AI_PLAYER* handler = AI_GetGameBallHoldingPlayer()) return handler;
    if (ball->state != AIBALL_STATE_PASS) return nullptr;
    AI_QBL_ACTOR* target = Ball_GetPassReceiver();
    AI_QBL_ACTOR* last = ball->previous_holder ? ball->previous_holder->AsQblActor() : nullptr;
    if (!target || !last || !target->AsPlayer() || !last->AsPlayer() || target->team != last->team) return nullptr;
    return target->AsPlayer();
}

int32_t AI_CountPlayersNearerThan(const AI_TEAM* team, float squared_distance) {
    int32_t count = 0;
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate)
        if (AI_GetDistanceSquaredToAttackedBasket(player) < squared_distance) ++count;
    return count;
}

AI_PLAYER* AI_PickRandomTeamPlayer(const AI_TEAM* team) {
    AI_PLAYER* chosen = nullptr;
    int32_t seen = 0;
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate) {
        ++seen;
        const float draw = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
        if (draw * static_cast<float>(seen) < 1.0f) chosen = player;
    }
    return chosen ? chosen : (team ? team->player_lists[0] : nullptr);
}

bool AI_IsAnyActorUserDriven(const AI_TEAM* team) {
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate)
        if (player->controller && player->controller->slot != -1) return true;
    return false;
}

int32_t TeamAi_ClockScaledValueFor(float time_left) {
    float value = 0.0f;
    if (time_left <= 5.0f) {
        value = 10.0f;
    } else if (time_left <= 120.0f) {
        value = 10.0f + (time_left - 5.0f) * (23.0f - 10.0f) / (120.0f - 5.0f);
    } else if (time_left <= 600.0f) {
        value = 23.0f + (time_left - 120.0f) * (30.0f - 23.0f) / (600.0f - 120.0f);
    } else {
        value = 30.0f;
    }
    return static_cast<int32_t>(std::lround(value));
}

int32_t TeamAi_GetClockScaledValue() { return TeamAi_ClockScaledValueFor(GameClock_GetRegulationTimeLeft()); }

bool AI_IsLateDeficitSituation(const AI_TEAM* team) {
    const COACH_TEAM_RECORD* own = Coach_GetTeamRecord(team);
    const COACH_TEAM_RECORD* other = team ? Coach_GetTeamRecord(team->opponent) : nullptr;
    if (!own || !other) return false;
    const float length = GameClock_GetPeriodLength();
    const float f = length > 0.0f ? GameClock_GetPeriodTimeLeft() / length : 0.0f;
    if (f < 0.2f || f > 0.8f) return false;
    if (own->play_time < 150.0f || other->play_time < 150.0f) return false;
    return GameStats_GetScoreMargin(team->away ? 1 : 0) <= -10;
}

TRANSITION_ENTRY* Transition_GetEntries() { return g_game_situation.transition; }
int32_t* Transition_GetLaneTable() { return g_game_situation.lanes; }

bool Transition_IsSlotInLane(const AI_QBL_ACTOR* actor) {
    const int32_t lane = g_game_situation.lanes[SituationSlotIndex(actor)];
    return lane == 1 || lane == 2;
}

int32_t Transition_GetSlotValueX(const AI_QBL_ACTOR* actor) { return SituationSlotEntry(actor).words[1]; }
int32_t Transition_GetSlotValueY(const AI_QBL_ACTOR* actor) { return SituationSlotEntry(actor).words[2]; }

int32_t Transition_FindFirstRole2() {
    for (int32_t i = 0; i < 5; ++i)
        if (g_game_situation.transition[i].words[0] == 2) return i + 1;
    return 0;
}

bool Transition_IsSlotRole12(const AI_QBL_ACTOR* actor) {
    const int32_t role = SituationSlotEntry(actor).words[0];
    return role == 1 || role == 2;
}

int32_t Transition_GetPlanKind() { return g_game_situation.transition[5].words[1]; }

bool Transition_IsSlotWaiting(const AI_QBL_ACTOR* actor) {
    const TRANSITION_ENTRY& entry = SituationSlotEntry(actor);
    return entry.words[2] == 1 && entry.words[3] < g_game_situation.transition[7].words[0];
}

int32_t Transition_GetModeForOffense1() {
    const COACH_TEAM_RECORD* record = Coach_GetTeamRecord(AI_GetOffenseTeam());
    return record && record->possession_word == 1 ? g_game_situation.transition[5].words[0] : 0;
}

void Transition_Clear() {
    for (TRANSITION_ENTRY& entry : g_game_situation.transition) entry = TRANSITION_ENTRY{};
}

void Transition_ClearInInbound() {
    if (GameType_GetGameState() != 10) return;
    Transition_Clear();
    for (int32_t& lane : g_game_situation.lanes) lane = 0;
}

float Bhv_GetAcceleratedSpeed(AI_QBL_ACTOR* actor, float current, float wanted, float minimum, float maximum) {
    if (Bhv_IsUserDriven(actor)) return wanted;
    if (wanted <= current) return wanted;
    static constexpr float kFreeThrowRates[6] = {0.30f, 0.35f, 0.305f, 0.31f, 0.315f, 0.32f};
    static constexpr float kLivePlayRates[6] = {0.5f, 0.5f, 0.505f, 0.51f, 0.515f, 0.52f};
    static constexpr float kOtherRates[6] = {0.5f, 0.5f, 0.55f, 0.6f, 0.65f, 0.7f};
    const AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    int32_t slot = player ? player->position_slot : 0;
    slot = slot < 0 ? 0 : (slot > 5 ? 5 : slot);
    const int32_t game_state = GameType_GetGameState();
    const float* rates = game_state == 14 ? kFreeThrowRates : (game_state == 10 ? kLivePlayRates : kOtherRates);
    const float frame_time = AI_GetWorldClockLastStep();
    return std::fmin(maximum, std::fmax(minimum, current + rates[slot] * frame_time));
}

KZVECTOR4 AI_GetBasketPosition(int32_t direction) {
    return KZVECTOR4{0.0f, 0.0f, static_cast<float>(direction) * CourtGeometry_Get()->BasketZ, 1.0f};
}

void AI_SetPlayArea(float x0, float x1, float z0, float z1) {
    g_game_situation.play_area[0] = KZVECTOR4{x0, 0.0f, z0, 1.0f};
    g_game_situation.play_area[1] = KZVECTOR4{x1, 0.0f, z1, 1.0f};
}

void AI_GetPlayArea(KZVECTOR4* first, KZVECTOR4* second) {
    if (first) *first = g_game_situation.play_area[0];
    if (second) *second = g_game_situation.play_area[1];
}

void AI_ResetPlayAreaToCourt() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    float near_z = -court->PlayAreaHalfZ;
    float far_z = court->PlayAreaHalfZ;
    if (GameType_GetRuleFlag(5)) {
        far_z = 0.0f;
        if (AI_GetOffenseDirection() > 0) {
            near_z = 0.0f;
            far_z = court->HalfLength;
        }
    }
    AI_SetPlayArea(-court->PlayAreaHalfX, court->PlayAreaHalfX, near_z, far_z);
}

bool AI_IsCourtQuiet() {
    for (int32_t side = 0; side < 2; ++side) {
        const AI_TEAM* team = AI_GetTeam(side);
        for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate) {
            const AI_QBL_ACTOR* actor = player;
            const int32_t type = Mvs_GetActorStateType(actor);
            if (Mvs_IsInShotState(actor) || AI_IsTimedFlagActive(actor) || type == 80 || type == 35 || type == 44)
                return false;
        }
    }
    return true;
}

bool AI_IsBallHandlerBusy() {
    const AI_BALL* ball = AI_GetGameBall();
    if (!ball) return false;
    if (AI_PLAYER* holder = AI_GetGameBallHoldingPlayer()) {
        return Bhv_IsActorTopBehaviour(holder, Bhv_IsClassId<KZStringCrcConst("BHV_DRIVELANE")>) ||
               static_cast<bool>(Bhv_FindActorBehaviour(holder, Bhv_IsClassId<KZStringCrcConst("BHV_SHOOT")>));
    }
    return ball->state == AIBALL_STATE_PASS || ball->state == AIBALL_STATE_SHOT;
}

float AiTeam_TransitionChance(bool waiting, float x, int32_t row) {
    static constexpr float kWaiting[8][3] = {{0, 0, 0},          {0, 0, 0},          {0, 0, 0},   {0, 0, 0},
                                             {0.5f, 0.15f, 0},   {0.75f, 0.33f, 0},  {0, 0, 0},   {1, 0.75f, 0.15f}};
    static constexpr float kNormal[8][3] = {{0, 0, 0},    {0, 0, 0},    {0.5f, 0, 0}, {0.75f, 0, 0},
                                            {1, 0.5f, 0}, {1, 0.6f, 0}, {1, 0.6f, 0}, {1, 1, 0.15f}};
    if (row < 0 || row > 7) return 0.0f;
    const float* y = waiting ? kWaiting[row] : kNormal[row];
    if (x <= 0.0f) return y[0];
    if (x >= 1.0f) return y[2];
    if (x <= 0.5f) return y[0] + (y[1] - y[0]) * (x / 0.5f);
    return y[1] + (y[2] - y[1]) * ((x - 0.5f) / 0.5f);
}

bool AiTeam_RollTransitionChance(const AI_TEAM* team, float x, int32_t row) {
    (void)team;
    if (x == 0.0f) return true;
    // The possessor's slot entry says whether the plan has him waiting.
    const bool waiting = Transition_IsSlotWaiting(AI_GetBallPossessorPlayer());
    const float draw = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
    return draw < AiTeam_TransitionChance(waiting, x, row);
}

bool AiTeam_IsTeamPlayAllowed(const AI_TEAM* team) {
    if (!team || GameType_GetRuleFlag(5) || GameType_GetRuleFlag(10)) return false;
    int32_t players = 0;
    for (AI_PLAYER* player = team->player_lists[0]; player; player = player->next_teammate) ++players;
    return players > 1 && !Game_IsDunkContest();
}

float AI_GetDistanceToOwnBasketPlusPenalty(AI_QBL_ACTOR* actor) {
    if (!actor) return 0.0f;
    KZVECTOR4 ahead{};
    AI_PredictActorFloorPosition(&ahead, actor, 0.4f);
    const KZVECTOR4 basket = AI_GetBasketPosition(-AI_GetActorAttackDirection(actor));
    const float dx = basket.x - ahead.x;
    const float dz = basket.z - ahead.z;
    float distance = std::sqrt(dx * dx + dz * dz);
    if (Bhv_IsActorTopBehaviour(actor, Bhv_IsClassId<KZStringCrcConst("BHV_CRASHBOARDS")>)) distance += 914.4f;
    return distance;
}
