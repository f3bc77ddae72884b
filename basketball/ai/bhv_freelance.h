// Freelance offense: while no set play runs, each off-ball attacker holds
// one assignment at a time (set a ball screen, use a screen, cut, fade,
// post up away from the ball, receive the ball, go to a point) and the ball
// handler reads the floor. This unit keeps the table of current
// assignments, the freelance behaviour classes with their pushes and ends,
// the spacing rule of the perimeter spots, the entry-pass spot, the ball
// handler's use of a teammate's screen and the small offense tests the
// transition behaviours share.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;

// Assignment kinds.
constexpr int32_t FREELANCE_OFF_BALL_SCREEN = 1;
constexpr int32_t FREELANCE_BALL_SCREEN = 2;
constexpr int32_t FREELANCE_USE_SCREEN = 3;
constexpr int32_t FREELANCE_CUT_TO_BASKET = 4;
constexpr int32_t FREELANCE_FADE = 5;
constexpr int32_t FREELANCE_POST_UP_OFF_BALL = 6;
constexpr int32_t FREELANCE_RECEIVE_BALL = 7;
constexpr int32_t FREELANCE_GO_TO_POINT = 8;
constexpr int32_t FREELANCE_SLOT_COUNT = 5;
// "No assignment has been cleared since the last one was made."
constexpr float FREELANCE_NEVER = 3.4028235e38f;

struct FREELANCE_SLOT {
    KZVECTOR4 target_point;
    int32_t assignment;
    int32_t previous_assignment;
    float spacing_distance;
    float cleared_at;
    int32_t late_clock_flag_a;
    int32_t late_clock_flag_b;
    int32_t screen_use_flag;
};

// The opening dribble move a ball-handler behaviour carries.
struct BALL_HANDLER_ROUTINE {
    int32_t mode = 0;
    // A command id drawn from 0, 8, 24, 99, 102 (0: none).
    int32_t opening_command = 0;
    int32_t far_flag = 0;
};
BALL_HANDLER_ROUTINE BallHandlerRoutine_Make(int32_t mode);

// The record of the actor's offensive position (null for a non-player).
FREELANCE_SLOT* Freelance_GetSlot(const AI_QBL_ACTOR* actor);
FREELANCE_SLOT* Freelance_GetSlotAt(int32_t position_slot);
float Freelance_GetAllClearAt();
// Only for an actor on offense: writes the kind; all clear at = never.
void Freelance_SetAssignment(AI_QBL_ACTOR* actor, int32_t kind);
int32_t Freelance_GetAssignment(const AI_QBL_ACTOR* actor);
void Freelance_ClearAssignment(AI_QBL_ACTOR* actor);
// Clears the assignment only while it is still the given kind.
void Freelance_ClearAssignmentOfKind(AI_QBL_ACTOR* actor, int32_t kind);
void Freelance_ResetSlots();

class BHV_CUTTOBASKET : public BHV_BASE {
    KZ_CLASS("BHV_CUTTOBASKET", BHV_BASE)

    BHV_CUTTOBASKET(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, int32_t cut_mode);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
    // Whether the cutter's defender trails him along the basket line.
    int32_t IsDefenderTrailing(AI_QBL_ACTOR* actor) const;

    KZVECTOR4 start_position{0, 0, 0, 1};
    AI_QBL_ACTOR* target_actor = nullptr;
    uint64_t spare = 0;
    float start_time = 0.0f;
    int32_t mode = 0;
    // 0 waiting for the partner's screen, 1 cutting; the side (+1 or -1) is
    // taken when the cut starts.
    int32_t stage = 0;
    float side = 1.0f;
};

// The fields the fade, go-to-point and cut-to-corner share.
struct BHV_FREELANCE_POINT_FIELDS {
    KZVECTOR4 point{0, 0, 0, 1};
    float memo = -1.0f;
    int32_t option_a = 0;
    int32_t option_b = 0;
};

class BHV_FADE : public BHV_BASE, public BHV_FREELANCE_POINT_FIELDS {
    KZ_CLASS("BHV_FADE", BHV_BASE)

    explicit BHV_FADE(const KZVECTOR4& fade_point);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
};

class BHV_FREELANCEGOTOPOINT : public BHV_BASE, public BHV_FREELANCE_POINT_FIELDS {
    KZ_CLASS("BHV_FREELANCEGOTOPOINT", BHV_BASE)

    BHV_FREELANCEGOTOPOINT(const KZVECTOR4& goal, int32_t a, int32_t b);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
};

class BHV_FREELANCECUTTOCORNER : public BHV_BASE, public BHV_FREELANCE_POINT_FIELDS {
    KZ_CLASS("BHV_FREELANCECUTTOCORNER", BHV_BASE)

    explicit BHV_FREELANCECUTTOCORNER(const KZVECTOR4& corner);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
};

class BHV_FREELANCECUTINSIDEBALL : public BHV_BASE {
    KZ_CLASS("BHV_FREELANCECUTINSIDEBALL", BHV_BASE)

    BHV_FREELANCECUTINSIDEBALL(AI_QBL_ACTOR* actor, const KZVECTOR4& target, float cut_value);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 target_point{0, 0, 0, 1};
    // Square to the line from the target to the basket, not normalised.
    KZVECTOR4 cut_direction{0, 0, 0, 0};
    int32_t side = 1;
    float value = 0.0f;
};

class BHV_SPACEPERIMETER : public BHV_BASE {
    KZ_CLASS("BHV_SPACEPERIMETER", BHV_BASE)

    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t spacing_row = 0;
    int32_t shooter_flag = 0;
};

class BHV_POSTUPOFFBALL : public BHV_BASE {
    KZ_CLASS("BHV_POSTUPOFFBALL", BHV_BASE)

