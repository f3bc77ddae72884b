#include "basketball/ai/bhv_referee_position.h"

#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_jumpball.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_referee.h"
#include "basketball/ai/officiating_services.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kRefPosStateJumpBall = 7;
constexpr int32_t kRefPosStateInbound = 8;
constexpr int32_t kRefPosStateLive = 10;
constexpr int32_t kRefPosStateStaging = 13;
constexpr int32_t kRefPosStateFreeThrows = 14;
constexpr int32_t kRefPosStateDeadBall = 18;

// Distances of the positioning rules, in centimetres.
constexpr float kRefPosOutside = 30.48f;      // outside a line
constexpr float kRefPosBehindEnd = 91.44f;    // the lead behind his end line
constexpr float kRefPosFrontCourt = 182.88f;  // how far into the front court a spot stays
constexpr float kRefPosInitialTrim = 243.84f;
constexpr float kRefPosLeadCorner = 243.84f;
constexpr float kRefPosSideCorner = 457.2f;
constexpr float kRefPosDeadZoneSlow = 243.84f;
constexpr float kRefPosDeadZoneFast = 152.4f;
constexpr float kRefPosDeadZoneSlack = 60.96f;
constexpr float kRefPosDetour = 91.44f;
constexpr float kRefPosDetourReach = 243.84f;

struct RefPosCourt {
    float w;
    float l;
    float f;
};

RefPosCourt RefPosGetCourt() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return {court->HalfWidth, court->HalfLength, court->FreeThrowLineZ};
}

float RefPosDirection() { return AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f; }

float RefPosClamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

float RefPosFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

int32_t RefPosHeadingOf(float x, float z) { return static_cast<int32_t>(AI_HeadingOf(x, z) & 0xffffu); }

template <class VISIT>
void RefPosForEachCourtPlayer(VISIT visit) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_COURT_PLAYER) visit(actor);
}

// The smallest floor distance from the point to any court player.
float RefPosNearestPlayerDistance(const KZVECTOR4& point) {
    float best = 3.402823466e+38f;
    RefPosForEachCourtPlayer([&](AI_QBL_ACTOR* player) {
        const float distance = RefPosFloorDistance(player->position, point);
        if (distance < best) best = distance;
    });
    return best;
}

// The reference point of the base spot in the running states: the ball's
// carrier or the ball itself.
KZVECTOR4 RefPosBallPoint() {
    AI_BALL* ball = AI_GetGameBall();
    if (!ball) return KZVECTOR4{0, 0, 0, 1};
    if (ball->holder) return ball->holder->position;
    return ball->body.position;
}

// Keeps the team's bench lane free: with substitutions pending in the half
// the official is in (or heads to), he keeps to the line.
void RefPosKeepOffBenchLane(AI_QBL_ACTOR* official, KZVECTOR4* target, float w) {
    if (std::fabs(target->x) < w) return;
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (!team) continue;
        const bool bench_positive = team->sideline_point.z >= 0.0f;
        const bool same_half =
            (official->position.z >= 0.0f) == bench_positive || (target->z >= 0.0f) == bench_positive;
        if (!same_half || !Team_IsLineupChangePending(side)) continue;
        target->x = target->x < 0.0f ? -w : w;
        return;
    }
}

}  // namespace

int32_t Referee_GetSideSign(int32_t official_number) {
    if (official_number == 1) return -1;
    return official_number == 2 || official_number == 3 ? 1 : 0;
}

int32_t Referee_GetEndSign(int32_t official_number) {
    if (official_number == 2) return -1;
    return official_number == 3 ? 1 : 0;
}

int32_t Referee_GetNumber(AI_QBL_ACTOR* official) { return Ref_GetPositionIndex(official); }

bool Referee_IsLead(AI_QBL_ACTOR* official) {
    return Referee_GetEndSign(Referee_GetNumber(official)) * RefPosDirection() > 0.0f;
}

