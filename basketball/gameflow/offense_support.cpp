#include "basketball/gameflow/offense_support.h"

#include <algorithm>
#include <iterator>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/gametypes/gametype.h"

namespace {

struct OFFENSE_ACTION_STATE {
    KZVECTOR4 formation[OFFENSE_FORMATION_SPOTS] = {};
    const AI_ACTOR* focus = nullptr;
    const AI_ACTOR* partner = nullptr;
    KZVECTOR4 focus_spot{};
    KZVECTOR4 partner_spot{};
    const AI_ACTOR* touch_rule_actor = nullptr;
};
OFFENSE_ACTION_STATE g_Offense;

constexpr int32_t kOffenseCheckBallRuleFlag = 5;
constexpr int32_t kOffenseClearBallRuleValue = 26;
constexpr int32_t kOffenseAnyTeamRuleFlag = 10;
constexpr int32_t kOffenseLiveState = 10;

int32_t OffenseSlotIndex(int32_t slot) { return std::clamp(slot, 1, 5) - 1; }

const AI_QBL_ACTOR* OffenseCourtActor(const AI_ACTOR* actor) {
    return actor ? const_cast<AI_ACTOR*>(actor)->AsQblActor() : nullptr;
}

const AI_TEAM* OffenseTeamOf(const AI_ACTOR* actor) {
    const AI_QBL_ACTOR* court_actor = OffenseCourtActor(actor);
    return court_actor ? court_actor->team : nullptr;
}

}  // namespace

void Offense_ClearFormation() {
    std::fill(std::begin(g_Offense.formation), std::end(g_Offense.formation), KZVECTOR4{});
}

KZVECTOR4 Offense_GetFormationSpot(int32_t slot) { return g_Offense.formation[OffenseSlotIndex(slot)]; }

void Offense_SetFormationSpot(int32_t slot, const KZVECTOR4& spot) { g_Offense.formation[OffenseSlotIndex(slot)] = spot; }

void Offense_SetActionPlayers(const AI_ACTOR* focus, const AI_ACTOR* partner, const KZVECTOR4& focus_spot,
                              const KZVECTOR4& partner_spot) {
    g_Offense.focus = focus;
    g_Offense.partner = partner;
    g_Offense.focus_spot = focus_spot;
    g_Offense.partner_spot = partner_spot;
}

void Offense_GetActionPlayers(const AI_ACTOR** focus, const AI_ACTOR** partner) {
    if (focus) *focus = g_Offense.focus;
    if (partner) *partner = g_Offense.partner;
}

void GameFlow_SetTouchRuleActor(const AI_ACTOR* actor) { g_Offense.touch_rule_actor = actor; }

bool GameFlow_MustClearBall(const AI_ACTOR* actor, const AI_BALL* object) {
    if (!actor) return false;
    if (!GameType_GetRuleFlag(kOffenseCheckBallRuleFlag) && !GameType_GetRuleValue(kOffenseClearBallRuleValue))
        return false;
    const AI_ACTOR* touched_by = g_Offense.touch_rule_actor;
    if (!touched_by || touched_by == actor) return false;
    if (GameType_GetRuleFlag(kOffenseAnyTeamRuleFlag) || OffenseTeamOf(actor) != OffenseTeamOf(touched_by))
        return object && object == AI_GetGameBall();
    if (GameType_GetGameState() != kOffenseLiveState || !object || !object->holder) return false;
    const AI_QBL_ACTOR* holder = OffenseCourtActor(object->holder);
    return holder && OffenseTeamOf(holder) != OffenseTeamOf(actor) && Mvs_IsInShotState(holder) &&
           !Mvs_IsInShotState(OffenseCourtActor(actor));
}
