// How each user plays a game: shots and makes by zone, passes by distance,
// actions, moves, choices and outcomes per user slot, plus per-team event
// entries. The block is cleared at every full world start; the gameplay code
// counts at the moments that count, and the online telemetry packs it at the
// end of a game.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_BALL;
struct KZVECTOR4;

constexpr int32_t USERSTATS_SLOTS = 10;
constexpr int32_t USERSTATS_TEAM_ENTRIES = 40;
constexpr int32_t USERSTATS_SHOT_ZONES = 15;
constexpr int32_t USERSTATS_ACTIONS = 9;
constexpr int32_t USERSTATS_PASS_BUCKETS = 4;
constexpr int32_t USERSTATS_MOVES = 23;

struct USERSTATS_TEAM {
    uint16_t entryCount;
    uint32_t entries[USERSTATS_TEAM_ENTRIES];
    uint16_t outcomes[2];
};

// A user's 16-bit counters, kept and sent alike.
struct USERSTATS_COUNTERS {
    uint16_t choices[2];
    uint16_t shotAttempts[USERSTATS_SHOT_ZONES];
    uint16_t shotMakes[USERSTATS_SHOT_ZONES];
    uint16_t actions[USERSTATS_ACTIONS];
    uint16_t passes[USERSTATS_PASS_BUCKETS];
    uint16_t moves[USERSTATS_MOVES];
    uint16_t outcomes[2];
    uint16_t events[2];
};

struct USERSTATS_USER {
    int32_t inUse;
    int32_t homeSide;
    int32_t choiceValue;
    uint16_t teamId;
    USERSTATS_COUNTERS counts;
    int32_t settings[6];
};

struct USERSTATS_BLOCK {
    uint8_t sessionKind;
    USERSTATS_TEAM teams[2];
    USERSTATS_USER users[USERSTATS_SLOTS];
};

// The statistics part of the game-session telemetry record, after the
// record's own header: the block as sent at the end of a game.
struct USERSTATS_PACKED_USER {
    int32_t inUse;
    // The rest is zero for a slot not in use.
    int32_t homeSide;
    uint16_t teamId;
    USERSTATS_COUNTERS counts;
    int32_t settings[6];
};

struct USERSTATS_PACKED {
    uint64_t sessionKind;
    int64_t cameraSetting;
    int64_t homeScore;
    int64_t awayScore;
    // Only the first entryCount entries are copied; the rest stay zero.
    USERSTATS_TEAM teams[2];
    USERSTATS_PACKED_USER users[USERSTATS_SLOTS];
};

const USERSTATS_BLOCK* UserStats_Get();
// Fills the statistics part of the telemetry record; the choice values are
// not sent.
void UserStats_Pack(USERSTATS_PACKED* out);
void AI_ResetUserPlayStats();
// Distance bucket of a pass: 0 up to 20 ft, 1 to 40 ft, 2 to 60 ft, 3 beyond.
int32_t UserStats_GetPassBucket(const KZVECTOR4& from, const KZVECTOR4& to);
// The shot zone the newest shot event gives the actor's shot, 0 without one.
int32_t UserStats_GetShotZone(AI_QBL_ACTOR* actor, AI_BALL* ball);

void UserStats_SetChoice(AI_QBL_ACTOR* actor, int32_t value);
void UserStats_CountChoice(AI_QBL_ACTOR* actor);
void UserStats_CountShotMade(AI_QBL_ACTOR* actor, AI_BALL* ball);
void UserStats_CountShotMissed(AI_QBL_ACTOR* actor, AI_BALL* ball);
void UserStats_CountPass(AI_QBL_ACTOR* actor, const KZVECTOR4& from, const KZVECTOR4& to);
void UserStats_CountAction(AI_QBL_ACTOR* actor, int32_t action);
void UserStats_CountMove(AI_QBL_ACTOR* actor, int32_t move);
void UserStats_CountOutcome(AI_QBL_ACTOR* actor, bool counts, bool first);
// Appends an event entry to a team's record (nothing once it holds 40).
void UserStats_AddTeamEntry(int32_t team, uint32_t value);
