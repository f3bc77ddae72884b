#include "qbl/roster/draftclass.h"

#include <algorithm>
#include <cstring>

#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/heap/kzheap.h"
#include "qbl/franchise/franchisedata.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rankings.h"
#include "qbl/roster/rosterhistory.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/rosterlookups.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/uniforms.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

DRAFTCLASS_BUFFER* g_buffer = nullptr;
int g_capacity = 0;
int g_mode = 2;
int g_confirm_on_leave = 0;

constexpr int kBirthYearIsAgeUpTo = 1900;
constexpr uint32_t kBirthFieldMax = 4095;

bool IsModeWithSeasons() {
    uint32_t kind = GameMode_GetKind();
    return kind == GAMEMODE_FRANCHISE || kind == GAMEMODE_CAREERMODE;
}
int BaseYear() { return DRAFT_CLASS_BASE_YEAR + (IsModeWithSeasons() ? GameMode_GetCurrentYear() : 0); }

void PointAtOwnStorage(DRAFTCLASS_ENTRY* entry) {
    entry->Player.LastName = entry->LastName;
    entry->Player.FirstName = entry->FirstName;
    entry->Player.HeadRecord = entry->Head;
    entry->Player.BodyValues = reinterpret_cast<float*>(entry->Body);
}

// Every address a saved block must not hold.
void ClearReferences(PLAYERDATA* player) {
    player->LastName = nullptr;
    player->FirstName = nullptr;
    player->Team = nullptr;
    player->College = nullptr;
    player->DraftTeam = nullptr;
    player->HeadRecord = nullptr;
    player->BodyValues = nullptr;
    player->LeagueTeam = nullptr;
    player->SecondTeam = nullptr;
    player->ImportLink = nullptr;
    player->ThirdName = nullptr;
}

void CopyName(kzwchar* storage, const kzwchar* name) {
    if (name && name != storage) KZString_WideCopyN(storage, name, DRAFT_CLASS_NAME_CHARS);
}

// A prospect still belongs somewhere when his team's roster or the
// free-agent list holds him.
bool IsPlacedProspect(const PLAYERDATA* prospect) {
    const TEAMDATA* team = prospect->Team;
    if (!team) return Roster_IsFreeAgent(prospect);
    for (int slot = 0; slot < TEAM_ROSTER_SLOTS; ++slot)
        if (team->Roster[slot] == prospect) return true;
    return false;
}

void ReleaseUnplacedProspects() {
    for (int i = 0; i < FRANCHISE_PROSPECT_CAPACITY; ++i) {
        PLAYERDATA* prospect = Franchise_GetProspect(i);
        if (prospect && !IsPlacedProspect(prospect)) Player_SetInUse(prospect, false);
    }
}

uint16_t DefaultAltId(int player_id) {
    if (player_id == 0 || player_id == 0x7FFF) return 0x7FFF;
    if (player_id > 32766) return static_cast<uint16_t>(player_id);
    return static_cast<uint16_t>(std::min(player_id + 0x7FFF, 0xFFFF));
}

void CopyEntryIntoRoster(DRAFTCLASS_ENTRY* entry) {
    PLAYERDATA* record = Franchise_TakeUsablePlayerRecord();
    if (!record) return;
    int id = Franchise_NewPlayerId();
    if (!Player_CopyKeepingStorage(record, &entry->Player, 0)) return;
    record->PlayerId = static_cast<uint16_t>(id);
    Roster_MarkPlayerIdsDirty(record);
    if (Player_GetAltId(record) == 0xFFFF) Player_SetAltId(record, DefaultAltId(id));
    record->FirstName = Roster_StoreName(record->FirstName, entry->FirstName);
    record->LastName = Roster_StoreName(record->LastName, entry->LastName);
    record->ThirdName = Roster_GetFirstNameTextEnd();
    History_ForgetPlayer(id);
    if (IsModeWithSeasons()) Franchise_AddProspect(record, -1);
}

DRAFTCLASS_BUFFER* SavedBuffer() {
    return reinterpret_cast<DRAFTCLASS_BUFFER*>(Franchise_GetSavedDraftClass());
}

}  // namespace

