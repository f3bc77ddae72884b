#include "qbl/roster/rosterlists.h"

#include <cstring>

#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/system/kzrandom.h"
#include "kzlibrary/text/kzlocalize.h"
#include "qbl/franchise/franchise.h"
#include "qbl/roster/playerfields.h"
#include "qbl/roster/ratings.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/bitstream.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterstrings.h"
#include "qbl/roster/team.h"

namespace {

int g_StatsMode = 0;
int g_SavedStatsMode = 0;
int g_ContextDepth = 0;
uint32_t g_ContextSlots[ROSTER_CONTEXT_DEPTH] = {};

FREEAGENTDATA* FreeAgents() { return static_cast<FREEAGENTDATA*>(Roster_GetPlayerListByIndex(0)); }

int ListCount(const FREEAGENTDATA* list) {
    return list->Count < PLAYER_LIST_CAPACITY ? list->Count : PLAYER_LIST_CAPACITY;
}

bool IsFreeSlot(const PLAYERDATA* player, int kind) {
    return Player_GetSlotKind(player) == kind && !Player_IsInUse(player);
}

int CountPlayers(bool (*test)(const PLAYERDATA*, int), int kind) {
    int count = 0;
    for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i) count += test(Roster_GetPlayerByIndex(i), kind);
    return count;
}
PLAYERDATA* NthPlayer(bool (*test)(const PLAYERDATA*, int), int kind, int n) {
    for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i) {
        PLAYERDATA* player = Roster_GetPlayerByIndex(i);
        if (test(player, kind) && n-- == 0) return player;
    }
    return nullptr;
}
bool IsCreatedInUse(const PLAYERDATA* player, int) {
    return Player_GetSlotKind(player) == PLAYER_SLOT_CREATED && Player_IsInUse(player);
}

