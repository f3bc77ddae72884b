// Until the post-up motions and the team AI's post records exist: nobody
// has a post defender, a post-up is worth what a test says (0 otherwise),
// the last post-up was long ago (or as a test says), no status, busy or
// post-entry bits are set and the team never posted up from the wing.
#include "basketball/ai/post_option_services.h"

namespace {

float g_post_option_value = 0.0f;
float g_post_option_since = 1000.0f;

}  // namespace

AI_QBL_ACTOR* Mvs_GetPostDefender(AI_QBL_ACTOR* player) { return (void)player, nullptr; }
float Mvs_GetPostUpValue(AI_QBL_ACTOR* player, const KZVECTOR4& target, int32_t wing) {
    (void)player, (void)target, (void)wing;
    return g_post_option_value;
}
float Mvs_GetSecondsSinceLastPostUp(const AI_QBL_ACTOR* player) { return (void)player, g_post_option_since; }
uint32_t Mvs_GetMotionStatus(const AI_QBL_ACTOR* player) { return (void)player, 0u; }
bool Mvs_IsMotionBusy(const AI_QBL_ACTOR* player) { return (void)player, false; }
bool Mvs_IsInPostEntryState(const AI_QBL_ACTOR* player) { return (void)player, false; }
float AiTeam_GetSecondsSinceWingPostUp(const AI_TEAM* team) { return (void)team, 1000.0f; }

void PostOptionServices_SetPostUpValue(float value) { g_post_option_value = value; }
void PostOptionServices_SetSecondsSincePostUp(float seconds) { g_post_option_since = seconds; }
void PostOptionServices_Reset() {
    g_post_option_value = 0.0f;
    g_post_option_since = 1000.0f;
}