int32_t Referee_GetGaitClass(AI_QBL_ACTOR* official) {
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(official);
    return motion && motion->anim_speed_class > 0 ? motion->anim_speed_class : 1;
}

KZVECTOR4 Referee_GetBaseSpot(AI_QBL_ACTOR* official, int32_t initial) {
    const RefPosCourt court = RefPosGetCourt();
    const int32_t number = Referee_GetNumber(official);
    const float s = static_cast<float>(Referee_GetSideSign(number));
    const float e = static_cast<float>(Referee_GetEndSign(number));
    const float d = RefPosDirection();
    const bool lead = e * d > 0.0f;
    const int32_t state = GameType_GetGameState();
    KZVECTOR4 p{0, 0, 0, 1};
    if (state == kRefPosStateJumpBall) {
        p = Mvs_GetJumpBallSpot();
    } else if (state == kRefPosStateStaging) {
        // Staging: he stays where he is but out of the centre circle.
        p = official->position;
        if (std::fabs(p.z) < 304.8f) p.z = p.z > 0.0f ? 304.8f : -304.8f;
        Court_ClampPointToBounds(&p, -kRefPosOutside);
        return KZVECTOR4{p.x, 0.0f, p.z, 1.0f};
    } else if (state == kRefPosStateFreeThrows) {
        p = KZVECTOR4{0.0f, 0.0f, d * (s > 0.0f ? 670.56f : 304.8f), 1.0f};
    } else {
        p = RefPosBallPoint();
        if (p.z * d < kRefPosFrontCourt) p.z = d * kRefPosFrontCourt;
        float range = s <= 0.0f ? 853.44f : 548.64f;
        if (initial) range -= kRefPosInitialTrim;
        p.z = RefPosClamp(p.z, -range, range);
        if (lead) p.x = RefPosClamp(p.x, 518.16f, 670.56f);
        Court_ClampPointToBounds(&p, -kRefPosOutside);
    }
    if (lead) return KZVECTOR4{p.x, 0.0f, e * (court.l + kRefPosBehindEnd), 1.0f};
    KZVECTOR4 spot{s * (court.w + kRefPosOutside), 0.0f, p.z, 1.0f};
    const bool stopped = state == kRefPosStateFreeThrows || state == kRefPosStateDeadBall;
    if (stopped && s > 0.0f && Referee_IsBenchPlayerNear(spot)) spot.x = court.w - 121.92f;
    return spot;
}

int32_t Referee_GetWatchHeading(AI_QBL_ACTOR* official) {
    const RefPosCourt court = RefPosGetCourt();
    const int32_t state = GameType_GetGameState();
    if (state == kRefPosStateInbound && Bhv_FindActorBehaviour(official, Bhv_IsOfficiateInbound)) {
        const KZVECTOR4 spot = GameFlow_GetState() ? GameFlow_GetState()->restart_spot : KZVECTOR4{0, 0, 0, 1};
        return std::fabs(spot.z) > court.l ? RefPosHeadingOf(0.0f, -spot.z) : RefPosHeadingOf(-spot.x, 0.0f);
    }
    const int32_t facing = static_cast<int32_t>(Mvs_GetActorDirection(official) & 0xffffu);
    if (AI_GetActorBall(official)) return facing;
    if (state == kRefPosStateFreeThrows) {
        const KZVECTOR4 line{0.0f, 0.0f, RefPosDirection() * court.f, 1.0f};
        return RefPosHeadingOf(line.x - official->position.x, line.z - official->position.z);
    }
    if (state == kRefPosStateJumpBall) {
        const KZVECTOR4 spot = Mvs_GetJumpBallSpot();
        return RefPosHeadingOf(spot.x - official->position.x, spot.z - official->position.z);
    }
    if (state == kRefPosStateDeadBall) return facing;
    if (state == kRefPosStateStaging)
        return RefPosHeadingOf(court.w + 243.84f - official->position.x, -official->position.z);
    return static_cast<int32_t>(Actor_GetHeadingToTarget(official) & 0xffffu);
}

