// The per-user tallies of the game in progress: one row of 22 codes for each
// user profile (its user index 0-9, 10 for a profile outside the profile
// array), changed by the box score and the game events as things happen.
// Codes 22-29 are derived on reading. Up to six listeners hear every change
// before it is made.
#pragma once

#include <cstdint>

class AI_ACTOR;

constexpr int32_t USERTALLY_ROWS = 11;
constexpr int32_t USERTALLY_STORED_CODES = 22;
constexpr int32_t USERTALLY_CODES = 30;
constexpr int32_t USERTALLY_LISTENER_CAPACITY = 6;

enum USERTALLY_OPERATION : int32_t {
    USERTALLY_ADD = 1,
    USERTALLY_SUBTRACT = 2,
    USERTALLY_CLEAR = 3,
};

// Told (operation, user index or -1, code, amount, actor) before a change.
using USERTALLY_LISTENER = void (*)(int32_t operation, int32_t user, int32_t code, int32_t amount,
                                    const AI_ACTOR* actor);

void UserTally_Add(const AI_ACTOR* actor, int32_t code, int32_t amount);
// Lowers the code only when it is at least the amount: a tally never goes
// below 0 and a smaller one keeps its value.
void UserTally_Subtract(const AI_ACTOR* actor, int32_t code, int32_t amount);
void UserTally_Clear(const AI_ACTOR* actor, int32_t code);
// Adds to the assists of the given row; the actor only goes to the listeners.
void UserTally_AddAssist(const AI_ACTOR* actor, int32_t user, int32_t amount);
// A stored or derived code of a row; 0 for anything outside the table.
int32_t UserTally_Get(int32_t user, int32_t code);
// Ignored for null and once six are registered.
void UserTally_AddListener(USERTALLY_LISTENER listener);
int32_t UserTally_GetListenerCount();
// A new game starts with every row at 0 (the listeners stay).
void UserTally_ResetRows();
// Forgets the listeners as well (tests).
void UserTally_ResetAll();
