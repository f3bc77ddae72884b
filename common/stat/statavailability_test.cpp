#include "common/stat/statavailability.h"

#include <gtest/gtest.h>

#include "common/director/directorstats.h"
#include "common/stat/statbindings.h"

namespace {

struct AVAILABILITY_CASE {
    bool Team;
    STAT_ID Stat;
    STAT_SCOPE Scope;
    int Expected;
};

int Ask(const AVAILABILITY_CASE& c) {
    return c.Team ? Stat_IsTeamStatAvailable(c.Stat, c.Scope) : Stat_IsPlayerStatAvailable(c.Stat, c.Scope);
}

TEST(StatAvailability, StoredCombinedAndFixedRulesAnswerByTheirTables) {
    const AVAILABILITY_CASE cases[] = {
        {false, 1, 3, 1}, {true, 1, 3, 1}, {true, 10, 3, 0},                                     // P1, T1, T2
        {false, 5, 0, 1}, {false, 5, 20, 0}, {false, 5, 26, 1}, {false, 5, 46, 1}, {false, 5, 48, 0},  // P2
        {false, 24, 0, 0}, {false, 24, 27, 1}, {false, 86, 0, 0}, {false, 86, 24, 1},           // P3, P4
        {false, 60, 12, 1}, {false, 5, 12, 0}, {true, 60, 38, 0}, {false, 60, 38, 1},           // box-score sets
        {false, 74, 16, 0}, {false, 74, 12, 1}, {false, 76, 17, 1}, {true, 76, 17, 0},
        {false, 0, 40, 1}, {false, 113, 0, 0}, {false, 230, 20, 0}, {false, 245, 0, 0}, {false, -1, 0, 0},
        {false, 0, 53, 1}, {false, 149, 53, 1}, {false, 60, 53, 0}, {false, 147, 53, 0}, {false, 1, -1, 0},
        {false, 200, 5, 1}, {false, 200, 22, 1}, {false, 200, 23, 0}, {true, 200, 5, 1}, {true, 200, 22, 0},
        {false, 215, 3, 1}, {true, 224, 21, 1}, {true, 224, 23, 0}, {true, 224, 30, 1},
        {true, 147, 22, 0}, {false, 147, 22, 1},
        // Combinators: every component must be available in the same scope.
        {false, 157, 26, 1}, {false, 157, 20, 0}, {true, 157, 17, 1}, {true, 157, 48, 1}, {true, 157, 24, 0},
        {false, 124, 20, 0}, {false, 124, 14, 1}, {false, 123, 0, 1}, {false, 123, 52, 1},
        {false, 146, 3, 1}, {true, 146, 3, 1}, {false, 164, 20, 1}, {false, 191, 27, 1},
    };
    for (const AVAILABILITY_CASE& c : cases)
        EXPECT_EQ(Ask(c), c.Expected) << (c.Team ? "team" : "player") << " stat " << c.Stat << " scope " << c.Scope;
}

TEST(StatAvailability, SharedListsAnswerAlikeForEveryScope) {
    const STAT_ID pairs[][2] = {{115, 160}, {116, 163}, {118, 161}, {127, 136}, {130, 135},
                                {133, 175}, {152, 157}, {176, 177}, {181, 182}};
    for (const auto& pair : pairs)
        for (STAT_SCOPE scope = 0; scope <= STAT_SCOPE_LAST; ++scope) {
            EXPECT_EQ(Stat_IsPlayerStatAvailable(pair[0], scope), Stat_IsPlayerStatAvailable(pair[1], scope));
            EXPECT_EQ(Stat_IsTeamStatAvailable(pair[0], scope), Stat_IsTeamStatAvailable(pair[1], scope));
        }
}

TEST(StatAvailability, TeamScopes15And16AnswerByTheBindingAndScope24NeverAnswers) {
    SEASON_GAME* game = reinterpret_cast<SEASON_GAME*>(alignof(void*) * 16);
    const SEASON_TEAM_TOTALS* totals = reinterpret_cast<const SEASON_TEAM_TOTALS*>(alignof(void*) * 32);
    for (STAT_ID id : {0, 60, 113, 123, 230, 244}) {
        EXPECT_EQ(Stat_IsTeamStatAvailable(id, 15), 0) << id;
        EXPECT_EQ(Stat_IsTeamStatAvailable(id, 16), 0) << id;
    }
    Stat_BindBoxScore(game, nullptr, nullptr);
    Stat_BindTeamScope16Record(totals);
    for (STAT_ID id : {0, 60, 113, 123, 230, 244}) {
        EXPECT_EQ(Stat_IsTeamStatAvailable(id, 15), 1) << id;
        EXPECT_EQ(Stat_IsTeamStatAvailable(id, 16), 1) << id;
        EXPECT_EQ(Stat_IsTeamStatAvailable(id, 24), 0) << id;
    }
    Stat_BindBoxScore(nullptr, nullptr, nullptr);
    Stat_BindTeamScope16Record(nullptr);
}

TEST(StatAvailability, DirectorIdsResolveOnce) {
    GameState_SetCurrentStat(60);
    EXPECT_EQ(Stat_IsPlayerStatAvailable(239, 38), 1);
    EXPECT_EQ(Stat_IsTeamStatAvailable(239, 38), 0);
    GameState_SetCurrentStat(0);
    EXPECT_EQ(Stat_IsPlayerStatAvailable(240, 20), 1);  // an empty sort slot is the empty stat
    StatSort_SetStat(1, 239);
    EXPECT_EQ(Stat_IsPlayerStatAvailable(241, 20), 0);  // a slot naming 239 stays 239
    StatSort_SetStat(1, 0);
}

}  // namespace
