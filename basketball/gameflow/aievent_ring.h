// A ring of the eleven most recent AI events (kind, subject, value, time),
// read to pace random AI reactions: a reaction looks for a recent event of
// its kind before it fires again.
#pragma once

#include <cstdint>

constexpr int32_t AIEVENT_RING_SIZE = 11;

struct AIEVENT_RECORD {
    int32_t kind;
    const void* subject;
    float value;
    float time;  // world seconds
    int32_t level;
    int32_t chosen;
};

// Stores an event as the newest record, stamped with the world time.
AIEVENT_RECORD* AiEvent_Add(int32_t kind, const void* subject, float value, int32_t chosen);
// The newest record of the kind (0 any) and subject (null any) younger than
// `age` seconds; null when none.
AIEVENT_RECORD* AiEvent_FindRecent(int32_t kind, const void* subject, float age);
// g = v when the record is chosen, else 1 - v; sets the record's level (0
// below 0.35, 1 below 0.75, else 2) and answers g.
float AiEvent_GradeRecord(AIEVENT_RECORD* record);
void AiEvent_Reset();
