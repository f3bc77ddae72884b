// The officials' behaviours: following the play, walking to their places for
// a jump ball, an inbound and free throws, and signalling calls. The game
// flow reaches them through the Ref_ operations below; the per-frame walking
// and watching of the observe, toss, walk, free-throw and inbound behaviours
// lie with the later behaviour updates.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

struct ANM_ANIMATION;
class AI_QBL_ACTOR;
class AI_OFFICIAL;

// The fixed heading of the official at a jump ball (95 degrees).
constexpr int32_t REF_JUMPBALL_HEADING = 17294;
// How far from the jump-ball spot (towards -x) and from an inbound spot
// (along the line) an official stands.
constexpr float REF_JUMPBALL_STAND_OFF = 365.76f;
constexpr float REF_INBOUND_STAND_OFF = 365.76f;
// Walking and running throttles of an official.
constexpr float REF_WALK_THROTTLE = 0.41f;
constexpr float REF_RUN_THROTTLE = 1.0f;
// Motion-state types of the call signals.
constexpr int32_t REF_MAKE_CALL_STATE_TYPE = 57;
constexpr int32_t REF_MAKE_CALL_SUB_STATE_TYPE = 58;

class BHV_REFEREEOBSERVEGAME : public BHV_BASE {
    KZ_CLASS("BHV_REFEREEOBSERVEGAME", BHV_BASE)

    BHV_REFEREEOBSERVEGAME() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // The point the official moves toward this frame, from the stored base
    // spot and where he stands.
    KZVECTOR4 AdjustTarget(AI_QBL_ACTOR* official);

    // The base spot of this frame.
    KZVECTOR4 watch_point{0, 0, 0, 1};
    // The corner flag: set while he steps around the players in a corner.
    int32_t flag_word = 0;
    float second_word = 0.0f;
    // Set by the sideline move while it steps around a person.
    int32_t hold_flag = 0;
    // Set while he holds his spot during an after-score inbound.
    int32_t backcourt_inbound = 0;
};

class BHV_TOSSJUMPBALL : public BHV_BASE {
    KZ_CLASS("BHV_TOSSJUMPBALL", BHV_BASE)

    BHV_TOSSJUMPBALL() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float spare = 0.0f;
    uint8_t reserved[16] = {};
    // Set by the update once the official holds the ball and the jumpers are set.
    float toss_time = 0.0f;
};

class BHV_REFMOVETOPOINT : public BHV_BASE {
    KZ_CLASS("BHV_REFMOVETOPOINT", BHV_BASE)

    explicit BHV_REFMOVETOPOINT(const KZVECTOR4& point) : target(point) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t arrived = 0;
    KZVECTOR4 target{0, 0, 0, 1};
};

class BHV_OFFICIATE_FT : public BHV_BASE {
    KZ_CLASS("BHV_OFFICIATE_FT", BHV_BASE)

    BHV_OFFICIATE_FT() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // Walks to the free-throw spot behind the end line; the arrival.
    int32_t MoveToSpot(AI_QBL_ACTOR* official);
    // The update sets stack flag 0x1 every frame; the end gives it back.
    void End(AI_QBL_ACTOR* actor) override;

    float elapsed = 0.0f;
    int32_t at_spot = 0;
    int32_t started = 0;
};

class BHV_OFFICIATEINBOUND : public BHV_BASE {
    KZ_CLASS("BHV_OFFICIATEINBOUND", BHV_BASE)

    // Places the target beside the inbound spot, by the official's side.
    BHV_OFFICIATEINBOUND(AI_QBL_ACTOR* official, const KZVECTOR4& inbound_spot);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // Whether the inbounder waits on his spot and nothing holds play; after
    // 15 s of waiting the hand-over goes ahead regardless.
    bool IsReadyToHandBall(AI_QBL_ACTOR* official);

    KZVECTOR4 target{0, 0, 0, 1};
    int32_t heading = 0;
    float spare = 3.402823466e+38f;
    // Game-clock time after which the official is warped onto his target.
    float warp_time = 0.0f;
    int32_t arrived = 0;
    int32_t spare_word = 0;
};

// An official walks to the arena's review spot and plays the review.
class BHV_REFEREEREVIEWPLAY : public BHV_BASE {
    KZ_CLASS("BHV_REFEREEREVIEWPLAY", BHV_BASE)

