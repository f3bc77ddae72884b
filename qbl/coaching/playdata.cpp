#include "qbl/coaching/playdata.h"

#include "basketball/ai/playdata_resource.h"
#include "common/conversation/gamestate.h"
#include "qbl/roster/rosterlookups.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/uniforms.h"

namespace {

// The bare list handed over without a package, dressed as an image whose
// links are already addresses.
PLAYDATA_IMAGE g_BarePlayList = {};

constexpr int kFirstGamePlaybook = 71;   // 'G'
constexpr int kSecondGamePlaybook = 72;  // 'H'

}  // namespace

void PlayData_SetPlayList(const PLAY_RECORD* plays, int count) {
    if (!plays || count <= 0) {
        PlayData_SetCurrentImage(nullptr);
        return;
    }
    g_BarePlayList = {};
    g_BarePlayList.Plays[0] = reinterpret_cast<uint64_t>(plays);
    g_BarePlayList.PlayCounts[0] = count;
    PlayData_SetCurrentImage(&g_BarePlayList);
}

PLAYBOOKDATA* Playbook_Find(int team_id) {
    if (team_id == kFirstGamePlaybook) return Game_GetPlaybook(0);
    if (team_id == kSecondGamePlaybook) return Game_GetPlaybook(1);
    return Roster_FindPlaybookById(team_id);
}

uint32_t Playbook_GetPlayId(const PLAYBOOKDATA* playbook, int slot) {
    if (!playbook || slot < 0 || slot >= PLAYBOOK_SLOTS) return 0;
    return playbook->Slots[slot];
}

uint32_t Playbook_GetPlayRef(const PLAYBOOKDATA* playbook, int slot) {
    const uint32_t id = Playbook_GetPlayId(playbook, slot);
    if (id == 0) return 0;
    const int index = PlayData_FindPlayIndex(id);
    return index < 0 ? 0 : PlayRef_Make(static_cast<int>(PLAY_REF_LIST1), static_cast<uint32_t>(index));
}

uint32_t Playbook_GetPlayRefByTeam(int team_id, int slot) { return Playbook_GetPlayRef(Playbook_Find(team_id), slot); }

void Playbook_SetPlay(PLAYBOOKDATA* playbook, int slot, uint32_t reference) {
    const PLAY_RECORD* play = PlayData_GetPlay(reference);
    Playbook_SetSlot(playbook, slot, play ? play->Id : 0);
}
