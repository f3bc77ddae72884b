// Stand-in until the shooting and post-up motion states exist: one shooting
// actor with his shot, and one actor posting up, as a caller sets them.
#include "basketball/ai/mvs_shot_queries.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/mvs_shot_state_queries.h"

namespace {
const AI_QBL_ACTOR* g_shot_queries_shooter = nullptr;
MVS_SHOT_DATA g_shot_queries_shot{};
const AI_QBL_ACTOR* g_shot_queries_posting_up = nullptr;
}  // namespace

// A real shooting state counts too; the statistics' shot data stays the
// one a caller set.
bool Mvs_IsInShotState(const AI_QBL_ACTOR* actor) {
    return actor && (actor == g_shot_queries_shooter || Mvs_IsInShotStateFlag(const_cast<AI_QBL_ACTOR*>(actor)));
}

const MVS_SHOT_DATA* Mvs_GetCurrentShotData(const AI_QBL_ACTOR* actor) {
    return actor && actor == g_shot_queries_shooter ? &g_shot_queries_shot : nullptr;
}

bool Mvs_IsInPostUpState(const AI_QBL_ACTOR* actor) { return actor && actor == g_shot_queries_posting_up; }

void MvsShotQueries_SetShooting(const AI_QBL_ACTOR* actor, const MVS_SHOT_DATA* shot) {
    g_shot_queries_shooter = actor;
    g_shot_queries_shot = shot ? *shot : MVS_SHOT_DATA{};
}

void MvsShotQueries_SetPostingUp(const AI_QBL_ACTOR* actor) { g_shot_queries_posting_up = actor; }

void MvsShotQueries_Clear() {
    g_shot_queries_shooter = nullptr;
    g_shot_queries_shot = {};
    g_shot_queries_posting_up = nullptr;
}
