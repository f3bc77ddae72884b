#include "basketball/ai/world_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_feedback.h"
#include "basketball/ai/ai_injury_game.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/collision_registry.h"
#include "basketball/ai/floor_geometry.h"
#include "basketball/ai/layup_table.h"
#include "basketball/ai/population.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/gameflow/gameflow_record.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/situation_clock.h"
#include "basketball/specialevents/specialevent_hooks.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/ai_clock.h"
#include "common/ai/ai_report.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/coaching/coach_difficulty.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"

namespace {

// The generated league's default match: home team 25 against away team 10.
class GameWorldStart : public testing::Test {
protected:
    GameWorldStart() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        AiTrace_Clear();
    }
    ~GameWorldStart() override {
        AI_EndGameWorld();
        GameType_ResetFacts();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }

    void StartMode(int mode) {
        GameMode_SetSetupMode(mode);
        AI_StartGameWorld(0);
        ASSERT_NE(AI_GetGameWorld(), nullptr);
    }

    RosterImageBuilder builder_;
};

// Every actor of the four actor lists by kind: its id and its class group.
std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> ActorsByKind() {
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> kinds;
    for (int32_t list = 0; list < AI_LIST_COUNT; ++list) {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor; actor = AI_NextInList(actor)) {
            kinds[actor->kind].push_back({actor->actor_id, actor->group_index});
        }
    }
    for (auto& entry : kinds) std::sort(entry.second.begin(), entry.second.end());
    return kinds;
}

std::vector<int32_t> Ids(const std::vector<std::pair<int32_t, int32_t>>& actors) {
    std::vector<int32_t> ids;
    for (const auto& actor : actors) ids.push_back(actor.first);
    return ids;
}

std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

int32_t CountActors() {
    int32_t count = 0;
    for (int32_t list = 0; list < AI_LIST_COUNT; ++list) count += AI_CountLinks(AI_GetActorList(list));
    return count;
}

TEST_F(GameWorldStart, AFullGameSpawnsEveryClassWithConsecutiveIdsInSpawnOrder) {
    ASSERT_EQ(GameMode_GetHomeTeam()->TeamId, 25);
    ASSERT_EQ(GameMode_GetAwayTeam()->TeamId, 10);
    StartMode(0);
    auto kinds = ActorsByKind();
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> expected = {
        {AI_KIND_COURT_PLAYER, Range(0, 9)},     {AI_KIND_BENCH_PLAYER, Range(10, 25)},
        {AI_KIND_COACH, Range(26, 27)},          {AI_KIND_ASSISTANT_COACH, Range(28, 29)},
        {AI_KIND_OFFICIAL, Range(30, 32)},       {AI_KIND_CHEERLEADER, Range(33, 42)},
        {AI_KIND_MASCOT, Range(43, 43)},         {AI_KIND_CAMERAMAN, Range(44, 49)},
        {AI_KIND_MOPBOY, Range(50, 51)},         {AI_KIND_BALLBOY, Range(52, 53)},
        {AI_KIND_SIDEREP, Range(54, 54)},        {AI_KIND_ANNOUNCER, Range(55, 57)},
        {AI_KIND_CROWD_DUDE, Range(58, 77)},
    };
    for (const auto& [kind, ids] : expected) EXPECT_EQ(Ids(kinds[kind]), ids) << "kind " << kind;
    EXPECT_EQ(kinds.count(AI_KIND_EXTRA), 0u);
    EXPECT_EQ(CountActors(), 78);
    for (const auto& member : kinds[AI_KIND_CROWD_DUDE]) EXPECT_EQ(member.second, 1) << member.first;
    EXPECT_EQ(AI_GetFirstCrowdMember(0), nullptr);
}

