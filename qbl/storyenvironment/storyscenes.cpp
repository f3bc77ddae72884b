#include "qbl/storyenvironment/storyscenes.h"

// No story scene system runs yet, so nothing is ever pending.
void StoryScene_ReleasePending() {}
