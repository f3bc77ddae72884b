// The offensive decision every offensive behaviour shares: whenever a player
// may change what he is doing, the decision scores the numbered choices
// (thirteen with the ball, five without), keeps the best and carries it out
// by pushing behaviours. Scorers never fail: -1 means impossible now, and
// only a score above 0.01 can win; on a tie the lower number wins.
#pragma once

#include <cstdint>

#include "basketball/ai/offense_services.h"

class AI_QBL_ACTOR;
class AI_PLAYER;
class AI_TEAM;

constexpr int32_t OFFENSE_CHOICE_COUNT = 13;
constexpr int32_t OFFENSE_OFF_BALL_CHOICE_COUNT = 5;
constexpr int32_t OFFENSE_MAX_TEAMMATES = 4;
// A score must beat this to win.
constexpr float OFFENSE_SCORE_THRESHOLD = 0.01f;

// The ball handler's choices.
enum OFFENSE_CHOICE : int32_t {
    OFFENSE_CHOICE_NONE = 0,
    OFFENSE_CHOICE_SHOOT = 1,
    OFFENSE_CHOICE_DRIVE = 2,
    OFFENSE_CHOICE_PASS_FOR_SHOT = 3,
    OFFENSE_CHOICE_SWING_PASS = 4,
    OFFENSE_CHOICE_CATCH_AND_SHOOT_PASS = 5,
    OFFENSE_CHOICE_POST_ENTRY = 6,
    OFFENSE_CHOICE_POST_UP = 7,
    OFFENSE_CHOICE_DOUBLE_TEAM_PASS = 8,
    OFFENSE_CHOICE_LEAVE_LANE = 9,
    OFFENSE_CHOICE_BACKCOURT_PASS = 10,
    OFFENSE_CHOICE_SIT = 11,
    OFFENSE_CHOICE_ALLEY_OOP = 12,
    OFFENSE_CHOICE_SELF_POST_UP = 13,
};

// The player's choices without the ball.
enum OFFENSE_OFF_BALL_CHOICE : int32_t {
    OFFENSE_OFF_BALL_CUT = 1,
    OFFENSE_OFF_BALL_BACKDOOR_CUT = 2,
    OFFENSE_OFF_BALL_LEAVE_LANE = 3,
    OFFENSE_OFF_BALL_SUPPORT = 4,
    OFFENSE_OFF_BALL_SITTING_SUPPORT = 5,
};

// The caller's question.
constexpr uint32_t OFFENSE_QUERY_DECIDE_WHILE_HELD = 0x8;
constexpr uint32_t OFFENSE_QUERY_SKIP_DRIVE_SEARCH = 0x4;
constexpr uint32_t OFFENSE_QUERY_DRIVE_OPEN = 0x8;
constexpr uint32_t OFFENSE_QUERY_ALL_DEFENDERS = 0x20;
struct BHV_OFFENSE_QUERY {
    // Bit i excludes choice i.
    uint32_t option_mask = 0;
    uint32_t flags = 0;
    uint32_t reserved = 0;
    float margin = 0.0f;
};
using OFFENSE_DECISION_REQUEST = BHV_OFFENSE_QUERY;

struct BHV_OFFENSE_TEAMMATE {
    AI_PLAYER* teammate = nullptr;
    TEAMAI_PASS_EVALUATION pass{};
};

// One decision's record, cleared and filled per call.
struct BHV_OFFENSE_DECISION {
    BHV_OFFENSE_TEAMMATE teammates[OFFENSE_MAX_TEAMMATES]{};
    int32_t teammate_count = 0;
    BHV_DRIVE_PATH drive_path{};
    float defensive_pressure = 0.0f;
    float pressure_scale = 0.0f;
    float drive_lane_value = 0.0f;
    int32_t can_drive = 0;
    int32_t drive_searched = 0;
    int32_t defender_out_of_play = 0;
    int32_t query_flag4 = 0;
    int32_t opponents_in_lane = 0;
    // Element i holds choice i's score; element 0 is never written.
    float scores[OFFENSE_CHOICE_COUNT + 1]{};
    int32_t chosen = OFFENSE_CHOICE_NONE;
    AI_PLAYER* chosen_target = nullptr;
};
using OFFENSE_DECISION = BHV_OFFENSE_DECISION;

