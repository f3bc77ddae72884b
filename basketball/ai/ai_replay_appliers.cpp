#include "basketball/ai/ai_replay_appliers.h"

#include <utility>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/arena/arena_hooks.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

AIREPLAY_PLAYER_SLOT g_replay_slots[AIREPLAY_PLAYER_SLOT_CAPACITY] = {};
int32_t g_replay_slot_count = 0;
float g_cloth_warm_up_time = 0.0f;

enum : int32_t {
    kCourtPlayers = 0,
    kBenchPlayers = 1,
    kCoaches = 2,
    kAssistantCoaches = 3,
    kOfficials = 4,
    kCheerleaders = 5,
    kMascots = 6,
    kAnnouncers = 7,
    kCameramen = 8,
    kMopBoys = 9,
    kExtras = 10,
    kReporters = 12,
};

int32_t ReplayAppliers_CharacterSlot(const AIREPLAY_ACTOR_RECORD& record) {
    const int32_t id = static_cast<int32_t>(record.id);
    switch (record.category) {
        case kCoaches: return id != 0 ? 1 : 0;
        case kAssistantCoaches: return id != 0 ? 3 : 2;
        case kCourtPlayers:
        case kBenchPlayers:
        case kExtras:
        case kReporters: return 0;
        default: return id;
    }
}

bool ReplayAppliers_IsArenaCharacter(int32_t category) {
    return category == kCoaches || category == kAssistantCoaches || category == kOfficials ||
           category == kMascots || category == kCameramen || category == kMopBoys;
}

// Moves the player's entry to position k (swapping) and answers the cloth
// command from its old flag and the record's.
AIREPLAY_PLAYER_SLOT* ReplayAppliers_SeatPlayer(const PLAYERDATA* player, int32_t k) {
    if (k < 0 || k >= g_replay_slot_count) return nullptr;
    for (int32_t i = 0; i < g_replay_slot_count; ++i) {
        if (g_replay_slots[i].player != player) continue;
        std::swap(g_replay_slots[i], g_replay_slots[k]);
        return &g_replay_slots[k];
    }
    return nullptr;
}

void ReplayAppliers_SetCloth(AIREPLAY_PLAYER_SLOT* slot, bool record_flag, float replay_step,
                             AIREPLAY_CHARACTER_POSE* pose) {
    if (!slot) return;
    const bool old_flag = slot->cloth_flag != 0;
    slot->cloth_flag = record_flag ? 1 : 0;
    if (record_flag) {
        pose->cloth_command = AIREPLAY_CLOTH_RESTART;
        pose->cloth_time = 0.0f;
    } else if (old_flag) {
        pose->cloth_command = AIREPLAY_CLOTH_RESTART;
        pose->cloth_time = g_cloth_warm_up_time;
    } else {
        pose->cloth_command = AIREPLAY_CLOTH_SIMULATE;
        pose->cloth_time = replay_step;
    }
}

}  // namespace

void AiReplay_BuildPlayerSlots() {
    g_replay_slot_count = 0;
    for (int32_t i = 0; i < AI_GetPlayerPoolCount() && g_replay_slot_count < AIREPLAY_PLAYER_SLOT_CAPACITY; ++i) {
        const AI_PLAYER* player = AI_GetPoolPlayer(i);
        if (player && player->roster_record) g_replay_slots[g_replay_slot_count++] = {player->roster_record, 0};
    }
}

void AiReplay_ClearPlayerSlots() { g_replay_slot_count = 0; }

int32_t AiReplay_GetPlayerSlotCount() { return g_replay_slot_count; }

const AIREPLAY_PLAYER_SLOT* AiReplay_GetPlayerSlot(int32_t index) {
    return index >= 0 && index < g_replay_slot_count ? &g_replay_slots[index] : nullptr;
}

void AiReplay_ResetCloth(float warm_up_time) {
    if (g_replay_slot_count == 0) return;
    AiReplay_MarkClothReset();
    g_cloth_warm_up_time = warm_up_time;
}

void AiReplay_MarkClothReset() {
    for (int32_t i = 0; i < g_replay_slot_count; ++i) g_replay_slots[i].cloth_flag = 1;
}

float AiReplay_GetClothWarmUpTime() { return g_cloth_warm_up_time; }

bool AiReplay_IsCategoryApplied(int32_t category) {
    if (category == AIREPLAY_CROWD_CATEGORY || category < 0 || category >= AIREPLAY_CATEGORY_COUNT) return false;
    if (category == kBenchPlayers) {
        // The practice sub-modes that show the bench are not kept yet:
        // practice shows none.
        const int mode = GameMode_GetSetupMode();
        return mode != 4 && mode != 5;
    }
    if (category == kOfficials) return Arena_AreOfficialsShown();
    return true;
}

void AiReplay_ApplyPlayedRecords(const std::vector<AIREPLAY_ACTOR_RECORD>& played, float replay_step) {
    int32_t court_index = 0;
    for (const AIREPLAY_ACTOR_RECORD& record : played) {
        const int32_t k = record.category == kCourtPlayers ? court_index++ : -1;
        if (record.hidden || !AiReplay_IsCategoryApplied(record.category)) continue;
        AIREPLAY_CHARACTER_POSE pose{record.category, ReplayAppliers_CharacterSlot(record), nullptr, record.position,
                                     0, AIREPLAY_CLOTH_NONE, 0.0f};
        if (record.category == kCourtPlayers || record.category == kBenchPlayers || record.category == kExtras) {
            // Id 0 and unknown ids name no player: nothing to pose.
            pose.player = AiReplay_GetPlayerById(static_cast<int32_t>(record.id));
            if (record.id == 0 || !pose.player) continue;
            pose.move_lock_two = record.category != kExtras && record.move_lock == 2 ? 1 : 0;
        }
        if (record.category == kCourtPlayers)
            ReplayAppliers_SetCloth(ReplayAppliers_SeatPlayer(pose.player, k), record.cloth_reset, replay_step, &pose);
        if (ReplayAppliers_IsArenaCharacter(record.category)) {
            Arena_ApplyReplayCharacter(pose);
        } else {
            StoryScene_ApplyReplayCharacter(pose);
        }
    }
}
