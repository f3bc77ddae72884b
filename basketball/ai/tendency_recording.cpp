#include "basketball/ai/tendency_recording.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/team_tendency_profile.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/ai/tendency_game_records.h"

namespace {

TENDENCY_RECORDING_BLOCK g_tendency_recording_blocks[2];

// The armed shot class: the shooter and class 22-25 until a recorded
// team's shot result comes.
struct TENDENCY_PENDING_SHOT {
    bool armed = false;
    AI_QBL_ACTOR* shooter = nullptr;
    int32_t shot_class = 0;
};
TENDENCY_PENDING_SHOT g_tendency_pending_shot;
bool g_tendency_mark_flag = false;

// The block of a team that records (mode 1), else null.
TENDENCY_RECORDING_BLOCK* RecordingBlockIfRecording(const AI_TEAM* team) {
    return TendencyRec_GetRecordingProfile(team) ? TendencyRec_GetRecordingBlock(team) : nullptr;
}

// The acting player's recording block and slot: null when his team does
// not record or he is excluded.
TENDENCY_RECORDING_BLOCK* RecordingBlockFor(const AI_TEAM* team, const AI_QBL_ACTOR* player, int32_t* slot) {
    if (!player || AI_IsExcludedFromRecording(player)) return nullptr;
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockIfRecording(team);
    if (block) *slot = TendencyRec_GetCurrentSlot(team);
    return block;
}

// Counters are 16-bit and wrap: nothing clamps them.
void RecordingBump(uint16_t& counter) { counter = static_cast<uint16_t>(counter + 1u); }

void RecordingCountEventWithTotal(AI_QBL_ACTOR* player, int32_t kind, float TENDENCY_RECORDING_BLOCK::*total) {
    if (!player || AI_IsExcludedFromRecording(player)) return;
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockIfRecording(player->team);
    if (!block) return;
    block->event_values[kind][TendencyRec_GetCurrentSlot(player->team)] += 1.0f;
    block->*total += 1.0f;
}

void RecordingShotResult(AI_QBL_ACTOR* shooter, int32_t first_event, bool made) {
    TENDENCY_PENDING_SHOT& pending = g_tendency_pending_shot;
    if (pending.armed && pending.shooter && TendencyRec_GetRecordingProfile(pending.shooter->team)) {
        TendencyRec_AddEventValue(pending.shooter, first_event + (pending.shot_class - 22), 1.0f);
        pending.armed = false;
    }
    int32_t slot = 0;
    TENDENCY_RECORDING_BLOCK* block = shooter ? RecordingBlockFor(shooter->team, shooter, &slot) : nullptr;
    if (!block) return;
    TENDENCY_SHOT_COUNTS& counts = block->zone_shots[slot][std::clamp(TendencyRec_GetCurrentShotZone(), 0, 14)];
    made ? RecordingBump(counts.made) : RecordingBump(counts.missed);
}

float RecordingRate(const TENDENCY_RECORDING_BLOCK& block) {
    const int32_t games = block.wins + block.other_games;
    return games > 0 ? 1.0f / static_cast<float>(std::min(games, TENDENCY_GAME_SLOTS)) : 0.0f;
}

}  // namespace

TENDENCY_RECORDING_BLOCK* TendencyRec_GetRecordingBlock(const AI_TEAM* team) {
    if (!team) return nullptr;
    return &g_tendency_recording_blocks[team == AI_GetTeam(0) ? 0 : 1];
}

void TendencyRec_ReadRecordedBlock(const TEAM_TENDENCY_PROFILE* profile, TENDENCY_RECORDING_BLOCK* out) {
    static_assert(sizeof(TENDENCY_RECORDING_BLOCK) == sizeof(TEAM_TENDENCY_PROFILE::recorded_block));
    if (profile && out) std::memcpy(static_cast<void*>(out), profile->recorded_block, sizeof(*out));
}

void TendencyRec_WriteRecordedBlock(TEAM_TENDENCY_PROFILE* profile, const TENDENCY_RECORDING_BLOCK& block) {
    if (profile) std::memcpy(profile->recorded_block, static_cast<const void*>(&block), sizeof(block));
}

void TendencyRec_LoadRecordingBlock(AI_TEAM* team) {
    TENDENCY_RECORDING_BLOCK* block = TendencyRec_GetRecordingBlock(team);
    if (!block) return;
    std::memset(static_cast<void*>(block), 0, sizeof(*block));
    TendencyRec_ReadRecordedBlock(TendencyRec_GetRecordingProfile(team), block);
    g_tendency_pending_shot = TENDENCY_PENDING_SHOT{};
    g_tendency_mark_flag = false;
}

int32_t TendencyRec_GetCurrentSlot(const AI_TEAM* team) {
    const TENDENCY_RECORDING_BLOCK* block = TendencyRec_GetRecordingBlock(team);
    if (!block) return 0;
    const int64_t games = static_cast<int64_t>(block->wins) + block->other_games;
    return static_cast<int32_t>(((games % TENDENCY_GAME_SLOTS) + TENDENCY_GAME_SLOTS) % TENDENCY_GAME_SLOTS);
}

