#include "qbl/roster/rosterdb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterpacking.h"
#include "qbl/roster/rosterstrings.h"

namespace {

uint64_t ReadWord(const void* base, uint64_t offset) {
    uint64_t v;
    memcpy(&v, static_cast<const uint8_t*>(base) + offset, 8);
    return v;
}
uint32_t ReadU32(const void* base, uint64_t offset) {
    uint32_t v;
    memcpy(&v, static_cast<const uint8_t*>(base) + offset, 4);
    return v;
}
void WriteWord(void* base, uint64_t offset, uint64_t v) { memcpy(static_cast<uint8_t*>(base) + offset, &v, 8); }

// A small league: four teams of two players, a coach each, two arenas,
// two uniforms per team and named records.
class SmallRoster : public ::testing::Test {
protected:
    static constexpr uint32_t kTeams = 4;
    static constexpr uint32_t kPlayers = 8;

    SmallRoster() : builder(512 * 1024) {
        builder.Reserve(ROSTER_TABLE_PLAYERS, kPlayers);
        builder.Reserve(ROSTER_TABLE_TEAMS, kTeams);
        builder.Reserve(ROSTER_TABLE_COACHES, kTeams);
        builder.Reserve(ROSTER_TABLE_ARENAS, 2);
        builder.Reserve(ROSTER_TABLE_UNIFORMS, 2 * kTeams);
        builder.Reserve(ROSTER_TABLE_COLLEGES, 2);
        builder.Reserve(ROSTER_TABLE_FREE_AGENTS, 1);
        builder.Reserve(ROSTER_TABLE_EDITABLE_STRINGS, 1);
        builder.Reserve(ROSTER_TABLE_APPEARANCE, kPlayers);
        builder.ReserveStrings(400);
        image = builder.Build();
        for (uint32_t t = 0; t < kTeams; ++t) {
            TEAMDATA* team = builder.Record<TEAMDATA>(ROSTER_TABLE_TEAMS, t);
            team->TeamId = static_cast<uint16_t>(t == 0 ? 25 : t == 1 ? 10 : t + 40);
            team->ModeIndex = 0x7FFF;
            team->TeamName = builder.AddString("Team");
            team->Arena = builder.Record<STADIUMDATA>(ROSTER_TABLE_ARENAS, t % 2);
            team->Staff[0] = builder.Record<COACHDATA>(ROSTER_TABLE_COACHES, t);
            team->Staff[0]->CoachId = static_cast<uint16_t>(500 + t);
            team->Staff[0]->NameText1 = builder.AddString("Coach");
            for (uint32_t p = 0; p < 2; ++p) {
                PLAYERDATA* player = builder.Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, 2 * t + p);
                player->PlayerId = static_cast<uint16_t>(100 + 2 * t + p);
                player->Team = team;
                player->LastName = builder.AddString("Player");
                player->BodyValues = builder.Record<float>(ROSTER_TABLE_APPEARANCE, 2 * t + p);
                player->College = builder.Record<COLLEGEDATA>(ROSTER_TABLE_COLLEGES, p);
                team->Roster[p] = player;
                team->Lineups[0][p] = player;
            }
            team->RosterCount = 2;
        }
    }

    ~SmallRoster() override { Roster_Bind(nullptr); }

    RosterImageBuilder builder;
    ROSTER_DATABASE* image = nullptr;
};

