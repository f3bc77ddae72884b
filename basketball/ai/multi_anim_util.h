// Animations authored for several actors at once (hand-offs, two-player
// passes, collisions, get-ups): a utility turns a family's table of entries
// and the candidate actors into one playable match. It fills the entry's
// roles with actors, checks each, places the animation so that everyone
// starts near where he stands, turns it toward the caller's targets, checks
// that nobody stands in the way and rates the result. Each family derives a
// utility and replaces the few operations in which it differs; utilities
// keep no state of their own between calls.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/math/kzmath_types.h"

struct ANM_MULTI_ANIMATION;
class AI_ACTOR;

constexpr int32_t MULTI_ANIM_MAX_ROLES = 13;
constexpr int32_t MULTI_ANIM_QUERY_ACTORS = 12;

// Entry flag bits.
constexpr uint32_t MULTI_ANIM_ENTRY_BY_NAME = 1u << 0;
constexpr uint32_t MULTI_ANIM_ENTRY_NO_CLEARANCE = 1u << 1;
constexpr uint32_t MULTI_ANIM_ENTRY_SHOT_STATES = 1u << 3;
constexpr uint32_t MULTI_ANIM_ENTRY_FACE_TARGET = 1u << 4;
// Bits 5..12: the direction classes 0..7 a target of kind 2 may lie in.
constexpr int32_t MULTI_ANIM_ENTRY_CLASS_SHIFT = 5;
constexpr uint32_t MULTI_ANIM_ENTRY_CLASS_BITS = 0xffu << MULTI_ANIM_ENTRY_CLASS_SHIFT;

// Role flag bits.
constexpr uint32_t MULTI_ANIM_ROLE_SAME_HEIGHT = 1u << 0;
constexpr uint32_t MULTI_ANIM_ROLE_NOT_LEFT_HANDED = 1u << 1;
constexpr uint32_t MULTI_ANIM_ROLE_LEFT_HANDED = 1u << 2;
constexpr uint32_t MULTI_ANIM_ROLE_USER_MATCHUP_WAIVED = 1u << 3;
constexpr uint32_t MULTI_ANIM_ROLE_NO_USER = 1u << 4;
// Bits 5..8: matched up against the participant of role 0..3.
constexpr int32_t MULTI_ANIM_ROLE_MATCHUP_SHIFT = 5;

struct MultiAnimAnimRef {
    uint32_t name_hash = 0;
    ANM_MULTI_ANIMATION* animation = nullptr;
};

struct MultiAnimRoleSpec {
    int32_t type = 0;  // 0 ends the list
    uint32_t flags = 0;
    int32_t values[2] = {0, 0};
};

// One row of a family's table.
struct MultiAnimUtilEntry {
    MultiAnimAnimRef animations[2];  // plain, mirrored
    MultiAnimRoleSpec roles[MULTI_ANIM_MAX_ROLES];
    uint32_t flags = 0;
    float weight = 1.0f;
    float distance_weight = 1.0f;
    float turn_weight = 1.0f;
    float start_time = 0.0f;      // negative counts as 0
    float facing_offset = 0.0f;  // degrees
};

struct MultiAnimTarget {
    int32_t kind = 0;  // 0 none, 1 a point to face, 2 a direction class to respect
    KZVECTOR4 point{0, 0, 0, 1};
};

struct MultiAnimUtilQuery {
    // The main actor, then the actors role types 1..12 take in order.
    AI_ACTOR* actors[MULTI_ANIM_QUERY_ACTORS] = {};
    MultiAnimTarget targets[2];
    uint32_t flag_mask = 0;
    uint32_t flag_value = 0;
};

struct MultiAnimSpot {
    KZVECTOR4 position{0, 0, 0, 1};
    int32_t heading = 0;  // 16-bit units
    float scale = 1.0f;
};

