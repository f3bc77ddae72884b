// Until the pad mapping and the lockstep session reach the shooting moves:
// no pad moves unless a test sets one, no latency, and the game flow's
// attempt notice is counted.

#include "basketball/ai/ai_world.h"
#include "basketball/ai/shot_services.h"

namespace {

struct SHOT_PAD_INPUT {
    int32_t slot = -2;
    int32_t input = -1;
    float magnitude = 0.0f;
    uint32_t direction = 0;
    bool held = false;
};

constexpr int32_t kShotPadInputs = 8;
SHOT_PAD_INPUT g_shot_pad_inputs[kShotPadInputs];
float g_shot_pad_latency = 0.0f;
int32_t g_shot_pad_attempts = 0;

const SHOT_PAD_INPUT* ShotPadFind(int32_t slot, int32_t input) {
    for (const SHOT_PAD_INPUT& entry : g_shot_pad_inputs)
        if (entry.slot == slot && entry.input == input) return &entry;
    return nullptr;
}

}  // namespace

float Pad_ReadInput(int32_t slot, int32_t input) {
    const SHOT_PAD_INPUT* entry = ShotPadFind(slot, input);
    return entry ? entry->magnitude : 0.0f;
}

uint32_t Pad_ReadDirection(int32_t slot, int32_t input) {
    const SHOT_PAD_INPUT* entry = ShotPadFind(slot, input);
    return entry ? entry->direction : 0u;
}

bool Pad_IsInputHeld(int32_t slot, int32_t input) {
    const SHOT_PAD_INPUT* entry = ShotPadFind(slot, input);
    return entry && entry->held;
}

float Lockstep_GetInputLatency(int32_t slot) {
    (void)slot;
    return g_shot_pad_latency;
}

void GameFlow_NoteShotAttempt(MVS_SHOT_RECORD* record, AI_ACTOR* shooter) {
    (void)record, (void)shooter;
    ++g_shot_pad_attempts;
}

void ShotPad_Set(int32_t slot, int32_t input, float magnitude, uint32_t direction, bool held) {
    for (SHOT_PAD_INPUT& entry : g_shot_pad_inputs) {
        if ((entry.slot == slot && entry.input == input) || entry.slot == -2) {
            entry = SHOT_PAD_INPUT{slot, input, magnitude, direction, held};
            return;
        }
    }
}

void ShotPad_SetLatency(float seconds) { g_shot_pad_latency = seconds; }

void ShotPad_Clear() {
    for (SHOT_PAD_INPUT& entry : g_shot_pad_inputs) entry = SHOT_PAD_INPUT{};
    g_shot_pad_latency = 0.0f;
    g_shot_pad_attempts = 0;
}

int32_t ShotPad_GetNotedAttempts() { return g_shot_pad_attempts; }

float ShotSupport_GetRangeRating(AI_PLAYER* player, float distance) {
    (void)player, (void)distance;
    return 0.5f;
}

float Mvs_GetFrameStep() {
    const AI_WORLD_FULL* world = AI_GetGameWorld();
    const float step = world ? world->last_scaled_step : 0.0f;
    return step > 0.0f ? step : 1.0f / 30.0f;
}

float MvsActorData_GetReactionNoise(const MVS_ACTOR_DATA* data, double game_time) {
    (void)data, (void)game_time;
    return 0.5f;
}

namespace {
int32_t g_shot_launch_forced = 0;
}  // namespace

int32_t ShotLaunch_GetForcedOutcome() { return g_shot_launch_forced; }
void ShotLaunch_SetForcedOutcome(int32_t outcome) { g_shot_launch_forced = outcome; }
