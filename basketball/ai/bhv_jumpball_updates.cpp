// The tip-off's per-frame behaviours: the official walks in and tosses, the
// jumpers walk to their tip locations and the others to their watch spots.
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_jumpball.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_referee_position.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/jumpball_services.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_referee.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/officiating_services.h"
#include "basketball/ai/sideline_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "common/director/director_events.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kTipOffStateJumpBall = 7;
constexpr int32_t kTipOffBallTossed = 6;
constexpr int32_t kTipOffSameHeading = 3642;
constexpr float kTipOffWalkSpeed = 0.41f;
constexpr float kTipOffPlannedMoveThreshold = 30480.0f;
constexpr float kTipOffTossDelay = 3.0f;
constexpr int32_t kTipOffTossEvent = 303;
constexpr float kTipOffWatchStanceWait = 2.0f;

bool TipOffFacesWithin(AI_QBL_ACTOR* actor, int32_t heading) {
    const int32_t difference = AI_AngleDifference(Mvs_GetActorDirection(actor), static_cast<uint32_t>(heading));
    return difference > -kTipOffSameHeading && difference < kTipOffSameHeading;
}

void TipOffActionRequest(AI_QBL_ACTOR* actor, int32_t kind, int32_t argument) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, kind, argument);
}

void TipOffSetSpeed(AI_QBL_ACTOR* actor, float speed) {
    if (actor->controller) actor->controller->input.stickSpeed = speed;
}

// The walk shared by the official and the jumpers: a planned move that ends
// facing the heading, steered by the behaviour's own move. True on arrival.
bool TipOffWalkTo(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t heading) {
    Mvs_RequestMoveToPoint(actor, point, 13, heading, kTipOffPlannedMoveThreshold);
    BHV_MOVE_REQUEST request;
    return Bhv_MoveTowardPoint(&request, actor, point, kTipOffWalkSpeed, 0.0f, BHV_MOVE_STEERED, 0.0f) != 0;
}

// A walk that ends standing still facing the heading; 1 when finished.
int32_t TipOffWalkAndTurn(AI_QBL_ACTOR* actor, int32_t* arrived, const KZVECTOR4& point, int32_t heading) {
    if (*arrived) {
        if (TipOffFacesWithin(actor, heading)) return 1;
        TipOffActionRequest(actor, 13, heading);
        return 0;
    }
    if (TipOffWalkTo(actor, point, heading)) *arrived = 1;
    return 0;
}

bool TipOffIsInMotionState(AI_QBL_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && state->IsKindOf(MVS_MOTION_STATE::ClassId);
}

}  // namespace

int32_t BHV_REFMOVETOPOINT::Update(AI_QBL_ACTOR* official) {
    return TipOffWalkAndTurn(official, &arrived, target, REF_JUMPBALL_HEADING) ? BHV_RESULT_FINISHED : 0;
}

int32_t BHV_TOSSJUMPBALL::Update(AI_QBL_ACTOR* official) {
    AI_BALL* ball = AI_GetGameBall();
    if (!GameType_IsActive() || GameType_GetGameState() != kTipOffStateJumpBall ||
        (ball && ball->state == kTipOffBallTossed))
        return BHV_RESULT_FINISHED;
    const bool carries = AI_GetActorBall(official) != nullptr;
    if (carries && Ref_AreJumpersSet() && !TeaserPlayer_IsActive()) {
        const float now = Bhv_GetGameTime();
        if (toss_time == 0.0f) {
            // One draw is taken and cancelled so that the generator advances
            // the same with or without the quick tip-off.
            const float delay = Presentation_SkipTipDelay() ? 0.0f : kTipOffTossDelay;
            toss_time =
                now + delay + static_cast<float>(KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()))) * 0.0f;
            if (!GameType_IsActive() || GameType_GetRuleFlag(8))
                AI_WarpIntoTossPose(official, Mvs_GetJumpBallSpot(), REF_JUMPBALL_HEADING);
            AI_StartTipOff();
        } else if (now > toss_time) {
            Mvs_StartRefereeToss(official);
            if (AI_GetActorBall(official) && now <= toss_time + AI_GetWorldClockLastStep())
                Director_TriggerEvent(kTipOffTossEvent);
        }
    }
    TipOffSetSpeed(official, 0.0f);
    return 0;
}

int32_t BHV_GOTOTIPLOCATION::Update(AI_QBL_ACTOR* jumper) {
    if (arrived && TipOffFacesWithin(jumper, target_facing)) {
        Mvs_StartJumpBallStance(jumper);
        return BHV_RESULT_FINISHED;
    }
    TipOffWalkAndTurn(jumper, &arrived, target, target_facing);
    return 0;
}

int32_t BHV_GOTOWATCHTIPLOCATION::Update(AI_QBL_ACTOR* watcher) {
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(watcher);
    if (delayed_start) {
        if (Bhv_GetGameTime() < delay_end_time) {
            TipOffActionRequest(watcher, 16, 0);
            return 0;
        }
        if (watcher->motion_data) watcher->motion_data->flags &= ~1u;
        TipOffActionRequest(watcher, 0, 0);
        delayed_start = 0;
    }
    if (run_out_flag) {
        // The detour around the crowd at mid-court first.
        BHV_MOVE_REQUEST request;
        if (Bhv_MoveTowardPoint(&request, watcher, run_out_point, kTipOffWalkSpeed, 106.68f, BHV_MOVE_STEERED, 0.0f)) {
            run_out_flag = 0;
            TipOffSetSpeed(watcher, kTipOffWalkSpeed);
        }
        AI_TryAmbientJog(watcher, run_out_point, 0);
        return 0;
    }
    if (started) {
        TipOffSetSpeed(watcher, 0.0f);
        const bool standing = !motion || motion->anim_speed_class <= 1;
        if (standing) {
            TipOffActionRequest(watcher, 5, 0);
            const bool still_long_enough = motion && motion->stopped_time > kTipOffWatchStanceWait;
            if (!ambient_started && TipOffIsInMotionState(watcher) && still_long_enough &&
                Mvs_TryJumpBallWatchStance(watcher))
                ambient_started = 1;
        }
        return 0;
    }
    BHV_MOVE_REQUEST request;
    if (Bhv_MoveTowardPoint(&request, watcher, watch_point, kTipOffWalkSpeed, 0.0f, BHV_MOVE_STEERED, 0.0f))
        started = 1;
    else
        AI_TryAmbientJog(watcher, watch_point, 0);
    return 0;
}
