// Rhythm events: game happenings push a player's rhythm values up or down
// by per-event weights; a value's level follows it with hysteresis, values
// decay toward 0 over time, and the pushes of a bad moment can be taken
// back for the side that suffered it.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;

constexpr float RHYTHM_VALUE_LIMIT = 100.0f;
constexpr int32_t RHYTHM_SIDES = 4;

// The last event of a side whose deltas summed to -1 or less.
struct RHYTHM_SIDE_RECORD {
    int32_t event;
    AI_PLAYER* player;
    float deltas[3];
};

void Rhythm_AddToValue(AI_PLAYER* player, int32_t kind, float delta);
void Rhythm_SendEvent(AI_PLAYER* player, int32_t event, const float weights[3]);
void Rhythm_SendScaledEvent(AI_PLAYER* player, int32_t event, float scale);
// Answers the module's enable flag.
int32_t Rhythm_SendTeamEvent(AI_TEAM* team, int32_t event, float scale);
void Rhythm_SendEventToBothTeams(int32_t event);

// Decay curves.
enum RHYTHM_DECAY_CURVE : int32_t { RHYTHM_DECAY_PER_MINUTE = 0, RHYTHM_DECAY_PER_UPDATE = 1 };
void Rhythm_ApplyDecay(AI_PLAYER* player, int32_t curve, float scale);
void Rhythm_UpdatePlayer(AI_PLAYER* player, float frame_time);

int32_t Rhythm_GetMoodLevel(const AI_PLAYER* player);

const RHYTHM_SIDE_RECORD* Rhythm_GetSideRecord(int32_t side);
bool Rhythm_UndoSideEvent(int32_t side);
void Rhythm_ResetSideRecords();

// Senders.
void Rhythm_OnFoul(AI_PLAYER* fouler, AI_PLAYER* fouled);
void Rhythm_OnPlay58(AI_PLAYER* player, int32_t flag);
void Rhythm_OnClutchBasket(AI_PLAYER* player, int32_t points);
void Rhythm_OnGradeEvent(int32_t grade_event, uint32_t flags, AI_PLAYER* player);
