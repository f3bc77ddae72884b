// Training situations: short scenes (a fast break, a post-up, a closing
// possession) set up from a table of 32 situation descriptors. The set-up
// from a descriptor, the players' starting spots and facings, the target
// rings the situations score, the delayed call and the per-situation reset.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

constexpr int32_t SITUATION_COUNT = 32;
constexpr int32_t SITUATION_TARGETS = 4;

// Spot references: a plain floor point, or one relative to the attacked
// basket.
constexpr int32_t SITUATION_REFERENCE_PLAIN = 0;
constexpr int32_t SITUATION_REFERENCE_BASKET = 1;

struct SITUATION_SPOT {
    KZVECTOR4 position;
    int32_t reference_kind;
    int32_t reserved[3];
};
static_assert(sizeof(SITUATION_SPOT) == 32);

// n spots per variant, v variants: variant k holds entries k n .. k n + n - 1.
struct SITUATION_SPOT_TABLE {
    int32_t count;
    int32_t variants;
    int32_t reserved[2];
    const SITUATION_SPOT* entries;
};

using SITUATION_SETUP_CALLBACK = void (*)(int32_t team);

struct SITUATION_DESCRIPTOR {
    int32_t word;  // 4 in every descriptor
    int32_t side;  // the side the user's team takes
    int32_t counts[4];
    SITUATION_SETUP_CALLBACK setup;
    const SITUATION_SPOT_TABLE* offense_spots;
    const SITUATION_SPOT_TABLE* defense_spots;
    int32_t first_team;
    int32_t second_team;
    uint32_t rule_flags1;
    uint32_t rule_flags2;
};

// Rule flags 1 bits read across the AI.
constexpr uint32_t SITUATION_RULE_NO_USER_SWITCH = 0x2000;
constexpr uint32_t SITUATION_RULE_NO_HELP_UPDATE = 0x4000000;
constexpr uint32_t SITUATION_RULE_FIXED_DIFFICULTY = 0x40000000;

// What a set-up writes into the game-mode set-up.
struct SITUATION_SETUP_WORDS {
    int32_t situation;
    int32_t situation_mirror;
    int32_t user_side_flag;
    int32_t situation_word;
    int32_t side_word;
    int32_t first_team;
    int32_t second_team;
};

// The hooks a running situation may set (null: the descriptor decides).
struct SITUATION_HOOKS {
    const SITUATION_SPOT_TABLE* (*spot_override[2])();  // offence, defence
    uint32_t (*facing_override[2])(int32_t index, int32_t variant);
    int32_t (*variant_chooser)();
    void (*world_end)();
};

const SITUATION_DESCRIPTOR* Situation_GetDescriptor(int32_t index);
void Situation_Setup(int32_t index, bool user_side);
const SITUATION_SETUP_WORDS* Situation_GetSetupWords();
uint32_t Situation_GetRuleFlags1();
uint32_t Situation_GetRuleFlags2();
// Spots of a side (its index equal to the offence's gives the offensive
// table); facings when asked; the count of spots written.
int32_t Situation_GetSpots(int32_t side, KZVECTOR4* positions, uint32_t* facings, int32_t* count);
// 0 within 60.96 cm of target point n, 1 within 121.92, 2 farther; 3 when no
// situation runs or the target is not enabled (or nobody holds the ball).
int32_t Situation_GetTargetRing(int32_t target, const KZVECTOR4& position);
int32_t Situation_GetBallHandlerTargetRing(int32_t target);
void Situation_SetTargetPoint(int32_t target, const KZVECTOR4& point);
// A delayed call: the operation runs with its argument once the time runs out.
void Situation_SetDelayedCall(void (*operation)(int32_t), int32_t argument, float seconds);
void Situation_UpdateDelayedCall(float step);
void Situation_OnWorldEnd();
void Situation_ResetActors();
SITUATION_HOOKS* Situation_GetHooks();
// The team index on offence (0 home, 1 away).
int32_t Situation_GetOffenseSide();
