// The anim-graph motion state's pure rules: which direction class a heading
// difference falls in (the graphs' transitions test these bits) and the
// speed level the stick asks for.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_anim_graph_state.h"

// An actor walking or running through one of the four motion graphs.
class MVS_ANIMGRAPH_MOTION_STATE : public MVS_ANIM_GRAPH_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_ANIMGRAPH_MOTION_STATE, MVS_ANIM_GRAPH_BASE_STATE)
    MVS_ANIMGRAPH_MOTION_STATE(AI_ACTOR* owner, uint32_t graph_id) : MVS_ANIM_GRAPH_BASE_STATE(owner), graphId(graph_id) {}
    uint32_t GetStateNameHash() const override { return 0x1395fe20u; }
    int32_t GetStateType() const override { return 1; }

    uint32_t graphId = 0;
    int32_t graphIndex = 0;
    int32_t level = 0;
    int32_t wantedLevel = 0;
    float levelTime = 0.0f;
    float wantedTime = 0.0f;
    uint32_t directionClass = 0;
    int32_t smoothedHeading = 0;
    int32_t targetHeading = 0;
};

// The direction-class table a slot uses: 0 for kinds 0, 1 and 12 at level
// 1, 1 for those kinds above it, 2 for the other kinds.
int32_t Mvs_GetDirectionClassTable(int32_t slot_kind, int32_t level);
// The class bit of a heading difference, keeping the previous class while
// the difference stays within 910 of its range; mirrored slots swap the
// left and right bits.
uint32_t Mvs_GetDirectionClass(int32_t table, int32_t difference, uint32_t previous, int32_t mirrored);
// The level the stick asks for: 1 below 0.4, 6 with turbo (5 while the
// controller's flag 0x2000 holds it back), 4 from 0.625, else 3.
int32_t Mvs_GetWantedSpeedLevel(float stick_magnitude, int32_t turbo, uint32_t controller_flags);
