// What the roster and the game-mode record ask of the career mode.
#pragma once

#include <cstdint>

struct PLAYERDATA;
struct TEAMDATA;

// Stores 1 June 2014, 11:59 as the game-mode block's date.
void CareerMode_SetStartDate();
// The career's own created player, null without a running career.
PLAYERDATA* CareerMode_GetPlayerData();
// The career player's team, null without a running career.
TEAMDATA* CareerMode_GetTeamData();
// Until the career runs its own start: the player and team a career start
// (or a test) names; null for none.
void CareerMode_SetPlayerData(PLAYERDATA* player, TEAMDATA* team);

// A career event about the career player (a record set, ...).
struct CAREER_EVENT {
    uint32_t Date;
    int Code;
    int Arguments[3];
};
void CareerMode_PostEvent(const CAREER_EVENT& event);
// Tests: events posted since the last reset and the last of them.
int CareerMode_GetPostedEventCount();
CAREER_EVENT CareerMode_GetLastPostedEvent();
void CareerMode_ResetPostedEvents();

// The career data block. Byte 77 is the short-season flag.
constexpr int CAREERMODE_DATA_SIZE = 10240;
constexpr int CAREERMODE_SHORT_SEASON_BYTE = 77;
uint8_t* CareerMode_GetData();
// The career heartbeat level 0-5 the overlays pulse with.
int CareerMode_GetHeartbeatLevel();
void CareerMode_SetHeartbeatLevelForTesting(int level);
