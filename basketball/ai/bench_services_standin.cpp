// The least of the team AI, season, career, animation and later behaviour
// updates around the bench: settable bench moods (1), stakes (0), career
// player (none), temperaments (5), unseated times (long) and baskets (none);
// the seat line point a plain step in front of the seat; every one-shot
// ready; the scorer's-table stand-up recorded.
#include <cmath>
#include <map>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bench_services.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "common/ai/ai_calltrace.h"

namespace {
std::map<const AI_TEAM*, int32_t>& BenchServiceMoods() {
    static std::map<const AI_TEAM*, int32_t> moods;
    return moods;
}
std::map<const AI_QBL_ACTOR*, int32_t>& BenchServiceTemperaments() {
    static std::map<const AI_QBL_ACTOR*, int32_t> values;
    return values;
}
std::map<const AI_QBL_ACTOR*, float>& BenchServiceUnseated() {
    static std::map<const AI_QBL_ACTOR*, float> values;
    return values;
}
std::map<const AI_QBL_ACTOR*, float>& BenchServiceBaskets() {
    static std::map<const AI_QBL_ACTOR*, float> values;
    return values;
}
int32_t bench_service_stakes = 0;
AI_QBL_ACTOR* bench_service_career_player = nullptr;
}  // namespace

int32_t Team_GetBenchMood(const AI_TEAM* team) {
    if (!team) return 1;
    const auto found = BenchServiceMoods().find(team);
    return found == BenchServiceMoods().end() ? 1 : found->second;
}
void Team_SetBenchMood(const AI_TEAM* team, int32_t mood) { BenchServiceMoods()[team] = mood; }

KZVECTOR4 AI_GetBenchLinePoint(AI_QBL_ACTOR* actor, const KZVECTOR4& seat, int32_t kind) {
    const float radius = actor->collision ? actor->collision->radius : COL_PLAYER_RADIUS;
    const float step = kind == 2 ? radius + actor->body_scales[0] * actor->body_scales[5] * 106.68f : radius + 60.96f;
    const float toward_court = seat.x >= 0.0f ? -1.0f : 1.0f;
    return KZVECTOR4{seat.x + toward_court * step, 0.0f, seat.z, 1.0f};
}

int32_t Season_GetGameStakesLevel() { return bench_service_stakes; }
void Season_SetGameStakesLevel(int32_t level) { bench_service_stakes = level; }
AI_QBL_ACTOR* Career_GetPlayerActor() { return bench_service_career_player; }
void Career_SetPlayerActor(AI_QBL_ACTOR* actor) { bench_service_career_player = actor; }

bool Bench_IsOneShotReady(AI_QBL_ACTOR* actor, int32_t code) {
    (void)actor;
    (void)code;
    return true;
}

void Bench_StandUpForScorerTable(AI_QBL_ACTOR* actor, int32_t argument) {
    AiTrace_Record("Bench_StandUpForScorerTable", actor ? static_cast<float>(actor->actor_id) : -1.0f,
                   static_cast<float>(argument));
}

bool Mvs_IsInBenchMultiOneShot(AI_QBL_ACTOR* actor) {
    (void)actor;
    return false;
}

int32_t Coach_GetTemperament(AI_QBL_ACTOR* coach) {
    const auto found = BenchServiceTemperaments().find(coach);
    return found == BenchServiceTemperaments().end() ? 5 : found->second;
}
void Coach_SetTemperament(AI_QBL_ACTOR* coach, int32_t value) { BenchServiceTemperaments()[coach] = value; }

float Mvs_GetUnseatedTime(AI_QBL_ACTOR* actor) {
    const auto found = BenchServiceUnseated().find(actor);
    return found == BenchServiceUnseated().end() ? 1.0e9f : found->second;
}
void Mvs_SetUnseatedTime(AI_QBL_ACTOR* actor, float seconds) { BenchServiceUnseated()[actor] = seconds; }

float Mvs_GetQuickSubTarget(AI_QBL_ACTOR* actor, KZVECTOR4* target, int32_t leader) {
    (void)leader;
    *target = actor->position;
    return 0.0f;
}

float History_GetActorBasketAge(AI_QBL_ACTOR* actor) {
    const auto found = BenchServiceBaskets().find(actor);
    return found == BenchServiceBaskets().end() ? -1.0f : found->second;
}
void History_SetActorBasketAge(AI_QBL_ACTOR* actor, float age) {
    if (age < 0.0f)
        BenchServiceBaskets().erase(actor);
    else
        BenchServiceBaskets()[actor] = age;
}

bool AI_IsEjectionHoldActive() { return false; }

int32_t Mvs_StartQuickSubStart(AI_QBL_ACTOR* actor, float delay, int32_t flag) {
    AiTrace_Record("Mvs_StartQuickSubStart", delay, static_cast<float>(flag));
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    const int32_t posture = motion ? motion->motion_mode_type : 0;
    return posture == 7 || posture == 8 ? 0 : 1;
}

int32_t Mvs_StartCoachOneShot(AI_QBL_ACTOR* coach, int32_t code) {
    AiTrace_Record("Mvs_StartCoachOneShot", coach ? static_cast<float>(coach->actor_id) : -1.0f,
                   static_cast<float>(code));
    return 1;
}
bool Mvs_IsCoachOneShotRunning(AI_QBL_ACTOR* coach, int32_t code) {
    (void)coach;
    (void)code;
    return false;
}

int32_t Mvs_GetCelebrationChoice(AI_QBL_ACTOR* actor) {
    (void)actor;
    return 0;
}

bool Arena_GetLockerRoomWaypoint(int32_t side, int32_t index, KZVECTOR4* point) {
    (void)side;
    (void)index;
    (void)point;
    return false;
}

bool GameRules_IsFreeToLeave(AI_QBL_ACTOR* actor) {
    (void)actor;
    return true;
}
