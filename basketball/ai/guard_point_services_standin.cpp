// Until the guarding behaviours, the post-up states and the team AI's
// tables are built: no post fronting, a defender can always face a man for
// a deny, the lane is never left, the help step is the guarding gap toward
// the basket, and the help class, its coverage and the team-AI flag word
// are settable (0, nothing covered, 0).
#include "basketball/ai/guard_point_services.h"

#include "basketball/ai/guard_context.h"

namespace {
uint32_t g_guard_flag_word = 0;
uint32_t g_guard_covered_mask = 0;
int32_t g_guard_help_class = 0;
}  // namespace

bool Def_IsPostFrontAllowed(const AI_ACTOR*, const AI_ACTOR*) { return false; }
bool Def_CanFaceForDeny(const AI_ACTOR*, const AI_ACTOR*, int32_t) { return true; }
bool Def_ExitLane(AI_ACTOR*, AI_ACTOR*, KZVECTOR4*) { return false; }

void GuardContext_AddHelpStep(KZVECTOR4* point, const DEF_GUARD_CONTEXT* context) {
    point->x += context->basketDirection.x * context->extraGap;
    point->z += context->basketDirection.z * context->extraGap;
}

int32_t Def_GetHelpClass(const AI_TEAM*) { return g_guard_help_class; }
bool Def_IsHelpZoneCovered(const AI_TEAM*, int32_t help_index) {
    return help_index >= 0 && help_index < 32 && ((g_guard_covered_mask >> help_index) & 1u);
}
uint32_t Def_GetTeamAiFlagWord(const AI_TEAM*) { return g_guard_flag_word; }
void Def_SetGuardServicesForTesting(uint32_t flag_word, uint32_t covered_mask, int32_t help_class) {
    g_guard_flag_word = flag_word;
    g_guard_covered_mask = covered_mask;
    g_guard_help_class = help_class;
}
