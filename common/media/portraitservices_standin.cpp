#include "common/media/portraitservices.h"

#include "common/module/standin.h"

// No portrait animation player, sampling or character posing exists yet:
// the calls are recorded, a pose leaves the framing as it was and the
// answers are the log's (stand-in until scenes, animation and characters
// are built).
namespace {
PORTRAIT_SERVICE_LOG g_log{};
}  // namespace

PORTRAIT_SERVICE_LOG* PortraitServices_GetLog() { return &g_log; }
void PortraitServices_Reset() {
    g_log = {};
    g_log.body_scale = 1.0f;
}

int32_t PortraitPlayer_Play(const void* animation, float start_time, uint32_t word, float blend_time) {
    StandIn_NoteCall("PortraitPlayer_Play");
    g_log.played_animation = animation;
    g_log.played_start_time = start_time;
    g_log.played_word = word;
    g_log.played_blend_time = blend_time;
    ++g_log.plays;
    return 1;
}

bool Character_PoseForPortrait(PLAYERDATA* player, const void* animation, float time, KZMATRIX*) {
    g_log.posed_animation = animation;
    g_log.posed_time = time;
    ++g_log.poses;
    return player != nullptr;
}

bool Animation_GetMotionAt(const void*, float, KZVECTOR4* root_motion) {
    if (root_motion) *root_motion = g_log.root_motion;
    return g_log.motion;
}

float Player_GetBodyScale(const PLAYERDATA*) { return g_log.body_scale == 0.0f ? 1.0f : g_log.body_scale; }
