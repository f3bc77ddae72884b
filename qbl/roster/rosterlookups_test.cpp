#include <gtest/gtest.h>

#include <memory>

#include "kzlibrary/core/kzstring.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterlookups.h"
#include "qbl/roster/rosternames.h"
#include "qbl/roster/rosterstrings.h"

namespace {

class RosterLookups : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_PLAYERS, 5);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 2);
        m_Builder->Reserve(ROSTER_TABLE_FREE_AGENTS, 1);
        m_Builder->Reserve(ROSTER_TABLE_DIRTY_STRINGS, 3);
        m_Builder->Reserve(ROSTER_TABLE_EDITABLE_STRINGS, 1);
        m_Builder->Reserve(ROSTER_TABLE_LAST_NAMES, 1);
        m_Builder->Reserve(ROSTER_TABLE_UNIFORMS, 5);
        m_Builder->Reserve(ROSTER_TABLE_PLAYBOOKS, 3);
        m_Builder->ReserveStrings(100);
        ASSERT_NE(m_Builder->Build(), nullptr);
        m_Builder->Record<NAMEDATA>(ROSTER_TABLE_LAST_NAMES, 0)->Name = m_Builder->AddString("Shared");
        m_Loaded = m_Builder->AddString("Loaded");
        ROSTER_DATABASE* image = m_Builder->GetImage();
        // Every string of this image came with it: all in the second region.
        image->SecondStringCount = image->StartStringCount;
        image->StartStringCount = 0;
        Roster_Bind(image);
        m_Builder->Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 0)->TeamId = 4;
        m_Builder->Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 1)->TeamId = 5;
        const uint16_t owners[5] = {4, 5, 4, 5, 4};
        for (uint32_t i = 0; i < 5; ++i) m_Builder->Record<UNIFORMDATA>(ROSTER_TABLE_UNIFORMS, i)->OwnerTeamId = owners[i];
        for (uint32_t i = 0; i < 3; ++i) Roster_GetPlaybookByIndex(i)->IdWord = 0x80u | (10 + i);
    }
    void TearDown() override { Roster_Bind(nullptr); }
    uint32_t* PoolUsed() { return static_cast<uint32_t*>(Roster_GetRecord(ROSTER_TABLE_EDITABLE_STRINGS, 0)); }
    UNIFORMDATA* Uniform(int i) { return Roster_GetUniformByIndex(i); }
    FREEAGENTDATA* List() { return static_cast<FREEAGENTDATA*>(Roster_GetPlayerListByIndex(0)); }

    std::unique_ptr<RosterImageBuilder> m_Builder;
    kzwchar* m_Loaded = nullptr;
};

TEST_F(RosterLookups, DirtyStringsFillTheFirstFreeEntry) {
    kzwchar a[] = u"A", b[] = u"B", c[] = u"C", d[] = u"D";
    Roster_RegisterDirtyString(a);
    Roster_RegisterDirtyString(b);
    Roster_RegisterDirtyString(c);
    Roster_RegisterDirtyString(d);  // full: not stored
    EXPECT_EQ(Roster_GetDirtyString(2), c);
    Roster_ClearDirtyStrings();
    EXPECT_EQ(Roster_GetDirtyString(0), nullptr);
    EXPECT_EQ(Roster_GetDirtyString(2), nullptr);
    Roster_RegisterDirtyString(d);
    EXPECT_EQ(Roster_GetDirtyString(0), d);
}

TEST_F(RosterLookups, StoredNamesStayInThePoolOrMoveThere) {
    kzwchar* pooled = Roster_AllocString(u"Before", ROSTER_NAME_CHARS);
    ASSERT_NE(pooled, nullptr);
    EXPECT_TRUE(Roster_IsInStringPoolArea(pooled));
    EXPECT_EQ(Roster_StoreName(pooled, u"Abcdefghijklmnopqrstuv"), pooled);
    EXPECT_EQ(KZString_WideLength(pooled), 16);

    EXPECT_TRUE(Roster_IsLoadedNameString(m_Loaded));
    EXPECT_FALSE(Roster_IsInStringPoolArea(m_Loaded));
    kzwchar* shared = Roster_StoreName(m_Loaded, u"Shared");
    EXPECT_EQ(shared, Roster_GetLastNameByIndex(0) ? static_cast<NAMEDATA*>(Roster_GetLastNameByIndex(0))->Name : nullptr);
    uint32_t used = *PoolUsed();
    kzwchar* fresh = Roster_StoreName(m_Loaded, u"Fresh");
    EXPECT_NE(fresh, m_Loaded);
    EXPECT_TRUE(Roster_IsInStringPoolArea(fresh));
    EXPECT_EQ(*PoolUsed(), used + 17);

    *PoolUsed() = 31990;
    EXPECT_EQ(Roster_StoreName(m_Loaded, u"NoRoom"), m_Loaded);

    kzwchar elsewhere[] = u"Stack";
    EXPECT_EQ(Roster_StoreName(elsewhere, u"Other"), elsewhere);
    EXPECT_EQ(elsewhere[0], u'S');
}

TEST_F(RosterLookups, FreeAgentsSwapButNeverTheFirst) {
    FREEAGENTDATA* list = List();
    for (int i = 0; i < 4; ++i) list->Players[i] = Roster_GetPlayerByIndex(i);
    list->Count = 4;
    EXPECT_TRUE(Roster_IsFreeAgent(Roster_GetPlayerByIndex(3)));
    EXPECT_FALSE(Roster_IsFreeAgent(Roster_GetPlayerByIndex(4)));
    EXPECT_FALSE(Roster_SwapFreeAgents(0, 3));
    EXPECT_FALSE(Roster_SwapFreeAgents(1, 4));
    EXPECT_TRUE(Roster_SwapFreeAgents(1, 3));
    EXPECT_EQ(list->Players[1], Roster_GetPlayerByIndex(3));
    EXPECT_EQ(list->Players[3], Roster_GetPlayerByIndex(1));
}

TEST_F(RosterLookups, UniformsStepAroundTheTeamsOwn) {
    const TEAMDATA* team = Roster_GetTeamByIndex(0);  // uniforms 0, 2 and 4
    EXPECT_EQ(Team_GetNextUniform(team, Uniform(0)), Uniform(2));
    EXPECT_EQ(Team_GetNextUniform(team, Uniform(4)), Uniform(0));
    EXPECT_EQ(Team_GetPreviousUniform(team, Uniform(0)), Uniform(4));
    EXPECT_EQ(Team_GetPreviousUniform(team, Uniform(4)), Uniform(2));
    EXPECT_EQ(Team_GetNextUniform(team, Uniform(1)), Uniform(0));  // not the team's
    EXPECT_EQ(Team_GetPreviousUniform(team, Uniform(1)), Uniform(0));
}

TEST_F(RosterLookups, PlaybooksByTheirSevenBitId) {
    EXPECT_EQ(Roster_FindPlaybookById(11), Roster_GetPlaybookByIndex(1));
    EXPECT_EQ(Roster_FindPlaybookById(0x80 | 11), nullptr);
    EXPECT_EQ(Roster_FindPlaybookById(13), nullptr);
}

}  // namespace
