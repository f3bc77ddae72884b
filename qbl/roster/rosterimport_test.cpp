#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <algorithm>

#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterimport.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"
#include "qbl/roster/uniforms.h"

namespace {

constexpr uint16_t kSlotTeamId = 40;
constexpr int kImportSlots = 3;
constexpr int kLivePlayers = 2 + kImportSlots + 1;  // two roster players, the import slots, one created slot
constexpr uint32_t kNone = 0xFFFFFFFFu;
const char16_t* const kRoomy = u"...............";  // a 16-character buffer

std::u16string Text(const kzwchar* text) { return text ? std::u16string(text) : std::u16string(u"<null>"); }

// The live roster: a league team, an empty custom-team slot with its arena,
// home and away uniforms and one coach, import and created-player slots,
// two colleges, a spare coach and an unrelated uniform whose names a file may share.
class ImportRoster : public testing::Test {
protected:
    void SetUp() override {
        m_Live = std::make_unique<RosterImageBuilder>();
        m_Live->Reserve(ROSTER_TABLE_PLAYERS, kLivePlayers);
        m_Live->Reserve(ROSTER_TABLE_TEAMS, 2);
        m_Live->Reserve(ROSTER_TABLE_ARENAS, 1);
        m_Live->Reserve(ROSTER_TABLE_COLLEGES, 2);
        m_Live->Reserve(ROSTER_TABLE_UNIFORMS, 3);
        m_Live->Reserve(ROSTER_TABLE_COACHES, 2);
        m_Live->Reserve(ROSTER_TABLE_TEAM_STATS, 4);
        m_Live->Reserve(ROSTER_TABLE_HEADS, kLivePlayers);
        m_Live->Reserve(ROSTER_TABLE_APPEARANCE, kLivePlayers);
        m_Live->Reserve(ROSTER_TABLE_FIRST_NAMES, 1);
        m_Live->Reserve(ROSTER_TABLE_EDITABLE_STRINGS, 1);
        m_Live->ReserveStrings(2000);
        ASSERT_NE(m_Live->Build(), nullptr);
        m_Live->Record<NAMEDATA>(ROSTER_TABLE_FIRST_NAMES, 0)->Name = m_Live->AddString(u"Zed");
        for (uint32_t i = 0; i < kLivePlayers; ++i) {
            PLAYERDATA* p = m_Live->Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, i);
            p->PlayerId = static_cast<uint16_t>(100 + i);
            p->LastName = m_Live->AddString(kRoomy);
            p->FirstName = m_Live->AddString(kRoomy);
            p->HeadRecord = m_Live->Record<void>(ROSTER_TABLE_HEADS, i);
            p->BodyValues = m_Live->Record<float>(ROSTER_TABLE_APPEARANCE, i);
            for (int16_t& index : p->StatRecordIndex) index = -1;
            int kind = i >= 2 && i < 2 + kImportSlots ? PLAYER_SLOT_IMPORT : (i == kLivePlayers - 1 ? PLAYER_SLOT_CREATED : 0);
            Bits_Set(&p->StatusWord, 5, 2, static_cast<uint32_t>(kind));
            Bits_Set(&p->StatusWord, 7, 1, kind == 0 ? 1 : 0);
        }
        TEAMDATA* league = m_Live->Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 0);
        league->TeamId = 1;
        TEAMDATA* slot = m_Live->Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 1);
        slot->TeamId = kSlotTeamId;
        Bits_Set(&slot->KindWord, 26, 6, TEAM_KIND_CUSTOM);
        slot->TeamName = m_Live->AddString(kRoomy);
        slot->Abbreviation = m_Live->AddString(u"...");
        slot->CityName = m_Live->AddString(kRoomy);
        slot->CityName2 = m_Live->AddString(kRoomy);
        slot->TeamName2 = m_Live->AddString(kRoomy);
        slot->TeamKey = m_Live->AddString(u"KEY");
        slot->Arena = m_Live->Record<STADIUMDATA>(ROSTER_TABLE_ARENAS, 0);
        for (int n = 0; n < 3; ++n) slot->Arena->Names[n] = m_Live->AddString(u"................................");
        slot->Staff[0] = m_Live->Record<COACHDATA>(ROSTER_TABLE_COACHES, 0);
        for (TEAMDATA* team : {league, slot})
            for (int16_t& index : team->StatRecordIndex) index = -1;
        for (int side = 0; side < 2; ++side) {
            UNIFORMDATA* u = m_Live->Record<UNIFORMDATA>(ROSTER_TABLE_UNIFORMS, side);
            u->OwnerTeamId = kSlotTeamId;
            u->KindWord = static_cast<uint32_t>(side);
        }
        UNIFORMDATA* other = m_Live->Record<UNIFORMDATA>(ROSTER_TABLE_UNIFORMS, 2);
        other->OwnerTeamId = 1;
        other->Name = m_Live->AddString(u"Stripes");
        other->Name2 = m_Live->AddString(u"LOGO");
        for (uint32_t c = 0; c < 2; ++c) {
            COACHDATA* coach = m_Live->Record<COACHDATA>(ROSTER_TABLE_COACHES, c);
            coach->NameText1 = m_Live->AddString(u"Old");
            coach->NameText2 = m_Live->AddString(u"Coach");
            coach->TeamIdWord = COACH_NO_TEAM;
        }
        m_Live->Record<COACHDATA>(ROSTER_TABLE_COACHES, 0)->TeamIdWord = kSlotTeamId;
        for (uint32_t c = 0; c < 2; ++c) {
            COLLEGEDATA* college = m_Live->Record<COLLEGEDATA>(ROSTER_TABLE_COLLEGES, c);
            Bits_Set(&college->IdWord, 7, 11, 70 + c);
        }
        Roster_Bind(m_Live->GetImage());
        Roster_RebuildTeamStatFreeList();
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
    }
    void TearDown() override {
        GameMode_BindData(nullptr);
        Roster_Bind(nullptr);
    }
    TEAMDATA* Slot() { return Roster_GetTeamByIndex(1); }

    std::unique_ptr<RosterImageBuilder> m_Live;
    GAMEMODE_DATA m_Mode = {};
};

