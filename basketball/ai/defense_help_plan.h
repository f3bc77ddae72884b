// The help-and-rotate planner of the team defence: who leaves his man to
// stop the ball (the help defender) and who slides over behind him (the
// first and second rotator). Defenders stand at numbered help spots (help
// indexes 1..9, 0 none); the planner builds the cost of each defender
// covering each other's spot, then searches the help graph once per help
// kind and keeps, per kind, a result and a help set.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_TEAM;
struct MVS_MOTION_CANDIDATE;
struct MVS_MOTION_NODE;

constexpr int32_t DEFENSE_HELP_INDEXES = 10;
constexpr int32_t DEFENSE_HELP_KINDS = 6;
// Actor messages of the commits.
constexpr int32_t DEFENSE_MESSAGE_HELP = 21;
constexpr int32_t DEFENSE_MESSAGE_ROTATE = 22;
// Search flags.
constexpr uint32_t DEFENSE_HELP_ALL_AI_FLAG = 0x2000000u;
constexpr uint32_t DEFENSE_HELP_FEW_WEAK_SIDE_FLAG = 0x800000u;
constexpr uint32_t DEFENSE_HELP_FEW_BALL_SIDE_FLAG = 0x1000000u;

struct DEFENSE_HELP_ROTATION {
    const MVS_MOTION_CANDIDATE* node;
    AI_ACTOR* firstRotator;
    AI_ACTOR* secondRotator;
    float bestCost;
    int32_t acceptedCount;
};

struct DEFENSE_HELP_PLAN {
    int32_t ballIndex;
    uint32_t candidateMask;
    DEFENSE_HELP_ROTATION rotations[DEFENSE_HELP_INDEXES];
    float costFactor[5];
    float ballLineWeight[5];
    AI_ACTOR* defenders[DEFENSE_HELP_INDEXES];
    int32_t kind;
    // The index whose rotation is sought; during the help search the
    // preferred help defender's index (0 none).
    int32_t targetIndex;
    float cost[DEFENSE_HELP_INDEXES][DEFENSE_HELP_INDEXES];
    float bestHelpCost;
    // The help node that set the best help cost (kept when a later batch of
    // the same search meets it again).
    const MVS_MOTION_CANDIDATE* bestHelpNode;
};

struct DEFENSE_HELP_RESULT {
    int32_t ballIndex;
    int32_t helpIndex;
    int32_t firstRotatorIndex;
    int32_t secondRotatorIndex;
    uint32_t flags;
};

// Ball handler, his defender, help defender, first and second rotator.
struct DEFENSE_HELP_SET {
    AI_ACTOR* actors[5];
};

DEFENSE_HELP_PLAN* DefenseHelp_GetPlan();

// A floor point's help index in live play (0 outside it, or behind mid-
// court), with hysteresis against its previous index.
int32_t DefenseHelp_GetHelpIndex(const KZVECTOR4& point, int32_t previous);
// The ball side (+1 or -1) that makes positive x the ball side.
void DefenseHelp_SetBallSide(int32_t side);
int32_t DefenseHelp_GetBallSide();

// Per defender (by team and position slot): his help index and the spot
// it stands for, as the team help step leaves them.
void DefenseHelp_SetDefenderSpot(const AI_ACTOR* defender, int32_t index, const KZVECTOR4& spot);
int32_t DefenseHelp_GetDefenderIndex(const AI_ACTOR* defender);
KZVECTOR4 DefenseHelp_GetDefenderSpot(const AI_ACTOR* defender);
void DefenseHelp_ClearDefenderSpots();

// The first start entry of a kind's graph model that serves a ball index
// (null without graph, model or entry).
const MVS_MOTION_NODE* DefenseHelp_FindStartEntry(int32_t kind, int32_t ball_index);

float DefenseHelp_GetDefenderCostFactor(AI_ACTOR* defender);
void DefenseHelp_BuildCostTables(AI_TEAM* team);
void DefenseHelp_BeginPlan(AI_TEAM* team, int32_t ball_index, uint32_t occupied_mask);
uint32_t DefenseHelp_GetSearchFlags(const AI_TEAM* team, int32_t ball_index);
void DefenseHelp_SearchKind(int32_t kind, DEFENSE_HELP_RESULT* result, DEFENSE_HELP_SET* set);
void DefenseHelp_SetPreferredIndex(AI_TEAM* team, int32_t kind);
bool DefenseHelp_FindRotationFor(AI_TEAM* team, AI_ACTOR* leaving, AI_ACTOR* covered, int32_t kind,
                                 DEFENSE_HELP_SET* set);

void DefenseHelp_CommitHelp(AI_ACTOR* ball_handler, const DEFENSE_HELP_SET* set);
void DefenseHelp_CommitRotation(AI_ACTOR* ball_handler, const DEFENSE_HELP_SET* set, int32_t flag);
void DefenseHelp_ClearCommitments(AI_TEAM* team);
bool DefenseHelp_ShouldHoldRotation(AI_ACTOR* ball_handler);

DEFENSE_HELP_RESULT* DefenseHelp_GetResult(int32_t kind);
DEFENSE_HELP_SET* DefenseHelp_GetSet(int32_t kind);
// Position 0..4 of the actor in the kind's set; 0 when inactive or absent.
int32_t DefenseHelp_FindInSet(const AI_ACTOR* actor, int32_t kind);
float DefenseHelp_GetDrivingThreat();
void DefenseHelp_SetDrivingThreat(float threat);
// The kind the team help step chose this frame (read by the records'
// keep bonus and the guard context).
int32_t DefenseHelp_GetCurrentKind();
void DefenseHelp_SetCurrentKind(int32_t kind);
// The attacker the team's last committed help went to.
AI_ACTOR* DefenseHelp_GetHelpedOnAttacker(const AI_TEAM* team);
// The helping mark of a defender's slot (1 while he is the committed helper).
float DefenseHelp_GetHelpingMark(const AI_ACTOR* defender);
// The defender's position slot 1..5 taken as 0..4 (0 without one).
int32_t DefenseHelp_DefenderSlotIndex(const AI_ACTOR* defender);
// The floor distance from a defender to his man (0 without one).
float DefenseHelp_DistanceToDefensiveTarget(const AI_ACTOR* defender);
// Empties results, sets, marks and spots (game start, tests).
void DefenseHelp_ResetAll();
