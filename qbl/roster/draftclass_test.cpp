#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "kzlibrary/core/kzstring.h"
#include "qbl/franchise/franchisedata.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/draftclass.h"
#include "qbl/roster/player.h"
#include "qbl/roster/roster_testing.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/uniforms.h"

namespace {

// A player with his own name, head and body storage, as roster players have.
struct OWNED_PLAYER {
    PLAYERDATA player = BlankPlayer();
    kzwchar last[32] = {};
    kzwchar first[32] = {};
    uint8_t head[HEAD_RECORD_SIZE] = {};
    float body[14] = {};

    explicit OWNED_PLAYER(const char16_t* last_name = u"Prospect", const char16_t* first_name = u"Young") {
        KZString_WideCopyN(last, last_name, 32);
        KZString_WideCopyN(first, first_name, 32);
        player.LastName = last;
        player.FirstName = first;
        player.HeadRecord = head;
        player.BodyValues = body;
        head[0] = 0x5A;
        body[13] = 7.5f;
    }
};

class DraftClass : public testing::Test {
protected:
    void SetUp() override {
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
    }
    void TearDown() override {
        Roster_FreeDraftClass();
        GameMode_BindData(nullptr);
    }
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(DraftClass, CapacityIsAtMostOneHundredFifty) {
    ASSERT_EQ(Roster_LoadDraftClass(200), 1);
    EXPECT_EQ(DraftClass_GetCapacity(), 150);
    ASSERT_EQ(Roster_LoadDraftClass(10), 1);
    EXPECT_EQ(DraftClass_GetCapacity(), 10);
    OWNED_PLAYER prospect;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(DraftClass_AddPlayer(&prospect.player), 1) << i;
    EXPECT_EQ(DraftClass_AddPlayer(&prospect.player), 0);
    EXPECT_EQ(DraftClass_GetCount(), 10);
    EXPECT_NE(DraftClass_GetPlayer(9), nullptr);
    EXPECT_EQ(DraftClass_GetPlayer(10), nullptr);
}

TEST_F(DraftClass, WithoutAClassEverythingIsEmpty) {
    OWNED_PLAYER prospect;
    EXPECT_FALSE(DraftClass_Exists());
    EXPECT_EQ(DraftClass_GetCount(), 0);
    EXPECT_EQ(DraftClass_GetPlayer(0), nullptr);
    EXPECT_EQ(DraftClass_AddPlayer(&prospect.player), 0);
    DraftClass_PrepareForSave();
    ASSERT_EQ(Roster_LoadDraftClass(150), 1);
    EXPECT_EQ(DraftClass_AddPlayer(nullptr), 0);
    EXPECT_EQ(DraftClass_GetCount(), 0);
}

TEST_F(DraftClass, EntriesAreSelfContainedProspects) {
    ASSERT_EQ(Roster_LoadDraftClass(150), 1);
    OWNED_PLAYER prospect(u"Abcdefghijklmnopqrst");  // 20 characters
    prospect.player.PlayerId = 42;
    COLLEGEDATA college = {};
    college.IdWord = 321u << 7;
    prospect.player.College = &college;
    ASSERT_EQ(DraftClass_AddPlayer(&prospect.player), 1);

    PLAYERDATA* entry = DraftClass_GetPlayer(0);
    DRAFTCLASS_ENTRY* storage = &DraftClass_GetBuffer()->Entries[0];
    EXPECT_EQ(entry->PlayerId, DRAFT_CLASS_PLAYER_ID);
    EXPECT_EQ(entry->LastName, storage->LastName);
    EXPECT_EQ(KZString_WideLength(entry->LastName), 16);
    EXPECT_EQ(entry->HeadRecord, storage->Head);
    EXPECT_EQ(storage->Head[0], 0x5A);
    EXPECT_FLOAT_EQ(entry->BodyValues[13], 7.5f);
    EXPECT_EQ(DraftClass_GetCollegeId(0), 321u);

    prospect.player.College = nullptr;
    ASSERT_EQ(DraftClass_SetEntry(1, &prospect.player, -1), 1);
    EXPECT_EQ(DraftClass_GetBuffer()->Entries[1].CollegeId, DRAFT_CLASS_NO_COLLEGE);
}

TEST_F(DraftClass, APlayerWithoutStorageIsRefusedAndNotCounted) {
    ASSERT_EQ(Roster_LoadDraftClass(150), 1);
    OWNED_PLAYER prospect;
    prospect.player.HeadRecord = nullptr;
    EXPECT_EQ(DraftClass_AddPlayer(&prospect.player), 0);
    EXPECT_EQ(DraftClass_GetCount(), 0);
    EXPECT_EQ(DraftClass_GetPlayer(0), nullptr);
    // The entry points at its own storage, with its data as they were.
    DRAFTCLASS_ENTRY* entry = &DraftClass_GetBuffer()->Entries[0];
    EXPECT_EQ(entry->Player.HeadRecord, entry->Head);
    EXPECT_EQ(entry->LastName[0], 0);
}

TEST_F(DraftClass, PortableBirthYearsBecomeAgesAndReadBack) {
    ASSERT_EQ(Roster_LoadDraftClass(150), 1);
    OWNED_PLAYER prospect;
    Player_SetBirth(&prospect.player, 1994, 3, 9);
    ASSERT_EQ(DraftClass_AddPlayer(&prospect.player), 1);
    DraftClass_MakePortable();
    PLAYERDATA* entry = DraftClass_GetPlayer(0);
    EXPECT_EQ(Player_GetBirthYear(entry), 20);
    EXPECT_EQ(Player_GetBirthMonth(entry), 3);
    EXPECT_EQ(Player_GetResolvedBirthYear(entry), 1994);
    EXPECT_EQ(Player_GetResolvedBirthYear(&prospect.player), 1994);
    // In a franchise the base year moves with its seasons.
    GameMode_SetKind(GAMEMODE_FRANCHISE);
    GameMode_SetCurrentYear(2);
    EXPECT_EQ(Player_GetResolvedBirthYear(entry), 1996);
}

TEST_F(DraftClass, SavedBlockHoldsNoAddressesButKeepsItsData) {
    ASSERT_EQ(Roster_LoadDraftClass(150), 1);
    OWNED_PLAYER prospect;
    COLLEGEDATA college = {};
    TEAMDATA* team = reinterpret_cast<TEAMDATA*>(&college);  // any address will do
    prospect.player.Team = team;
    prospect.player.DraftTeam = team;
    prospect.player.SecondTeam = team;
    prospect.player.College = &college;
    ASSERT_EQ(DraftClass_AddPlayer(&prospect.player), 1);
    DraftClass_PrepareForSave();

    const DRAFTCLASS_BUFFER* buffer = DraftClass_GetBuffer();
    static constexpr size_t kReferences[] = {0, 8, 24, 48, 56, 64, 72, 96, 104, 112, 352};
    for (const DRAFTCLASS_ENTRY& entry : buffer->Entries)
        for (size_t offset : kReferences) {
            void* reference;
            memcpy(&reference, reinterpret_cast<const uint8_t*>(&entry.Player) + offset, sizeof reference);
            ASSERT_EQ(reference, nullptr) << offset;
        }
    EXPECT_EQ(buffer->Entries[0].Head[0], 0x5A);
    EXPECT_EQ(buffer->Entries[0].LastName[0], u'P');
    EXPECT_EQ(buffer->Entries[0].CollegeId, 0u);
}

TEST_F(DraftClass, CopiesToAndFromTheSavedClass) {
    ASSERT_EQ(Roster_LoadDraftClass(150), 1);
    OWNED_PLAYER prospect(u"Saved");
    DraftClass_AddPlayer(&prospect.player);
    DraftClass_AddPlayer(&prospect.player);
    DraftClass_CopyToSaved();
    ASSERT_EQ(Roster_LoadDraftClass(150), 1);
    DraftClass_CopyFromSaved();
    EXPECT_EQ(DraftClass_GetCount(), 2);
    const DRAFTCLASS_ENTRY& entry = DraftClass_GetBuffer()->Entries[1];
    EXPECT_EQ(entry.LastName[0], u'S');
    EXPECT_EQ(entry.Player.LastName, nullptr);
}

TEST_F(DraftClass, RebindingAfterALoadRestoresReferencesAndBirthYears) {
    ASSERT_EQ(Roster_LoadDraftClass(150), 1);
    OWNED_PLAYER prospect(u"Loaded");
    Player_SetBirth(&prospect.player, 1993, 1, 1);
    ASSERT_EQ(DraftClass_AddPlayer(&prospect.player), 1);
    DraftClass_PrepareForSave();
    DraftClass_Rebind();
    PLAYERDATA* entry = DraftClass_GetPlayer(0);
    DRAFTCLASS_ENTRY* storage = &DraftClass_GetBuffer()->Entries[0];
    EXPECT_EQ(entry->LastName, storage->LastName);
    EXPECT_EQ(entry->FirstName, storage->FirstName);
    EXPECT_EQ(entry->HeadRecord, storage->Head);
    EXPECT_EQ(Player_GetBirthYear(entry), 1993);
    EXPECT_EQ(entry->College, nullptr);  // no college id kept, no roster bound
}

TEST(PlayerCopy, KeepsTheDestinationsStorageAndIdentity) {
    OWNED_PLAYER dst(u"Old"), src(u"New");
    dst.player.PlayerId = 7;
    dst.player.RosterIndex = 3;
    Player_SetInUse(&dst.player, true);
    src.player.PlayerId = 99;
    src.player.Weight = 210.0f;
    src.head[0] = 0x11;
    ASSERT_EQ(Player_CopyKeepingStorage(&dst.player, &src.player, 2), 1);
    EXPECT_EQ(dst.player.LastName, dst.last);
    EXPECT_EQ(dst.last[0], u'N');
    EXPECT_EQ(dst.last[1], 0);  // two characters with the terminator
    EXPECT_EQ(dst.head[0], 0x11);
    EXPECT_EQ(dst.player.PlayerId, 7);
    EXPECT_EQ(dst.player.RosterIndex, 3);
    EXPECT_TRUE(Player_IsInUse(&dst.player));
    EXPECT_FLOAT_EQ(dst.player.Weight, 210.0f);
    src.player.BodyValues = nullptr;
    EXPECT_EQ(Player_CopyKeepingStorage(&dst.player, &src.player, 17), 0);
}

}  // namespace

namespace {

// A bound roster of three players with their own name, head and body
// storage; player 2 is a listed prospect who belongs nowhere.
class DraftClassApply : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 3);
        m_Builder->Reserve(ROSTER_TABLE_FREE_AGENTS, 1);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
        for (int i = 0; i < 3; ++i) {
            PLAYERDATA* player = Roster_GetPlayerByIndex(i);
            player->LastName = m_Storage[i].last;
            player->FirstName = m_Storage[i].first;
            player->HeadRecord = m_Storage[i].head;
            player->BodyValues = m_Storage[i].body;
        }
        Roster_GetPlayerByIndex(2)->PlayerId = 50;
        Player_SetInUse(Roster_GetPlayerByIndex(2), true);
        Franchise_ClearProspects();
        Franchise_AddProspect(Roster_GetPlayerByIndex(2), -1);
    }
    void TearDown() override {
        Roster_FreeDraftClass();
        Franchise_ClearProspects();
        GameMode_BindData(nullptr);
        Roster_Bind(nullptr);
    }
    struct STORAGE {
        kzwchar last[32] = {};
        kzwchar first[32] = {};
        uint8_t head[HEAD_RECORD_SIZE] = {};
        float body[14] = {};
    } m_Storage[3];
    std::unique_ptr<RosterImageBuilder> m_Builder;
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(DraftClassApply, EntriesBecomeRosterProspectsWithNewIds) {
    GameMode_SetKind(GAMEMODE_FRANCHISE);
    ASSERT_EQ(Roster_LoadDraftClass(150), 1);
    OWNED_PLAYER prospect(u"Rookie", u"First");
    Player_SetAltId(&prospect.player, 0xFFFF);
    Player_SetBirth(&prospect.player, 1995, 2, 2);
    prospect.head[0] = 0x77;
    ASSERT_EQ(DraftClass_AddPlayer(&prospect.player), 1);
    ASSERT_EQ(DraftClass_AddPlayer(&prospect.player), 1);
    DraftClass_PrepareForSave();  // as a loaded class arrives: ages, no references

    DraftClass_ApplyToRoster();
    PLAYERDATA* first = Roster_GetPlayerByIndex(0);
    PLAYERDATA* second = Roster_GetPlayerByIndex(1);
    EXPECT_FALSE(Player_IsInUse(Roster_GetPlayerByIndex(2)));  // released: on no team, not a free agent
    EXPECT_TRUE(Player_IsInUse(first));
    EXPECT_EQ(first->PlayerId, 51);
    EXPECT_EQ(second->PlayerId, 52);
    EXPECT_EQ(Player_GetAltId(first), 51 + 0x7FFF);
    EXPECT_EQ(first->LastName, m_Storage[0].last);  // keeps its own storage
    EXPECT_EQ(m_Storage[0].head[0], 0x77);
    EXPECT_EQ(Player_GetBirthYear(first), 1995);
    EXPECT_EQ(Franchise_GetProspectCount(), 2);
    EXPECT_EQ(Franchise_GetProspect(0), first);
    EXPECT_EQ(Franchise_GetProspect(1), second);
}

TEST_F(DraftClassApply, AnEmptyClassChangesNothing) {
    ASSERT_EQ(Roster_LoadDraftClass(150), 1);
    DraftClass_ApplyToRoster();
    EXPECT_TRUE(Player_IsInUse(Roster_GetPlayerByIndex(2)));
    EXPECT_EQ(Franchise_GetProspectCount(), 1);
}

}  // namespace
