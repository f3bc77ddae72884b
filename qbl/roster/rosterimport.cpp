#include "qbl/roster/rosterimport.h"

#include <cstddef>
#include <cstring>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstring.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/headcoach.h"
#include "qbl/roster/player.h"
#include "qbl/roster/playerlinks.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/rosternames.h"
#include "qbl/roster/rosterstrings.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"
#include "qbl/roster/uniforms.h"

namespace {

constexpr int kImportNameChars = 16;
constexpr int kImportAbbreviationChars = 4;
constexpr int kArenaFormattedChars = 33;  // 32 characters and the terminator
constexpr int kHeadRecordBytes = 456;
constexpr int kBodyValueBytes = 14 * 4;
constexpr int kLineupEntries = TEAM_LINEUPS * TEAM_LINEUP_SIZE;
// A stored index that names no record.
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

// What a team file keeps as plain indices in its reference fields; read and
// cleared before the image is checked, put back as live records afterwards.
struct IMPORT_INDICES {
    uint32_t player_count = 0;
    uint32_t college[TEAM_ROSTER_SLOTS] = {};
    uint32_t draft_team[TEAM_ROSTER_SLOTS] = {};
    uint32_t second_team[TEAM_ROSTER_SLOTS] = {};
    uint32_t lineup[kLineupEntries] = {};
};

uint64_t ImportReadU64(const uint8_t* base, uint64_t offset) {
    uint64_t v;
    memcpy(&v, base + offset, 8);
    return v;
}
uint32_t ImportReadU32(const uint8_t* base, uint64_t offset) {
    uint32_t v;
    memcpy(&v, base + offset, 4);
    return v;
}

// The start of a stored table of count records of record_size bytes, when it
// lies inside the image; the full check of the image comes later.
bool ImportLocateTable(const uint8_t* base, uint64_t size, int table, uint64_t* start, uint32_t* count) {
    uint64_t field = offsetof(ROSTER_DATABASE, Tables) + 16u * (table - 1) + 8;
    *count = ImportReadU32(base, field - 4);
    uint64_t stored = ImportReadU64(base, field);
    if (stored == 0) return *count == 0 && (*start = 0, true);
    uint64_t target = field + stored - 1;
    uint64_t bytes = uint64_t{*count} * Roster_GetTableRecordSize(table);
    if (target < ROSTER_HEADER_SIZE || target >= size || bytes > size - target) return false;
    if (target % 8 != 0) return false;
    *start = target;
    return true;
}

// Reads the index-holding fields of the stored players and of team 0's
// lineups and clears them so that the image check sees only references.
bool ImportTakeIndices(uint8_t* base, uint64_t size, IMPORT_INDICES* indices) {
    uint64_t players, teams;
    uint32_t player_count, team_count;
    if (!ImportLocateTable(base, size, ROSTER_TABLE_PLAYERS, &players, &player_count)) return false;
    if (!ImportLocateTable(base, size, ROSTER_TABLE_TEAMS, &teams, &team_count)) return false;
    if (player_count > TEAM_ROSTER_SLOTS || team_count < 1) return false;
    indices->player_count = player_count;
    for (uint32_t i = 0; i < player_count; ++i) {
        uint8_t* record = base + players + uint64_t{i} * sizeof(PLAYERDATA);
        indices->college[i] = ImportReadU32(record, offsetof(PLAYERDATA, College));
        indices->draft_team[i] = ImportReadU32(record, offsetof(PLAYERDATA, DraftTeam));
        indices->second_team[i] = ImportReadU32(record, offsetof(PLAYERDATA, SecondTeam));
        memset(record + offsetof(PLAYERDATA, College), 0, 8);
        memset(record + offsetof(PLAYERDATA, DraftTeam), 0, 8);
        memset(record + offsetof(PLAYERDATA, SecondTeam), 0, 8);
    }
    uint8_t* lineups = base + teams + offsetof(TEAMDATA, Lineups);
    for (int e = 0; e < kLineupEntries; ++e) {
        indices->lineup[e] = ImportReadU32(lineups, 8u * e);
        memset(lineups + 8u * e, 0, 8);
    }
    return true;
}

// A stored index must name a live record; kNoIndex stands for none.
bool ImportIndexIsLive(uint32_t index, uint32_t live_count) { return index == kNoIndex || index < live_count; }

bool ImportIndicesAreLive(const IMPORT_INDICES& indices) {
    for (uint32_t i = 0; i < indices.player_count; ++i) {
        if (!ImportIndexIsLive(indices.college[i], Roster_GetCollegeCount())) return false;
        if (!ImportIndexIsLive(indices.draft_team[i], Roster_GetTeamCount())) return false;
        if (!ImportIndexIsLive(indices.second_team[i], Roster_GetTeamCount())) return false;
    }
    return true;
}

// The checked, relocated file's team 0 and its players as the file's roster.
bool ImportSourceIsWhole(const ROSTER_DATABASE* image, const TEAMDATA* source) {
    if (source->RosterCount != RosterImage_GetCount(image, ROSTER_TABLE_PLAYERS)) return false;
    for (int k = 0; k < source->RosterCount; ++k)
        if (!source->Roster[k]) return false;
    return true;
}

bool ImportTargetIsEmptySlot(const TEAMDATA* target) {
    return target && Roster_GetTeamIndex(target) != ROSTER_INVALID_INDEX && Team_GetKind(target) == TEAM_KIND_CUSTOM &&
           target->RosterCount == 0 && Team_GetUniform(UNIFORM_SIDE_HOME, target) &&
           Team_GetUniform(UNIFORM_SIDE_AWAY, target);
}

// Step 6: the team record member by member, keeping the target's own
// buffers, arena, links, keys and record book.
void ImportCopyTeamRecord(TEAMDATA* target, const TEAMDATA* source) {
    TEAMDATA kept = *target;
    *target = *source;
    memcpy(target->Roster, kept.Roster, sizeof kept.Roster);
    memcpy(target->Staff, kept.Staff, sizeof kept.Staff);
    memcpy(target->Lineups, kept.Lineups, sizeof kept.Lineups);
    target->TeamName = kept.TeamName;
    target->Abbreviation = kept.Abbreviation;
    target->CityName = kept.CityName;
    target->CityName2 = kept.CityName2;
    target->TeamName2 = kept.TeamName2;
    target->Arena = kept.Arena;
    target->TeamId = kept.TeamId;
    memcpy(target->KeyOpponents, kept.KeyOpponents, sizeof kept.KeyOpponents);
    target->LogoName = kept.LogoName;
    target->Text2A0 = kept.Text2A0;
    target->TeamKey = kept.TeamKey;
    target->TeamKey2 = kept.TeamKey2;
    target->Text2B8 = kept.Text2B8;
    memcpy(target->RecordBook, kept.RecordBook, sizeof kept.RecordBook);
    target->PlayoffExitTeam = kept.PlayoffExitTeam;
    Bits_Set(&target->KindWord, 26, 6, TEAM_KIND_CUSTOM);
    // The file's statistics records are not this roster's: the team starts
    // with none and takes fresh ones.
    for (int16_t& index : target->StatRecordIndex) index = -1;
    Roster_MarkTeamIdsDirty(target);
}

void ImportCopyNames(TEAMDATA* target, const TEAMDATA* source) {
    uint64_t import_words[2] = {target->ImportWords[0], target->ImportWords[1]};
    Team_SetCustomNames(target, source->TeamName, source->Abbreviation, source->CityName, source->CityName2,
                        source->TeamName2);
    target->ImportWords[0] = import_words[0];
    target->ImportWords[1] = import_words[1];
}

// A text that must outlive the file: an equal text of another uniform, else
// a pooled copy, else the roster's empty text.
kzwchar* ImportKeptText(const kzwchar* text) {
    if (!text) return nullptr;
    if (kzwchar* pooled = Roster_AllocString(text, KZString_WideLength(text) + 1)) return pooled;
    return Roster_GetFirstNameTextEnd();
}

struct IMPORT_SHARED_TEXT {
    kzwchar** field;
    const kzwchar* text;  // the file's text
    bool found = false;
};

void ImportUniforms(TEAMDATA* target, const UNIFORMDATA* home_source, const UNIFORMDATA* away_source,
                    const kzwchar* source_logo) {
    UNIFORMDATA* home = Team_GetUniform(UNIFORM_SIDE_HOME, target);
    UNIFORMDATA* away = Team_GetUniform(UNIFORM_SIDE_AWAY, target);
    *home = *home_source;
    home->OwnerTeamId = target->TeamId;
    *away = *away_source;
    away->OwnerTeamId = target->TeamId;
    IMPORT_SHARED_TEXT texts[5] = {{&target->LogoName, source_logo}, {&home->Name, home->Name},
                                   {&home->Name2, home->Name2},      {&away->Name, away->Name},
                                   {&away->Name2, away->Name2}};
    for (uint32_t i = 0; i < Roster_GetUniformCount(); ++i) {
        UNIFORMDATA* other = Roster_GetUniformByIndex(i);
        if (other == home || other == away) continue;
        kzwchar* candidates[5] = {other->Name2, other->Name, other->Name2, other->Name, other->Name2};
        for (int t = 0; t < 5; ++t) {
            if (texts[t].found || !texts[t].text || !candidates[t]) continue;
            if (!KZString_WideEqual(candidates[t], texts[t].text)) continue;
            *texts[t].field = candidates[t];
            texts[t].found = true;
        }
    }
    for (IMPORT_SHARED_TEXT& text : texts)
        if (!text.found) *text.field = ImportKeptText(text.text);
}

void ImportPlayerRecord(PLAYERDATA* slot, const PLAYERDATA* source, TEAMDATA* target) {
    int slot_kind = Player_GetSlotKind(slot);
    PLAYERDATA kept = *slot;
    *slot = *source;
    slot->LastName = kept.LastName;
    slot->FirstName = kept.FirstName;
    slot->ThirdName = kept.ThirdName;
    slot->PlayerId = kept.PlayerId;
    slot->HeadRecord = kept.HeadRecord;
    slot->BodyValues = kept.BodyValues;
    slot->ImportLink = kept.ImportLink;
    slot->Actor = nullptr;
    slot->ListTeam = nullptr;
    slot->BoostList = nullptr;
    slot->ModifierList = nullptr;
    slot->College = nullptr;
    slot->DraftTeam = nullptr;
    slot->SecondTeam = nullptr;
    for (int16_t& index : slot->StatRecordIndex) index = -1;
    if (source->LastName) Roster_StoreText(&slot->LastName, source->LastName, kImportNameChars);
    if (source->FirstName) Roster_StoreText(&slot->FirstName, source->FirstName, kImportNameChars);
    if (source->ThirdName) Roster_StoreText(&slot->ThirdName, source->ThirdName, kImportNameChars);
    if (source->HeadRecord && slot->HeadRecord) memcpy(slot->HeadRecord, source->HeadRecord, kHeadRecordBytes);
    if (source->BodyValues && slot->BodyValues) memcpy(slot->BodyValues, source->BodyValues, kBodyValueBytes);
    Bits_Set(&slot->StatusWord, 5, 2, static_cast<uint32_t>(slot_kind));
    Player_SetInUse(slot, true);
    slot->Team = target;
    slot->LeagueTeam = target;
    Roster_MarkPlayerIdsDirty(slot);
    Player_ApplyInjury(slot, 0, 0);
}

void ImportCoachName(kzwchar** field, const kzwchar* text) {
    if (!text) return;
    if (kzwchar* shared = RosterNames_FindSharedName(text)) {
        *field = shared;
    } else if (kzwchar* pooled = Roster_AllocString(text, kImportNameChars)) {
        *field = pooled;
    }
}

void ImportCoaches(TEAMDATA* target, const TEAMDATA* source) {
    for (int s = 0; s < TEAM_STAFF_SLOTS; ++s) {
        const COACHDATA* from = source->Staff[s];
        if (!from) continue;
        COACHDATA* coach = target->Staff[s] ? target->Staff[s] : Roster_FindFreeCoach(0, Coach_GetRole(from), nullptr);
        if (!coach) continue;
        target->Staff[s] = coach;
        ImportCoachName(&coach->NameText1, from->NameText1);
        ImportCoachName(&coach->NameText2, from->NameText2);
        COACHDATA kept = *coach;
        *coach = *from;
        coach->BodyValues = kept.BodyValues;
        coach->NameText1 = kept.NameText1;
        coach->NameText2 = kept.NameText2;
        coach->Reference184 = kept.Reference184;
        coach->Reference192 = kept.Reference192;
        coach->Reference200 = kept.Reference200;
        for (int slot = 0; slot < COACH_STAT_SLOTS; ++slot) Coach_SetStatIndex(coach, slot, -1);
        Roster_MarkCoachIdsDirty(coach);
    }
}

TEAMDATA* ImportTeamAt(uint32_t index) { return index == kNoIndex ? nullptr : Roster_GetTeamByIndex(index); }

void ImportResolveIndices(TEAMDATA* target, const IMPORT_INDICES& indices) {
    for (uint32_t i = 0; i < indices.player_count; ++i) {
        PLAYERDATA* player = target->Roster[i];
        player->College = indices.college[i] == kNoIndex ? nullptr : Roster_GetCollegeByIndex(indices.college[i]);
        player->DraftTeam = ImportTeamAt(indices.draft_team[i]);
        player->SecondTeam = ImportTeamAt(indices.second_team[i]);
    }
    for (int e = 0; e < kLineupEntries; ++e) {
        uint32_t slot = indices.lineup[e];
        // Only a filled roster slot can stand in a lineup.
        target->Lineups[e / TEAM_LINEUP_SIZE][e % TEAM_LINEUP_SIZE] =
            slot < target->RosterCount ? target->Roster[slot] : nullptr;
    }
}

}  // namespace