bool OfKind(const TEAMDATA* team, int kind, bool populated) {
    return Team_GetKind(team) == kind && (!populated || team->RosterCount > 0);
}
int CountTeams(int kind, bool populated) {
    int count = 0;
    for (uint32_t i = 0; i < Roster_GetTeamCount(); ++i) count += OfKind(Roster_GetTeamByIndex(i), kind, populated);
    return count;
}
TEAMDATA* NthTeam(int kind, bool populated, int n) {
    if (n < 0) return nullptr;
    for (uint32_t i = 0; i < Roster_GetTeamCount(); ++i) {
        TEAMDATA* team = Roster_GetTeamByIndex(i);
        if (OfKind(team, kind, populated) && n-- == 0) return team;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Player lists.

int PlayerList_GetCount(const FREEAGENTDATA* list) { return list ? ListCount(list) : 0; }

PLAYERDATA* PlayerList_GetEntry(const FREEAGENTDATA* list, int index) {
    if (!list || index < 0 || index >= ListCount(list)) return nullptr;
    return list->Players[index];
}

int PlayerList_CountAtPosition(const FREEAGENTDATA* list, int position) {
    if (!list) return 0;
    if (position == PLAYER_POSITION_NONE) return ListCount(list);
    int count = 0;
    for (int i = 0; i < ListCount(list); ++i)
        count += list->Players[i] && Player_GetPosition(list->Players[i]) == position;
    return count;
}

PLAYERDATA* PlayerList_GetNthAtPosition(const FREEAGENTDATA* list, int n, int position) {
    if (!list || n < 0) return nullptr;
    if (position == PLAYER_POSITION_NONE) return PlayerList_GetEntry(list, n);
    for (int i = 0; i < ListCount(list); ++i) {
        PLAYERDATA* player = list->Players[i];
        if (player && Player_GetPosition(player) == position && n-- == 0) return player;
    }
    return nullptr;
}

int PlayerList_Add(FREEAGENTDATA* list, PLAYERDATA* player) {
    if (!list) return 0;
    for (int i = 0; i < ListCount(list); ++i)
        if (list->Players[i] == player) return 1;
    if (list->Count >= PLAYER_LIST_CAPACITY) return 0;
    list->Players[list->Count++] = player;
    bool reports = Franchise_IsFrontOfficeMode() && GameMode_GetSubMode() == GAMEMODE_SUBMODE_REGULARSEASON;
    // A fantasy draft adds the whole league at once; the franchise hears of
    // free agents only outside one (no fantasy draft runs yet).
    if (reports && player && player->ListTeam != Franchise_GetFrontOfficeTeam()) Franchise_OnNewFreeAgent(player);
    return 1;
}

int PlayerList_RemoveAt(FREEAGENTDATA* list, int index) {
    if (!list || index < 0 || index >= ListCount(list)) return 0;
    int count = ListCount(list);
    memmove(&list->Players[index], &list->Players[index + 1], sizeof(PLAYERDATA*) * (count - index - 1));
    list->Players[count - 1] = nullptr;
    list->Count = static_cast<uint16_t>(count - 1);
    return 1;
}

int PlayerList_Remove(FREEAGENTDATA* list, const PLAYERDATA* player) {
    if (!list) return 0;
    for (int i = 0; i < ListCount(list); ++i)
        if (list->Players[i] == player) return PlayerList_RemoveAt(list, i);
    return 0;
}

int Roster_GetPlayerListCount() { return PlayerList_GetCount(FreeAgents()); }
PLAYERDATA* Roster_GetPlayerListEntry(int index) { return PlayerList_GetEntry(FreeAgents(), index); }
int Roster_CountFreeAgentsAtPosition(int position) { return PlayerList_CountAtPosition(FreeAgents(), position); }
PLAYERDATA* Roster_GetFreeAgentAtPosition(int n, int position) {
    return PlayerList_GetNthAtPosition(FreeAgents(), n, position);
}
int Roster_AddFreeAgent(PLAYERDATA* player) { return PlayerList_Add(FreeAgents(), player); }
int Roster_RemoveFreeAgent(const PLAYERDATA* player) { return PlayerList_Remove(FreeAgents(), player); }
int Roster_RemoveFreeAgentAt(int index) { return PlayerList_RemoveAt(FreeAgents(), index); }

// ---------------------------------------------------------------------------
// Slots.

int Roster_CountCreatedPlayers() { return CountPlayers(IsCreatedInUse, PLAYER_SLOT_CREATED); }
PLAYERDATA* Roster_GetCreatedPlayer(int n) { return n < 0 ? nullptr : NthPlayer(IsCreatedInUse, PLAYER_SLOT_CREATED, n); }
int Roster_CountFreeCreatedPlayerSlots() { return CountPlayers(IsFreeSlot, PLAYER_SLOT_CREATED); }
PLAYERDATA* Roster_FindFreeCreatedPlayerSlot() { return NthPlayer(IsFreeSlot, PLAYER_SLOT_CREATED, 0); }
int Roster_CountFreeImportSlots() { return CountPlayers(IsFreeSlot, PLAYER_SLOT_IMPORT); }
PLAYERDATA* Roster_FindFreeImportSlot() { return NthPlayer(IsFreeSlot, PLAYER_SLOT_IMPORT, 0); }

// ---------------------------------------------------------------------------
// A new created player.

namespace {

constexpr float kCreatedWeight = 190.0f;
constexpr float kCreatedHeight = 190.5f;
constexpr int kCreatedBirthYear = 1993;
constexpr int kCreatedNameChars = 15;
constexpr int kCollegeTries = 100;
constexpr uint32_t kAccessoryKeptBits = 0xd13c0fffu;

uint32_t Random(uint32_t below) {
    return below ? static_cast<uint32_t>(KZRandom_Next(KZRandom_GetGlobal()) % below) : 0;
}

// Writes a text into a record's text: in place when the present text has room
// for it, else into a pooled copy of the given capacity, else cut to the
// present text's length. Text buffers of stored rosters are only as long as
// the names they were written with.
void StoreText(kzwchar** field, const kzwchar* text, int capacity) {
    if (!*field || !text) return;
    int room = KZString_WideLength(*field) + 1;
    if (KZString_WideLength(text) < room) {
        KZString_WideCopyN(*field, text, room);
        return;
    }
    if (kzwchar* pooled = Roster_AllocString(text, capacity)) {
        *field = pooled;
        return;
    }
    KZString_WideCopyN(*field, text, room);
}

// Gives the text a random name of the table, at most 15 characters.
void GiveRandomName(kzwchar** field, int table) {
    uint32_t count = Roster_GetCount(table);
    if (!field || !*field || count == 0) return;
    auto* record = static_cast<NAMEDATA*>(Roster_GetRecord(table, Random(count)));
    if (!record->Name) return;
    kzwchar name[kCreatedNameChars + 1];
    KZString_WideCopyN(name, record->Name, kCreatedNameChars + 1);
    StoreText(field, name, kCreatedNameChars + 1);
}

void SetBodyDefaults(float* body) {
    body[0] = kCreatedHeight;
    auto* bytes = reinterpret_cast<uint8_t*>(body);
    uint32_t word;
    memcpy(&word, bytes + 52, sizeof word);
    word = (word & ~0x3Eu) | 1u;
    memcpy(bytes + 52, &word, sizeof word);
    memcpy(&word, bytes + 24, sizeof word);
    word &= ~((1u << 3) | (1u << 4) | (1u << 7) | (1u << 8) | (0x3Fu << 12));
    word |= (1u << 5) | (1u << 6);
    memcpy(bytes + 24, &word, sizeof word);
}

}  // namespace

bool College_IsUsable(const COLLEGEDATA* college) { return college && Bits_Get(college->IdWord, 26, 2) != 3; }

void Player_ResetToCreatedDefaults(PLAYERDATA* player) {
    if (!player) return;
    int slot_kind = Player_GetSlotKind(player);
    kzwchar* last_name = player->LastName;
    kzwchar* first_name = player->FirstName;
    void* head = player->HeadRecord;
    float* body = player->BodyValues;
    uint16_t id = player->PlayerId;
    uint16_t alt_id = Player_GetAltId(player);
    uint16_t roster_index = player->RosterIndex;
    memset(player, 0, sizeof *player);
    Bits_Set(&player->StatusWord, 5, 2, static_cast<uint32_t>(slot_kind));
    player->LastName = last_name;
    player->FirstName = first_name;
    player->HeadRecord = head;
    player->BodyValues = body;
    player->PlayerId = id;
    player->RosterIndex = roster_index;
    Player_SetAltId(player, alt_id);
    Roster_MarkPlayerIdsDirty(player);
    // The head record's own defaults are the character code's to set.
    for (int16_t& index : player->StatRecordIndex) index = -1;
    GiveRandomName(&player->LastName, ROSTER_TABLE_LAST_NAMES);
    GiveRandomName(&player->FirstName, ROSTER_TABLE_FIRST_NAMES);

    player->Weight = kCreatedWeight;
    if (body) SetBodyDefaults(body);
    player->AccessoryWords[0] = (player->AccessoryWords[0] & kAccessoryKeptBits) | (1u << 20) | (1u << 24) | (1u << 28) | 1u;
    player->PositionWord = (player->PositionWord | (1u << 25) | (1u << 26)) & ~(1u << 27);
    memset(player->AppearanceGroups, 0, sizeof player->AppearanceGroups);
    Bits_Set(&player->CareerWord, 15, 4, 0);
    Bits_Set(&player->CareerWord, 14, 1, 1);
    Bits_Set(&player->CareerWord, 19, 3, 0);
    Bits_Set(&player->HistoryWord, 15, 1, 0);
    Bits_Set(&player->HistoryWord, 17, 2, 0);
    Bits_Set(&player->HistoryWord, 11, 4, 0xF);
    Bits_Set(&player->HistoryWord, 16, 1, 1);

    uint32_t colleges = Roster_GetCollegeCount();
    for (int attempt = 0; attempt < kCollegeTries && colleges; ++attempt) {
        player->College = Roster_GetCollegeByIndex(Random(colleges));
        if (College_IsUsable(player->College)) break;
    }

    int month = 1 + static_cast<int>(Random(12));
    int days = Date_GetDaysInMonth(kCreatedBirthYear, month - 1);
    Player_SetBirth(player, kCreatedBirthYear, month, 1 + static_cast<int>(Random(days > 31 ? 31 : days)));
    Player_SetJerseyNumber(player, static_cast<int>(Random(101)));
    Bits_Set(&player->NicknameWord, 0, 7, Random(87));
    Bits_Set(&player->TypeWord, 2, 3, 0);
    Bits_Set(&player->TypeWord, 19, 1, 1);

    int age = Player_GetAge(player);
    Bits_Set(&player->StatusWord, 20, 6, static_cast<uint32_t>(age + 5 > 63 ? 63 : age + 5));
    Bits_Set(&player->StatusWord, 26, 6, static_cast<uint32_t>(age + 10 > 63 ? 63 : age + 10));
    Player_SetAttribute41(player, 90);
    for (int zone = 1; zone <= SHOT_ZONE_COUNT; ++zone) Player_SetShotZone(player, zone, SHOT_ZONE_NEUTRAL);
}

// ---------------------------------------------------------------------------
// Teams by kind and the league order.

TEAMDATA* Roster_GetTeamOfKind(int kind, int n) { return NthTeam(kind, false, n); }
int Roster_CountPopulatedTeamsOfKind(int kind) { return CountTeams(kind, true); }
TEAMDATA* Roster_GetPopulatedTeamOfKind(int kind, int n) { return NthTeam(kind, true, n); }
int Team_GetPopulatedKindIndex(const TEAMDATA* team) {
    if (!team) return 0;
    int kind = Team_GetKind(team);
    for (int n = 0;; ++n) {
        TEAMDATA* other = Roster_GetPopulatedTeamOfKind(kind, n);
        if (!other) return 0;
        if (other == team) return n;
    }
}
TEAMDATA* Roster_FindFreeCustomTeamSlot() {
    for (uint32_t i = 0; i < Roster_GetTeamCount(); ++i) {
        TEAMDATA* team = Roster_GetTeamByIndex(i);
        if (Team_GetKind(team) == TEAM_KIND_CUSTOM && team->RosterCount == 0) return team;
    }
    return nullptr;
}
namespace {

constexpr uint32_t kCustomNameText = 0x52e62107;
constexpr uint32_t kCustomAbbreviationText = 0x68841d59;
constexpr uint32_t kCustomCityText = 0xb2562ea9;
constexpr uint32_t kCustomArenaPatternText = 0xe8220297;
constexpr int kArenaNameChars = 34;

const kzwchar* LocalisedText(uint32_t id) {
    const kzwchar* text = KZLocalize_Get()->FindText(id);
    return text ? text : u"";
}

// The pattern with "{0}" replaced by the argument, cut to the capacity.
void FormatArenaName(kzwchar* out, int capacity, const kzwchar* pattern, const kzwchar* argument) {
    int n = 0;
    for (const kzwchar* p = pattern; *p && n < capacity - 1; ++p) {
        if (p[0] == '{' && p[1] == '0' && p[2] == '}') {
            for (const kzwchar* a = argument; *a && n < capacity - 1; ++a) out[n++] = *a;
            p += 2;
            continue;
        }
        out[n++] = *p;
    }
    out[n] = 0;
}

}  // namespace

void Arena_WriteCustomNames(STADIUMDATA* arena, const kzwchar* team_name, const kzwchar* city, int formatted_chars) {
    if (!arena) return;
    if (formatted_chars > kArenaNameChars) formatted_chars = kArenaNameChars;
    kzwchar formatted[kArenaNameChars];
    FormatArenaName(formatted, formatted_chars, LocalisedText(kCustomArenaPatternText), team_name);
    for (int n = 0; n < 2; ++n) StoreText(&arena->Names[n], formatted, kArenaNameChars);
    StoreText(&arena->Names[2], city, kArenaNameChars);
    memset(arena, 0, sizeof(uint32_t));
}

void Roster_StoreText(kzwchar** field, const kzwchar* text, int capacity) { StoreText(field, text, capacity); }

void Team_ResetCustomTeamSlot(TEAMDATA* team) {
    if (!team) return;
    const kzwchar* name = LocalisedText(kCustomNameText);
    const kzwchar* abbreviation = LocalisedText(kCustomAbbreviationText);
    const kzwchar* city = LocalisedText(kCustomCityText);
    Team_SetCustomNames(team, name, abbreviation, city, city, abbreviation);
    Arena_WriteCustomNames(team->Arena, name, city, kArenaNameChars);
    team->RosterCount = 0;
    if (COACHDATA* coach = team->Staff[0]) {
        GiveRandomName(&coach->NameText1, ROSTER_TABLE_FIRST_NAMES);
        GiveRandomName(&coach->NameText2, ROSTER_TABLE_LAST_NAMES);
    }
}

int Roster_CountTeamsOfKind(int kind) { return CountTeams(kind, false); }
TEAMDATA* Roster_GetNthTeamOfKind(int kind, int n) { return NthTeam(kind, false, n); }

int Team_GetLeagueIndex(const TEAMDATA* team) {
    uint32_t index = Roster_GetTeamIndex(team);
    if (!team || index == ROSTER_INVALID_INDEX) return -1;
    if (Team_GetKind(team) != TEAM_KIND_CUSTOM) return static_cast<int>(index);
    // An empty custom team is in no place of the order; it answers the index
    // of the first filled one, as callers that pass it expect.
    return LEAGUE_TEAM_COUNT + Team_GetPopulatedKindIndex(team);
}

TEAMDATA* Team_GetNextLeagueTeam(const TEAMDATA* team) {
    int index = Team_GetLeagueIndex(team);
    if (index < 0) return nullptr;
    int count = Roster_GetLeagueTeamCount();
    return Roster_GetLeagueTeam(index + 1 >= count ? 0 : index + 1);
}

TEAMDATA* Team_GetPreviousLeagueTeam(const TEAMDATA* team) {
    int index = Team_GetLeagueIndex(team);
    if (index < 0) return nullptr;
    return Roster_GetLeagueTeam(index == 0 ? Roster_GetLeagueTeamCount() - 1 : index - 1);
}

// ---------------------------------------------------------------------------
// Strings.

uint32_t Roster_GetStringPoolFree() {
    auto* record = static_cast<const uint32_t*>(Roster_GetRecord(ROSTER_TABLE_EDITABLE_STRINGS, 0));
    if (!record) return 0;
    return *record < ROSTER_STRING_POOL_CHARS ? ROSTER_STRING_POOL_CHARS - *record : 0;
}

kzwchar* Roster_GetSecondStringRegion() {
    ROSTER_DATABASE* roster = Roster_GetDatabase();
    return roster && roster->StringArea ? roster->StringArea + roster->StartStringCount : nullptr;
}

kzwchar* Roster_GetStringAreaEnd() {
    ROSTER_DATABASE* roster = Roster_GetDatabase();
    if (!roster || !roster->StringArea) return nullptr;
    return roster->StringArea + roster->StartStringCount + roster->SecondStringCount;
}

kzwchar* Roster_GetFirstNameTextEnd() {
    auto* first = static_cast<NAMEDATA*>(Roster_GetFirstNameByIndex(0));
    if (!first || !first->Name) return nullptr;
    kzwchar* end = first->Name;
    while (*end) ++end;
    return end;
}

void Roster_UnregisterDirtyString(const void* text) {
    auto** entries = static_cast<void**>(Roster_GetRecord(ROSTER_TABLE_DIRTY_STRINGS, 0));
    uint32_t capacity = Roster_GetCount(ROSTER_TABLE_DIRTY_STRINGS);
    if (!entries || !text) return;
    uint32_t used = 0;
    while (used < capacity && entries[used]) ++used;
    for (uint32_t i = 0; i < used; ++i) {
        if (entries[i] != text) continue;
        entries[i] = entries[used - 1];
        entries[used - 1] = nullptr;
        return;
    }
}

// ---------------------------------------------------------------------------
// Templates.

int Roster_GetTemplateIndex(int variant, int position, int type) {
    int index = PLAYER_TEMPLATES_PER_VARIANT * variant + PLAYER_TEMPLATES_PER_POSITION * position + type;
    uint32_t count = Roster_GetCount(ROSTER_TABLE_PLAYER_TEMPLATES);
    return index >= 0 && static_cast<uint32_t>(index) < count ? index : 0;
}

PLAYERDATA* Roster_GetPlayerTemplate(int variant, const PLAYERDATA* player) {
    if (!player || !Roster_GetDatabase()) return nullptr;
    int index = PLAYER_TEMPLATES_PER_VARIANT * variant + PLAYER_TEMPLATES_PER_POSITION * Player_GetPosition(player) +
                Player_GetPlayerType(player);
    if (index < 0) return nullptr;
    if (static_cast<uint32_t>(index) >= Roster_GetCount(ROSTER_TABLE_PLAYER_TEMPLATES)) index = 0;
    return Roster_GetPlayerTemplateByIndex(index);
}

// ---------------------------------------------------------------------------
// Statistics read mode and context counter.

void Roster_SetPlayoffStatsMode(int mode) { g_StatsMode = mode; }
int Roster_GetPlayoffStatsMode() { return g_StatsMode; }
int Roster_PushRegularStatsMode() {
    g_SavedStatsMode = g_StatsMode;
    g_StatsMode = 0;
    return g_SavedStatsMode;
}
int Roster_PushPlayoffStatsMode() {
    g_SavedStatsMode = g_StatsMode;
    g_StatsMode = 1;
    return g_SavedStatsMode;
}
int Roster_RestoreStatsMode() {
    g_StatsMode = g_SavedStatsMode;
    return g_StatsMode;
}
void Roster_PushStatsModeForGame() {
    uint32_t kind = GameMode_GetKind();
    if (kind == GAMEMODE_NOGAME || kind == GAMEMODE_CARDSQUADMODE) {
        Roster_PushRegularStatsMode();
    } else if (kind == GAMEMODE_FRANCHISE || kind == GAMEMODE_CAREERMODE) {
        uint32_t sub_mode = GameMode_GetSubMode();
        bool playoffs = sub_mode == GAMEMODE_SUBMODE_PRESEASON || sub_mode == GAMEMODE_SUBMODE_PLAYOFFS;
        if (playoffs) Roster_PushPlayoffStatsMode();
        else Roster_PushRegularStatsMode();
    }
}
void Roster_PushStatsModeForFranchisePlayoffs() {
    if (GameMode_GetKind() == GAMEMODE_FRANCHISE && GameMode_GetSubMode() == GAMEMODE_SUBMODE_PRESEASON)
        Roster_PushStatsModeForGame();
    else
        Roster_PushRegularStatsMode();
}
void Roster_ResetStatsMode() { g_StatsMode = g_SavedStatsMode = 0; }

void Roster_PushContext(uint32_t value) {
    if (g_ContextDepth < ROSTER_CONTEXT_DEPTH) ++g_ContextDepth;
    g_ContextSlots[g_ContextDepth - 1] = value;
}
int Roster_PopContext() {
    if (g_ContextDepth > 0) --g_ContextDepth;
    return g_ContextDepth;
}
void Roster_ClearContext() {
    if (g_ContextDepth > 0) g_ContextDepth = 0;
}
void Roster_ResetContext() {
    g_ContextDepth = 0;
    memset(g_ContextSlots, 0, sizeof g_ContextSlots);
}
int Roster_GetContextDepth() { return g_ContextDepth; }

int Roster_WriteSaveBlock(uint8_t* address) {
    // Portrait captures that hold player slots release them here once the
    // capture queue exists; the payload itself is empty.
    constexpr int kPayloadBits = 0;
    int capacity = (kPayloadBits + 39) / 8;
    BITSTREAM_WRITER writer(address, capacity);
    writer.SetOrder(1);
    writer.WriteBits(kPayloadBits, 32);
    writer.Finish();
    return capacity;
}

int Year_ToOffset1950(int year) { return year - 1950; }
int Year_FromOffset1950(int offset) { return offset + 1950; }