struct MultiAnimUtilMatch {
    const MultiAnimUtilEntry* entry = nullptr;
    int32_t mirror = 0;
    int32_t main_index = 0;
    ANM_MULTI_ANIMATION* animation = nullptr;
    AI_ACTOR* participants[MULTI_ANIM_MAX_ROLES] = {};
    int32_t role_values[MULTI_ANIM_MAX_ROLES][2] = {};
    int32_t participant_count = 0;
    float start_time = 0.0f;
    float blend_time = 0.0f;
    float second_time = 0.0f;
    float rate = 1.0f;
    int32_t start_word = 0;
    MultiAnimSpot placement[MULTI_ANIM_MAX_ROLES];
    // How many times the placement was turned toward a target.
    int32_t turns = 0;
};

// A participant's record, kept by his multi-actor move state.
struct MultiAnimParticipantRecord {
    int32_t group = 0;
    int32_t start_heading = 0;
    AI_ACTOR* next = nullptr;  // the group's ring; a lone member points to himself
    uint32_t flags = 0;
    const void* animation = nullptr;
    float scale = 1.0f;
    int32_t reach_kind = 0;  // 0 none, 1 left hand, else right hand
    KZVECTOR4 reach_point{0, 0, 0, 1};
};

using MULTI_ANIM_PARTICIPANT_ACCESSOR = MultiAnimParticipantRecord* (*)(AI_ACTOR* actor);

class MULTI_ANIM_UTIL : public KZBASECLASS {
    KZ_CLASS("MULTI_ANIM_UTIL", KZBASECLASS)

    // A null accessor: the family keeps no groups.
    explicit MULTI_ANIM_UTIL(MULTI_ANIM_PARTICIPANT_ACCESSOR accessor = nullptr) : accessor_(accessor) {}

    // Swaps the left/right bit pairs 6/7, 8/9 and 10/11.
    virtual uint32_t MirrorEntryFlags(uint32_t flags);
    // Swaps the handedness bits 1 and 2.
    virtual uint32_t MirrorRoleFlags(uint32_t flags);
    // Looks both animations of every entry up by name.
    virtual void ResolveEntries(MultiAnimUtilEntry* table, int32_t count);
    virtual bool EntryMatches(const MultiAnimUtilEntry& entry, const MultiAnimUtilQuery& query, int32_t mirrored);
    // Turns every start spot about the main participant's and every start
    // heading by the angle.
    virtual void TurnPlacement(MultiAnimUtilMatch* match, int32_t angle);
    // The main participant starts where he stands facing as he faces; the
    // others where the animation puts them relative to him.
    virtual void PlaceMatch(MultiAnimUtilMatch* match);
    virtual float ComputeCost(const MultiAnimUtilMatch& match, float distance_weight, float turn_weight);
    // The first candidate of a role (null when its list is empty) and the
    // next one after the current (null at the list's end).
    virtual AI_ACTOR* ResolveRole(int32_t role_type, const MultiAnimUtilQuery& query);
    virtual AI_ACTOR* NextRoleCandidate(int32_t role_type, AI_ACTOR* current);
    virtual bool IsParticipantValid(const MultiAnimUtilMatch& match, const MultiAnimUtilQuery& query,
                                    int32_t role_index);
    virtual int32_t AcceptsStateType74(const MultiAnimUtilMatch& match);
    virtual void GetStartParams(const MultiAnimUtilEntry& entry, const MultiAnimUtilQuery& query,
                                MultiAnimUtilMatch* match);
    virtual bool AlignToTargets(const MultiAnimUtilQuery& query, MultiAnimUtilMatch* match);
    virtual bool IsPathClear(const MultiAnimUtilQuery& query, const MultiAnimUtilMatch& match);
    virtual bool IsMatchAcceptable(const MultiAnimUtilQuery& query, const MultiAnimUtilMatch& match);
    virtual void OnMatchPlaced(MultiAnimUtilMatch* match);
    virtual void StartActor(AI_ACTOR* actor, const MultiAnimUtilMatch& match);
    virtual void ParticipantHook() {}
    virtual int32_t ChecksGroupStates() { return 1; }
    virtual float GetClearanceRadius() { return 30.48f; }

