#include "basketball/ai/team_tendency_profile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/ai/team_tendency_tables.h"
#include "basketball/ai/tendency_guarding.h"
#include "basketball/ai/tendency_recording.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"

namespace {

// The in-memory context of the possession being recorded.
struct TENDENCY_CONTEXT {
    AI_TEAM* team;
    float start_time;
    int32_t margin;
    float time_left;
    int32_t last_action;
    float last_pass_time;
    int32_t class_a_counted;
    AI_PLAYER* inbound_player;
    int32_t inbound_list;  // 0 front court, 1 back court
    int32_t inbound_entry;
    float inbound_stop_time;
};
TENDENCY_CONTEXT g_tendency_context{};

constexpr float kTendencyPassSpacing = 1.0f;
constexpr float kTendencyFarEnough = 304.8f;

int16_t TendencyRound(float value) {
    const float clamped = std::clamp(value, -32768.0f, 32767.0f);
    return static_cast<int16_t>(std::lround(clamped));
}

int32_t TendencyPositionOf(const AI_PLAYER* player) { return player ? std::clamp(player->position_slot, 0, 6) : 0; }

bool TendencyRecords(const AI_PLAYER* player) {
    return player && TendencyRec_GetRecordingProfile(player->team) && !AI_IsExcludedFromRecording(player);
}

void TendencyBumpPassByte(uint8_t* bytes, int32_t bucket) {
    uint8_t& b = bytes[std::clamp(bucket, 0, 3)];
    if (b == 255) b = 0;
    if (b < 254) ++b;
}

}  // namespace

TENDENCY_POINT TendencyRec_ToAttackFrame(float x, float z) {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    const float direction = static_cast<float>(AiTeam_GetAttackDirection(flow ? flow->offense : nullptr));
    return TENDENCY_POINT{TendencyRound(x * direction), TendencyRound(z * direction)};
}

void TendencyProfile_CheckAtGameStart(TEAM_TENDENCY_PROFILE* profile) {
    if (!profile || profile->size == TENDENCY_PROFILE_SIZE) return;
    char16_t name[16];
    std::memcpy(name, profile->name, sizeof(name));
    const int32_t mode = profile->mode;
    std::memset(static_cast<void*>(profile), 0, sizeof(*profile));
    std::memcpy(profile->name, name, sizeof(name));
    profile->mode = mode;
    profile->size = TENDENCY_PROFILE_SIZE;
}

TEAM_TENDENCY_PROFILE* TendencyRec_GetRecordingProfile(const AI_TEAM* team) {
    TEAM_TENDENCY_PROFILE* profile = Team_GetTendencyProfile(team);
    return profile && profile->mode == TENDENCY_MODE_RECORDING ? profile : nullptr;
}

void TendencyRec_StartPossession(AI_TEAM* team) {
    const TENDENCY_CONTEXT kept = g_tendency_context;
    g_tendency_context = TENDENCY_CONTEXT{};
    // The pending inbound survives the new possession.
    g_tendency_context.inbound_player = kept.inbound_player;
    g_tendency_context.inbound_list = kept.inbound_list;
    g_tendency_context.inbound_entry = kept.inbound_entry;
    TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(team);
    if (!profile) return;
    const int32_t index = std::clamp(profile->possession_index, 0, TENDENCY_POSSESSIONS - 1);
    TENDENCY_POSSESSION& record = profile->possessions[index];
    record = TENDENCY_POSSESSION{};
    const int32_t margin = std::clamp(GameStats_GetScoreMargin(team == AI_GetTeam(1) ? 1 : 0), -31, 31);
    record.bucket_and_margin = (static_cast<uint32_t>(margin) & 0x3Fu) << 3;
    for (uint8_t* bytes : {record.class_a_passes, record.class_c_passes, record.class_b_passes})
        for (int32_t b = 0; b < 3; ++b) bytes[b] = 255;
    g_tendency_context.team = team;
    g_tendency_context.start_time = GameClock_GetPeriodTimeLeft();
    g_tendency_context.margin = margin;
    g_tendency_context.last_action = -1;
    g_tendency_context.time_left = GameClock_GetPossessionTimeLeft();
    g_tendency_context.last_pass_time = -1000.0f;
}

