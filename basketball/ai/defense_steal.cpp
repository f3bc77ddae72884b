#include "basketball/ai/defense_steal.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/defense_action_services.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/defense_steal_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/pass_services.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/tendency_guarding.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/playerchecks.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr int32_t kStealLiveState = 10;
constexpr int32_t kStealPostUpDefence = 35;
constexpr int32_t kStealLayup = 22;
constexpr int32_t kStealTransitionState = 20;
constexpr int32_t kStealPassStateA = 39;
constexpr int32_t kStealPassStateB = 40;
constexpr int32_t kStealPairState = 52;
constexpr int32_t kStealPostOffence = 34;
constexpr int32_t kStealReachMessage = 12;
constexpr int32_t kStealFoulMessage = 20;
constexpr uint32_t kStealFacingLimit = 12743;  // 70 degrees
constexpr float kStealPressureReach = 182.88f;
constexpr float kStealCloseReach = 152.4f;
constexpr float kStealScreenerReach = 304.8f;
constexpr float kStealDeepDefender = 914.4f;
constexpr float kStealNearBasket = 365.76f;
constexpr float kStealFastDefender = 121.92f;
constexpr float kStealFrontcourtDepth = 152.4f;
constexpr float kStealOneOnOneExtra = 15.24f;
constexpr float kStealReachInDistance = 152.40001f;
constexpr float kStealReachInWait = 7.0f;
constexpr float kStealReachInSpeed = 91.44f;
constexpr float kStealManFast = 300.0f;
constexpr float kStealManQuick = 150.0f;
constexpr float kStealPressureCap = 3.0f;

constexpr float kStealModeFactors[14] = {1, 1, 1, 0.95f, 0.7f, 1, 0.5f, 1, 1, 1, 1, 1, 0.5f, 0.5f};

struct STEAL_CURVE_POINT {
    float distance, factor;
};
constexpr STEAL_CURVE_POINT kStealPostCurve[] = {{0.0f, 3.0f}, {76.2f, 1.0f}, {121.92f, 0.0f}};
constexpr STEAL_CURVE_POINT kStealCurve[] = {{0.0f, 5.0f}, {76.2f, 2.0f}, {121.92f, 0.9f}, {182.88f, 0.0f}};

DEFENSE_STEAL_STATE g_steal_state{};

template <int N>
float StealCurve(const STEAL_CURVE_POINT (&curve)[N], float distance) {
    if (distance <= curve[0].distance) return curve[0].factor;
    for (int i = 1; i < N; ++i)
        if (distance <= curve[i].distance) {
            const float t = (distance - curve[i - 1].distance) / (curve[i].distance - curve[i - 1].distance);
            return curve[i - 1].factor + t * (curve[i].factor - curve[i - 1].factor);
        }
    return curve[N - 1].factor;
}

float StealNow() { return Bhv_GetGameTime(); }
float StealDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }
float StealFactor() { return DefenseSteal_GetModeFactor(GameMode_GetSetupMode()); }

float StealFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float StealSpeed(const AI_PLAYER* p) { return std::sqrt(p->velocity.x * p->velocity.x + p->velocity.z * p->velocity.z); }

float StealBasketDistance(const AI_PLAYER* attacker_side, const AI_PLAYER* p) {
    const KZVECTOR4 basket = AI_GetBasketPosition(AiTeam_GetAttackDirection(attacker_side->team));
    return StealFloorDistance(p->position, basket);
}

bool StealFaces(AI_PLAYER* defender, AI_PLAYER* handler) {
    const int32_t difference = static_cast<int16_t>(
        static_cast<uint16_t>(Mvs_GetActorDirection(defender) - Actor_GetHeadingToActor(defender, handler)));
    return static_cast<uint32_t>(std::abs(difference)) <= kStealFacingLimit;
}

int32_t StealSlotIndex(const AI_PLAYER* p) {
    const int32_t index = p ? p->position_slot - 1 : 0;
    return index < 0 ? 0 : (index > 4 ? 4 : index);
}

AI_PLAYER* StealAsPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->AsPlayer() : nullptr;
}

AI_PLAYER* StealHandler() { return StealAsPlayer(AI_GetGameBallHandler()); }

