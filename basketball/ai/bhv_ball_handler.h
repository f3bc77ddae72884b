// The small behaviours the offensive decision and the set plays push on a
// ball handler or a team-mate (catch and shoot, a shot fake, hold the ball,
// engage a post-up, dive for a loose ball and sit with it, support a
// team-mate, come for the ball, watch a tipped ball, finish a scoring move),
// their push rules that keep duplicates off a stack, and the stack queries
// other behaviours ask about what a player is doing. The wait, leave-lane
// and keep-passing behaviours live with the utility behaviours.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "basketball/ai/bhv_receive.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

class BHV_CATCHANDSHOOT : public BHV_BASE {
    KZ_CLASS("BHV_CATCHANDSHOOT", BHV_BASE)

    explicit BHV_CATCHANDSHOOT(int32_t catch_kind) : BHV_BASE(BHV_FLAG_OFF_BALL), kind(catch_kind) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    // 0 after a pass for a shot, 1 after a pass to the open man.
    int32_t kind = 0;
};

class BHV_SHOTFAKE : public BHV_BASE {
    KZ_CLASS("BHV_SHOTFAKE", BHV_BASE)

    BHV_SHOTFAKE(AI_QBL_ACTOR* actor, int32_t forced);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t fake_counter = 0;
    int32_t fake_count = 1;
    int32_t forced_flag = 0;
    float end_time = 0.0f;
};

class BHV_WAITWITHBALL : public BHV_BASE {
    KZ_CLASS("BHV_WAITWITHBALL", BHV_BASE)

    BHV_WAITWITHBALL() : BHV_BASE(BHV_FLAG_ACTOR_MARK | BHV_FLAG_TRANSIENT) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_POSTUPENGAGE : public BHV_BASE {
    KZ_CLASS("BHV_POSTUPENGAGE", BHV_BASE)

    BHV_POSTUPENGAGE() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t state_words[3] = {0, 0, 0};
};

class BHV_TRAININGPOSTUPENGAGE : public BHV_POSTUPENGAGE {
    KZ_CLASS("BHV_TRAININGPOSTUPENGAGE", BHV_POSTUPENGAGE)
};

class BHV_DIVEFORBALL : public BHV_BASE {
    KZ_CLASS("BHV_DIVEFORBALL", BHV_BASE)

    BHV_DIVEFORBALL() : BHV_BASE(BHV_FLAG_ACTOR_MARK) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_SITTING : public BHV_BASE {
    KZ_CLASS("BHV_SITTING", BHV_BASE)

    // Ends 3 to 5 s after it is made.
    explicit BHV_SITTING(float now);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float end_time = 0.0f;
};

class BHV_SITTINGSUPPORT : public BHV_BASE {
    KZ_CLASS("BHV_SITTINGSUPPORT", BHV_BASE)

    BHV_SITTINGSUPPORT() : BHV_BASE(BHV_FLAG_TRANSIENT | BHV_FLAG_OFF_BALL) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 support_point{0, 0, 0, 0};
    // Set: re-plan when an opponent stands in the lane (never set today).
    int32_t lane_watch = 0;
    float replan_time = 0.0f;
    // The direction bit of the last spot taken: never chosen twice in a row.
    uint32_t excluded_mask = 0;
};

class BHV_BALLSUPPORT : public BHV_BASE {
    KZ_CLASS("BHV_BALLSUPPORT", BHV_BASE)

