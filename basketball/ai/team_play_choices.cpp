// The moments of a possession that a team playing from its tendency
// profile decides from the profile: its game-start values, the triple
// threat after a catch, the frontcourt catch, the inbound entries and whom
// the team watches after a catch.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_triple_threat.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/player_choice.h"
#include "basketball/ai/mvs_ball_pickup_base.h"
#include "basketball/ai/team_play.h"
#include "basketball/ai/team_play_services.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/tendency_recording.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kChoicesFrontcourt = 304.8f;
constexpr float kChoicesClusterReach = 304.8f;
constexpr uint32_t kChoicesHeldBallModes = 0xC0u;
constexpr int32_t kChoicesPostUpState = 34;
// About 140 degrees of a 65536 turn.
constexpr int32_t kChoicesPostUpArc = 25486;
// Action kind 0..5 to the plan step that replays it.
constexpr int32_t kChoicesStepKinds[6] = {5, 7, 8, 9, 6, 6};

// The 16-bit heading of a floor vector: 0 along +z, 16384 along +x.
int32_t ChoicesHeading(float x, float z) {
    return static_cast<int32_t>(std::lround(std::atan2(x, z) * 32768.0 / 3.14159265358979323846)) & 0xFFFF;
}

float ChoicesDepth(const AI_ACTOR* actor) { return actor->position.z * TeamTendency_GetOffenseDirection(); }

bool ChoicesLive() { return GameType_IsActive() && GameType_GetGameState() == GAME_STATE_LIVE; }

int32_t ChoicesPosition(const AI_PLAYER* player) { return std::clamp(player->position_slot, 0, 6); }

uint32_t ChoicesRandom() { return static_cast<uint32_t>(KZRandom_Next(KZRandom_GetGlobal())); }

int32_t ChoicesSignedNibble(uint32_t word) {
    const int32_t nibble = static_cast<int32_t>(word & 0xFu);
    return nibble >= 8 ? nibble - 16 : nibble;
}

// One spot entry of a 20-entry list, kept uniformly among those of another
// player's slot; entry 0 when none qualifies.
TENDENCY_SPOT_ENTRY ChoicesPickSpotEntry(const TENDENCY_SPOT_LIST& list, int32_t own_slot) {
    int32_t seen = 0, kept = 0;
    for (int32_t i = 0; i < TENDENCY_SPOT_ENTRIES; ++i) {
        const int32_t slot = static_cast<int32_t>(list.entries[i].flags & 7u);
        if (slot == 0 || slot == own_slot) continue;
        ++seen;
        if (ChoicesRandom() % static_cast<uint32_t>(seen) == 0) kept = i;
    }
    return list.entries[kept];
}

void ChoicesFillDefenceShares(const TEAM_TENDENCY_PROFILE& profile, TEAM_PLAY_STATE& state) {
    // A new profile has no defence time yet: every share stays 0.
    const float total = profile.defence_time;
    if (!(total > 0.0f)) return;
    state.defence_shares[0] = profile.on_ball_time / total;
    for (int32_t slot = 0; slot < 6; ++slot) state.defence_shares[slot + 1] = profile.off_ball_time[slot] / total;
}

// Hold rates: per position the share of the recorded possessions in which
// a player of the position acted; cluster rates: of those actions, the
// share nearest each shot cluster found so far.
void ChoicesFillHoldRates(const TEAM_TENDENCY_PROFILE& profile, AI_TEAM* team, TEAM_PLAY_STATE& state) {
    float possessions = 0.0f;
    float acted[7] = {};
    float near_cluster[7][6] = {};
    for (const TENDENCY_POSSESSION& record : profile.possessions) {
        bool any = false, by_position[7] = {};
        for (const TENDENCY_ACTION& action : record.actions) {
            if ((action.start_time & 0x1F) == 0) continue;
            const int32_t position = std::min((action.kind_and_position >> 4) & 0xF, 6);
            any = true;
            by_position[position] = true;
            float distance = 0.0f;
            const int32_t cluster = TeamTendency_NearestShotCluster(team, action.spot, &distance);
            if (distance <= kChoicesClusterReach) near_cluster[position][cluster] += 1.0f;
        }
        if (!any) continue;
        possessions += 1.0f;
        for (int32_t p = 0; p < 7; ++p) acted[p] += by_position[p] ? 1.0f : 0.0f;
    }
    for (int32_t p = 0; p < 7; ++p) {
        state.hold_rates[p] = possessions > 0.0f ? std::min(acted[p] / possessions, 1.0f) : 0.0f;
        for (int32_t c = 0; c < 6; ++c) state.cluster_rates[p][c] = acted[p] > 0.0f ? std::min(near_cluster[p][c] / acted[p], 1.0f) : 0.0f;
    }
}