bool StealIsOneOnOne(const AI_PLAYER* defender, const AI_PLAYER* handler) {
    auto count = [](const AI_TEAM* team) {
        int32_t n = 0;
        for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
            ++n;
        return n;
    };
    return count(defender->team) == 1 && count(handler->team) == 1;
}

bool StealRunsOnTeam(AI_TEAM* defense) {
    for (AI_PLAYER* p = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        const int type = Mvs_GetStateType(p);
        if (Bhv_HasSteal(p) || type == kStealPassStateA || type == kStealPassStateB || type == kStealPairState)
            return true;
    }
    return false;
}

void StealStart(AI_PLAYER* defender, AI_PLAYER* handler, int32_t kind) { Bhv_PushSteal(defender, handler, kind); }

}  // namespace

DEFENSE_STEAL_STATE* DefenseSteal_GetState() { return &g_steal_state; }
void DefenseSteal_Reset() { g_steal_state = DEFENSE_STEAL_STATE{}; }

float DefenseSteal_GetModeFactor(int32_t mode) { return mode >= 0 && mode < 14 ? kStealModeFactors[mode] : 1.0f; }
float DefenseSteal_NormalDelay(float now, float u, float factor) { return now + (u * 1.5f + 0.5f) * factor; }
float DefenseSteal_ShortDelay(float now, float u, float factor) { return now + u * factor; }

float DefenseSteal_GetPressureFactor(float distance, bool post_up) {
    return post_up ? StealCurve(kStealPostCurve, distance) : StealCurve(kStealCurve, distance);
}

bool DefenseSteal_IsPressuringBall(AI_PLAYER* defender, AI_PLAYER* matchup) {
    if (!defender || !matchup) return false;
    const int32_t double_team = DoubleTeam_GetRecord()->state;
    if (double_team == DOUBLE_TEAM_ENGAGED_TEAM || double_team == DOUBLE_TEAM_ENGAGED_USER ||
        matchup != StealHandler())
        return false;
    if ((Mvs_GetStealMotionFlags(defender) & 1u) && Mvs_GetStateType(defender) != kStealPostUpDefence) return false;
    const float apart = StealFloorDistance(defender->position, matchup->position);
    if (apart > kStealPressureReach || !StealFaces(defender, matchup)) return false;
    AI_PLAYER* screener = Offense_FindScreenerFor(matchup, defender);
    if (screener && StealFloorDistance(screener->position, matchup->position) <= kStealScreenerReach) return false;
    const float d = StealBasketDistance(matchup, defender);
    const float handler_depth = StealBasketDistance(matchup, matchup);
    const bool settled = Mvs_GetHandlerMotionValue(matchup) >= 4.0f;
    if (apart < kStealCloseReach && d < handler_depth && (!settled || d > kStealDeepDefender)) return true;
    if ((d < kStealNearBasket && StealSpeed(defender) > kStealFastDefender) || settled) return false;
    const float depth = static_cast<float>(AiTeam_GetAttackDirection(matchup->team)) * matchup->position.z;
    if (depth < kStealFrontcourtDepth) return false;
    if (!StealIsOneOnOne(defender, matchup)) return true;
    return (Mvs_GetStealMotionFlags(matchup) & 0x40u) != 0;
}

void DefenseSteal_AccumulatePressure(AI_TEAM* defense) {
    AI_TEAM* offense = defense ? defense->opponent : nullptr;
    if (!defense || TeamAi_GetKindWord(offense) == 1 || GameType_GetGameState() != kStealLiveState) return;
    const float step = AI_GetWorldClockLastStep();
    for (AI_PLAYER* p = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (Bhv_HasSteal(p)) continue;
        if (DefenseSteal_IsPressuringBall(p, StealAsPlayer(AI_GetMatchupOpponent(p))))
            g_steal_state.slot_pressure_time[StealSlotIndex(p)] += step;
    }
}

