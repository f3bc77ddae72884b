#include "basketball/ai/mvs_shot_timing.h"

#include <cmath>
#include <limits>

#include "basketball/ai/shot_helpers.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/anm_shot_tokens.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/shot_services.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/roster/player.h"

namespace {

constexpr float kTimingFactors[4] = {0.4f, 0.25f, 0.58f, 0.0f};
// The release layer's release start, without a token 41, is this long
// before its ball token (but never before its window start).
constexpr float kTimingReleaseLead = 0.2f;
constexpr float kTimingStickReleased = 0.3f;
constexpr float kTimingHoldSlack = 0.05f;
constexpr float kTimingMaxRate = 2.0f;
constexpr float kTimingFadeIn = 0.4f;
constexpr float kTimingJumpShotFadeLead = 0.25f;
constexpr float kTimingFadeOutDelay = 0.08f;
constexpr float kTimingFrame = 1.0f / 30.0f;
constexpr float kTimingMinBlendRate = 0.25f;
constexpr float kTimingComputerLatency = 0.084f;
constexpr int32_t kTimingRuleNoLatency = 7;
constexpr int32_t kTimingJumpShotType = 37;
constexpr int32_t kTimingGatherType = 81;
constexpr int32_t kTimingGatherAngle = 5462;

float TimingClampUnit(float x) { return std::fmin(std::fmax(x, 0.0f), 1.0f); }

}  // namespace

float ShotTiming_GetTimingFactor(int32_t timing_class) { return kTimingFactors[timing_class & 3]; }

void ShotTiming_Init(MVS_SHOT_TIMING* timing, int32_t timing_class, const ANM_ANIMATION* shot_animation,
                     const ANM_ANIMATION* release_animation) {
    if (!timing || !shot_animation) return;
    if (!release_animation) release_animation = shot_animation;
    *timing = MVS_SHOT_TIMING{};
    timing->timing_class = timing_class & 3;
    timing->shot_duration = shot_animation->duration;
    timing->window_start = Anm_GetTokenTimeOr(shot_animation, ANM_TOKEN_RELEASE, 0.0f);
    timing->window_end = Anm_GetTokenTimeOr(shot_animation, ANM_TOKEN_LANDING, shot_animation->duration);
    timing->ideal_release = timing->window_start +
                            (timing->window_end - timing->window_start) * ShotTiming_GetTimingFactor(timing_class);
    timing->layer_duration = release_animation->duration;
    timing->layer_window_start = Anm_GetTokenTimeOr(release_animation, ANM_TOKEN_RELEASE, 0.0f);
    timing->layer_ball_time = Anm_GetFirstBallTokenTime(release_animation);
    timing->layer_release_start =
        Anm_GetTokenTimeOr(release_animation, ANM_TOKEN_RELEASE_START,
                           std::fmax(timing->layer_window_start, timing->layer_ball_time - kTimingReleaseLead));
    timing->valid = 1;
}

void ShotTiming_SetHandEvent(MVS_SHOT_RECORD* record, const ANM_ANIMATION* shot_animation) {
    if (!record || !shot_animation) return;
    const float infinity = std::numeric_limits<float>::infinity();
    const float release = Anm_GetTokenTimeOr(shot_animation, ANM_TOKEN_RELEASE, 0.0f);
    const float t52 = Anm_GetTokenTimeOr(shot_animation, 52, infinity);
    const float t47 = Anm_GetTokenTimeOr(shot_animation, 47, infinity);
    const float earliest = std::fmin(release, std::fmin(t52, t47));
    record->hand_event_time = earliest;
    record->hand_event_kind = (t47 == earliest && std::isfinite(t47)) ? 11 : 10;
}

bool ShotTiming_IsInputReleased(const MVS_SHOT_RECORD* record, AI_ACTOR* actor) {
    if (!Shot_IsUserDriven(actor) || record->timing_mode == 0) return record->phase == 2;
    const int32_t slot = actor->controller->slot;
    return Pad_ReadInput(slot, PAD_SHOT_STICK_INPUT) < kTimingStickReleased && !Pad_IsInputHeld(slot, PAD_SHOT_BUTTON);
}

bool ShotTiming_IsHolding(const MVS_SHOT_RECORD* record, AI_ACTOR* actor) {
    if (!Shot_IsUserDriven(actor) || record->timing_mode == 0 || record->timing_mode == 2) return false;
    const MVS_SHOT_TIMING& t = record->timing;
    if (!(t.current_time < t.window_end - (t.layer_ball_time - t.layer_release_start) + kTimingHoldSlack)) return false;
    if (GameType_GetRuleFlag(kTimingRuleNoLatency)) return false;
    if (!(record->button_release_time < 0.0f && record->phase < 3)) return false;
    return !ShotTiming_IsInputReleased(record, actor);
}

