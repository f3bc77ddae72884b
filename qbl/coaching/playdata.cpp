#include "qbl/coaching/playdata.h"

#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/uniforms.h"

namespace {

const PLAY_RECORD* g_Plays = nullptr;
int g_PlayCount = 0;
constexpr uint32_t kReferenceStep = 16;

}  // namespace

void PlayData_SetPlayList(const PLAY_RECORD* plays, int count) {
    g_Plays = count > 0 ? plays : nullptr;
    g_PlayCount = plays ? (count > 0 ? count : 0) : 0;
}

int PlayData_FindPlayIndex(uint32_t id) {
    int low = 0, high = g_PlayCount - 1;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        if (g_Plays[middle].Id == id) return middle;
        if (g_Plays[middle].Id < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

const PLAY_RECORD* PlayData_GetPlay(uint32_t reference) {
    if (reference == 0) return nullptr;
    uint32_t index = (reference - 1) / kReferenceStep;
    return index < static_cast<uint32_t>(g_PlayCount) ? &g_Plays[index] : nullptr;
}

uint32_t Playbook_GetPlayRef(const PLAYBOOKDATA* playbook, int slot) {
    if (!playbook || slot < 0 || slot >= PLAYBOOK_SLOTS || playbook->Slots[slot] == 0) return 0;
    int index = PlayData_FindPlayIndex(playbook->Slots[slot]);
    return index < 0 ? 0 : static_cast<uint32_t>(index) * kReferenceStep + 1;
}

void Playbook_SetPlayRef(PLAYBOOKDATA* playbook, int slot, uint32_t reference) {
    const PLAY_RECORD* play = PlayData_GetPlay(reference);
    Playbook_SetSlot(playbook, slot, play ? play->Id : 0);
}
