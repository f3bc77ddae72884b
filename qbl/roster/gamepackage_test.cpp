#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstring.h"
#include "qbl/roster/gamepackage.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

// A bound roster with two teams of three and two players, a coach each, an
// arena and two uniforms, every text in the roster's string area.
class PackageRoster : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 5);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 2);
        m_Builder->Reserve(ROSTER_TABLE_COACHES, 2);
        m_Builder->Reserve(ROSTER_TABLE_ARENAS, 1);
        m_Builder->Reserve(ROSTER_TABLE_UNIFORMS, 2);
        m_Builder->Reserve(ROSTER_TABLE_APPEARANCE, 2);
        m_Builder->Reserve(ROSTER_TABLE_HEADS, 5);
        m_Builder->ReserveStrings(400);
        ASSERT_NE(m_Builder->Build(), nullptr);
        const char* names[5] = {"Ames", "Brook", "Cole", "Dunn", "Eads"};
        for (int i = 0; i < 5; ++i) {
            PLAYERDATA* player = Player(i);
            player->LastName = m_Builder->AddString(names[i]);
            player->FirstName = m_Builder->AddString("Pat");
            player->PlayerId = static_cast<uint16_t>(i + 1);
            player->StatRecordIndex[0] = 3;
            player->HeadRecord = m_Builder->Record<uint8_t>(ROSTER_TABLE_HEADS, i);
        }
        Player(1)->BodyValues = m_Builder->Record<float>(ROSTER_TABLE_APPEARANCE, 0);
        Player(1)->BodyValues[0] = 201.5f;
        for (int t = 0; t < 2; ++t) {
            TEAMDATA* team = Team(t);
            team->TeamName = m_Builder->AddString(t == 0 ? "Harbors" : "Pines");
            team->CityName = m_Builder->AddString(t == 0 ? "Port" : "Ridge");
            team->LogoName = m_Builder->AddString("");
            team->Staff[0] = m_Builder->Record<COACHDATA>(ROSTER_TABLE_COACHES, t);
            team->Staff[0]->NameText1 = m_Builder->AddString("Coach");
        }
        for (int i = 0; i < 3; ++i) Team(0)->Roster[i] = Player(i);
        Team(0)->RosterCount = 3;
        Team(1)->Roster[0] = Player(3);
        Team(1)->Roster[1] = Player(4);
        Team(1)->RosterCount = 2;
        Team(0)->Lineups[0][0] = Player(2);
        Team(0)->Lineups[4][3] = Player(0);
        Team(0)->Lineups[1][1] = Player(4);  // not on this team
        Team(0)->Staff[0]->Reference184 = Player(1);
        m_Arena = m_Builder->Record<STADIUMDATA>(ROSTER_TABLE_ARENAS, 0);
        m_Arena->Names[0] = m_Builder->AddString("Harbor Hall");
        Team(0)->Arena = m_Arena;
        for (int u = 0; u < 2; ++u) {
            UNIFORMDATA* uniform = m_Builder->Record<UNIFORMDATA>(ROSTER_TABLE_UNIFORMS, u);
            uniform->Name = m_Builder->AddString(u == 0 ? "Home" : "Away");
            m_Uniforms[u] = uniform;
        }
        Roster_Bind(m_Builder->GetImage());
    }
    void TearDown() override { Roster_Bind(nullptr); }

    PLAYERDATA* Player(int i) { return m_Builder->Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, i); }
    TEAMDATA* Team(int i) { return m_Builder->Record<TEAMDATA>(ROSTER_TABLE_TEAMS, i); }

    ROSTER_DATABASE* Build(std::vector<uint64_t>* storage, bool away, bool arena, uint64_t* size) {
        const TEAMDATA* second = away ? Team(1) : nullptr;
        *size = GameRosterPackage_GetSize(Team(0), second, away ? m_Uniforms[0] : nullptr, away ? m_Uniforms[1] : nullptr,
                                          arena ? m_Arena : nullptr);
        storage->assign(*size / 8 + 2, 0xABABABABABABABABull);
        uint8_t* cursor = reinterpret_cast<uint8_t*>(storage->data());
        ROSTER_DATABASE* package = GameRosterPackage_Build(Team(0), second, away ? m_Uniforms[0] : nullptr,
                                                           away ? m_Uniforms[1] : nullptr, arena ? m_Arena : nullptr,
                                                           &cursor);
        EXPECT_EQ(cursor - reinterpret_cast<uint8_t*>(package), static_cast<int64_t>(*size));
        return package;
    }

    std::unique_ptr<RosterImageBuilder> m_Builder;
    STADIUMDATA* m_Arena = nullptr;
    UNIFORMDATA* m_Uniforms[2] = {};
};

