// Contact animations: the rows of the catch and block tables, each an
// animation whose hands meet a moving ball at a known contact token. A row is
// authored with its animation names, flags and angle window; the rest is
// derived from the animation when the world starts. A row whose animation
// does not resolve stays in its table but is never chosen.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/math/kzmath_types.h"

struct ANM_ANIMATION;
class AI_ACTOR;
struct ContactSearchLimits;
struct ContactSearchResult;

// Authored option bits.
constexpr uint64_t CONTACT_ROW_PACKED_SET = 0x1;        // the playable clip is a packed set's fourth element
constexpr uint64_t CONTACT_ROW_HAS_WINDOW = 0x2;        // derived: the take-off window was built
constexpr uint64_t CONTACT_ROW_HAND_LEFT = 0x4;         // derived hand bits (both = 0xc)
constexpr uint64_t CONTACT_ROW_HAND_RIGHT = 0x8;
constexpr uint64_t CONTACT_ROW_NO_WINDOW = 0x10;        // authored: no take-off window
constexpr uint64_t CONTACT_ROW_HAS_CATCH_TOKEN = 0x40;  // derived: the clip has a token 16
constexpr uint64_t CONTACT_ROW_FALLING_ONLY = 0x80;     // refused while the ball falls
constexpr uint64_t CONTACT_ROW_RISING_ONLY = 0x100;     // refused while the ball rises (or in a non-zero mode)
constexpr uint64_t CONTACT_ROW_NEAR_RIM = 0x200;        // keeps its own approach; no rim, bounds or half tests
constexpr uint64_t CONTACT_ROW_TURN_CHECK_A = 0x1000;
constexpr uint64_t CONTACT_ROW_TURN_CHECK_B = 0x2000;

constexpr int32_t CONTACT_TOKEN_BLOCK = 15;
constexpr int32_t CONTACT_TOKEN_CATCH = 16;
// A row is not chosen again within this many frames of its last use.
constexpr int32_t CONTACT_ROW_REUSE_FRAMES = 24;
constexpr float CONTACT_TIME_NONE = -3.402823466e38f;

// Where a hand (or the ball) is at the contact time, in the animation's own
// frame (x to the left of the start facing, y up, z ahead), for a player of
// the recorded size; `offset` is added per unit of the player's size ratio.
struct ContactHandModel {
    KZVECTOR4 base;
    KZVECTOR4 offset;
};

struct ContactAnimEntry {
    // Authored.
    string_crc animation_name = 0;
    string_crc mirror_name = 0;  // 0: no mirrored side
    uint64_t flags = 0;
    float min_angle = -180.0f;  // the ball's heading relative to the player, degrees
    float max_angle = 180.0f;
    int32_t required_rating = 0;
    float side_turn = 0.0f;  // handed to the row scoring, negated for the mirrored side
    int32_t exclusion_mark = 0;
    float contact_height = 0.0f;  // the ball's height at the contact token, cm
    float contact_reach = 0.0f;   // the ball ahead of the root at the contact token, cm
    // Resolved at load; null: the row is never chosen.
    const ANM_ANIMATION* animation = nullptr;
    const ANM_ANIMATION* mirror = nullptr;
    // Derived at load.
    float contact_time = CONTACT_TIME_NONE;
    float start_time = 0.0f;
    int32_t end_turn = 0;
    ContactHandModel ball_model{};
    ContactHandModel hand_models[2]{};  // left (point 9), right (point 6)
    float take_off_time = 0.0f;
    float rise_end_time = 0.0f;  // token 40
    float landing_time = 0.0f;   // token 34
    int32_t window_flag = 0;
    float rate_factor = 0.0f;
    float ease = 1.0f;
    float take_off_travel = 0.0f;
    float rise_to_window_end = 0.0f;
    float rise_to_contact = 0.0f;
    float clearance = 0.0f;
    // Run time.
    int32_t last_used_frame = -1000000;
    float reach = 0.0f;
    float height_adjust_rate = 0.0f;
    int32_t can_adjust_height = 0;
    int32_t group_id = 0;
};

