// Measures the offensive scorers share: the clock and pace a decision works
// with, how clear a path is, and how long a player has left to act.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/mvs_freefall.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"

namespace {

float MeasureFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float MeasureTimeToAct(AI_QBL_ACTOR* actor, float lane_extra) {
    const AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    const float lane = GameFlow_GetLaneTimeLeft(player ? player->position_slot : 0) + lane_extra;
    return std::min({GameClock_GetPossessionTimeLeft(), lane, GameClock_GetPeriodTimeLeft(),
                     GameClock_GetShotClockOrLength()});
}

}  // namespace

float Offense_GetTimingContext(OFFENSE_TIMING* out, AI_QBL_ACTOR* actor) {
    const AI_TEAM* team = actor ? actor->team : nullptr;
    float time_left = GameClock_GetPossessionTimeLeft();
    if (team && TeamAi_GetPlayState(team) == 1) time_left = std::min(time_left, 18.0f);
    out->time_left = time_left;
    out->pace_tendency = team ? LateGame_GetPaceTendency(team) : 0.5f;
    out->no_three = 0;
    const AI_TEAM* offense = AI_GetOffenseTeam();
    const int32_t kind = offense ? LateGame_GetOffenseKind(offense) : 0;
    if (kind == 5 || kind == 6) {
        out->weight = 0.4f;
        out->kind_flag = 1;
    } else if (kind == 7) {
        out->weight = 0.4f;
        out->kind_flag = 0;
    } else if (kind >= 0 && kind <= 4) {
        out->weight = 1.0f;
        out->kind_flag = 0;
    }
    return out->pace_tendency;
}

float Offense_PathClearance(AI_QBL_ACTOR* actor, const KZVECTOR4& start, const KZVECTOR4& end, float width,
                            float teammate_weight, int32_t skip_grounded) {
    const float length = MeasureFloorDistance(start, end);
    float clearance = 1.0f;
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == actor) continue;
        if (skip_grounded && (Mvs_GetActorStateType(other) == 13 || Mvs_GetActorRootHeight(other) < 60.96f))
            continue;
        const float to_end = MeasureFloorDistance(other->position, end);
        const float to_start = MeasureFloorDistance(other->position, start);
        const float o = length / std::max(to_end, 1.0f) - 1.2f;
        const float l = (to_start + to_end - length) / width - std::min(o, 3.0f) * 0.125f;
        float t = 1.0f - std::max(l, 0.0f);
        if (actor && other->team && other->team == actor->team) t *= teammate_weight;
        clearance -= std::max(t, 0.0f);
    }
    return clearance;
}

float Offense_GetTimeToAct(AI_QBL_ACTOR* actor) { return MeasureTimeToAct(actor, 0.0f); }
float Offense_GetTimeToActPlusOne(AI_QBL_ACTOR* actor) { return MeasureTimeToAct(actor, 1.0f); }

bool Offense_IsLaggingPlayer(AI_QBL_ACTOR* actor) {
    const AI_TEAM* team = actor ? actor->team : nullptr;
    if (!team) return false;
    const float direction = static_cast<float>(AI_GetActorAttackDirection(actor));
    AI_PLAYER* farthest = nullptr;
    AI_PLAYER* least_advanced = nullptr;
    float farthest_distance = 0.0f;
    float least_depth = 0.0f;
    for (AI_PLAYER* player = team->player_lists[0]; player; player = player->next_teammate) {
        KZVECTOR4 spot{};
        const float off_spot =
            SetPlay_GetPlayerSpot(player, &spot) ? MeasureFloorDistance(player->position, spot) : 0.0f;
        if (!farthest || off_spot > farthest_distance) {
            farthest = player;
            farthest_distance = off_spot;
        }
        const float depth = direction * player->position.z;
        if (!least_advanced || depth < least_depth) {
            least_advanced = player;
            least_depth = depth;
        }
    }
    return actor == farthest || actor == least_advanced;
}

int32_t Offense_CheckLagging(AI_QBL_ACTOR* actor, float squared_distance, int32_t* lagging) {
    if (!actor || !lagging || !*lagging) return 0;
    const int32_t play_state = TeamAi_GetPlayState(actor->team);
    if (play_state != 3 && play_state != 4) return 0;
    if (GameType_GetGameState() != 10 || AI_GetActorBall(actor)) return 0;
    if (!(squared_distance > 209031.84f)) return 0;
    if (!actor->motion_data || !(actor->motion_data->desired_speed > 0.5f)) return 0;
    *lagging = actor->AsPlayer() && Offense_IsLaggingPlayer(actor) ? 1 : 0;
    return 1;
}