// A ball-handler scorer: (out target, record, query, actor) -> score.
using OFFENSE_SCORER = float (*)(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                                 const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
// An off-ball scorer: (actor) -> score.
using OFFENSE_OFF_BALL_SCORER = float (*)(AI_PLAYER* actor);

// ---- the decision ----

// 0 not allowed, 1 nothing chosen, 2 a choice was carried out (the calling
// behaviour returns 2 from its update).
int32_t Bhv_RunOffenseDecision(AI_QBL_ACTOR* actor, uint32_t mask_with_ball, uint32_t mask_without_ball = 0);
int32_t Bhv_DecideWithBall(AI_QBL_ACTOR* actor, uint32_t option_mask);
int32_t Bhv_DecideWithoutBall(AI_QBL_ACTOR* actor, uint32_t option_mask);

// Whether a decision may be made now (query flag 0x8 lifts the test of the
// ball handler's locked motion).
bool Bhv_MayDecideWithBall(AI_QBL_ACTOR* actor, uint32_t flags);
inline int32_t Offense_CanMakeDecision(AI_QBL_ACTOR* actor, uint32_t flags) {
    return Bhv_MayDecideWithBall(actor, flags) ? 1 : 0;
}

// Fills the record about the ball handler's situation.
void Bhv_EvaluateOffenseChoices(BHV_OFFENSE_DECISION* decision, const BHV_OFFENSE_QUERY& query,
                                AI_PLAYER* ball_handler, int32_t drive_flag);
inline void Offense_BuildDecision(BHV_OFFENSE_DECISION* decision, const BHV_OFFENSE_QUERY& query,
                                  AI_PLAYER* ball_handler, int32_t drive_flag) {
    Bhv_EvaluateOffenseChoices(decision, query, ball_handler, drive_flag);
}
// Scores every choice the mask leaves in, in number order, and keeps the
// best above the threshold (the lower number on a tie).
void Bhv_ScoreOffenseChoices(BHV_OFFENSE_DECISION* decision, const BHV_OFFENSE_QUERY& query, AI_QBL_ACTOR* actor);
inline void Offense_ChooseBallHandlerAction(BHV_OFFENSE_DECISION* decision, const BHV_OFFENSE_QUERY& query,
                                            AI_QBL_ACTOR* actor) {
    Bhv_ScoreOffenseChoices(decision, query, actor);
}
// The best off-ball choice 1..5, or 0.
int32_t Bhv_ScoreOffBallChoices(AI_QBL_ACTOR* actor, uint32_t option_mask);
inline void Offense_ChooseOffBallAction(int32_t* out, AI_QBL_ACTOR* actor, uint32_t option_mask) {
    *out = Bhv_ScoreOffBallChoices(actor, option_mask);
}
void Bhv_CarryOutOffenseChoice(int32_t choice, AI_QBL_ACTOR* actor, AI_PLAYER* target);
inline void Offense_ExecuteBallHandlerAction(int32_t choice, AI_QBL_ACTOR* actor, AI_PLAYER* target) {
    Bhv_CarryOutOffenseChoice(choice, actor, target);
}
void Bhv_CarryOutOffBallChoice(int32_t choice, AI_QBL_ACTOR* player);
inline void Offense_ExecuteOffBallAction(int32_t choice, AI_QBL_ACTOR* player) {
    Bhv_CarryOutOffBallChoice(choice, player);
}

// The scorer tables, indexed by choice number (entry 0 unused).
const OFFENSE_SCORER* Offense_GetScorers();
const OFFENSE_OFF_BALL_SCORER* Offense_GetOffBallScorers();

// ---- around the decision ----

// Ends the team's running play because a player acted (the team goes to
// freelance, play state 6).
void AI_EndTeamPlayForAction(AI_QBL_ACTOR* actor);
inline void Offense_SwitchToFreelance(AI_QBL_ACTOR* actor) { AI_EndTeamPlayForAction(actor); }
// Game-clock time of the team's last ball-handler action (-1 before one).
float AI_GetLastBallHandlerActionTime(const AI_TEAM* team);

// 1 when a BHV_SHOOT was pushed or one is on the stack; 0 without a ball.
int32_t Bhv_PushShoot(AI_QBL_ACTOR* actor, int32_t shot_flags, int32_t shot_type);
inline int32_t Bhv_PushShootDefault(AI_QBL_ACTOR* actor) { return Bhv_PushShoot(actor, 0, 0); }
void Bhv_PushSitting(AI_QBL_ACTOR* actor);
// Creates and pushes the self post-up behaviour.
void Bhv_PushSelfPostUp(AI_QBL_ACTOR* actor);
int32_t Bhv_StartAlleyOop(AI_QBL_ACTOR* passer, AI_PLAYER* receiver);
// Writes the pass request into the passer's command (argument: the
// receiver's position slot).
void Bhv_SetPassKind(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, int32_t options);
int32_t Bhv_TryPassToOpenTeammate(AI_QBL_ACTOR* ball_handler, int32_t no_spacing);
int32_t Bhv_TryPassToCutter(AI_QBL_ACTOR* ball_handler, AI_PLAYER* cutter, float minimum);

// The chance (0..1) that choice 13 posts up, by the post tendency.
float Offense_GetSelfPostChance(int32_t post_tendency);

// Pressure of the opponents on a player, >= 0.
float AI_GetDefensivePressure(AI_QBL_ACTOR* player);
// The pressure curve's three distances for a player standing `from_basket`
// cm from his basket.
struct OFFENSE_PRESSURE_RANGES {
    float pull;
    float near;
    float far;
};
OFFENSE_PRESSURE_RANGES AI_GetPressureRanges(float from_basket);
bool Bhv_CanDrive(AI_QBL_ACTOR* player, const BHV_OFFENSE_QUERY& query);
float Bhv_ScoreInsidePass(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, const TEAMAI_PASS_EVALUATION& evaluation);

// -1..1: how well the actor posts up on the defender from where he stands.
float Offense_GetPostAdvantage(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender);
// Whether a backdoor cut is open for the actor now.
bool Offense_IsBackdoorCutOpen(AI_PLAYER* actor);

// What the shot and pass scorers read about the clock and the team's pace:
// the possession time left, the team's pace tendency (its urgency base),
// the weight that caps urgency, and the call's bans on long twos (kind
// flag) and on threes.
struct OFFENSE_TIMING {
    float time_left = 0.0f;
    float pace_tendency = 0.5f;
    float weight = 1.0f;
    int32_t kind_flag = 0;
    int32_t no_three = 0;
};
// Fills the record; answers the pace tendency. Late-game kinds above 7
// leave the weight and kind flag as the caller had them.
float Offense_GetTimingContext(OFFENSE_TIMING* out, AI_QBL_ACTOR* actor);
// 1 for a clear path from start to end, lower (possibly negative) the more
// actors stand near it; team-mates count `teammate_weight` as much. With the
// skip flag blockers and actors on the floor are passed over.
float Offense_PathClearance(AI_QBL_ACTOR* actor, const KZVECTOR4& start, const KZVECTOR4& end, float width,
                            float teammate_weight, int32_t skip_grounded);
// Seconds the player has to act: the least of the possession's time, his
// time left in the lane (plus one second in the second form), the game
// clock and the shot clock (its length while it is off).
float Offense_GetTimeToAct(AI_QBL_ACTOR* actor);
float Offense_GetTimeToActPlusOne(AI_QBL_ACTOR* actor);

// Whether the player is, of his team, the farthest from his set-play spot
// (no spot counts as on it) or the least advanced toward the attacked
// basket; the first in team order on ties.
bool Offense_IsLaggingPlayer(AI_QBL_ACTOR* actor);
// While a called play runs in live play, for a fast-moving player without
// the ball who is more than 457.2 cm from his target (squared distance):
// sets the flag to whether he lags and answers 1; else 0, flag untouched.
// Only asked when the flag is set on entry.
int32_t Offense_CheckLagging(AI_QBL_ACTOR* actor, float squared_distance, int32_t* lagging);

// The coach's offensive call of a team: its late-game kind 0..7 (0 without
// a call) and the designated player.
int32_t Offense_GetCallKind(const AI_TEAM* team);
bool Offense_IsDesignatedPlayer(AI_QBL_ACTOR* actor);
// The pass bias of a passer (his behaviour memory word 6, a float).
float Offense_GetPassBias(const AI_QBL_ACTOR* passer);
void Offense_SetPassBias(AI_QBL_ACTOR* passer, float bias);

// ---- scorers ----
// With the ball (choice numbers in the names' order of the table).
float Offense_ScoreSwingPass(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                             const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
float Bhv_ScoreCatchAndShootPassOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                                       const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
float Bhv_ScorePostEntryOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                               const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
float Offense_ScoreDoubleTeamPass(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                                  const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
float Offense_ScoreBallHandlerLeaveKey(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                                       const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
float Offense_ScoreBackcourtPass(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                                 const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
float Offense_ScoreDiveSit(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                           const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
// Scorers of choices 1, 2, 3, 7, 12 and 13, which live with the behaviours
// they lead to.
float Bhv_ScoreShootOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                           const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
float Bhv_ScoreDriveChoice(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                           const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
float Bhv_ScorePassForShotOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                                 const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
float Bhv_ScoreSelfPostOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                              const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
float Bhv_ScoreAlleyOopChoice(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                              const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
float Bhv_ScoreWingPostOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                              const BHV_OFFENSE_QUERY& query, AI_PLAYER* actor);
// The drive's worth before the lane is looked at: the player's liking for
// driving as the coach's call and the time since his last drive allow.
float Bhv_GetBaseDriveValue(AI_PLAYER* player);
// The team-mate best set up for a lob above the threshold, or null.
AI_PLAYER* Bhv_FindAlleyOopTarget(AI_PLAYER* passer, float threshold);
// Without the ball.
float Bhv_ScoreCutOption(AI_PLAYER* actor);
float Offense_ScoreBackdoorCut(AI_PLAYER* actor);
float Offense_ScoreLeaveKey(AI_PLAYER* actor);
float Offense_ScoreBallSupport(AI_PLAYER* actor);
float Offense_ScoreSittingSupport(AI_PLAYER* actor);

// The per-position ball-support kind (0..4), set by the team AI.
int32_t Offense_GetBallSupportKind(const AI_QBL_ACTOR* actor);
void Offense_SetBallSupportKind(int32_t position_slot, int32_t kind);