TEST_F(GameWorldStart, PlayersBindToTheirTeamsAndRosterRecords) {
    StartMode(0);
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        ASSERT_NE(team, nullptr);
        EXPECT_EQ(team->opponent, AI_GetTeam(1 - side));
        EXPECT_EQ(team->starters, 5);
        EXPECT_EQ(team->head_coach, AI_GetCoach(side));
        TEAMDATA* roster = side == 0 ? GameMode_GetHomeTeam() : GameMode_GetAwayTeam();
        for (int32_t slot = 1; slot <= 5; ++slot) {
            AI_PLAYER* player = AiTeam_GetPlayerAtSlot(team, slot);
            ASSERT_NE(player, nullptr) << side << " slot " << slot;
            EXPECT_EQ(player->actor_id, side * 5 + slot - 1);
            EXPECT_EQ(player->roster_record, roster->Roster[slot - 1]);
            EXPECT_TRUE(player->state_flags & AIPLAYER_STATE_ON_COURT);
        }
    }
    // Bench: home 10-17 take home roster players 6-13, away 18-25 the away team's.
    for (int32_t i = 10; i < 26; ++i) {
        AI_PLAYER* player = AI_GetPoolPlayer(i);
        ASSERT_NE(player, nullptr);
        const int32_t side = i < 18 ? 0 : 1;
        TEAMDATA* roster = side == 0 ? GameMode_GetHomeTeam() : GameMode_GetAwayTeam();
        EXPECT_EQ(player->team, AI_GetTeam(side)) << i;
        EXPECT_EQ(player->roster_record, roster->Roster[5 + (i - 10) % 8]) << i;
        EXPECT_TRUE(player->state_flags & AIPLAYER_STATE_ON_BENCH) << i;
        // Mood indices run over the court list, then the bench.
        EXPECT_EQ(player->mood.team_index, 5 + (i - 10) % 8) << i;
    }
}

TEST_F(GameWorldStart, CourtPlayersClocksRunWithTheGameClockAndBenchPlayersWait) {
    StartMode(0);
    AI_PLAYER* court = AI_GetPoolPlayer(0);
    AI_PLAYER* bench = AI_GetPoolPlayer(10);
    ASSERT_TRUE(court && bench);
    EXPECT_TRUE(AI_IsActorClockRunning(court));
    EXPECT_FALSE(AI_IsActorClockRunning(bench));
    AiClock_AdvanceRoot(AI_GetGameClock(), 0.5f);
    EXPECT_NEAR(court->clock.time, 0.5, 1e-6);
    EXPECT_EQ(bench->clock.time, 0.0);
    // A substitution hands the running clock to the player who comes on.
    AI_PutPlayerOnBench(court, court->roster_record);
    AI_PutPlayerOnCourt(bench, bench->roster_record);
    AiClock_AdvanceRoot(AI_GetGameClock(), 0.25f);
    EXPECT_NEAR(court->clock.time, 0.5, 1e-6);
    EXPECT_NEAR(bench->clock.time, 0.25, 1e-6);
    AI_PutPlayerOnCourt(bench, bench->roster_record);
    EXPECT_TRUE(AI_IsActorClockRunning(bench)) << "resuming a running clock changes nothing";
}

TEST_F(GameWorldStart, ARestoredPlayerWhoseRoleDisagreesWithHisGroupTradesControllersWithThePartner) {
    StartMode(0);
    AI_TEAM* team = AI_GetTeam(0);
    AI_PLAYER* court = AiTeam_GetPlayerAtSlot(team, 2);
    AI_PLAYER* bench = AI_GetPoolPlayer(10);
    ASSERT_TRUE(court && bench);
    ASSERT_EQ(bench->group_index, AI_PLAYER_GROUP_BENCH_ACTIVE);
    CON_CONTROLLER* court_controller = court->controller;
    CON_CONTROLLER* bench_controller = bench->controller;
    const AI_SWAP_EVENT other_kind{2};
    const AI_SWAP_EVENT swap{1};

    // Restored roles crossed: the bench player is marked for the court and
    // the one among the court players for the bench.
    court->kind = AI_KIND_BENCH_PLAYER;
    bench->kind = AI_KIND_COURT_PLAYER;
    AI_SwapOnCourtAndBench(bench, &other_kind);
    EXPECT_EQ(bench->controller, bench_controller) << "only kind-1 events";
    AI_SwapOnCourtAndBench(bench, &swap);
    EXPECT_EQ(bench->controller, court_controller);
    EXPECT_EQ(court->controller, bench_controller);
    EXPECT_EQ(bench->kind, AI_KIND_COURT_PLAYER);
    EXPECT_EQ(bench->position_slot, 2) << "the court role takes the slot the partner held";
    EXPECT_EQ(team->slots[2], bench);
    EXPECT_EQ(court->kind, AI_KIND_BENCH_PLAYER);
    EXPECT_EQ(court->position_slot, 0);

    // The crossed pair put back to the start's roles.
    std::swap(bench->controller, court->controller);
    std::swap(bench->kind, court->kind);
    court->position_slot = 2;
    bench->position_slot = 0;
    team->slots[2] = court;

    // Without a partner the player takes the other role.
    AI_PLAYER* lone = AI_GetPoolPlayer(11);
    lone->kind = AI_KIND_COURT_PLAYER;
    AI_SwapOnCourtAndBench(lone, &swap);
    EXPECT_EQ(lone->kind, AI_KIND_BENCH_PLAYER);
    // A player whose role matches his group is left alone.
    AI_PLAYER* settled = AiTeam_GetPlayerAtSlot(team, 1);
    CON_CONTROLLER* settled_controller = settled->controller;
    AI_SwapOnCourtAndBench(settled, &swap);
    EXPECT_EQ(settled->kind, AI_KIND_COURT_PLAYER);
    EXPECT_EQ(settled->controller, settled_controller);
}

