#include "qbl/coaching/playdata.h"

#include <gtest/gtest.h>

#include "basketball/ai/playdata_testing.h"
#include "common/conversation/gamestate.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterlookups.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {

using playdata_testing::AUTHORED_PLAYS;

// The league as the shipped roster is generated: playbooks holding the
// authored library's plays, with that library current.
class GeneratedPlaybooks : public ::testing::Test {
protected:
    GeneratedPlaybooks() {
        plays_.half_court = PlayDataSource_GetPlayIds(library_.source(), PLAY_KIND_HALF_COURT);
        plays_.inbound = PlayDataSource_GetPlayIds(library_.source(), PLAY_KIND_INBOUND);
        Roster_Bind(RosterGen_BuildLeague(&builder_, ROSTERGEN_LEAGUE_SEED, &plays_));
    }
    ~GeneratedPlaybooks() override {
        Roster_Bind(nullptr);
        Game_SetPlaybooks(nullptr, nullptr);
    }
    AUTHORED_PLAYS library_;
    ROSTERGEN_PLAYS plays_;
    RosterImageBuilder builder_;
};

TEST_F(GeneratedPlaybooks, EveryLeagueTeamsSetAndInboundSlotsResolveToTheirKinds) {
    ASSERT_TRUE(library_.loaded()) << library_.error();
    ASSERT_EQ(Roster_GetLeagueTeamCount(), 30u);
    for (uint32_t t = 0; t < Roster_GetLeagueTeamCount(); ++t) {
        const int team = Roster_GetTeamByIndex(t)->TeamId;
        SCOPED_TRACE(team);
        const PLAY_RECORD* set = PlayData_GetPlay(Playbook_GetPlayRefByTeam(team, 0));
        const PLAY_RECORD* inbound = PlayData_GetPlay(Playbook_GetPlayRefByTeam(team, 1));
        ASSERT_NE(set, nullptr);
        ASSERT_NE(inbound, nullptr);
        EXPECT_FALSE(PlayData_IsInboundPlay(set));
        EXPECT_TRUE(PlayData_IsInboundPlay(inbound));
        EXPECT_EQ(Playbook_GetPlayRefByTeam(team, 2), 0u);  // an empty slot
    }
    const PLAYBOOKDATA* library = Playbook_Find(ROSTERGEN_INBOUND_LIBRARY_TEAM);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(Playbook_GetPlayId(library, 0), KZStringCrcConst("Box Inbound"));
}

TEST_F(GeneratedPlaybooks, GamePlaybooksComeFromTheGameAndUnknownTeamsHaveNone) {
    PLAYBOOKDATA* first = Roster_GetPlaybookByIndex(3);
    PLAYBOOKDATA* second = Roster_GetPlaybookByIndex(4);
    EXPECT_EQ(Playbook_Find(71), nullptr);  // never the roster's, even before a game
    Game_SetPlaybooks(first, second);
    EXPECT_EQ(Playbook_Find(71), first);
    EXPECT_EQ(Playbook_Find(72), second);
    EXPECT_EQ(Playbook_Find(99), nullptr);
    EXPECT_EQ(Playbook_GetPlayRefByTeam(99, 0), 0u);
    EXPECT_EQ(Playbook_GetPlayId(first, -1), 0u);
    EXPECT_EQ(Playbook_GetPlayId(first, PLAYBOOK_SLOTS), 0u);
    EXPECT_EQ(Playbook_GetPlayId(nullptr, 0), 0u);
}

TEST_F(GeneratedPlaybooks, SettingAPlayWritesItsIdOrEmptiesTheSlot) {
    PLAYBOOKDATA* playbook = Roster_GetPlaybookByIndex(0);
    const uint32_t reference = Playbook_GetPlayRef(playbook, 1);
    ASSERT_NE(reference, 0u);
    Playbook_SetPlay(playbook, 5, reference);
    EXPECT_EQ(Playbook_GetPlayId(playbook, 5), Playbook_GetPlayId(playbook, 1));
    Playbook_SetPlay(playbook, 5, 0x14u);  // a call without a record
    EXPECT_EQ(Playbook_GetPlayId(playbook, 5), 0u);
    // An id the library does not hold counts as an empty slot.
    playbook->Slots[6] = 0x12345678u;
    EXPECT_EQ(Playbook_GetPlayRef(playbook, 6), 0u);
}

}  // namespace
