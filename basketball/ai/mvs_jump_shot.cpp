#include "basketball/ai/mvs_jump_shot.h"

#include <limits>

#include "basketball/ai/shot_helpers.h"
#include "basketball/ai/actorcollision.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_shot_tokens.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/ball_kinematics.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/finish_search.h"
#include "basketball/ai/mvs_shot_state_queries.h"
#include "basketball/ai/mvs_shot_timing.h"
#include "basketball/ai/shot_outcome.h"
#include "basketball/ai/shot_services.h"
#include "basketball/ai/shot_solver.h"
#include "basketball/ai/teamai_fanouts.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

constexpr double kJumpShotIgnoreTime = 0.13333334;
constexpr uint32_t kJumpShotIgnoreMask = 0x33000u;
constexpr int32_t kJumpShotIgnoreKind = 8;
// A shot's quality when nothing graded its release: an even chance.
constexpr float kJumpShotDefaultQuality = 0.5f;

}  // namespace

int32_t Mvs_ReleaseStyleForPackage(int32_t package_style) {
    static const int32_t kStyles[5] = {0, 2, 1, 3, 6};
    return package_style >= 0 && package_style < 5 ? kStyles[package_style] : 0;
}

bool Mvs_LaunchJumpShot(AI_ACTOR* actor) {
    MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    AI_BALL* ball = actor ? AI_GetActorBall(actor) : nullptr;
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    if (!record || !ball || !qbl) return false;
    const bool bank = (record->flags & MVS_SHOT_BANKED) != 0;
    uint32_t flags = bank ? SHOT_FLAG_BANK : 0u;
    const int32_t forced = ShotLaunch_GetForcedOutcome();
    if (forced > 0) flags |= SHOT_FLAG_FORCE_MAKE;
    if (forced < 0) flags |= SHOT_FLAG_FORCE_MISS;
    const float quality = record->release_quality > 0.0f ? record->release_quality : kJumpShotDefaultQuality;
    SHOT_LAUNCH launch{};
    Phy_LaunchShot(&launch, ball->body, actor, AI_GetActorAttackDirection(qbl), quality, flags, 0, 0);
    ball->DetachPropFromActor();
    Ball_BeginFlight(ball, launch.make, launch.bank != 0);
    PhysicsBody_SetState(&ball->body, launch.state);
    ball->SetStateWithMotion(AIBALL_STATE_SHOT);
    record->flags |= MVS_SHOT_LAUNCHED | MVS_SHOT_BALL_RELEASED;
    // The game hears of the shot once the ball has left the hand.
    AiBall_OnShotReleased(ball, qbl, quality, static_cast<uint64_t>(static_cast<uint32_t>(record->shot_class)), quality,
                          nullptr, 0.0f, nullptr);
    ColActorData_SetIgnoreWindow(actor, kJumpShotIgnoreKind, kJumpShotIgnoreMask, Shot_ClockNow() + kJumpShotIgnoreTime);
    return true;
}

void MVS_SCORING_STATE::HandleBallToken(const ANIMATION_EVENT* event) {
    if (!owner || !AI_GetActorBall(owner)) return;
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner);
    const bool airborne = data && (data->qbl_flags & MVS_QBL_AIRBORNE);
    // In the air, or past the release window, the ball goes up as a shot;
    // otherwise it is lost.
    if (airborne || Mvs_IsPastShotReleaseOf(owner)) {
        Mvs_LaunchJumpShot(owner);
        return;
    }
    shot.flags |= MVS_SHOT_BALL_RELEASED;
    MVS_QBL_STATE::HandleBallToken(event);
}

void MVS_JUMPSHOT_STATE::Update() {
    if (!owner || !owner->animator) return;
    if ((shot.flags & MVS_SHOT_TIMED_LAYER) && owner->animator->secondary.animation) ShotTiming_Update(&shot, owner);
    const ANIMATION_LAYER& layer = owner->animator->primary;
    if (!(shot.flags & MVS_SHOT_LAUNCHED) && AI_GetActorBall(owner) && layer.animation &&
        layer.time >= Anm_GetFirstBallTokenTime(layer.animation)) {
        if (Mvs_LaunchJumpShot(owner)) shot.phase = shot.phase < 4 ? 4 : shot.phase;
    }
    if ((shot.flags & MVS_SHOT_LAUNCHED) && layer.animation && layer.time >= Anm_GetLandTimeOrLength(layer.animation))
        shot.phase = 5;
    Mvs_TryEndFinish(owner);
}

void MVS_JUMPSHOT_STATE::End() {
    if ((shot.flags & MVS_SHOT_LAUNCHED) && shot.launch_word == 1) {
        shot.release_grade = 5;
        shot.release_error = std::numeric_limits<float>::max();
        shot.launch_word = 0;
    }
    MVS_SCORING_STATE::End();
}

// Until the jump-shot packages exist: the one authored jump shot, played
// from its start at rate 1, untimed for a computer shooter.
int32_t Mvs_StartJumpShot(AI_ACTOR* player) {
    if (!player || !AI_GetActorBall(player) || !player->animator) return 0;
    const ANM_ANIMATION* clip = Anm_ResolveAnimationRef(KZStringCrcConst("jumpshot"));
    if (!clip) return 0;
    if (player->motion_data) player->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_JUMPSHOT_STATE(player)), 0);
    MVS_SHOT_RECORD* record = Mvs_GetShotRecord(player);
    if (!record) return 0;
    record->shot_class = MVS_SHOT_CLASS_JUMP;
    const CON_CONTROLLER* controller = player->controller;
    const bool user = controller && controller->slot != -1 && controller->aiOverride == 0;
    record->timing_mode = user ? 1 : 0;
    ShotTiming_Init(&record->timing, 0, clip, nullptr);
    if (Mvs_DecideBankShot(player, AI_GetActorBall(player), 0)) record->flags |= MVS_SHOT_BANKED;
    player->animator->SetAnimation(clip, 0.0f, 1.0f);
    Mvs_BeginShot(player);
    return 1;
}
