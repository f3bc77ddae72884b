// Story scene objects waiting to be released once the scene system is idle.
#pragma once

void StoryScene_ReleasePending();
