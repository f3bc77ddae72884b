#include "basketball/ai/pass_predicates.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/hur_pass.h"
#include "basketball/ai/hur_shooting_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/pass_record.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr int32_t kPassPredicateInbound = 8;
constexpr int32_t kPassPredicateLive = 10;
constexpr int32_t kPassPredicateFreeThrows = 14;

AI_PLAYER* PassPredicatePlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->AsPlayer() : nullptr;
}

float PassPredicateDistanceToBasket(const AI_ACTOR* actor) {
    return Hur_FloorDistance(actor->position, AI_GetOffenseBasketPosition());
}

int32_t PassPredicateSide(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    if (!qbl || !qbl->team) return 0;
    return qbl->team == AI_GetTeam(1) ? 1 : 0;
}

bool PassPredicateInAttackingHalf(const AI_ACTOR* actor) {
    return static_cast<float>(AI_GetOffenseDirection()) * actor->position.z >= 0.0f;
}

}  // namespace

bool Hur_ShouldLeadReceiver(const PASS_RECORD* record, AI_ACTOR* receiver) {
    const float speed = Hur_ActorSpeed(receiver);
    const int32_t level = receiver->motion_data ? receiver->motion_data->speed_class : 0;
    float minimum = 210.312f;
    if (level >= 4) {
        minimum = 152.4f;
    } else if ((record->passFlags & PASS_A_NO_DIRECTIONAL_LEAD) &&
               Court_IsPointOutsideShootingArea(receiver->position, -15.24f)) {
        minimum = PassPredicateDistanceToBasket(receiver) < 1005.84f ? 243.84f : 210.312f;
    }
    const int32_t state = GameType_GetGameState();
    if (record->leading_disabled || state == kPassPredicateFreeThrows) return false;
    if (state == kPassPredicateLive && GameType_GetRuleFlag(1) && !Court_IsPointInBounds(receiver->position, 0.0f))
        return true;
    if (speed < minimum) return false;
    if (state != kPassPredicateInbound && !(record->passFlags & PASS_A_NO_DIRECTIONAL_LEAD)) {
        // Running back against the attack is no lead.
        if (static_cast<float>(AI_GetOffenseDirection()) * receiver->velocity.z < 0.0f) return false;
    }
    return true;
}

bool Hur_IsOpenFrontcourtPass(AI_ACTOR* passer, AI_ACTOR* receiver) {
    if (!receiver) return false;
    const float direction = static_cast<float>(AI_GetOffenseDirection());
    if (passer->position.z * direction <= -121.92f || receiver->position.z * direction <= -121.92f) return false;
    AI_QBL_ACTOR* passer_qbl = passer->AsQblActor();
    AI_QBL_ACTOR* receiver_qbl = receiver->AsQblActor();
    if (!passer_qbl || !receiver_qbl) return false;
    if (const AI_PLAYER* near = AI_GetNearestOpponent(passer_qbl, nullptr))
        if (Hur_FloorDistance(near->position, passer->position) < 243.84f) return false;
    const AI_PLAYER* marker = AI_GetNearestOpponent(receiver_qbl, nullptr);
    if (!marker) return true;
    const float dx = marker->position.x - receiver->position.x;
    const float dz = marker->position.z - receiver->position.z;
    return dx * dx + dz * dz >= 59457.945f;
}

bool Hur_IsArcCatchCandidate(AI_ACTOR* player, bool enabled, KZRANDOM* random) {
    if (!enabled || !PassPredicatePlayer(player)) return false;
    const KZVECTOR4& p = player->position;
    if (!Court_IsPointOutsideShootingArea(p, -60.96f)) return false;
    if (std::fabs(p.x) > 670.56f && Court_IsPointOutsideShootingArea(p, 15.24f)) return false;
    if (Hur_AngleDifference(Hur_ActorFacing(player), AI_GetHeadingToBasket(player)) > 10923) return false;
    const float c = AI_GetActorAttribute(player, 9);
    if (c < 0.55f) return false;
    const float a = AI_GetActorAttribute(player, 78);
    const float b = AI_GetActorAttribute(player, 79);
    float chance = 0.0f;
    if (b > a || b > 0.4f) {
        chance = 1.0f;
    } else if (b - a >= -0.1f && (c >= 0.75f || b >= 0.45f)) {
        chance = std::clamp(0.5f + 5.0f * (c - 0.8f), 0.5f, 1.0f);
    }
    return KZRandom_ToUnitFloat(KZRandom_Next(random)) < chance;
}

bool Hur_IsReceiverOutOfBounds(AI_ACTOR* receiver, bool enabled) {
    if (!enabled) return false;
    const int32_t sub_mode = GameRules_GetValue(20);
    if (GameMode_GetSetupMode() == 4 && sub_mode != 2 && sub_mode != 3 && sub_mode != 5) return false;
    if (!GameType_GetRuleFlag(1)) return false;
    return GameType_GetGameState() == kPassPredicateLive && !Court_IsPointInBounds(receiver->position, 0.0f);
}

bool Hur_IsRiskyPassContext(AI_ACTOR* passer, AI_ACTOR* receiver) {
    if (GameType_GetGameState() != kPassPredicateLive) return false;
    int32_t mode = GameMode_GetSetupMode();
    if (mode == 5) {
        if (!Situation_IsRunning()) return false;
        mode = 0;
    }
    if (mode == 4 && GameRules_GetValue(20) != 2) return false;
    if (AI_GetActorAttribute(passer, 15) < 0.75f) return false;
    if (!PassPredicateInAttackingHalf(passer) || !PassPredicateInAttackingHalf(receiver)) return false;
    if (mode == 6) return true;
    if (GameClock_GetShotClockOrLength() < 2.0f || GameClock_GetPeriodTimeLeft() < 5.0f) return false;
    const int32_t margin = GameStats_GetScoreMargin(PassPredicateSide(passer));
    if (margin < -20 || margin > 25) return false;
    if (GameClock_GetPeriod() < 4) return true;
    const float left = GameClock_GetPeriodTimeLeft();
    if (left >= 120.0f) return true;
    if (left >= 60.0f) return margin >= -10;
    return margin >= -5;
}