TEST(RosterHeader, TableEntriesSitAtTheirStoredOffsets) {
    struct CASE {
        int table;
        uint32_t count_offset, reference_offset;
    } cases[] = {{0, 0x000, 0x008},   {1, 0x014, 0x018},   {2, 0x024, 0x028},
                 {8, 0x084, 0x088},   {46, 0x2E4, 0x2E8},  {47, 0x300, 0x2F8}};
    for (const CASE& c : cases) {
        alignas(8) uint8_t header[ROSTER_HEADER_SIZE] = {};
        auto* image = reinterpret_cast<ROSTER_DATABASE*>(header);
        RosterImage_SetTable(image, c.table, reinterpret_cast<void*>(0x1234560), 7);
        EXPECT_EQ(ReadU32(header, c.count_offset), 7u) << c.table;
        EXPECT_EQ(ReadWord(header, c.reference_offset), 0x1234560u) << c.table;
        EXPECT_EQ(RosterImage_GetCount(image, c.table), 7u);
    }
    EXPECT_EQ(offsetof(ROSTER_DATABASE, CurrentStringOffset), 0x304u);
    EXPECT_EQ(offsetof(ROSTER_INDEX_DATA, Keys), 72u);
    EXPECT_EQ(offsetof(ROSTER_INDEX_DATA, PlayerIndex), 192u);
    EXPECT_EQ(offsetof(ROSTER_INDEX_DATA, TeamIndex), 192u + 32 + 8600);
    EXPECT_EQ(offsetof(ROSTER_INDEX_DATA, CoachIndex), 192u + 32 + 8600 + 32 + 360);
}

TEST(RosterHeader, RecordSizesOfEveryTable) {
    const int sizes[ROSTER_TABLE_COUNT] = {16,  8,   1032, 1032, 1032, 1032,  8008, 104,  1104,  32,    12, 12,
                                           12,  12,  12,   224,  16,   224,   48,   56,   24,    24,    24, 88,
                                           456, 112, 24,   24,   24,   24,    24,   24,   64,    32,    148, 24,
                                           144, 16,  8,    8,    48,   20008, 88,   16008, 56,  64004, 12120, 2};
    for (int table = 0; table < ROSTER_TABLE_COUNT; ++table)
        EXPECT_EQ(Roster_GetTableRecordSize(table), sizes[table]) << table;
}

TEST(RosterReferences, StoredOneNamesTheFieldAndZeroStaysNull) {
    alignas(8) uint64_t fields[2] = {1, 0};
    RosterRef_Absolutise(&fields[0]);
    EXPECT_EQ(fields[0], reinterpret_cast<uintptr_t>(&fields[0]));
    RosterRef_Absolutise(&fields[1]);
    EXPECT_EQ(fields[1], 0u);
    RosterRef_Relativise(&fields[0]);
    RosterRef_Relativise(&fields[1]);
    EXPECT_EQ(fields[0], 1u);
    EXPECT_EQ(fields[1], 0u);
}

// Marks every 8-byte slot of a record with its own stored value 1 and tells
// which slots a conversion touched.
template <class RECORD>
std::vector<int> ConvertedOffsets(void (*absolutise)(RECORD*)) {
    alignas(8) RECORD record;
    memset(&record, 0, sizeof record);
    for (uint64_t offset = 0; offset + 8 <= sizeof record; offset += 8) WriteWord(&record, offset, 1);
    absolutise(&record);
    std::vector<int> converted;
    for (uint64_t offset = 0; offset + 8 <= sizeof record; offset += 8)
        if (ReadWord(&record, offset) != 1) converted.push_back(static_cast<int>(offset));
    return converted;
}

TEST(RosterReferences, PlayerAndCoachRecordsConvertExactlyTheirReferenceFields) {
    EXPECT_EQ(ConvertedOffsets<PLAYERDATA>(Player_AbsolutisePointers),
              (std::vector<int>{0, 8, 24, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 128, 352}));
    EXPECT_EQ(ConvertedOffsets<COACHDATA>(Coach_AbsolutisePointers), (std::vector<int>{0, 8, 16, 184, 192, 200}));
}