TEST_F(PackageRoster, OneTeamWithoutArenaStartsWithTheTeam) {
    std::vector<uint64_t> storage;
    uint64_t size = 0;
    ROSTER_DATABASE* package = Build(&storage, false, false, &size);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(RosterImage_GetCount(package, ROSTER_TABLE_TEAMS), 1u);
    EXPECT_EQ(RosterImage_GetRecords(package, ROSTER_TABLE_TEAMS), reinterpret_cast<uint8_t*>(package) + ROSTER_HEADER_SIZE);
    EXPECT_EQ(RosterImage_GetCount(package, ROSTER_TABLE_ARENAS), 0u);
    EXPECT_EQ(RosterImage_GetCount(package, ROSTER_TABLE_UNIFORMS), 0u);
    EXPECT_EQ(RosterImage_GetCount(package, ROSTER_TABLE_PLAYERS), 3u);
    EXPECT_EQ(size % 4, 0u);
}

TEST_F(PackageRoster, LineupsAndStaffPointAtPackageCopies) {
    std::vector<uint64_t> storage;
    uint64_t size = 0;
    ROSTER_DATABASE* package = Build(&storage, true, true, &size);
    auto* teams = static_cast<TEAMDATA*>(RosterImage_GetRecords(package, ROSTER_TABLE_TEAMS));
    EXPECT_EQ(teams[0].Lineups[0][0], teams[0].Roster[2]);
    EXPECT_NE(teams[0].Lineups[0][0], Player(2));
    EXPECT_EQ(teams[0].Lineups[4][3], teams[0].Roster[0]);
    EXPECT_EQ(teams[0].Lineups[1][1], nullptr);
    EXPECT_EQ(teams[0].Staff[0]->Reference184, teams[0].Roster[1]);
    EXPECT_EQ(teams[0].Arena, RosterImage_GetRecords(package, ROSTER_TABLE_ARENAS));
    EXPECT_EQ(teams[1].Arena, nullptr);
    const PLAYERDATA* copy = teams[0].Roster[1];
    EXPECT_EQ(copy->StatRecordIndex[0], -1);
    EXPECT_EQ(copy->Team, nullptr);
    ASSERT_NE(copy->BodyValues, nullptr);
    EXPECT_EQ(copy->BodyValues[0], 201.5f);
    EXPECT_NE(copy->LastName, Player(1)->LastName);
    EXPECT_TRUE(KZString_WideEqual(copy->LastName, u"Brook"));
}

TEST_F(PackageRoster, RelocatedCopyIsIdentical) {
    std::vector<uint64_t> storage;
    uint64_t size = 0;
    ROSTER_DATABASE* package = Build(&storage, true, true, &size);
    RosterImage_MakeRelative(package);
    std::vector<uint64_t> moved(size / 8 + 1);
    memcpy(moved.data(), package, size);
    ROSTER_IMAGE_FAULT fault = ROSTER_IMAGE_OK;
    ASSERT_EQ(GameRosterPackage_LoadUntrusted(moved.data(), size, &fault), KZRESULT_SUCCESS) << fault;
    auto* image = reinterpret_cast<ROSTER_DATABASE*>(moved.data());
    auto* teams = static_cast<TEAMDATA*>(RosterImage_GetRecords(image, ROSTER_TABLE_TEAMS));
    ASSERT_EQ(RosterImage_GetCount(image, ROSTER_TABLE_TEAMS), 2u);
    EXPECT_TRUE(KZString_WideEqual(teams[1].TeamName, u"Pines"));
    EXPECT_TRUE(KZString_WideEqual(teams[1].Roster[1]->LastName, u"Eads"));
    EXPECT_TRUE(KZString_WideEqual(teams[0].Staff[0]->NameText1, u"Coach"));
    EXPECT_TRUE(KZString_WideEqual(static_cast<STADIUMDATA*>(RosterImage_GetRecords(image, ROSTER_TABLE_ARENAS))->Names[0],
                                   u"Harbor Hall"));
    EXPECT_EQ(teams[0].Lineups[0][0], teams[0].Roster[2]);
    uint8_t* start = reinterpret_cast<uint8_t*>(image);
    for (int t = 0; t < 2; ++t)
        for (int slot = 0; slot < teams[t].RosterCount; ++slot) {
            auto* player = reinterpret_cast<uint8_t*>(teams[t].Roster[slot]);
            EXPECT_TRUE(player >= start && player < start + size);
        }
}

