// The roster database: one contiguous image holding every roster table
// behind a 784-byte header of 48 {count, reference} entries. Stored images
// hold self-relative references so they can be moved and written as they
// are; RosterImage_Relocate turns them into addresses and
// RosterImage_MakeRelative back. One image is bound at a time; every other
// subsystem reaches roster records through the accessors here and keeps
// pointers into the image or 16-bit ids.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/rosterrecords.h"

constexpr uint32_t ROSTER_DATABASE_SIZE = 0x600000;
constexpr uint32_t ROSTER_HEADER_SIZE = 784;
constexpr int ROSTER_TABLE_COUNT = 48;
constexpr uint32_t ROSTER_INVALID_INDEX = 0xFFFFFFFFu;

enum ROSTER_TABLE : int {
    ROSTER_TABLE_CHECKSUM = 0,
    ROSTER_TABLE_DIRTY_STRINGS = 1,
    ROSTER_TABLE_PLAYERS = 2,
    ROSTER_TABLE_PLAYER_TEMPLATES = 3,
    ROSTER_TABLE_GENERATION_PLAYERS = 4,
    ROSTER_TABLE_CAREER_PRESETS = 5,
    ROSTER_TABLE_FREE_AGENTS = 6,
    ROSTER_TABLE_ARENAS = 7,
    ROSTER_TABLE_TEAMS = 8,
    ROSTER_TABLE_COLLEGES = 9,
    ROSTER_TABLE_SCHEDULE = 10,  // 10-13: four schedule tables of one form
    ROSTER_TABLE_PRESEASON_SCHEDULE = 14,
    ROSTER_TABLE_COACHES = 15,
    ROSTER_TABLE_COACH_STATS = 16,
    ROSTER_TABLE_PLAYBOOKS = 17,
    ROSTER_TABLE_PLAYER_STATS = 18,
    ROSTER_TABLE_TEAM_STATS = 19,
    ROSTER_TABLE_FIRST_NAMES = 20,
    ROSTER_TABLE_LAST_NAMES = 21,
    ROSTER_TABLE_CITY_NAMES = 22,
    ROSTER_TABLE_UNIFORMS = 23,
    ROSTER_TABLE_HEADS = 24,
    ROSTER_TABLE_SPECIAL_TEAMS = 25,
    ROSTER_TABLE_POSITION_RATINGS = 26,  // 26-30: point guard .. centre
    ROSTER_TABLE_RECORDS = 31,
    ROSTER_TABLE_LEAGUE_HISTORY = 32,
    ROSTER_TABLE_DRAFT_PICKS = 33,
    ROSTER_TABLE_TRADE_HISTORY = 34,
    ROSTER_TABLE_MATCHUPS = 35,
    ROSTER_TABLE_HALL_OF_FAME = 36,
    ROSTER_TABLE_ONLINE_TEAMUPS = 37,
    ROSTER_TABLE_SPECIAL_ABILITY_ITEMS = 38,
    ROSTER_TABLE_ATTRIBUTE_ITEMS = 39,
    ROSTER_TABLE_PLAYER_ACCESSORIES = 40,
    ROSTER_TABLE_MODIFIER_POOL_A = 41,  // the free boost records (the accessory-record pool)
    ROSTER_TABLE_PLAYER_BOOSTS = 42,
    ROSTER_TABLE_MODIFIER_POOL_B = 43,  // the free modifier records (the boost-record pool)
    ROSTER_TABLE_APPEARANCE = 44,
    ROSTER_TABLE_EDITABLE_STRINGS = 45,
    ROSTER_TABLE_ID_INDEX = 46,
    ROSTER_TABLE_STRINGS = 47,
};

struct ROSTER_TABLE_ENTRY {
    uint32_t Reserved;
    uint32_t Count;
    void* Records;
};