    BHV_POSTUPOFFBALL(const KZVECTOR4& post_point, int32_t post_option, const void* step);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 point{0, 0, 0, 1};
    const void* play_step = nullptr;
    float start_time = 0.0f;
    float best_distance = FREELANCE_NEVER;
    int32_t option = 0;
    int32_t spare = 0;
    int32_t one = 1;
    int32_t no_step = 0;
};

class BHV_OFFBALLCUT : public BHV_BASE {
    KZ_CLASS("BHV_OFFBALLCUT", BHV_BASE)

    explicit BHV_OFFBALLCUT(const KZVECTOR4& cut_point) : BHV_BASE(0x30), point(cut_point) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 point{0, 0, 0, 1};
    // End of the hold after arrival (-1 until he arrives).
    float hold_end = -1.0f;
    int32_t word_b = 0;
};

class BHV_ENTRYPASS : public BHV_BASE {
    KZ_CLASS("BHV_ENTRYPASS", BHV_BASE)

    BHV_ENTRYPASS(AI_QBL_ACTOR* pass_receiver, int32_t pass_option);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    AI_QBL_ACTOR* receiver = nullptr;
    float start_time = 0.0f;
    int32_t words[6] = {};
    int32_t option = 0;
    BALL_HANDLER_ROUTINE routine{};
};

class BHV_FREELANCEBALLHANDLER : public BHV_BASE {
    KZ_CLASS("BHV_FREELANCEBALLHANDLER", BHV_BASE)

    BHV_FREELANCEBALLHANDLER();
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // Sets off toward a point at a speed value.
    void Start(AI_QBL_ACTOR* actor, const KZVECTOR4& point, float speed);

    BALL_HANDLER_ROUTINE routine{};
    KZVECTOR4 target_point{0, 0, 0, 1};
    KZVECTOR4 direction{0, 0, 0, 0};
    float start_time = 0.0f;
    float speed_value = 0.0f;
    int32_t moving = 0;
};

class BHV_FINDPASSOUTLET : public BHV_BASE {
    KZ_CLASS("BHV_FINDPASSOUTLET", BHV_BASE)

    BHV_FINDPASSOUTLET();
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t word = 0;
    uint64_t wide_word = 0;
    BALL_HANDLER_ROUTINE routine{};
};

// Pushes (each answers the push's result; the assignment follows the rule
// of its kind).
int32_t Freelance_PushCutToBasket(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, int32_t mode);
int32_t Freelance_PushFade(AI_QBL_ACTOR* actor, const KZVECTOR4& point);
int32_t Freelance_PushGoToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t option_a, int32_t option_b);
int32_t Freelance_PushCutToCorner(AI_QBL_ACTOR* actor, const KZVECTOR4& point);
int32_t Freelance_PushCutInsideBall(AI_QBL_ACTOR* actor, const KZVECTOR4& point, float value);
int32_t Freelance_PushSpacePerimeter(AI_QBL_ACTOR* actor);
int32_t Freelance_PushPostUpOffBall(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t option, const void* step);
// 0 when it pushed the cut, else the squared distance of the short cut.
float Freelance_PushOffBallCut(AI_QBL_ACTOR* actor, int32_t heading);
inline float Bhv_PushOffBallCut(AI_QBL_ACTOR* actor, int32_t heading) { return Freelance_PushOffBallCut(actor, heading); }
int32_t Freelance_PushEntryPass(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* receiver, int32_t option);
int32_t Freelance_PushFindPassOutlet(AI_QBL_ACTOR* actor);

int32_t Freelance_GetBallHandlerMode(AI_QBL_ACTOR* actor);
int32_t Freelance_TryUseBallScreen(AI_QBL_ACTOR* actor);
// The remaining way (out untouched) when under 152.4 cm; else the new spot
// is written and 0 answered.
float Freelance_GetEntryPassSpot(KZVECTOR4* out, AI_QBL_ACTOR* actor, AI_QBL_ACTOR* receiver, int32_t around_arc);
int32_t Freelance_GetSpacingMove(BHV_SPACEPERIMETER* behaviour, AI_QBL_ACTOR* actor, const KZVECTOR4& spot,
                                 float squared_distance, int32_t* facing);

// The spacing row 0..2 of a spacer of the rank while the holder has his own
// rank (outside 1..4: none).
int32_t Bhv_GetSpacingIndex(int32_t rank, int32_t holder_rank);

bool Bhv_IsCutToBasket(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsSpacePerimeter(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsPostUpOffBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsFindPassOutlet(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsFtShooterGetToPosition(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsTopFindPassOutlet(const AI_QBL_ACTOR* actor);
bool Bhv_IsNearPostUpSpot(const AI_QBL_ACTOR* actor, float radius);
float Bhv_GetFreelanceBallHandlerAge(const AI_QBL_ACTOR* actor);

bool Offense_IsWingRunnerCandidate(AI_QBL_ACTOR* actor);
bool Offense_IsCloserToBasket(const AI_QBL_ACTOR* other, const AI_QBL_ACTOR* actor);
bool Offense_IsSpotInRange(AI_QBL_ACTOR* actor, const KZVECTOR4& spot);
bool Offense_IsFacedBy(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other);
bool Offense_IsBehindHeading(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other, int32_t heading);
float Offense_GetShootingRange(const AI_QBL_ACTOR* actor);
void Offense_SetFacingCommand(AI_QBL_ACTOR* actor, int32_t kind, const KZVECTOR4& target);
bool Offense_HasArrived(const KZVECTOR4& position, const KZVECTOR4& target, const KZVECTOR4& direction, float radius,
                        float allowance);