bool DefenseSteal_FindOnBallStealer(AI_TEAM* defense, AI_PLAYER** out) {
    if (out) *out = nullptr;
    if (!defense || GameType_GetGameState() != kStealLiveState || StealRunsOnTeam(defense)) return false;
    const float now = StealNow();
    const float step = AI_GetWorldClockLastStep();
    const float m = TeamAi_GetPressureSetting(defense) == 2 || TeamAi_GetPressureSetting(defense) == 3 ? 3.0f : 1.0f;
    for (AI_PLAYER* p = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (Bhv_IsUserDriven(p) || Bhv_HasSteal(p)) continue;
        AI_PLAYER* man = StealAsPlayer(AI_GetMatchupOpponent(p));
        if (!DefenseSteal_IsPressuringBall(p, man)) continue;
        if (StealBasketDistance(man, p) > StealBasketDistance(man, man)) continue;
        if (Player_IsInFoulTrouble(p)) return false;
        const int32_t slot = StealSlotIndex(p);
        float distance = StealFloorDistance(p->position, man->position);
        if (StealIsOneOnOne(p, man)) distance += kStealOneOnOneExtra;
        float c = DefenseSteal_GetPressureFactor(distance, Mvs_GetStateType(man) == kStealPostOffence);
        if (Mvs_BallHandlerModeHasFlags(man, 0x41)) c = std::fmin(c, 0.8f);
        if (Mvs_BallHandlerModeHasFlags(man, 0x4)) c = std::fmin(c, 0.5f);
        const float pressure = std::fmin(g_steal_state.slot_pressure_time[slot], kStealPressureCap);
        const float readiness = step * 60.0f * m * c * pressure * Player_GetStealTendency(p) *
                                (now - g_steal_state.slot_time_mark[slot]);
        if (readiness >= 1.0f) {
            if (out) *out = p;
            return true;
        }
    }
    return false;
}

bool DefenseSteal_CanReachIn(AI_PLAYER* defender, AI_PLAYER* handler) {
    if (!defender || !handler) return false;
    if ((Mvs_GetStealMotionFlags(defender) & 1u) || Bhv_IsUserDriven(defender) || Bhv_HasSteal(defender)) return false;
    AI_PLAYER* man = StealAsPlayer(AI_GetMatchupOpponent(defender));
    if (man == handler || StealAsPlayer(AI_GetAssignedMatchup(defender)) == handler) return false;
    const DOUBLE_TEAM_RECORD* trap = DoubleTeam_GetRecord();
    if (trap->trapperA || trap->trapperB) return false;
    if (StealSpeed(defender) > kStealReachInSpeed || !StealFaces(defender, handler)) return false;
    if (!man) return true;
    if (Defense_GetManPressure(defender) >= 0.9f) return false;
    const float man_speed = StealSpeed(man);
    if (man_speed > kStealManFast) return false;
    if (man_speed > kStealManQuick) {
        const KZVECTOR4 basket = AI_GetBasketPosition(AiTeam_GetAttackDirection(man->team));
        const float bx = basket.x - man->position.x;
        const float bz = basket.z - man->position.z;
        const float length = std::sqrt(bx * bx + bz * bz);
        const float toward = length > 0.0f ? (man->velocity.x * bx + man->velocity.z * bz) / (length * man_speed) : 0.0f;
        if (toward > 0.5f) return false;
    }
    return StealBasketDistance(man, man) >= kStealNearBasket && Defense_GetManThreat(defender) < 1.0f;
}

void DefenseSteal_UpdateReachIns(AI_TEAM* defense, AI_PLAYER* handler) {
    if (!defense || !handler) return;
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(defense);
    if (record && record->state == kStealTransitionState) return;
    if (Mvs_IsInShotState(handler) && Mvs_GetStateType(handler) != kStealLayup) return;
    if (StealRunsOnTeam(defense)) return;
    const float now = StealNow();
    for (AI_PLAYER* p = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        if (!DefenseSteal_CanReachIn(p, handler)) continue;
        if (StealFloorDistance(p->position, handler->position) > kStealReachInDistance) continue;
        if (now - Mvs_GetLastReachTime(p) <= kStealReachInWait) continue;
        if (Def_RollStealSuccess(p, handler, DEFENSE_STEAL_REACH_IN, 0))
            Actor_SendMessage(p, kStealReachMessage, handler, DEFENSE_STEAL_REACH_IN);
    }
}

