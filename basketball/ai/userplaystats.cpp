#include "basketball/ai/userplaystats.h"

#include <cstring>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "common/camera/gamecamerasettings.h"
#include "common/lockstep/lockstep.h"
#include "common/online/online.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/team.h"

namespace {

USERSTATS_BLOCK g_Stats = {};

constexpr int32_t kLivePlay = 10;
constexpr float kTwentyFeetSquared = 371612.13f;
constexpr float kFortyFeetSquared = 1486448.5f;
constexpr float kSixtyFeetSquared = 3344509.5f;

bool IsSlotActive(int32_t slot) { return Lockstep_GetSlotInputState(slot) != 0; }

// The user record an actor's counts go to, or null when nothing may count:
// no user port, no game in play, or a port whose pad is gone.
USERSTATS_USER* CountingUser(const AI_QBL_ACTOR* actor) {
    const int32_t slot = actor && actor->controller ? actor->controller->slot : -1;
    if (slot < 0 || slot >= USERSTATS_SLOTS) return nullptr;
    if (!GameType_IsActive() || GameType_GetGameState() != kLivePlay || !IsSlotActive(slot)) return nullptr;
    return &g_Stats.users[slot];
}

void Add(uint16_t* counters, int32_t count, int32_t index) {
    if (index >= 0 && index < count) ++counters[index];
}

int32_t SessionKind() {
    if (Online_GetMatchType() != 0) return 3;
    return GameMode_HasUsersOnBothSides() ? 1 : 0;
}

}  // namespace

const USERSTATS_BLOCK* UserStats_Get() { return &g_Stats; }

void AI_ResetUserPlayStats() {
    memset(&g_Stats, 0, sizeof g_Stats);
    g_Stats.sessionKind = static_cast<uint8_t>(SessionKind());
    for (int32_t slot = 0; slot < USERSTATS_SLOTS; ++slot) {
        if (!IsSlotActive(slot) || !GameMode_GetUserSlotProfile(slot)) continue;
        USERSTATS_USER& user = g_Stats.users[slot];
        user.inUse = 1;
        user.homeSide = GameMode_GetUserSlotSide(slot) == 1 ? 1 : 0;
        const TEAMDATA* team = user.homeSide ? GameMode_GetHomeTeam() : GameMode_GetAwayTeam();
        user.teamId = team ? Team_GetTeamId(team) : 0;
    }
}

int32_t UserStats_GetPassBucket(const KZVECTOR4& from, const KZVECTOR4& to) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float squared = dx * dx + dz * dz;
    if (squared > kSixtyFeetSquared) return 3;
    if (squared > kFortyFeetSquared) return 2;
    return squared > kTwentyFeetSquared ? 1 : 0;
}

// The shot history is not kept yet: every shot counts in zone 0.
int32_t UserStats_GetShotZone(AI_QBL_ACTOR*, AI_BALL*) { return 0; }

void UserStats_SetChoice(AI_QBL_ACTOR* actor, int32_t value) {
    if (USERSTATS_USER* user = CountingUser(actor)) user->choiceValue = value;
}

void UserStats_CountChoice(AI_QBL_ACTOR* actor) {
    USERSTATS_USER* user = CountingUser(actor);
    if (!user) return;
    const int32_t request = actor->controller->input.request;
    if (request == 23 || request == 24) return;
    ++user->counts.choices[user->choiceValue == 0 ? 0 : 1];
}

void UserStats_CountShotMade(AI_QBL_ACTOR* actor, AI_BALL* ball) {
    USERSTATS_USER* user = CountingUser(actor);
    if (!user) return;
    const int32_t zone = UserStats_GetShotZone(actor, ball);
    Add(user->counts.shotAttempts, USERSTATS_SHOT_ZONES, zone);
    Add(user->counts.shotMakes, USERSTATS_SHOT_ZONES, zone);
}

void UserStats_CountShotMissed(AI_QBL_ACTOR* actor, AI_BALL* ball) {
    if (USERSTATS_USER* user = CountingUser(actor))
        Add(user->counts.shotAttempts, USERSTATS_SHOT_ZONES, UserStats_GetShotZone(actor, ball));
}

void UserStats_CountPass(AI_QBL_ACTOR* actor, const KZVECTOR4& from, const KZVECTOR4& to) {
    if (USERSTATS_USER* user = CountingUser(actor))
        Add(user->counts.passes, USERSTATS_PASS_BUCKETS, UserStats_GetPassBucket(from, to));
}

void UserStats_CountAction(AI_QBL_ACTOR* actor, int32_t action) {
    if (USERSTATS_USER* user = CountingUser(actor)) Add(user->counts.actions, USERSTATS_ACTIONS, action);
}

void UserStats_CountMove(AI_QBL_ACTOR* actor, int32_t move) {
    if (USERSTATS_USER* user = CountingUser(actor)) Add(user->counts.moves, USERSTATS_MOVES, move);
}

void UserStats_CountOutcome(AI_QBL_ACTOR* actor, bool counts, bool first) {
    if (!actor) return;
    const int32_t index = first ? 0 : 1;
    if (counts)
        if (USERSTATS_USER* user = CountingUser(actor)) ++user->counts.outcomes[index];
    // The team's tally counts whether or not the user's does.
    const int32_t team = actor->team && actor->team == AI_GetTeam(0) ? 0 : 1;
    ++g_Stats.teams[team].outcomes[index];
}

void UserStats_AddTeamEntry(int32_t team, uint32_t value) {
    if (team < 0 || team > 1) return;
    USERSTATS_TEAM& record = g_Stats.teams[team];
    if (record.entryCount >= USERSTATS_TEAM_ENTRIES) return;
    record.entries[record.entryCount++] = value;
}

void UserStats_Pack(USERSTATS_PACKED* out) {
    if (!out) return;
    // Cleared bytewise: the record goes out as bytes, padding included.
    std::memset(out, 0, sizeof *out);
    out->sessionKind = g_Stats.sessionKind;
    out->cameraSetting = Camera_GetUserSideSetting();
    out->homeScore = GameStats_GetHomeScore();
    out->awayScore = GameStats_GetAwayScore();
    for (int32_t side = 0; side < 2; ++side) {
        const USERSTATS_TEAM& team = g_Stats.teams[side];
        USERSTATS_TEAM& packed = out->teams[side];
        packed.entryCount = team.entryCount;
        const int32_t used = team.entryCount < USERSTATS_TEAM_ENTRIES ? team.entryCount : USERSTATS_TEAM_ENTRIES;
        std::memcpy(packed.entries, team.entries, sizeof(uint32_t) * static_cast<size_t>(used));
        std::memcpy(packed.outcomes, team.outcomes, sizeof(packed.outcomes));
    }
    for (int32_t slot = 0; slot < USERSTATS_SLOTS; ++slot) {
        const USERSTATS_USER& user = g_Stats.users[slot];
        USERSTATS_PACKED_USER& packed = out->users[slot];
        packed.inUse = user.inUse;
        if (!user.inUse) continue;
        packed.homeSide = user.homeSide;
        packed.teamId = user.teamId;
        packed.counts = user.counts;
        std::memcpy(packed.settings, user.settings, sizeof(packed.settings));
    }
}
