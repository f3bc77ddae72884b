// The defender's behaviours: BHV_DEFENSE at the bottom of his stack for a
// whole defensive possession, and the short actions pushed above it (wait,
// delay, walk back, run back, steal, steal a pass, take a charge,
// intentional foul, rotate, switch). Most of their per-frame updates live
// with the defence updates; this unit holds the records, their ends, the
// type predicates of the defensive family and the stack queries through
// which the team AI and the help logic look into a defender's stack.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_DEFENSE_INFO;
class AI_QBL_ACTOR;
class AI_TEAM;

// The start of every movement memo: the movement routine of the update
// keeps its own value there afterwards.
constexpr float BHV_DEFENSE_MEMO_START = 3.4028235e38f;
// Motion flag bits the defensive ends clear: the active stance (27) and the
// pending help or block (61).
constexpr uint64_t BHV_DEFENSE_STANCE_BIT = 1ull << 27;
constexpr uint64_t BHV_DEFENSE_HELP_BIT = 1ull << 61;
// A BHV_DEFENSEDELAY direction that leaves the command's direction alone.
constexpr int32_t BHV_DEFENSE_KEEP_DIRECTION = 0x10000;

class BHV_DEFENSE : public BHV_BASE {
    KZ_CLASS("BHV_DEFENSE", BHV_BASE)

    explicit BHV_DEFENSE(AI_QBL_ACTOR* actor);
    ~BHV_DEFENSE() override;
    BHV_DEFENSE(const BHV_DEFENSE&) = delete;
    BHV_DEFENSE& operator=(const BHV_DEFENSE&) = delete;
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    float movement_memo = BHV_DEFENSE_MEMO_START;
    int32_t team_words[3] = {0, 0, 0};
    // Set whenever an action above the defense ends: the update recomputes
    // from scratch. The team AI reads and writes it.
    int32_t restart = 1;
    int32_t defense_word_a = 0;
    int32_t spare_word = 0;
    int32_t defense_word_b = 0;
    AI_DEFENSE_INFO* info = nullptr;
};

class BHV_DEFENSEWAITTIME : public BHV_BASE {
    KZ_CLASS("BHV_DEFENSEWAITTIME", BHV_BASE)

    BHV_DEFENSEWAITTIME(AI_QBL_ACTOR* actor, float duration);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float throttle = 0.0f;
    int32_t direction = 0;
    float end_time = 0.0f;
};

class BHV_DEFENSEDELAY : public BHV_BASE {
    KZ_CLASS("BHV_DEFENSEDELAY", BHV_BASE)

    BHV_DEFENSEDELAY(float duration, float limited_phase, int32_t hold_direction);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float stop_time = 0.0f;
    float end_time = 0.0f;
    int32_t direction = BHV_DEFENSE_KEEP_DIRECTION;
};

class BHV_WALKBACK : public BHV_BASE {
    KZ_CLASS("BHV_WALKBACK", BHV_BASE)

    explicit BHV_WALKBACK(AI_QBL_ACTOR* actor);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // The attacker to track back with, or null.
    static AI_ACTOR* FindMan(AI_QBL_ACTOR* actor);

    int32_t walking = 0;
    // Game clock; 0 starts at once.
    float start_time = 0.0f;
};

class BHV_GUARDBREAK : public BHV_BASE {
    KZ_CLASS("BHV_GUARDBREAK", BHV_BASE)

    explicit BHV_GUARDBREAK(const KZVECTOR4& floor_point) : point(floor_point) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 point{0, 0, 0, 1};
};

// The test routine a steal asks of the actor's motion data.
using BHV_STEAL_TEST = bool (*)(AI_ACTOR* actor);

class BHV_STEAL : public BHV_BASE {
    KZ_CLASS("BHV_STEAL", BHV_BASE)

    BHV_STEAL(AI_QBL_ACTOR* steal_target, int32_t steal_kind);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    float distance_memo = BHV_DEFENSE_MEMO_START;
    int32_t spare_word = 0;
    int32_t started = 0;
    int32_t last_test_result = 0;
    BHV_STEAL_TEST test = nullptr;
    int32_t steal_command = 123;
    float start_time = 0.0f;
    AI_QBL_ACTOR* target = nullptr;
    int32_t kind = 0;
};

class BHV_STEALPASS : public BHV_BASE {
    KZ_CLASS("BHV_STEALPASS", BHV_BASE)

    BHV_STEALPASS(AI_QBL_ACTOR* pass_passer, const KZVECTOR4& pass_point, int32_t steal_kind);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 point{0, 0, 0, 1};
    AI_QBL_ACTOR* passer = nullptr;
    float distance_memo = BHV_DEFENSE_MEMO_START;
    uint64_t spare_word = 0;
    BHV_STEAL_TEST test = nullptr;
    int32_t steal_command = 123;
    int32_t kind = 0;
};