struct ROSTER_DATABASE {
    uint32_t ChecksumCount;
    uint32_t Reserved004;
    void* ChecksumData;
    ROSTER_TABLE_ENTRY Tables[46];  // tables 1-46 (Tables[k - 1])
    uint32_t Reserved2F0;
    uint32_t Reserved2F4;
    kzwchar* StringArea;
    uint32_t StartStringCount;
    uint32_t CurrentStringOffset;
    uint32_t SecondStringCount;
    uint32_t Padding30C;
};
static_assert(sizeof(ROSTER_DATABASE) == ROSTER_HEADER_SIZE);
static_assert(offsetof(ROSTER_DATABASE, Tables) == 0x010);
static_assert(offsetof(ROSTER_DATABASE, StringArea) == 0x2F8);
static_assert(offsetof(ROSTER_DATABASE, StartStringCount) == 0x300);
static_assert(offsetof(ROSTER_DATABASE, SecondStringCount) == 0x308);

// The id index record (table 46): three open-addressing indexes over the
// player, team and coach tables, rebuilt after every bind.
struct ROSTER_HASH_INDEX;
struct ROSTER_RECORD_RANGE {
    uint8_t* First;
    uint8_t* End;
    uint64_t Size;
};
struct ROSTER_KEY_DESCRIPTOR {
    ROSTER_RECORD_RANGE* Range;
    uint64_t Zero;
    ROSTER_HASH_INDEX* Index;
    uint32_t KeyType;
    uint32_t KeyOffset;
    uint32_t KeyWidth;
    uint32_t KeyMask;
};
struct ROSTER_HASH_INDEX {
    ROSTER_KEY_DESCRIPTOR* Key;
    uint16_t* Slots;
    uint32_t SlotCount;
    uint32_t SlotCapacity;
    uint32_t Dirty;
    uint32_t Padding;
};
constexpr uint32_t ROSTER_PLAYER_INDEX_SLOTS = 4300;
constexpr uint32_t ROSTER_TEAM_INDEX_SLOTS = 179;
constexpr uint32_t ROSTER_COACH_INDEX_SLOTS = 1433;
constexpr uint16_t ROSTER_EMPTY_SLOT = 0xFFFF;
struct ROSTER_INDEX_DATA {
    ROSTER_RECORD_RANGE Ranges[3];
    ROSTER_KEY_DESCRIPTOR Keys[3];
    ROSTER_HASH_INDEX PlayerIndex;
    uint16_t PlayerSlots[4300];
    ROSTER_HASH_INDEX TeamIndex;
    uint16_t TeamSlots[180];
    ROSTER_HASH_INDEX CoachIndex;
    uint16_t CoachSlots[1436];
};
static_assert(sizeof(ROSTER_INDEX_DATA) == 12120);

// The shape of one table: record size, alignment of its storage and record
// size in stored form.
int Roster_GetTableRecordSize(int table);
int Roster_GetTableAlignment(int table);

// Tables of an explicit image (counts in records; the string area in characters).
uint32_t RosterImage_GetCount(const ROSTER_DATABASE* image, int table);
void* RosterImage_GetRecords(const ROSTER_DATABASE* image, int table);
void RosterImage_SetTable(ROSTER_DATABASE* image, int table, void* records, uint32_t count);

// The two conversion passes over a whole image. Trusted images only: an image
// from a file, a download or a peer goes through RosterImage_LoadUntrusted.
void RosterImage_Relocate(ROSTER_DATABASE* image);
void RosterImage_MakeRelative(ROSTER_DATABASE* image);

// What RosterImage_Validate found wrong with a stored image.
enum ROSTER_IMAGE_FAULT : int {
    ROSTER_IMAGE_OK = 0,
    ROSTER_IMAGE_TOO_SMALL,
    ROSTER_IMAGE_TOO_LARGE,
    ROSTER_IMAGE_MISALIGNED,
    ROSTER_IMAGE_TABLE_OUTSIDE,       // a table's records reach outside the image
    ROSTER_IMAGE_REFERENCE_OUTSIDE,   // a reference that names no record or text of the image
    ROSTER_IMAGE_TEXT_UNTERMINATED,   // a text that runs to the end of its string area
    ROSTER_IMAGE_COUNT_OUT_OF_RANGE,  // a count above its field's or the caller's limit
    ROSTER_IMAGE_TABLES_OVERLAP,      // two tables share bytes
};

