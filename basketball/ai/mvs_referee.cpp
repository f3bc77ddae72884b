#include "basketball/ai/mvs_referee.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_jumpball.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_clock.h"
#include "common/director/director_events.h"
#include "qbl/roster/bodymeasures.h"

namespace {

float referee_spot_x = 0.0f;
float referee_spot_z = 0.0f;
constexpr int32_t REFEREE_TOSS_DIRECTOR_EVENT = 205;
constexpr float REFEREE_TOSS_BLEND = 1.0f / 3.0f;
// Without the clip's release token the slide takes this long.
constexpr float REFEREE_DEFAULT_RELEASE_TIME = 0.5f;

float RefereeNow() {
    AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

int32_t RefereeHeadingOf(float x, float z) { return static_cast<int32_t>(AI_HeadingOf(x, z) & 0xffffu); }

}  // namespace

uint32_t Mvs_GetRefereeTossAnimId() {
    GAMETYPE_BASE* game = GameType_GetCurrent();
    const int32_t previous = game ? game->PreviousEntry().state : 0;
    return previous == 3 || previous == 11 ? MVS_REFEREE_TOSS_A_ID : MVS_REFEREE_TOSS_B_ID;
}

void Mvs_SetJumpBallSpot(float x, float z) {
    referee_spot_x = x;
    referee_spot_z = z;
}

KZVECTOR4 Mvs_GetJumpBallSpot() { return KZVECTOR4{referee_spot_x, 0.0f, referee_spot_z, 1.0f}; }

bool Mvs_StartRefereeToss(AI_QBL_ACTOR* official) {
    if (!official || !official->motion_data) return false;
    if (official->motion_data->flags & MVS_FLAG_REQUEST_LOCK) return false;
    MVS_REFEREE_TOSS_JUMP_BALL_STATE* state = AI_New<MVS_REFEREE_TOSS_JUMP_BALL_STATE>(official);
    if (!state) return false;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    return true;
}

void MVS_REFEREE_TOSS_JUMP_BALL_STATE::Start() {
    AI_QBL_ACTOR* official = owner->AsQblActor();
    if (official && official->collision) official->collision->flags &= ~1u;
    if (const ANM_ANIMATION* animation = Anm_ResolveAnimationRef(Mvs_GetRefereeTossAnimId()))
        AnimActor_PlayAnimation(owner, animation, 0.0f, REFEREE_TOSS_BLEND, 1.0f, 0, false, 0, nullptr);
    if (owner->motion_data) owner->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    warp_x = referee_spot_x - owner->position.x;
    warp_z = referee_spot_z - owner->position.z;
    warp_progress = 0.0f;
    warp_start = RefereeNow();
    warp_end = warp_start + REFEREE_DEFAULT_RELEASE_TIME;
    Director_QueueEvent(REFEREE_TOSS_DIRECTOR_EVENT);
}

void MVS_REFEREE_TOSS_JUMP_BALL_STATE::Update() {
    if (warp_progress >= 1.0f) return;
    const float span = warp_end - warp_start;
    const float t = span > 0.0f ? (RefereeNow() - warp_start) / span : 1.0f;
    const float progress = t >= 1.0f ? 1.0f : (t < 0.0f ? 0.0f : t);
    owner->position.x += warp_x * (progress - warp_progress);
    owner->position.z += warp_z * (progress - warp_progress);
    warp_progress = progress;
}

void MVS_REFEREE_TOSS_JUMP_BALL_STATE::End() {
    AI_QBL_ACTOR* official = owner->AsQblActor();
    if (official && official->collision) official->collision->flags |= 1u;
    MVS_QBL_STATE::End();
}

void Mvs_ReleaseJumpBallToss() {
    float rise = 0.0f;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
        const PLAYERDATA* player = AI_GetActorPlayerData(actor);
        if (!data || !(data->qbl_flags & MVS_QBL_JUMPBALL_PARTICIPANT) || !player) continue;
        const float above = Player_GetHeight(player) - MVS_TOSS_BELOW_HEIGHT;
        if (above > rise) rise = above;
    }
    AI_BALL* ball = AI_GetGameBall();
    if (!ball) return;
    const float speed = std::sqrt(2.0f * MVS_TOSS_GRAVITY * rise);
    ball->body.position.x = referee_spot_x;
    ball->body.position.z = referee_spot_z;
    ball->body.linear_velocity = KZVECTOR4{0.0f, speed, 0.0f, 0.0f};
    if (ball->owner) ball->DetachPropFromActor();
    ball->SetStateWithMotion(MVS_BALL_STATE_TOSSED);
}

bool Mvs_IsOfficialOnEndLine(AI_QBL_ACTOR* official) {
    const AI_OFFICIAL* referee = official ? official->AsOfficial() : nullptr;
    const int32_t crew = referee ? referee->role : 0;
    const int32_t side = crew == 2 ? -1 : (crew == 3 ? 1 : 0);
    const int32_t v = side * AI_GetOffenseDirection();
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float x = std::fabs(official->position.x);
    const float z = std::fabs(official->position.z);
    if (v > 0) return x < court->HalfWidth - 60.96f && z > court->HalfLength - 152.4f;
    return x < court->HalfWidth - 182.88f && z > court->HalfLength - 60.96f;
}

int32_t Mvs_GetRefereeSignalHeading(AI_QBL_ACTOR* official) {
    if (Mvs_IsOfficialOnEndLine(official)) return RefereeHeadingOf(0.0f, -official->position.z);
    return RefereeHeadingOf(-official->position.x, 0.0f);
}
