// The team calls users make through their command's request id (a ball
// screen, a shot by the computer ball handler): the two-step ball-screen
// call that a team-mate's slot arms and a second request fires, and the
// shot a good shooter takes when nobody guards him closely.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_PLAYER;
class AI_TEAM;

// One per team: the ball-screen call a ball handler has armed.
struct AI_TEAM_CALL_RECORD {
    AI_PLAYER* caller = nullptr;
    AI_PLAYER* called = nullptr;
    AI_TEAM* team = nullptr;
    int32_t game_state = 10;
    // 0 idle, 1 open with its panel, 2 armed.
    int32_t state = 0;
    int32_t panel_tag = 0;
    int32_t value = -1;
};

constexpr int32_t AI_TEAM_CALL_ARM = 68;
constexpr int32_t AI_TEAM_CALL_FIRE = 67;

// The frame's controller bookkeeping, run once per world update before the
// behaviours: commands saved, rebuilt from input, switches carried out,
// team calls dispatched and the call-for-pass timers kept.
void AI_UpdateControllerCommands(float frame_time);
// Acts on the team-call request ids of both teams' players.
void AI_DispatchCommandRequests();
// The nearest free team-mate comes to set a screen for the caller.
void Bhv_CallForScreen(AI_QBL_ACTOR* caller);

AI_TEAM_CALL_RECORD* AI_GetTeamCallRecord(const AI_TEAM* team);
void AI_ResetTeamCallRecords();
// Arms (68) or fires (67) the team's ball-screen call; other ids do nothing.
void AI_HandleTeamCallCommand(AI_TEAM* team, int32_t request, int32_t argument);
// 1 when the player was good, willing and unguarded enough to shoot now.
int32_t Bhv_TryShootIfOpen(AI_QBL_ACTOR* player, int32_t shot_kind, int32_t shot_flag);
// Defenders of the player's opponents nearer to him than the distance.
int32_t AI_CountDefendersWithin(AI_QBL_ACTOR* player, float distance);

// A user's call for a ball screen by the ball holder (the possession
// reactions act on it).
void AI_OnBallScreenCalled(AI_QBL_ACTOR* caller, int32_t request, int32_t argument);
