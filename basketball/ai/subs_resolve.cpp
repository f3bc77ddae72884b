#include "basketball/ai/subs_resolve.h"

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/subs_resolve_services.h"
#include "basketball/ai/teamai_phases.h"

namespace {

constexpr int32_t kSubsSlots = TEAMAI_LINEUP_SLOTS;

AI_TEAM* SubsTeamOf(const TEAMAI_CONTROL_RECORD* record) {
    for (int32_t side = 0; side < 2; ++side)
        if (AI_TEAM* team = AI_GetTeam(side); team && TeamAi_GetControlRecord(team) == record) return team;
    return nullptr;
}

int32_t SubsFind(AI_PLAYER* const lineup[kSubsSlots], const AI_PLAYER* player) {
    for (int32_t i = 0; i < kSubsSlots; ++i)
        if (player && lineup[i] == player) return i;
    return -1;
}

AI_PLAYER* SubsShooterToKeep(const TEAMAI_CONTROL_RECORD* record, bool keep_shooter) {
    if (!keep_shooter || FreeThrowTrip_GetRemaining() <= 0) return nullptr;
    AI_QBL_ACTOR* actor = FreeThrowTrip_Get()->shooter;
    AI_PLAYER* shooter = actor ? actor->AsPlayer() : nullptr;
    if (!shooter || shooter == FreeThrow_GetExceptedPlayer()) return nullptr;
    return SubsFind(record->pending_lineup, shooter) >= 0 ? nullptr : shooter;
}

// Puts the shooter back into his slot; whoever he displaces goes back to
// his own current slot in turn, until a displaced player was on the bench.
void SubsKeepShooter(AI_PLAYER* wanted[kSubsSlots], AI_PLAYER* const current[kSubsSlots], AI_PLAYER* shooter) {
    int32_t slot = SubsFind(current, shooter);
    if (slot < 0 || SubsFind(wanted, shooter) >= 0) return;
    AI_PLAYER* displaced = wanted[slot];
    wanted[slot] = shooter;
    for (int32_t guard = 0; guard < kSubsSlots && displaced; ++guard) {
        slot = SubsFind(current, displaced);
        if (slot < 0) return;
        AI_PLAYER* next = wanted[slot];
        wanted[slot] = displaced;
        displaced = next == displaced ? nullptr : next;
    }
}

void SubsDropDuplicates(AI_PLAYER* wanted[kSubsSlots], AI_PLAYER* const current[kSubsSlots]) {
    for (bool changed = true; changed;) {
        changed = false;
        for (int32_t i = 0; i < kSubsSlots && !changed; ++i)
            for (int32_t j = i + 1; j < kSubsSlots && !changed; ++j)
                if (wanted[i] && wanted[i] == wanted[j] && wanted[j] != current[j]) {
                    wanted[j] = current[j];
                    changed = true;
                }
    }
}

}  // namespace

int32_t Subs_Resolve(TEAMAI_CONTROL_RECORD* record, bool keep_shooter) {
    AI_TEAM* team = SubsTeamOf(record);
    if (!record || !team) return 0;
    AI_PLAYER* current[kSubsSlots] = {};
    AI_PLAYER* wanted[kSubsSlots] = {};
    for (int32_t i = 0; i < kSubsSlots; ++i) {
        current[i] = AiTeam_GetPlayerAtSlot(team, i + 1);
        wanted[i] = record->pending_lineup[i] ? record->pending_lineup[i] : current[i];
    }
    if (AI_PLAYER* shooter = SubsShooterToKeep(record, keep_shooter)) SubsKeepShooter(wanted, current, shooter);
    SubsDropDuplicates(wanted, current);

    int32_t count = 0;
    for (int32_t i = 0; i < kSubsSlots; ++i)
        if (current[i] && SubsFind(wanted, current[i]) < 0)
            record->changes[count++] = TEAMAI_LINEUP_CHANGE{0, current[i], -1};
    for (int32_t i = 0; i < kSubsSlots; ++i)
        if (wanted[i] != current[i]) record->changes[count++] = TEAMAI_LINEUP_CHANGE{i + 1, wanted[i], -1};

    // Each leaving player pairs with the next entering bench player.
    int32_t pair = 0;
    int32_t entering = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (record->changes[k].target_slot != 0) continue;
        while (entering < count && (record->changes[entering].target_slot == 0 ||
                                    SubsFind(current, record->changes[entering].player) >= 0))
            ++entering;
        if (entering >= count) break;
        record->changes[k].pair = pair;
        record->changes[entering++].pair = pair++;
    }

    for (AI_PLAYER*& pending : record->pending_lineup)
        if (pending) {
            pending = nullptr;
            if (record->pending_lineup_count > 0) --record->pending_lineup_count;
        }
    const bool full_change = record->full_change != 0;
    record->full_change = 0;
    if (full_change) Lineup_NotifyRebuilt(team, wanted);
    else if (count > 0) Subs_NotifyChanges(team, count, record->changes);
    return count;
}
