// Inbounds: the inbounder walks to the inbound spot and throws the pass in,
// his teammates wait, move to their inbound positions, walk their defender
// or come for the pass. Here are the classes, their pushers and ends, the
// inbound spots, the inbounder's place on the baseline and the pass speed.
// The per-frame updates are the behaviour updates' (stand-ins until built).
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class BHV_HANGOUTUNTILINBOUND : public BHV_BASE {
    KZ_CLASS("BHV_HANGOUTUNTILINBOUND", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_INBOUNDMOVETOPOSITION : public BHV_BASE {
    KZ_CLASS("BHV_INBOUNDMOVETOPOSITION", BHV_BASE)
    explicit BHV_INBOUNDMOVETOPOSITION(const KZVECTOR4& target);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 position{0, 0, 0, 1};
    float give_up_time = 0.0f;
    int32_t plain_rules = 0;
};

class BHV_WALKTHEDOG : public BHV_BASE {
    KZ_CLASS("BHV_WALKTHEDOG", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_INBOUNDERMOVETOPOINT : public BHV_BASE {
    KZ_CLASS("BHV_INBOUNDERMOVETOPOINT", BHV_BASE)
    BHV_INBOUNDERMOVETOPOINT();
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 spot{0, 0, 0, 1};
    int32_t facing = 0;
    float movement_memo = 3.4028235e38f;
    float deadline = 0.0f;
    float give_up_time = 0.0f;
    int32_t arrived = 0;
    int32_t recent_resume = 0;
    int32_t frontcourt = 0;
    uint64_t reserved = 0;
};

class BHV_INBOUNDEEGETINBOUNDPASS : public BHV_BASE {
    KZ_CLASS("BHV_INBOUNDEEGETINBOUNDPASS", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
};

class BHV_INBOUNDERTHROWPASS : public BHV_BASE {
    KZ_CLASS("BHV_INBOUNDERTHROWPASS", BHV_BASE)
    explicit BHV_INBOUNDERTHROWPASS(int32_t pass_kind);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float walk_throttle = 1.0f;
    float walk_target_x = 0.0f;
    float walk_side = 1.0f;
    int32_t reserved = 0;
    float start_time = 0.0f;
    float pass_deadline = 0.0f;
    float long_look_limit = 0.0f;
    int32_t walking = 0;
    int32_t kind = 0;
    int32_t reserved2 = 1;
    int32_t long_look = 0;
};

// The way an inbounder on the spot faces: into the court.
int32_t Inbound_GetSpotFacing(const KZVECTOR4& spot);

bool Bhv_IsHangOutUntilInbound(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsInboundeeGetInboundPass(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsInbounderThrowPass(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsInboundMoveToPosition(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsWalkTheDog(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsInbounderMoveToPoint(AI_REF_PTR<BHV_BASE> behaviour);

int32_t Bhv_HasHangOutUntilInbound(AI_QBL_ACTOR* actor);
int32_t Bhv_HasInbounderMoveToPoint(AI_QBL_ACTOR* actor);
int32_t Bhv_HasInbounderThrowPass(AI_QBL_ACTOR* actor);
int32_t Bhv_IsTopWalkTheDog(AI_QBL_ACTOR* actor);
int32_t Inbound_IsInbounderSettled(AI_QBL_ACTOR* actor);
int32_t Inbound_GetInboundPosition(AI_QBL_ACTOR* actor, KZVECTOR4* out);

void Bhv_PushInbounderMoveToPoint(AI_QBL_ACTOR* actor);
void Bhv_PushInbounderThrowPass(AI_QBL_ACTOR* actor, int32_t kind);
void Bhv_PushHangOutUntilInbound(AI_QBL_ACTOR* actor);
void Bhv_PushAllHangOutUntilInbound();
void Bhv_PushInboundMoveToPosition(AI_QBL_ACTOR* actor, const KZVECTOR4& position);
void Bhv_PushWalkTheDog(AI_QBL_ACTOR* actor);

KZVECTOR4 Inbound_GetDeepSpot();
KZVECTOR4 Inbound_GetBaselineSpot();
float Inbound_GetInbounderX(const AI_QBL_ACTOR* actor);
float Inbound_GetPassSpeed(const AI_QBL_ACTOR* inbounder, const KZVECTOR4& target);
