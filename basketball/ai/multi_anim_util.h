// The machinery that plays one animation authored for several actors at
// once: a family's table of entries, the caller's query, and the match that
// fills the entry's roles with actors, places them and starts them. Each
// family derives a utility and replaces the few operations in which it
// differs; the utilities hold no state of their own beyond the accessor.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct ANM_ANIMATION;
struct ANM_MULTI_ANIMATION;

constexpr int32_t MULTI_ANIM_MAX_ROLES = 13;

constexpr int32_t MULTI_ANIM_QUERY_ACTORS = 12;

// An animation by name hash, with the pointers the table's resolution fills:
// the multi-actor record of that name, and the single clip of that name for
// the families that play one clip per participant.
struct MultiAnimUtilAnimRef {
    string_crc name = 0;
    const ANM_ANIMATION* animation = nullptr;
    ANM_MULTI_ANIMATION* multi = nullptr;
};

struct MultiAnimUtilRole {
    int32_t type = 0;  // 0 ends the role list
    uint32_t flags = 0;
    uint32_t values[2] = {};
};

// Entry flag bits the base reads.
constexpr uint32_t MULTI_ANIM_ENTRY_LOOKUP_BY_NAME = 0x1;
constexpr uint32_t MULTI_ANIM_ENTRY_SKIP_CLEARANCE = 0x2;
constexpr uint32_t MULTI_ANIM_ENTRY_SHOT_STATES = 0x8;
constexpr uint32_t MULTI_ANIM_ENTRY_FACE_TARGET = 0x10;
// Bits 5..12: the direction classes 0..7 a target of kind 2 may lie in.
constexpr int32_t MULTI_ANIM_ENTRY_CLASS_SHIFT = 5;
constexpr uint32_t MULTI_ANIM_ENTRY_CLASS_BITS = 0xffu << MULTI_ANIM_ENTRY_CLASS_SHIFT;

// Role flag bits the base reads.
constexpr uint32_t MULTI_ANIM_ROLE_SAME_HEIGHT = 1u << 0;
constexpr uint32_t MULTI_ANIM_ROLE_NOT_LEFT_HANDED = 1u << 1;
constexpr uint32_t MULTI_ANIM_ROLE_LEFT_HANDED = 1u << 2;

// One row of a family's table; animation B is the mirrored animation.
struct MultiAnimUtilEntry {
    MultiAnimUtilAnimRef animation_a;
    MultiAnimUtilAnimRef animation_b;
    MultiAnimUtilRole roles[MULTI_ANIM_MAX_ROLES];
    uint32_t flags = 0;
    float weight = 1.0f;
    float distance_weight = 1.0f;
    float turn_weight = 1.0f;
    float start_time = 0.0f;  // negative counts as 0
    float facing_offset = 0.0f;  // degrees
};

struct MultiAnimUtilTarget {
    int32_t kind = 0;  // 0 none, 1 a point to face, 2 a direction class to respect
    KZVECTOR4 point{};
};

// What a caller asks for: the main actor and up to 11 others, two targets and
// the entry-flag mask and value an eligible entry must show.
struct MultiAnimUtilQuery {
    AI_ACTOR* actors[12] = {};
    MultiAnimUtilTarget targets[2];
    uint32_t flag_mask = 0;
    uint32_t flag_value = 0;
};

// How the animation starts: start time, blend time, a second window, the
// playback rate and a word (1 by default).
struct MultiAnimUtilStartParams {
    float start_time = 0.0f;
    float blend_time = 0.3f;
    float second_time = 0.5f;
    float rate = 1.0f;
    int32_t word = 1;
};

struct MultiAnimUtilPlacement {
    KZVECTOR4 spot{};
    int32_t heading = 0;  // 16-bit angle units
    float scale = 1.0f;
};

// The working and result record of a search; copied whole to the caller.
struct MultiAnimUtilMatch {
    const MultiAnimUtilEntry* entry = nullptr;
    int32_t mirror = 0;
    int32_t main_index = 0;
    const ANM_ANIMATION* animation = nullptr;
    AI_ACTOR* participants[MULTI_ANIM_MAX_ROLES] = {};
    uint32_t role_values[MULTI_ANIM_MAX_ROLES][2] = {};
    int32_t participant_count = 0;
    MultiAnimUtilStartParams start;
    MultiAnimUtilPlacement placement[MULTI_ANIM_MAX_ROLES];
    // Seconds over which the participants are slid onto their spots.
    float align_time = 0.0f;
    // Scales the entry's authored distances and speeds to the actors' size.
    float time_scale = 1.0f;
    // The multi-actor record the match plays (null for a family that plays
    // one clip per participant) and how often the placement was turned
    // toward a target.
    ANM_MULTI_ANIMATION* multi = nullptr;
    int32_t turns = 0;
    // How strongly the fitted shared frame follows each participant.
    float fit_weights[MULTI_ANIM_MAX_ROLES] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                              1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

// What each participant's multi-actor move state keeps of its group.
struct MULTI_ANIM_PARTICIPANT_RECORD {
    int32_t group = 0;
    int32_t start_heading = 0;
    AI_ACTOR* next = nullptr;
    uint32_t flags = 0;
    const ANM_ANIMATION* animation = nullptr;
    float scale = 1.0f;
    int32_t reach_kind = 0;  // 0 none, 1 left hand, else right hand
    KZVECTOR4 reach_point{};
};

using MULTI_ANIM_PARTICIPANT_ACCESSOR = MULTI_ANIM_PARTICIPANT_RECORD* (*)(AI_ACTOR* actor);

class MULTI_ANIM_UTIL : public KZBASECLASS {
    KZ_CLASS("MULTI_ANIM_UTIL", KZBASECLASS)
public:
    explicit MULTI_ANIM_UTIL(MULTI_ANIM_PARTICIPANT_ACCESSOR accessor) : participant_accessor_(accessor) {}

