// Passes played as one paired animation on the passer and the receiver. The
// pair must fit how the players already move: each entry's participants
// carry the heading and speed their animation starts with, and a moving
// participant whose real velocity does not match refuses the candidate.
#pragma once

#include <cstdint>

#include "basketball/ai/multi_anim_util.h"

// A paired pass row: the base entry plus, per participant (passer 0,
// receiver 1), the start heading and speed over the animation's first
// 0.3 s and whether it starts moving; and the partner offset and relative
// heading (degrees) the participants take to each other.
struct PASS_MULTI_ANIM_ENTRY : MultiAnimUtilEntry {
    int32_t start_heading[2] = {};
    float start_speed[2] = {};
    int32_t moving_start[2] = {};
    int32_t has_partner_offset = 0;
    KZVECTOR4 partner_offset{};
    float relative_heading = 0.0f;
};

// Entry flags that mark a start on the move (bits 1-3).
constexpr uint32_t PASS_MULTI_ANIM_MOVING_FLAGS = 0xEu;
constexpr float PASS_MULTI_ANIM_MOVING_SPEED = 60.96f;

// The parts shared with the other pass-like utilities; the table rows'
// start data comes from the derived utility.
class PASS_MULTI_ANIM_UTIL_BASE : public MULTI_ANIM_UTIL {
    KZ_CLASS("PASS_MULTI_ANIM_UTIL_BASE", MULTI_ANIM_UTIL)
public:
    using MULTI_ANIM_UTIL::MULTI_ANIM_UTIL;

    int32_t IsParticipantValid(const MultiAnimUtilMatch* match, const MultiAnimUtilQuery* query,
                               int32_t role_index) override;
    void GetStartParams(const MultiAnimUtilEntry* entry, const MultiAnimUtilQuery* query,
                        MultiAnimUtilMatch* match) override;
    // The approach check: a moving participant's speed and heading must
    // agree with the animation's start.
    int32_t IsMatchAcceptable(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match) override;

    virtual int32_t IsMovingStart(const MultiAnimUtilMatch* match, int32_t participant) = 0;
    virtual float GetStartSpeed(const MultiAnimUtilMatch* match, int32_t participant) = 0;
    virtual int32_t GetStartHeading(const MultiAnimUtilMatch* match, int32_t participant, int32_t mirrored) = 0;
};

class PASS_MULTI_ANIM_UTIL : public PASS_MULTI_ANIM_UTIL_BASE {
    KZ_CLASS("PASS_MULTI_ANIM_UTIL", PASS_MULTI_ANIM_UTIL_BASE)
public:
    using PASS_MULTI_ANIM_UTIL_BASE::PASS_MULTI_ANIM_UTIL_BASE;

    // The table must be rows of PASS_MULTI_ANIM_ENTRY.
    void ResolveEntries(MultiAnimUtilEntry* table, int32_t count) override;
    int32_t IsParticipantValid(const MultiAnimUtilMatch* match, const MultiAnimUtilQuery* query,
                               int32_t role_index) override;
    // Sets each participant's placement heading to the one it must take
    // toward the other.
    int32_t AlignToTargets(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match) override;

    int32_t IsMovingStart(const MultiAnimUtilMatch* match, int32_t participant) override;
    float GetStartSpeed(const MultiAnimUtilMatch* match, int32_t participant) override;
    int32_t GetStartHeading(const MultiAnimUtilMatch* match, int32_t participant, int32_t mirrored) override;
};

// Fills one row's start data from its animations' first 0.3 s of root motion.
void PassMultiAnim_ComputeStartData(PASS_MULTI_ANIM_ENTRY* entry);
// Whether a participant moving at the speed along the heading fits an
// animation starting at the start speed and heading (both already scaled
// and mirrored), the participant aligned to the alignment heading.
int32_t PassMultiAnim_ApproachFits(float start_speed, float speed, int32_t velocity_heading,
                                   int32_t alignment_heading, int32_t start_heading);

// Whether the actor's timed flag is on; the first word of the offensive
// team's current play record.
int32_t AI_IsTimedFlagActive(AI_ACTOR* actor);
int32_t AiTeam_GetOffensePlayWord();
