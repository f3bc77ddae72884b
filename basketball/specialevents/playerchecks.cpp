#include "basketball/specialevents/playerchecks.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int kFirstOvertime = 5;
constexpr int kFourthPeriod = 4;
constexpr int kStarters = 5;
constexpr float kRatingScale = 100.0f;
constexpr float kMinDrivingDunk = 0.5f;
constexpr float kMinDunkTendency = 0.1f;

bool IsStarter(const PLAYERDATA* player) {
    if (!player || !player->Team) return false;
    const PLAYERDATA* const* roster = player->Team->Roster;
    return std::find(roster, roster + kStarters, player) != roster + kStarters;
}

bool TeammateIsFinishing(const AI_ACTOR* player) {
    int team = AI_GetActorTeamIndex(player);
    for (int i = 0; i < AI_GetCourtPlayerCount(); ++i) {
        const AI_ACTOR* other = AI_GetCourtPlayer(i);
        if (other == player || AI_GetActorTeamIndex(other) != team) continue;
        int type = Mvs_GetStateType(other);
        if (type == MVS_STATE_TYPE_DUNK || type == MVS_STATE_TYPE_LAYUP) return true;
    }
    return false;
}

}  // namespace

bool FoulTrouble_Test(const FOUL_TROUBLE_QUERY& q) {
    int threshold = q.FoulOutLimit - 5 + std::min(std::max(q.Period, 1), kFirstOvertime);
    if (q.Fouls < threshold) return false;
    bool late = q.Period >= kFourthPeriod && q.PeriodTimeLeft < q.PeriodLength * 0.5f;
    return !(late && q.IsStarter && q.TeamTrails);
}

bool AI_IsInFoulTrouble(const AI_ACTOR* actor) {
    const PLAYERDATA* player = AI_GetActorPlayerData(actor);
    if (!player) return false;
    int team = AI_GetActorTeamIndex(actor);
    FOUL_TROUBLE_QUERY q = {Player_GetFouls(player),
                            GameRules_GetFoulOutLimit(),
                            GameClock_GetPeriod(),
                            GameClock_GetPeriodTimeLeft(),
                            GameClock_GetPeriodLength(),
                            IsStarter(player),
                            team >= 0 && GameStats_GetScoreMargin(team) < 0};
    return FoulTrouble_Test(q);
}

bool Player_IsInFoulTrouble(const AI_ACTOR* actor) { return AI_IsInFoulTrouble(actor); }

float Player_GetDunkTendency(const AI_ACTOR* player) {
    const AI_PLAYER_FACTS* facts = AiPlayerFacts_Find(player);
    return facts ? facts->DunkTendency : 0.0f;
}

bool Mvs_CanDunk(const AI_ACTOR* player, bool moving) {
    if (!player) return false;
    const int attribute = moving ? ATTRIBUTE_DRIVING_DUNK : ATTRIBUTE_STANDING_DUNK;
    float rating = std::nearbyint(AI_GetActorAttribute(player, attribute) * kRatingScale);
    if (rating < DUNK_MIN_RATING || rating / kRatingScale < DUNK_MIN_RATING / kRatingScale) return false;
    if (GameType_GetPlayersPerSide() > 1 && TeammateIsFinishing(player)) return false;
    if (!moving) return rating >= DUNK_MIN_STANDING_RATING;
    if (AiTeam_AllowsDunks(AI_GetActorTeamIndex(player))) return true;
    if (Player_GetHeight(AI_GetActorPlayerData(player)) >= DUNK_MIN_MOVING_HEIGHT) return true;
    return rating / kRatingScale > kMinDrivingDunk && Player_GetDunkTendency(player) > kMinDunkTendency;
}

bool Finish_IsEligible(const AI_ACTOR* actor, bool running) {
    (void)running;
    if (!actor || !AI_GetActorPlayerData(actor)) return false;
    float basket_z = static_cast<float>(AI_GetOffenseDirection()) * CourtGeometry_Get()->BasketZ;
    float dx = actor->position.x, dz = actor->position.z - basket_z;
    return std::sqrt(dx * dx + dz * dz) <= FINISH_MAX_DISTANCE;
}

FINISH_RUNNING_ROOM Finish_GetRunningRoom(const AI_ACTOR* actor) {
    (void)actor;
    constexpr int kFullSide = 5;
    if (GameType_GetPlayersPerSide() < kFullSide) return {76.2f, 0.4f};
    return {91.44f, 0.5f};
}
