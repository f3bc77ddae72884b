// The data blocks of the history events that statistics and trackers read
// back. Each block is exactly its type's data size; players are named by
// their player slot ids (bits 16-31 the side, 0-15 the roster index).
#pragma once

#include <cstdint>

// Classification bits of a shot result (bit n is 1u << n).
enum HISTORY_SHOT_BIT : int32_t {
    HISTORY_SHOT_BIT_FAST_BREAK = 1,
    HISTORY_SHOT_BIT_PAINT = 2,
    HISTORY_SHOT_BIT_POST = 3,
    HISTORY_SHOT_BIT_DRIVE = 4,
    HISTORY_SHOT_BIT_CATCH_AND_SHOOT = 5,
    HISTORY_SHOT_BIT_ASSISTED = 6,
    HISTORY_SHOT_BIT_OPEN = 7,
    HISTORY_SHOT_BIT_CONTESTED = 8,
    HISTORY_SHOT_BIT_PICK = 9,
    HISTORY_SHOT_BIT_MID_RANGE = 10,
};

// Shot-attempt kind of a free-throw trip (its free throws follow as 27-29).
constexpr int32_t HISTORY_SHOT_ATTEMPT_FREE_THROWS = 7;

// Type 111: the result of a shot or free throw.
struct HISTORY_SHOT_RESULT_DATA {
    uint32_t shooter;
    int32_t made;            // nonzero when made
    uint8_t points;          // 1, 2 or 3
    uint8_t shotKind;
    uint16_t reserved0;
    uint32_t classification; // HISTORY_SHOT_BIT_* bits
    float position[4];       // where the shot left the hand; w is the attack direction (+1 or -1)
    int32_t secondFlag;      // a miss flagged by its recorder (no put-back): off the shot chart
    uint32_t reserved[2];
};
static_assert(sizeof(HISTORY_SHOT_RESULT_DATA) == 44, "type 111 carries 44 bytes");

// Type 3: a basket, recorded after its shot result.
struct HISTORY_MADE_SHOT_DATA {
    int32_t points;
    uint32_t shooter;
    int32_t assist;  // the assist tracker's word, 0 without an assist
};
static_assert(sizeof(HISTORY_MADE_SHOT_DATA) == 12, "type 3 carries 12 bytes");

// Type 6: a shot attempt.
struct HISTORY_SHOT_ATTEMPT_DATA {
    uint32_t shooter;
    int32_t kind;
    float position[4];
    uint32_t reserved[23];
};
static_assert(sizeof(HISTORY_SHOT_ATTEMPT_DATA) == 116, "type 6 carries 116 bytes");

// Type 2: a play between two players that may lead to a shot.
struct HISTORY_SHOOT_DATA {
    uint32_t first;
    uint32_t second;
    float value;
    int32_t conditions[3];
    uint32_t reserved[16];
};
static_assert(sizeof(HISTORY_SHOOT_DATA) == 88, "type 2 carries 88 bytes");

// Types 27, 28, 29: the first, second and third free throw of a trip.
struct HISTORY_FREE_THROW_DATA {
    uint32_t shooter;
    int32_t made;
    int32_t reserved;
};
static_assert(sizeof(HISTORY_FREE_THROW_DATA) == 12, "types 27-29 carry 12 bytes");

// Type 112: a rebound.
struct HISTORY_REBOUND_DATA {
    uint32_t player;
    uint8_t flag;
    uint8_t reserved0[3];
    uint32_t reserved[12];
};
static_assert(sizeof(HISTORY_REBOUND_DATA) == 56, "type 112 carries 56 bytes");

// Type 12: a foul and its sub-kind (0..29).
struct HISTORY_FOUL_DATA {
    uint32_t player;
    int32_t subKind;
    uint32_t reserved[12];
};
static_assert(sizeof(HISTORY_FOUL_DATA) == 56, "type 12 carries 56 bytes");

// Type 38: a value of one team (0 home, 1 away).
struct HISTORY_TEAM_VALUE_DATA {
    int32_t team;
    float value;
};
static_assert(sizeof(HISTORY_TEAM_VALUE_DATA) == 8, "type 38 carries 8 bytes");

// Types 9, 15 and 91 (block, steal, turnover) begin with their player.
struct HISTORY_PLAYER_DATA {
    uint32_t player;
};