TEST_F(SmallRoster, MovedImageRelocatesToTheSameTargetsShifted) {
    auto* lists = builder.Record<uint8_t>(ROSTER_TABLE_FREE_AGENTS, 0);
    WriteWord(lists, 8, 0xABCDEF);  // a list entry: raw, never converted
    auto* index_record = builder.Record<uint8_t>(ROSTER_TABLE_ID_INDEX, 0);
    memset(index_record, 0x5A, 64);
    std::vector<uint8_t> strings(reinterpret_cast<uint8_t*>(image->StringArea),
                                 reinterpret_cast<uint8_t*>(image->StringArea) + 800);

    uint8_t* old_base = builder.GetBytes();
    TEAMDATA* team1 = builder.Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 1);
    uint64_t roster_offset = reinterpret_cast<uint8_t*>(team1->Roster[1]) - old_base;
    uint64_t name_offset = reinterpret_cast<uint8_t*>(team1->TeamName) - old_base;

    RosterImage_MakeRelative(image);
    EXPECT_EQ(ReadWord(lists, 8), 0xABCDEFu);
    EXPECT_EQ(index_record[10], 0x5A);
    EXPECT_EQ(team1->Roster[5], nullptr);

    std::vector<uint64_t> moved(builder.GetUsedSize() / 8 + 1);
    memcpy(moved.data(), old_base, builder.GetUsedSize());
    auto* copy = reinterpret_cast<ROSTER_DATABASE*>(moved.data());
    RosterImage_Relocate(copy);
    uint8_t* new_base = reinterpret_cast<uint8_t*>(moved.data());

    auto* moved_team = static_cast<TEAMDATA*>(Roster_GetRecordIn(ROSTER_TABLE_TEAMS, 1, copy));
    ASSERT_NE(moved_team, nullptr);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(moved_team) - new_base,
              reinterpret_cast<uint8_t*>(team1) - old_base);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(moved_team->Roster[1]) - new_base, static_cast<int64_t>(roster_offset));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(moved_team->TeamName) - new_base, static_cast<int64_t>(name_offset));
    EXPECT_EQ(moved_team->Roster[1]->Team, moved_team);
    EXPECT_EQ(moved_team->Lineups[0][0], moved_team->Roster[0]);
    EXPECT_EQ(moved_team->Staff[0]->CoachId, 501);
    EXPECT_EQ(moved_team->Roster[5], nullptr);
    EXPECT_EQ(moved_team->Staff[3], nullptr);
    auto* moved_lists = static_cast<uint8_t*>(Roster_GetRecordIn(ROSTER_TABLE_FREE_AGENTS, 0, copy));
    EXPECT_EQ(ReadWord(moved_lists, 8), 0xABCDEFu);
    EXPECT_EQ(memcmp(copy->StringArea, strings.data(), strings.size()), 0);
}