float ShotTiming_GetExpectedReleaseTime(const MVS_SHOT_RECORD* record, float now) {
    const MVS_SHOT_TIMING& t = record->timing;
    float expected = now + (t.ideal_release - t.current_time);
    if (record->timing_mode == 2) expected += t.layer_ball_time - t.layer_release_start;
    return expected;
}

float ShotTiming_BlendToEnd(const MVS_SHOT_TIMING* timing, float rate) {
    const float current = timing->current_time;
    const float left = std::fmax(timing->shot_duration - current, kTimingFrame);
    rate = std::fmax(rate, kTimingMinBlendRate);
    const float layer_left = std::fmin(std::fmax(timing->layer_duration - timing->layer_time, 0.0f), timing->layer_duration);
    const float q = left / 4.0f;
    const float m = (q + left) / 2.0f;
    float end_point = current;
    float answer;
    if (layer_left < q) {
        answer = layer_left / left;
        rate = answer;
    } else if (layer_left < m) {
        answer = kTimingMinBlendRate;
        end_point = current + (timing->shot_duration - current) * (layer_left - q) / (m - q);
    } else if (layer_left < left) {
        answer = kTimingMinBlendRate + (layer_left - m) * (rate - kTimingMinBlendRate) / (left - m);
    } else {
        answer = rate;
    }
    if (end_point != current) {
        // Ease from the current rate toward the answer over the frames left
        // before the moved end point.
        const float fraction = TimingClampUnit(kTimingFrame / (end_point - current));
        const float eased = rate + (answer - rate) * fraction;
        answer = std::fmin(std::fmax(eased, std::fmin(rate, answer)), std::fmax(rate, answer));
    }
    return answer;
}

void ShotTiming_ComputeLayerRate(MVS_SHOT_RECORD* record, bool holding, float current_rate, float* out_rate,
                                 float* out_weight) {
    MVS_SHOT_TIMING& t = record->timing;
    float rate = current_rate;
    if (t.current_time < t.window_start) {
        // The layer reaches its own window start together with the shot.
        t.layer_time = std::fmax(t.layer_time, t.layer_window_start - (t.window_start - t.current_time));
        rate = (t.layer_window_start - t.layer_time) / (t.window_start - t.current_time);
    } else if (record->phase == 0 || record->phase == 1) {
        rate = (t.layer_release_start - t.layer_window_start) / (t.ideal_release - t.window_start);
        bool waiting = false;
        if (holding) {
            if (record->phase == 1 && rate > 0.0f) rate *= 2.0f;
            const float to_release = t.layer_release_start - t.layer_time;
            if (to_release > 0.0f && to_release < 0.04f) rate = 0.5f;
            else if (to_release >= 0.04f && to_release < 0.08f) rate = 1.0f;
            if (t.layer_time >= t.layer_release_start) {
                // The layer waits at its release start for the user.
                rate = 0.0f;
                waiting = true;
            }
        }
        if (!waiting && rate > kTimingMaxRate) rate = kTimingMaxRate;
    }
    if (record->phase == 1 && t.layer_time >= t.layer_release_start) record->phase = 2;
    if (record->phase == 2 && !holding) {
        rate = t.timing_class == 1 ? 1.2f : 1.0f;
        record->phase = 3;
    }
    if (record->phase == 4) rate = ShotTiming_BlendToEnd(&t, rate);

    const float fade_end = record->sub_kind == 0 ? t.window_start - kTimingJumpShotFadeLead : t.window_start;
    float weight = TimingClampUnit((t.current_time - (fade_end - kTimingFadeIn)) / kTimingFadeIn);
    const float fade_out_start = t.layer_ball_time + kTimingFadeOutDelay;
    if (record->sub_kind != 0 && (record->flags & MVS_SHOT_BUILT) && t.layer_time > fade_out_start) {
        const float h = std::fmin(std::fmax(t.shot_duration - t.current_time, 0.01f), kTimingFadeIn);
        weight = TimingClampUnit(1.0f - (t.layer_time - fade_out_start) / h);
    }
    *out_rate = rate;
    *out_weight = weight;
}