    virtual uint32_t MirrorEntryFlags(uint32_t flags) const;
    virtual uint32_t MirrorRoleFlags(uint32_t flags) const;
    virtual void ResolveEntries(MultiAnimUtilEntry* table, int32_t count);
    virtual int32_t EntryMatches(const MultiAnimUtilEntry& entry, const MultiAnimUtilQuery& query, int32_t mirrored);
    virtual void TurnPlacement(MultiAnimUtilMatch* match, int32_t angle);
    virtual void PlaceMatch(MultiAnimUtilMatch* match);
    // Lays the match's multi-actor animation down where it best fits the
    // participants' current spots (weighted by fit_weights) and fills the
    // placement with their start spots and facings.
    virtual void FitSharedFrame(MultiAnimUtilMatch* match);
    virtual float ComputeCost(const MultiAnimUtilMatch* match, float distance_weight, float turn_weight);
    virtual AI_ACTOR* ResolveRole(int32_t role_type, const MultiAnimUtilQuery* query);
    virtual AI_ACTOR* NextRoleCandidate(int32_t role_type, AI_ACTOR* current);
    virtual int32_t IsParticipantValid(const MultiAnimUtilMatch* match, const MultiAnimUtilQuery* query,
                                       int32_t role_index);
    virtual int32_t AcceptsStateType74(const MultiAnimUtilMatch* match);
    virtual void GetStartParams(const MultiAnimUtilEntry* entry, const MultiAnimUtilQuery* query,
                                MultiAnimUtilMatch* match);
    virtual int32_t AlignToTargets(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match);
    virtual int32_t IsPathClear(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match);
    virtual int32_t IsMatchAcceptable(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match);
    virtual void OnMatchPlaced(MultiAnimUtilMatch* match);
    virtual void StartActor(AI_ACTOR* actor, MultiAnimUtilMatch* match);
    virtual void ParticipantHook() {}
    virtual int32_t ChecksGroupStates() { return 1; }
    virtual float GetClearanceRadius() { return 30.48f; }

    // The names the sequence code uses for the mirror and turn operations.
    uint32_t MirrorFlags(uint32_t flags) const { return MirrorEntryFlags(flags); }
    uint32_t MirrorSideFlags(uint32_t flags) const { return MirrorRoleFlags(flags); }
    void RotatePlacement(int32_t angle, MultiAnimUtilMatch* match) { TurnPlacement(match, angle); }

    MULTI_ANIM_PARTICIPANT_RECORD* GetParticipantRecord(AI_ACTOR* actor) const {
        return participant_accessor_ != nullptr && actor != nullptr ? participant_accessor_(actor) : nullptr;
    }
    // 1 while the actor's group is intact; a member that left the group's
    // state (or a ring longer than 12) dissolves it and answers 0.
    int32_t UpdateParticipant(AI_ACTOR* actor);
    // Unlinks the actor from his ring and clears his busy flag.
    void LeaveGroup(AI_ACTOR* actor);
    // Everyone of the actor's group (same state name and group identity)
    // goes back to the null state, the actor last.
    void DissolveGroup(AI_ACTOR* actor, bool try_change);

protected:
    MULTI_ANIM_PARTICIPANT_ACCESSOR participant_accessor_;
};

// The participant index an actor holds in the match; -1 when none.
int32_t MultiAnimUtilMatch_FindParticipant(const MultiAnimUtilMatch& match, const AI_ACTOR* actor);

// The participant record of the actor's multi-actor move state; null while
// the actor is in no such state.
MULTI_ANIM_PARTICIPANT_RECORD* MultiAnim_GetMoveStateRecord(AI_ACTOR* actor);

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
// The multi-actor record of the match's entry: looked up by name among the
// loaded records when the entry asks for it, else the resolved one.
ANM_MULTI_ANIMATION* MultiAnimUtil_GetMatchAnimation(const MultiAnimUtilMatch& match);
// A loaded multi-actor record by name (the game's clips first); null when absent.
ANM_MULTI_ANIMATION* MultiAnimUtil_FindAnimationByName(string_crc name);
// True when anyone of the active list plays one of the record's parts.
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

// The hand the ball handler's role holds the ball in: 1 left (motion flag
// bit 22), 2 right (bit 23), 0 when the start word is 0, another
// participant's first role value is set, the role's actor is not the game's
// ball handler, or his motion flag bit 6 says he holds it in both.
int32_t MultiAnimUtilMatch_GetBallHandSide(const MultiAnimUtilMatch& match, int32_t role_index);