TEST(RosterReferences, EveryTeamReferenceSurvivesAMove) {
    RosterImageBuilder builder(256 * 1024);
    builder.Reserve(ROSTER_TABLE_TEAMS, 3);
    builder.Reserve(ROSTER_TABLE_PLAYERS, 20);
    builder.Reserve(ROSTER_TABLE_COACHES, 9);
    builder.Reserve(ROSTER_TABLE_RECORDS, 20);
    builder.Reserve(ROSTER_TABLE_ARENAS, 1);
    builder.ReserveStrings(64);
    ROSTER_DATABASE* image = builder.Build();
    TEAMDATA* team = builder.Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 0);
    for (int i = 0; i < 20; ++i) team->Roster[i] = builder.Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, i);
    kzwchar* text = builder.AddString("Text");
    for (kzwchar** field : {&team->TeamName, &team->Abbreviation, &team->CityName, &team->CityName2, &team->LogoName,
                            &team->Text2A0, &team->TeamKey, &team->TeamKey2, &team->Text2B8, &team->TeamName2})
        *field = text;
    team->Arena = builder.Record<STADIUMDATA>(ROSTER_TABLE_ARENAS, 0);
    for (int i = 0; i < 3; ++i) team->KeyOpponents[i] = builder.Record<TEAMDATA>(ROSTER_TABLE_TEAMS, i);
    for (int i = 0; i < 9; ++i) team->Staff[i] = builder.Record<COACHDATA>(ROSTER_TABLE_COACHES, i);
    for (int i = 0; i < 35; ++i) team->Lineups[i / 5][i % 5] = team->Roster[(i * 7) % 20];
    for (int i = 0; i < 20; ++i) team->RecordBook[i] = builder.Record<void>(ROSTER_TABLE_RECORDS, i);
    team->PlayoffExitTeam = builder.Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 2);
    team->ImportWords[0] = reinterpret_cast<uintptr_t>(team);  // data, not a reference

    uint8_t* old_base = builder.GetBytes();
    std::vector<int64_t> targets;
    for (uint64_t offset = 0; offset < sizeof(TEAMDATA); offset += 8) {
        uint64_t word = ReadWord(team, offset);
        targets.push_back(word ? static_cast<int64_t>(word - reinterpret_cast<uintptr_t>(old_base)) : -1);
    }
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(team), reinterpret_cast<uint8_t*>(team) + sizeof(TEAMDATA));
    const uint64_t team_offset = static_cast<uint64_t>(reinterpret_cast<uint8_t*>(team) - old_base);
    RosterImage_MakeRelative(image);
    int converted = 0;
    for (uint64_t offset = 0; offset < sizeof(TEAMDATA); offset += 8)
        converted += ReadWord(team, offset) != ReadWord(before.data(), offset) ? 1 : 0;
    EXPECT_EQ(converted, 99);

    std::vector<uint64_t> moved(builder.GetUsedSize() / 8 + 1);
    memcpy(moved.data(), old_base, builder.GetUsedSize());
    RosterImage_Relocate(reinterpret_cast<ROSTER_DATABASE*>(moved.data()));
    uint8_t* new_base = reinterpret_cast<uint8_t*>(moved.data());
    for (uint64_t offset = 0, i = 0; offset < sizeof(TEAMDATA); offset += 8, ++i) {
        uint64_t word = ReadWord(new_base + team_offset, offset);
        if (offset == offsetof(TEAMDATA, ImportWords)) {
            EXPECT_EQ(word, reinterpret_cast<uintptr_t>(team));
            continue;
        }
        int64_t target = word ? static_cast<int64_t>(word - reinterpret_cast<uintptr_t>(new_base)) : -1;
        EXPECT_EQ(target, targets[i]) << "field at " << offset;
    }
}

TEST_F(SmallRoster, RelativeImagePassesValidationAndLoads) {
    auto* lists = builder.Record<uint8_t>(ROSTER_TABLE_FREE_AGENTS, 0);
    WriteWord(lists, 8, 0xABCDEF);
    RosterImage_MakeRelative(image);
    EXPECT_EQ(RosterImage_Validate(image, builder.GetUsedSize(), nullptr), ROSTER_IMAGE_OK);
    ROSTER_IMAGE_FAULT fault = ROSTER_IMAGE_TOO_SMALL;
    EXPECT_EQ(RosterImage_LoadUntrusted(image, builder.GetUsedSize(), nullptr, &fault), KZRESULT_SUCCESS);
    EXPECT_EQ(fault, ROSTER_IMAGE_OK);
    EXPECT_EQ(ReadWord(lists, 8), 0u);  // raw list pointers from outside are dropped
    Roster_Bind(image);
    EXPECT_EQ(Roster_FindTeamById(10), Roster_GetTeamByIndex(1));
    EXPECT_EQ(Roster_GetTeamByIndex(1)->Roster[0]->Team, Roster_GetTeamByIndex(1));
}

