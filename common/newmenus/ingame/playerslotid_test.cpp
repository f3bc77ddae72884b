#include "common/newmenus/ingame/playerslotid.h"

#include <gtest/gtest.h>

#include "common/conversation/gamestate.h"
#include "common/frontendscreens/options.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// Two game teams of three listed players each; the count bytes are set by
// the cases.
class PlayerSlotIds : public testing::Test {
protected:
    PlayerSlotIds() {
        for (int i = 0; i < 3; ++i) {
            home_.Roster[i] = &home_players_[i];
            away_.Roster[i] = &away_players_[i];
        }
        home_.RosterCount = 3;
        away_.RosterCount = 3;
        Game_SetTeams(&home_, &away_);
    }
    ~PlayerSlotIds() override { Game_SetTeams(nullptr, nullptr); }

    TEAMDATA home_{};
    TEAMDATA away_{};
    PLAYERDATA home_players_[3]{};
    PLAYERDATA away_players_[3]{};
};

TEST_F(PlayerSlotIds, IdsResolveToTheirSidesRosterEntry) {
    EXPECT_EQ(Game_GetTeamPlayerBySlotId(0x00000000u), &home_players_[0]);
    EXPECT_EQ(Game_GetTeamPlayerBySlotId(0x00000002u), &home_players_[2]);
    EXPECT_EQ(Game_GetTeamPlayerBySlotId(0x00010000u), &away_players_[0]);
    EXPECT_EQ(Game_GetTeamPlayerBySlotId(PlayerSlotId_Make(1, 1)), &away_players_[1]);
}

TEST_F(PlayerSlotIds, InvalidIdsGiveNoPlayer) {
    home_.RosterCount = 255;  // a count claiming more players than the roster holds
    away_.RosterCount = 255;
    home_.Roster[5] = nullptr;
    for (PLAYER_SLOT_ID id : {0x0000FFFFu, 0x00010014u, 0x00020000u, 0x00030005u, 0xFFFFFFFFu, 0x00000005u}) {
        EXPECT_EQ(Game_GetTeamPlayerBySlotId(id), nullptr) << std::hex << id;
    }
    home_.RosterCount = 3;
    home_.Roster[1] = nullptr;  // an empty entry below the count
    EXPECT_EQ(Game_GetTeamPlayerBySlotId(0x00000001u), nullptr);
    EXPECT_EQ(Game_GetTeamPlayerBySlotId(0x00000003u), nullptr) << "at the count";
    Game_SetTeams(nullptr, nullptr);
    EXPECT_EQ(Game_GetTeamPlayerBySlotId(0x00000000u), nullptr) << "no game";
}

TEST_F(PlayerSlotIds, APlayerOfEitherTeamHasTheIdThatResolvesToHim) {
    EXPECT_EQ(Game_GetPlayerSlotId(&home_players_[2]), 0x00000002u);
    EXPECT_EQ(Game_GetPlayerSlotId(&away_players_[1]), 0x00010001u);
    EXPECT_EQ(Game_GetTeamPlayerBySlotId(Game_GetPlayerSlotId(&away_players_[0])), &away_players_[0]);
    PLAYERDATA stranger{};
    EXPECT_EQ(Game_GetPlayerSlotId(&stranger), PLAYER_SLOT_ID_NONE);
    EXPECT_EQ(Game_GetPlayerSlotId(nullptr), PLAYER_SLOT_ID_NONE);
    home_.RosterCount = 2;  // beyond the count he is not on the team
    EXPECT_EQ(Game_GetPlayerSlotId(&home_players_[2]), PLAYER_SLOT_ID_NONE);
}

TEST(PlayerSlotSides, OnlyTheAwaySideCountsAsAway) {
    GameMode_InitSetup();
    Options_SetPrimaryController(4);
    for (const auto& [side, away] : {std::pair{2, 1}, {1, 0}, {0, 0}, {3, 0}}) {
        GameMode_SetUserSlotSide(4, side);
        EXPECT_EQ(Game_IsUserOnAwaySide(), away) << side;
    }
    Options_SetPrimaryController(0);
    GameMode_InitSetup();
}

}  // namespace
