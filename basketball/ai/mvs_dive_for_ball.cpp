#include "basketball/ai/mvs_dive_for_ball.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/mvs_ball_pickup_base.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kDiveGameStatePlay = 10;
constexpr int32_t kDiveWayArc = 6372;
constexpr int32_t kDiveShotBestStart = 9102;
constexpr float kOvershootMargin = 76.2f;

DIVE_SHOT_ENTRY g_dive_shot_rows[DIVE_SHOT_ROW_COUNT] = {
    {nullptr, nullptr, 0, 0, 213.36f},        {nullptr, nullptr, 45, 0, 213.36f},
    {nullptr, nullptr, 90, 0, 213.36f},       {nullptr, nullptr, 135, 0, 213.36f},
    {nullptr, nullptr, 0, 213.36f, 518.16f},  {nullptr, nullptr, 45, 213.36f, 518.16f},
    {nullptr, nullptr, 90, 213.36f, 518.16f}, {nullptr, nullptr, 135, 213.36f, 518.16f},
    {nullptr, nullptr, 180, 213.36f, 518.16f}, {nullptr, nullptr, 0, 518.16f, 762},
    {nullptr, nullptr, 0, 518.16f, 762},      {nullptr, nullptr, 45, 518.16f, 762},
    {nullptr, nullptr, 90, 518.16f, 762},     {nullptr, nullptr, 135, 518.16f, 762},
    {nullptr, nullptr, 0, 762, 3048},         {nullptr, nullptr, 45, 762, 3048},
    {nullptr, nullptr, 90, 762, 3048},        {nullptr, nullptr, 135, 762, 3048},
    {nullptr, nullptr, 180, 762, 3048},
};

bool DiveIsPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl && qbl->AsPlayer();
}

int32_t DiveAngleOff(int32_t a, int32_t b) { return std::abs(static_cast<int16_t>(a - b)); }

}  // namespace

int32_t Ball_AllowsLooseBallDive(AI_BALL* ball) {
    if (!ball || !GameType_IsActive() || GameType_GetGameState() != kDiveGameStatePlay) return 0;
    if (GameType_GetRuleFlag(10) || GameType_IsThreePointShootout()) return 0;
    const int32_t s = ball->state;
    return s == AIBALL_STATE_AT_REST || s == AIBALL_STATE_ROLLING || s == AIBALL_STATE_DEAD ||
           s == AIBALL_STATE_THROUGH_NET;
}

int32_t Mvs_IsDivingForBall(AI_ACTOR* actor) {
    const int32_t type = Mvs_GetCurrentStateType(actor);
    return type == 19 || type == 20;
}

int32_t Bhv_ShouldDiveForLooseBall(AI_ACTOR* actor, AI_BALL* ball) {
    if (!DiveIsPlayer(actor) || Game_IsDunkContest() || !ball || ball != AI_GetGameBall()) return 0;
    if (!Ball_AllowsLooseBallDive(ball) || Mvs_IsFreshFromOtherStateType(actor)) return 0;
    const KZVECTOR4& v = ball->body.linear_velocity;
    if (v.x * v.x + v.y * v.y + v.z * v.z < 8361.274f) return 0;
    AI_QBL_ACTOR* self = actor->AsQblActor();
    bool contender = false;
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == self) continue;
        if (AI_IsInCone(other, actor, ball->body.position, kDiveWayArc)) return 0;
        const int32_t type = Mvs_GetCurrentStateType(other);
        if (type == 33 || type == 19 || type == 20 || type == 18) return 0;
        if (!other->team || other->team == self->team) continue;
        const float distance = LooseBall_FloorDistance(other->position, ball->body.position);
        if (distance < MVS_DIVE_OPPONENT_TOO_NEAR) return 0;
        if (distance < MVS_DIVE_OPPONENT_CONTEST) contender = true;
    }
    return contender;
}

DIVE_SHOT_ENTRY* Mvs_GetDiveShotTable() { return g_dive_shot_rows; }

int32_t Dive_DegreesToAngle(float degrees) {
    return static_cast<int32_t>(std::round(degrees * 65536.0f / 360.0f));
}

const ANM_ANIMATION* Mvs_ChooseDiveShotAnimation(int32_t bearing, float distance) {
    int32_t best = kDiveShotBestStart;
    const ANM_ANIMATION* chosen = nullptr;
    for (const DIVE_SHOT_ENTRY& row : g_dive_shot_rows) {
        if (distance < row.min_distance || distance > row.max_distance) continue;
        const int32_t angle = Dive_DegreesToAngle(row.bearing);
        const int32_t plain = DiveAngleOff(angle, bearing);
        if (plain < best && row.animation) {
            best = plain;
            chosen = row.animation;
        }
        const int32_t mirrored = DiveAngleOff(-angle, bearing);
        if (mirrored < best && row.mirrored) {
            best = mirrored;
            chosen = row.mirrored;
        }
    }
    return chosen;
}

void Court_AccumulateOvershoot(const KZVECTOR4& point, KZVECTOR4* overshoot) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float hx = court->HalfWidth - kOvershootMargin;
    const float hz = court->HalfLength - kOvershootMargin;
    if (point.x > hx) overshoot->x = std::fmax(overshoot->x, point.x - hx);
    if (point.x < -hx) overshoot->x = std::fmin(overshoot->x, point.x + hx);
    if (point.z > hz) overshoot->z = std::fmax(overshoot->z, point.z - hz);
    if (point.z < -hz) overshoot->z = std::fmin(overshoot->z, point.z + hz);
}