bool Referee_IsBenchPlayerNear(const KZVECTOR4& point) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_BENCH_PLAYER && RefPosFloorDistance(actor->position, point) < 182.88f) return true;
    return false;
}

KZVECTOR4 BHV_REFEREEOBSERVEGAME::AdjustTarget(AI_QBL_ACTOR* official) {
    const RefPosCourt court = RefPosGetCourt();
    const int32_t number = Referee_GetNumber(official);
    const float s = static_cast<float>(Referee_GetSideSign(number));
    const float e = static_cast<float>(Referee_GetEndSign(number));
    const float d = RefPosDirection();
    const int32_t state = GameType_GetGameState();
    const float x = official->position.x;
    const float z = official->position.z;
    KZVECTOR4 target = watch_point;
    if (state == kRefPosStateFreeThrows) {
        flag_word = 0;
        return target;
    }
    if (state == kRefPosStateInbound && GameFlow_IsQuickInbound() && e * d < 0.0f) {
        // The official at the end of an after-score inbound holds until the
        // ball comes up his side.
        backcourt_inbound = 1;
        flag_word = 0;
        AI_BALL* ball = AI_GetGameBall();
        AI_QBL_ACTOR* holder = ball && ball->holder ? ball->holder->AsQblActor() : nullptr;
        if (!holder || holder->kind != AI_KIND_COURT_PLAYER ||
            std::fabs(AI_GetBallAdvanceLaneX(holder) - x) > kRefPosFrontCourt)
            return official->position;
    } else {
        backcourt_inbound = 0;
    }
    const bool lead = e * d > 0.0f;
    if (lead) {
        if (e * z >= court.l || hold_flag) {
            flag_word = 0;
        } else if (e * z < court.l - kRefPosLeadCorner) {
            target.x = s * (court.w + kRefPosOutside);
            flag_word = 0;
        } else if (std::fabs(x) > court.w - kRefPosLeadCorner) {
            flag_word = 1;
        }
        if (flag_word) {
            // Step in along the end line only as far as the players near
            // the corner leave room.
            const float room = RefPosNearestPlayerDistance(KZVECTOR4{s * court.w, 0, e * court.l, 1}) - 91.44f;
            if (room > kRefPosLeadCorner) {
                target.x = s * (court.w - kRefPosLeadCorner);
            } else if (room > std::fabs(e * court.l - z)) {
                target.x = s * (court.w - room);
            } else {
                target.x = std::fabs(x) >= court.w + kRefPosOutside ? s * (court.w + kRefPosOutside) : x;
            }
        }
    } else {
        if (s * x >= court.w || hold_flag) {
            flag_word = 0;
        } else if (s * x < court.w - kRefPosSideCorner) {
            // Deep inside the court: first out to the corner of his own end.
            target.z = e * (court.l + kRefPosBehindEnd);
            flag_word = 0;
        } else if (std::fabs(z) > court.l - kRefPosSideCorner) {
            flag_word = 1;
        }
        if (flag_word) {
            const float room = RefPosNearestPlayerDistance(KZVECTOR4{s * court.w, 0, e * court.l, 1});
            if (room > kRefPosSideCorner) {
                target.z = e * (court.l - kRefPosSideCorner);
            } else if (room > std::fabs(s * court.w - x)) {
                target.z = e * (court.l - room);
            } else {
                target.z = std::fabs(z) >= court.l + kRefPosBehindEnd ? e * (court.l + kRefPosBehindEnd) : z;
            }
        }
    }
    RefPosKeepOffBenchLane(official, &target, court.w);
    // Dead zone: a settled official does not chase small target changes.
    if (flag_word) return target;
    float zone = Referee_GetGaitClass(official) == 1 ? kRefPosDeadZoneSlow : kRefPosDeadZoneFast;
    if (lead) {
        if (d * z >= court.l && std::fabs(x - target.x) < zone) {
            target.x = x;
            target.z = RefPosClamp(z, target.z - kRefPosDeadZoneSlack, target.z + kRefPosDeadZoneSlack);
        }
    } else {
        const KZVECTOR4 ball = RefPosBallPoint();
        if (d * z < court.l && ball.z * d > 0.0f) {
            if (s > 0.0f) zone += kRefPosDeadZoneSlack;
            if (std::fabs(z - target.z) < zone) {
                target.z = z;
                target.x = RefPosClamp(x, target.x - kRefPosDeadZoneSlack, target.x + kRefPosDeadZoneSlack);
            }
        }
    }
    return target;
}

