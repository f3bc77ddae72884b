#include "qbl/gamemodes/careermode.h"

#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/gamedate.h"

namespace {

// No career start exists yet: nobody unless a caller names the player.
PLAYERDATA* g_career_player = nullptr;
TEAMDATA* g_career_team = nullptr;
// The career's own data block stays zeroed until the career mode owns it.
uint8_t g_career_data[CAREERMODE_DATA_SIZE] = {};

}  // namespace

void CareerMode_SetStartDate() { GameMode_SetToday(Date_Make(2014, 5, 1, 11, 59)  /* months count from 0 */); }

PLAYERDATA* CareerMode_GetPlayerData() { return g_career_player; }
TEAMDATA* CareerMode_GetTeamData() { return g_career_team; }
void CareerMode_SetPlayerData(PLAYERDATA* player, TEAMDATA* team) {
    g_career_player = player;
    g_career_team = team;
}

namespace {
int g_posted_events = 0;
CAREER_EVENT g_last_event = {};
}  // namespace

// The career's event queue comes with the career engine; until then events
// are counted.
void CareerMode_PostEvent(const CAREER_EVENT& event) {
    ++g_posted_events;
    g_last_event = event;
}
int CareerMode_GetPostedEventCount() { return g_posted_events; }
CAREER_EVENT CareerMode_GetLastPostedEvent() { return g_last_event; }
void CareerMode_ResetPostedEvents() {
    g_posted_events = 0;
    g_last_event = {};
}

uint8_t* CareerMode_GetData() { return g_career_data; }
