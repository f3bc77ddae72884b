// Paired animations for players who meet in the air, an airborne player
// coming down on a grounded one, and a dribbler driving into a defender. Each
// is a multi-actor utility that decides whether a pair fits, how fast each
// side's animation runs so the bodies touch when the animation says, and how
// the airborne player's height is blended into it.
#pragma once

#include <cstdint>

#include "basketball/ai/multi_anim_util.h"

class ANIMATION_ANIMATOR;

// A collision family's row: the base entry plus, per participant, when and at
// what height the animation lands and the body height it expects, and which
// participant is airborne (0 or 1).
struct MIDAIR_COLLISION_ENTRY : MultiAnimUtilEntry {
    float landing_time[2] = {};
    float landing_height[2] = {};
    float expected_height[2] = {};
    int32_t airborne_index = 0;
};

// What a partner search found: the partner and a second actor, the cost and
// the time of the find, and the entry searched.
struct MIDAIR_PARTNER_RESULT {
    AI_ACTOR* partner = nullptr;
    AI_ACTOR* second = nullptr;
    float cost = 0.0f;
    float time = 0.0f;
    const MultiAnimUtilEntry* entry = nullptr;
};

class MIDAIR_COLLISION_UTIL : public MULTI_ANIM_UTIL {
    KZ_CLASS("MIDAIR_COLLISION_UTIL", MULTI_ANIM_UTIL)
public:
    explicit MIDAIR_COLLISION_UTIL(MULTI_ANIM_PARTICIPANT_ACCESSOR accessor) : MULTI_ANIM_UTIL(accessor) {}

    uint32_t MirrorEntryFlags(uint32_t flags) const override;
    void GetStartParams(const MultiAnimUtilEntry* entry, const MultiAnimUtilQuery* query,
                        MultiAnimUtilMatch* match) override;
    void StartActor(AI_ACTOR* actor, MultiAnimUtilMatch* match) override;

    int32_t FindPartner(const MultiAnimUtilMatch* match, int32_t argument, MIDAIR_PARTNER_RESULT* result);
    virtual int32_t SearchPartner(const MultiAnimUtilMatch* match, int32_t argument, MIDAIR_PARTNER_RESULT* result);
    // The participant's animator; its rate returns to 1 once the animation
    // is past both participants' landings.
    virtual ANIMATION_ANIMATOR* UpdateParticipant(const MultiAnimUtilMatch* match, int32_t participant);
    virtual void ApplyToState(AI_ACTOR* actor, const MultiAnimUtilMatch* match);
    virtual float GetContactTime(const MultiAnimUtilMatch* match, int32_t participant);
    virtual float GetHeightMismatch(const MultiAnimUtilMatch* match);
    virtual int32_t GetHeadingTolerance(const MultiAnimUtilMatch* match, int32_t participant);
    virtual int32_t GetSecondHeadingTolerance(const MultiAnimUtilMatch* match, int32_t participant);
    virtual float GetPlaybackRate(const MultiAnimUtilMatch* match);
};

class AIR_TO_GROUND_COLLISION_UTIL : public MIDAIR_COLLISION_UTIL {
    KZ_CLASS("AIR_TO_GROUND_COLLISION_UTIL", MIDAIR_COLLISION_UTIL)
public:
    using MIDAIR_COLLISION_UTIL::MIDAIR_COLLISION_UTIL;

    int32_t IsPathClear(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match) override;
    void OnMatchPlaced(MultiAnimUtilMatch* match) override;
    int32_t SearchPartner(const MultiAnimUtilMatch* match, int32_t argument, MIDAIR_PARTNER_RESULT* result) override;
    float GetContactTime(const MultiAnimUtilMatch* match, int32_t participant) override;
    int32_t GetHeadingTolerance(const MultiAnimUtilMatch* match, int32_t participant) override;
    float GetPlaybackRate(const MultiAnimUtilMatch* match) override;
};

class DRIBBLER_SMASH_COLLISION_UTIL : public AIR_TO_GROUND_COLLISION_UTIL {
    KZ_CLASS("DRIBBLER_SMASH_COLLISION_UTIL", AIR_TO_GROUND_COLLISION_UTIL)
public:
    using AIR_TO_GROUND_COLLISION_UTIL::AIR_TO_GROUND_COLLISION_UTIL;

    int32_t GetSecondHeadingTolerance(const MultiAnimUtilMatch* match, int32_t participant) override;
};

// The utility a midair-collision state plays for its collision kind (0 and 2
// air to ground, 1 the dribbler smash); null for other kinds.
MIDAIR_COLLISION_UTIL* MidairCollision_GetUtil(int32_t collision_kind);
// Ends the actor's height track: progress 1, start height and value B 0.
void MidairCollision_EndHeightTrack(AI_ACTOR* actor);
// The squared distance the airborne actor may still travel to its spot for a
// turn of the given degrees between its facing and that spot.
float MidairCollision_AllowedPathSquared(float turn_degrees);
// The height of the actor's root bone.
float MidairCollision_GetRootHeight(AI_ACTOR* actor);
// Hands the match to the actor's midair-collision state.
void Mvs_MidairCollision_TakeMatch(AI_ACTOR* actor, const MultiAnimUtilMatch* match, int32_t flag);