TEST_F(PackageRoster, DamagedPackagesAreRefused) {
    std::vector<uint64_t> storage;
    uint64_t size = 0;
    ROSTER_DATABASE* package = Build(&storage, true, false, &size);
    RosterImage_MakeRelative(package);
    struct DAMAGE {
        const char* what;
        void (*apply)(uint8_t* image, uint64_t size);
        uint64_t cut;
    } damages[] = {
        {"truncated", [](uint8_t*, uint64_t) {}, 64},
        {"three teams", [](uint8_t* image, uint64_t) { reinterpret_cast<ROSTER_DATABASE*>(image)->Tables[ROSTER_TABLE_TEAMS - 1].Count = 3; }, 0},
        {"foreign table", [](uint8_t* image, uint64_t) { reinterpret_cast<ROSTER_DATABASE*>(image)->Tables[ROSTER_TABLE_COLLEGES - 1].Count = 1; }, 0},
        {"roster slot outside", [](uint8_t* image, uint64_t size) {
             auto* header = reinterpret_cast<ROSTER_DATABASE*>(image);
             auto* field = reinterpret_cast<uint8_t*>(&header->Tables[ROSTER_TABLE_TEAMS - 1].Records);
             uint64_t stored;
             memcpy(&stored, field, 8);
             uint8_t* team = field + stored - 1;
             uint64_t outside = size * 4;
             memcpy(team, &outside, 8);
         }, 0},
    };
    for (const DAMAGE& damage : damages) {
        std::vector<uint64_t> copy(storage);
        auto* bytes = reinterpret_cast<uint8_t*>(copy.data()) + (reinterpret_cast<uint8_t*>(package) - reinterpret_cast<uint8_t*>(storage.data()));
        damage.apply(bytes, size);
        std::vector<uint8_t> before(bytes, bytes + size);
        ROSTER_IMAGE_FAULT fault = ROSTER_IMAGE_OK;
        EXPECT_NE(GameRosterPackage_LoadUntrusted(bytes, damage.cut ? damage.cut : size, &fault), KZRESULT_SUCCESS) << damage.what;
        EXPECT_NE(fault, ROSTER_IMAGE_OK) << damage.what;
        EXPECT_EQ(memcmp(before.data(), bytes, size), 0) << damage.what;
    }
}

TEST(GamePackage, NoHomeTeamBuildsNothing) {
    uint8_t buffer[8];
    uint8_t* cursor = buffer;
    EXPECT_EQ(GameRosterPackage_Build(nullptr, nullptr, nullptr, nullptr, nullptr, &cursor), nullptr);
    EXPECT_EQ(cursor, buffer);
    EXPECT_EQ(GameRosterPackage_GetSize(nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
}

}  // namespace

namespace {

template <class T>
T* Resolve(T** field) {
    uint64_t stored;
    memcpy(&stored, field, sizeof stored);
    if (stored == 0) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(field) + stored - 1);
}

TEST_F(PackageRoster, ExportedCreatedPlayerTravelsWithIdsAndOwnCopies) {
    PLAYERDATA* player = Player(1);
    Bits_Set(&player->StatusWord, 5, 2, 1);
    player->Team = Team(0);
    player->DraftTeam = Team(1);
    Team(1)->TeamId = 17;
    memset(player->HeadRecord, 0x5A, HEAD_RECORD_SIZE);
    std::vector<uint8_t> record(static_cast<size_t>(Player_GetExportSize(player)), 0xEE);
    Player_ExportIfCreated(record.data(), player);
    auto* copy = reinterpret_cast<PLAYERDATA*>(record.data());
    EXPECT_EQ(copy->Team, nullptr);
    int64_t draft_team;
    memcpy(&draft_team, &copy->DraftTeam, 8);
    EXPECT_EQ(draft_team, 17);
    int64_t second_team, college;
    memcpy(&second_team, &copy->SecondTeam, 8);
    memcpy(&college, &copy->College, 8);
    EXPECT_EQ(second_team, -1);
    EXPECT_EQ(college, -1);
    EXPECT_EQ(copy->StatRecordIndex[0], -1);
    kzwchar* last_name = Resolve(&copy->LastName);
    ASSERT_NE(last_name, nullptr);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(last_name), record.data() + PLAYER_EXPORT_TEXT_OFFSET);
    EXPECT_TRUE(KZString_WideEqual(last_name, u"Brook"));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(Resolve(&copy->HeadRecord)), record.data() + PLAYER_EXPORT_HEAD_OFFSET);
    EXPECT_EQ(record[PLAYER_EXPORT_HEAD_OFFSET + 100], 0x5A);
    float height;
    memcpy(&height, record.data() + PLAYER_EXPORT_BODY_OFFSET, sizeof height);
    EXPECT_EQ(height, 201.5f);

    std::vector<uint8_t> untouched(record.size(), 0xEE);
    Bits_Set(&player->StatusWord, 5, 2, 0);
    Player_ExportIfCreated(untouched.data(), player);
    EXPECT_EQ(untouched[0], 0xEE);  // only created players are exported
}

}  // namespace