// Extra bounds a caller puts on the counts (team files: at most 20 players,
// at least one team ...). A zero maximum means no limit.
struct ROSTER_IMAGE_LIMITS {
    uint32_t MinCount[ROSTER_TABLE_COUNT];
    uint32_t MaxCount[ROSTER_TABLE_COUNT];
};

// Checks a stored (self-relative) image of size bytes before anything trusts
// it: every table inside the image, aligned and apart from the others, every reference at a record
// of its table or at a terminated text of a string area, every count inside
// its field. limits may be null.
ROSTER_IMAGE_FAULT RosterImage_Validate(const void* image, uint64_t size, const ROSTER_IMAGE_LIMITS* limits);
// Validates, then clears the player lists (their raw pointers cannot travel
// in an image) and relocates. A refused image is left as it was.
KZRESULT RosterImage_LoadUntrusted(void* image, uint64_t size, const ROSTER_IMAGE_LIMITS* limits,
                                   ROSTER_IMAGE_FAULT* fault);

// Binding. Until the game data store owns the roster buffer, the roster
// module keeps the one bound image; binding builds the id index.
void Roster_Bind(ROSTER_DATABASE* image);
ROSTER_DATABASE* Roster_GetDatabase();
uint32_t Roster_GetDatabaseSize();
bool Roster_IsInDatabase(const void* address);

// The id index.
uint32_t RecordIndex_Hash(uint32_t key);
void Roster_BuildIdIndex();
ROSTER_INDEX_DATA* Roster_GetIdIndexRecord();
PLAYERDATA* Roster_FindPlayerById(uint32_t id);
TEAMDATA* Roster_FindTeamById(uint32_t id);
// A linked-team record by its 16-bit id (the roster keeps them as team records).
TEAMDATA* Roster_FindLinkedTeamById(uint32_t id);
COACHDATA* Roster_FindCoachById(uint32_t id);
// Set the index's dirty flag when the address lies in the indexed records.
void Roster_MarkPlayerIdsDirty(const void* address);
void Roster_MarkTeamIdsDirty(const void* address);
void Roster_MarkCoachIdsDirty(const void* address);

// Linear finds.
PLAYERDATA* Roster_FindPlayerByAltId(uint32_t alt_id);
COACHDATA* Roster_FindCoachByLongId(uint32_t id);
UNIFORMDATA* Roster_FindUniformById(uint32_t id);
void* Roster_FindSpecialAbilityItemById(uint32_t id);
void* Roster_FindAttributeItemById(uint32_t id);

// Generic accessors of the bound image: null / 0 / 0xFFFFFFFF without one.
uint32_t Roster_GetCount(int table);
void* Roster_GetRecord(int table, int64_t index);
uint32_t Roster_GetRecordIndex(int table, const void* record);
void* Roster_GetNextRecord(int table, const void* record);
void* Roster_GetPreviousRecord(int table, const void* record);
void* Roster_GetRecordIn(int table, int64_t index, const ROSTER_DATABASE* image);

uint32_t Roster_GetPlayerCount();
PLAYERDATA* Roster_GetPlayerByIndex(int64_t index);
uint32_t Roster_GetPlayerIndex(const PLAYERDATA* player);
PLAYERDATA* Roster_GetPlayerTemplateByIndex(int64_t index);
PLAYERDATA* Roster_GetGenerationPlayerByIndex(int64_t index);
PLAYERDATA* Roster_GetCareerPresetByIndex(int64_t index);
void* Roster_GetPlayerListByIndex(int64_t index);

uint32_t Roster_GetArenaCount();
STADIUMDATA* Roster_GetArenaByIndex(int64_t index);
uint32_t Roster_GetArenaIndex(const STADIUMDATA* arena);
STADIUMDATA* Roster_GetNextArena(const STADIUMDATA* arena);
STADIUMDATA* Roster_GetPreviousArena(const STADIUMDATA* arena);
STADIUMDATA* Roster_GetArenaByIndexIn(int64_t index, const ROSTER_DATABASE* image);

