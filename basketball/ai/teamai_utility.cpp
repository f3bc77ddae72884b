#include "basketball/ai/teamai_utility.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_freelance.h"
#include "basketball/ai/bhv_rebound.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_transition.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kUtilityRoleEntries = 5;
constexpr float kUtilityBandLowSquared = 59457.945f;
constexpr float kUtilityBandHighSquared = 157006.13f;
constexpr float kUtilitySaverLookAhead = 2.0f;
constexpr float kUtilitySaverReach = 1066.8f;
constexpr int32_t kUtilityBallSaveState = 18;
constexpr int32_t kUtilityIntentionalFoulState = 27;
constexpr float kUtilityLevelSlack = -30.48f;

int32_t g_utility_roles[kUtilityRoleEntries] = {};
AI_QBL_ACTOR* g_utility_chosen_teammate = nullptr;
AI_QBL_ACTOR* g_utility_foulers[2] = {};
int32_t g_utility_fouling[2] = {};

int32_t UtilityRoleEntry(int32_t position_slot) {
    if (position_slot <= 1) return 0;
    return position_slot - 1 > 4 ? 4 : position_slot - 1;
}

float UtilityRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float UtilityFloorDistanceSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

int32_t UtilityTeamIndex(const AI_TEAM* team) { return team == AI_GetTeam(1) ? 1 : 0; }

}  // namespace

int32_t AI_GetReboundRole(int32_t position_slot) { return g_utility_roles[UtilityRoleEntry(position_slot)]; }
void AI_SetReboundRole(int32_t position_slot, int32_t role) { g_utility_roles[UtilityRoleEntry(position_slot)] = role; }
void AI_ClearReboundRoles() {
    for (int32_t& role : g_utility_roles) role = AI_REBOUND_ROLE_NONE;
}

void AI_ApplyReboundRole(AI_QBL_ACTOR* player) {
    AI_PLAYER* as_player = player ? player->AsPlayer() : nullptr;
    if (as_player == nullptr || (player->flags & 0x3u)) return;
    const int32_t role = AI_GetReboundRole(as_player->position_slot);
    if (role == AI_REBOUND_ROLE_NONE) return;
    Bhv_PopBehaviour(player);
    switch (role) {
        case AI_REBOUND_ROLE_CRASH_HARD:
            Bhv_PushCrashBoards(player, 0, 1, 0);
            break;
        case AI_REBOUND_ROLE_CRASH_SOFT:
            Bhv_PushCrashBoards(player, 0, 0, 0);
            break;
        case AI_REBOUND_ROLE_WALK_BACK:
            Bhv_PushWalkBack(player);
            break;
        case 4:
        case 5:
        case 6:
            Bhv_PushGuardBreak(player, role - AI_REBOUND_ROLE_SAFETY_0);
            break;
        default:
            break;
    }
}

void AI_ChooseShotReleaseTeammate(AI_QBL_ACTOR* shooter) {
    if (shooter == nullptr || shooter->team == nullptr) return;
    if (AI_TEAM_AI_RECORD* other = AiTeam_GetAiRecord(EvtGame_GetOtherTeam(shooter->team))) other->flag_word |= 0x4;
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    float sum = 0.0f;
    bool in_band_seen = false;
    AI_QBL_ACTOR* choice = nullptr;
    for (AI_PLAYER* mate = shooter->team->player_lists[0]; mate; mate = mate->next_teammate) {
        if (mate == shooter) continue;
        const float d = UtilityFloorDistanceSquared(mate->position, basket);
        const bool in_band = d > kUtilityBandLowSquared && d < kUtilityBandHighSquared;
        if (in_band && !in_band_seen) {
            in_band_seen = true;
            sum = 0.0f;
        } else if (in_band_seen && !in_band) {
            continue;
        }
        const float weight = AI_GetPlayerAttribute(mate, 66);
        sum = std::fmax(sum + weight, 1.0f);
        if (UtilityRandom() < weight / sum) choice = mate;
    }
    g_utility_chosen_teammate = choice;
}

AI_QBL_ACTOR* AI_GetChosenShotReleaseTeammate() { return g_utility_chosen_teammate; }