int Roster_LoadDraftClass(int capacity) {
    Roster_FreeDraftClass();
    void* block = KZHeap_AllocateFrom(sizeof(DRAFTCLASS_BUFFER), KZHeap_GetGlobalHeap(), KZHEAP_FLAG_ZERO,
                                      KZ_FILE_HASH, __LINE__, 16, 0);
    if (!block) return 0;
    g_buffer = static_cast<DRAFTCLASS_BUFFER*>(block);
    g_buffer->Count = 0;
    g_capacity = std::clamp(capacity, 0, DRAFT_CLASS_CAPACITY);
    return 1;
}

void Roster_FreeDraftClass() {
    g_capacity = 0;
    if (!g_buffer) return;
    KZHeap_Free(g_buffer);
    g_buffer = nullptr;
    // The story scenes may still hold prospects of the class.
    StoryScene_ReleasePending();
}

bool DraftClass_Exists() { return g_buffer != nullptr; }
DRAFTCLASS_BUFFER* DraftClass_GetBuffer() { return g_buffer; }
int DraftClass_GetCount() { return g_buffer ? static_cast<int>(g_buffer->Count) : 0; }
int DraftClass_GetCapacity() { return g_capacity; }

PLAYERDATA* DraftClass_GetPlayer(int i) {
    if (!g_buffer || i < 0 || i >= DraftClass_GetCount() || i >= g_capacity) return nullptr;
    return &g_buffer->Entries[i].Player;
}

uint32_t DraftClass_GetCollegeId(int i) {
    return DraftClass_GetPlayer(i) ? g_buffer->Entries[i].CollegeId : DRAFT_CLASS_NO_COLLEGE;
}

int Player_CopyKeepingStorage(PLAYERDATA* dst, const PLAYERDATA* src, int name_chars) {
    if (!dst || !src) return 0;
    if (!dst->LastName || !dst->FirstName || !dst->HeadRecord || !dst->BodyValues) return 0;
    if (!src->LastName || !src->FirstName || !src->HeadRecord || !src->BodyValues) return 0;
    kzwchar* last_name = dst->LastName;
    kzwchar* first_name = dst->FirstName;
    void* head = dst->HeadRecord;
    float* body = dst->BodyValues;
    uint16_t player_id = dst->PlayerId;
    uint16_t roster_index = dst->RosterIndex;
    bool in_use = Player_IsInUse(dst);

    memmove(dst, src, sizeof(PLAYERDATA));
    memmove(head, src->HeadRecord, HEAD_RECORD_SIZE);
    memmove(body, src->BodyValues, BODY_MEASURES_SIZE);
    if (name_chars != 0) {
        KZString_WideCopyN(last_name, src->LastName, name_chars);
        KZString_WideCopyN(first_name, src->FirstName, name_chars);
    }

    dst->LastName = last_name;
    dst->FirstName = first_name;
    dst->HeadRecord = head;
    dst->BodyValues = body;
    dst->PlayerId = player_id;
    dst->RosterIndex = roster_index;
    Player_SetInUse(dst, in_use);
    Roster_MarkPlayerIdsDirty(dst);
    return 1;
}

int DraftClass_SetEntry(int i, const PLAYERDATA* player, int college_id) {
    if (!g_buffer || i < 0 || i >= DRAFT_CLASS_CAPACITY) return 0;
    DRAFTCLASS_ENTRY* entry = &g_buffer->Entries[i];
    PointAtOwnStorage(entry);
    // Copying an entry onto itself keeps it; the copy would read what it writes.
    if (player != &entry->Player && !Player_CopyKeepingStorage(&entry->Player, player, DRAFT_CLASS_NAME_CHARS))
        return 0;
    entry->Player.PlayerId = DRAFT_CLASS_PLAYER_ID;
    if (entry->Player.College)
        entry->CollegeId = static_cast<uint32_t>(College_GetId(entry->Player.College));
    else
        entry->CollegeId = college_id == -1 ? DRAFT_CLASS_NO_COLLEGE : static_cast<uint32_t>(college_id);
    return 1;
}