uint32_t Roster_GetTeamCount();
TEAMDATA* Roster_GetTeamByIndex(int64_t index);
uint32_t Roster_GetTeamIndex(const TEAMDATA* team);
TEAMDATA* Roster_GetNextTeam(const TEAMDATA* team);
TEAMDATA* Roster_GetPreviousTeam(const TEAMDATA* team);
TEAMDATA* Roster_GetTeamByIndexIn(int64_t index, const ROSTER_DATABASE* image);

uint32_t Roster_GetCollegeCount();
COLLEGEDATA* Roster_GetCollegeByIndex(int64_t index);
uint32_t Roster_GetCollegeIndex(const COLLEGEDATA* college);
COLLEGEDATA* Roster_GetNextCollege(const COLLEGEDATA* college);
COLLEGEDATA* Roster_GetPreviousCollege(const COLLEGEDATA* college);

// schedule: 0 the season schedule, 1-3 the three further schedule tables.
uint32_t Roster_GetScheduleCount(int schedule);
void* Roster_GetScheduleEntry(int schedule, int64_t index);

uint32_t Roster_GetCoachCount();
COACHDATA* Roster_GetCoachByIndex(int64_t index);
uint32_t Roster_GetCoachIndex(const COACHDATA* coach);

uint32_t Roster_GetPlaybookCount();
PLAYBOOKDATA* Roster_GetPlaybookByIndex(int64_t index);
uint32_t Roster_GetPlaybookIndex(const PLAYBOOKDATA* playbook);

uint32_t Roster_GetPlayerStatCount();
void* Roster_GetPlayerStatByIndex(int64_t index);

uint32_t Roster_GetFirstNameCount();
void* Roster_GetFirstNameByIndex(int64_t index);
uint32_t Roster_GetFirstNameIndex(const void* name);
uint32_t Roster_GetLastNameCount();
void* Roster_GetLastNameByIndex(int64_t index);
uint32_t Roster_GetLastNameIndex(const void* name);
uint32_t Roster_GetCityNameCount();
void* Roster_GetCityNameByIndex(int64_t index);

uint32_t Roster_GetUniformCount();
UNIFORMDATA* Roster_GetUniformByIndex(int64_t index);
uint32_t Roster_GetUniformIndex(const UNIFORMDATA* uniform);
UNIFORMDATA* Roster_GetUniformByIndexIn(int64_t index, const ROSTER_DATABASE* image);
void* Roster_GetSpecialTeamByIndexIn(int64_t index, const ROSTER_DATABASE* image);

void* Roster_GetRecordByIndex(int64_t index);
uint32_t Roster_GetLeagueHistoryCount();
void* Roster_GetLeagueHistoryByIndex(int64_t index);
uint32_t Roster_GetDraftPickCount();
void* Roster_GetDraftPickByIndex(int64_t index);
uint32_t Roster_GetDraftPickIndex(const void* pick);
uint32_t Roster_GetTradeHistoryCount();
void* Roster_GetTradeHistoryByIndex(int64_t index);
uint32_t Roster_GetHallOfFameCount();
void* Roster_GetHallOfFameEntry(int64_t index);
uint32_t Roster_GetOnlineTeamupCount();
void* Roster_GetOnlineTeamupByIndex(int64_t index);
uint32_t Roster_GetSpecialAbilityItemCount();
void* Roster_GetSpecialAbilityItemByIndex(int64_t index);
uint32_t Roster_GetSpecialAbilityItemIndex(const void* item);
void* Roster_GetAttributeItemByIndex(int64_t index);
uint32_t Roster_GetAttributeItemIndex(const void* item);
void* Roster_GetModifierPoolA();
void* Roster_GetModifierPoolB();
uint32_t Roster_GetPlayerBoostCount();
void* Roster_GetPlayerBoostByIndex(int64_t index);