bool TendencyRec_AddAction(AI_PLAYER* player, int32_t kind, uint32_t flags) {
    if (!TendencyRecords(player)) return false;
    TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(player->team);
    TENDENCY_POSSESSION& record = profile->possessions[std::clamp(profile->possession_index, 0, TENDENCY_POSSESSIONS - 1)];
    TENDENCY_ACTION* free_entry = nullptr;
    for (TENDENCY_ACTION& action : record.actions)
        if (action.start_time == 0) {
            free_entry = &action;
            break;
        }
    if (!free_entry) return false;  // five actions a possession
    static const int32_t kEvents[6] = {0, 5, 8, 9, 10, 11};
    if (kind >= 1 && kind <= 5) TendencyRec_CountEvent(player, kEvents[kind]);
    const float left = GameClock_GetPossessionTimeLeft();
    const int32_t start = std::clamp(static_cast<int32_t>(g_tendency_context.time_left), 1, 31);
    free_entry->start_time = static_cast<uint8_t>(start);
    free_entry->recorded_time = static_cast<uint8_t>(std::clamp(static_cast<int32_t>(left), 1, 31));
    free_entry->kind_and_position = static_cast<uint8_t>((kind & 0xF) | (TendencyPositionOf(player) << 4));
    free_entry->flags = static_cast<uint8_t>(flags & 0x1Fu);
    free_entry->spot = TendencyRec_ToAttackFrame(player->position.x, player->position.z);
    return true;
}

void TendencyRec_RecordPass(AI_PLAYER* passer, AI_PLAYER* receiver, bool class_b, bool bit0, bool lead, bool /*bit25*/,
                            float target_x, float target_z) {
    if (!TendencyRecords(passer)) return;
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    const float direction = static_cast<float>(AiTeam_GetAttackDirection(flow ? flow->offense : nullptr));
    if (!(passer->position.z * direction > kTendencyFarEnough)) return;
    TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(passer->team);
    TENDENCY_POSSESSION& record = profile->possessions[std::clamp(profile->possession_index, 0, TENDENCY_POSSESSIONS - 1)];
    if (bit0) return;
    const float now = Bhv_GetGameTime();
    const int32_t bucket = TeamTendency_GetBucket(GameClock_GetPossessionTimeLeft());
    // Class B goes before class C (a pass into the paint); others are A.
    const int32_t pass_class = class_b ? 1 : (std::fabs(target_x) < 244.0f && direction * target_z > 853.0f ? 2 : 0);
    const bool counted = !g_tendency_context.class_a_counted || pass_class != 0 ||
                         now - g_tendency_context.last_pass_time >= kTendencyPassSpacing;
    if (!counted) return;
    uint8_t* bytes = pass_class == 0 ? record.class_a_passes : (pass_class == 1 ? record.class_b_passes : record.class_c_passes);
    TendencyBumpPassByte(bytes, bucket);
    const bool first_pass = pass_class == 0 && !g_tendency_context.class_a_counted;
    if (pass_class == 0) g_tendency_context.class_a_counted = 1;
    if (!receiver) return;
    TendencyRec_CountEvent(passer, 12);
    TENDENCY_PASS_LIST& list = profile->passes[pass_class];
    const int32_t ring = std::clamp(list.ring, 0, TENDENCY_PASS_RECORDS - 1);
    TENDENCY_PASS_RECORD& entry = list.records[ring];
    entry.first = pass_class == 1 ? TendencyRec_ToAttackFrame(receiver->position.x, receiver->position.z)
                                  : TendencyRec_ToAttackFrame(target_x, target_z);
    entry.second = TendencyRec_ToAttackFrame(passer->position.x, passer->position.z);
    const float since = std::clamp(now - g_tendency_context.last_pass_time, 0.0f, 15.0f);
    entry.word1 = static_cast<uint32_t>(TendencyPositionOf(receiver) & 0xF) |
                  (static_cast<uint32_t>(TendencyPositionOf(passer) & 7) << 4) |
                  (static_cast<uint32_t>(since) << 8) | (static_cast<uint32_t>(bucket & 3) << 12) |
                  (lead ? 1u << 17 : 0u) | (first_pass ? 1u << 18 : 0u);
    entry.word2 = 0;
    ++list.counts[TendencyPositionOf(passer)];
    list.ring = (ring + 1) % TENDENCY_PASS_RECORDS;
    g_tendency_context.last_pass_time = now;
}

