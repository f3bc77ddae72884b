#include "basketball/ai/game_start.h"
#include "basketball/ai/defense_help_graph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basketball/ai/ai_snapshot_stream.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/population.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"
#include "qbl/roster/roster_testing.h"
#include "qbl/roster/teamroster.h"

namespace {

// Ten court players (even ids home, odd away) bound to two game rosters of
// twelve players each; the first five of each roster are the starters.
class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameFlow_ResetFacts();
        GameType_ResetFacts();
        for (int32_t side = 0; side < 2; ++side) {
            teams_[side] = BlankRecord<TEAMDATA>();
            for (int32_t i = 0; i < 12; ++i) {
                PLAYERDATA& record = records_[side][i];
                record = BlankPlayer();
                record.PlayerId = static_cast<uint16_t>(side * 100 + i);
                teams_[side].Roster[i] = &record;
            }
            teams_[side].RosterCount = 12;
            AI_GetTeam(side)->roster_team = &teams_[side];
            AI_GetTeam(side)->opponent = AI_GetTeam(1 - side);
        }
        for (int32_t i = 0; i < 10; ++i) {
            AI_PLAYER* player = scene_.players[i];
            player->position_slot = i / 2 + 1;
            player->team->slots[player->position_slot] = player;
        }
        // The home side has the ball: restarts read the offense's direction.
        GameFlow_GetState()->offense = AI_GetTeam(0);
        GameFlow_GetState()->defense = AI_GetTeam(1);
    }
    void TearDown() override {
        GameFlow_GetState()->offense = nullptr;
        GameFlow_GetState()->defense = nullptr;
        // The matchup records outlive the scene's players.
        for (int32_t side = 0; side < 2; ++side) *AiTeam_GetAiRecord(AI_GetTeam(side)) = AI_TEAM_AI_RECORD{};
        GameFlow_ResetFacts();
        GameType_ResetFacts();
    }
    AI_PLAYER* Player(int32_t index) { return scene_.players[index]; }
    static std::vector<std::string> TraceNames() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i) names.emplace_back(AiTrace_GetEntry(i)->name);
        return names;
    }

    AI_TEST_SCENE scene_{10};
    TEAMDATA teams_[2];
    PLAYERDATA records_[2][12];
};

