// The presentation's subject list: up to 25 subjects (history moments or
// replay clips, each optionally tied to a player and a team) that teasers,
// highlight packages and the director read by index; scoring with an age
// penalty, choosing the better of two, and the ring of subjects used.
#pragma once

#include <cstdint>

class AI_ACTOR;
class PRESENTATION_SUBJECT_SOURCE;
struct TEAMDATA;

constexpr int SUBJECT_CAPACITY = 25;
constexpr int SUBJECT_HISTORY_SIZE = 256;
constexpr float SUBJECT_AGE_PENALTY = 0.1f;

struct PRESENTATION_SUBJECT {
    PRESENTATION_SUBJECT_SOURCE* Source;
    void* Second;
    const void* Behaviour;  // a marker's fixed table; null for a source
    int32_t Value;
    const AI_ACTOR* Actor;
    TEAMDATA* FirstTeam;
    TEAMDATA* Team;
    int32_t Kind;
    int32_t ValueA, ValueB;
    int32_t Words[11];
};

void Subjects_Clear();
void Subjects_ResetEntry(int i);
int Subjects_Add(PRESENTATION_SUBJECT_SOURCE* source);
int Subjects_AddWithDetails(PRESENTATION_SUBJECT_SOURCE* source, int value_a, int value_b, void* second,
                            const AI_ACTOR* actor, TEAMDATA* team);
int Subjects_AddMarker(void* object, int value);
int Subjects_GetCount();
int Subjects_GetCurrent();
void Subjects_SetCurrent(int i);
const PRESENTATION_SUBJECT* Subjects_Get(int i);
void Subjects_SortByTime();
const AI_ACTOR* Subjects_GetActor(int i);
TEAMDATA* Subjects_GetTeam(int i);
// Writes {current index, source} of every subject with a source into the
// used-subject ring (the caller checks the presentation entry's kind).
void Subjects_RecordUsed();
int Subjects_GetUsedTotal();
PRESENTATION_SUBJECT_SOURCE* Subjects_GetUsedSource(int ring_index);
PRESENTATION_SUBJECT_SOURCE* Subjects_Better(PRESENTATION_SUBJECT_SOURCE* a, PRESENTATION_SUBJECT_SOURCE* b, int type);
float Subjects_GetScore(int i, int type);
void Subjects_GetVector(int i, float out[3]);