// Each corruption of a stored image and the fault validation must report.
TEST_F(SmallRoster, CorruptImagesAreRefusedUnchanged) {
    const uint64_t size = builder.GetUsedSize();
    uint8_t* base = builder.GetBytes();
    const uint64_t team0 = static_cast<uint64_t>(reinterpret_cast<uint8_t*>(builder.Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 0)) - base);
    const uint64_t player0 = static_cast<uint64_t>(reinterpret_cast<uint8_t*>(builder.Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, 0)) - base);
    const uint64_t team_field = player0 + offsetof(PLAYERDATA, Team);
    const uint64_t name_field = player0 + offsetof(PLAYERDATA, LastName);
    const uint64_t team_count = 0x10 * ROSTER_TABLE_TEAMS + 4;
    const uint64_t team_ref = 0x10 * ROSTER_TABLE_TEAMS + 8;
    const uint64_t strings = static_cast<uint64_t>(reinterpret_cast<uint8_t*>(image->StringArea) - base);
    const uint64_t index_ref = 0x10 * ROSTER_TABLE_ID_INDEX + 8;
    RosterImage_MakeRelative(image);

    struct CASE {
        const char* what;
        void (*corrupt)(uint8_t* base, uint64_t a, uint64_t b);
        uint64_t a, b;
        uint64_t size;
        ROSTER_IMAGE_FAULT fault;
    } cases[] = {
        {"header cut short", [](uint8_t*, uint64_t, uint64_t) {}, 0, 0, 100, ROSTER_IMAGE_TOO_SMALL},
        {"above six megabytes", [](uint8_t*, uint64_t, uint64_t) {}, 0, 0, ROSTER_DATABASE_SIZE + 8, ROSTER_IMAGE_TOO_LARGE},
        {"team count beyond the image", [](uint8_t* b, uint64_t at, uint64_t) { memset(b + at, 0xFF, 4); }, team_count, 0, size, ROSTER_IMAGE_TABLE_OUTSIDE},
        {"team table past the end", [](uint8_t* b, uint64_t at, uint64_t) { WriteWord(b, at, ReadWord(b, at) + 300000); }, team_ref, 0, size, ROSTER_IMAGE_TABLE_OUTSIDE},
        {"team table misaligned", [](uint8_t* b, uint64_t at, uint64_t) { WriteWord(b, at, ReadWord(b, at) + 4); }, team_ref, 0, size, ROSTER_IMAGE_MISALIGNED},
        {"team table over the header", [](uint8_t* b, uint64_t at, uint64_t) { WriteWord(b, at, 9); }, team_ref, 0, size, ROSTER_IMAGE_TABLE_OUTSIDE},
        {"player's team mid-record", [](uint8_t* b, uint64_t at, uint64_t) { WriteWord(b, at, ReadWord(b, at) + 8); }, team_field, 0, size, ROSTER_IMAGE_REFERENCE_OUTSIDE},
        {"player's team at a player", [](uint8_t* b, uint64_t at, uint64_t p) { WriteWord(b, at, p - at + 1); }, team_field, player0, size, ROSTER_IMAGE_REFERENCE_OUTSIDE},
        {"player's team outside", [](uint8_t* b, uint64_t at, uint64_t) { WriteWord(b, at, 0x7FFFFFFFFFFFull); }, team_field, 0, size, ROSTER_IMAGE_REFERENCE_OUTSIDE},
        {"player's team before the image", [](uint8_t* b, uint64_t at, uint64_t) { WriteWord(b, at, ~uint64_t{0} - at - 64); }, team_field, 0, size, ROSTER_IMAGE_REFERENCE_OUTSIDE},
        {"name at a team", [](uint8_t* b, uint64_t at, uint64_t t) { WriteWord(b, at, t - at + 1); }, name_field, team0, size, ROSTER_IMAGE_REFERENCE_OUTSIDE},
        {"name without terminator", [](uint8_t* b, uint64_t s, uint64_t) { memset(b + s, 0x41, 800); }, strings, 0, size, ROSTER_IMAGE_TEXT_UNTERMINATED},
        {"id index over the teams", [](uint8_t* b, uint64_t at, uint64_t t) { WriteWord(b, at, t - at + 1); }, index_ref, team0, size, ROSTER_IMAGE_TABLES_OVERLAP},
        {"twenty-one on a roster", [](uint8_t* b, uint64_t t, uint64_t) { b[t + offsetof(TEAMDATA, RosterCount)] = 21; }, team0, 0, size, ROSTER_IMAGE_COUNT_OUT_OF_RANGE},
    };
    std::vector<uint8_t> pristine(base, base + size);
    for (const CASE& c : cases) {
        memcpy(base, pristine.data(), size);
        c.corrupt(base, c.a, c.b);
        std::vector<uint8_t> before(base, base + size);
        ROSTER_IMAGE_FAULT fault = ROSTER_IMAGE_OK;
        EXPECT_EQ(RosterImage_LoadUntrusted(base, c.size, nullptr, &fault), KZRESULT_INVALID_PARAMETER) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what;
        EXPECT_EQ(memcmp(base, before.data(), size), 0) << c.what;
    }
}

