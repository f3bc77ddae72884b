#include "basketball/ai/bhv_actor_queries.h"

#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/math/kzmath.h"

namespace {

constexpr int32_t kQueryUserSlots = 10;
float g_query_assist_cones[kQueryUserSlots] = {};

bool QueryStackHas(const AI_QBL_ACTOR* actor, BHV_PREDICATE predicate) {
    return static_cast<bool>(Bhv_FindActorBehaviour(actor, predicate));
}

float QueryClamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

// Whether two 16-bit headings lie less than a quarter turn apart.
bool QueryWithinQuarterTurn(uint32_t a, uint32_t b) {
    const int16_t difference = static_cast<int16_t>(static_cast<uint16_t>(a - b));
    return std::abs(static_cast<int32_t>(difference)) < 0x4000;
}

}  // namespace

bool Court_IsActorInBounds(const AI_QBL_ACTOR* actor, float margin) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return std::fabs(actor->position.x) <= court->HalfWidth + margin &&
           std::fabs(actor->position.z) <= court->HalfLength + margin;
}

KZVECTOR4 Math_AngleToScaledVector(int32_t angle, float length) {
    float cosine = 0.0f;
    const float sine = KZMath_SinCosQuarterTurns(static_cast<float>(angle) * (1.0f / 16384.0f), &cosine);
    return KZVECTOR4{sine * length, 0.0f, cosine * length, 0.0f};
}

bool Mvs_IsInPostUpOffenseState(const AI_QBL_ACTOR* actor) { return Mvs_GetActorStateType(actor) == 34; }

float GameClock_GetShotClockOrLength() {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (GameClock_IsShotClockOn() && flow) return static_cast<float>(flow->shot_clock.time);
    return GameClock_GetShotClockLength();
}

AI_PLAYER* AiTeam_FindPlayerByPositionSlot(const AI_TEAM* team, int32_t position_slot) {
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate)
        if (player->position_slot == position_slot) return player;
    return nullptr;
}

bool Bhv_IsPickingUpBall(const AI_QBL_ACTOR* actor) {
    return Bhv_IsActorTopBehaviour(actor, Bhv_IsClassId<KZStringCrcConst("BHV_PICKUPBALL")>);
}

bool Bhv_HasFreeThrowShooter(const AI_QBL_ACTOR* actor) {
    return QueryStackHas(actor, Bhv_IsClassId<KZStringCrcConst("BHV_FTSHOOTER")>);
}

bool Bhv_HasFreeThrowLane(const AI_QBL_ACTOR* actor) {
    return QueryStackHas(actor, Bhv_IsClassId<KZStringCrcConst("BHV_FTLANE")>);
}

bool Bhv_HasFreeThrowWatchBehind(const AI_QBL_ACTOR* actor) {
    return QueryStackHas(actor, Bhv_IsClassId<KZStringCrcConst("BHV_FTWATCHBEHIND")>);
}

bool Bhv_HasFreeThrowPracticeGopher(const AI_QBL_ACTOR* actor) {
    return QueryStackHas(actor, Bhv_IsClassId<KZStringCrcConst("BHV_FTPRACTICEGOPHER")>);
}

float UserSettings_GetAssistCone(int32_t user_slot) {
    const int32_t slot = user_slot < 0 ? 0 : user_slot;
    return slot < kQueryUserSlots ? g_query_assist_cones[slot] : 0.0f;
}

void UserSettings_SetAssistCone(int32_t user_slot, float setting) {
    if (user_slot >= 0 && user_slot < kQueryUserSlots) g_query_assist_cones[user_slot] = setting;
}

float Con_GetAssistConeDegreesForSetting(float setting, float squared_distance) {
    if (setting <= 0.2f) return 0.0f;
    const float c = QueryClamp((setting - 0.2f) * 1.25f, 0.0f, 1.0f);
    constexpr float kNear = 121.92f * 121.92f;
    constexpr float kMiddle = 213.36f * 213.36f;
    constexpr float kFar = 304.8f * 304.8f;
    float a = 0.0f;
    float b = 0.0f;
    if (squared_distance < kMiddle) {
        const float f1 = (squared_distance - kNear) / (kMiddle - kNear);
        a = QueryClamp(60.0f - 15.0f * f1, 45.0f, 60.0f);
        b = QueryClamp(120.0f - 30.0f * f1, 90.0f, 120.0f);
    } else {
        const float f2 = (squared_distance - kMiddle) / (kFar - kMiddle);
        a = QueryClamp(45.0f - 15.0f * f2, 30.0f, 45.0f);
        b = QueryClamp(90.0f - 30.0f * f2, 60.0f, 90.0f);
    }
    return (1.0f - c) * a + c * b;
}

float Con_GetAssistConeDegrees(int32_t user_slot, float squared_distance) {
    return Con_GetAssistConeDegreesForSetting(UserSettings_GetAssistCone(user_slot), squared_distance);
}

void Bhv_StopAIDrivenActor(AI_QBL_ACTOR* actor) {
    CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!controller || Bhv_IsUserDriven(actor)) return;
    AI_PLAYER* player = actor->AsPlayer();
    const uint32_t direction = controller->input.stickDirection & 0xFFFFu;
    const int32_t attack = AI_GetActorAttackDirection(actor);
    const uint32_t toward_attacked_end = attack > 0 ? 0u : 0x8000u;
    const bool carrying_upcourt = player && GameType_GetGameState() == 10 && AI_GetActorBall(actor) &&
                                  QueryWithinQuarterTurn(direction, toward_attacked_end);
    if (!carrying_upcourt) {
        controller->input.stickSpeed = 0.0f;
        return;
    }
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float d = court->HalfWidth - std::fabs(actor->position.x);
    const float e = court->HalfLength - std::fabs(actor->position.z);
    constexpr float kQueryLineRoom = 304.8f;
    if (d > kQueryLineRoom && e > kQueryLineRoom) return;
    if (d <= kQueryLineRoom && e <= kQueryLineRoom) {
        controller->input.stickSpeed = 0.0f;
        return;
    }
    const uint32_t outward = d < e ? (actor->position.x > 0.0f ? 0x4000u : 0xC000u)
                                   : (actor->position.z > 0.0f ? 0u : 0x8000u);
    if (QueryWithinQuarterTurn(direction, outward)) controller->input.stickSpeed = 0.0f;
}