int DraftClass_AddPlayer(const PLAYERDATA* player) {
    if (!g_buffer || !player || DraftClass_GetCount() >= g_capacity) return 0;
    int college_id = player->College ? College_GetId(player->College) : -1;
    int result = DraftClass_SetEntry(DraftClass_GetCount(), player, college_id);
    // Only a copied prospect is counted: a failed copy leaves the entry's
    // old data, which must not become a member of the class.
    if (result) ++g_buffer->Count;
    return result;
}

void DraftClass_MakePortable() {
    if (!g_buffer) return;
    int base_year = BaseYear();
    for (DRAFTCLASS_ENTRY& entry : g_buffer->Entries) {
        PLAYERDATA& player = entry.Player;
        if (player.HeadRecord && player.HeadRecord != entry.Head) memmove(entry.Head, player.HeadRecord, HEAD_RECORD_SIZE);
        if (player.BodyValues && player.BodyValues != reinterpret_cast<float*>(entry.Body))
            memmove(entry.Body, player.BodyValues, BODY_MEASURES_SIZE);
        CopyName(entry.FirstName, player.FirstName);
        CopyName(entry.LastName, player.LastName);
        if (player.College) entry.CollegeId = static_cast<uint32_t>(College_GetId(player.College));
        int year = Player_GetBirthYear(&player);
        if (year >= kBirthYearIsAgeUpTo)
            Player_SetBirth(&player, std::min<int>(std::max(base_year - year, 0), kBirthFieldMax),
                            Player_GetBirthMonth(&player), Player_GetBirthDay(&player));
    }
}

void DraftClass_Rebind() {
    if (!g_buffer) return;
    int base_year = BaseYear();
    for (DRAFTCLASS_ENTRY& entry : g_buffer->Entries) {
        PointAtOwnStorage(&entry);
        PLAYERDATA& player = entry.Player;
        if (entry.CollegeId != DRAFT_CLASS_NO_COLLEGE)
            player.College = Roster_FindCollegeById(static_cast<int>(entry.CollegeId));
        int year = Player_GetBirthYear(&player);
        if (year < kBirthYearIsAgeUpTo)
            Player_SetBirth(&player, std::min<int>(base_year - year, kBirthFieldMax), Player_GetBirthMonth(&player),
                            Player_GetBirthDay(&player));
    }
}

void DraftClass_ApplyToRoster() {
    if (DraftClass_GetCount() == 0) return;
    DraftClass_Rebind();
    ReleaseUnplacedProspects();
    Franchise_ClearProspects();
    Franchise_CountUsablePlayerRecords();
    for (int i = 0; i < DraftClass_GetCount(); ++i) CopyEntryIntoRoster(&g_buffer->Entries[i]);
    Rankings_ResetPlayerRankings();
}

void DraftClass_PrepareForSave() {
    if (!g_buffer) return;
    DraftClass_MakePortable();
    for (DRAFTCLASS_ENTRY& entry : g_buffer->Entries) ClearReferences(&entry.Player);
}

void DraftClass_CopyBuffer(DRAFTCLASS_BUFFER* dst, const DRAFTCLASS_BUFFER* src) {
    if (!dst || !src || dst == src) return;
    uint32_t count = std::min<uint32_t>(src->Count, DRAFT_CLASS_CAPACITY);
    dst->Count = count;
    memcpy(dst->Entries, src->Entries, count * sizeof(DRAFTCLASS_ENTRY));
    for (DRAFTCLASS_ENTRY& entry : dst->Entries) ClearReferences(&entry.Player);
}

void DraftClass_CopyToSaved() { DraftClass_CopyBuffer(SavedBuffer(), g_buffer); }
void DraftClass_CopyFromSaved() { DraftClass_CopyBuffer(g_buffer, SavedBuffer()); }

int Player_GetResolvedBirthYear(const PLAYERDATA* player) {
    int year = Player_GetBirthYear(player);
    return year > kBirthYearIsAgeUpTo ? year : BaseYear() - year;
}

void DraftClass_SetMode(int mode) { g_mode = mode; }
int DraftClass_GetMode() { return g_mode; }
void DraftClass_SetConfirmOnLeave(int flag) { g_confirm_on_leave = flag; }
int DraftClass_GetConfirmOnLeave() { return g_confirm_on_leave; }