// A team file as the roster writer stores one: one team of `players`
// players, two uniforms and a coach, made relative, with the fields that
// travel as indices written after.
struct TeamFile {
    explicit TeamFile(int players) : player_count(players) {
        file.Reserve(ROSTER_TABLE_PLAYERS, static_cast<uint32_t>(players));
        file.Reserve(ROSTER_TABLE_TEAMS, 1);
        file.Reserve(ROSTER_TABLE_UNIFORMS, 2);
        file.Reserve(ROSTER_TABLE_COACHES, 1);
        file.Reserve(ROSTER_TABLE_HEADS, static_cast<uint32_t>(players));
        file.Reserve(ROSTER_TABLE_APPEARANCE, static_cast<uint32_t>(players));
        file.ReserveStrings(1000);
        file.Build();
        TEAMDATA* team = Team();
        team->TeamId = 7;  // the writer's own id, never kept
        team->RosterCount = static_cast<uint8_t>(players);
        team->TeamName = file.AddString(u"Comets");
        team->Abbreviation = file.AddString(u"COM");
        team->CityName = file.AddString(u"Riverton");
        team->CityName2 = file.AddString(u"Riverton");
        team->TeamName2 = file.AddString(u"Comets");
        team->LogoName = file.AddString(u"LOGO");
        team->KindWord = 3u | (1u << 26);
        for (int16_t& index : team->StatRecordIndex) index = 2;
        team->Staff[2] = file.Record<COACHDATA>(ROSTER_TABLE_COACHES, 0);
        team->Staff[2]->NameText1 = file.AddString(u"Nora");
        team->Staff[2]->NameText2 = file.AddString(u"Vance");
        team->Staff[2]->CoachId = 555;
        for (int i = 0; i < players; ++i) {
            PLAYERDATA* p = Player(i);
            team->Roster[i] = p;
            p->Team = team;
            p->PlayerId = static_cast<uint16_t>(900 + i);
            p->LastName = file.AddString(u"Importedlastnamethatislong");
            p->FirstName = file.AddString(u"Ann");
            p->HeadRecord = file.Record<void>(ROSTER_TABLE_HEADS, static_cast<uint32_t>(i));
            static_cast<uint8_t*>(p->HeadRecord)[0] = static_cast<uint8_t>(i + 1);
            p->BodyValues = file.Record<float>(ROSTER_TABLE_APPEARANCE, static_cast<uint32_t>(i));
            p->BodyValues[0] = 200.0f + i;
            p->Ratings[0] = static_cast<uint8_t>(60 + i);
            for (int16_t& index : p->StatRecordIndex) index = 3;
            Player_SetInjuryType(p, 0, 5);
        }
        UNIFORMDATA* home = file.Record<UNIFORMDATA>(ROSTER_TABLE_UNIFORMS, 0);
        home->Name = file.AddString(u"Stripes");
        home->Name2 = file.AddString(u"Fresh");
        home->Code = 11;
        UNIFORMDATA* away = file.Record<UNIFORMDATA>(ROSTER_TABLE_UNIFORMS, 1);
        away->KindWord = 1;
        away->Code = 12;
        RosterImage_MakeRelative(file.GetImage());
        for (int i = 0; i < players; ++i) {
            SetIndex(ROSTER_TABLE_PLAYERS, i, offsetof(PLAYERDATA, College), i % 2);
            SetIndex(ROSTER_TABLE_PLAYERS, i, offsetof(PLAYERDATA, DraftTeam), 0);
            SetIndex(ROSTER_TABLE_PLAYERS, i, offsetof(PLAYERDATA, SecondTeam), kNone);
        }
        for (int e = 0; e < 35; ++e)
            SetIndex(ROSTER_TABLE_TEAMS, 0, offsetof(TEAMDATA, Lineups) + 8u * e, static_cast<uint32_t>(e % 25));
    }
    TEAMDATA* Team() { return file.Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 0); }
    PLAYERDATA* Player(int i) { return file.Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, static_cast<uint32_t>(i)); }
    // Writes a raw 64-bit field value of a record of the stored image.
    void SetIndex(int table, int record, size_t offset, uint32_t index) {
        uint64_t value = index;
        memcpy(StoredRecord(table, record) + offset, &value, 8);
    }
    // A record of the stored image, found through its table's self-relative reference.
    uint8_t* StoredRecord(int table, int record) {
        uint8_t* base = file.GetBytes();
        uint64_t entry_field = offsetof(ROSTER_DATABASE, Tables) + 16u * (table - 1) + 8;
        uint64_t stored;
        memcpy(&stored, base + entry_field, 8);
        return base + entry_field + stored - 1 + uint64_t(record) * Roster_GetTableRecordSize(table);
    }
    bool Import(TEAMDATA* target) { return Roster_ImportTeam(file.GetBytes(), file.GetUsedSize(), target); }

    RosterImageBuilder file{256 * 1024};
    int player_count;
};