bool Roster_ImportTeam(void* image, uint64_t size, TEAMDATA* target) {
    auto* base = static_cast<uint8_t*>(image);
    if (!base || size < ROSTER_HEADER_SIZE || reinterpret_cast<uintptr_t>(base) % 8 != 0) return false;
    if (!ImportTargetIsEmptySlot(target)) return false;
    IMPORT_INDICES indices;
    if (!ImportTakeIndices(base, size, &indices) || !ImportIndicesAreLive(indices)) return false;

    ROSTER_IMAGE_LIMITS limits = {};
    limits.MaxCount[ROSTER_TABLE_PLAYERS] = TEAM_ROSTER_SLOTS;
    limits.MinCount[ROSTER_TABLE_TEAMS] = 1;
    limits.MinCount[ROSTER_TABLE_UNIFORMS] = 2;
    if (RosterImage_LoadUntrusted(image, size, &limits, nullptr) != KZRESULT_SUCCESS) return false;
    auto* database = static_cast<ROSTER_DATABASE*>(image);
    const TEAMDATA* source = Roster_GetTeamByIndexIn(0, database);
    if (!ImportSourceIsWhole(database, source)) return false;
    if (source->RosterCount > Roster_CountFreeImportSlots()) return false;

    ImportCopyTeamRecord(target, source);
    int part = GameMode_IsPlayoffGame() ? 1 : 0;
    Team_SetSeasonStatField(target, 0, 0, 0, part);
    Team_SetSeasonStatField(target, 1, 0, 0, part);
    ImportCopyNames(target, source);
    Arena_WriteCustomNames(target->Arena, source->TeamName, source->CityName, kArenaFormattedChars);
    ImportUniforms(target, Roster_GetUniformByIndexIn(0, database), Roster_GetUniformByIndexIn(1, database),
                   source->LogoName);

    for (int k = 0; k < target->RosterCount; ++k) {
        PLAYERDATA* slot = Roster_FindFreeImportSlot();
        if (!slot) {
            // Another user took a slot meanwhile: give back what was taken.
            target->RosterCount = static_cast<uint8_t>(k);
            Team_ReleasePlayers(target);
            return false;
        }
        target->Roster[k] = slot;
        ImportPlayerRecord(slot, source->Roster[k], target);
    }
    ImportCoaches(target, source);
    ImportResolveIndices(target, indices);
    target->KindWord &= ~3u;
    target->ConferenceWord |= 1u << 31;
    return true;
}

