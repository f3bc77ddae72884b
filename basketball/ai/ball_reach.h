// The ball-reach search: picks, out of a table of contact rows, the one
// whose hands meet the ball best, in time, within the turn the player can
// make, without leaving the court or touching the ball through the rim.
// Catches scan with the planned catch point and time; rebounds with the
// ball's flight. The cheap filters (flags, rating, reuse, angle window, the
// ball's direction) come before any contact solution.
#pragma once

#include <cstdint>

#include "basketball/ai/contact_anim.h"

class AI_ACTOR;
struct ContactAnimEntry;

constexpr float BALL_REACH_RIM_HEIGHT = 304.16498f;
constexpr float BALL_REACH_RIM_EXCLUSION = 2.0f + 36.05548f;
constexpr float BALL_REACH_INTERFERENCE_MARGIN = -7.62f;
constexpr float BALL_REACH_NEAR_RIM_HEIGHT = 299.72f;
constexpr float BALL_REACH_NEAR_RIM_DISTANCE_SQUARED = 2377.0f;
constexpr float BALL_REACH_HEIGHT_ADJUST_ZONE_SQUARED = 33445.1f;
constexpr float BALL_REACH_HIGHEST_HAND = 291.60452f;
constexpr float BALL_REACH_COURT_MARGIN = -22.86f;
constexpr float BALL_REACH_HALF_DEPTH = 22.86f;

struct ContactSearchResult {
    KZVECTOR4 contact_point{};
    KZVECTOR4 contact_offset{};  // the contact point less the predicted root at contact
    ContactAnimEntry* row = nullptr;
    float rate = 0.0f;
    float time_to_contact = 0.0f;
    float start_time = 0.0f;
    float best_cost = 0.0f;
    uint32_t word8 = 0;
    uint32_t move_heading = 0;
    uint32_t heading = 0;  // the catch scan turns it into the absolute heading
    uint32_t word11 = 0;
    int32_t reachable = 0;
    int32_t mirror = 0;
    int32_t mode = 0;
    uint32_t word15 = 0;
    AI_ACTOR* partner = nullptr;
};

struct ContactSearchLimits {
    KZVECTOR4 offset{};
    int32_t turn_limit = 0x8000;
    float reach_factor = 1.0f;
    float rate_factor = 1.25f;
    float reach_tolerance = 152.4f;
    float scoring[6] = {};
    uint32_t words[2] = {};
    int32_t row_exclusion = 0;
    int32_t first_option = 0;
    int32_t accept_option = 0;
    int32_t bounds_option = 0;
    int32_t half_option = 0;
    int32_t approach_option = 0;
    int32_t contact_option = 0;
    int32_t option_words[2] = {};
    int32_t turn_skew_option = 0;
    uint64_t plain_mask = 0;
    uint64_t plain_required = 0;
    uint64_t mirror_mask = 0;
    uint64_t mirror_required = 0;
};

// Cleared, with the best cost the largest float.
void ContactSearchResult_Clear(ContactSearchResult* result);
// The frame count the reuse gaps are measured in: the game clock's steps.
int32_t BallReach_GetFrameCount();
// The row's angle window in 16-bit units, each end rounded half away from 0.
void BallReach_GetAngleWindow(const ContactAnimEntry& row, int32_t* low, int32_t* high);

// A ball to reach: where it is and how it moves now.
struct BallReachBall {
    KZVECTOR4 position{};
    KZVECTOR4 velocity{};
};

ContactAnimEntry* BallReach_ScanRebound(ContactSearchResult* result, ContactAnimEntry* table, int32_t count,
                                        const BallReachBall& ball, AI_ACTOR* actor, uint32_t actor_heading,
                                        const ContactSearchLimits& limits, float* out_average, uint64_t mask,
                                        uint64_t required, int32_t rating, int32_t reuse_gap, int32_t mode,
                                        int32_t option);
// The catch scan: the ball arrives at the target after the time.
void BallReach_ScanCatch(ContactSearchResult* result, ContactAnimEntry* table, int32_t count, AI_ACTOR* actor,
                         const KZVECTOR4& ball_velocity, const ContactSearchLimits& limits, int32_t reuse_gap,
                         int32_t plain_option, int32_t mirror_option, int32_t keep_unstamped,
                         const KZVECTOR4& target, float time);
float BallReach_TryReboundRow(ContactSearchResult* result, ContactAnimEntry* row, const BallReachBall& ball,
                              AI_ACTOR* actor, uint32_t heading, const ContactSearchLimits& limits,
                              int32_t relative_heading, int32_t option);
void BallReach_TryCatchRow(ContactSearchResult* result, ContactAnimEntry* row, const KZVECTOR4& ball_velocity,
                           AI_ACTOR* actor, const ContactSearchLimits& limits, int32_t plain_option,
                           int32_t mirror_option, int32_t relative_heading, const KZVECTOR4& target, float time);

// One side of a row against a solved contact.
struct BallReachSide {
    const ContactSolution* solution = nullptr;
    uint32_t heading_to_target = 0;
    uint32_t actor_heading = 0;
    int32_t mirror = 0;
    int32_t relative_heading = 0;
    int32_t mode = 0;
    int32_t keep_candidate = 0;
};
bool BallReach_EvaluateSide(ContactSearchResult* result, ContactAnimEntry* row, const ContactSearchLimits& limits,
                            AI_ACTOR* actor, const BallReachSide& side);

// Services of the court and the ball the search asks.
bool Court_IsBasketInterferencePoint(const KZVECTOR4& point, float margin);
bool Court_IsPointInBounds(const KZVECTOR4& point, float margin);
uint32_t Col_GetHeadingTo(const KZVECTOR4& from, const KZVECTOR4& to);
KZVECTOR4 Ball_GetPredictedReboundPoint(const BallReachBall& ball);
