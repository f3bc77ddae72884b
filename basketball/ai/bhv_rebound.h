// Rebounding: the shooting team's rebound roles, the box-out pairing of
// defenders with attackers, the box-out and crash-the-boards behaviours and
// who of several team-mates goes for the ball.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;
class AI_QBL_ACTOR;
class AI_TEAM;

// Empties the box-out table's refresh time (the table is emptied with it).
void AI_ResetBoxOutRefresh();

class BHV_CRASHBOARDS : public BHV_BASE {
    KZ_CLASS("BHV_CRASHBOARDS", BHV_BASE)

    BHV_CRASHBOARDS(AI_QBL_ACTOR* player, int32_t hold, int32_t near, int32_t options);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    float keep_distance = 0.0f;
    float speed = 0.0f;
    float wait_until = 0.0f;
    float hold_end = 0.0f;
    int32_t go_for_ball = 0;
    int32_t hold_mode = 0;
    int32_t putback_try = 0;
};

// Only for a player of the team on offence; 1 when pushed.
int32_t Bhv_PushCrashBoards(AI_QBL_ACTOR* player, int32_t hold, int32_t near, int32_t options);

// A box-out spot and how close the defender must come to it.
struct REBOUND_BOXOUT_SPOT {
    KZVECTOR4 spot;
    float radius;
};
// The spot that keeps the defender between the man (predicted position Q,
// body radius) and the centre W, within [low, high] of it; off the basket
// and the backboard.
REBOUND_BOXOUT_SPOT Rebound_GetBoxOutSpot(const KZVECTOR4& man, float man_radius, const KZVECTOR4& centre, float low,
                                          float high, const KZVECTOR4& basket);

// How well the defender is placed to box out the attacker: 0.75 of the
// distance term (1 at 0, 0.01 from 609.6 cm) and 0.25 of the angle term at
// the attacker between the basket and the defender (1 up to 60 degrees).
float Rebound_GetPairScore(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker);
void AI_UpdateBoxOutTargets();
// Fills the rebound role table for the shooting team.
void AI_AssignReboundRoles(AI_TEAM* shooting_team);
// Writes every court player's reaction delay to the ball's shot.
void AI_SetReboundReactionDelays(AI_BALL* ball);
float AI_GetReboundReactionDelay(const AI_QBL_ACTOR* actor);
// Whether the player goes for the ball at the landing point: with `limit`
// team-mates going already, only when he is nearer than all of them, and
// then the farthest of them stops.
int32_t AI_ShouldGoForRebound(AI_QBL_ACTOR* player, AI_QBL_ACTOR* man, const KZVECTOR4& landing, int32_t limit);
// Distance curves of the crash assignment (offensive-rebounding value A,
// the ball's distance o to the basket).
float Rebound_GetSureCrashDistance(float a, float o);
float Rebound_GetMayCrashDistance(float a, float o);