// ---------------------------------------------------------------------------
// Player images.

namespace {

// A stored reference of the image's record that must name count bytes inside
// the image (at the given alignment); absolutised when it does. Null stays null.
bool ImportResolveBlock(uint8_t* base, uint64_t size, uint64_t field, uint64_t bytes, uint64_t alignment) {
    uint64_t stored = ImportReadU64(base, field);
    if (stored == 0) return true;
    uint64_t target = field + stored - 1;
    if (target < sizeof(PLAYERDATA) || target >= size || bytes > size - target || target % alignment != 0) return false;
    void* address = base + target;
    memcpy(base + field, &address, 8);
    return true;
}

// A text of the image: inside it, after the record, terminated before its end.
bool ImportResolveText(uint8_t* base, uint64_t size, uint64_t field) {
    if (!ImportResolveBlock(base, size, field, 2, 2)) return false;
    kzwchar* text;
    memcpy(&text, base + field, 8);
    if (!text) return true;
    auto chars = static_cast<int64_t>((base + size - reinterpret_cast<uint8_t*>(text)) / 2);
    for (int64_t i = 0; i < chars; ++i)
        if (text[i] == 0) return true;
    return false;
}

COLLEGEDATA* ImportCollegeById(uint32_t id) {
    for (uint32_t i = 0; i < Roster_GetCollegeCount(); ++i) {
        COLLEGEDATA* college = Roster_GetCollegeByIndex(i);
        if (Bits_Get(college->IdWord, 7, 11) == (id & 0x7FF)) return college;
    }
    return nullptr;
}

}  // namespace

