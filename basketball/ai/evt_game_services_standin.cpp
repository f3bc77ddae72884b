#include "basketball/ai/evt_game_services.h"

#include <map>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "common/ai/ai_calltrace.h"

namespace {

std::map<const AI_QBL_ACTOR*, int32_t>& EvtServicesStateTypes() {
    static std::map<const AI_QBL_ACTOR*, int32_t> types;
    return types;
}

float EvtServicesId(const AI_QBL_ACTOR* actor) { return actor ? static_cast<float>(actor->actor_id) : -1.0f; }
float EvtServicesSide(const AI_TEAM* team) { return team ? static_cast<float>(team->away) : -1.0f; }

}  // namespace

int32_t Mvs_GetActorStateType(const AI_QBL_ACTOR* actor) {
    const auto found = EvtServicesStateTypes().find(actor);
    return found == EvtServicesStateTypes().end() ? 0 : found->second;
}
void MvsStateTypes_Set(const AI_QBL_ACTOR* actor, int32_t type) { EvtServicesStateTypes()[actor] = type; }
void MvsStateTypes_Clear() { EvtServicesStateTypes().clear(); }

void Team_SetUpInbound(AI_TEAM* team, int32_t spot_kind, int32_t side) {
    AiTrace_Record("Team_SetUpInbound", EvtServicesSide(team), static_cast<float>(spot_kind * 10 + side));
}
void Team_SetUpInboundAt(AI_TEAM* team, const KZVECTOR4& spot) {
    AiTrace_Record("Team_SetUpInboundAt", EvtServicesSide(team), spot.z);
}
void Team_ResolveLastPossession(AI_QBL_ACTOR* player, int32_t kind) {
    AiTrace_Record("Team_ResolveLastPossession", EvtServicesId(player), static_cast<float>(kind));
}

void Game_SetUpHeldBall(AI_QBL_ACTOR* player, AI_QBL_ACTOR* other) {
    AiTrace_Record("Game_SetUpHeldBall", EvtServicesId(player), EvtServicesId(other));
}

void Facial_RequestState(AI_QBL_ACTOR* /*actor*/, int32_t /*state*/) {}
void Facial_RequestRandomIdleState(AI_QBL_ACTOR* /*actor*/) {}
void Team_RequestReaction(AI_TEAM* team, int32_t reaction) {
    AiTrace_Record("Team_RequestReaction", EvtServicesSide(team), static_cast<float>(reaction));
}
void Coach_RequestSidelineReaction(AI_TEAM* team, int32_t reaction) {
    AiTrace_Record("Coach_RequestSidelineReaction", EvtServicesSide(team), static_cast<float>(reaction));
}
void EVT_Turnover(AI_QBL_ACTOR* player, int32_t turnover_kind) {
    AiTrace_Record("EVT_Turnover", EvtServicesId(player), static_cast<float>(turnover_kind));
}

void GamePresentation_RecordStoppage(int32_t stoppage_kind, AI_QBL_ACTOR* a, AI_QBL_ACTOR* /*b*/,
                                     int32_t /*detail*/, int32_t /*value*/) {
    AiTrace_Record("GamePresentation_RecordStoppage", static_cast<float>(stoppage_kind), EvtServicesId(a));
}

namespace {
struct EVT_SERVICES_HISTORY_EVENT {
    int32_t type;
    AI_QBL_ACTOR* player;
    float time;
};
EVT_SERVICES_HISTORY_EVENT g_evt_services_history{};
AI_QBL_ACTOR* g_evt_services_pass_receiver = nullptr;
}  // namespace

bool GameHistory_GetNewestPlayEvent(int32_t type, AI_QBL_ACTOR** player, float* time) {
    if (!g_evt_services_history.player || g_evt_services_history.type != type) return false;
    *player = g_evt_services_history.player;
    *time = g_evt_services_history.time;
    return true;
}
void GameHistory_SetNewestPlayEvent(int32_t type, AI_QBL_ACTOR* player, float time) {
    g_evt_services_history = {type, player, time};
}
AI_QBL_ACTOR* Ball_GetPassReceiver() { return g_evt_services_pass_receiver; }
void Ball_SetPassReceiver(AI_QBL_ACTOR* receiver) { g_evt_services_pass_receiver = receiver; }
void EvtGameServices_Reset() {
    g_evt_services_history = {};
    g_evt_services_pass_receiver = nullptr;
    MvsStateTypes_Clear();
}

void Team_AddFoul(AI_QBL_ACTOR* fouler, int32_t count) {
    AiTrace_Record("Team_AddFoul", EvtServicesId(fouler), static_cast<float>(count));
}
void Game_RecordFoul(AI_QBL_ACTOR* fouler, AI_QBL_ACTOR* /*fouled*/, int32_t kind, int32_t /*free_throw_flag*/) {
    AiTrace_Record("Game_RecordFoul", EvtServicesId(fouler), static_cast<float>(kind));
}
void Player_ApplyFoulToShot(AI_QBL_ACTOR* player) { AiTrace_Record("Player_ApplyFoulToShot", EvtServicesId(player)); }
void Team_AwardTechnical(AI_QBL_ACTOR* coach, int32_t detail) {
    AiTrace_Record("Team_AwardTechnical", EvtServicesId(coach), static_cast<float>(detail));
}
void Game_SetEjectedPlayer(AI_QBL_ACTOR* player, float time) {
    AiTrace_Record("Game_SetEjectedPlayer", EvtServicesId(player), time);
}
