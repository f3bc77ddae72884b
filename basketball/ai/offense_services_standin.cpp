// Stand-ins for the services the offensive decision asks of modules not
// built yet (see offense_services.h): answers a test may set, else neutral.
#include <algorithm>
#include <unordered_map>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/offense_services.h"
#include "common/ai/ai_calltrace.h"

namespace {

struct OFFENSE_PASS_ANSWER {
    float quality = 0.0f;
    int32_t kind = 0;
    int32_t lead_flag = 0;
};

struct OFFENSE_DRIBBLE_STATE {
    uint32_t flags = 0;
    float pick_up_time = 0.0f;
};

struct OFFENSE_LANE_RECORD {
    float seconds_left = 4.0f;
    bool suspended = false;
};

struct OFFENSE_SERVICES_STANDIN_STATE {
    std::unordered_map<const AI_QBL_ACTOR*, OFFENSE_PASS_ANSWER> pass_answers;
    std::unordered_map<const AI_QBL_ACTOR*, OFFENSE_DRIBBLE_STATE> dribbles;
    std::unordered_map<const AI_QBL_ACTOR*, int32_t> post_tendencies;
    OFFENSE_LANE_RECORD lanes[5];
    float backcourt_time_left = 10.0f;
    bool set_play_on = false;
    bool runner_stopped = false;
    float lane_openness = 1.0f;
};

OFFENSE_SERVICES_STANDIN_STATE& OffenseServicesStandin() {
    static OFFENSE_SERVICES_STANDIN_STATE state;
    return state;
}

int32_t OffenseLaneRecordIndex(int32_t position_slot) { return std::clamp(position_slot - 1, 0, 4); }

}  // namespace

float TeamAi_EvaluatePassTo(TEAMAI_PASS_EVALUATION* out, AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver,
                            int32_t option) {
    (void)passer, (void)option;
    TEAMAI_PASS_EVALUATION evaluation;
    OFFENSE_PASS_ANSWER answer;
    auto& answers = OffenseServicesStandin().pass_answers;
    if (auto found = answers.find(receiver); found != answers.end()) answer = found->second;
    if (receiver) evaluation.lead_spots[0] = receiver->position;
    evaluation.quality[0] = answer.quality;
    evaluation.spot_count = receiver ? 1 : 0;
    evaluation.kind = answer.kind;
    evaluation.lead_flag = answer.lead_flag;
    if (out) *out = evaluation;
    return answer.quality;
}

void TeamAi_SetPassAnswer(const AI_QBL_ACTOR* receiver, float quality, int32_t kind, int32_t lead_flag) {
    OffenseServicesStandin().pass_answers[receiver] = OFFENSE_PASS_ANSWER{quality, kind, lead_flag};
}

void TeamAi_ClearPassAnswers() { OffenseServicesStandin().pass_answers.clear(); }

uint32_t Mvs_GetDribbleFlags(const AI_QBL_ACTOR* actor) {
    auto& dribbles = OffenseServicesStandin().dribbles;
    auto found = dribbles.find(actor);
    return found == dribbles.end() ? 0u : found->second.flags;
}

float Mvs_GetDribblePickUpTime(const AI_QBL_ACTOR* actor) {
    auto& dribbles = OffenseServicesStandin().dribbles;
    auto found = dribbles.find(actor);
    return found == dribbles.end() ? 0.0f : found->second.pick_up_time;
}

void Mvs_SetDribbleState(const AI_QBL_ACTOR* actor, uint32_t flags, float pick_up_time) {
    OffenseServicesStandin().dribbles[actor] = OFFENSE_DRIBBLE_STATE{flags, pick_up_time};
}

bool Mvs_IsCatchReady(const AI_QBL_ACTOR* actor) { return (void)actor, true; }

int32_t Player_GetPostTendency(const AI_QBL_ACTOR* player) {
    auto& tendencies = OffenseServicesStandin().post_tendencies;
    auto found = tendencies.find(player);
    return found == tendencies.end() ? 50 : found->second;
}

