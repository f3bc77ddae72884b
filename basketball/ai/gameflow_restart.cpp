#include "basketball/ai/gameflow_restart.h"

#include <cmath>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_court_placement.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/gameflow_restart_services.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr float kRestartReactionDelays[13] = {0.1f, 0.2f, 0.35f, 0.1f, 0.25f, 0.15f, 0.05f,
                                              0.2f, 0.5f, 0.075f, 0.25f, 0.3f, 0.15f};
int32_t g_restart_delay_index = 0;
constexpr float kRestartUserDefenderDelay = 0.3f;
constexpr uint32_t kRestartCommandHold = 0x40u;
constexpr uint32_t kRestartStoppageCommandFlag = 16u;
constexpr uint32_t kRestartStoppageMotionFlag = 0x2000u;
constexpr int32_t kRestartOfficialCallType = 57;
constexpr int32_t kRestartOfficialSubCallType = 58;
constexpr int32_t kRestartFreePracticeMode = 4;

// A lane slot's floor point before the shooter's direction is applied and
// whether its player faces the basket (else across the lane).
struct FREE_THROW_LANE_SLOT {
    float x, z;
    bool toward_basket;
};
constexpr FREE_THROW_LANE_SLOT kFreeThrowLaneSlots[FREE_THROW_LANE_SLOTS] = {
    {0.0f, 841.756f, true},
    {252.984f + 36.576f, 1139.952f, false},
    {-252.984f - 36.576f, 1139.952f, false},
    {213.36f, 396.24f, true},
    {-213.36f, 426.72f, true},
    {243.84f + 36.576f, 1252.728f, false},
    {-243.84f - 36.576f, 1252.728f, false},
    {-243.84f - 36.576f, 1045.464f, false},
    {335.28f, 579.12f, true},
    {-487.68f, 670.56f, true},
};
// The slots each side takes in turn: the defence holds the lane, the
// shooter's team-mates the perimeter.
constexpr int32_t kFreeThrowDefenseSlots[] = {1, 2, 5, 6, 7};
constexpr int32_t kFreeThrowOffenseSlots[] = {3, 4, 8, 9};

const AI_QBL_ACTOR* g_lane_slot_actors[FREE_THROW_LANE_SLOTS] = {};
bool g_stoppage_phase = false;

int32_t RestartShooterDirection() {
    const FREE_THROW_TRIP* trip = FreeThrowTrip_Get();
    AI_QBL_ACTOR* shooter = trip ? trip->shooter : nullptr;
    return shooter && shooter->team ? (AiTeam_GetAttackDirection(shooter->team) < 0 ? -1 : 1) : 1;
}

int32_t RestartStateType(AI_QBL_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateType() : 0;
}

bool RestartIsShooter(const AI_QBL_ACTOR* actor) {
    const FREE_THROW_TRIP* trip = FreeThrowTrip_Get();
    return trip && trip->shooter == actor;
}

// The lane slot of the slot choice: the shooter 0, his team-mates the
// perimeter, the defence the lane, each the next free one.
int32_t RestartChooseLaneSlot(AI_QBL_ACTOR* actor) {
    const int32_t held = FreeThrow_GetActorLaneSlot(actor);
    if (held >= 0) return held;
    if (RestartIsShooter(actor)) return 0;
    const FREE_THROW_TRIP* trip = FreeThrowTrip_Get();
    const bool team_mate = trip && trip->shooter && trip->shooter->team == actor->team;
    const int32_t* slots = team_mate ? kFreeThrowOffenseSlots : kFreeThrowDefenseSlots;
    const int32_t count = team_mate ? 4 : 5;
    for (int32_t i = 0; i < count; ++i)
        if (!g_lane_slot_actors[slots[i]]) return slots[i];
    return -1;
}

bool RestartIsFreePractice() {
    if (GameMode_GetSetupMode() != kRestartFreePracticeMode) return false;
    const uint32_t sub_mode = GameMode_GetSubMode();
    return sub_mode != 2 && sub_mode != 3 && sub_mode != 5;
}

void RestartEmptyHandler() {}

