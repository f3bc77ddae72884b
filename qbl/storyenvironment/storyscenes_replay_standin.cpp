// Stand-in until the story scene's characters exist: every replayed pose
// handed to them is kept in order for the replay's own checks.
#include <vector>

#include "basketball/ai/ai_replay_appliers.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {
std::vector<AIREPLAY_CHARACTER_POSE>& StorySceneReplay_Poses() {
    static std::vector<AIREPLAY_CHARACTER_POSE> poses;
    return poses;
}
}  // namespace

void StoryScene_ApplyReplayCharacter(const AIREPLAY_CHARACTER_POSE& pose) { StorySceneReplay_Poses().push_back(pose); }
int StoryScene_GetReplayPoseCount() { return static_cast<int>(StorySceneReplay_Poses().size()); }
const AIREPLAY_CHARACTER_POSE* StoryScene_GetReplayPose(int index) {
    return index >= 0 && index < StoryScene_GetReplayPoseCount() ? &StorySceneReplay_Poses()[index] : nullptr;
}
void StoryScene_ClearReplayPoses() { StorySceneReplay_Poses().clear(); }
