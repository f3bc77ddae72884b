// Until the finishing packages and the shooting starts exist: the
// situation holds the shooter's distance and heading to his basket, the
// search answers what a test sets (nothing at first), no contact dunk row,
// no jump shot, no pass out of a shot (counted) or follow-up, nobody moves
// into a move, no contact finish and requests map to themselves.
#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/finish_search.h"

namespace {

constexpr float kFinishStandinCmToFeet = 0.0328084f;
const FINISH_PACKAGE_ROW* g_finish_standin_row = nullptr;
FINISH_MOVE g_finish_standin_move{};
int32_t g_finish_standin_pass_outs = 0;

}  // namespace

bool FinishSearch_BuildSituation(FINISH_SITUATION* out, AI_ACTOR* player, int32_t request, int32_t argument,
                                 int32_t contact_kind, int32_t flag) {
    (void)flag;
    AI_QBL_ACTOR* qbl = player ? player->AsQblActor() : nullptr;
    if (!out || !qbl) return false;
    *out = FINISH_SITUATION{};
    out->shooter = player;
    out->request_id = request;
    out->request_argument = argument;
    out->contact_kind = contact_kind;
    out->scale = player->stride_scale > 0.0f ? player->stride_scale : 1.0f;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(qbl);
    out->distance_feet = Actor_GetDistanceTo(player, basket) * kFinishStandinCmToFeet / out->scale;
    out->basket_heading = Actor_GetHeadingTo(player, basket);
    return true;
}

const FINISH_PACKAGE_ROW* FinishSearch_Find(AI_ACTOR* player, FINISH_SITUATION* situation, FINISH_MOVE* out_move) {
    (void)player, (void)situation;
    if (g_finish_standin_row && out_move) *out_move = g_finish_standin_move;
    return g_finish_standin_row;
}

const FINISH_PACKAGE_ROW* Mvs_FindContactDunkRow(AI_ACTOR* player, FINISH_SITUATION* situation, FINISH_MOVE* out_move) {
    (void)player, (void)situation, (void)out_move;
    return nullptr;
}

bool MVS_InitiatePassOutOfShot(AI_ACTOR* actor, int32_t request, int32_t argument, int32_t flag, int32_t contact) {
    (void)actor, (void)request, (void)argument, (void)flag, (void)contact;
    ++g_finish_standin_pass_outs;
    return false;
}

bool Mvs_TryRequestFollowUp(AI_ACTOR* actor, int32_t request, int32_t argument) {
    (void)actor, (void)request, (void)argument;
    return false;
}

bool Mvs_IsMovingIntoMove(AI_ACTOR* actor) {
    (void)actor;
    return false;
}

int32_t Mvs_GetContactFinishKind(AI_ACTOR* actor, bool moving) {
    (void)actor, (void)moving;
    return 0;
}

int32_t Mvs_MapFinishRequest(AI_ACTOR* actor, int32_t request, bool moving, int32_t kind) {
    (void)actor, (void)moving, (void)kind;
    return request;
}

void FinishSearch_SetAnswer(const FINISH_PACKAGE_ROW* row, const FINISH_MOVE* move) {
    g_finish_standin_row = row;
    g_finish_standin_move = move ? *move : FINISH_MOVE{};
}

int32_t FinishSearch_GetPassOutCount() { return g_finish_standin_pass_outs; }

void FinishSearch_Reset() {
    g_finish_standin_row = nullptr;
    g_finish_standin_move = FINISH_MOVE{};
    g_finish_standin_pass_outs = 0;
}