TEST_F(ImportRoster, AFileFillingEveryFreeImportSlotImports) {
    TeamFile file(kImportSlots);
    ASSERT_TRUE(file.Import(Slot()));
    TEAMDATA* team = Slot();
    EXPECT_EQ(team->RosterCount, kImportSlots);
    EXPECT_EQ(team->TeamId, kSlotTeamId);
    EXPECT_EQ(Team_GetKind(team), TEAM_KIND_CUSTOM);
    EXPECT_EQ(team->KindWord & 3u, 0u);
    EXPECT_NE(team->ConferenceWord & (1u << 31), 0u);
    EXPECT_EQ(Text(team->TeamName), u"Comets");
    EXPECT_EQ(Text(team->Abbreviation), u"COM");
    EXPECT_EQ(Text(team->TeamKey), u"KEY");  // the slot's own key stays
    EXPECT_EQ(Text(team->Arena->Names[2]), u"Riverton");
    EXPECT_EQ(Roster_CountFreeImportSlots(), 0);
    EXPECT_EQ(Roster_FindTeamById(kSlotTeamId), team);
    for (int k = 0; k < kImportSlots; ++k) {
        PLAYERDATA* p = team->Roster[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(p, Roster_GetPlayerByIndex(2 + k));  // the import slots, in order
        EXPECT_EQ(p->PlayerId, 102 + k);                // the slot's id, not the file's
        EXPECT_EQ(Player_GetSlotKind(p), PLAYER_SLOT_IMPORT);
        EXPECT_TRUE(Player_IsInUse(p));
        EXPECT_EQ(p->Team, team);
        EXPECT_EQ(p->LeagueTeam, team);
        EXPECT_EQ(p->Ratings[0], 60 + k);
        EXPECT_FALSE(Player_IsInjured(p));  // healed on arrival
        EXPECT_EQ(Text(p->FirstName), u"Ann");
        EXPECT_EQ(Text(p->LastName), u"Importedlastnam");  // 15 characters and the terminator
        EXPECT_TRUE(Roster_IsInDatabase(p->HeadRecord));
        EXPECT_EQ(static_cast<uint8_t*>(p->HeadRecord)[0], k + 1);
        EXPECT_FLOAT_EQ(p->BodyValues[0], 200.0f + k);
        EXPECT_EQ(p->College, Roster_GetCollegeByIndex(k % 2));
        EXPECT_EQ(p->DraftTeam, Roster_GetTeamByIndex(0));
        EXPECT_EQ(p->SecondTeam, nullptr);
        for (int16_t index : p->StatRecordIndex) EXPECT_EQ(index, -1);
    }
}

TEST_F(ImportRoster, OneMorePlayerThanFreeSlotsRefusesWithoutChange) {
    TeamFile file(kImportSlots + 1);
    std::vector<uint8_t> before(m_Live->GetBytes(), m_Live->GetBytes() + m_Live->GetUsedSize());
    EXPECT_FALSE(file.Import(Slot()));
    EXPECT_EQ(memcmp(before.data(), m_Live->GetBytes(), before.size()), 0);
}

TEST_F(ImportRoster, LineupsTakeOnlyFilledRosterSlots) {
    TeamFile file(kImportSlots);
    ASSERT_TRUE(file.Import(Slot()));
    for (int e = 0; e < 35; ++e) {
        int index = e % 25;
        PLAYERDATA* expected = index < kImportSlots ? Slot()->Roster[index] : nullptr;
        EXPECT_EQ(Slot()->Lineups[e / 5][e % 5], expected) << e;
    }
}

TEST_F(ImportRoster, TeamStatisticsStartFreshInTheCurrentPart) {
    TeamFile file(1);
    ASSERT_TRUE(file.Import(Slot()));
    // The file's indices are dropped; the wins and losses live in a new record.
    EXPECT_NE(Slot()->StatRecordIndex[0], 2);
    EXPECT_GE(Slot()->StatRecordIndex[0], 0);
    EXPECT_EQ(Team_GetCurrentStatField(Slot(), 0), 0);
    EXPECT_EQ(Team_GetCurrentStatField(Slot(), 1), 0);
    EXPECT_EQ(Slot()->StatRecordIndex[2], -1);
}

TEST_F(ImportRoster, UniformsAreOverwrittenAndShareEqualTexts) {
    TeamFile file(1);
    ASSERT_TRUE(file.Import(Slot()));
    UNIFORMDATA* home = Team_GetUniform(UNIFORM_SIDE_HOME, Slot());
    UNIFORMDATA* away = Team_GetUniform(UNIFORM_SIDE_AWAY, Slot());
    ASSERT_NE(home, nullptr);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(home->Code, 11);
    EXPECT_EQ(away->Code, 12);
    EXPECT_EQ(home->OwnerTeamId, kSlotTeamId);
    const UNIFORMDATA* other = Roster_GetUniformByIndex(2);
    EXPECT_EQ(home->Name, other->Name);          // shared, not a second copy
    EXPECT_EQ(Slot()->LogoName, other->Name2);  // the logo text too
    // A text no uniform shares is kept by the roster, not by the file.
    EXPECT_EQ(Text(home->Name2), u"Fresh");
    EXPECT_TRUE(Roster_IsInDatabase(home->Name2));
}

TEST_F(ImportRoster, CoachesFillFromTheTargetOrASpareAndEmptySlotsStay) {
    COACHDATA* own = Slot()->Staff[0];
    TeamFile file(1);
    ASSERT_TRUE(file.Import(Slot()));
    EXPECT_EQ(Slot()->Staff[0], own);  // no coach in the file's slot 0
    EXPECT_EQ(Text(own->NameText1), u"Old");
    COACHDATA* spare = Slot()->Staff[2];
    ASSERT_EQ(spare, Roster_GetCoachByIndex(1));
    EXPECT_EQ(Text(spare->NameText1), u"Nora");
    EXPECT_EQ(Text(spare->NameText2), u"Vance");
    EXPECT_TRUE(Roster_IsInDatabase(spare->NameText1));
    EXPECT_EQ(spare->CoachId, 555);
    for (int slot = 0; slot < COACH_STAT_SLOTS; ++slot) EXPECT_EQ(Coach_GetStatIndex(spare, slot), -1);
}

// Files that break their limits are refused before anything changes.
TEST_F(ImportRoster, MalformedFilesAreRefusedWithoutChange) {
    struct CASE {
        const char* name;
        void (*spoil)(TeamFile*);
    };
    const CASE cases[] = {
        {"college index beyond the live colleges",
         [](TeamFile* f) { f->SetIndex(ROSTER_TABLE_PLAYERS, 0, offsetof(PLAYERDATA, College), 2); }},
        {"team index beyond the live teams",
         [](TeamFile* f) { f->SetIndex(ROSTER_TABLE_PLAYERS, 0, offsetof(PLAYERDATA, SecondTeam), 9); }},
        {"a text reference outside the image",
         [](TeamFile* f) { f->SetIndex(ROSTER_TABLE_TEAMS, 0, offsetof(TEAMDATA, TeamName), 0x7FFFFFFF); }},
        {"a roster slot naming no player",
         [](TeamFile* f) { f->SetIndex(ROSTER_TABLE_TEAMS, 0, offsetof(TEAMDATA, Roster), 0); }},
        {"a roster count above the players",
         [](TeamFile* f) { f->StoredRecord(ROSTER_TABLE_TEAMS, 0)[offsetof(TEAMDATA, RosterCount)] = 2; }},
        {"fewer than two uniforms",
         [](TeamFile* f) {
             uint32_t one = 1;
             memcpy(f->file.GetBytes() + offsetof(ROSTER_DATABASE, Tables) + 16u * (ROSTER_TABLE_UNIFORMS - 1) + 4,
                    &one, 4);
         }},
        {"an unterminated string area",
         [](TeamFile* f) {
             auto* image = f->file.GetImage();
             uint64_t field = offsetof(ROSTER_DATABASE, StringArea);
             uint64_t stored;
             memcpy(&stored, f->file.GetBytes() + field, 8);
             auto* chars = reinterpret_cast<char16_t*>(f->file.GetBytes() + field + stored - 1);
             for (uint32_t i = 0; i < image->StartStringCount; ++i) chars[i] = u'x';
         }},
    };
    std::vector<uint8_t> before(m_Live->GetBytes(), m_Live->GetBytes() + m_Live->GetUsedSize());
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        TeamFile file(1);
        c.spoil(&file);
        EXPECT_FALSE(file.Import(Slot()));
        EXPECT_EQ(memcmp(before.data(), m_Live->GetBytes(), before.size()), 0);
    }
    TeamFile truncated(1);
    EXPECT_FALSE(Roster_ImportTeam(truncated.file.GetBytes(), 600, Slot()));
    EXPECT_EQ(memcmp(before.data(), m_Live->GetBytes(), before.size()), 0);
}