void DefenseSteal_Update(AI_TEAM* defense) {
    if (!defense || GameType_GetGameState() != kStealLiveState) return;
    DefenseSteal_AccumulatePressure(defense);
    AI_PLAYER* handler = StealHandler();
    if (handler && Mvs_IsInShotState(handler)) return;
    AI_PLAYER* due_defender = nullptr;
    AI_PLAYER* due_attacker = nullptr;
    if (TeamPlay_FindDueGuard(defense, &due_defender, &due_attacker) && due_defender) {
        StealStart(due_defender, due_attacker, DEFENSE_STEAL_ON_BALL);
        return;
    }
    DefenseSteal_UpdateReachIns(defense, handler);
    const bool post = handler && Mvs_GetStateType(handler) == kStealPostOffence && !Mvs_IsBallHandlerStateTest(handler) &&
                      (Mvs_GetStealMotionFlags(handler) & 0x40u);
    const bool exposed = handler && Mvs_GetVulnerabilityCount(handler) > 0;
    const float now = StealNow();
    int32_t kind = DEFENSE_STEAL_ON_BALL;
    switch (g_steal_state.phase) {
        case 0:
            if (!post) {
                AI_PLAYER* stealer = nullptr;
                if (exposed && DefenseSteal_FindOnBallStealer(defense, &stealer)) {
                    g_steal_state.slot_time_mark[StealSlotIndex(stealer)] =
                        DefenseSteal_NormalDelay(now, StealDraw(), StealFactor());
                    StealStart(stealer, handler, DEFENSE_STEAL_ON_BALL);
                    return;
                }
                break;
            }
            [[fallthrough]];
        case 1:
            if (post) {
                g_steal_state.phase = 2;
                g_steal_state.next_attempt_time = DefenseSteal_ShortDelay(now, StealDraw(), StealFactor());
            } else if (!handler) {
                g_steal_state.phase = 0;
                return;
            }
            break;
        case 2:
            if (!post) {
                g_steal_state.phase = 0;
                return;
            }
            kind = DEFENSE_STEAL_POST;
            break;
        default: break;
    }
    if (!exposed || now < g_steal_state.next_attempt_time) return;
    AI_PLAYER* stealer = StealAsPlayer(Def_FindStealer(handler, kind, 0));
    if (stealer && !StealRunsOnTeam(defense)) StealStart(stealer, handler, kind);
    g_steal_state.next_attempt_time = DefenseSteal_NormalDelay(now, StealDraw(), StealFactor());
}

AI_PLAYER* DefenseSteal_PickFouler(AI_PLAYER* handler) {
    AI_TEAM* defense = handler && handler->team ? handler->team->opponent : nullptr;
    if (!defense) return nullptr;
    int32_t limit = GameRules_GetFoulOutLimit();
    if (limit < 1 || limit > 6) limit = 5;
    AI_PLAYER* nearest = nullptr;
    AI_PLAYER* nearest_eligible = nullptr;
    float nearest_distance = 0.0f;
    float eligible_distance = 0.0f;
    for (AI_PLAYER* p = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        const float distance = StealFloorDistance(p->position, handler->position);
        if (!nearest || distance < nearest_distance) nearest = p, nearest_distance = distance;
        const bool ineligible = Player_GetPersonalFouls(p) >= limit ||
                                (AI_GetPlayerAttribute(p, 136) >= 0.85f && Player_GetRosterIndex(p) <= 4);
        if (!ineligible && (!nearest_eligible || distance < eligible_distance))
            nearest_eligible = p, eligible_distance = distance;
    }
    return nearest_eligible ? nearest_eligible : nearest;
}

void DefenseSteal_UpdateFoulRequest(AI_TEAM* defense) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(defense);
    if (!record || !record->backcourt_flag || GameType_GetGameState() != kStealLiveState) return;
    AI_PLAYER* fouler = StealAsPlayer(record->backcourt_actor);
    if (!fouler) fouler = DefenseSteal_PickFouler(StealHandler());
    if (fouler) Actor_SendMessage(fouler, kStealFoulMessage, StealHandler(), 0);
}
