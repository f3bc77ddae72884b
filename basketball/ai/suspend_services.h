// What resuming a suspended game asks of the set-up, the serialiser, the
// coaching, the presentation, the cameras, the audio, the inputs and the
// front end. The stand-ins record their calls until their owners exist.
#pragma once

#include <cstdint>

struct CON_CONTROLLER;

// The set-up's resume flag: restore the suspended game.
bool GameSetup_IsResumeRequested();
void GameSetup_SetResumeRequestedForTests(bool requested);
// The game-state serialiser over the snapshot block (load 1: read it back).
bool GameState_SerializeSnapshot(uint8_t* block, uint32_t bytes, int32_t load);
void Coaching_ResetTeamRecords();
// The free-throw scene entered again.
void Officials_TakeFreeThrowPlaces();
void Presentation_RestartFreeThrow();
// The time-out entered again: its flag and start, overlay and menu.
void Timeout_RestoreAfterResume();
// The possession set-up's reset camera request word.
void GameFlow_RequestCameraReset();
void TeamAi_RefreshPossession();
void Camera_SetAttackDirection(int32_t direction);
void GameFlow_ResetLastEvent();
void Audio_StepDownPause();
void Camera_ResetForResume();
void Users_RefreshControlledPlayers();
void Input_RefreshSlotIcon(int32_t slot);
void FrontEnd_NotifyResume();
void Overlay_StepOnResume();
void Mvs_SetInputRearm();
bool GameMode_IsDunkContest();
void Camera_ResetGameCamera();
void Con_SetPassButtonTime(CON_CONTROLLER* controller, float time);