void ChoicesFillPostAverages(const TEAM_TENDENCY_PROFILE& profile, TEAM_PLAY_STATE& state) {
    float counts[7] = {}, count_sums[7] = {}, distances[7] = {}, distance_counts[7] = {};
    for (const TENDENCY_LIST8& record : profile.list_k2) {
        if (((record.flags >> 14) & 0x1Fu) == 0) continue;
        const int32_t position = ChoicesSignedNibble(record.flags);
        if (position < 0 || position > 6) continue;
        counts[position] += 1.0f;
        count_sums[position] += static_cast<float>((record.flags >> 22) & 3u);
    }
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float basket_z = court ? court->BasketZ : 0.0f;
    for (const TENDENCY_LIST12& record : profile.list_k0) {
        const uint32_t flags = static_cast<uint16_t>(record.end.z);
        const uint32_t last_byte = (record.flags >> 8) & 0xFFu;
        if (((flags >> 10) & 0x1Fu) == 0 || ((last_byte >> 5) & 7u) != 2) continue;
        const int32_t position = std::min(static_cast<int32_t>(record.flags & 0xFu), 6);
        distances[position] += std::hypot(static_cast<float>(record.start.x), record.start.z - basket_z);
        distance_counts[position] += 1.0f;
    }
    for (int32_t p = 0; p < 7; ++p) {
        state.post_count_averages[p] = count_sums[p] / std::max(counts[p], 1.0f);
        state.post_distance_averages[p] = distances[p] / std::max(distance_counts[p], 1.0f);
    }
}

// A hand-off or post choice for the player from his position's action
// shares of the bucket and the spot blocks he stands near.
struct CHOICES_ACTION {
    float share;
    int32_t kind;
    const SPOT_CLUSTER* cluster;
    const ZONE_STATS* zone;
};

bool ChoicesPickHandOffFor(AI_PLAYER* player, CHOICES_ACTION* out) {
    TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(player->team);
    if (!tables) return false;
    const int32_t bucket = TeamTendency_GetCurrentBucket(), position = ChoicesPosition(player);
    for (TENDENCY_CANDIDATE& candidate : tables->candidates) candidate = TENDENCY_CANDIDATE{};
    TENDENCY_CANDIDATE& own = tables->candidates[0];
    std::memcpy(own.kinds, tables->action_counts[bucket][position], sizeof(own.kinds));
    own.total = tables->action_totals[bucket][position];
    own.player = player;
    CHOICES_ACTION choices[TENDENCY_KINDS] = {};
    int32_t count = 0;
    float sum = 0.0f;
    for (const TENDENCY_SHARE& entry : own.kinds) {
        if (!(entry.share > 0.0f) || entry.kind == 4) continue;
        const SPOT_BLOCK& block = tables->spot_blocks[position][std::clamp(entry.kind, 0, 5)];
        const int32_t clusters = static_cast<int32_t>((block.state >> 4) & 0xFu);
        for (int32_t c = 0; c < std::min(clusters, CLUSTER_MAX_CLUSTERS); ++c) {
            if (!Cluster_IsActorNear(&block.clusters[c], player, 2.0f)) continue;
            choices[count++] = CHOICES_ACTION{entry.share, entry.kind, &block.clusters[c], &block.zones[c]};
            sum += entry.share;
            break;
        }
    }
    if (count == 0) return false;
    if (!(sum > 0.0f)) sum = 1.0f;
    for (int32_t i = 0; i < count; ++i) choices[i].share /= sum;
    std::stable_sort(choices, choices + count, [](const CHOICES_ACTION& a, const CHOICES_ACTION& b) { return a.share > b.share; });
    float r = TeamTendency_Draw();
    for (int32_t i = 0; i < count; ++i) {
        if (r < choices[i].share) {
            *out = choices[i];
            return true;
        }
        r -= choices[i].share;
    }
    return false;
}

}  // namespace

void TeamPlay_FillState(AI_TEAM* team, const TEAM_TENDENCY_PROFILE* profile, TEAM_PLAY_STATE* state) {
    if (!state) return;
    *state = TEAM_PLAY_STATE{};
    state->current_bucket = -1;
    if (!profile) return;
    ChoicesFillDefenceShares(*profile, *state);
    ChoicesFillHoldRates(*profile, team, *state);
    ChoicesFillPostAverages(*profile, *state);
}