    explicit BHV_BALLSUPPORT(AI_QBL_ACTOR* actor);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t state_words[8] = {0, 0, 0, 0, 0, 1, 0, 0};
    KZVECTOR4 support_spot{0, 0, 0, 1};
    int64_t spare = 0;
    BHV_RECEIVE_RECORD receive{};
    // 0 until the player first reaches the support spot.
    float arrival_time = 0.0f;
};

class BHV_COMEGETBALL : public BHV_BASE {
    KZ_CLASS("BHV_COMEGETBALL", BHV_BASE)

    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_OFFENSEOBSERVETIPPEDBALL : public BHV_BASE {
    KZ_CLASS("BHV_OFFENSEOBSERVETIPPEDBALL", BHV_BASE)

    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_FINISHUNINTERRUPTIBLESCORINGMOVE : public BHV_BASE {
    KZ_CLASS("BHV_FINISHUNINTERRUPTIBLESCORINGMOVE", BHV_BASE)

    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
};

// The ball-support spot of an actor for the given support kind (0..4).
KZVECTOR4 Offense_ComputeBallSupportSpot(AI_QBL_ACTOR* actor, int32_t support_kind);

// Pushes.
void Bhv_PushCatchAndShoot(AI_QBL_ACTOR* actor, int32_t kind);
int32_t Bhv_PushShotFake(AI_QBL_ACTOR* actor, int32_t forced);
int32_t Bhv_PushWaitWithBall(AI_QBL_ACTOR* actor);
void Bhv_PushPostUpEngage(AI_QBL_ACTOR* actor);
void Bhv_PushTrainingPostUpEngage(AI_QBL_ACTOR* actor);
void Bhv_PushDiveForBall(AI_QBL_ACTOR* actor);
void Bhv_PushSittingSupport(AI_QBL_ACTOR* actor);
void Bhv_PushBallSupport(AI_QBL_ACTOR* actor);
void Bhv_PushComeGetBall(AI_QBL_ACTOR* actor);
void Bhv_PushObserveTippedBall(AI_QBL_ACTOR* actor);
void Bhv_PushFinishScoringMove(AI_QBL_ACTOR* actor);

// Predicates (a behaviour by value) of the classes.
bool Bhv_IsKeepPassing(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsShotFake(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsWaitForBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsWaitWithBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsGetOutOfKey(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsWaitTime(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsDiveForBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsSitting(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsSittingSupport(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsBallSupport(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsComeGetBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsObserveTippedBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsFinishScoringMove(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsShoot(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsLookBusy(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsMoveToPoint(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsOffBallPostUp(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsCrashBoards(AI_REF_PTR<BHV_BASE> behaviour);

// Stack queries of an actor (false on a missing or empty stack).
bool Bhv_IsTopKeepPassing(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopWaitWithBall(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopSitting(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopShoot(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopLookBusy(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopMoveToPoint(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopCrashBoards(const AI_QBL_ACTOR* actor);
bool Bhv_HasShoot(const AI_QBL_ACTOR* actor);
bool Bhv_HasDiveForBall(const AI_QBL_ACTOR* actor);
bool Bhv_IsWaitingOrBusy(const AI_QBL_ACTOR* actor);
bool Bhv_IsOnlyLookBusy(const AI_QBL_ACTOR* actor);
bool Bhv_IsAiLeavingKey(const AI_QBL_ACTOR* actor);
bool Bhv_HasOffBallMove(const AI_QBL_ACTOR* actor);
// True unless the top carries flag 0x20 (true on an empty stack).
bool Bhv_IsTopUnflagged20(const AI_QBL_ACTOR* actor);
bool Bhv_GetMoveToPointTarget(const AI_QBL_ACTOR* actor, KZVECTOR4* out);
bool Bhv_GetSittingSupportPoint(const AI_QBL_ACTOR* actor, KZVECTOR4* out);
void Bhv_CountShotFake(const AI_QBL_ACTOR* actor);

// Shared offensive operations.
bool Offense_IsCornerThreeSpot(const KZVECTOR4& point, int32_t attack_direction);
bool Offense_IsTwoForOneWindow();
float Offense_GetSpeedFactor(int32_t index, int32_t flag);
float Offense_DoubleIfRuleFlag15(float value);
uint32_t Offense_GetDribbleEscapeHeading(AI_QBL_ACTOR* actor, int32_t kind, int32_t mirror);
bool Offense_IsPointAcrossNearBaseline(AI_QBL_ACTOR* actor, const KZVECTOR4& point);
