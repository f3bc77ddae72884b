// The state of an actor reacting to a bump: it plays the reaction the
// collision models chose and, when the reaction ends on the floor, starts
// the get-up its node names.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"

struct MVS_MOTION_MODEL_ENTRY;
struct MVS_MOTION_NODE;
struct MVS_MOTION_CANDIDATE;

// What the collision models chose: the model, its entry and the reaction.
struct COL_REACTION_PLAN {
    const MVS_MOTION_MODEL_ENTRY* model = nullptr;
    const MVS_MOTION_NODE* entry = nullptr;
    const MVS_MOTION_CANDIDATE* node = nullptr;
    uint64_t context_key = 0;
    uint64_t descriptor = 0;
    int32_t turn = 0;
};

// Get-up kinds a reaction's flags carry (bits 24..26).
constexpr uint64_t COL_GETUP_KIND_MASK = 0x7000000ull;

class MVS_COLLISION_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_COLLISION_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return ClassId; }
    int32_t GetStateType() const override { return 68; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_COLLISION_STATE>(actor); }

    // A reaction that ends on the floor starts its get-up; any other ends
    // as every state does.
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    // A request queued while reacting is accepted (1) when it would make a
    // real state, ignored (0) when it would make the null state.
    int32_t AcceptRequest(MVS_REQUEST_ID request, int32_t argument);
    // The motion base offers queued requests through this slot.
    int32_t HandleCollision(MVS_REQUEST_ID request, int32_t flag, int32_t entry) override {
        (void)flag;
        return AcceptRequest(request, entry);
    }
    // A queued request while reacting: kept (0) or dropped (1) by the force
    // flag, acted on now (3) when the user may cut the reaction short.
    int32_t HandleRequest(MVS_REQUEST_ID request, int32_t force) override;

    COL_REACTION_PLAN plan;
    AI_ACTOR* other = nullptr;
    float start_effort = 0.0f;
    int32_t words[2] = {0, 0};
    int32_t pick = 0;
    // Time gathered while the user pushes hard but the player moves slowly;
    // past 1/15 s he may break out of the reaction.
    float break_time = 0.0f;
    // Lets the user steer during the reaction.
    int32_t free_turn = 0;
    // Both players play their contact reactions.
    int32_t two_sided = 0;
};

// The base of the two-player contact states (the strip states, the
// intentional foul, the take-charge): its end breaks the pair's collision
// link, drops the contact priorities the pair start raised and brings the
// actor back to the floor.
class MVS_BLOCK_COLLISION_BASE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_BLOCK_COLLISION_BASE_STATE, MVS_QBL_STATE)
    void End() override;
};

// The get-up a reaction node's flags name (0 none).
int32_t Col_GetUpKindOf(uint64_t node_flags);