void TeamPlay_GetTripleThreatCounts(const TEAM_TENDENCY_PROFILE* profile, int32_t position, uint16_t out[5]) {
    std::fill(out, out + 5, uint16_t{0});
    if (!profile) return;
    TENDENCY_RECORDING_BLOCK block;
    TendencyRec_ReadRecordedBlock(profile, &block);
    std::memcpy(out, block.triple_threat_counts[std::clamp(position, 0, 6)], 5 * sizeof(uint16_t));
}

int32_t TeamPlay_PickMoveFromCounts(const uint16_t counts[5], float (*draw)()) {
    int32_t move = -1;
    float sum = 0.0f;
    for (int32_t i = 0; i < 5; ++i) {
        sum += counts[i];
        if (sum < 1.0f) continue;
        // Each move replaces the earlier pick with chance count / running
        // sum, so every move wins with count / total.
        if (draw() < static_cast<float>(counts[i]) / sum) move = i;
    }
    return move;
}

bool TeamPlay_PickTripleThreatMove(AI_PLAYER* player, int32_t* out_move) {
    const TEAM_TENDENCY_PROFILE* profile = player ? TeamTendency_GetPlayingProfile(player->team) : nullptr;
    if (!profile) return false;
    uint16_t counts[5];
    TeamPlay_GetTripleThreatCounts(profile, ChoicesPosition(player), counts);
    const int32_t move = TeamPlay_PickMoveFromCounts(counts, TeamTendency_Draw);
    if (move < 0) return false;
    if (out_move) *out_move = move;
    return true;
}

void TeamPlay_StartTripleThreat(AI_PLAYER* player, float seconds) {
    if (player) Bhv_PushActorBehaviour(player, AI_New<BHV_TRIPLETHREATONCATCH>(Bhv_GetGameTime() + seconds));
}

int32_t BHV_TRIPLETHREATONCATCH::Update(AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    if (!player || AI_GetGameBallHoldingPlayer() != player) return 1;
    if (player->motion_data && (player->motion_data->flags & kChoicesHeldBallModes)) return 1;
    if (Bhv_GetGameTime() < end_time) {
        if (player->controller) {
            player->controller->input.inputFlags &= ~3u;
            player->controller->input.stickSpeed = 0.0f;
        }
        return 0;
    }
    int32_t move = 0;
    if (!TeamPlay_PickTripleThreatMove(player, &move)) return 0;
    Bhv_PopTopBehaviour(player);
    Bhv_PushTripleThreatScript(player, move);
    if (TeamTendency_Draw() < 0.6f && TeamPlay_PickTripleThreatMove(player, &move)) {
        Bhv_PushTripleThreatScript(player, move);
        if (TeamTendency_Draw() < 0.3f && TeamPlay_PickTripleThreatMove(player, &move)) Bhv_PushTripleThreatScript(player, move);
    }
    return 2;
}

bool TeamPlay_PickRecordedAction(const TEAM_TENDENCY_PROFILE* profile, int32_t position, int32_t kind, bool use_cluster_point,
                                 const SPOT_CLUSTER* cluster, AI_PLAYER* player, uint8_t out_record[12],
                                 TENDENCY_POINT* out_spot) {
    std::memset(out_record, 0, 12);
    if (out_spot) *out_spot = TENDENCY_POINT{};
    if (!profile || kind < 0 || kind > 3) return false;
    int32_t seen = 0;
    const void* kept = nullptr;
    for (int32_t i = 0; i < TENDENCY_LIST_RECORDS; ++i) {
        const void* record = nullptr;
        bool taken = false;
        if (kind <= 1) {
            const TENDENCY_LIST12& r = kind == 0 ? profile->list_k0[i] : profile->list_k1[i];
            const bool timed = kind == 0 ? ((static_cast<uint16_t>(r.end.z) >> 10) & 0x1Fu) != 0 : ((r.flags >> 18) & 0x1Fu) != 0;
            const int32_t pos = kind == 0 ? static_cast<int32_t>(r.flags & 0xFu) : ChoicesSignedNibble(r.flags);
            taken = timed && pos == position;
            record = &r;
        } else {
            const TENDENCY_LIST8& r = kind == 2 ? profile->list_k2[i] : profile->list_k3[i];
            taken = ((r.flags >> 14) & 0x1Fu) != 0 && ChoicesSignedNibble(r.flags) == position;
            record = &r;
        }
        if (!taken) continue;
        ++seen;
        if (ChoicesRandom() % static_cast<uint32_t>(seen) == 0) kept = record;
    }
    if (!kept) return false;
    std::memcpy(out_record, kept, kind <= 1 ? 12 : 8);
    if (out_spot) {
        if (use_cluster_point && cluster) *out_spot = TENDENCY_POINT{cluster->x, cluster->z};
        else if (player) *out_spot = TendencyRec_ToAttackFrame(player->position.x, player->position.z);
    }
    return true;
}