void TendencyRec_RecordInboundSpot(AI_TEAM* team, AI_PLAYER* receiver) {
    TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(team);
    if (!profile || !receiver || AI_IsExcludedFromRecording(receiver)) return;
    const float direction = static_cast<float>(AiTeam_GetAttackDirection(team));
    const bool frontcourt = receiver->position.z * direction > 0.0f;
    TENDENCY_SPOT_LIST& list = frontcourt ? profile->frontcourt_inbounds : profile->backcourt_inbounds;
    const int32_t ring = std::clamp(list.ring, 0, TENDENCY_SPOT_ENTRIES - 1);
    TENDENCY_SPOT_ENTRY& entry = list.entries[ring];
    entry = TENDENCY_SPOT_ENTRY{};
    entry.first = TendencyRec_ToAttackFrame(receiver->position.x, receiver->position.z);
    entry.flags = static_cast<uint32_t>(receiver->position_slot & 7);
    if (Bhv_GetGameTime() - g_tendency_context.inbound_stop_time < 1.0f) entry.flags |= 0x10u;
    g_tendency_context.inbound_player = receiver;
    g_tendency_context.inbound_list = frontcourt ? 0 : 1;
    g_tendency_context.inbound_entry = ring;
    // The receiver's band by his attribute 12 (whole-number rating).
    const int32_t band = TendencyRec_GetAttackerBand(receiver);
    uint8_t* counters = profile->inbound_receivers[band];
    ++counters[7];
    if (counters[7] > 253 || counters[6] > 253)
        for (int32_t i = 0; i < 9; ++i) counters[i] = static_cast<uint8_t>(counters[i] / 2);
}

void TendencyRec_RecordCatch(AI_PLAYER* receiver, float pass_value, bool in_paint, bool pass_kind_test) {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(flow ? flow->defense : nullptr);
    if (!profile || !receiver) return;
    const int32_t band = pass_value >= 0.9f ? 0 : (pass_value >= 0.8f ? 1 : (pass_value >= 0.7f ? 2 : 3));
    int32_t* counts = profile->receptions[band];
    if (counts[0] > 2147483646 - 1) {
        for (int32_t i = 0; i < 3; ++i) counts[i] /= 2;
    }
    ++counts[0];
    if (in_paint)
        ++counts[1];
    else if (pass_kind_test)
        ++counts[2];
}

void TendencyRec_AccumulateDefence(AI_TEAM* defense, float frame_time) {
    TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(defense);
    if (!profile) return;
    const float direction = -static_cast<float>(AiTeam_GetAttackDirection(defense));
    for (AI_PLAYER* d = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; d; d = d->next_teammate) {
        if (!d->controller || d->controller->slot == -1 || d->position.z * direction <= 0.0f) continue;
        AI_ACTOR* opponent = AI_GetMatchupOpponent(d);
        if (opponent && opponent->position.z * direction <= 0.0f) continue;
        const bool flagged = (d->controller->flags & 2u) != 0;
        const bool on_ball = opponent && (opponent == AI_GetGameBallHandler() || AI_IsInConeToBasket(d, opponent, 8192));
        if (on_ball) {
            profile->on_ball_time += frame_time;
            if (flagged) profile->on_ball_time_flagged += frame_time;
        } else {
            const int32_t slot = std::clamp(d->position_slot, 0, 5);
            profile->off_ball_time[slot] += frame_time;
            if (flagged) profile->off_ball_time_flagged[slot] += frame_time;
        }
        profile->defence_time += frame_time;
        return;  // one defender a frame
    }
}
