// Test fixture base: generated league 1 bound with its stat records ready,
// its 30 teams a franchise-kind mode and the game presentation's stat readers
// installed; everything is put back after the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "common/season/seasonstatstorage.h"
#include "common/stat/statreaders.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/simseason.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

class PRESENTATION_LEAGUE_TEST : public ::testing::Test {
protected:
    void SetUp() override {
        builder_ = std::make_unique<RosterImageBuilder>();
        SeasonStats_ResetStandIn();
        ASSERT_TRUE(SimSeason_BindLeague(ROSTERGEN_LEAGUE_SEED, builder_.get()));
    }
    void TearDown() override {
        Stat_SetGameReaders(nullptr);
        GameMode_SetKind(0);
        SeasonStats_ResetStandIn();
        Roster_Bind(nullptr);
    }

    std::unique_ptr<RosterImageBuilder> builder_;
};
