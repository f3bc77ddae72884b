// What the set-play driver asks of its neighbours: the shot bookkeeping's
// possession-ending flag, laying a play out on the floor, the inline motion
// table, the play-called notice, the clear-the-ball behaviours of half-court
// games and the coaching log of a foul call.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;

// Set from a field-goal release until the possession changes.
bool GameFlow_IsPossessionEnding();
void GameFlow_SetPossessionEnding(bool ending);
// Lays the called play out (start spots, ball role); false when it cannot be.
bool Play_Prepare(AI_TEAM* team, uint32_t reference);
// The inline motion value of a motion index (0: unused) and its action.
int32_t PlayMotion_GetValue(uint32_t index);
void PlayMotion_Run(AI_TEAM* team, int32_t motion);
// The play-called notice (overlay, commentary).
void Play_AnnounceCall(AI_TEAM* team, uint32_t reference);
// The play's steps begin.
void Play_StartSteps(AI_TEAM* team, float start_time);
// The clear-the-ball rule of half-court games.
bool Bhv_IsClearingBall(const AI_PLAYER* player);
void Bhv_PushClearBall(AI_PLAYER* player);
void Bhv_PushClearOut(AI_PLAYER* player);
// The coaching log of an ordered foul.
void Coach_LogFoulCall(AI_TEAM* team);
// The game-mode set-up word of the team (0, 1 or 2).
int32_t GameSetup_GetTeamSetupWord(const AI_TEAM* team);
// The defence's veto on fouling the ball handler.
bool Defense_IsFoulVetoed(const AI_TEAM* defense);

// The stand-ins' settable answers (tests).
struct SETPLAY_SERVICE_FACTS {
    bool possession_ending = false;
    int32_t team_setup_word[2] = {0, 0};
    bool foul_veto = false;
    bool prepare_fails = false;
    int32_t motion_value = 0;
    bool clearing_ball = false;
};
SETPLAY_SERVICE_FACTS* SetPlayServices_GetFacts();
void SetPlayServices_Reset();