void TendencyRec_AddEventValue(AI_QBL_ACTOR* player, int32_t kind, float value) {
    if (!player || kind < 0 || kind >= TENDENCY_EVENT_KINDS) return;
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockIfRecording(player->team);
    if (block) block->event_values[kind][TendencyRec_GetCurrentSlot(player->team)] += value;
}

void TendencyRec_CountEvent(AI_QBL_ACTOR* actor, int32_t event) {
    if (actor && !AI_IsExcludedFromRecording(actor)) TendencyRec_AddEventValue(actor, event, 1.0f);
}

void TendencyRec_CountFoul(AI_QBL_ACTOR* first, AI_QBL_ACTOR* /*second*/, int32_t foul_index) {
    if (!first || foul_index < 0 || foul_index >= TENDENCY_FOUL_INDEXES) return;
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockIfRecording(first->team);
    if (block) RecordingBump(block->foul_counts[foul_index]);
}

void TendencyRec_CountEvent3(AI_QBL_ACTOR* player) {
    RecordingCountEventWithTotal(player, 3, &TENDENCY_RECORDING_BLOCK::event3_total);
}
void TendencyRec_CountEvent4(AI_QBL_ACTOR* player) {
    RecordingCountEventWithTotal(player, 4, &TENDENCY_RECORDING_BLOCK::event4_total);
}
void TendencyRec_CountEvent48(AI_QBL_ACTOR* player) {
    RecordingCountEventWithTotal(player, 48, &TENDENCY_RECORDING_BLOCK::event48_total);
}

void TendencyRec_CountTypeA(AI_TEAM* team, AI_QBL_ACTOR* player, int32_t type) {
    int32_t slot = 0;
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockFor(team, player, &slot);
    if (!block || type < 0 || type > 22 || type == 3 || type >= 18) return;
    RecordingBump(block->slot_counts_d[slot][type]);
}

void TendencyRec_CountTypeB(AI_TEAM* team, AI_QBL_ACTOR* player, int32_t type) {
    int32_t slot = 0;
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockFor(team, player, &slot);
    if (!block || type < 0 || type > 22 || type == 3 || type >= 18) return;
    RecordingBump(block->slot_counts_c[slot][type]);
}

void TendencyRec_CountPairEvent(AI_TEAM* team, int32_t index, AI_QBL_ACTOR* player) {
    int32_t slot = 0;
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockFor(team, player, &slot);
    if (!block || index < 0 || index >= 5) return;
    RecordingBump(block->slot_counts_e[slot][index]);
    if (g_tendency_mark_flag) {
        RecordingBump(block->follow_up_counts[slot]);
        g_tendency_mark_flag = false;
    }
}

void TendencyRec_MarkEvent(AI_TEAM* team, AI_QBL_ACTOR* player) {
    int32_t slot = 0;
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockFor(team, player, &slot);
    if (!block) return;
    g_tendency_mark_flag = true;
    RecordingBump(block->mark_counts[slot]);
}

void TendencyRec_CountSlotEvent(AI_TEAM* team, AI_QBL_ACTOR* player) {
    int32_t slot = 0;
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockFor(team, player, &slot);
    if (!block) return;
    uint32_t& word = block->slot_words[slot];
    word = (word & 0xFFFF0000u) | ((word + 1u) & 0xFFFFu);
}

void TendencyRec_CountActionKind(AI_TEAM* team, AI_QBL_ACTOR* player, int32_t action) {
    static const int8_t kActionMap[24] = {-1, 4, 4, 7, 0, 0, 8, 1, 1, 1, 1, 1, 9, 9, 10, 10, 3, 3, 10, 3, 2, -1, 0, 0};
    if (action < 0 || action >= 24 || kActionMap[action] < 0) return;
    int32_t slot = 0;
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockFor(team, player, &slot);
    if (!block) return;
    TendencyRec_NoteActionKind(player, kActionMap[action]);
    RecordingBump(block->slot_counts_b[slot][kActionMap[action]]);
}

void TendencyRec_CountSlotKind(AI_TEAM* team, AI_QBL_ACTOR* player, int32_t index) {
    int32_t slot = 0;
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockFor(team, player, &slot);
    if (block && index >= 0 && index < 10) RecordingBump(block->slot_counts_a[slot][index]);
}

