// Stand-in of the presentation services animation tokens call until their
// owners are built: each records its call in the AI call trace; no story
// environment plays and no loading animation runs.
#include "basketball/presentation/presentation_token_services.h"

#include "common/ai/ai_calltrace.h"
#include "kzlibrary/core/kzstringcrc_const.h"

void Presentation_ReportEvent(int32_t event, int32_t value, AI_ACTOR*) {
    AiTrace_Record("Presentation_ReportEvent", static_cast<float>(event), static_cast<float>(value));
}
void Presentation_SetFeaturedPlayer(AI_ACTOR*) { AiTrace_Record("Presentation_SetFeaturedPlayer"); }
void Commentary_RefreshPendingMark() { AiTrace_Record("Commentary_RefreshPendingMark"); }
void Commentary_RequestPlayerLine(AI_ACTOR*, int32_t line) {
    AiTrace_Record("Commentary_RequestPlayerLine", static_cast<float>(line));
}
// Only the wildcard key is known until the commentary data is loaded.
bool Commentary_GetPlayerKey(int32_t index, uint32_t* key) {
    if (index != 0) return false;
    *key = KZStringCrcConst("XXXX");
    return true;
}
bool Commentary_PlayerHasKey(AI_ACTOR*, uint32_t key) { return key == KZStringCrcConst("XXXX"); }
void Audio_PlaySoundByName(const char* name, AI_ACTOR*) { AiTrace_Record(name); }
void Player_PlaySoundKind(AI_ACTOR*, int32_t kind) { AiTrace_Record("Player_PlaySoundKind", static_cast<float>(kind)); }
void Facial_OnToken(AI_ACTOR*, int32_t type, int32_t cue, int32_t) {
    AiTrace_Record("Facial_OnToken", static_cast<float>(type), static_cast<float>(cue));
}
void HeadTracking_OnToken(AI_ACTOR*, int32_t behaviour, float duration) {
    AiTrace_Record("HeadTracking_OnToken", static_cast<float>(behaviour), duration);
}
void* StoryScene_GetPlayingEnvironment() { return nullptr; }
bool StoryScene_IsInGameMomentRunning() { return false; }
void* LoadingAnimationManager_GetCurrentLoadingAnimation(int32_t) { return nullptr; }
