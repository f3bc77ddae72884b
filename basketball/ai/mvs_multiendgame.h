// The end of a game, a series or a title as one scripted multi-actor
// animation: handshake lines, groups at a basket end, interview set-ups and
// celebrations, chosen by kind from a fixed catalogue, placed on a shared
// frame, each participant held by a locked do-nothing until his state ends.
// The per-frame camera-cut handler also hides every actor for the one frame
// of a cut.
#pragma once

#include <cstdint>

#include "basketball/ai/multi_actor_sequence.h"
#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/math/kzmath_types.h"

struct ANM_MULTI_ANIMATION;

constexpr int32_t MULTI_END_GAME_MAX_PARTICIPANTS = 11;
constexpr int32_t MULTI_END_GAME_SEQUENCE_COUNT = 44;
constexpr int32_t MULTI_END_GAME_KIND_COUNT = 12;

struct MULTI_END_GAME_SEQUENCE {
    int32_t kind = 0;
    string_crc animation_name = 0;
    ANM_MULTI_ANIMATION* animation = nullptr;  // resolved on use
    // Ended by role 0.
    MULTI_ACTOR_PARTICIPANT participants[MULTI_END_GAME_MAX_PARTICIPANTS + 1] = {};
};

MULTI_END_GAME_SEQUENCE* MultiEndGame_GetCatalogue(int32_t* count);
bool MultiEndGame_IsInterviewKind(int32_t kind);

void MultiEndGame_Request(int32_t kind);
// One sequence of the kind, each equally likely (null: the kind has none).
MULTI_END_GAME_SEQUENCE* MultiEndGame_ChooseSequence(int32_t kind);
// The chosen sequence of the kind, or null when the kind has none.
MULTI_END_GAME_SEQUENCE* MultiEndGame_StartKind(int32_t kind);
int32_t MultiEndGame_StartSequence(MULTI_END_GAME_SEQUENCE* sequence, int32_t kind);
// The shared frame of a sequence (see the source for the rules by kind);
// false when an interview kind has no media points.
bool MultiEndGame_GetFrame(MULTI_END_GAME_SEQUENCE* sequence, int32_t kind, KZVECTOR4* origin, int32_t* angle);
void MVS_HandleMultiEndGameCameraCut();

// Camera-cut requests: 1 start an end-of-game sequence, 2 and 3 the two
// steps of a cut reset.
void MultiEndGame_SetPendingCut(int32_t pending);
int32_t MultiEndGame_GetPendingCut();
int32_t MultiEndGame_GetRunningKind();
void MultiEndGame_ResetModule();