TEST_F(ImportRoster, OnlyAnEmptyCustomSlotTakesAFile) {
    TeamFile first(1);
    EXPECT_FALSE(first.Import(Roster_GetTeamByIndex(0)));  // a league team
    TeamFile second(1);
    ASSERT_TRUE(second.Import(Slot()));
    TeamFile third(1);
    EXPECT_FALSE(third.Import(Slot()));  // filled now
}

TEST_F(ImportRoster, ReleasingTheTeamFreesItsSlots) {
    TeamFile file(2);
    ASSERT_TRUE(file.Import(Slot()));
    PLAYERDATA* player = Slot()->Roster[0];
    Bits_Set(&player->CareerWord, 14, 5, 9);
    Team_ReleasePlayers(Slot());
    EXPECT_EQ(Slot()->RosterCount, 0);
    EXPECT_EQ(Roster_CountFreeImportSlots(), kImportSlots);
    EXPECT_FALSE(Player_IsInUse(player));
    EXPECT_EQ(Bits_Get(player->CareerWord, 14, 5), 0u);
    Team_ReleasePlayers(nullptr);
}

// A player image as the created-player export stores one: the record, then
// its texts, head and body.
struct PlayerImage {
    PlayerImage() {
        bytes.assign(sizeof(PLAYERDATA) + 600 + 64 + 64, 0);
        PLAYERDATA* p = Record();
        Bits_Set(&p->StatusWord, 5, 2, PLAYER_SLOT_CREATED);
        p->Ratings[3] = 77;
        p->PlayerId = 4000;
        SetReference(offsetof(PLAYERDATA, HeadRecord), sizeof(PLAYERDATA));
        bytes[sizeof(PLAYERDATA)] = 0x5A;
        SetReference(offsetof(PLAYERDATA, BodyValues), sizeof(PLAYERDATA) + 456);
        float height = 211.0f;
        memcpy(&bytes[sizeof(PLAYERDATA) + 456], &height, 4);
        size_t texts = sizeof(PLAYERDATA) + 456 + 56;
        const char16_t last[] = u"Quill";
        memcpy(&bytes[texts], last, sizeof last);
        SetReference(offsetof(PLAYERDATA, LastName), texts);
        const char16_t first[] = u"Tam";
        memcpy(&bytes[texts + 32], first, sizeof first);
        SetReference(offsetof(PLAYERDATA, FirstName), texts + 32);
        uint64_t college = 71, team = 1;
        memcpy(&bytes[offsetof(PLAYERDATA, College)], &college, 8);
        memcpy(&bytes[offsetof(PLAYERDATA, DraftTeam)], &team, 8);
        memcpy(&bytes[offsetof(PLAYERDATA, Team)], &college, 8);  // a stale link of the writer's roster
    }
    PLAYERDATA* Record() { return reinterpret_cast<PLAYERDATA*>(bytes.data()); }
    void SetReference(size_t field, size_t target) {
        uint64_t stored = target - field + 1;
        memcpy(&bytes[field], &stored, 8);
    }
    PLAYERDATA* Import() { return Roster_ImportPlayer(bytes.data(), bytes.size()); }
    std::vector<uint8_t> bytes;
};