TEST(GameStartValuesTest, FatigueTimeScaleFollowsTheQuarterLength) {
    const struct {
        float quarter;
        float scale;
    } cases[] = {{360, 1.0f}, {540, 0.75f}, {720, 0.5f}, {300, 1.0f}, {900, 0.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(AI_ComputeFatigueTimeScale(c.quarter), c.scale) << c.quarter;
}

TEST(GameStartValuesTest, RotationValueBeforeItsRandomTerm) {
    // Minutes 0 and 48 give 0.6 and 0.9 before the slot term; slots below 7
    // add 0.07 and slot 12 takes 0.3; nothing clamps after the slot term.
    EXPECT_NEAR(AI_GetBaseRotationValue(0, 0), 0.6f + 0.07f, 1e-6f);
    EXPECT_NEAR(AI_GetBaseRotationValue(48, -1), 0.9f + 0.07f, 1e-6f);
    EXPECT_NEAR(AI_GetBaseRotationValue(48, 12), 0.9f - 0.3f, 1e-6f);
    EXPECT_NEAR(AI_GetBaseRotationValue(0, 19), 0.6f - 0.65f, 1e-6f);
    EXPECT_NEAR(AI_GetBaseRotationValue(48, 6), 0.97f, 1e-6f);
    EXPECT_NEAR(AI_GetBaseRotationValue(48, 7), 0.85f, 1e-6f);
}

TEST_F(GameStartTest, BindingGivesEveryActorTheNextRosterPlayer) {
    Player_SetMinutesPerGame(&records_[0][0], 48);
    GameFlow_SetFacts({1, 720.0f, 720.0f, 1, {0, 0}, 1.0f / 60.0f});
    AI_BindRosters();
    // Court actors first, in list order, each with the next roster player.
    int32_t index = 0;
    for (AI_PLAYER* p = AI_GetTeam(0)->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate, ++index) {
        EXPECT_EQ(p->roster_record, &records_[0][index]);
        EXPECT_EQ(records_[0][index].Actor, p);
        EXPECT_TRUE(p->state_flags & AIPLAYER_STATE_ON_COURT);
    }
    EXPECT_EQ(index, 5);
    // Players beyond the last actor are not bound.
    EXPECT_EQ(records_[0][5].Actor, nullptr);
    EXPECT_FLOAT_EQ(AI_GetFatigueTimeScale(), 0.5f);
    AI_PLAYER* first = AI_GetTeam(0)->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE];
    EXPECT_FLOAT_EQ(first->rotation_timer, 720.0f * 4.0f);
    EXPECT_NEAR(first->rotation_value, 0.97f, 0.1f + 1e-5f);
    AI_PLAYER* second = first->next_teammate;
    EXPECT_FLOAT_EQ(second->rotation_timer, 0.0f);
    EXPECT_NEAR(second->rotation_value, 0.67f, 0.1f + 1e-5f);
}

TEST_F(GameStartTest, BindingAPlayerWhoHasAnotherActorSwapsTheActors) {
    AI_BindPlayerRecord(&records_[0][0], Player(0));
    AI_BindPlayerRecord(&records_[0][1], Player(2));
    AI_BindPlayerRecord(&records_[0][0], Player(2));
    EXPECT_EQ(Player(2)->roster_record, &records_[0][0]);
    EXPECT_EQ(Player(0)->roster_record, &records_[0][1]);
    EXPECT_EQ(records_[0][1].Actor, Player(0));
    EXPECT_EQ(records_[0][0].Actor, Player(2));
}

TEST_F(GameStartTest, CacheCursorWrapsAfterTheLastActor) {
    AI_BindRosters();
    int32_t table = 0;
    while (table < AI_ACTOR_TABLE_SIZE && AI_GetActorTableEntry(table)) ++table;
    ASSERT_EQ(table, 10);
    AI_PLAYER* cursor_player = AI_GetActorTableEntry(0);
    cursor_player->attribute_cache[3] = 0.5f;
    AI_CycleAttributeCache();
    EXPECT_EQ(cursor_player->attribute_cache[3], -1.0f);
    for (int32_t i = 1; i < table; ++i) {
        EXPECT_EQ(AI_GetAttributeCacheCursor(), i);
        AI_CycleAttributeCache();
    }
    EXPECT_EQ(AI_GetAttributeCacheCursor(), 0);
}

TEST_F(GameStartTest, RuleTenPairsEveryoneWithTheSameSlot) {
    GameType_SetRuleFlag(10, 1);
    // Slots shuffled on the away side: the slot, not the list, decides.
    Player(1)->position_slot = 3;
    Player(5)->position_slot = 1;
    AI_GetTeam(1)->slots[3] = Player(1);
    AI_GetTeam(1)->slots[1] = Player(5);
    Team_SetDefaultMatchups(AI_GetTeam(0));
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(AI_GetTeam(0));
    EXPECT_EQ(record->default_matchup[0], Player(5));
    EXPECT_EQ(record->default_matchup[2], Player(1));
    EXPECT_EQ(record->default_matchup[1], Player(3));
}

TEST_F(GameStartTest, TeamWithoutOpponentHasNoDefaultMatchups) {
    AI_GetTeam(0)->opponent = nullptr;
    Team_SetDefaultMatchups(AI_GetTeam(0));
    for (AI_ACTOR* matchup : AiTeam_GetAiRecord(AI_GetTeam(0))->default_matchup) EXPECT_EQ(matchup, nullptr);
}

TEST_F(GameStartTest, DefenceResetRunsEveryStateOnceAndCopiesTheMatchups) {
    AiTrace_Clear();
    const int32_t failures = DefenseHelp_GetLoadFailureCount();
    Team_ResetDefenceForGame();
    // The help graph is loaded first: it is held, or one more failure counts.
    EXPECT_TRUE(DefenseHelp_GetGraph() != nullptr || DefenseHelp_GetLoadFailureCount() == failures + 1);
    const std::vector<std::string> names = TraceNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "DefenseHelp_LoadGraph");
    int32_t entered = 0;
    int32_t rhythm_clears = 0;
    float last_state = -1.0f;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (std::string(entry->name) == "TeamAi_EnterStateForReset") {
            EXPECT_EQ(entry->first, last_state + 1.0f);  // table order
            last_state = entry->first;
            ++entered;
        }
        if (std::string(entry->name) == "Rhythm_ClearTeamValue") ++rhythm_clears;
    }
    EXPECT_EQ(entered, 23);
    // States 12, 13, 15 and 16 keep the team's saved rhythm value.
    EXPECT_EQ(rhythm_clears, 4);
    for (int32_t side = 0; side < 2; ++side) {
        const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(AI_GetTeam(side));
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_NE(record->default_matchup[i], nullptr);
            EXPECT_EQ(record->current_matchup[i], record->default_matchup[i]);
        }
    }
}

