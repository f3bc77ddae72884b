// Each team's AI state: its base defence, a zone or press variant, the
// transition defence after a change of possession or a special set-up. A
// state's descriptor names what runs when it is entered, each frame and
// when it is left, where its defenders stand, and the flags other rules
// read. Here are the table, the switch between states and the pieces of
// the transition and press states that live with it.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_PLAYER;
class AI_TEAM;

constexpr int32_t TEAMAI_STATE_COUNT = 23;
constexpr int32_t TEAMAI_STATE_BASE = 1;
constexpr int32_t TEAMAI_STATE_BACKCOURT_PRESS = 13;
constexpr int32_t TEAMAI_STATE_TRANSITION = 20;
constexpr int32_t TEAMAI_STATE_HALFCOURT_RULES = 22;

// Descriptor flags.
constexpr uint32_t TEAMAI_STATE_FIVE_PLAYERS = 0x1;
constexpr uint32_t TEAMAI_STATE_SHOW_CALL = 0x2;
constexpr uint32_t TEAMAI_STATE_MAY_DOUBLE = 0x4;
constexpr uint32_t TEAMAI_STATE_KEEPS_DEFENCE_VALUE = 0x10;
constexpr uint32_t TEAMAI_STATE_REMEMBERED = 0x100;

struct TEAMAI_STATE_DESCRIPTOR;
using TEAMAI_STATE_ENTER = void (*)(AI_TEAM* team);
using TEAMAI_STATE_UPDATE = int32_t (*)(AI_TEAM* team);
using TEAMAI_STATE_EXIT = void (*)(AI_TEAM* team, int32_t new_state, int32_t caller, int32_t quiet);
using TEAMAI_STATE_POSITION = void (*)(KZVECTOR4* target, AI_ACTOR* defender, AI_ACTOR* opponent,
                                       const TEAMAI_STATE_DESCRIPTOR* descriptor);
using TEAMAI_STATE_EXTRA = void (*)(AI_ACTOR* actor, int32_t unused, const KZVECTOR4& ball);

struct TEAMAI_STATE_DESCRIPTOR {
    uint32_t name;
    uint32_t call;
    TEAMAI_STATE_ENTER enter;
    TEAMAI_STATE_UPDATE update;
    TEAMAI_STATE_EXIT exit;
    TEAMAI_STATE_POSITION position;
    TEAMAI_STATE_EXTRA extra;
    int32_t value;
    uint32_t flags;
};

// The descriptor of state 0..22 (null outside).
const TEAMAI_STATE_DESCRIPTOR* TeamAi_GetStateDescriptor(int32_t state);
// The flags and value of the state most recently entered by either team.
uint32_t TeamAi_GetCurrentStateFlags();
int32_t TeamAi_GetCurrentStateValue();

// Leaves the current state and enters `state` (or what the team's size and
// the rules make of it); answers the state entered.
int32_t TeamAi_SetState(AI_TEAM* team, int32_t state, int32_t caller, int32_t quiet);
int32_t TeamAi_SetRequestedState(AI_TEAM* team, int32_t state);
void TeamAi_RestoreState(AI_TEAM* team);
void TeamAi_ResetState(AI_TEAM* team);
// Leaves the state (state 0 until the next one); answers the time of leaving.
float TeamAi_LeaveState(AI_TEAM* team);
int32_t TeamAi_GetState(const AI_TEAM* team);

// A defender's target in his team's state: the state's position provider,
// else his own position 3 ft inside the court.
struct TEAMAI_POSITION_TARGET {
    KZVECTOR4 point;
    AI_ACTOR* opponent;
    int32_t value;
};
void TeamAi_GetDefaultPosition(TEAMAI_POSITION_TARGET* target, AI_ACTOR* defender, AI_ACTOR* opponent);
void TeamAi_CheckBackcourt(AI_TEAM* team, AI_ACTOR* actor);

// The transition defence (state 20): the get-back delays per position
// slot, whether a defender may run to the basket, and its end.
void TeamAi_EnterTransition(AI_TEAM* team);
// Earliest time the defender of slot index 0..4 may leave his man, and the
// time from which he must get back.
float TeamAi_GetTransitionLeaveTime(int32_t slot_index);
float TeamAi_GetTransitionGetBackTime(int32_t slot_index);
void TeamAi_SetTransitionLeader(AI_ACTOR* leader);
bool TeamAi_MayLeaveForBasket(AI_ACTOR* defender, AI_ACTOR* carrier, const KZVECTOR4& target, bool force);
int32_t TeamAi_CheckTransitionEnd(AI_TEAM* team);
int32_t TeamAi_EndPressPastHalf(AI_TEAM* team);
// The game reset's pass over the table: a state entered and left quietly,
// and its flag word (bit 4: it keeps the team's saved defence value).
uint32_t TeamAi_GetStateFlags(int32_t state);
void TeamAi_EnterStateForReset(AI_TEAM* team, int32_t state);
void TeamAi_ExitStateForReset(AI_TEAM* team, int32_t state);
void TeamAi_SwapZoneChasers(AI_ACTOR* actor, int32_t unused, const KZVECTOR4& ball);
// The chaser slots (0-based) of the zone that state 7 swaps.
void TeamAi_SetZoneChasers(int32_t first, int32_t second);
void TeamAi_GetZoneChasers(int32_t* first, int32_t* second, int32_t* chasing);
