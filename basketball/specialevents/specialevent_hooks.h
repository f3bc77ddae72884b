// The special events' and practice modes' services that the world and the
// simulation call every game: tutorial drills and visual cues, the
// shoot-around, the career's stretch statistics, the all-star contests and
// their announcer, the street mode's intros and emotes, the presentation's
// busy tests, sounds, signature previews and the line-up and match-up
// helpers. Those modes are built later; until then each service answers
// neutrally (nothing runs, nothing is busy, nothing is found) and the calls
// that change state are written to a call log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct PLAYERDATA;
struct TEAMDATA;
struct ANIMATION;

// The world's frame.
void SpecialEvent_PrepareArena();
void SpecialEvent_UpdateAnnouncer(float step);
void SpecialEvent_UpdateContest(float step);
void Tutorial_UpdateVisualCues();
void Tutorial_UpdateDrillManager();
void CareerStretch_UpdateStats(float step);
void Shootaround_Update(float step);

// Start and end of a game.
void Tutorial_CreateVisualCues();
void Tutorial_DestroyVisualCues();
void CareerStretch_StartGame();
void CareerStretch_EndGame();
void CareerStretch_FreeBuffers();
void Signature_ResetState();
void SignatureTable_InitModule();
void SpecialEvent_StartContest();
void SpecialEvent_EndContest();
void SpecialEvent_ResetAI();
void SpecialEvent_DispatchEvent(int event);
void SpecialEvents_ReportEngagement(AI_ACTOR* attacker, AI_ACTOR* defender, uint32_t flags);

// Tutorial drills: eight drills of steps; no drill runs.
constexpr int TUTORIAL_DRILL_COUNT = 8;
struct TUTORIAL_DRILL_STEP {
    int32_t Check;
    int32_t Value;
};
struct TUTORIAL_DRILL_TABLE {
    const TUTORIAL_DRILL_STEP* Steps;
    int32_t StepCount;
};
extern const TUTORIAL_DRILL_TABLE TUTORIAL_DRILL_TABLES[TUTORIAL_DRILL_COUNT];
void* TutorialDrill_GetManager();
int Tutorial_ApprovePassTarget(AI_ACTOR* passer, AI_ACTOR* receiver);
void TutorialDrill_OnDoubleDribble(AI_ACTOR* player);
void TutorialDrill_OnGoaltend(AI_ACTOR* player, void* ball);
void Drill_NotifyPlayerMove(AI_ACTOR* player);
void VisualCue_ShowOnPlayer(AI_ACTOR* player, int kind, AI_ACTOR* target);

// Career stretch statistics: off.
float CareerModeStretchStats_GetEndStatForLastStretch(int stat);
float CareerModeStretchStats_GetStatDiffForLastStretch(int stat);
float CareerModeStretchStats_GetRateForLastStretch(int stat);
int CareerModeStretchStats_GetStretchCount();
float CareerModeStretchStats_GetStretchSeconds();

// Contests.
void DunkContest_SetPlayerStage(AI_ACTOR* player, int stage);
int DunkTable_GetCategory(int category, int* first, int* count);
AI_ACTOR* ThreePoint_GetShooterActor();
void ThreePointShootout_BeginGame();
void ThreePointShootout_EndGame();
// Balls of the shootout are numbered 0-24, five racks of five; -1 is no
// ball. The last ball of each rack (place 0) is the money ball.
constexpr int SHOOTOUT_BALLS_PER_RACK = 5;
int ShootoutBall_GetPlace(int ball);
int ShootoutBall_GetRack(int ball);
bool ShootoutBall_IsMoneyBall(int ball);
int ShootoutBall_GetPoints(int ball);
bool ShootoutRacks_IsBallOnRack(const KZVECTOR4& ball_position);

// Street mode.
bool Street_AreIntroMovesDone();
bool Street_HaveWinnersLeft();
bool Street_IsAnyPlayerBusy();
int Street_StartIntroMoves();
void Street_SendWinnersOffCourt();
void Street_SendLosersOffCourt();
// Emotes of categories 2-4 by direction 0-3: 0, no emote.
int Street_PlayEmote(AI_ACTOR* player, int category, int direction);

// Presentation.
bool Presentation_IsBusy();
bool Skip_IsBlocked();
bool Presentation_IsHoldingPlay();
// 1 outside a game or in normal play.
int Presentation_GetState();

// Sounds and their park-mode events.
void Sfx_PlayWhistle();
void Sfx_PlayLandingSound(AI_ACTOR* actor);
void Sfx_GruntOvertop(AI_ACTOR* actor);
void Sfx_GruntExertHigh(AI_ACTOR* actor);
void Player_OnLandHard(AI_ACTOR* player);
void Player_PlayRimGrab(AI_ACTOR* player);
void Player_PlayRimRelease(AI_ACTOR* player);

// Signature previews: none loaded.
const ANIMATION* MovePreview_GetAnimation(int move, int left_handed, int variant);
int MovePreview_GetVariantCount(int move);
void SignaturePreview_AcquireAnimSets();
void SignaturePreview_ReleaseAnimSets();

// Line-ups and match-ups.
void Lineup_SwapPlayers(int side, int first, int second);
bool Lineup_IsOnCourt(int side, const PLAYERDATA* player);
int Lineup_CollectOnCourt(PLAYERDATA** out, const TEAMDATA* team, const TEAMDATA* other);
int TeamLineup_FindBestFive(const void* context, PLAYERDATA** out_five);
void Team_GetMatchupRosterOrder(PLAYERDATA** out, const TEAMDATA* opponent, const TEAMDATA* team);
int Coaching_IsUserControlledDefender(int side, const PLAYERDATA* player);
void Matchups_GetDefaultDefenders(PLAYERDATA** out, const void* team, const void* owner);

// The names of the state-changing calls since the log was last cleared.
const std::vector<std::string>& SpecialEvents_GetCallLog();
void SpecialEvents_ClearCallLog();