TEST_F(GameWorldStart, AssistantCoachesSplitBetweenTheSidesInTheirRecord) {
    StartMode(0);
    AI_ASSISTANT_COACH_DATA* data = AI_GetAssistantCoachData();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->first_home, nullptr);
    ASSERT_NE(data->first_away, nullptr);
    EXPECT_EQ(data->first_home->actor_id, 28);
    EXPECT_EQ(data->first_away->actor_id, 29);
    EXPECT_EQ(data->first_home->team, AI_GetTeam(0));
    EXPECT_EQ(data->first_away->team, AI_GetTeam(1));
    EXPECT_EQ(data->coaches[0], data->first_home);
    EXPECT_EQ(data->coaches[1], data->first_away);
    EXPECT_EQ(AI_GetHomeAssistantCoach(0), data->first_home);
    EXPECT_EQ(AI_GetHomeAssistantCoach(1), nullptr);
    AI_DeactivateActor(data->first_away);
    EXPECT_EQ(AI_GetAwayAssistantCoach(0), nullptr);
    EXPECT_EQ(AI_GetAwayAssistantCoach(1), data->first_away);
    AI_EndGameWorld();
    EXPECT_EQ(AI_GetAssistantCoachData(), nullptr);
}

TEST_F(GameWorldStart, TwentyBallsLinkDownFromTheGameBallWhichEveryActiveActorHolds) {
    StartMode(0);
    AI_BALL* game_ball = AI_GetGameBall();
    ASSERT_NE(game_ball, nullptr);
    EXPECT_EQ(AI_GetCreatedBallCount(), 20);
    int32_t expected_index = 19;
    for (AI_BALL* ball = game_ball; ball; ball = ball->next_ball) EXPECT_EQ(ball->ball_id, expected_index--);
    EXPECT_EQ(expected_index, -1);
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        EXPECT_EQ(actor->game_ball, game_ball) << actor->actor_id;
    }
}

TEST_F(GameWorldStart, MoreThanTwentyFiveBallsAreCutAndReported) {
    StartMode(0);
    AI_ResetReportCount();
    AI_InitBalls(30);
    EXPECT_EQ(AI_GetReportCount(), 1);
    EXPECT_EQ(AI_GetCreatedBallCount(), 25);
    EXPECT_EQ(AI_GetGameBall()->ball_id, 24);
    EXPECT_EQ(AI_GetTableBall(25), nullptr);
    AI_InitBalls(1);
    EXPECT_EQ(AI_GetGameBall()->ball_id, 0);
    EXPECT_EQ(AI_GetGameBall()->next_ball, nullptr);
}