TEST(RosterValidation, DirtyStringsMayNameOnlyTerminatedTexts) {
    RosterImageBuilder builder(256 * 1024);
    builder.Reserve(ROSTER_TABLE_DIRTY_STRINGS, 2);
    builder.Reserve(ROSTER_TABLE_EDITABLE_STRINGS, 1);
    builder.Reserve(ROSTER_TABLE_PLAYERS, 1);
    ROSTER_DATABASE* image = builder.Build();
    auto* pool = builder.Record<uint8_t>(ROSTER_TABLE_EDITABLE_STRINGS, 0);
    auto* entries = builder.Record<kzwchar*>(ROSTER_TABLE_DIRTY_STRINGS, 0);
    auto* chars = reinterpret_cast<kzwchar*>(pool + 4);
    chars[0] = u'N';
    chars[1] = 0;
    entries[0] = chars;
    const uint64_t second_entry = static_cast<uint64_t>(reinterpret_cast<uint8_t*>(&entries[1]) - builder.GetBytes());
    const uint64_t player = static_cast<uint64_t>(builder.Record<uint8_t>(ROSTER_TABLE_PLAYERS, 0) - builder.GetBytes());
    RosterImage_MakeRelative(image);
    EXPECT_EQ(RosterImage_Validate(image, builder.GetUsedSize(), nullptr), ROSTER_IMAGE_OK);
    WriteWord(builder.GetBytes(), second_entry, player - second_entry + 1);
    EXPECT_EQ(RosterImage_Validate(image, builder.GetUsedSize(), nullptr), ROSTER_IMAGE_REFERENCE_OUTSIDE);
    WriteWord(builder.GetBytes(), second_entry, 0);
    memset(chars, 0x41, 2 * ROSTER_STRING_POOL_CHARS);  // the pool's text never ends
    EXPECT_EQ(RosterImage_Validate(image, builder.GetUsedSize(), nullptr), ROSTER_IMAGE_TEXT_UNTERMINATED);
}

TEST_F(SmallRoster, CallerLimitsBoundTheCounts) {
    RosterImage_MakeRelative(image);
    ROSTER_IMAGE_LIMITS limits = {};
    limits.MaxCount[ROSTER_TABLE_PLAYERS] = kPlayers;
    limits.MinCount[ROSTER_TABLE_TEAMS] = 1;
    EXPECT_EQ(RosterImage_Validate(image, builder.GetUsedSize(), &limits), ROSTER_IMAGE_OK);
    limits.MaxCount[ROSTER_TABLE_PLAYERS] = kPlayers - 1;
    EXPECT_EQ(RosterImage_Validate(image, builder.GetUsedSize(), &limits), ROSTER_IMAGE_COUNT_OUT_OF_RANGE);
    limits.MaxCount[ROSTER_TABLE_PLAYERS] = 0;
    limits.MinCount[ROSTER_TABLE_UNIFORMS] = 2 * kTeams + 1;
    EXPECT_EQ(RosterImage_Validate(image, builder.GetUsedSize(), &limits), ROSTER_IMAGE_COUNT_OUT_OF_RANGE);
}

TEST(RosterIdIndex, HashOfTheIndex) {
    EXPECT_EQ(RecordIndex_Hash(0), 0u);
    EXPECT_EQ(RecordIndex_Hash(1), 0xC2B73583u);
    EXPECT_EQ(RecordIndex_Hash(10), 0x7C2D29A6u);
    EXPECT_EQ(RecordIndex_Hash(25), 0x7EE373D1u);
    EXPECT_EQ(RecordIndex_Hash(10) % ROSTER_TEAM_INDEX_SLOTS, 106u);
    EXPECT_EQ(RecordIndex_Hash(25) % ROSTER_TEAM_INDEX_SLOTS, 172u);
}