TEST_F(ImportRoster, APlayerImageFillsTheCreatedSlot) {
    PlayerImage image;
    PLAYERDATA* slot = Roster_GetPlayerByIndex(kLivePlayers - 1);
    PLAYERDATA* player = image.Import();
    ASSERT_EQ(player, slot);
    EXPECT_EQ(player->PlayerId, 100 + kLivePlayers - 1);
    EXPECT_EQ(player->Ratings[3], 77);
    EXPECT_TRUE(Player_IsInUse(player));
    EXPECT_EQ(Text(player->LastName), u"Quill");
    EXPECT_EQ(Text(player->FirstName), u"Tam");
    EXPECT_EQ(player->LastNameTextId, 0u);
    EXPECT_EQ(player->College, Roster_GetCollegeByIndex(1));
    EXPECT_EQ(player->DraftTeam, Roster_GetTeamByIndex(0));
    EXPECT_EQ(player->Team, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(player->HeadRecord)[0], 0x5A);
    EXPECT_FLOAT_EQ(player->BodyValues[0], 211.0f);
    EXPECT_EQ(player->ThirdName, Roster_GetFirstNameTextEnd());  // the roster's empty text
    PlayerImage again;
    EXPECT_EQ(again.Import(), nullptr);  // no free created slot left
    Player_ReleaseSlot(player);
    EXPECT_EQ(Roster_FindFreeCreatedPlayerSlot(), slot);
}

TEST_F(ImportRoster, MalformedPlayerImagesAreRefused) {
    PLAYERDATA* slot = Roster_GetPlayerByIndex(kLivePlayers - 1);
    PlayerImage other_kind;
    Bits_Set(&other_kind.Record()->StatusWord, 5, 2, PLAYER_SLOT_IMPORT);
    EXPECT_EQ(other_kind.Import(), nullptr);
    PlayerImage outside;
    outside.SetReference(offsetof(PLAYERDATA, HeadRecord), outside.bytes.size() - 8);
    EXPECT_EQ(outside.Import(), nullptr);
    PlayerImage unterminated;
    std::fill(unterminated.bytes.end() - 200, unterminated.bytes.end(), uint8_t{0x41});
    unterminated.SetReference(offsetof(PLAYERDATA, LastName), unterminated.bytes.size() - 100);
    EXPECT_EQ(unterminated.Import(), nullptr);
    PlayerImage short_image;
    EXPECT_EQ(Roster_ImportPlayer(short_image.bytes.data(), 100), nullptr);
    EXPECT_FALSE(Player_IsInUse(slot));
}

}  // namespace
