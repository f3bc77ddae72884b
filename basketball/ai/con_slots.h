// User slots and the players they control: which player a slot takes, who
// may switch to whom, the position locks, actor handles, the per-frame input
// chores over every controller, and the two assists that bend a user's stick
// near the court's edges and on long drives.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_PLAYER;
class AI_TEAM;
struct CON_CONTROLLER;

constexpr int32_t CON_USER_SLOTS = 10;
constexpr uint32_t CON_INPUT_NO_SWITCH = 0x200;
constexpr uint32_t CON_INPUT_DRIVE_ASSIST = 0x4000;
constexpr uint32_t CON_INPUT_BOUNDARY_OUTER = 0x800000;
constexpr uint32_t CON_INPUT_BOUNDARY_INNER = 0x1000000;
constexpr uint32_t CON_INPUT_IDLE_KEEP = 0xff904aa0u;
constexpr uint32_t CON_ACTOR_HANDLE_BASE = 0x7B000000u;

int32_t Con_GetActorSlot(const AI_ACTOR* actor);
void Con_SetControlMode(CON_CONTROLLER* controller, int32_t mode);
void Con_ResetController(CON_CONTROLLER* controller);
void Con_SetStick(CON_CONTROLLER* controller, float speed, uint32_t direction);

// Position locks: a slot locked to position 1-5 takes only a player at that
// position; 0 and 6 (a specific player) take anyone.
bool Con_SlotAllowsPosition(int32_t slot, const AI_PLAYER* player);
bool Con_ControllerAllowsActor(const CON_CONTROLLER* controller, const AI_PLAYER* player);
bool Con_IsUserPositionLocked(const CON_CONTROLLER* controller);

AI_PLAYER* AI_GetFirstUserControlledActor();
AI_PLAYER* Con_FindActorByUserSlot(int32_t slot);
AI_PLAYER* Con_FindFreeTeammate(const AI_TEAM* team);
AI_PLAYER* Con_ChooseActorForUserSlot(int32_t slot);
// The first record each slot took this game (Con_RecordUserSlotPlayer).
void Con_RecordUserSlotPlayer(AI_PLAYER* player);
int32_t Con_ClearUserSlotPlayer(int32_t slot);
void Con_ClearUserSlotPlayers();

uint32_t AI_GetActorHandle(const AI_QBL_ACTOR* actor);
bool AI_IsActorHandle(uint32_t value);
AI_QBL_ACTOR* AI_FindPlayerByHandle(uint32_t handle);

// Offense without the ball 1, holding it 2 (5 in game state 14), defence 3;
// the pending request is dropped.
void Con_UpdateControlMode(AI_QBL_ACTOR* actor);
// Whether a user controller may switch to the player.
bool Con_CanUserTakeActor(const CON_CONTROLLER* controller, AI_PLAYER* player);
// Gives the actor's controller a user slot (or -1) and marks which teams have users.
void Con_SetUserSlot(AI_QBL_ACTOR* actor, int32_t slot);
bool Con_TeamHasUser(const AI_TEAM* team);

// The player each user slot controls this frame (null for a free slot).
void Con_BuildUserSlotTable();
AI_PLAYER* Con_GetUserSlotTablePlayer(int32_t slot);
// The next active teammate without a user that the actor's slot may take,
// in the team's order and wrapping round; null when the walk comes back.
AI_PLAYER* Con_FindNextSwitchTarget(AI_PLAYER* actor);
// The next actor of the actor list with a user slot; null at the end.
AI_QBL_ACTOR* Con_FindNextUserControlledActor(AI_QBL_ACTOR* actor);

// Whether any user pressed the skip button (mask 4) in the current input
// frame; the last such slot goes to out_slot, and consume takes the press
// out of the frame. No skip while skipping is blocked (unless asked even
// then), while the game type's rules forbid it (rule flag 8 clear) or while
// a HUD menu holds the input; during the cinematic camera the slots the
// arena leaves out are not asked.
constexpr uint32_t CON_SKIP_BUTTON = 4u;
constexpr int32_t CON_SKIP_RULE_FLAG = 8;
bool Con_AnyUserPressedSkip(int32_t* out_slot, bool consume, bool even_when_blocked);

void Con_SaveInput();
void Con_ClearIdleInput();
void Con_ArmDriveAssist();
void Con_ClearPassRequestInState10(CON_CONTROLLER* controller);

// The stick bends along a line the defence must not cross during an
// inbound (game state 8), and toward the travel heading on long drives.
void Con_ApplyBoundaryAssist(AI_QBL_ACTOR* actor);
void Con_ApplyDriveAssist(AI_QBL_ACTOR* actor, float speed);

// 16-bit court headings: 0 is +z, 0x4000 is +x.
float Heading_ToRadians(uint32_t heading);
// The smaller angle between two headings, 0..0x8000.
uint32_t Heading_Difference(uint32_t a, uint32_t b);
