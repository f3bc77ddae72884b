// The jump ball: every participant of an opening tip plays a jump-ball
// animation in MVS_JUMPBALL_STATE until the official tosses the ball and a
// jumper's request for the tip (133) hands him to the tip state. The
// animations come from a table of entries shared by body kind; an entry in
// use is not handed to a second actor unless it may be reused.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state_catalogue.h"

struct ANM_ANIMATION;

// Entry flags.
constexpr uint32_t JUMPBALL_FLAG_JUMPER = 0x2;
constexpr uint32_t JUMPBALL_FLAG_SIDE_A = 0x4;
constexpr uint32_t JUMPBALL_FLAG_SIDE_B = 0x8;
constexpr uint32_t JUMPBALL_FLAG_WATCH = 0x10;
constexpr uint32_t JUMPBALL_FLAG_CONTINUATION = 0x40;
constexpr uint32_t JUMPBALL_FLAG_WANTS_CONTINUATION = 0x80;
constexpr uint32_t JUMPBALL_FLAG_REUSABLE = 0x100;
constexpr uint32_t JUMPBALL_FLAG_VARIANT = 0x200;
constexpr uint32_t JUMPBALL_FLAG_REACTION = 0x400;
// The body kind every actor falls back to.
constexpr uint32_t JUMPBALL_DEFAULT_BODY_KIND = 0x378AC303u;
constexpr int32_t JUMPBALL_TABLE_SIZE = 30;
constexpr int32_t JUMPBALL_SLOT_COUNT = 10;
// The request of the tip, and the state type of the jump ball.
constexpr int32_t JUMPBALL_TIP_REQUEST = 133;
// The resource type of a jump-ball scene.
constexpr uint32_t JUMPBALL_SCENE_TYPE = 0xEBEB988Bu;
// Motion flag of a jump-ball participant (read by the toss).
constexpr uint64_t MVS_QBL_JUMPBALL_PARTICIPANT = 1ull << 4;

struct JUMPBALL_ENTRY {
    uint32_t plain_id;
    uint32_t mirror_id;
    const ANM_ANIMATION* plain;
    const ANM_ANIMATION* mirror;
    float start_time;
    uint32_t flags;
    uint32_t body_kind;
};
JUMPBALL_ENTRY* JumpBall_GetTable();
int32_t JumpBall_GetUsage(int32_t index);

struct JUMPBALL_SELECTION {
    const JUMPBALL_ENTRY* entry = nullptr;
    int32_t mirrored = 0;
    int32_t index = -1;
};

// The participant's record of the opening tip: bit 7 of the flag word marks
// a jumper who is done; the spot index, -1 when none.
struct JUMPBALL_PARTICIPANT_RECORD {
    uint32_t flags = 0;
    int32_t spot = -1;
};

class MVS_JUMPBALL_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_JUMPBALL_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Jumpball State"); }
    int32_t GetStateType() const override { return 83; }
    int32_t Reserved20() override { return 0; }
    void Update() override;
    void End() override;
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;

    uint32_t unset[2] = {0x4e4e4e4eu, 0x4e4e4e4eu};
    // The selection record.
    uint32_t entry_flags = 0;
    int32_t entry_index = -1;
    int32_t scene_flag = 0;
    // The opening tip's set-up.
    JUMPBALL_PARTICIPANT_RECORD* record = nullptr;
    int32_t pending_exit = 0;
    const void* animation = nullptr;
    KZVECTOR4 position{0, 0, 0, 1};
    int32_t heading = 0;
    int32_t participant_index = 0;
    AI_QBL_ACTOR* next_participant = nullptr;
};

// Resolves the table's animations and clears the usage counters and slots.
void JumpBall_PreloadAnimations();
// The two jumpers (and the tip counter reset with them).
void JumpBall_SetJumpers(AI_QBL_ACTOR* first, AI_QBL_ACTOR* second);
bool JumpBall_IsJumper(const AI_ACTOR* actor);
AI_QBL_ACTOR* JumpBall_GetJumper(int32_t index);

int32_t JumpBall_SelectAnimation(AI_QBL_ACTOR* actor, JUMPBALL_SELECTION* out, int32_t first_flag);
int32_t JumpBall_SelectWatchAnimation(AI_QBL_ACTOR* actor, JUMPBALL_SELECTION* out, int32_t first_flag);
int32_t JumpBall_SelectSceneAnimation(AI_QBL_ACTOR* actor, JUMPBALL_SELECTION* out);
const JUMPBALL_ENTRY* JumpBall_PlayAnimation(AI_QBL_ACTOR* actor, const JUMPBALL_SELECTION& selection,
                                             int32_t first_flag, int32_t blend_flag);
int32_t JumpBall_StartAnimation(AI_QBL_ACTOR* actor, int32_t first_flag);
void JumpBall_ReleaseEntry(AI_ACTOR* actor, int32_t entry_index);
const ANM_ANIMATION* JumpBall_GetSelectionAnimation(const JUMPBALL_SELECTION& selection);
void JumpBall_StoreSlotSelection(AI_QBL_ACTOR* actor, const JUMPBALL_SELECTION& selection);
int32_t JumpBall_LoadSlotSelection(AI_QBL_ACTOR* actor, JUMPBALL_SELECTION* out);

bool Mvs_IsJumpBallState(AI_REF_PTR<MVS_STATE> state);
bool Mvs_IsInJumpBall(AI_ACTOR* actor);
MVS_JUMPBALL_STATE* Mvs_GetJumpBallRecord(MVS_ACTOR_DATA* data);
void Mvs_LeaveJumpBallInState10(AI_ACTOR* actor);

// The jump-ball scene: a synchronised animation of all ten participants.
void JumpBall_PickScene();
void JumpBall_PrepareScene();
AI_QBL_ACTOR* JumpBall_FindPlayerAtPosition(int32_t position);
int32_t JumpBall_GetSceneNumber();
bool JumpBall_IsSceneIdle();
bool JumpBall_IsSceneActor(const AI_ACTOR* actor);
void JumpBall_ClearScene();
// Forces the scene number (a test picks one).
void JumpBall_SetSceneNumber(int32_t number, int32_t mirror);

// The opening tip's set-up: the pending kind, the side, the participants,
// the started and enabled flags.
constexpr int32_t JUMPBALL_MAX_PARTICIPANTS = 10;
struct JUMPBALL_SETUP {
    int32_t pending_kind = 0;
    int32_t side = 0;
    AI_QBL_ACTOR* participants[JUMPBALL_MAX_PARTICIPANTS] = {};
    int32_t started = 0;
    int32_t enabled = 0;
    int32_t spot_counters[JUMPBALL_SLOT_COUNT] = {};
};
JUMPBALL_SETUP* JumpBall_GetSetup();
// Puts the listed participants into the jump-ball state around centre court.
void JumpBall_Start();
// Releases every spot and clears the assignments and counters.
void JumpBall_Reset();