AI_PLAYER* AiTeam_ChooseBallSaver(AI_TEAM* team) {
    AI_BALL* ball = AI_GetGameBall();
    if (team == nullptr || ball == nullptr) return nullptr;
    KZVECTOR4 point = ball->body.position;
    if (!AI_PredictBallPosition(&point, ball, kUtilitySaverLookAhead)) {
        const KZVECTOR4& v = ball->body.linear_velocity;
        point = KZVECTOR4{point.x + v.x * kUtilitySaverLookAhead, 0.0f, point.z + v.z * kUtilitySaverLookAhead, 1.0f};
    }
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float margin = std::fmin(court->HalfWidth - std::fabs(point.x), court->HalfLength - std::fabs(point.z));
    if (margin >= 0.0f) return nullptr;
    AI_PLAYER* best = nullptr;
    float best_rating = -1.0f;
    for (AI_PLAYER* player = team->player_lists[0]; player; player = player->next_teammate) {
        if (Mvs_GetActorStateType(player) == kUtilityBallSaveState || Bhv_FindActorBehaviour(player, Bhv_IsDiveForBall))
            return nullptr;
        if (Bhv_IsUserDriven(player)) continue;
        if (UtilityFloorDistanceSquared(player->position, point) > kUtilitySaverReach * kUtilitySaverReach) continue;
        const float rating = AI_GetPlayerAttribute(player, 37);
        if (rating > best_rating) best_rating = rating, best = player;
    }
    return best;
}

void AI_TryBreakAwayFromUserDefender() {
    AI_TEAM* offense = GameFlow_GetState()->offense;
    for (AI_PLAYER* attacker = offense ? offense->player_lists[0] : nullptr; attacker; attacker = attacker->next_teammate) {
        if (Bhv_IsUserDriven(attacker) || AI_GetActorBall(attacker)) continue;
        if (!Bhv_IsActorTopBehaviour(attacker, Bhv_IsSpacePerimeter) && !Bhv_IsActorTopBehaviour(attacker, Bhv_IsLookBusy))
            continue;
        AI_ACTOR* matched = AI_GetPlayerMatchedAgainst(attacker);
        AI_QBL_ACTOR* defender = matched ? matched->AsQblActor() : nullptr;
        if (defender == nullptr || !Bhv_IsUserDriven(defender) || defender->controller == nullptr) continue;
        const float direction = static_cast<float>(AI_GetActorAttackDirection(attacker));
        if (direction * (attacker->position.z - defender->position.z) <= kUtilityLevelSlack) continue;
        uint32_t heading = defender->controller->input.stickDirection;
        if (direction <= 0.0f) heading += 0x8000u;
        const int32_t turn = static_cast<int16_t>(heading & 0xFFFFu);
        if (std::abs(turn) > 0x4000) Bhv_PushGuardBreak(attacker, 1);
    }
}

int32_t AI_CompareDistanceToBallHandler(AI_QBL_ACTOR* a, AI_QBL_ACTOR* b) {
    if (a == nullptr) return b ? 1 : 0;
    if (b == nullptr) return -1;
    AI_QBL_ACTOR* handler = AI_GetBallPossessorPlayer();
    auto distance = [handler](AI_QBL_ACTOR* player) {
        if (Bhv_IsUserDriven(player) || handler == nullptr) return std::numeric_limits<float>::max();
        return std::sqrt(UtilityFloorDistanceSquared(player->position, handler->position));
    };
    const float da = distance(a);
    const float db = distance(b);
    return db > da ? 1 : (db == da ? 0 : -1);
}

int32_t AiTeam_ClaimFouler(AI_QBL_ACTOR* player) {
    if (player == nullptr || player->team == nullptr) return 0;
    const int32_t side = UtilityTeamIndex(player->team);
    AI_QBL_ACTOR*& fouler = g_utility_foulers[side];
    if (fouler == nullptr) {
        fouler = player;
        return 1;
    }
    AI_QBL_ACTOR* handler = AI_GetBallPossessorPlayer();
    if (handler && Mvs_GetActorStateType(fouler) != kUtilityIntentionalFoulState &&
        UtilityFloorDistanceSquared(player->position, handler->position) <
            UtilityFloorDistanceSquared(fouler->position, handler->position)) {
        fouler = player;
        return 1;
    }
    return g_utility_fouling[side];
}

void AiTeam_ResetForPossessionChange(AI_TEAM* team) {
    if (team == nullptr) return;
    g_utility_foulers[0] = g_utility_foulers[1] = nullptr;
    Transition_ClearPlan();
    AI_ResetBoxOutRefresh();
}
