// Synthesis: procedural rotation corrections blended into the sampled pose
// each frame (the dribbling forearm's pitch band, the layup's hands). An
// actor holds one current synthesis; a replaced one fades out underneath.
#pragma once

#include <cstdint>

#include "common/ai/ai_object.h"
#include "kzlibrary/math/kzmath_types.h"

class ANIMATION_ACTOR;
class ANM_DRIBBLE_SYNTHESIS;
class ANM_LAYUP_SYNTHESIS;
class ANM_SHOT_SYNTHESIS;

constexpr int32_t ANM_SYNTHESIS_ENTRIES = 18;

// One entry per named-bone slot (entries 2 and 3 correct their bone's parent).
struct ANM_SYNTHESIS_CORRECTION {
    KZQUAT rotation;
    float weight;
    int32_t enabled;
};

class ANM_SYNTHESIS : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("ANM_SYNTHESIS", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    explicit ANM_SYNTHESIS(ANIMATION_ACTOR* actor);
    ~ANM_SYNTHESIS() override;
    ANM_SYNTHESIS(const ANM_SYNTHESIS&) = delete;
    ANM_SYNTHESIS& operator=(const ANM_SYNTHESIS&) = delete;

    virtual ANM_DRIBBLE_SYNTHESIS* AsDribbleSynthesis() { return nullptr; }
    virtual ANM_LAYUP_SYNTHESIS* AsLayupSynthesis() { return nullptr; }
    virtual ANM_SHOT_SYNTHESIS* AsShotSynthesis() { return nullptr; }
    virtual void FillCorrections(ANM_SYNTHESIS_CORRECTION* corrections) = 0;
    virtual void Update(float dt) { (void)dt; }

    ANIMATION_ACTOR* actor;
    float fade_weight = 0.0f;
    float cross_weight = 0.0f;
    float fade_time = 0.17f;
    float cross_time = 0.0f;
    int32_t active = 1;
    ANM_SYNTHESIS* previous = nullptr;  // owned
};

void AnmSynthesis_Restart(ANM_SYNTHESIS* synthesis, float fade_time);
// The new synthesis takes over from the old one, which fades out beneath it.
void AnmSynthesis_TakeOver(ANM_SYNTHESIS* fresh, ANM_SYNTHESIS* old, float cross_time);
// Blends the enabled corrections into the actor's pose; true when a bone changed.
bool AnmSynthesis_ApplyCorrections(ANM_SYNTHESIS* synthesis, const ANM_SYNTHESIS_CORRECTION* corrections, float weight);
KZQUAT AnmSynthesis_RotateToward(const KZQUAT& current, const KZQUAT& target, float fraction);

// The forearm pitch correction a dribble style asks for at forearm pitch t
// (16-bit angles): style 2 raises to at least ~50 degrees, style 1 lowers to
// at most ~40, the others hold 45 inside the 40-50 band.
int32_t Anm_DribbleTargetAngle(int32_t style, int32_t pitch);

class ANM_DRIBBLE_SYNTHESIS : public ANM_SYNTHESIS {
    KZ_CLASS("ANM_DRIBBLE_SYNTHESIS", ANM_SYNTHESIS)

    // The style is bits 5-6 of the player's style word (0-3).
    ANM_DRIBBLE_SYNTHESIS(ANIMATION_ACTOR* actor, int32_t style);
    ANM_DRIBBLE_SYNTHESIS* AsDribbleSynthesis() override { return this; }
    void Update(float dt) override;
    void FillCorrections(ANM_SYNTHESIS_CORRECTION* corrections) override;
    // Moves the angle toward the target by at most ~33 degrees a second.
    void StepToward(int32_t target, float dt);

    int32_t angle = 0;
    int32_t style;
    // Whether the actor still dribbles (its motion state is the ball
    // handler's); the state keeps it current.
    bool dribbling = true;
};

class ANM_LAYUP_SYNTHESIS : public ANM_SYNTHESIS {
    KZ_CLASS("ANM_LAYUP_SYNTHESIS", ANM_SYNTHESIS)

    ANM_LAYUP_SYNTHESIS(ANIMATION_ACTOR* actor, const KZQUAT prepared[4]);
    ANM_LAYUP_SYNTHESIS* AsLayupSynthesis() override { return this; }
    void Update(float dt) override;
    void FillCorrections(ANM_SYNTHESIS_CORRECTION* corrections) override;

    float weight = 0.0f;
    KZQUAT rotations[4];  // for entries 7, 4, 8 and 5
};

// The ramp the shot and layup syntheses share: rises from the take-off token
// (33) to half way to the release token (34), falls back to 0 by the
// release; clamped to [0, 1]. True while it rises.
bool AnmSynthesis_StepReleaseRamp(const ANIMATION_ACTOR* actor, float* weight, float dt);

// A little random variation of the shooting arm and hands around the release.
class ANM_SHOT_SYNTHESIS : public ANM_SYNTHESIS {
    KZ_CLASS("ANM_SHOT_SYNTHESIS", ANM_SYNTHESIS)

    // The offsets are drawn from the engine's random generator; a shot taken
    // standing (under 60.96 cm/s) without a defender in front gets a fifth.
    ANM_SHOT_SYNTHESIS(ANIMATION_ACTOR* actor, bool left_handed, bool defender_in_front);
    ANM_SHOT_SYNTHESIS* AsShotSynthesis() override { return this; }
    void Update(float dt) override;
    void FillCorrections(ANM_SYNTHESIS_CORRECTION* corrections) override;

    bool left_handed;
    float weight_a = 0.0f;
    int32_t pitch_offset = 0;
    float weight_b = 0.0f;
    int32_t yaw_offset = 0;
    // Whether the shot is still live (its data not yet resolved); the shot
    // state keeps it current.
    bool live_shot = true;
};
