// The steps of a set play: decoding one step from the play's packed step
// words (playstep_format.h) and recording its effect in a play-runner state,
// the one description of where a play stands that the live runner, the menu
// preview and the option analysis share. Step words are data: a step that
// would read past the play's last word ends the play, and a negative point
// count is an empty path.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/math/kzmath_types.h"

struct PLAY_RECORD;

// What the movers receive for one path.
struct PLAY_PATH_FOLLOWER {
    const uint32_t* Points;
    int32_t PointCount;
    // The player's position times the scales, truncated toward zero.
    int32_t StartX;
    int32_t StartZ;
    float ScaleX;
    float ScaleZ;
    int32_t Segment;
    int32_t Sample;  // 0..15
    int32_t Style;
    int32_t NearBasket;
};

// A decoded path header and its point words.
struct PLAY_PATH {
    const uint32_t* Points;
    int32_t PointCount;
    int32_t Branch;
    float Value8;  // the header's value times 8
    int32_t Style;
    int32_t Owner;
};

struct PLAY_PATH_ENTRY {
    KZVECTOR4 End;
    PLAY_PATH_FOLLOWER Follower;
    float Value8;
    int32_t Branch;
    int32_t Extra;
};

enum PLAY_SLOT_STATUS : int32_t {
    PLAY_SLOT_IDLE = 0,
    PLAY_SLOT_MOVING = 1,
    PLAY_SLOT_PASSER = 2,
    PLAY_SLOT_RECEIVER = 3,
    PLAY_SLOT_RECEIVER_BALL_UNDER_WAY = 4,
    PLAY_SLOT_SCREENER_GROUP1 = 5,
    PLAY_SLOT_SCREENER_GROUP2 = 6,
    PLAY_SLOT_RUNNER_STATE = 7,
};

struct PLAY_SLOT_STATE {
    KZVECTOR4 Position;
    KZVECTOR4 Target;  // pass, lead or hand-off catch point
    PLAY_PATH_ENTRY Paths[2];
    int32_t ScreenAngle;  // 16-bit angle units
    int32_t PathsLoaded;
    int32_t Status;
    int32_t ReceiverFlag;
    int32_t Branch;
    float SpotUp;
    int32_t PathCount;
    int32_t Unused[2];
    int32_t LeadPass;
    int32_t Handoff;
    int32_t FinishEarly;
};

enum PLAY_OPTION_KIND : int32_t {
    PLAY_OPTION_NONE = 0,
    PLAY_OPTION_PASS = 1,  // pass or hand-off
    PLAY_OPTION_MOVE = 2,
    PLAY_OPTION_SCREEN = 3,
};

struct PLAY_RUNNER_STATE {
    PLAY_SLOT_STATE Slots[5];
    int32_t BallHolder;
    int32_t PendingOption;
    int32_t OptionSlot;
    float ScaleX;
    float ScaleZ;
    float OptionValue;
    float HoldTime;
    int32_t Initialised;
    // Options resolve at once to their first receiver (preview and analysis).
    int32_t FirstChoice;
};

// Every slot on its start spot (decoded like a point), idle; the ball with
// the play's ball-holder slot.
void PlayRunnerState_Init(PLAY_RUNNER_STATE* state, const PLAY_RECORD* play, float scale_x, float scale_z);

void PlayPath_DecodePoint(KZVECTOR4* point, uint32_t word, float scale_x, float scale_z);
void PlayPath_Evaluate(KZVECTOR4* point, KZVECTOR4* tangent, const PLAY_PATH_FOLLOWER* follower, int32_t segment,
                       float t);
int PlayPath_PassesNearBasket(const PLAY_PATH_FOLLOWER* follower);
void PlayPath_InitFollower(const PLAY_PATH* path, PLAY_PATH_FOLLOWER* follower, const PLAY_RUNNER_STATE* state,
                           int32_t slot);
void PlayState_LoadPaths(const PLAY_PATH* paths, int32_t count, int32_t slot, PLAY_RUNNER_STATE* state, bool keep);
int PlayState_AppendPath(const PLAY_PATH* path, int32_t slot, PLAY_RUNNER_STATE* state);
// A screen angle in degrees as 16-bit angle units, mirrored by the scales.
int32_t PlayStep_ScreenAngle(uint32_t degrees, float scale_x, float scale_z);

class PLAY_STEP : public KZBASECLASS {
    KZ_CLASS("PLAY_STEP", KZBASECLASS)

    // Decodes the step from the words (at most `available` of them) into the
    // shared instance. The number of words the step occupies; 0 when it would
    // read past the available words.
    virtual int32_t Parse(const uint32_t* words, uint32_t available, float scale_x, float scale_z) = 0;
    // Records the step in the state; non-zero when every slot it takes over
    // was idle before (the state is written either way).
    virtual int Apply(PLAY_RUNNER_STATE* state) = 0;

    int32_t Kind = 0;
    float Delay = 0.0f;  // seconds
    int32_t Actor = 0;
};

// The shared instance of a step kind 0..15; null for any other kind.
PLAY_STEP* PlayStep_GetStep(int32_t kind);
// The step at a word offset of a play, parsed: null when the play ends there
// (kind 0, an unknown kind, or words past the play's last), with the step's
// length otherwise.
PLAY_STEP* PlayStep_ReadAt(const PLAY_RECORD* play, uint32_t offset, float scale_x, float scale_z, int32_t* length);