TEST_F(SmallRoster, IdsAreFoundThroughTheIndex) {
    Roster_Bind(image);
    EXPECT_EQ(Roster_FindTeamById(25), Roster_GetTeamByIndex(0));
    EXPECT_EQ(Roster_FindPlayerById(105), Roster_GetPlayerByIndex(5));
    EXPECT_EQ(Roster_FindCoachById(502), Roster_GetCoachByIndex(2));
    EXPECT_EQ(Roster_FindTeamById(26), nullptr);
    ROSTER_INDEX_DATA* index = Roster_GetIdIndexRecord();
    EXPECT_EQ(index->TeamSlots[172], 0);
    EXPECT_EQ(index->TeamSlots[106], 1);
    EXPECT_EQ(index->Keys[0].KeyOffset, 136u);
    EXPECT_EQ(index->Keys[1].KeyOffset, 216u);
    EXPECT_EQ(index->Keys[2].KeyOffset, 148u);
    EXPECT_EQ(index->PlayerIndex.SlotCount, 4300u);
    EXPECT_EQ(index->Ranges[1].Size, 1104u);
}

TEST_F(SmallRoster, DuplicateIdsFindTheLowestIndex) {
    builder.Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 3)->TeamId = 42;
    builder.Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 2)->TeamId = 42;
    Roster_Bind(image);
    EXPECT_EQ(Roster_FindTeamById(42), Roster_GetTeamByIndex(2));
}

TEST_F(SmallRoster, KeysAboveSixteenBitsNeverMatch) {
    builder.Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, 3)->PlayerId = 0xFFFF;
    Roster_Bind(image);
    EXPECT_EQ(Roster_FindPlayerById(0xFFFF), Roster_GetPlayerByIndex(3));
    EXPECT_EQ(Roster_FindPlayerById(0xFFFFFFFF), nullptr);
    EXPECT_EQ(Roster_FindPlayerById(0x10000 + 100), nullptr);
}

TEST_F(SmallRoster, ChangedIdIsFoundOnceTheIndexIsMarkedDirty) {
    Roster_Bind(image);
    PLAYERDATA* player = Roster_GetPlayerByIndex(4);
    player->PlayerId = 900;
    Roster_MarkPlayerIdsDirty(player);
    EXPECT_EQ(Roster_FindPlayerById(900), player);
    EXPECT_EQ(Roster_FindPlayerById(104), nullptr);
    // An address outside the player table leaves the index alone.
    Roster_MarkPlayerIdsDirty(Roster_GetTeamByIndex(0));
    EXPECT_EQ(Roster_GetIdIndexRecord()->PlayerIndex.Dirty, 0u);
}

TEST(RosterIdIndex, RecordsBeyondTheSlotsAreReachableOnlyByIndex) {
    RosterImageBuilder builder(1024 * 1024);
    builder.Reserve(ROSTER_TABLE_TEAMS, ROSTER_TEAM_INDEX_SLOTS + 1);
    ROSTER_DATABASE* image = builder.Build();
    for (uint32_t t = 0; t <= ROSTER_TEAM_INDEX_SLOTS; ++t)
        builder.Record<TEAMDATA>(ROSTER_TABLE_TEAMS, t)->TeamId = static_cast<uint16_t>(t);
    Roster_Bind(image);
    EXPECT_EQ(Roster_FindTeamById(ROSTER_TEAM_INDEX_SLOTS - 1), Roster_GetTeamByIndex(ROSTER_TEAM_INDEX_SLOTS - 1));
    EXPECT_NE(Roster_GetTeamByIndex(ROSTER_TEAM_INDEX_SLOTS), nullptr);
    EXPECT_EQ(Roster_FindTeamById(ROSTER_TEAM_INDEX_SLOTS), nullptr);
    Roster_Bind(nullptr);
}

