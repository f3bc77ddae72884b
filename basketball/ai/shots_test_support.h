// Test helpers of the shooting moves: clips with the shot tokens, and a
// scoring state of a chosen type to put a player into a shot.
#pragma once

#include <initializer_list>
#include <utility>

#include "basketball/ai/mvs_scoring_state.h"
#include "common/ai/anm_test_records.h"

// A still clip of `seconds` (30 keys a second) carrying (type, time) tokens.
inline ANM_TEST_RECORD ShotsTest_Clip(float seconds, std::initializer_list<std::pair<int, float>> tokens) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(static_cast<int>(seconds * 30.0f + 0.5f) + 1, 0.0f);
    for (const auto& [type, time] : tokens) clip.tokens.push_back({static_cast<int16_t>(type), time, {}});
    return AnmTest_Build(clip);
}

class SHOTS_TEST_STATE : public MVS_SCORING_STATE {
    MVS_STATE_IDENTITY(SHOTS_TEST_STATE, MVS_SCORING_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("SHOTS_TEST_STATE"); }
    int32_t GetStateType() const override { return type; }
    int32_t type = 37;
};

// Makes a scoring state of the type current for the actor.
inline SHOTS_TEST_STATE* ShotsTest_EnterScoringState(AI_ACTOR* actor, int32_t type) {
    auto* state = new SHOTS_TEST_STATE(actor);
    state->type = type;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    return state;
}