TEST_F(GameWorldStart, TheEndLeavesNoTeamActorBallOrObject) {
    const int32_t objects_before = AI_CountObjects();
    StartMode(0);
    AI_EndGameWorld();
    EXPECT_EQ(AI_GetGameWorld(), nullptr);
    EXPECT_EQ(AI_GetTeam(0), nullptr);
    EXPECT_EQ(AI_GetTeam(1), nullptr);
    EXPECT_EQ(AI_GetPlayerPoolCount(), 0);
    EXPECT_EQ(AI_GetGameBall(), nullptr);
    EXPECT_EQ(AI_GetCreatedBallCount(), 0);
    EXPECT_EQ(CountActors(), 0);
    for (int32_t kind = AI_KIND_COACH; kind <= AI_KIND_CROWD_DUDE; ++kind) {
        for (int32_t group = 0; group < AI_LIST_COUNT; ++group) EXPECT_EQ(AI_CountOfKind(kind, group), 0) << kind;
    }
    for (int32_t group = 0; group < AI_LIST_COUNT; ++group) {
        EXPECT_EQ(AI_CountLinks(&AI_GetPlayerGroups()[group]), 0);
        EXPECT_EQ(AI_CountLinks(&AI_GetOfficialGroups()[group]), 0);
    }
    EXPECT_EQ(AI_CountObjects(), objects_before);
}

TEST_F(GameWorldStart, WithoutALayupTableTheWorldStartsAndHasNone) {
    StartMode(0);
    EXPECT_EQ(LayupTable_Get(), nullptr);
    EXPECT_GT(CountActors(), 0);
}

TEST_F(GameWorldStart, PracticeHasFiveASideAndFiveBallsWithoutBenchOrStaff) {
    StartMode(4);
    auto kinds = ActorsByKind();
    EXPECT_EQ(Ids(kinds[AI_KIND_COURT_PLAYER]), Range(0, 9));
    for (int32_t kind : {AI_KIND_BENCH_PLAYER, AI_KIND_COACH, AI_KIND_ASSISTANT_COACH, AI_KIND_OFFICIAL,
                         AI_KIND_CHEERLEADER, AI_KIND_MASCOT, AI_KIND_CAMERAMAN, AI_KIND_SIDEREP}) {
        EXPECT_EQ(kinds.count(kind), 0u) << kind;
    }
    EXPECT_EQ(Ids(kinds[AI_KIND_CROWD_DUDE]), Range(10, 29));
    EXPECT_EQ(AI_GetCreatedBallCount(), 5);
    EXPECT_EQ(AI_GetGameBall()->ball_id, 4);
}

TEST_F(GameWorldStart, TheDunkContestHasNoCoachesAssistantsOrOfficials) {
    GameType_SetFacts({5, true, false, 6});
    StartMode(0);
    auto kinds = ActorsByKind();
    for (int32_t kind : {AI_KIND_COACH, AI_KIND_ASSISTANT_COACH, AI_KIND_OFFICIAL}) {
        EXPECT_EQ(kinds.count(kind), 0u) << kind;
    }
    // The chain goes on from where the players ended.
    EXPECT_EQ(Ids(kinds[AI_KIND_CHEERLEADER]), Range(26, 35));
}

TEST_F(GameWorldStart, AnArenaWithoutAMascotGetsNone) {
    STADIUMDATA* arena = Team_GetArena(GameMode_GetHomeTeam());
    ASSERT_NE(arena, nullptr);
    GameMode_SetArena(arena);
    arena->Bytes002[0] = 0;
    StartMode(0);
    auto kinds = ActorsByKind();
    EXPECT_EQ(kinds.count(AI_KIND_MASCOT), 0u);
    EXPECT_EQ(Ids(kinds[AI_KIND_CAMERAMAN]), Range(43, 48));
}

TEST_F(GameWorldStart, EachStartReseedsTheAiGeneratorFromTheEnginesGenerator) {
    KZRandom_Seed(99u);
    StartMode(0);
    const uint64_t first = KZRandom_Next(AI_GetRandom());
    AI_EndGameWorld();
    KZRandom_Seed(99u);
    AI_StartGameWorld(0);
    EXPECT_EQ(KZRandom_Next(AI_GetRandom()), first);
}

// Spawners outside a world start.
class Spawners : public GameWorldStart {};

TEST_F(Spawners, ExtrasStopAtThePoolsThirtyTwo) {
    StartMode(0);
    AI_ResetReportCount();
    EXPECT_EQ(AI_CreateExtraPool(40, 100, AI_GetGameWorld(), nullptr), 132);
    EXPECT_EQ(AI_GetExtraCount(), 32);
    EXPECT_EQ(AI_GetExtra(31)->actor_id, 131);
    EXPECT_EQ(AI_GetReportCount(), 1);
}