TEST(RosterAccessors, WithoutAnImageEverythingAnswersEmpty) {
    Roster_Bind(nullptr);
    TEAMDATA team = {};
    EXPECT_EQ(Roster_GetTeamCount(), 0u);
    EXPECT_EQ(Roster_GetPlayerCount(), 0u);
    EXPECT_EQ(Roster_GetTeamByIndex(0), nullptr);
    EXPECT_EQ(Roster_GetTeamIndex(&team), ROSTER_INVALID_INDEX);
    EXPECT_EQ(Roster_FindTeamById(25), nullptr);
    EXPECT_EQ(Roster_GetNextTeam(nullptr), nullptr);
    EXPECT_FALSE(Roster_IsInDatabase(&team));
    EXPECT_EQ(Roster_GetDatabaseSize(), 0x600000u);
}

TEST_F(SmallRoster, ByIndexNextAndPreviousStayInsideTheTable) {
    Roster_Bind(image);
    const uint32_t count = Roster_GetTeamCount();
    TEAMDATA* first = Roster_GetTeamByIndex(0);
    TEAMDATA* last = Roster_GetTeamByIndex(count - 1);
    EXPECT_EQ(count, kTeams);
    EXPECT_EQ(Roster_GetTeamByIndex(count), nullptr);
    EXPECT_EQ(Roster_GetTeamByIndex(-1), nullptr);
    EXPECT_NE(last, nullptr);
    EXPECT_EQ(Roster_GetTeamIndex(last), count - 1);
    EXPECT_EQ(Roster_GetTeamIndex(nullptr), ROSTER_INVALID_INDEX);
    EXPECT_EQ(Roster_GetTeamIndex(reinterpret_cast<TEAMDATA*>(Roster_GetPlayerByIndex(0))), ROSTER_INVALID_INDEX);
    EXPECT_EQ(Roster_GetNextTeam(last), first);
    EXPECT_EQ(Roster_GetNextTeam(nullptr), first);
    EXPECT_EQ(Roster_GetNextTeam(first), Roster_GetTeamByIndex(1));
    EXPECT_EQ(Roster_GetPreviousTeam(first), last);
    EXPECT_EQ(Roster_GetPreviousTeam(nullptr), nullptr);
    EXPECT_EQ(Roster_GetNextArena(Roster_GetArenaByIndex(1)), Roster_GetArenaByIndex(0));
    EXPECT_EQ(Roster_GetTeamByIndexIn(2, image), Roster_GetTeamByIndex(2));
}

TEST_F(SmallRoster, DatabaseBoundsCoverTheWholeBufferInclusively) {
    Roster_Bind(image);
    auto start = reinterpret_cast<uintptr_t>(image);
    EXPECT_TRUE(Roster_IsInDatabase(image));
    EXPECT_TRUE(Roster_IsInDatabase(reinterpret_cast<void*>(start + 0x600000)));
    EXPECT_FALSE(Roster_IsInDatabase(reinterpret_cast<void*>(start + 0x600001)));
    EXPECT_FALSE(Roster_IsInDatabase(reinterpret_cast<void*>(start - 1)));
}

TEST_F(SmallRoster, LinearFindsCompareTheirKeys) {
    builder.Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, 6)->BirthWord = 0x07C60000u | 0x8123;
    builder.Record<COACHDATA>(ROSTER_TABLE_COACHES, 1)->ReferenceId = 0xFFFF;
    builder.Record<COACHDATA>(ROSTER_TABLE_COACHES, 2)->ReferenceId = 77;
    builder.Record<UNIFORMDATA>(ROSTER_TABLE_UNIFORMS, 5)->UniformId = 300;
    Roster_Bind(image);
    EXPECT_EQ(Roster_FindPlayerByAltId(0x8123), Roster_GetPlayerByIndex(6));
    EXPECT_EQ(Roster_FindCoachByLongId(77), Roster_GetCoachByIndex(2));
    EXPECT_EQ(Roster_FindCoachByLongId(0xFFFF), nullptr);
    EXPECT_EQ(Roster_FindUniformById(300), Roster_GetUniformByIndex(5));
    EXPECT_EQ(Roster_FindUniformById(301), nullptr);
}

}  // namespace
