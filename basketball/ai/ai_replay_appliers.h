// Playing actor records back onto the characters that draw them: each
// played record that is not hidden goes to its category's character (the
// arena's coaches, referees, mascot, cameramen and mop boys; the story
// scene's players, cheerleaders, announcers, extras and reporter). The
// court players' records also carry their cloth: a jump in the tape
// restarts it, otherwise it simulates on with the replay's step.
#pragma once

#include <cstdint>
#include <vector>

#include "basketball/ai/ai_replay.h"

struct PLAYERDATA;

enum AIREPLAY_CLOTH_COMMAND : int32_t {
    AIREPLAY_CLOTH_NONE = 0,
    AIREPLAY_CLOTH_SIMULATE = 1,
    AIREPLAY_CLOTH_RESTART = 2,
};

// What a character receives for one played record.
struct AIREPLAY_CHARACTER_POSE {
    int32_t category;
    // The character of its kind: coaches 0/1 by side, assistant coaches 2/3,
    // the recorded index for the other sideline kinds, 0 for the reporter.
    int32_t character_slot;
    // The player of categories 0, 1 and 10 (null for the others).
    const PLAYERDATA* player;
    KZVECTOR4 position;
    // Categories 0 and 1: the recorded move-lock kind is 2.
    int32_t move_lock_two;
    int32_t cloth_command;
    float cloth_time;
};

// One entry per game player, kept in the order of the court players'
// records while a replay plays.
struct AIREPLAY_PLAYER_SLOT {
    const PLAYERDATA* player;
    int32_t cloth_flag;
};
constexpr int32_t AIREPLAY_PLAYER_SLOT_CAPACITY = 32;

// From the world's player pool (court, then bench); the end clears them.
void AiReplay_BuildPlayerSlots();
void AiReplay_ClearPlayerSlots();
int32_t AiReplay_GetPlayerSlotCount();
const AIREPLAY_PLAYER_SLOT* AiReplay_GetPlayerSlot(int32_t index);
// Every player's cloth restarts at his next playback: with the warm-up
// time given (the reset), or with the one kept (the mark).
void AiReplay_ResetCloth(float warm_up_time);
void AiReplay_MarkClothReset();
float AiReplay_GetClothWarmUpTime();

// Whether played records of a category reach their characters: bench
// players only outside practice and training situations; officials only
// while the arena shows them; crowd members never.
bool AiReplay_IsCategoryApplied(int32_t category);
// Hands every played record (as AiReplay_PlayActorPacket returns them, in
// packet order) to its character; replay_step is the tape time since the
// previous playback.
void AiReplay_ApplyPlayedRecords(const std::vector<AIREPLAY_ACTOR_RECORD>& played, float replay_step);
