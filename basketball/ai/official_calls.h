// The officials' call decision: whether a contact or a violation the game
// noticed is called. Calls of one kind against one team that follow each
// other within the kind's merge window are one decision, so a flurry of
// contacts is judged once with its combined chance; every decision is kept
// in a small ring of records that the reactions and the presentation read.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;

constexpr int32_t OFFICIAL_CALL_RING_SIZE = 11;
constexpr int32_t OFFICIAL_CALL_KIND_COUNT = 11;

struct OFFICIAL_CALL_RECORD {
    int32_t kind;
    AI_TEAM* team;
    int32_t serial;
    float chance;
    float time;
    int32_t called;
    // 2 when the decided outcome had a chance of at least 0.75, 1 at least
    // 0.35, else 0: how obvious the decision looked.
    int32_t obviousness;
};

// Judges the player for a call of the kind (0-10) with the chance; answers
// whether it was called. Only live play is judged.
bool AiOfficial_DecideCall(AI_QBL_ACTOR* judged, AI_QBL_ACTOR* other, int32_t kind, float chance);

// The ring: the record at index 0..10, the next slot to fill and the next
// serial.
const OFFICIAL_CALL_RECORD* OfficialCall_GetRecord(int32_t index);
int32_t OfficialCall_GetNextSlot();
int32_t OfficialCall_GetSerialCounter();
// Clears the ring, its next slot and its serial counter (the world start).
void OfficialCall_ClearRing();
int32_t OfficialCall_ObviousnessOf(float chance, bool called);
