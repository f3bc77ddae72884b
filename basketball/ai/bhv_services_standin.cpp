// Stand-ins for the team AI, route steering, locomotion bands and the
// behaviours of other families (see bhv_services.h): each records its call
// in the AI call trace where a test may look for it.
#include <unordered_map>

#include "basketball/ai/bhv_services.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

namespace {

struct BHV_SERVICES_STANDIN_STATE {
    std::unordered_map<const AI_TEAM*, int32_t> play_states;
    int32_t phase = 0;
    float restart_end_time = -1.0e9f;
    BHV_ROUTE_QUERY last_query{};
    int32_t query_count = 0;
    bool ambient_jog_starts = false;
};

BHV_SERVICES_STANDIN_STATE& BhvServicesStandin() {
    static BHV_SERVICES_STANDIN_STATE state;
    return state;
}

}  // namespace

int32_t TeamAi_GetPlayState(const AI_TEAM* team) {
    auto& states = BhvServicesStandin().play_states;
    auto found = states.find(team);
    return found == states.end() ? 0 : found->second;
}

void TeamAi_SetPlayState(const AI_TEAM* team, int32_t state) { BhvServicesStandin().play_states[team] = state; }
int32_t TeamAi_GetPhase() { return BhvServicesStandin().phase; }
void TeamAi_SetPhase(int32_t phase) { BhvServicesStandin().phase = phase; }
float GameFlow_GetRestartEndTime() { return BhvServicesStandin().restart_end_time; }
void GameFlow_SetRestartEndTime(float time) { BhvServicesStandin().restart_end_time = time; }

void Route_Steer(AI_QBL_ACTOR* actor, const KZVECTOR4& point, const BHV_ROUTE_QUERY& query, float speed,
                 uint32_t* heading, float* speed_out) {
    BHV_SERVICES_STANDIN_STATE& state = BhvServicesStandin();
    state.last_query = query;
    ++state.query_count;
    *heading = Actor_GetHeadingTo(actor, point) & 0xFFFFu;
    *speed_out = speed;
}

const BHV_ROUTE_QUERY& Route_GetLastQuery() { return BhvServicesStandin().last_query; }
int32_t Route_GetQueryCount() { return BhvServicesStandin().query_count; }
void Route_ResetQueries() {
    BhvServicesStandin().query_count = 0;
    BhvServicesStandin().last_query = {};
}

float Mvs_AdjustSpeedCapToBand(AI_QBL_ACTOR* actor, float cap) { return (void)actor, cap; }
bool AI_TryAmbientJog(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t jog_option) {
    (void)actor, (void)point, (void)jog_option;
    AiTrace_Record("AI_TryAmbientJog");
    return BhvServicesStandin().ambient_jog_starts;
}

void AI_SetAmbientJogAnswer(bool starts) { BhvServicesStandin().ambient_jog_starts = starts; }

int32_t Bhv_TryJoinPlaySetup(AI_QBL_ACTOR* actor) { return (void)actor, 0; }

bool Bhv_CanPassTo(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, int32_t lane_option) {
    return (void)lane_option, passer && receiver && passer != receiver;
}


bool Mvs_StartStopTurn(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t final_heading) {
    (void)actor, (void)point, (void)final_heading;
    AiTrace_Record("Mvs_StartStopTurn");
    return false;
}