void RestartFreePracticeFrame() {
    const int32_t state = GameType_GetGameState();
    if (state == GAMEFLOW_STATE_FREE_THROWS) {
        if (Team_ApplyPendingLineupChanges()) GameFlow_RestartFreeThrowPractice();
        GameFlow_UpdateDefensiveMatchups();
        Coach_UpdateFrameStep();
        return;
    }
    if (state == GAMEFLOW_STATE_DEAD_BALL) {
        // A dead ball in free practice goes live at once, without an inbound.
        GameType_SetGameState(GAMEFLOW_STATE_LIVE);
        GameFlow_EndStoppageMarks();
    }
    Team_ApplyPendingLineupChanges();
    if (GameMode_GetSubMode() == 1) GameFlow_StartFreeStylePractice();
    GameFlow_UpdateDefensiveMatchups();
    Coach_UpdateFrameStep();
}

}  // namespace

GAMEFLOW_STATE_HANDLER GameFlow_GetStateHandler(int32_t state) {
    static const GAMEFLOW_STATE_HANDLER kHandlers[GAMEFLOW_STATE_COUNT] = {
        &RestartEmptyHandler,      nullptr, nullptr, &RestartEmptyHandler, nullptr, nullptr, nullptr,
        &GameFlow_UpdateJumpBall,  &GameFlow_UpdateInboundWait, nullptr, &GameFlow_UpdateLivePlay,
        &GameFlow_UpdateState11,   nullptr, nullptr, &GameFlow_UpdateFreeThrows, nullptr,
        &GameFlow_UpdateInjuryStoppage, &GameFlow_UpdateTimeout, &GameFlow_UpdateDeadBall, nullptr,
        nullptr,                   nullptr, nullptr};
    return state >= 0 && state < GAMEFLOW_STATE_COUNT ? kHandlers[state] : nullptr;
}

void GameFlow_UpdateFrame(float dt) {
    if (GameFlow_IsOffenseAiOff()) return;
    if (RestartIsFreePractice()) {
        RestartFreePracticeFrame();
        return;
    }
    TeamAi_DecideTimeout();
    Substitution_UpdateFrame(dt);
    if (GAMEFLOW_STATE_HANDLER handler = GameFlow_GetStateHandler(GameType_GetGameState())) handler();
    Coach_UpdateFrameStep();
}

void Bhv_UpdateGameStateBehaviours(float step) {
    // Recorded so that the order of the world's frame steps stays checkable.
    AiTrace_Record("Bhv_UpdateGameStateBehaviours", step);
    GameFlow_UpdateFrame(step);
}

void GameFlow_UpdateInboundWait() {
    AI_TEAM* offense = AI_GetOffenseTeam();
    AI_TEAM* defense = offense ? offense->opponent : nullptr;
    AI_QBL_ACTOR* inbounder = AI_GetInbounder();
    if (GameFlow_IsDefenseRestartOn() && defense) {
        AI_ACTOR_ITERATOR it{};
        for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next())
            if (actor->AsPlayer() && actor->team == defense && actor != inbounder) Bhv_RestartDefence(actor, 0);
    }
    // The restart waits while an official makes his call.
    bool official_calling = false;
    AI_ACTOR_ITERATOR officials{};
    for (AI_QBL_ACTOR* actor = officials.First(); actor; actor = officials.Next()) {
        if (!actor->AsOfficial()) continue;
        const int32_t type = RestartStateType(actor);
        official_calling |= type == kRestartOfficialCallType || type == kRestartOfficialSubCallType;
    }
    if (official_calling || (GameType_GetGameState() != GAMEFLOW_STATE_TIMEOUT && !Substitution_IsWindowClosed())) {
        Official_RunRestartStep();
        return;
    }
    GameFlow_EndStoppageMarks();
    GameFlow_ReleaseRestart(offense, defense);
}

void GameFlow_EndStoppageMarks() {
    g_stoppage_phase = false;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        if (actor->controller) actor->controller->input.inputFlags &= ~kRestartStoppageCommandFlag;
        if (actor->motion_data) actor->motion_data->flags &= ~kRestartStoppageMotionFlag;
    }
}

float Restart_NextReactionDelay() {
    const float delay = kRestartReactionDelays[g_restart_delay_index];
    g_restart_delay_index = (g_restart_delay_index + 1) % 13;
    return delay;
}

void Restart_ResetReactionDelays() { g_restart_delay_index = 0; }

