// Transition offense: after a change of possession the rebounder looks for
// the outlet, players leak out and fill the lanes of the fast break, trail
// the play, run a wing or go long for a full-court lob. Here are the
// classes, their pushers, the burst decision every lane runner shares and
// the per-player transition timers set when a player gains the ball. The
// per-frame updates are the behaviour updates' (stand-ins until built).
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;

constexpr uint32_t BHV_FLAG_TRANSITION = 0x80;

class BHV_OUTLETPASSER : public BHV_BASE {
    KZ_CLASS("BHV_OUTLETPASSER", BHV_BASE)
    BHV_OUTLETPASSER() : BHV_BASE(BHV_FLAG_TRANSITION) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
};

// The lane runners' common record.
class BHV_TRANSOFFBASE : public BHV_BASE {
    KZ_CLASS("BHV_TRANSOFFBASE", BHV_BASE)
    BHV_TRANSOFFBASE(uint32_t behaviour_flags, AI_QBL_ACTOR* actor, int32_t lane_index, int32_t first_state);
    // Sets or clears the burst bit and the throttle toward the lane point.
    void UpdateBurst(AI_QBL_ACTOR* actor, const KZVECTOR4& lane_point);

    int32_t state = 0;
    int32_t lane = 0;
    float time = 0.0f;
    int32_t arrived = 0;
    int32_t aggressive = 0;
    int32_t reserved = 0;
};

class BHV_LEAKOUT : public BHV_TRANSOFFBASE {
    KZ_CLASS("BHV_LEAKOUT", BHV_TRANSOFFBASE)
    BHV_LEAKOUT(AI_QBL_ACTOR* actor, int32_t lane_index) : BHV_TRANSOFFBASE(0x82, actor, lane_index, 1) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_SLOWLEAKOUT : public BHV_TRANSOFFBASE {
    KZ_CLASS("BHV_SLOWLEAKOUT", BHV_TRANSOFFBASE)
    BHV_SLOWLEAKOUT(AI_QBL_ACTOR* actor, int32_t lane_index);
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_FASTBREAK : public BHV_TRANSOFFBASE {
    KZ_CLASS("BHV_FASTBREAK", BHV_TRANSOFFBASE)
    BHV_FASTBREAK(AI_QBL_ACTOR* actor, int32_t lane_index) : BHV_TRANSOFFBASE(0x80, actor, lane_index, 1) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_TRAILER : public BHV_TRANSOFFBASE {
    KZ_CLASS("BHV_TRAILER", BHV_TRANSOFFBASE)
    BHV_TRAILER(AI_QBL_ACTOR* actor, int32_t lane_index) : BHV_TRANSOFFBASE(0x80, actor, lane_index, 0) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_RUNWING : public BHV_BASE {
    KZ_CLASS("BHV_RUNWING", BHV_BASE)
    BHV_RUNWING(const KZVECTOR4& point, float wing_side, int32_t run_kind)
        : wing_point(point), side(wing_side), kind(run_kind) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 wing_point{0, 0, 0, 1};
    float side = 1.0f;
    int32_t keep_lane = 1;
    int32_t kind = 0;
};

class BHV_RECEIVEFULLCOURTLOB : public BHV_BASE {
    KZ_CLASS("BHV_RECEIVEFULLCOURTLOB", BHV_BASE)
    BHV_RECEIVEFULLCOURTLOB() : BHV_BASE(BHV_FLAG_TRANSITION) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

bool Bhv_IsOutletPasser(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsLeakOut(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsSlowLeakOut(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsFastBreak(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsTrailer(AI_REF_PTR<BHV_BASE> behaviour);

void Bhv_PushOutletPasser(AI_QBL_ACTOR* actor);
void Bhv_PushLeakOut(AI_QBL_ACTOR* actor, int32_t lane);
void Bhv_PushSlowLeakOut(AI_QBL_ACTOR* actor, int32_t lane);
void Bhv_PushFastBreak(AI_QBL_ACTOR* actor, int32_t lane);
void Bhv_PushTrailer(AI_QBL_ACTOR* actor, int32_t lane);
void Bhv_PushRunWing(AI_QBL_ACTOR* actor, const KZVECTOR4& wing_point, float side, int32_t kind);
void Bhv_PushReceiveFullCourtLob(AI_QBL_ACTOR* actor);

// The fast break's phase reaching 4 (finishing at the basket).
void Bhv_SetFastBreakDone(AI_QBL_ACTOR* actor);
int32_t Bhv_IsFastBreakDone(AI_QBL_ACTOR* actor);

void Transition_InitPossessionTimers(AI_BALL* ball, AI_QBL_ACTOR* actor);
