// Taking a game back up where it was suspended: the snapshot block the
// game-state serialiser wrote at the suspend is read back once and always
// cleared, the restored game state is entered again, and the inputs,
// cameras and overlays are reset when the world resumes.
#pragma once

#include <cstdint>

constexpr uint32_t GAMEFLOW_SNAPSHOT_BYTES = 0x12000;
// The snapshot begins with this four-character tag.
constexpr char GAMEFLOW_SNAPSHOT_TAG[4] = {'e', 's', 'V', '1'};

uint8_t* GameFlow_GetSuspendSnapshot();
void GameFlow_SetSnapshotTaken(int32_t taken);
int32_t GameFlow_IsSnapshotTaken();
// The history's world time when the snapshot was last consumed.
float GameFlow_GetWorldTimeStamp();

// Restores the snapshot when the set-up asks for it; true when a game state
// was restored. A block without the tag is refused. Either way the block is
// cleared afterwards.
bool GameFlow_RestoreSuspendedGame();
void GameFlow_ResumeRestoredState();
// When the last suspend of the game world is lifted.
void AI_OnGameResumed();
void AI_ResetInputsOnResume();