void Bhv_RestartDefence(AI_QBL_ACTOR* actor, int32_t with_delay) {
    AiTrace_Record("Bhv_RestartDefence", static_cast<float>(with_delay));
    if (!actor || !actor->IsActive()) return;
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (Bhv_IsTopBehaviour(stack, Bhv_IsClassId<KZStringCrcConst("BHV_BENCHMOVETOPOINT")>)) return;
    // A defensive top stays as it is; any other is replaced by a new
    // defence, which waits its reaction delay first.
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(stack);
    const bool top_stays = top && (top->flags & BHV_FLAG_DEFENSIVE);
    Bhv_PushDefense(actor);
    if (with_delay && !top_stays) {
        float delay = kRestartUserDefenderDelay;
        if (actor != GameFlow_GetDesignatedUserDefender()) {
            const bool fast = actor->motion_data && actor->motion_data->speed_class > 3;
            delay = Restart_NextReactionDelay() * (fast ? 1.5f : 2.0f);
        }
        Bhv_PushDefenseWaitTime(actor, delay);
    }
    if (GameType_GetGameState() == GAMEFLOW_STATE_INBOUND_WAIT && !top_stays && actor->controller) {
        actor->controller->input.inputFlags |= kRestartCommandHold;
        actor->controller->input.stickSpeed = 0.0f;
        actor->controller->input.request = 0;
    }
}

void FreeThrow_GetLaneSlotSpot(AI_QBL_ACTOR* actor, int32_t slot, KZVECTOR4* spot, uint32_t* facing) {
    if (slot < 0 || slot >= FREE_THROW_LANE_SLOTS) return;
    const FREE_THROW_LANE_SLOT& lane = kFreeThrowLaneSlots[slot];
    const float basket = CourtGeometry_Get()->BasketZ;
    float z = lane.z;
    uint32_t heading = 0;
    if (slot == 0) {
        z += FreeThrow_GetShooterSetupOffset(actor);
    } else {
        heading = lane.toward_basket ? AI_HeadingOf(-lane.x, basket - z) : AI_HeadingOf(-lane.x, 0.0f);
    }
    const int32_t direction = RestartShooterDirection();
    *spot = {lane.x * static_cast<float>(direction), 0.0f, z * static_cast<float>(direction), 1.0f};
    *facing = (direction < 0 ? heading + 0x8000u : heading) & 0xffffu;
}

void FreeThrow_PlaceInLaneSlot(AI_QBL_ACTOR* actor, int32_t slot) {
    KZVECTOR4 spot{};
    uint32_t facing = 0;
    FreeThrow_GetLaneSlotSpot(actor, slot, &spot, &facing);
    if (slot == 0)
        Bhv_PushShooterGetToPosition(actor);
    else
        FreeThrow_StartLaneStance(actor, slot);
    AI_WarpActorTo(actor, spot.x, spot.z);
    Mvs_SetActorDirection(actor, facing);
}

void FreeThrow_PlaceOrLocateOnLane(AI_QBL_ACTOR* actor, int32_t compute_only, KZVECTOR4* spot, uint32_t* facing) {
    if (!actor) return;
    if (GameFlow_GetFreeThrowKind() != FREE_THROW_KIND_SHOOTER_ONLY || RestartIsShooter(actor)) {
        const int32_t slot = RestartChooseLaneSlot(actor);
        if (slot < 0) return;
        if (compute_only) {
            FreeThrow_GetLaneSlotSpot(actor, slot, spot, facing);
            return;
        }
        g_lane_slot_actors[slot] = actor;
        FreeThrow_PlaceInLaneSlot(actor, slot);
        return;
    }
    // Off the lane: his standing spot, facing the attacked basket.
    const KZVECTOR4 standing = FreeThrow_GetStandingSpot(actor);
    AI_TEAM* offense = AI_GetOffenseTeam();
    const float s = offense && AiTeam_GetAttackDirection(offense) < 0 ? -1.0f : 1.0f;
    const uint32_t heading =
        AI_HeadingOf(-standing.x, s * CourtGeometry_Get()->BasketZ - standing.z) & 0xffffu;
    if (compute_only) {
        *spot = standing;
        *facing = heading;
        return;
    }
    AI_WarpActorTo(actor, standing.x, standing.z);
    Mvs_SetActorDirection(actor, heading);
}

void FreeThrow_PlaceOnLane(AI_QBL_ACTOR* actor) { FreeThrow_PlaceOrLocateOnLane(actor, 0, nullptr, nullptr); }

int32_t FreeThrow_GetActorLaneSlot(const AI_QBL_ACTOR* actor) {
    for (int32_t slot = 0; slot < FREE_THROW_LANE_SLOTS; ++slot)
        if (g_lane_slot_actors[slot] == actor) return slot;
    return -1;
}

void FreeThrow_ResetLaneSlots() {
    for (const AI_QBL_ACTOR*& held : g_lane_slot_actors) held = nullptr;
}