void ShotTiming_Update(MVS_SHOT_RECORD* record, AI_ACTOR* actor) {
    ANIMATION_ANIMATOR* animator = actor ? actor->animator : nullptr;
    if (!record || !animator || !animator->secondary.animation) return;
    MVS_SHOT_TIMING& t = record->timing;
    t.current_time = animator->primary.time;
    t.layer_time = animator->secondary.time;
    const float current_rate = animator->secondary.rate;
    const bool holding = ShotTiming_IsHolding(record, actor);
    const float now = Shot_ClockNow();
    if (record->phase >= 1 && record->phase <= 3 && record->button_release_time < 0.0f) {
        record->expected_release_time = ShotTiming_GetExpectedReleaseTime(record, now);
        if (ShotTiming_IsInputReleased(record, actor)) {
            float release = now;
            const bool subtract_latency = Shot_IsUserDriven(actor) && GameType_GetRuleFlag(kTimingRuleNoLatency) &&
                                          record->no_latency == 0;
            if (subtract_latency) release -= Lockstep_GetInputLatency(actor->controller->slot);
            record->button_release_time = release;
        }
    }
    float rate = 1.0f;
    float weight = 0.0f;
    ShotTiming_ComputeLayerRate(record, holding, current_rate, &rate, &weight);
    animator->secondary.time = t.layer_time;
    animator->secondary.rate = std::isfinite(rate) ? rate : 1.0f;
    animator->secondary.weight = weight;
    animator->primary.weight = 1.0f - weight;
}

float ShotTiming_GetReleaseError(AI_ACTOR* actor, float reference_time) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    if (!record || !state || state->GetStateType() != kTimingJumpShotType || record->timing_mode == 0) return 0.0f;
    const float now = Shot_ClockNow();
    const int32_t slot = actor->controller ? actor->controller->slot : -1;
    float release = reference_time;
    if (!(release > 0.0f)) release = record->button_release_time >= 0.0f ? record->button_release_time
                                                                          : now - Lockstep_GetInputLatency(slot);
    float expected = record->expected_release_time;
    if (!(expected > 0.0f))
        expected = record->timing.valid ? ShotTiming_GetExpectedReleaseTime(record, now) : now - kTimingComputerLatency;
    return release - expected;
}

int32_t Mvs_GetGatherSide(AI_ACTOR* actor, bool by_hand) {
    const MVS_QBL_ACTOR_DATA* data = actor ? Mvs_GetQblData(actor) : nullptr;
    if (data && (data->qbl_flags & (1ull << 22))) return 2;
    if (data && (data->qbl_flags & (1ull << 23))) return 3;
    if (by_hand) return Player_IsLeftHanded(AI_GetActorPlayerData(actor)) ? 3 : 2;
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    if (!qbl) return 1;
    const int32_t off = AI_AngleDifference(Mvs_GetActorDirection(actor), Actor_GetHeadingTo(actor, AI_GetTeamBasketPosition(qbl)));
    if (off > -kTimingGatherAngle && off < kTimingGatherAngle) return 1;
    return off > 0 ? 3 : 2;
}

bool Mvs_IsInShotGather(AI_ACTOR* actor) {
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    return state && state->GetStateType() == kTimingGatherType;
}

MVS_SHOT_GATHER_ROW* Mvs_GetShotGatherRows() {
    static MVS_SHOT_GATHER_ROW rows[MVS_SHOT_GATHER_ROW_COUNT] = {
        {"shot_gather_square", 0, "shot_gather_square", 2, 90.0f, nullptr, 0},
        {"shot_gather_left", 0, "shot_gather_right", 2, 90.0f, nullptr, 0},
        {"shot_gather_left", 1, "shot_gather_right", 2, 90.0f, nullptr, 0},
    };
    return rows;
}

int32_t Mvs_LoadShotGatherAnims(KZRESOURCECONTEXT* context) {
    int32_t resolved = 0;
    for (int32_t i = 0; i < MVS_SHOT_GATHER_ROW_COUNT; ++i) {
        MVS_SHOT_GATHER_ROW& row = Mvs_GetShotGatherRows()[i];
        const char* name = row.mirrored ? row.mirrored_name : row.animation_name;
        row.animation = context ? Anm_FindAnimation(context, KZStringCrcConst(name), 1) : nullptr;
        row.total_turn = 0;
        if (!row.animation) continue;
        ANM_ROOT_MOTION motion{};
        Anm_GetRootMotionDeltaLooped(&motion, row.animation, 0.0f, row.animation->duration);
        row.total_turn = motion.turn;
        ++resolved;
    }
    return resolved;
}