PLAYERDATA* Roster_ImportPlayer(void* image, uint64_t size) {
    auto* base = static_cast<uint8_t*>(image);
    if (!base || size < sizeof(PLAYERDATA) || reinterpret_cast<uintptr_t>(base) % 8 != 0) return nullptr;
    auto* source = static_cast<PLAYERDATA*>(image);
    if (Player_GetSlotKind(source) != PLAYER_SLOT_CREATED) return nullptr;
    uint32_t college_id = ImportReadU32(base, offsetof(PLAYERDATA, College));
    uint32_t draft_team_id = ImportReadU32(base, offsetof(PLAYERDATA, DraftTeam));
    uint32_t second_team_id = ImportReadU32(base, offsetof(PLAYERDATA, SecondTeam));
    if (!ImportResolveText(base, size, offsetof(PLAYERDATA, LastName)) ||
        !ImportResolveText(base, size, offsetof(PLAYERDATA, FirstName)) ||
        !ImportResolveBlock(base, size, offsetof(PLAYERDATA, HeadRecord), kHeadRecordBytes, 4) ||
        !ImportResolveBlock(base, size, offsetof(PLAYERDATA, BodyValues), kBodyValueBytes, 4))
        return nullptr;

    PLAYERDATA* slot = Roster_FindFreeCreatedPlayerSlot();
    if (!slot) return nullptr;
    Player_ResetToCreatedDefaults(slot);
    PLAYERDATA kept = *slot;
    *slot = *source;
    // Only the record's values travel: every link stays the slot's own.
    slot->LastName = kept.LastName;
    slot->FirstName = kept.FirstName;
    slot->ThirdName = Roster_GetFirstNameTextEnd();
    slot->PlayerId = kept.PlayerId;
    Bits_Set(&slot->BirthWord, 0, 16, Bits_Get(kept.BirthWord, 0, 16));
    slot->HeadRecord = kept.HeadRecord;
    slot->BodyValues = kept.BodyValues;
    slot->Team = kept.Team;
    slot->Actor = kept.Actor;
    slot->ListTeam = kept.ListTeam;
    slot->LeagueTeam = kept.LeagueTeam;
    slot->ImportLink = kept.ImportLink;
    slot->BoostList = kept.BoostList;
    slot->ModifierList = kept.ModifierList;
    slot->LastNameTextId = 0;
    for (int16_t& index : slot->StatRecordIndex) index = -1;
    Roster_MarkPlayerIdsDirty(slot);
    if (source->LastName) Roster_StoreText(&slot->LastName, source->LastName, kImportNameChars);
    if (source->FirstName) Roster_StoreText(&slot->FirstName, source->FirstName, kImportNameChars);
    slot->College = ImportCollegeById(college_id);
    slot->DraftTeam = Roster_FindTeamById(draft_team_id);
    slot->SecondTeam = Roster_FindTeamById(second_team_id);
    if (source->HeadRecord && slot->HeadRecord) memcpy(slot->HeadRecord, source->HeadRecord, kHeadRecordBytes);
    if (source->BodyValues && slot->BodyValues) memcpy(slot->BodyValues, source->BodyValues, kBodyValueBytes);
    Player_SetInUse(slot, true);
    return slot;
}

void Player_ReleaseSlot(PLAYERDATA* player) {
    if (!player) return;
    Player_ReleaseBoosts(player);
    Player_ReleaseModifiers(player);
    Bits_Set(&player->CareerWord, 14, 5, 0);
    Player_SetInUse(player, false);
    Bits_Set(&player->StatusWord, 10, 1, 0);
    player->AccessoryWords[0] &= ~1u;
    Roster_UnregisterDirtyString(player->LastName);
    Roster_UnregisterDirtyString(player->FirstName);
}

void Team_ReleasePlayers(TEAMDATA* team) {
    if (!team) return;
    for (int k = 0; k < team->RosterCount; ++k) Player_ReleaseSlot(team->Roster[k]);
    team->RosterCount = 0;
}
