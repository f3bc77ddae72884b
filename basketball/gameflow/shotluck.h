// The shot-luck balance: per team and shot type, how much more (or less)
// a team has made than its shots' chances promised. A team far ahead of its
// chances stops hitting hard shots, one far behind stops missing easy ones.
#pragma once

#include <cstdint>

class AI_ACTOR;

constexpr int32_t SHOTLUCK_BALANCES = 6;

struct SHOTLUCK_RECORD {
    float balance[SHOTLUCK_BALANCES];  // team index x 3 + shot type
    float stamp;    // history time when the pending shot began
    float chance;   // the pending shot's chance in [0, 1]; -1 when none
    int32_t team;   // 1 for team index 1, else 0
    int32_t type;   // 0 for shot type 1, 2 for shot type 3, else 1
};

enum SHOTLUCK_DECISION : int32_t {
    SHOTLUCK_ROLL = 0,        // the team's ordinary random roll
    SHOTLUCK_FORCE_MISS = 1,
    SHOTLUCK_FORCE_MAKE = 2,
};

// The game's one record.
SHOTLUCK_RECORD* ShotLuck_Get();
void ShotLuck_Reset(SHOTLUCK_RECORD* record);
void ShotLuck_BeginShot(SHOTLUCK_RECORD* record, const AI_ACTOR* shooter, int32_t shot_type, float chance);
void ShotLuck_SetChance(SHOTLUCK_RECORD* record, float chance);
// The new balance of the pending shot's team and type; 0 without one.
float ShotLuck_OnMade(SHOTLUCK_RECORD* record);
float ShotLuck_OnMissed(SHOTLUCK_RECORD* record);
int32_t ShotLuck_Decide(const SHOTLUCK_RECORD* record, int32_t team_index, int32_t shot_type, float chance);