bool Hur_IsPassAroundPressure(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record, KZRANDOM* random) {
    AI_PLAYER* player = PassPredicatePlayer(passer);
    if (player && TeamAi_GetPlayAssignment(player) != -1) return false;
    if (!Hur_IsRiskyPassContext(passer, receiver) || (record->flagsB & 0x20u)) return false;
    const uint32_t heading = Hur_ActorFacing(passer);
    bool counted = false;
    for (int32_t i = 1; i < record->candidate_count && i < PASS_RECORD_CANDIDATES; ++i) {
        const AI_ACTOR* defender = record->candidates[i].defender;
        if (!defender) continue;
        const KZVECTOR4 ahead{defender->position.x + defender->velocity.x * 0.25f, 0.0f,
                              defender->position.z + defender->velocity.z * 0.25f, 1.0f};
        if (Hur_FloorDistance(ahead, record->origin) > 182.88f) continue;
        const uint32_t toward = Hur_Heading(ahead.x - record->origin.x, ahead.z - record->origin.z);
        if (Hur_AngleDifference(toward, heading) > 8192) return false;
        counted = true;
    }
    // The flashy-pass tendency of a neutral slider.
    return counted && KZRandom_ToUnitFloat(KZRandom_Next(random)) < 0.5f;
}

bool Hur_IsPostEntryReceiver(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record) {
    if (record->flagsB & 0x4u) return true;
    if (record->lead_word) return false;
    const float d = PassPredicateDistanceToBasket(receiver);
    const float e = PassPredicateDistanceToBasket(passer);
    if (d < 182.88f || d > 487.68f || e < 548.64f || d > e) return false;
    if (Hur_AngleDifference(Hur_ActorFacing(receiver), AI_GetHeadingToBasket(receiver)) <= 14563) return false;
    AI_QBL_ACTOR* qbl = receiver->AsQblActor();
    const AI_PLAYER* marker = qbl ? AI_GetNearestOpponent(qbl, nullptr) : nullptr;
    return marker && Hur_FloorDistance(marker->position, receiver->position) <= 182.88f &&
           PassPredicateDistanceToBasket(marker) <= d;
}

bool Hur_IsInbounderOutOfBounds(AI_ACTOR* actor) {
    if (GameType_GetGameState() != kPassPredicateInbound) return false;
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl && qbl == AI_GetInbounder() && !Court_IsPointInBounds(actor->position, 0.0f);
}

uint32_t Hur_MapSetUpFlagsToPassFlags(uint32_t set_up_flags) {
    uint32_t flags = 0;
    if (set_up_flags & 0x2000u) flags |= 0x200u;
    if (set_up_flags & 0x100u) flags |= 0x20u;
    if (set_up_flags & 0x800u) flags |= 0x80000u;
    if (set_up_flags & 0x20000u) flags |= 0x4000000u;
    if (set_up_flags & 0x8000u) flags |= 0x1000004u;
    return flags;
}

void Hur_InitPassRecord(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t set_up_flags) {
    (void)passer;
    for (KZVECTOR4& target : record->target) target = receiver->position;
    record->pass_heading = record->receiver_heading = Hur_ActorFacing(receiver);
    int32_t first_kind = 0;
    if (Hur_IsInbounderOutOfBounds(receiver)) {
        record->flagsB |= 0x80u;
    } else if (GameType_GetGameState() == kPassPredicateFreeThrows) {
        record->flagsB |= 0x8u;
        record->receiver_heading = AI_GetOffenseDirection() > 0 ? 0u : 32768u;
        first_kind = 1;
    }
    record->passFlags |= Hur_MapSetUpFlagsToPassFlags(set_up_flags);
    record->candidate_count = 1;
    record->turn_weight = 1.0f;
    record->candidates[0] = PASS_CANDIDATE_ENTRY{};
    record->candidates[0].kind = first_kind;
    record->candidates[0].alternative_kind = first_kind;
}

float Hur_GetPassingSkill(AI_ACTOR* player) {
    AI_PLAYER* p = PassPredicatePlayer(player);
    if (p && TeamAi_GetPlayAssignment(p) != -1) return AI_GetActorAttribute(player, 15);
    return std::clamp(0.34f * AI_GetActorAttribute(player, 14) + 0.66f * AI_GetActorAttribute(player, 15), 0.0f, 1.0f);
}

bool Hur_IsBeatingDefender(AI_ACTOR* player) {
    if (player->motion_data && (player->motion_data->state_flags & 1u)) return false;
    const float d = PassPredicateDistanceToBasket(player);
    if (d < 243.84f || d > 548.64f || Hur_ActorSpeed(player) < 274.32f) return false;
    const uint32_t heading = Hur_Heading(player->velocity.x, player->velocity.z);
    if (Hur_AngleDifference(heading, AI_GetHeadingToBasket(player)) > 5461) return false;
    AI_ACTOR* defender = AI_GetPlayerMatchedAgainst(player);
    if (!defender) return true;
    const float margin = Hur_FloorDistance(defender->position, player->position) + PassPredicateDistanceToBasket(defender) -
                         d;
    return margin >= 60.96f;
}