// A clip by name hash from the game's animations (then any package), with
// its data; null when there is none.
const ANM_ANIMATION* ContactAnim_FindClip(string_crc name);
// The playable clip of a row's side (null when that side does not resolve).
const ANM_ANIMATION* ContactAnim_GetAnimation(const ContactAnimEntry& row, int32_t mirror);
// Resolves the row's animations and derives its fields from the clip's
// tokens; false (and the row left unusable) when the plain clip does not
// resolve or has no token of the contact type.
bool ContactAnim_InitEntry(ContactAnimEntry* row, int32_t contact_token);
// The derivation alone, from clips already at hand (the mirror may be null).
bool ContactAnim_PrepareEntry(ContactAnimEntry* row, const ANM_ANIMATION* animation, const ANM_ANIMATION* mirror,
                              int32_t contact_token);
// Whether an authored row can be trusted: an angle window inside -180..180
// with its low end not above its high end. A row that fails is not resolved.
bool ContactAnim_IsRowValid(const ContactAnimEntry& row);
// Prepares every row with the token; answers how many rows are usable.
int32_t ContactAnim_InitTable(ContactAnimEntry* table, int32_t count, int32_t contact_token);
int32_t ContactAnim_InitCatchTable(ContactAnimEntry* table, int32_t count);
// The game's own tables: the catch rows, one a height band, and the block row.
ContactAnimEntry* ContactAnim_GetCatchTable(int32_t* count);
ContactAnimEntry* ContactAnim_GetBlockTable(int32_t* count);
// Prepares both tables at a world's start; answers the usable rows.
int32_t ContactAnim_InitGameTables();
// Whether the row's side can be played: its clip resolved and it has a
// contact time.
bool ContactAnim_IsUsable(const ContactAnimEntry& row);

// The row operations the ball-reach search builds on: the ball's heading
// relative to the player, the row's contact heading and root, the contact
// solutions and the row scoring.
int32_t ContactAnim_GetBallRelativeHeading(const AI_ACTOR* actor, const KZVECTOR4& ball_point,
                                           const KZVECTOR4& ball_velocity, int32_t approach_option);
int32_t ContactAnim_GetContactHeading(const ContactAnimEntry& row, int32_t mirror, float size_ratio, float start_time);
void ContactAnim_PredictContactRoot(KZVECTOR4* out, const AI_ACTOR* actor, const ContactAnimEntry& row, float sine,
                                    float cosine, int32_t mirror, float start_time);
// A contact's solution against a ball: where and when the hands can meet it.
struct ContactSolution {
    KZVECTOR4 point{};
    KZVECTOR4 ball_velocity{};  // the ball's velocity at contact
    float start_time = 0.0f;
    float time_to_contact = 0.0f;
    float score = 0.0f;
    int32_t flag = 0;  // set when the ball's time lies outside the row's window
};
void ContactAnim_SolveCatchContact(ContactSolution* out, const ContactAnimEntry& row, const KZVECTOR4& target,
                                   const KZVECTOR4& ball_velocity, float time_to_target, const AI_ACTOR* actor);
void ContactAnim_SolveReboundContact(ContactSolution* out, const ContactAnimEntry& row, const KZVECTOR4& ball_point,
                                     const KZVECTOR4& ball_velocity, const AI_ACTOR* actor,
                                     const ContactSearchLimits& limits);
// One candidate of a side; the scoring keeps the lowest cost.
struct ContactCandidate {
    KZVECTOR4 point{};
    KZVECTOR4 offset{};
    KZVECTOR4 ball_velocity{};
    float time_to_contact = 0.0f;
    float rate = 1.0f;
    int32_t near_rim = 0;
    float side_turn = 0.0f;
    int32_t mode = 0;
    int32_t solution_flag = 0;
};
bool ContactAnim_ScoreRow(const AI_ACTOR* actor, ContactSearchResult* result, const ContactAnimEntry& row,
                          const ContactSearchLimits& limits, const ContactCandidate& candidate);
// The floor points where the row's move starts (its start time) and ends,
// played from the actor's position turned to the heading.
void Pass_ComputeCatchPoints(KZVECTOR4* start, KZVECTOR4* end, const AI_ACTOR* actor, const ContactAnimEntry& row,
                             float sine, float cosine, float start_time, int32_t mirror);
