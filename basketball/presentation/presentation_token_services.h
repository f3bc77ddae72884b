// What animation tokens ask of the presentation side: event reports for the
// presentation flow, announcer lines, sounds, faces and
// head tracking, the story scenes and the loading studio.
#pragma once

#include <cstdint>

class AI_ACTOR;

void Presentation_ReportEvent(int32_t event, int32_t value, AI_ACTOR* player);
void Presentation_SetFeaturedPlayer(AI_ACTOR* player);
void Commentary_RefreshPendingMark();
void Commentary_RequestPlayerLine(AI_ACTOR* player, int32_t line);
// Entry n of the announcer's player-key table (0 the wildcard "XXXX");
// false past its end.
bool Commentary_GetPlayerKey(int32_t index, uint32_t* key);
bool Commentary_PlayerHasKey(AI_ACTOR* player, uint32_t key);
// Sounds by the upper-case-folded hash of their name.
void Audio_PlaySoundByName(const char* name, AI_ACTOR* actor);
void Player_PlaySoundKind(AI_ACTOR* player, int32_t kind);
// A facial request of a token: the token type and its first two payload words.
void Facial_OnToken(AI_ACTOR* actor, int32_t type, int32_t cue, int32_t chance);
void HeadTracking_OnToken(AI_ACTOR* actor, int32_t behaviour, float duration);

// The story environment that plays now, or null.
void* StoryScene_GetPlayingEnvironment();
// Whether an in-game story moment runs (a player's behaviour holds it).
bool StoryScene_IsInGameMomentRunning();
// The current loading animation of a kind, or null.
void* LoadingAnimationManager_GetCurrentLoadingAnimation(int32_t kind);