bool TeamPlay_WriteActionStep(AI_PLAYER* player, const TEAM_TENDENCY_PROFILE* profile, const SPOT_CLUSTER* cluster,
                              const ZONE_STATS* zone, int32_t action_kind, bool use_cluster_point, LEARNED_PLAY_PLAN* plan) {
    TEAM_PLAY_STATE* state = player ? TeamPlay_GetState(player->team) : nullptr;
    if (!state || !plan) return false;
    uint8_t record[12];
    TENDENCY_POINT spot{};
    if (!TeamPlay_PickRecordedAction(profile, ChoicesPosition(player), action_kind, use_cluster_point, cluster, player, record,
                                     &spot)) {
        state->block.handover_state = TEAM_PLAY_HANDOVER_ASKED;
        return false;
    }
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float direction = TeamTendency_GetOffenseDirection();
    const float limit_x = court ? court->HalfWidth - 121.92f : 0.0f, limit_z = court ? court->HalfLength - 121.92f : 0.0f;
    const float x = std::clamp(spot.x * direction, -limit_x, limit_x), z = std::clamp(spot.z * direction, -limit_z, limit_z);
    *plan = LEARNED_PLAY_PLAN{};
    plan->active = 1;
    LEARNED_PLAY_STEP& step = plan->steps[plan->last_step];
    std::memcpy(step.record, record, sizeof(step.record));
    step.spot = TENDENCY_POINT{static_cast<int16_t>(std::lround(x * direction)), static_cast<int16_t>(std::lround(z * direction))};
    step.actor = player;
    step.kind = kChoicesStepKinds[std::clamp(action_kind, 0, 5)];
    step.count = zone ? zone->means[1] / 100 : 0;
    step.time_limit = step.kind == 7 ? 5.0f : (step.kind == 5 || step.kind == 6 ? 3.0f : 10.0f);
    ++plan->last_step;
    return true;
}

void TeamPlay_OnFrontcourtCatch(AI_PLAYER* player) {
    if (!player || ChoicesDepth(player) <= kChoicesFrontcourt || TeamTendency_IsTeamAiStopped(player->team) || !ChoicesLive()) return;
    const TEAM_TENDENCY_PROFILE* profile = TeamTendency_GetPlayingProfile(player->team);
    TEAM_PLAY_STATE* state = TeamPlay_GetState(player->team);
    if (!profile || !state) return;
    const int32_t position = ChoicesPosition(player);
    const float hold = state->hold_rates[position];
    float distance = 0.0f;
    const int32_t cluster =
        TeamTendency_NearestShotCluster(player->team, TendencyRec_ToAttackFrame(player->position.x, player->position.z), &distance);
    const float near = distance > kChoicesClusterReach ? 0.0f : state->cluster_rates[position][cluster];
    if (TeamTendency_Draw() < hold) {
        if (TeamTendency_Draw() < near) TeamPlay_StartTripleThreat(player, 0.5f);
        return;
    }
    if (TeamTendency_Draw() < near) {
        TeamPlay_StartTripleThreat(player, 0.5f);
        return;
    }
    CHOICES_ACTION choice{};
    if (ChoicesPickHandOffFor(player, &choice))
        TeamPlay_WriteActionStep(player, profile, choice.cluster, choice.zone, choice.kind, false, &state->block.plan);
}

