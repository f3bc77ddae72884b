// A whole normal game path without moving actors: the game type in its
// storage, the game-flow state, slot ids to players, a made three through
// the box score and the history, the inbound after the basket and the end
// of the first period.
#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_gameevents.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/gameflow/gameflow_events.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/presentation/gamestats.h"
#include "basketball/presentation/shotrecorders.h"
#include "basketball/presentation/presentationstats.h"
#include "common/conversation/gamestate.h"
#include "common/history/history.h"
#include "common/history/historysearch.h"
#include "common/newmenus/ingame/playerslotid.h"
#include "common/stat/statquery.h"
#include "common/stat/statreaders.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int32_t kPointsStat = 60;
constexpr int32_t kMadeBasketHistoryType = 3;

class QUARTER_COUNTER : public AI_GAME_FLOW_EVENT_SUBSCRIBER {
public:
    void QuarterStarted(int32_t period) override { started.push_back(period); }
    void QuarterEnded(int32_t period) override { ended.push_back(period); }
    std::vector<int32_t> started, ended;
};

// The test world with roster teams behind the AI teams, box-score blocks
// for every player and both teams, and a running history.
class NormalGameEndToEnd : public testing::Test, protected GAMEFLOW_TEST_WORLD {
protected:
    NormalGameEndToEnd() {
        GameStats_ResetStandIn();
        GameStats_ResetBoxScore();
        GameFlow_ResetShots();
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 5; ++i) {
                roster_[side][i].Actor = players[side][i];
                players[side][i]->roster_record = &roster_[side][i];
                teams_[side].Roster[i] = &roster_[side][i];
                GameStats_AddSidePlayer(side, players[side][i]);
                GameStats_SetPeriodStats(players[side][i], &lines_[side][i]);
            }
            teams_[side].RosterCount = 5;
            GameStats_SetTeamBlock(side, &team_blocks_[side]);
        }
        Game_SetTeams(&teams_[0], &teams_[1]);
        Game_SetActive(true);
        History_DeinitModule(true);
        History_SetTime(0.0f);
        History_StartGame();
        world->GetGameFlowEventManager()->Subscribe(&quarters_);
        // The game's stat readers, as the start-up installs them.
        PresentationStats_InstallReaders();
    }
    ~NormalGameEndToEnd() override {
        Stat_SetGameReaders(nullptr);
        History_DeinitModule(true);
        Game_SetActive(false);
        Game_SetTeams(nullptr, nullptr);
        for (auto& side : players) {
            for (AI_PLAYER* player : side) player->roster_record = nullptr;
        }
        GameStats_ResetBoxScore();
        GameStats_ResetStandIn();
        GameFlow_ResetShots();
    }

    TEAMDATA teams_[2]{};
    PLAYERDATA roster_[2][5]{};
    GAME_PLAYER_STAT_BLOCK lines_[2][5]{};
    GAME_TEAM_STAT_BLOCK team_blocks_[2]{};
    QUARTER_COUNTER quarters_;
};

TEST_F(NormalGameEndToEnd, AMadeThreeReachesTheBoxScoreTheHistoryAndTheInboundThenThePeriodEnds) {
    // A normal game in the storage, reset with its clocks, records and rules.
    ASSERT_NE(GameType_GetCurrent(), nullptr);
    EXPECT_EQ(GameType_GetCurrent()->GetKind(), GAMETYPE_KIND_COURT_GAME);
    EXPECT_EQ(State().current_period, 1);
    EXPECT_DOUBLE_EQ(State().period_clock.time, 720.0);
    EXPECT_EQ(AI_GetTeam(0)->game_record->attack_direction, -1);
    EXPECT_EQ(GameRules_GetLongShotValue(), 3);

    // The first history event opened play 0.
    ASSERT_GT(History_GetEventCount(), 0);
    EXPECT_EQ(History_GetEventAt(History_GetFirstIndex())->type, HISTORY_EVENT_PLAY_MARKER);
    EXPECT_EQ(History_GetCurrentPlayIndex(), 0);

    // The home slot id resolves to the player whose actor shoots.
    PLAYERDATA* scorer_record = Game_GetTeamPlayerBySlotId(0x00000003u);
    ASSERT_EQ(scorer_record, &roster_[0][3]);
    AI_PLAYER* scorer = players[0][3];
    ASSERT_EQ(scorer_record->Actor, scorer);

    // Live play in period 1; the shot leaves the hand beyond the arc.
    GameType_SetGameState(GAME_STATE_LIVE);
    State().period_clock.time = 300.0;
    GameFlow_SetFacts({1, 720.0f, 300.0f, -1, {0, 0}, 1.0f / 60.0f});
    AI_WarpActorTo(scorer, 0.0f, 0.0f);
    ball.flags = 0;
    GameFlow_OnShotReleased(scorer, &ball);
    ASSERT_NE(ball.flags & 0x20u, 0u) << "a shot released in live play with time left counts";
    ASSERT_NE(ball.flags & 0x40u, 0u);
    GAME_SHOT_RECORD shot{};
    shot.shooter = scorer;
    shot.ball = &ball;
    GameStats_RecordMadeShot(scorer, &shot);

    for (int line : {0, 1}) {
        EXPECT_EQ(lines_[0][3].scoring[line].points, 3) << line;
        EXPECT_EQ(lines_[0][3].scoring[line].threes_made, 1) << line;
    }
    EXPECT_FLOAT_EQ(GameStats_GetPlayerPeriodStat(scorer, kPointsStat, 1), 3.0f);
    EXPECT_EQ(GameStats_GetHomeScore(), 3);
    EXPECT_FLOAT_EQ(Stat_GetPlayerStat(scorer_record, kPointsStat, 0, 0), 3.0f);
    EXPECT_NE(History_FindLastEventOfType(kMadeBasketHistoryType), nullptr);

    // The basket hands the ball to the away team, 105 cm behind the end line.
    ball.flags |= 0x20u;
    ball.body.position = {40.0f, 300.0f, -1000.0f, 1.0f};
    GameFlow_OnBasketScored(scorer, &ball, -1);
    EXPECT_EQ(State().restart_team, AI_GetTeam(1));
    EXPECT_FLOAT_EQ(State().restart_spot.z, -(CourtGeometry_Get()->HalfLength + 105.0f));
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NEW_POSSESSION);

    // The clock running out ends period 1 once; the break leads into period 2.
    GameType_SetGameState(GAME_STATE_LIVE);
    State().period_clock.time = 0.05;
    AiClock_Resume(&State().period_clock);
    for (int frame = 0; frame < 10; ++frame) {
        Advance(1.0f / 60.0f);
        GameType_CallUpdate();
    }
    EXPECT_EQ(quarters_.ended, std::vector<int32_t>{1});
    EXPECT_EQ(quarters_.started, std::vector<int32_t>{2});
    EXPECT_EQ(State().current_period, 2);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NEW_POSSESSION);
}

}  // namespace