bool Referee_MoveAvoidingSideline(AI_QBL_ACTOR* official, KZVECTOR4* target, float speed, int32_t* hold) {
    const RefPosCourt court = RefPosGetCourt();
    const KZVECTOR4 from = official->position;
    float ux = target->x - from.x;
    float uz = target->z - from.z;
    const float length = std::sqrt(ux * ux + uz * uz);
    if (length > 0.0f) {
        ux /= length;
        uz /= length;
    } else {
        ux = uz = 0.0f;
    }
    // The people who stand at a sideline: bench players, coaches, and the
    // inbounder once he waits on the line.
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    AI_QBL_ACTOR* inbounder = flow && flow->inbound_phase >= 2 ? AI_GetInboundActor(0) : nullptr;
    AI_QBL_ACTOR* blocker = nullptr;
    float blocker_distance = 0.0f;
    float blocker_along = 0.0f;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (actor == official || std::fabs(actor->position.x) < court.w - 60.96f) continue;
        const bool candidate =
            actor->kind == AI_KIND_BENCH_PLAYER || actor->kind == AI_KIND_COACH || actor == inbounder;
        if (!candidate) continue;
        const float along = (actor->position.x - from.x) * ux + (actor->position.z - from.z) * uz;
        if (along < 0.0f) continue;
        const float distance = RefPosFloorDistance(actor->position, from);
        if (!blocker || distance < blocker_distance) {
            blocker = actor;
            blocker_distance = distance;
            blocker_along = along;
        }
    }
    if (hold) *hold = 0;
    const bool near = blocker && blocker_distance * blocker_distance <= 59457.95f;
    if (near && GameType_GetGameState() != 3) {
        const KZVECTOR4 closest{from.x + ux * blocker_along, 0.0f, from.z + uz * blocker_along, 1.0f};
        float wx = closest.x - blocker->position.x;
        float wz = closest.z - blocker->position.z;
        if (std::sqrt(wx * wx + wz * wz) < 7.62f) wx = from.x > 0.0f ? -7.62f : 7.62f;
        const float w_length = std::sqrt(wx * wx + wz * wz);
        if (w_length < kRefPosDetour) {
            if (hold) *hold = 1;
            const KZVECTOR4 detour{blocker->position.x + wx * kRefPosDetour / w_length, 0.0f,
                                   blocker->position.z + wz * kRefPosDetour / w_length, 1.0f};
            const float to_target = RefPosFloorDistance(from, *target);
            const float to_detour = RefPosFloorDistance(from, detour);
            if (to_target > kRefPosDetour && to_detour > kRefPosDetour) {
                // The tangent length around a circle of 91.44 about the person.
                const float g = std::sqrt(to_detour * to_detour - 8361.274f);
                if (g >= kRefPosDetour) {
                    *target = detour;
                } else {
                    const float gap = RefPosFloorDistance(detour, *target);
                    const float step = (to_target - kRefPosDetour) * gap / (to_target - g);
                    const float tx = detour.x - target->x;
                    const float tz = detour.z - target->z;
                    if (gap > 0.0f) {
                        target->x += tx / gap * step;
                        target->z += tz / gap * step;
                    }
                }
            }
        }
    }
    CON_CONTROLLER* controller = official->controller;
    if (controller) controller->input.inputFlags &= ~0x10u;
    if (speed != 0.0f) {
        BHV_MOVE_REQUEST request;
        if (!Bhv_MoveTowardPoint(&request, official, *target, speed, 0.0f, BHV_MOVE_STEERED, 0.0f)) return false;
    }
    if (controller) controller->input.stickSpeed = 0.0f;
    return Referee_GetGaitClass(official) == 1;
}

