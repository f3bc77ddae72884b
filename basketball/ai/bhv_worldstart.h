// The behaviour system's start of a game world, and the off-ball play
// behaviour that puts a listed player on a scripted spot. The start resets
// the behaviour system's global state, builds every actor's behaviour stack,
// gives the sideline actors their first behaviours and resolves the
// behaviour animation tables.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

constexpr int32_t OFFBALLPLAY_MAX_PARTICIPANTS = 10;

class BHV_OFFBALLPLAY : public BHV_BASE {
    KZ_CLASS("BHV_OFFBALLPLAY", BHV_BASE)

    BHV_OFFBALLPLAY(const KZVECTOR4& play_spot, int32_t play_spot_value, int32_t index, int32_t b, int32_t a)
        : BHV_BASE(0xA),
          spot(play_spot),
          spot_value(play_spot_value),
          participant_index(index),
          value_b(b),
          value_a(a) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // Clears the behaviour system's off-ball play flag.
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 spot{0, 0, 0, 1};
    int32_t spot_value = 0;
    // The start's deadline (-1 before the first update).
    float unset = -1.0f;
    int32_t participant_index = 0;
    // The start argument and the start kind.
    int32_t value_b = 0;
    int32_t value_a = 0;
};

// The off-ball play's participants and their spots.
struct OFFBALLPLAY_PARTICIPANT {
    KZVECTOR4 spot;
    int32_t spot_value;
};
struct OFFBALLPLAY_TABLE {
    AI_QBL_ACTOR* actors[OFFBALLPLAY_MAX_PARTICIPANTS];
    int32_t count;
    OFFBALLPLAY_PARTICIPANT entries[OFFBALLPLAY_MAX_PARTICIPANTS];
    // The participant whose behaviour starts the animation for everyone.
    int32_t leader;
};
OFFBALLPLAY_TABLE* OffBallPlay_GetTable();
bool OffBallPlay_IsFlagSet();
void OffBallPlay_SetFlag(bool set);

void OffBallPlay_Push(int32_t participant_index, int32_t value_a, int32_t value_b);
int32_t OffBallPlay_PushAll(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* teammate, int32_t value);
bool Bhv_IsOffBallPlay(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_HasOffBallPlay(AI_QBL_ACTOR* actor);
bool Team_HasOffBallPlay(AI_QBL_ACTOR* actor);

// Gives every player, then every other actor, a fresh behaviour stack.
void Bhv_CreatePlayerStacks();
void Bhv_CreateOtherActorStacks();
// Once when a full game world starts.
void Bhv_StartWorldBehaviours();
// The game-clock time of the next ambient move the start sets.
float Bhv_GetNextAmbientTime();
