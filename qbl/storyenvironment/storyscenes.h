// Story scene objects waiting to be released once the scene system is idle.
#pragma once

void StoryScene_ReleasePending();

// True when the game's data are fully installed (settable until installs exist; true at start).
bool Game_IsFullyInstalled();
void Game_SetFullyInstalled(bool installed);

// The story scene's characters in a replay: players (with their cloth
// command), cheerleaders, announcers, extras and the sideline reporter take
// their played poses.
struct AIREPLAY_CHARACTER_POSE;
void StoryScene_ApplyReplayCharacter(const AIREPLAY_CHARACTER_POSE& pose);
int StoryScene_GetReplayPoseCount();
const AIREPLAY_CHARACTER_POSE* StoryScene_GetReplayPose(int index);
void StoryScene_ClearReplayPoses();