TEST_F(GameStartTest, OpeningPossessionLeavesTheInboundState) {
    GameType_StartNormalGame();
    Game_ClearOpeningPending();
    Game_SetUpOpeningPossession();
    EXPECT_EQ(GameType_GetGameState(), 8);
    EXPECT_TRUE(Game_IsOpeningPending());
    // The centre spot is not deep: the flag stays and the timer is set.
    EXPECT_EQ(GameFlow_GetState()->game_opening, 1);
    Game_ClearOpeningPending();
    GameType_DestroyCurrent();
}

TEST_F(GameStartTest, SnapshotWriteThenReadChangesNoSlotOrList) {
    AI_BindRosters();
    struct SEEN {
        int32_t slot;
        int32_t group;
        PLAYERDATA* record;
        float rotation;
    };
    std::vector<SEEN> before;
    for (AI_PLAYER* p : scene_.players) before.push_back({p->position_slot, p->group_index, p->roster_record, p->rotation_value});
    AI_SNAPSHOT_STREAM stream(AI_SNAPSHOT_STREAM::WRITE);
    Actors_WriteSnapshot(&stream);
    EXPECT_GT(stream.Size(), 0u);
    // Disturb what the snapshot holds, then read it back.
    for (AI_PLAYER* p : scene_.players) p->rotation_value = -5.0f;
    stream.Rewind(AI_SNAPSHOT_STREAM::READ);
    Actors_WriteSnapshot(&stream);
    EXPECT_FALSE(stream.Failed());
    EXPECT_EQ(stream.Position(), stream.Size());
    for (size_t i = 0; i < scene_.players.size(); ++i) {
        AI_PLAYER* p = scene_.players[i];
        EXPECT_EQ(p->position_slot, before[i].slot) << i;
        EXPECT_EQ(p->group_index, before[i].group) << i;
        EXPECT_EQ(p->roster_record, before[i].record) << i;
        EXPECT_EQ(p->rotation_value, before[i].rotation) << i;
    }
}

TEST_F(GameStartTest, TruncatedSnapshotChangesNothing) {
    AI_BindRosters();
    AI_SNAPSHOT_STREAM stream(AI_SNAPSHOT_STREAM::READ);
    const float kept = Player(0)->rotation_value;
    Actor_WriteSnapshot(Player(0), &stream);
    EXPECT_TRUE(stream.Failed());
    EXPECT_EQ(Player(0)->rotation_value, kept);
    EXPECT_EQ(Player(0)->position_slot, 1);
}

}  // namespace