void Player_SetPostTendency(const AI_QBL_ACTOR* player, int32_t tendency) {
    OffenseServicesStandin().post_tendencies[player] = tendency;
}

float GameFlow_GetLaneTimeLeft(int32_t position_slot) {
    return OffenseServicesStandin().lanes[OffenseLaneRecordIndex(position_slot)].seconds_left;
}

bool GameFlow_IsLaneCountSuspended(int32_t position_slot) {
    return OffenseServicesStandin().lanes[OffenseLaneRecordIndex(position_slot)].suspended;
}

void GameFlow_SetLaneTime(int32_t position_slot, float seconds_left, bool suspended) {
    OffenseServicesStandin().lanes[OffenseLaneRecordIndex(position_slot)] = {seconds_left, suspended};
}

float GameFlow_GetBackcourtTimeLeft() { return OffenseServicesStandin().backcourt_time_left; }
void GameFlow_SetBackcourtTimeLeft(float seconds) { OffenseServicesStandin().backcourt_time_left = seconds; }

bool SetPlay_IsModuleOn() { return OffenseServicesStandin().set_play_on; }
bool PlayRunner_IsStopped() { return OffenseServicesStandin().runner_stopped; }
void SetPlay_SetModuleState(bool on, bool runner_stopped) {
    OffenseServicesStandin().set_play_on = on;
    OffenseServicesStandin().runner_stopped = runner_stopped;
}

bool TeamAi_IsLocked(const AI_TEAM* team) { return (void)team, false; }
void TeamAi_EndTransition(const AI_TEAM* team) {
    (void)team;
    AiTrace_Record("TeamAi_EndTransition");
}

float AI_GetLaneOpenness(AI_QBL_ACTOR* actor, const KZVECTOR4& from, const KZVECTOR4& to, float width) {
    (void)actor, (void)from, (void)to, (void)width;
    return OffenseServicesStandin().lane_openness;
}

void AI_SetLaneOpenness(float openness) { OffenseServicesStandin().lane_openness = openness; }

float Bhv_EvaluateDrivePath(BHV_DRIVE_PATH* out, AI_QBL_ACTOR* ball_handler, AI_QBL_ACTOR* const* defenders,
                            int32_t defender_count, const KZVECTOR4& target, float step, float threshold,
                            float margin) {
    (void)ball_handler, (void)defenders, (void)defender_count, (void)target, (void)step, (void)threshold,
        (void)margin;
    if (out) *out = BHV_DRIVE_PATH{};
    return 0.0f;
}

float AI_GetPathOpenness(AI_QBL_ACTOR* const* defenders, int32_t defender_count, const KZVECTOR4& from,
                         const KZVECTOR4& to) {
    (void)defenders, (void)defender_count, (void)from, (void)to;
    return 1.0f;
}

bool Freelance_GetFreeSpot(const AI_QBL_ACTOR* player, KZVECTOR4* spot) { return (void)player, (void)spot, false; }

float PostUp_GetRelativeDepth(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender, int32_t option) {
    return (void)actor, (void)defender, (void)option, 0.0f;
}

bool Defense_IsInDirectiveSlot2(const AI_QBL_ACTOR* defender) { return (void)defender, false; }
int32_t TeamAi_GetPlayControlSetting(const AI_TEAM* team) { return (void)team, 0; }

namespace {
std::unordered_map<const AI_QBL_ACTOR*, bool>& OffenseScoringMoveLocks() {
    static std::unordered_map<const AI_QBL_ACTOR*, bool> locks;
    return locks;
}
}  // namespace

bool Mvs_IsScoringMoveLocked(const AI_QBL_ACTOR* actor) {
    auto& locks = OffenseScoringMoveLocks();
    auto found = locks.find(actor);
    return found != locks.end() && found->second;
}

void Mvs_SetScoringMoveLocked(const AI_QBL_ACTOR* actor, bool locked) { OffenseScoringMoveLocks()[actor] = locked; }

int32_t GameSettings_GetCourtVariant() { return 0; }

bool SetPlay_GetPlayerSpot(const AI_QBL_ACTOR* player, KZVECTOR4* spot) { return (void)player, (void)spot, false; }
