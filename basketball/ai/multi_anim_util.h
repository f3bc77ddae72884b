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

constexpr int32_t MULTI_ANIM_MAX_ROLES = 13;

// An animation by name hash, with the pointer the table's resolution fills.
struct MultiAnimUtilAnimRef {
    string_crc name = 0;
    const ANM_ANIMATION* animation = nullptr;
};

struct MultiAnimUtilRole {
    int32_t type = 0;  // 0 ends the role list
    uint32_t flags = 0;
    uint32_t values[2] = {};
};

// Entry flag bits the base reads.
constexpr uint32_t MULTI_ANIM_ENTRY_LOOKUP_BY_NAME = 0x1;
constexpr uint32_t MULTI_ANIM_ENTRY_SKIP_CLEARANCE = 0x2;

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
};

// What each participant's multi-actor move state keeps of its group.
struct MULTI_ANIM_PARTICIPANT_RECORD {
    int32_t group = 0;
    int32_t start_heading = 0;
    AI_ACTOR* next = nullptr;
    uint32_t flags = 0;
    const ANM_ANIMATION* animation = nullptr;
    float scale = 1.0f;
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

    MULTI_ANIM_PARTICIPANT_RECORD* GetParticipantRecord(AI_ACTOR* actor) const {
        return participant_accessor_ != nullptr ? participant_accessor_(actor) : nullptr;
    }

protected:
    MULTI_ANIM_PARTICIPANT_ACCESSOR participant_accessor_;
};

// The participant index an actor holds in the match; -1 when none.
int32_t MultiAnimUtilMatch_FindParticipant(const MultiAnimUtilMatch& match, const AI_ACTOR* actor);

// The participant record of the actor's multi-actor move state; null while
// the actor is in no such state.
MULTI_ANIM_PARTICIPANT_RECORD* MultiAnim_GetMoveStateRecord(AI_ACTOR* actor);
