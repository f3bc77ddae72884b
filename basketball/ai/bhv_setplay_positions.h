// The shared record of a running set play: the five actors in play order,
// one position record each (spot, steps, state) and the play-wide values.
// The set-play behaviours, the pass and hand-off states and the team AI
// read it through these queries; the same records colour the play icons.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;
struct CON_CONTROLLER;
struct CON_INPUT;

constexpr int32_t PLAY_POSITIONS = 5;
constexpr int32_t PLAY_POSITION_STEPS = 8;

// Position states.
constexpr int32_t PLAY_STATE_BALL = 2;
constexpr int32_t PLAY_STATE_RECEIVER = 3;
constexpr int32_t PLAY_STATE_RECEIVER_FIRST = 4;
constexpr int32_t PLAY_STATE_SECOND_GROUP_A = 5;
constexpr int32_t PLAY_STATE_SECOND_GROUP_B = 6;

struct PLAY_POSITION_STEP {
    KZVECTOR4 target;
    int32_t ready[2];
};

struct PLAY_POSITION_RECORD {
    KZVECTOR4 spot;
    PLAY_POSITION_STEP steps[PLAY_POSITION_STEPS];
    int32_t step_count;
    int32_t current_step;
    int32_t state;
    int32_t handoff_word;
    int32_t pass_flag;
    int32_t received;
    int32_t extra_word;
    float pass_value;
    // The play's own input for the position while a user drives its actor.
    CON_INPUT* input;
};

struct PLAY_SHARED_RECORD {
    int32_t play_count;
    const void* play;
    AI_QBL_ACTOR* actors[PLAY_POSITIONS];
    PLAY_POSITION_RECORD positions[PLAY_POSITIONS];
    int32_t positions_valid;
    // 1: the last step is ready only in state 4.
    int32_t pass_mode;
    int32_t ball_position;
    int32_t icons_off;
    float time_marks[2];
    // Per side: whether the team runs a play.
    int32_t running[2];
};

PLAY_SHARED_RECORD* Play_GetRecord();
// Clears the play and its count, the team's running word; mark 1 = never.
PLAY_SHARED_RECORD* Play_Reset(const AI_TEAM* team);
void Play_SetRunning(const AI_TEAM* team, int32_t running);
bool Play_IsRunning(const AI_TEAM* team);
// Index 0-4 of the actor's position, -1 when he takes no part.
int32_t Play_FindPosition(const AI_QBL_ACTOR* actor);
float Play_GetTimeSinceMark1();
float Play_GetTimeSinceMark2();
bool Play_GetActorSpot(KZVECTOR4* out, const AI_QBL_ACTOR* actor);
int32_t Play_GetActorState(const AI_QBL_ACTOR* actor);
AI_QBL_ACTOR* Play_FindActorWithState(int32_t state);
AI_QBL_ACTOR* Play_GetBallPositionActor();
AI_QBL_ACTOR* Play_GetReceiverActor();
bool Play_GetPassTarget(const AI_QBL_ACTOR* from, const AI_QBL_ACTOR* to, KZVECTOR4* out, float* value);
bool Play_IsPassReady(const AI_QBL_ACTOR* from, const AI_QBL_ACTOR* to);
bool Play_IsSecondGroup(const AI_QBL_ACTOR* actor);
// The controller's command for an AI-driven actor (or one under control
// flags), else the play's input record of his position (null without one).
CON_INPUT* Play_GetCommandSource(const AI_QBL_ACTOR* actor);
void Play_AdvanceStep(const AI_QBL_ACTOR* actor, int32_t step);
bool Play_IsLastStepReady(const AI_QBL_ACTOR* actor);
bool Play_IsPassFlagSet(const AI_QBL_ACTOR* actor);
int32_t Play_GetPositionWord(const AI_QBL_ACTOR* actor);
bool Play_IsStepReady(const AI_QBL_ACTOR* actor, int32_t step);
bool Play_IsOnlyStepReady(const AI_QBL_ACTOR* actor, int32_t step);
PLAY_POSITION_RECORD* Play_SetStateReceiving(const AI_QBL_ACTOR* actor);
const void* Play_GetPlay();
AI_QBL_ACTOR* Play_GetBallPositionActorIfRunning();
void Play_AssignSlotsWithPreferences(int32_t values[PLAY_POSITIONS], int32_t first, int32_t second, int32_t third,
                                     uint32_t packed_slots);
void Play_MoveToLastStep(AI_QBL_ACTOR* actor);
bool Play_ShouldSwapSides(const PLAY_SHARED_RECORD* record, int32_t holder_decides);
void Play_PickSideReceivers(const AI_TEAM* team, AI_QBL_ACTOR** left, AI_QBL_ACTOR** right);
// The icon colour (0xAARRGGBB) of a position's actor.
uint32_t Play_GetIconColour(const AI_QBL_ACTOR* actor, int32_t highlighted, int32_t kind);
// The user colour of a user slot (alpha ignored); settable until the
// player icons exist.
uint32_t PlayIcon_GetUserColour(int32_t user_slot);
void PlayIcon_SetUserColour(uint32_t colour);