bool TeamPlay_GetPlanPassTarget(AI_PLAYER* passer, AI_PLAYER* receiver, KZVECTOR4* out_point) {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    AI_TEAM* offense = flow ? flow->offense : nullptr;
    const TEAM_PLAY_STATE* state = TeamPlay_GetState(offense);
    if (!passer || !receiver || !out_point || !state || !TeamTendency_GetPlayingProfile(offense) || TeamTendency_IsTeamAiStopped(offense))
        return false;
    const LEARNED_PLAY_PLAN& plan = state->block.plan;
    if (!plan.active || plan.current_step < 0 || plan.current_step >= 5) return false;
    const LEARNED_PLAY_STEP& step = plan.steps[plan.current_step];
    if (step.actor != receiver) return false;
    if (step.kind == 10) {
        TeamPlay_GetClusterPassPoint(receiver, out_point);
        return true;
    }
    const float direction = TeamTendency_GetOffenseDirection();
    *out_point = KZVECTOR4{step.spot.x * direction, 0.0f, step.spot.z * direction, 1.0f};
    return true;
}

void TeamPlay_GetClusterPassPoint(AI_PLAYER* receiver, KZVECTOR4* out_point) {
    if (!receiver || !out_point) return;
    const TEAM_TENDENCY_TABLES* tables = TeamTendency_GetTables(receiver->team);
    const int32_t count = tables ? std::min(static_cast<int32_t>((tables->shot_cluster_state >> 4) & 0xFu), CLUSTER_MAX_CLUSTERS) : 0;
    const SPOT_CLUSTER* nearest = nullptr;
    float best = 0.0f;
    for (int32_t c = 0; c < count; ++c) {
        const float distance = Cluster_DistanceToActor(&tables->shot_clusters[c], receiver);
        if (!nearest || distance < best) {
            nearest = &tables->shot_clusters[c];
            best = distance;
        }
    }
    if (!nearest || Cluster_IsActorNear(nearest, receiver, 2.0f)) {
        *out_point = KZVECTOR4{receiver->position.x, 0.0f, receiver->position.z, 1.0f};
        return;
    }
    Cluster_ToWorldPoint(nearest, out_point);
}

bool AI_IsPostingUpTowardBasket(AI_PLAYER* player) {
    if (!player || AI_IsExcludedFromRecording(player)) return false;
    if (Mvs_GetCurrentStateType(player) != kChoicesPostUpState || Mvs_IsCurrentEntryFlagged(player, 0x20000000u)) return false;
    const float speed = std::hypot(player->velocity.x, player->velocity.z);
    if (speed <= 152.4f) return true;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(player);
    const int32_t to_basket = ChoicesHeading(basket.x - player->position.x, basket.z - player->position.z);
    const int32_t moving = ChoicesHeading(player->velocity.x, player->velocity.z);
    return std::abs(static_cast<int16_t>(static_cast<uint16_t>(moving - to_basket))) < kChoicesPostUpArc;
}

void TeamPlay_ChooseInboundEntry(AI_PLAYER* player) {
    TEAM_PLAY_STATE* state = player ? TeamPlay_GetState(player->team) : nullptr;
    if (!state) return;
    state->saved_inbound = TENDENCY_SPOT_ENTRY{};
    const TEAM_TENDENCY_PROFILE* profile = TeamTendency_GetPlayingProfile(player->team);
    if (!profile) return;
    const bool frontcourt = ChoicesDepth(player) > kChoicesFrontcourt;
    state->block.play_state = frontcourt ? 4 : 2;
    state->saved_inbound =
        ChoicesPickSpotEntry(frontcourt ? profile->frontcourt_inbounds : profile->backcourt_inbounds, player->position_slot);
}

void TeamPlay_ChooseDriveEntry(AI_PLAYER* player, bool flag) {
    TEAM_PLAY_STATE* state = player ? TeamPlay_GetState(player->team) : nullptr;
    const TEAM_TENDENCY_PROFILE* profile = player ? TeamTendency_GetPlayingProfile(player->team) : nullptr;
    if (!state || !profile) return;
    if (flag) {
        state->block.entry_flag = 1;
        return;
    }
    state->block.entry_flag = 0;
    state->saved_drive = TENDENCY_SPOT_ENTRY{};
    if (ChoicesDepth(player) <= kChoicesFrontcourt) return;
    state->block.play_state = 3;
    state->saved_drive = ChoicesPickSpotEntry(profile->drives, player->position_slot);
}

