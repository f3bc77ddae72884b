// Services the offensive decision asks of modules not built yet: the team
// AI's pass evaluation, the ball handler's dribble record, his post
// tendency, the lane-time records of game flow, the backcourt count, the
// set-play runner and the drive search. Stand-ins answer "nothing special"
// unless a test sets an answer.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;

// The team AI's look at a pass to one team-mate: lead spots with a quality
// each, the chosen spot, its kind (1 a lead pass) and the lead flag.
constexpr int32_t TEAMAI_PASS_SPOTS = 4;
struct TEAMAI_PASS_EVALUATION {
    KZVECTOR4 lead_spots[TEAMAI_PASS_SPOTS]{};
    float quality[TEAMAI_PASS_SPOTS]{};
    int32_t spot_count = 0;
    int32_t chosen = 0;
    int32_t kind = 0;
    int32_t lead_flag = 0;
};
// Fills the evaluation and answers the chosen spot's quality.
float TeamAi_EvaluatePassTo(TEAMAI_PASS_EVALUATION* out, AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver,
                            int32_t option);
// Test hooks of the stand-in: the quality and kind of passes to a receiver
// (quality 0, kind 0 and the receiver's own spot unless set).
void TeamAi_SetPassAnswer(const AI_QBL_ACTOR* receiver, float quality, int32_t kind, int32_t lead_flag);
void TeamAi_ClearPassAnswers();

// The dribble bits of an actor's motion flag word and the game-clock time
// the dribble was picked up.
constexpr uint32_t MVS_DRIBBLE_LIVE = 0x40;
constexpr uint32_t MVS_DRIBBLE_USED = 0x80;
uint32_t Mvs_GetDribbleFlags(const AI_QBL_ACTOR* actor);
float Mvs_GetDribblePickUpTime(const AI_QBL_ACTOR* actor);
void Mvs_SetDribbleState(const AI_QBL_ACTOR* actor, uint32_t flags, float pick_up_time);
// Inside a catch state: whether the catch has gone far enough to act on.
bool Mvs_IsCatchReady(const AI_QBL_ACTOR* actor);

// 0..99 (50 unless set).
int32_t Player_GetPostTendency(const AI_QBL_ACTOR* player);
void Player_SetPostTendency(const AI_QBL_ACTOR* player, int32_t tendency);

// Seconds left in the lane for an offensive position (record clamp(slot -
// 1, 0, 4)) and whether its count is suspended.
float GameFlow_GetLaneTimeLeft(int32_t position_slot);
bool GameFlow_IsLaneCountSuspended(int32_t position_slot);
void GameFlow_SetLaneTime(int32_t position_slot, float seconds_left, bool suspended);
// Seconds left on the backcourt count (10 unless set).
float GameFlow_GetBackcourtTimeLeft();
void GameFlow_SetBackcourtTimeLeft(float seconds);

// The set-play module's switch and the play runner's stop flag.
bool SetPlay_IsModuleOn();
bool PlayRunner_IsStopped();
void SetPlay_SetModuleState(bool on, bool runner_stopped);

// Whether the team AI is locked (its play state may not change) and the
// end of a team's transition.
bool TeamAi_IsLocked(const AI_TEAM* team);
void TeamAi_EndTransition(const AI_TEAM* team);

// Openness 0..1 of the path between two points for the given opponents.
float AI_GetLaneOpenness(AI_QBL_ACTOR* actor, const KZVECTOR4& from, const KZVECTOR4& to, float width);
void AI_SetLaneOpenness(float openness);

// The drive search's result: the lane's heading, side, length and openness.
struct BHV_DRIVE_PATH {
    uint32_t heading = 0;
    int32_t side = 0;
    float length = 0.0f;
    float openness = 0.0f;
};
// The drive search over the listed defenders toward the point; answers the
// path's openness.
float Bhv_EvaluateDrivePath(BHV_DRIVE_PATH* out, AI_QBL_ACTOR* ball_handler, AI_QBL_ACTOR* const* defenders,
                            int32_t defender_count, const KZVECTOR4& target, float step, float threshold,
                            float margin);
// Openness 0..1 of the straight path between two points for the defenders.
float AI_GetPathOpenness(AI_QBL_ACTOR* const* defenders, int32_t defender_count, const KZVECTOR4& from,
                         const KZVECTOR4& to);

// Pushes of behaviours of other families that the decision carries out
// (each records its call in the AI call trace until its family is built).
void Bhv_PushDriveLane(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target);
void Bhv_PushPostUpWithBall(AI_QBL_ACTOR* actor, int32_t from_pass);
void Bhv_PushCutToBasket(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, int32_t option);
// The free spot of a player's slot in the freelance set-up; false when his
// slot has none.
bool Freelance_GetFreeSpot(const AI_QBL_ACTOR* player, KZVECTOR4* spot);
// The post-up records: the actor's post rating value minus the defender's.
float PostUp_GetRelativeDepth(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender, int32_t option);
// Whether the defender holds slot 2 of his defence's current directive.
bool Defense_IsInDirectiveSlot2(const AI_QBL_ACTOR* defender);
// The team's play-control setting (0: its players never cut out of a play).
int32_t TeamAi_GetPlayControlSetting(const AI_TEAM* team);
// Whether a scoring move has left its uninterruptible part (the motion
// layer's lock of the move).
bool Mvs_IsScoringMoveLocked(const AI_QBL_ACTOR* actor);
void Mvs_SetScoringMoveLocked(const AI_QBL_ACTOR* actor, bool locked);
// The game settings' court-variant value (0 the normal court).
int32_t GameSettings_GetCourtVariant();
// The player's spot in the running set play; false when he has none.
bool SetPlay_GetPlayerSpot(const AI_QBL_ACTOR* player, KZVECTOR4* spot);