TEST_F(Spawners, ACountOfZeroReturnsTheIdItWasGiven) {
    StartMode(0);
    AI_WORLD_FULL* world = AI_GetGameWorld();
    using SPAWNER = int32_t (*)(int32_t, int32_t, AI_WORLD_FULL*);
    for (SPAWNER spawn : {AI_SpawnCheerleaders, AI_SpawnCameramen, AI_SpawnMopBoys, AI_SpawnBallBoys, AI_SpawnSideRep,
                          AI_SpawnAnnouncers, AI_SpawnCrowdMembers, AI_SpawnBenchPlayers}) {
        EXPECT_EQ(spawn(0, 321, world), 321);
    }
    EXPECT_EQ(AI_CreatePlayers(0, 7, world), 7);
    EXPECT_EQ(AI_GetPlayerPoolCount(), 0);
}

TEST_F(Spawners, BallBoysAreSmallerAndCameramenDoNotCollide) {
    StartMode(0);
    AI_QBL_ACTOR* boy = AI_GetFirstOfKind(AI_KIND_BALLBOY, 0);
    ASSERT_NE(boy, nullptr);
    EXPECT_FLOAT_EQ(boy->body[COL_BODY_HEIGHT], 0.9f);
    // No arena scene layout gives the cameramen a spot: they wait off the court.
    AI_QBL_ACTOR* cameraman = AI_GetFirstOfKind(AI_KIND_CAMERAMAN, 1);
    ASSERT_NE(cameraman, nullptr);
    ASSERT_NE(cameraman->collision, nullptr);
    EXPECT_FALSE(cameraman->collision->flags & COL_FLAG_COLLIDABLE);
}

TEST(PlayerReseat, FiveHeightsTakeSlotsOneToFiveShortestFirst) {
    // Heights 190, 200, 185, 210 and 200; the two 200 cm players are told
    // apart by position: the guard (position 0) before the centre (4).
    float heights[5] = {190, 200, 185, 210, 200};
    const int positions[5] = {1, 4, 2, 4, 0};
    PLAYERDATA records[5]{};
    AI_CreateTeams();
    AI_TEAM* team = AI_GetTeam(0);
    std::vector<AI_PLAYER*> players;
    for (int32_t i = 0; i < 5; ++i) {
        records[i].BodyValues = &heights[i];
        Player_SetPosition(&records[i], positions[i]);
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        AI_PLAYER* player = new AI_PLAYER(nullptr);
        player->roster_record = &records[i];
        player->SetTeam(team);
        players.push_back(player);
    }
    AI_ReseatLineupByHeight(team);
    const int32_t expected_slot[5] = {2, 4, 1, 5, 3};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(players[i]->position_slot, expected_slot[i]) << heights[i];
        EXPECT_EQ(AiTeam_GetPlayerAtSlot(team, expected_slot[i]), players[i]);
        EXPECT_EQ(players[i]->roster_record, &records[i]);
    }
    for (AI_PLAYER* player : players) delete player;
    AI_DestroyTeams();
}

}  // namespace

namespace {

TEST_F(GameWorldStart, TheStartResetsTheGameRecordsItOwnsAndTheEndLetsThemGo) {
    StartMode(0);
    // The injury record and the bench boxes of the collision registry exist
    // for the game.
    EXPECT_NE(AI_GetInjuryGameData(), nullptr);
    COLLISION_PRIMITIVE_QUERY query;
    EXPECT_TRUE(Col_FirstCollisionPrimitive(&query, COL_QUERY_DYNAMIC_BOXES));
    AI_EndGameWorld();
    EXPECT_EQ(AI_GetInjuryGameData(), nullptr);
    EXPECT_FALSE(Col_FirstCollisionPrimitive(&query, COL_QUERY_DYNAMIC_BOXES));
}

// The traced rows among the names, in trace order.
std::vector<std::string> TracedAmong(const std::vector<std::string>& names) {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const std::string name = AiTrace_GetEntry(i)->name;
        if (std::find(names.begin(), names.end(), name) != names.end()) rows.push_back(name);
    }
    return rows;
}

