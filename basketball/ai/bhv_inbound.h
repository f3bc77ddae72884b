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
    // Set once the locomotion's arrival was seen, so the move is not asked again.
    int32_t moving = 0;

private:
    bool HasArrived(AI_QBL_ACTOR* actor) const;
    int32_t UpdateArrived(AI_QBL_ACTOR* actor, bool slow);
    int32_t UpdateWalking(AI_QBL_ACTOR* actor, bool slow);
};

class BHV_INBOUNDEEGETINBOUNDPASS : public BHV_BASE {
    KZ_CLASS("BHV_INBOUNDEEGETINBOUNDPASS", BHV_BASE)
    BHV_INBOUNDEEGETINBOUNDPASS() = default;
    explicit BHV_INBOUNDEEGETINBOUNDPASS(const KZVECTOR4& where) : spot(where), team_spot(where) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 spot{0, 0, 0, 1};
    int32_t first_word = 0;
    int32_t second_word = 1;
    KZVECTOR4 team_spot{0, 0, 0, 1};
    int32_t near = 0;
    int32_t arrived = 0;

private:
    void UpdateGettingOpen(AI_QBL_ACTOR* actor);
};

// The receiver of a half-court take-back: walks to the spot short of the
// free-throw line and faces the basket his team attacks.
class BHV_RECEIVEHALFCOURTINBOUND : public BHV_BASE {
    KZ_CLASS("BHV_RECEIVEHALFCOURTINBOUND", BHV_BASE)
    BHV_RECEIVEHALFCOURTINBOUND();
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 spot{0, 0, 0, 1};
    int32_t facing = 0;
    float spare[2] = {3.4028235e38f, 3.4028235e38f};
    int32_t recent_restart = 0;
    int32_t long_run = 0;
    int32_t arrived = 0;
    int32_t settled = 0;
};

class BHV_INBOUNDERTHROWPASS : public BHV_BASE {
    KZ_CLASS("BHV_INBOUNDERTHROWPASS", BHV_BASE)
    explicit BHV_INBOUNDERTHROWPASS(int32_t pass_kind);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float walk_throttle = 1.0f;
    float walk_target_x = 0.0f;
    float walk_side = 1.0f;
    // When the first receiver scan ran.
    float ready_time = 0.0f;
    float start_time = 0.0f;
    float pass_deadline = 0.0f;
    float long_look_limit = 0.0f;
    int32_t walking = 0;
    int32_t kind = 0;
    int32_t reserved2 = 1;
    int32_t long_look = 0;

private:
    void SteerBaselineRun(AI_QBL_ACTOR* actor);
    void MaybeStartBaselineRun(AI_QBL_ACTOR* actor);
    AI_QBL_ACTOR* ChooseReceiver(AI_QBL_ACTOR* actor, float count, float* best_score);
    AI_QBL_ACTOR* FarthestTeammate(AI_QBL_ACTOR* actor) const;
};

// The inbound's questions and hand-overs.
int32_t AI_TryQuickInbound(AI_QBL_ACTOR* inbounder);
int32_t AI_IsInboundPressured();
// Every AI defender in his team defence stands close enough to the point it
// takes him to; the tolerance grows with that point's distance from the ball.
int32_t AI_AreDefendersSet();
float AI_GetDefenderSetTolerance(float distance_from_ball);
int32_t AI_IsHandlerFacingFirstReceiver();
// Moves the spot out of the court-side obstacle boxes it touches (with the
// actor's radius): along z beyond an end line, along x beyond a sideline.
void AI_KeepSpotClearOfObstacles(AI_QBL_ACTOR* actor, KZVECTOR4* spot);
// A user who controls the inbounder passes his control to the first
// receiver (or the first AI-driven team-mate).
void AI_HandUserControlToReceiver(AI_QBL_ACTOR* inbounder);
// The first user-driven team-mate hands his control to the AI-driven first receiver.
void AI_HandUserControlToFirstReceiver();
// The second receiver may come near the inbounder: both he and the first
// receiver have D of space (365.76 cm, or 274.32 cm once granted before).
int32_t AI_MayComeNearInbounder(AI_QBL_ACTOR* actor, int32_t previous, const KZVECTOR4& spot);
float AI_GetDistanceToPredictedOpponent(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* opponent);
void Bhv_PushInboundReceiver(AI_QBL_ACTOR* actor, const KZVECTOR4& spot);
void Bhv_PushReceiveHalfCourtInbound(AI_QBL_ACTOR* actor);
bool Bhv_IsReceiveHalfCourtInbound(AI_REF_PTR<BHV_BASE> behaviour);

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