    BHV_REFEREEREVIEWPLAY(AI_QBL_ACTOR* official, const ANM_ANIMATION* animation, const KZVECTOR4& review_spot);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // Warps the official to the review token's pose and plays the rest.
    void SkipToEnd(AI_QBL_ACTOR* official);

    int32_t phase = 0;
    float start_delay = 2.0f;
    int32_t animation_started = 0;
    int32_t past_review_token = 0;
    const ANM_ANIMATION* review_animation = nullptr;
    KZVECTOR4 walk_to{0, 0, 0, 1};
    KZVECTOR4 start_position{0, 0, 0, 1};
    int32_t start_facing = 0;
};

class BHV_REFEREEMAKECALL : public BHV_BASE {
    KZ_CLASS("BHV_REFEREEMAKECALL", BHV_BASE)

    BHV_REFEREEMAKECALL(const KZVECTOR4& spot, int32_t kind, int32_t second_kind, int32_t free_throws);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 call_spot{0, 0, 0, 1};
    int32_t call_kind = 0;
    int32_t second_call_kind = 0;
    int32_t free_throws_flag = 0;
    float start_time = 0.0f;
};

// Pushes.
// Nothing when a toss runs already; with a game type that tosses from a walk
// (rule flag 8 clear) the official walks to his spot, else he is placed there.
void Ref_PushTossJumpBall(AI_QBL_ACTOR* official);
void Ref_PushOfficiateInbound(AI_QBL_ACTOR* official);
// The free-throw official: placed for the placement phase behind the end
// line, and given the ball when nobody holds it.
void Bhv_PushOfficiateFreeThrow(AI_QBL_ACTOR* official);
// Starts a review unless the arena has no review spot or the review
// animation has no review token.
void Bhv_PushRefereeReviewPlay(AI_QBL_ACTOR* official);
void Ref_PushMakeCall(AI_QBL_ACTOR* official, int32_t call_kind);
// The second kind is signalled instead when the ball is dead in the basket
// (state 9) within 2 s of a call awarding free throws.
void Ref_PushMakeCallWithFollowUp(AI_QBL_ACTOR* official, int32_t call_kind, int32_t second_kind);

// Queries.
KZVECTOR4 Ref_GetCallSpot();
AI_QBL_ACTOR* Ref_ChooseCallingOfficial(int32_t call_kind, int32_t free_throw_flag);
KZVECTOR4 Ref_GetFreeThrowSpot(AI_QBL_ACTOR* official);
bool Ref_IsObservePaused();
bool Ref_AreJumpersSet();
bool Ref_IsAnyPlayerBusy();
bool Ref_IsFreeThrowBlocked();
float Ref_GetObserveThrottle(const BHV_REFEREEOBSERVEGAME* observe, AI_QBL_ACTOR* official, float distance);
bool Ref_IsNearWatchPoint(AI_QBL_ACTOR* official, float distance);
bool Ref_IsInboundAreaBlocked();
AI_QBL_ACTOR* Ref_FindReviewingOfficial();
AI_QBL_ACTOR* Ref_FindFreeThrowOfficial();
bool Ref_IsAnyOfficialMakingCall();
bool Ref_HasTossJumpBall(AI_QBL_ACTOR* actor);
bool Ref_HasOfficiateFt(AI_QBL_ACTOR* actor);
int32_t Ref_GetObserveFlag(AI_QBL_ACTOR* actor);
// The last whistle's kind: set by the game events, cleared at world start.
void Ref_ResetCalls();
int32_t Ref_GetLastCallKind();
void Ref_SetLastCallKind(int32_t call_kind);
// Whether an official has held the ball since the last shot was released
// (the free-throw shooter hands it over only before that).
void Ref_SetOfficialHasHeldBall(int32_t held);
int32_t Ref_GetOfficialHasHeldBall();
// An official's position index (1 lead, 2 and 3 the others; 0 for another actor).
int32_t Ref_GetPositionIndex(AI_QBL_ACTOR* actor);

// Type predicates.
BHV_REFEREEOBSERVEGAME* Bhv_AsRefereeObserveGame(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsRefereeObserveGame(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsTossJumpBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsOfficiateFt(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsOfficiateInbound(AI_REF_PTR<BHV_BASE> behaviour);
