#include "basketball/gameflow/usertally.h"

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/gameflow/gameflow_state.h"
#include "common/userdata/userdata.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

struct USERTALLY_STATE {
    int32_t rows[USERTALLY_ROWS][USERTALLY_STORED_CODES];
    USERTALLY_LISTENER listeners[USERTALLY_LISTENER_CAPACITY];
    int32_t listener_count;
};
USERTALLY_STATE g_UserTally{};

constexpr int32_t kTallyNoUser = -1;
// A controlled actor whose slot has no profile counts in this row.
constexpr int32_t kTallyRowWithoutProfile = 1;

enum : int32_t {
    kTallyDefensiveRebounds = 0,
    kTallyOffensiveRebounds = 1,
    kTallyAssists = 2,
    kTallySteals = 3,
    kTallyBlocks = 4,
    kTallyThreesMade = 7,
    kTallyThreesAttempted = 8,
    kTallyTwosMade = 9,
    kTallyTwosAttempted = 10,
    kTallyFreeThrowsMade = 11,
    kTallyFreeThrowsAttempted = 14,
};

// Where an actor's change goes: the user index its listeners are told and
// the row that changes (-1 when none does).
struct USERTALLY_TARGET {
    int32_t user;
    int32_t row;
};

USERTALLY_TARGET TallyTargetOf(const AI_ACTOR* actor) {
    const int32_t slot = actor && actor->controller ? actor->controller->slot : -1;
    if (slot < 0) return {kTallyNoUser, -1};
    const USER_PROFILE* profile = GameMode_GetUserSlotProfile(slot);
    if (!profile) return {kTallyNoUser, kTallyRowWithoutProfile};
    const int32_t index = UserData_GetUserIndex(profile);
    return {index, index >= 0 && index < USERTALLY_ROWS ? index : -1};
}

bool TallyIsStoredCode(int32_t code) { return code >= 0 && code < USERTALLY_STORED_CODES; }

void TallyTell(int32_t operation, int32_t user, int32_t code, int32_t amount, const AI_ACTOR* actor) {
    for (int32_t i = 0; i < g_UserTally.listener_count; ++i) g_UserTally.listeners[i](operation, user, code, amount, actor);
}

int32_t* TallyCell(int32_t row, int32_t code) {
    if (row < 0 || row >= USERTALLY_ROWS || !TallyIsStoredCode(code)) return nullptr;
    return &g_UserTally.rows[row][code];
}

// How many of points, rebounds, assists, steals and blocks reach ten.
int32_t TallyCategoriesInDoubleFigures(int32_t user) {
    const int32_t values[5] = {UserTally_Get(user, 22), UserTally_Get(user, 23), UserTally_Get(user, kTallyAssists),
                               UserTally_Get(user, kTallySteals), UserTally_Get(user, kTallyBlocks)};
    int32_t count = 0;
    for (int32_t value : values) count += value >= 10;
    return count;
}

}  // namespace

void UserTally_Add(const AI_ACTOR* actor, int32_t code, int32_t amount) {
    const USERTALLY_TARGET target = TallyTargetOf(actor);
    TallyTell(USERTALLY_ADD, target.user, code, amount, actor);
    if (int32_t* cell = TallyCell(target.row, code)) *cell += amount;
}

void UserTally_Subtract(const AI_ACTOR* actor, int32_t code, int32_t amount) {
    const USERTALLY_TARGET target = TallyTargetOf(actor);
    TallyTell(USERTALLY_SUBTRACT, target.user, code, amount, actor);
    int32_t* cell = TallyCell(target.row, code);
    if (cell && *cell >= amount) *cell -= amount;
}

void UserTally_Clear(const AI_ACTOR* actor, int32_t code) {
    const USERTALLY_TARGET target = TallyTargetOf(actor);
    TallyTell(USERTALLY_CLEAR, target.user, code, 0, actor);
    if (int32_t* cell = TallyCell(target.row, code)) *cell = 0;
}

void UserTally_AddAssist(const AI_ACTOR* actor, int32_t user, int32_t amount) {
    TallyTell(USERTALLY_ADD, user, kTallyAssists, amount, actor);
    if (int32_t* cell = TallyCell(user, kTallyAssists)) *cell += amount;
}

int32_t UserTally_Get(int32_t user, int32_t code) {
    if (user < 0 || user >= USERTALLY_ROWS) return 0;
    if (TallyIsStoredCode(code)) return g_UserTally.rows[user][code];
    const int32_t* row = g_UserTally.rows[user];
    const GAME_FLOW_STATE& values = *GameFlow_GetState();
    switch (code) {
        case 22:
            return values.long_shot_value * row[kTallyThreesMade] + values.shot_value * row[kTallyTwosMade] +
                   values.free_throw_value * row[kTallyFreeThrowsMade];
        case 23: return row[kTallyDefensiveRebounds] + row[kTallyOffensiveRebounds];
        case 24: return row[kTallyThreesMade] + row[kTallyTwosMade];
        case 25: return row[kTallyThreesAttempted] + row[kTallyTwosAttempted];
        case 26: return UserTally_Get(user, 25) - UserTally_Get(user, 24);
        case 27: return row[kTallyFreeThrowsAttempted] - row[kTallyFreeThrowsMade];
        case 28: return TallyCategoriesInDoubleFigures(user) >= 2 ? 1 : 0;
        case 29: return TallyCategoriesInDoubleFigures(user) >= 3 ? 1 : 0;
        default: return 0;
    }
}

void UserTally_AddListener(USERTALLY_LISTENER listener) {
    if (!listener || g_UserTally.listener_count >= USERTALLY_LISTENER_CAPACITY) return;
    g_UserTally.listeners[g_UserTally.listener_count++] = listener;
}

int32_t UserTally_GetListenerCount() { return g_UserTally.listener_count; }

void UserTally_ResetRows() {
    for (auto& row : g_UserTally.rows) {
        for (int32_t& cell : row) cell = 0;
    }
}

void UserTally_ResetAll() { g_UserTally = USERTALLY_STATE{}; }