float Referee_GetMoveSpeed(AI_QBL_ACTOR* official, float distance) {
    return Ref_GetObserveThrottle(Bhv_AsRefereeObserveGame(Bhv_FindActorBehaviour(official, Bhv_IsRefereeObserveGame)),
                                  official, distance);
}

bool Referee_IsInPosition(AI_QBL_ACTOR* official, float distance) { return Ref_IsNearWatchPoint(official, distance); }

bool Referee_AreOthersInPosition(AI_QBL_ACTOR* official) {
    const float l = RefPosGetCourt().l;
    for (AI_QBL_ACTOR* other = AI_GetOfficialGroups()[0].next->actor; other; other = AI_NextInGroup(other)) {
        if (other == official) continue;
        const float within = std::fabs(other->position.z - official->position.z) >= l ? 1066.8f : 457.2f;
        if (!Referee_IsInPosition(other, within)) return false;
    }
    return true;
}

void Bhv_PushRefereeObserveGame(AI_QBL_ACTOR* official, int32_t warp) {
    if (!official || Bhv_FindActorBehaviour(official, Bhv_IsRefereeObserveGame)) return;
    BHV_REFEREEOBSERVEGAME* observe = AI_New<BHV_REFEREEOBSERVEGAME>();
    if (!observe || !Bhv_PushActorBehaviour(official, observe) || !warp) return;
    const KZVECTOR4 spot = Referee_GetBaseSpot(official, 1);
    observe->watch_point = spot;
    const int32_t heading = Referee_GetWatchHeading(official);
    if (GameType_GetGameState() == kRefPosStateFreeThrows) {
        Bhv_PlaceActorForPhase(official, spot, heading, 1);
        return;
    }
    AI_WarpActorTo(official, spot.x, spot.z);
    Mvs_SetActorDirection(official, static_cast<uint32_t>(heading) & 0xffffu);
    AI_ResetActorForWarp(official);
}

int32_t BHV_REFEREEOBSERVEGAME::Update(AI_QBL_ACTOR* official) {
    CON_CONTROLLER* controller = official->controller;
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(official);
    const int32_t state = GameType_GetGameState();
    const bool pre_game = (state >= 1 && state <= 4) || state == 21;
    // Nobody walks before the game or while the toss is in the air.
    const bool toss_in_the_air = !Ref_IsObservePaused();
    if (pre_game || toss_in_the_air) {
        if (controller) controller->input.stickSpeed = 0.0f;
        return 0;
    }
    watch_point = Referee_GetBaseSpot(official, 0);
    KZVECTOR4 target = AdjustTarget(official);
    // Soon after a restart an official may jog out to his spot.
    const float now = Bhv_GetGameTime();
    BHV_ACTOR_DATA* stack = official->behaviour_data;
    if (stack && now - stack->last_ambient_time > 5.0f && AI_IsRecentRestart() && AI_TryAmbientJog(official, target, 0))
        stack->last_ambient_time = now;
    const float r = RefPosFloorDistance(official->position, watch_point);
    const float speed = Referee_GetMoveSpeed(official, r);
    const float far = state == kRefPosStateLive ? 304.8f : 457.2f;
    const int32_t heading = Referee_GetWatchHeading(official);
    if (motion) {
        if (r > far) {
            Mvs_SetActionRequest(motion, 3, 0);
        } else {
            Mvs_SetActionRequest(motion, 13, heading);
        }
    }
    if (Referee_MoveAvoidingSideline(official, &target, speed, &hold_flag)) {
        if (motion) Mvs_SetActionRequest(motion, 13, heading);
    } else if (flag_word && !hold_flag && controller) {
        controller->input.stickSpeed = speed;
    }
    return 0;
}