void TendencyRec_StartSlot(AI_TEAM* team) {
    TENDENCY_RECORDING_BLOCK* block = RecordingBlockIfRecording(team);
    if (!block) return;
    const int32_t slot = TendencyRec_GetCurrentSlot(team);
    for (auto& kind : block->event_values) kind[slot] = 0.0f;
    block->slot_words[slot] = 0;
    std::fill(std::begin(block->slot_counts_a[slot]), std::end(block->slot_counts_a[slot]), uint16_t{0});
    std::fill(std::begin(block->slot_counts_b[slot]), std::end(block->slot_counts_b[slot]), uint16_t{0});
    std::fill(std::begin(block->slot_counts_c[slot]), std::end(block->slot_counts_c[slot]), uint16_t{0});
    std::fill(std::begin(block->slot_counts_d[slot]), std::end(block->slot_counts_d[slot]), uint16_t{0});
    std::fill(std::begin(block->slot_counts_e[slot]), std::end(block->slot_counts_e[slot]), uint16_t{0});
    block->mark_counts[slot] = 0;
    block->follow_up_counts[slot] = 0;
    std::fill(std::begin(block->zone_shots[slot]), std::end(block->zone_shots[slot]), TENDENCY_SHOT_COUNTS{});
}

int32_t TendencyRec_ShotClassForDistance(float distance) {
    if (distance <= 121.92f) return 22;
    if (distance <= 274.32f) return 23;
    if (distance <= 701.04f) return 24;
    return 25;
}

void TendencyRec_SetShotClass(AI_ACTOR* shooter, bool armed) {
    g_tendency_pending_shot.armed = armed;
    if (!armed || !shooter) return;
    g_tendency_pending_shot.shooter = shooter->AsQblActor();
    g_tendency_pending_shot.shot_class = TendencyRec_ShotClassForDistance(AI_GetDistanceToAttackedBasket(shooter));
}

void TendencyRec_OnShotMade(AI_QBL_ACTOR* shooter) { RecordingShotResult(shooter, 40, true); }
void TendencyRec_OnShotMissed(AI_QBL_ACTOR* shooter) { RecordingShotResult(shooter, 44, false); }

void TendencyRec_FinishGame() {
    AI_TEAM* teams[2] = {AI_GetTeam(0), AI_GetTeam(1)};
    for (AI_TEAM* team : teams) {
        TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(team);
        if (profile) TendencyRec_WriteRecordedBlock(profile, *TendencyRec_GetRecordingBlock(team));
    }
    for (AI_TEAM* team : teams) TendencyRec_UpdateTeamTable(team);
    for (AI_TEAM* team : teams) TendencyRec_UpdateGameRecords(team);
    TendencyRec_CountDownGameCounters();
    for (AI_TEAM* team : teams) TendencyRec_WriteHeader(team);
}

float TendencyProfile_GetLaneRate(const TEAM_TENDENCY_PROFILE* profile) {
    if (!profile) return 0.0f;
    TENDENCY_RECORDING_BLOCK block;
    TendencyRec_ReadRecordedBlock(profile, &block);
    float sum = 0.0f;
    for (int32_t slot = 0; slot < TENDENCY_GAME_SLOTS; ++slot)
        for (int32_t type = 16; type <= 22; ++type) sum += block.slot_counts_c[slot][type] + block.slot_counts_d[slot][type];
    return RecordingRate(block) * sum;
}

float TendencyProfile_GetPairRate(const TEAM_TENDENCY_PROFILE* profile) {
    if (!profile) return 0.0f;
    TENDENCY_RECORDING_BLOCK block;
    TendencyRec_ReadRecordedBlock(profile, &block);
    float sum = 0.0f;
    for (const auto& slot : block.slot_counts_e)
        for (uint16_t count : slot) sum += count;
    return RecordingRate(block) * sum;
}

float TendencyProfile_GetClassAShare(const TEAM_TENDENCY_PROFILE* profile) {
    if (!profile) return 0.0f;
    float passes = 0.0f, actions = 0.0f;
    for (const TENDENCY_POSSESSION& record : profile->possessions) {
        for (int32_t b = 0; b < 3; ++b) {
            const uint8_t count = record.class_a_passes[b];
            if ((record.bucket_and_margin & (1u << b)) && count != 0 && count != 255) passes += 1.0f;
        }
        for (const TENDENCY_ACTION& action : record.actions)
            if ((action.start_time & 0x1F) != 0 && (action.kind_and_position & 0xF) <= 3) actions += 1.0f;
    }
    const float denominator = passes + actions > 0.0f ? passes + actions : 1.0f;
    return std::min(100.0f * passes / denominator, 100.0f);
}

float TendencyProfile_GetClassAAverage(const TEAM_TENDENCY_PROFILE* profile) {
    if (!profile) return 0.0f;
    float total = 0.0f, records = 0.0f;
    for (const TENDENCY_POSSESSION& record : profile->possessions) {
        if (!(record.bucket_and_margin & 7u)) continue;
        for (int32_t b = 0; b < 3; ++b) {
            if (!(record.bucket_and_margin & (1u << b))) continue;
            for (const uint8_t* bytes : {record.class_a_passes, record.class_c_passes, record.class_b_passes})
                total += bytes[b] == 255 ? 0.0f : static_cast<float>(bytes[b]);
        }
        records += 1.0f;
    }
    return records > 0.0f ? total / records : 0.0f;
}