    MultiAnimParticipantRecord* GetParticipantRecord(AI_ACTOR* actor) const {
        return accessor_ && actor ? accessor_(actor) : nullptr;
    }
    // 1 while the actor's group is intact; a member that left the group's
    // state (or a ring longer than 12) dissolves it and answers 0.
    int32_t UpdateParticipant(AI_ACTOR* actor);
    // Unlinks the actor from his ring and clears his busy flag.
    void LeaveGroup(AI_ACTOR* actor);
    // Everyone of the actor's group (same state name and group identity)
    // goes back to the null state, the actor last.
    void DissolveGroup(AI_ACTOR* actor, bool try_change);

private:
    MULTI_ANIM_PARTICIPANT_ACCESSOR accessor_;
};

// The largest float: no match.
constexpr float MULTI_ANIM_NO_MATCH = 3.402823466e+38f;

float MultiAnimUtil_FindBestMatch(MULTI_ANIM_UTIL* util, const MultiAnimUtilEntry& entry,
                                  const MultiAnimUtilQuery& query, MultiAnimUtilMatch* out, int32_t stop_at_first);
// A later entry replaces the choice when its cost is below the best cost
// plus ten times its weight: a heavier entry may win at a higher cost.
float MultiAnimUtil_PickBest(MULTI_ANIM_UTIL* util, const MultiAnimUtilEntry* table, int32_t count,
                             const MultiAnimUtilQuery& query, MultiAnimUtilMatch* out);
float MultiAnimUtil_PickWeighted(MULTI_ANIM_UTIL* util, const MultiAnimUtilEntry* table, int32_t count,
                                 const MultiAnimUtilQuery& query, MultiAnimUtilMatch* out);
ANM_MULTI_ANIMATION* MultiAnimUtil_GetMatchAnimation(const MultiAnimUtilMatch& match);
// True when anyone of the active list plays one of the animation's parts.
bool MultiAnimUtil_IsAnimationInUse(ANM_MULTI_ANIMATION* animation);

// Role assignment by backtracking over the roles' candidate lists.
bool MultiAnimUtil_AssignFirst(MULTI_ANIM_UTIL* util, const MultiAnimUtilQuery& query, MultiAnimUtilMatch* match);
bool MultiAnimUtil_AssignNext(MULTI_ANIM_UTIL* util, const MultiAnimUtilQuery& query, MultiAnimUtilMatch* match);
bool MultiAnimUtil_ValidateAssignment(MULTI_ANIM_UTIL* util, const MultiAnimUtilQuery& query,
                                      MultiAnimUtilMatch* match);
// The cost of the base: mean distance to the start spots beyond 24.384 and
// the turns to the start headings, weighted.
float MultiAnimUtil_ComputeMatchCost(const MultiAnimUtilMatch& match, float distance_weight, float turn_weight);

// A floor spot: x, z and a 16-bit heading.
struct MultiAnimRelativeSpot {
    float x = 0.0f;
    float z = 0.0f;
    int32_t heading = 0;
};
void MultiAnim_RelativeSpotOfActor(MultiAnimRelativeSpot* out, const KZVECTOR4& origin, int32_t angle,
                                   AI_ACTOR* actor);
void MultiAnim_RelativeSpotInAnimation(MultiAnimRelativeSpot* out, ANM_MULTI_ANIMATION* animation,
                                       int32_t participant, int32_t angle, float time);
// (distance weight)^2 |scale P - spot|^2 + (turn weight (H - spot heading))^2
// for participant index's entry spot (P, H) moved on by his root travel.
float MultiAnim_RelativeSpotDistance(const MultiAnimRelativeSpot& spot, ANM_MULTI_ANIMATION* animation,
                                     int32_t index, float time, float position_scale, float distance_weight,
                                     float turn_weight);