class BHV_TAKECHARGE : public BHV_BASE {
    KZ_CLASS("BHV_TAKECHARGE", BHV_BASE)

    BHV_TAKECHARGE(AI_QBL_ACTOR* charge_target, int32_t charge_kind);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    AI_QBL_ACTOR* target = nullptr;
    float distance_memo = BHV_DEFENSE_MEMO_START;
    int32_t kind = 0;
    int32_t spare_word = 0;
    float deadline = 0.0f;
};

class BHV_INTENTIONALFOUL : public BHV_BASE {
    KZ_CLASS("BHV_INTENTIONALFOUL", BHV_BASE)

    BHV_INTENTIONALFOUL();
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    float distance_memo = BHV_DEFENSE_MEMO_START;
    float start_time = 0.0f;
};

// A shot contest: the blocker shadows the shooter and jumps when the
// shooter reaches his release and the blocker's jump delay has run out.
class BHV_BLOCK : public BHV_BASE {
    KZ_CLASS("BHV_BLOCK", BHV_BASE)

    // The help-block kind (0 disables the hand-off to team defence), its
    // argument, and which attempt on this shot it is.
    BHV_BLOCK(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* shot_taker, int32_t help_kind, int32_t help_argument, int32_t attempt);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    float distance_memo = BHV_DEFENSE_MEMO_START;
    AI_QBL_ACTOR* shooter = nullptr;
    float jump_delay = 0.0f;
    int32_t bite = 0;
    int32_t late = 0;
    int32_t help_block_kind = 0;
    int32_t help_block_argument = -1;
    int32_t jumped = 0;
    float air_time = 0.0f;
};

// A late contest pushed on a defender while the shot is already going up.
class BHV_GATHERTOBLOCK : public BHV_BLOCK {
    KZ_CLASS("BHV_GATHERTOBLOCK", BHV_BLOCK)

    BHV_GATHERTOBLOCK(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* shot_taker, float delay);
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

// The approach both contests share.
void Bhv_UpdateBlockApproach(BHV_BLOCK* behaviour, AI_QBL_ACTOR* blocker, AI_QBL_ACTOR* shooter);

// Rotation modes of BHV_HELPROTATE at construction (the update steps them).
constexpr int32_t BHV_HELPROTATE_POINT_KIND = 6;
constexpr int32_t BHV_HELPROTATE_POINT = 7;
constexpr int32_t BHV_HELPROTATE_KIND = 3;
constexpr int32_t BHV_HELPROTATE_PLAIN = 4;
// 60 degrees in 16-bit units.
constexpr int32_t BHV_HELP_ANGLE = 10923;

class BHV_HELPROTATE : public BHV_BASE {
    KZ_CLASS("BHV_HELPROTATE", BHV_BASE)

    BHV_HELPROTATE(AI_QBL_ACTOR* rotate_target, const KZVECTOR4* point, int32_t kind_word);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
    // A target with a matched defender brings him along; otherwise the old
    // defender stays.
    void SetTarget(AI_QBL_ACTOR* new_target);

    float movement_memo = BHV_DEFENSE_MEMO_START;
    AI_QBL_ACTOR* target = nullptr;
    AI_ACTOR* target_defender = nullptr;
    void* reserved = nullptr;
    const KZVECTOR4* point_reference = nullptr;
    float deadline = 0.0f;
    int32_t help_angle = BHV_HELP_ANGLE;
    int32_t mode = 0;
    uint8_t update_bytes[16] = {};
    int32_t update_word = 0;
};

class BHV_HELPONSWITCH : public BHV_BASE {
    KZ_CLASS("BHV_HELPONSWITCH", BHV_BASE)