TEST_F(GameWorldStart, TheSubsystemsResetInOrderAtTheStartAndLetGoAtTheEnd) {
    const std::vector<std::string> start = {
        "ActionSupport_ResetPositions", "TeamAi_ResetDefense", "ActionSupport_ResetActorMoveData",
        "Bhv_FindBehaviourResources", "Coach_InitPlayerRoles", "GameType_SaveStartState", "AI_ResetPlayCalls",
        "Badge_InitCourtPlayers"};
    const std::vector<std::string> end = {"AccoladeTracker_Destroy", "TeamAi_ReleaseClocks", "Mvs_EndGame",
                                          "AI_DestroyInputFeedbackData"};
    AiTrace_Clear();
    StartMode(0);
    EXPECT_EQ(TracedAmong(start), start);
    AiTrace_Clear();
    AI_EndGameWorld();
    EXPECT_EQ(TracedAmong(end), end);
    AiTrace_Clear();
}

int g_world_end_hook_runs = 0;
void WorldStartTestEndHook() { ++g_world_end_hook_runs; }

TEST_F(GameWorldStart, TheStartResetsTheGameFlowUsersSituationClockAndCoachingAndTheEndLetsThemGo) {
    GameFlow_MarkGameRecordPending();
    Coach_SetDifficulty(0.9f);
    Con_SetFeedbackEnabled(0);
    StartMode(0);
    EXPECT_EQ(GameFlow_GetRecord()->state, GAMEFLOW_RECORD_NONE) << "a record left from before is not carried in";
    EXPECT_EQ(Coach_GetDifficulty(), COACH_DEFAULT_DIFFICULTY);
    EXPECT_EQ(Con_IsFeedbackEnabled(), 1);
    ASSERT_NE(CallForPass_Get(), nullptr);
    AI_CLOCK* situation = Situation_GetClock();
    EXPECT_EQ(situation->parent, AI_GetGameClock());
    EXPECT_FALSE(AiClock_IsRunning(situation)) << "the situation clock waits paused";
    EXPECT_EQ(GameFlow_GetState()->offense, AI_GetTeam(0));
    ASSERT_NE(Col_GetCatchSphereTemplate(), nullptr) << "the collision start builds the catching template";
    EXPECT_FLOAT_EQ(Col_GetSidelineBand()->minimum, -60.96f) << "no marker groups without a scene";
    EXPECT_FLOAT_EQ(Col_GetSidelineBand()->maximum, 60.96f);

    g_world_end_hook_runs = 0;
    ASSERT_TRUE(GameFlow_RegisterEndHook(WorldStartTestEndHook));
    GameFlow_MarkGameRecordPending();
    GameFlow_StartPendingGameRecord();
    GameFlow_FinishGameRecord();
    const int32_t ended = GameFlow_GetRecord()->ended_count;
    Coach_SetDifficulty(0.2f);
    AI_EndGameWorld();
    EXPECT_EQ(g_world_end_hook_runs, 1);
    EXPECT_EQ(GameFlow_GetRecord()->state, GAMEFLOW_RECORD_NONE);
    EXPECT_EQ(GameFlow_GetRecord()->ended_count, ended + 1);
    EXPECT_EQ(CallForPass_Get(), nullptr);
    EXPECT_EQ(situation->flags & AICLOCK_FLAG_IN_USE, 0u) << "out of the clock tree";
    EXPECT_EQ(Coach_GetDifficulty(), COACH_DEFAULT_DIFFICULTY);
}

TEST_F(GameWorldStart, TheSpecialEventHooksRunInTheStartsAndTheEndsOrder) {
    SpecialEvents_ClearCallLog();
    StartMode(0);
    AI_EndGameWorld();
    std::vector<std::string> hooks;
    for (const std::string& call : SpecialEvents_GetCallLog()) {
        if (call != "SpecialEvent_PrepareArena") hooks.push_back(call);
    }
    const std::vector<std::string> expected = {
        // The behaviour system's start tells the special events of the new world.
        "Signature_ResetState",   "SpecialEvent_DispatchEvent", "SpecialEvent_StartContest", "CareerStretch_StartGame",
        "Tutorial_CreateVisualCues", "Tutorial_DestroyVisualCues", "CareerStretch_EndGame",
        "SpecialEvent_EndContest", "CareerStretch_FreeBuffers"};
    EXPECT_EQ(hooks, expected);
    SpecialEvents_ClearCallLog();
}

}  // namespace