bool TeamPlay_GetInboundReceiverSpot(AI_PLAYER* receiver, KZVECTOR4* out_point) {
    const TEAM_PLAY_STATE* state = receiver ? TeamPlay_GetState(receiver->team) : nullptr;
    if (!state || !TeamTendency_GetPlayingProfile(receiver->team)) return false;
    AI_PLAYER* handler = TeamTendency_AsPlayer(AI_GetGameBallHandler());
    if (handler && ChoicesDepth(handler) > 0.0f) return false;
    const uint32_t flags = state->saved_inbound.flags;
    const int32_t slot = static_cast<int32_t>(flags & 7u);
    if (slot == 0 || slot != receiver->position_slot) return false;
    if (!(flags & 0x10u) && out_point) {
        const float direction = TeamTendency_GetOffenseDirection();
        *out_point = KZVECTOR4{state->saved_inbound.first.x * direction, 0.0f, state->saved_inbound.first.z * direction, 1.0f};
    }
    return (flags & 0x8u) != 0;
}

bool TeamPlay_GetInboundTarget(AI_PLAYER* inbounder, AI_PLAYER** out_player) {
    const TEAM_PLAY_STATE* state = inbounder ? TeamPlay_GetState(inbounder->team) : nullptr;
    if (!state || !TeamTendency_GetPlayingProfile(inbounder->team) || ChoicesDepth(inbounder) > 609.6f) return false;
    AI_PLAYER* target = AiTeam_GetPlayerAtSlot(inbounder->team, static_cast<int32_t>(state->saved_inbound.flags & 7u));
    if (!target || (state->saved_inbound.flags & 7u) == 0) return false;
    if (out_player) *out_player = target;
    return true;
}

void TeamPlay_OnPossessionRestart(AI_TEAM* /*team*/) {
    AiTrace_Record("TeamPlay_OnPossessionRestart");
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    AI_TEAM* offense = flow ? flow->offense : nullptr;
    TEAM_PLAY_STATE* state = TeamPlay_GetState(offense);
    if (!state || !TeamTendency_GetPlayingProfile(offense)) return;
    state->block = TEAM_PLAY_BLOCK{};
    AI_ACTOR* ball_actor = AI_GetGameBallHandler();
    const float ball_depth = ball_actor ? ChoicesDepth(ball_actor) : 0.0f;
    state->block.play_state = ball_depth > 0.0f ? 4 : 2;
}

void TeamPlay_WatchAfterCatch(AI_PLAYER* player, int32_t catch_kind) {
    if (!player || GameType_GetGameState() != GAME_STATE_LIVE) return;
    if (TEAM_PLAY_STATE* own = TeamTendency_GetPlayingProfile(player->team) ? TeamPlay_GetState(player->team) : nullptr) {
        own->watched_player = player;
        if (catch_kind == 2) own->block.play_state = 1;
    }
    AI_TEAM* other = player->team ? player->team->opponent : nullptr;
    TEAM_PLAY_STATE* theirs = TeamTendency_GetPlayingProfile(other) ? TeamPlay_GetState(other) : nullptr;
    if (!theirs || TeamTendency_IsTeamAiStopped(player->team)) return;
    if (TeamTendency_Draw() < theirs->defence_shares[0])
        theirs->watched_player = TeamTendency_AsPlayer(AI_GetPlayerMatchedAgainst(player));
}

void TeamPlay_UpdateWatchedPlayer(AI_TEAM* team) {
    TEAM_PLAY_STATE* state = TeamPlay_GetState(team);
    const TEAM_TENDENCY_PROFILE* profile = TeamTendency_GetPlayingProfile(team);
    if (!state || !profile || !state->watched_player) return;
    const float ratio = profile->watch_divisor ? static_cast<float>(profile->watch_dividend) / profile->watch_divisor : 0.0f;
    if (!(TeamTendency_Draw() < ratio)) return;
    AI_PLAYER* free_teammate = AI_PickFreeTeammate(state->watched_player->team, state->watched_player);
    if (free_teammate) state->watched_player = free_teammate;
}

void TeamPlay_CountPass(AI_PLAYER* passer, AI_PLAYER* receiver, bool class_b, bool receiver_cuts, const KZVECTOR4& target) {
    TEAM_PLAY_STATE* state = passer ? TeamPlay_GetState(passer->team) : nullptr;
    if (!state || !receiver || !TeamTendency_GetPlayingProfile(passer->team)) return;
    if (ChoicesDepth(passer) <= kChoicesFrontcourt || TeamTendency_IsTeamAiStopped(passer->team) ||
        GameType_GetGameState() != GAME_STATE_LIVE)
        return;
    const int32_t pass_class = class_b ? 1 : (receiver_cuts || Court_IsPointInOffensePaint(target, 0.0f) ? 2 : 0);
    ++state->pass_counts[TeamTendency_GetCurrentBucket()][pass_class];
}