    BHV_HELPONSWITCH(AI_QBL_ACTOR* switch_target, AI_QBL_ACTOR* second, float duration);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    float movement_memo = BHV_DEFENSE_MEMO_START;
    AI_QBL_ACTOR* target = nullptr;
    AI_QBL_ACTOR* second_player = nullptr;
    void* reserved[2] = {nullptr, nullptr};
    float deadline = 0.0f;
    float switch_end = 0.0f;
    int32_t help_angle = BHV_HELP_ANGLE;
    uint8_t update_bytes[24] = {};
};

// Type predicates of the defensive family (classes built elsewhere are
// known by their names).
bool Bhv_IsBlock(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsGatherToBlock(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsDoubleTeam(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsStopBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsHelpCommit(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsHelpHedge(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsHelpRotate(AI_REF_PTR<BHV_BASE> behaviour);
BHV_HELPROTATE* Bhv_AsHelpRotate(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsHelpOnSwitch(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsIntentionalFoul(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsReboundBoxOut(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsSteal(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsStealPass(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsTakeCharge(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsGuardBreak(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsWalkBack(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsDefense(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsDefenseWaitTime(AI_REF_PTR<BHV_BASE> behaviour);

// Stack queries on a defender (0 or null for a missing or empty stack).
bool Bhv_HasBlock(const AI_QBL_ACTOR* actor);
bool Bhv_HasGatherToBlock(const AI_QBL_ACTOR* actor);
bool Bhv_HasDoubleTeam(const AI_QBL_ACTOR* actor, int32_t top_only);
bool Bhv_IsTopStopBall(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopHelpCommit(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopHelpHedge(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopHelpRotate(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopHelpOnSwitch(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopReboundBoxOut(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopStealPass(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopDefenseWaitTime(const AI_QBL_ACTOR* actor);
// A top BHV_HELPHEDGE whose flag word is set.
bool Bhv_IsTopFlaggedHelpHedge(const AI_QBL_ACTOR* actor);
// A top BHV_GUARDBREAK or BHV_WALKBACK.
bool Bhv_IsTopTransitionBack(const AI_QBL_ACTOR* actor);
bool Bhv_HasSteal(const AI_QBL_ACTOR* actor);
bool Bhv_HasTakeCharge(const AI_QBL_ACTOR* actor);
bool Bhv_HasGuardBreak(const AI_QBL_ACTOR* actor);
bool Bhv_HasDrillsChallengePostOffense(const AI_QBL_ACTOR* actor);
// The top is one of the four help behaviours.
bool Defense_IsHelping(const AI_QBL_ACTOR* actor);
int32_t Bhv_GetDefenseRestart(const AI_QBL_ACTOR* actor);
void Bhv_SetDefenseRestart(const AI_QBL_ACTOR* actor, int32_t value);
int32_t Bhv_GetDefenseWordA(const AI_QBL_ACTOR* actor);
int32_t Bhv_FindDefenseWordB(const AI_QBL_ACTOR* actor);
// In the topmost BHV_DEFENSE: restart 1 and word A 0.
void Bhv_MarkDefenseResumed(const AI_QBL_ACTOR* actor);
int32_t Bhv_GetHelpRotateMode(const AI_QBL_ACTOR* actor);
bool Bhv_HasHelpRotateMode(const AI_QBL_ACTOR* actor);
AI_QBL_ACTOR* Bhv_GetHelpRotateTarget(const AI_QBL_ACTOR* actor);
void Bhv_ClearHelpRotateMode(const AI_QBL_ACTOR* actor);
// Moves the topmost rotation from the old target to the new one; 0 when the
// new target holds a ball or the rotation aims elsewhere.
int32_t Bhv_RetargetHelpRotate(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* old_target, AI_QBL_ACTOR* new_target);
// No hedge, commit or rotation on the stack, no block, and no double team
// running or breaking up.
int32_t Defense_CanRotate(const AI_QBL_ACTOR* actor);
// The crash word of a top box-out, else of a top crash-the-boards.
int32_t Bhv_GetBoxOutCrash(const AI_QBL_ACTOR* actor);

// The shared defensive end: an AI-driven actor gets the throttle and
// direction he had before the action back; both motion marks are cleared.
void Bhv_RestoreSavedCommand(AI_QBL_ACTOR* actor);
// The end of a rotation or switch: frees the help entry of kind 3, resumes
// the defense underneath.
void Bhv_EndHelpOfKind(AI_QBL_ACTOR* actor, int32_t help_kind);

// Pushers.
int32_t Bhv_PushDefense(AI_QBL_ACTOR* actor);
int32_t Bhv_PushDefenseWaitTime(AI_QBL_ACTOR* actor, float duration);
int32_t Bhv_PushDefenseDelay(AI_QBL_ACTOR* actor, float duration, float limited_phase, int32_t direction);

// Small readings of the actor's motion data that the defence shares.
uint64_t Bhv_GetMotionFlags(const AI_ACTOR* actor);
void Bhv_ClearMotionFlags(AI_ACTOR* actor, uint64_t bits);
void Bhv_SetMotionFlags(AI_ACTOR* actor, uint64_t bits);
// The motion speed (0..1 of top speed) and the movement gear (1-3 walking
// and jogging, 4 running, above full speed).
float Bhv_GetMotionSpeed(const AI_ACTOR* actor);
int32_t Bhv_GetMovementGear(const AI_ACTOR* actor);
