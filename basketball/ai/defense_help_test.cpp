// The help graph's records and the help-and-rotate planner over a small
// graph written in the test, in a world of ten players (team 1 defends).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_contact_services.h"
#include "basketball/ai/mvs_motion_writer.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_report.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

uint64_t IndexFlag(int32_t index) { return index <= 0 ? 0u : 0x10u << (index - 1); }

MVS_MOTION_SOURCE_CANDIDATE HelpNode(int32_t help_index, float weight, uint64_t flags = 0) {
    MVS_MOTION_SOURCE_CANDIDATE c;
    c.kind = DEFENSE_HELP_NODE_KIND;
    c.value = static_cast<uint32_t>(help_index);
    c.floatValue = weight;
    c.flags = flags;
    return c;
}

MVS_MOTION_SOURCE_CANDIDATE RotateNode(int32_t target, int32_t first, int32_t second) {
    MVS_MOTION_SOURCE_CANDIDATE c;
    c.kind = DEFENSE_ROTATE_NODE_KIND;
    c.value = static_cast<uint32_t>(first);
    c.angle = second;
    c.flags = IndexFlag(target);
    return c;
}

// One start entry per ball index 1..9 for every kind: a help node per other
// index (weight 1) and, per target index, a rotate node taking the next
// index and one with nobody.
MVS_MOTION_SOURCE FullGraphSource() {
    MVS_MOTION_SOURCE source;
    std::vector<MVS_MOTION_SOURCE_NODE> entries;
    for (int32_t ball = 1; ball <= 9; ++ball) {
        MVS_MOTION_SOURCE_NODE entry;
        entry.flags = 1u << ball;
        for (int32_t h = 1; h <= 9; ++h) {
            if (h == ball) continue;
            entry.trees[DEFENSE_HELP_TREE].push_back(HelpNode(h, 1.0f, IndexFlag(ball)));
            entry.trees[DEFENSE_ROTATE_TREE].push_back(RotateNode(h, h % 9 + 1, 0));
            entry.trees[DEFENSE_ROTATE_TREE].push_back(RotateNode(h, 0, 0));
        }
        entries.push_back(entry);
    }
    source.nodeLists.push_back(entries);
    for (int32_t kind = 0; kind < DEFENSE_HELP_KINDS; ++kind) source.models.push_back({1ull << kind, 0});
    return source;
}

// A written graph, checked and relocated as the loader does.
class WrittenGraph {
public:
    explicit WrittenGraph(const MVS_MOTION_SOURCE& source) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(MvsMotionWriter_Write(source, &bytes, &error)) << error;
        memory_.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (bytes.size() + 15) / 16 * 16)));
        std::memcpy(memory_.get(), bytes.data(), bytes.size());
        const char* reason = nullptr;
        valid = Mvs_Motion_ValidateResource(memory_.get(), bytes.size(), &reason);
        EXPECT_TRUE(valid) << reason;
        if (valid) Mvs_Motion_RelocateResource(Header());
    }
    ~WrittenGraph() {
        if (DefenseHelp_GetGraph() && DefenseHelp_GetGraph()->resource == Header()) DefenseHelp_ReleaseGraph();
    }
    WrittenGraph(const WrittenGraph&) = delete;
    WrittenGraph& operator=(const WrittenGraph&) = delete;
    MVS_MOTION_HEADER* Header() { return reinterpret_cast<MVS_MOTION_HEADER*>(memory_.get()); }
    const MVS_MOTION_CANDIDATE* Candidate(int32_t i) {
        return reinterpret_cast<const MVS_MOTION_CANDIDATE*>(static_cast<uintptr_t>(Header()->candidates)) + i;
    }
    // The first candidate of a kind with the given value.
    const MVS_MOTION_CANDIDATE* Find(uint16_t kind, uint32_t value) {
        for (int32_t i = 0; i < Header()->candidateCount; ++i)
            if (Candidate(i)->kind == kind && Mvs_Candidate_Value(Candidate(i)) == value) return Candidate(i);
        return nullptr;
    }
    bool valid = false;

private:
    std::unique_ptr<uint8_t, decltype(&std::free)> memory_{nullptr, &std::free};
};

class DefenseHelpTest : public ::testing::Test {
protected:
    DefenseHelpTest() {
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        DefenseHelp_ResetAll();
        ActorMessage_ClearPosted();
        Def_SetPressureLevelForTesting(1);
    }
    ~DefenseHelpTest() override {
        DefenseHelp_ReleaseGraph();
        DefenseHelp_ResetAll();
        ActorMessage_ClearPosted();
        Def_SetPressureLevelForTesting(0);
        for (AI_PLAYER* p : world.scene.players) AI_SetAssignedActor(p, nullptr);
        GameType_DestroyCurrent();
    }

    // Defender n stands at help index `index` on his own spot.
    void Spot(int32_t n, int32_t index, float x, float z) {
        world.Place(world.Defender(n), x, z);
        DefenseHelp_SetDefenderSpot(world.Defender(n), index, KZVECTOR4{x, 0, z, 1});
    }
    AI_TEAM* Defense() { return AI_GetTeam(1); }

    BHV_DEFENSE_TEST_SCENE world;
};

TEST_F(DefenseHelpTest, RotateNodeWithNobodyCostsTwoEmptyRotatorsAndIsRefusedOnceTwoAreHeld) {
    WrittenGraph graph(FullGraphSource());
    ASSERT_TRUE(DefenseHelp_UseGraph(graph.Header()));
    const MVS_MOTION_CANDIDATE* nobody = graph.Find(DEFENSE_ROTATE_NODE_KIND, 0);
    ASSERT_NE(nobody, nullptr);
    auto* record = KZ_Cast<AI_DEFENSE_ROTATE_USER_DATA>(Mvs_Candidate_UserData(nobody));
    ASSERT_NE(record, nullptr);

    DEFENSE_HELP_PLAN* plan = DefenseHelp_GetPlan();
    *plan = DEFENSE_HELP_PLAN{};
    plan->targetIndex = 4;
    plan->rotations[4].bestCost = kInf;
    EXPECT_TRUE(record->TestRotationCandidate());
    EXPECT_FLOAT_EQ(plan->rotations[4].bestCost, 3048.0f);
    EXPECT_EQ(plan->rotations[4].node, nobody);
    EXPECT_EQ(plan->rotations[4].acceptedCount, 1);

    // Each accepted node raises the bar by a foot: the same cost no longer wins.
    EXPECT_FALSE(record->TestRotationCandidate());
    EXPECT_EQ(plan->rotations[4].acceptedCount, 1);

    plan->rotations[4] = DEFENSE_HELP_ROTATION{nullptr, world.Defender(0), world.Defender(1), kInf, 0};
    EXPECT_FALSE(record->TestRotationCandidate());
    EXPECT_EQ(plan->rotations[4].node, nullptr);
}

TEST_F(DefenseHelpTest, RotateNodeTakesTheCoverCostsOfItsRotators) {
    WrittenGraph graph(FullGraphSource());
    ASSERT_TRUE(DefenseHelp_UseGraph(graph.Header()));
    // The rotate node for target 2 takes index 3 first.
    const MVS_MOTION_CANDIDATE* node = graph.Find(DEFENSE_ROTATE_NODE_KIND, 3);
    ASSERT_NE(node, nullptr);
    auto* record = KZ_Cast<AI_DEFENSE_ROTATE_USER_DATA>(Mvs_Candidate_UserData(node));
    DEFENSE_HELP_PLAN* plan = DefenseHelp_GetPlan();
    *plan = DEFENSE_HELP_PLAN{};
    plan->targetIndex = 2;
    plan->defenders[3] = world.Defender(2);
    plan->cost[3][2] = 300.0f;
    plan->rotations[2].bestCost = kInf;
    ASSERT_TRUE(record->TestRotationCandidate());
    EXPECT_FLOAT_EQ(plan->rotations[2].bestCost, 300.0f + 1524.0f);
    EXPECT_EQ(plan->rotations[2].firstRotator, world.Defender(2));
    EXPECT_EQ(plan->rotations[2].secondRotator, nullptr);
}

TEST_F(DefenseHelpTest, PreferredIndexCostsNothingAndRefusesEveryOtherHelpNode) {
    WrittenGraph graph(FullGraphSource());
    ASSERT_TRUE(DefenseHelp_UseGraph(graph.Header()));
    DEFENSE_HELP_PLAN* plan = DefenseHelp_GetPlan();
    *plan = DEFENSE_HELP_PLAN{};
    plan->candidateMask = 0x3fe;
    plan->targetIndex = 5;
    plan->bestHelpCost = kInf;
    plan->defenders[5] = world.Defender(1);
    plan->defenders[6] = world.Defender(2);
    auto test = [&](uint32_t index) {
        return KZ_Cast<AI_DEFENSE_HELP_USER_DATA>(Mvs_Candidate_UserData(graph.Find(DEFENSE_HELP_NODE_KIND, index)))
            ->TestHelpCandidate();
    };
    EXPECT_FALSE(test(6));
    EXPECT_TRUE(plan->bestHelpCost == kInf);
    EXPECT_TRUE(test(5));
    EXPECT_FLOAT_EQ(plan->bestHelpCost, 0.0f);
}

TEST_F(DefenseHelpTest, HelpNodeCostAddsBallLineSlotFactorWeightAndDistance) {
    WrittenGraph graph(FullGraphSource());
    ASSERT_TRUE(DefenseHelp_UseGraph(graph.Header()));
    world.MatchUp(2);
    world.Place(world.Defender(2), 0, 0);
    world.Place(world.Attacker(2), 300, 400);  // 500 from his man
    DEFENSE_HELP_PLAN* plan = DefenseHelp_GetPlan();
    *plan = DEFENSE_HELP_PLAN{};
    plan->candidateMask = 1u << 6;
    plan->bestHelpCost = kInf;
    plan->defenders[6] = world.Defender(2);
    const int32_t slot = DefenseHelp_DefenderSlotIndex(world.Defender(2));
    plan->costFactor[slot] = 228.6f;
    plan->ballLineWeight[slot] = 100.0f;
    auto* record = KZ_Cast<AI_DEFENSE_HELP_USER_DATA>(Mvs_Candidate_UserData(graph.Find(DEFENSE_HELP_NODE_KIND, 6)));
    ASSERT_TRUE(record->TestHelpCandidate());
    // 0.5 x 100 + 0.1 x 500 + 228.6 + 121.92 (no rotation behind him).
    EXPECT_NEAR(plan->bestHelpCost, 50.0f + 50.0f + 228.6f + 121.92f, 1e-3f);
    // Equal cost does not replace the best.
    EXPECT_FALSE(record->TestHelpCandidate());
    // A node whose index is not a candidate is refused.
    plan->bestHelpCost = kInf;
    plan->candidateMask = 0;
    EXPECT_FALSE(record->TestHelpCandidate());
}

TEST_F(DefenseHelpTest, DefenderWithoutOpponentHasTheNegativeCostFactor) {
    EXPECT_FLOAT_EQ(DefenseHelp_GetDefenderCostFactor(world.Defender(0)), -152.4f);
    world.MatchUp(0);
    struct CASE {
        int32_t level;
        float pressure;
        float factor;
    };
    for (const CASE& c : {CASE{1, 0.0f, 228.6f}, CASE{3, 0.0f, 1143.0f}, CASE{4, 0.0f, 22860.0f},
                          CASE{2, 0.5f, 685.8f}, CASE{0, 1.0f, 1143.0f}}) {
        Def_SetPressureLevelForTesting(c.level);
        Defense_SetPressureValuesForTesting(c.pressure, 0.0f);
        EXPECT_NEAR(DefenseHelp_GetDefenderCostFactor(world.Defender(0)), c.factor, 1e-2f) << c.level;
    }
    Defense_SetPressureValuesForTesting(0.0f, 0.0f);
}

TEST_F(DefenseHelpTest, HelpIndexZonesByDepthBandAndBallSide) {
    const float end = CourtGeometry_Get()->HalfLength;  // team 0 attacks +z
    struct CASE {
        float depth;  // from the attacked end line
        float x;
        int32_t previous;
        int32_t index;
    };
    const CASE cases[] = {
        {200, -500, 0, 8}, {200, -100, 0, 6}, {200, 100, 0, 5}, {200, 500, 0, 3},
        {500, -400, 0, 9}, {500, -100, 0, 7}, {500, 100, 0, 4}, {500, 400, 0, 2},
        {800, -300, 0, 9}, {800, -100, 0, 1}, {800, 100, 0, 1}, {800, 300, 0, 2},
        // Depth hysteresis: a band-0 point stays until 426.72 + 45.72.
        {440, 100, 5, 5}, {440, 100, 0, 4}, {480, 100, 5, 4},
        // From band 1 the first limit comes 45.72 closer to the end line.
        {400, 100, 4, 4}, {400, 100, 0, 5},
        // Lateral hysteresis: 5 keeps its column past 426.72.
        {200, 450, 5, 5}, {200, 450, 0, 3}, {200, 400, 3, 3},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(DefenseHelp_GetHelpIndex(KZVECTOR4{c.x, 0, end - c.depth, 1}, c.previous), c.index)
            << "depth " << c.depth << " x " << c.x << " previous " << c.previous;
    // The ball side turns the court.
    DefenseHelp_SetBallSide(-1);
    EXPECT_EQ(DefenseHelp_GetHelpIndex(KZVECTOR4{500, 0, end - 200, 1}, 0), 8);
    // Behind mid-court and outside live play there is no index.
    DefenseHelp_SetBallSide(1);
    EXPECT_EQ(DefenseHelp_GetHelpIndex(KZVECTOR4{0, 0, -200, 1}, 0), 0);
    GameType_SetGameState(8);
    EXPECT_EQ(DefenseHelp_GetHelpIndex(KZVECTOR4{0, 0, end - 200, 1}, 0), 0);
}

TEST_F(DefenseHelpTest, SearchFlagsStartFromTheTeamControlAndMarkEmptyIndexes) {
    DefenseHelp_BeginPlan(Defense(), 1, 0);
    uint32_t flags = DefenseHelp_GetSearchFlags(Defense(), 1);
    EXPECT_EQ(flags & DEFENSE_HELP_ALL_AI_FLAG, DEFENSE_HELP_ALL_AI_FLAG);
    EXPECT_EQ(flags & 0x1ff0u, 0x1ff0u);  // every index empty
    EXPECT_TRUE(flags & DEFENSE_HELP_FEW_WEAK_SIDE_FLAG);
    EXPECT_TRUE(flags & DEFENSE_HELP_FEW_BALL_SIDE_FLAG);
    EXPECT_TRUE(flags & (0x2000u << 1));
    world.Defender(3)->controller->slot = 0;
    Spot(0, 6, -100, 1100);
    Spot(1, 7, -100, 900);
    DefenseHelp_BeginPlan(Defense(), 1, 0);
    flags = DefenseHelp_GetSearchFlags(Defense(), 1);
    EXPECT_EQ(flags & DEFENSE_HELP_ALL_AI_FLAG, 0u);
    EXPECT_EQ(flags & (IndexFlag(6) | IndexFlag(7)), 0u);
    EXPECT_FALSE(flags & DEFENSE_HELP_FEW_WEAK_SIDE_FLAG);
    world.Defender(3)->controller->slot = -1;
}

TEST_F(DefenseHelpTest, TwoDefendersAtOneIndexLeaveItToTheCheaperFactor) {
    world.MatchUp(1);  // defender 1 has a man: factor 228.6
    Spot(1, 4, 100, 900);
    Spot(2, 4, 120, 900);  // no man: factor -152.4
    DefenseHelp_BeginPlan(Defense(), 1, 1u << 4);
    EXPECT_EQ(DefenseHelp_GetPlan()->defenders[4], world.Defender(2));
    world.MatchUp(2);  // equal factors: the first in list order keeps it
    DefenseHelp_BeginPlan(Defense(), 1, 1u << 4);
    EXPECT_EQ(DefenseHelp_GetPlan()->defenders[4], world.Defender(1));
}

TEST_F(DefenseHelpTest, SearchKindNamesAHelperAndTheRotatorBehindHim) {
    WrittenGraph graph(FullGraphSource());
    ASSERT_TRUE(DefenseHelp_UseGraph(graph.Header()));
    for (int32_t n = 0; n < 5; ++n) world.MatchUp(n);
    AI_GetGameBall()->body.position = KZVECTOR4{300, 100, 1000, 1};
    Spot(0, 1, 0, 700);
    Spot(1, 5, 200, 1200);
    Spot(2, 6, -200, 1200);
    Spot(3, 7, -250, 900);
    Spot(4, 2, 500, 900);  // the ball's index
    DefenseHelp_BeginPlan(Defense(), 2, (1u << 1) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 2));
    DEFENSE_HELP_RESULT result{};
    DEFENSE_HELP_SET set{};
    DefenseHelp_SearchKind(0, &result, &set);
    EXPECT_EQ(result.ballIndex, 2);
    ASSERT_NE(result.helpIndex, 0);
    EXPECT_NE(result.helpIndex, 2);
    EXPECT_EQ(set.actors[2], DefenseHelp_GetPlan()->defenders[result.helpIndex]);
    // The flags carry the help node's flag word.
    EXPECT_TRUE(result.flags & IndexFlag(2));
    // Rotator: the rotate node of the helper's index names the next index
    // when that one is occupied, and nobody otherwise.
    const int32_t next = result.helpIndex % 9 + 1;
    if (DefenseHelp_GetPlan()->defenders[next] && next != 2) {
        EXPECT_EQ(result.firstRotatorIndex, next);
        EXPECT_EQ(set.actors[3], DefenseHelp_GetPlan()->defenders[next]);
    }
    // A kind without a start entry for the ball index is inactive.
    DefenseHelp_BeginPlan(Defense(), 0, 0x3fe);
    DefenseHelp_SearchKind(0, &result, &set);
    EXPECT_EQ(result.helpIndex, 0);
    EXPECT_EQ(set.actors[2], nullptr);
}

TEST_F(DefenseHelpTest, TheCheapestHelperWinsTheSearch) {
    WrittenGraph graph(FullGraphSource());
    ASSERT_TRUE(DefenseHelp_UseGraph(graph.Header()));
    for (int32_t n = 0; n < 4; ++n) world.MatchUp(n);
    AI_GetGameBall()->body.position = KZVECTOR4{300, 100, 1000, 1};
    Spot(0, 5, 200, 1200);
    Spot(1, 6, -200, 1200);
    Spot(2, 7, -250, 900);
    Spot(4, 2, 500, 900);  // defender 4 has no man: the cheapest helper
    DefenseHelp_BeginPlan(Defense(), 3, (1u << 5) | (1u << 6) | (1u << 7) | (1u << 2));
    DEFENSE_HELP_RESULT result{};
    DEFENSE_HELP_SET set{};
    DefenseHelp_SearchKind(2, &result, &set);
    EXPECT_EQ(result.helpIndex, 2);
    EXPECT_EQ(set.actors[2], world.Defender(4));
}

TEST_F(DefenseHelpTest, MissingGraphIsReportedOnceAndPlansNothing) {
    const int32_t before = DefenseHelp_GetLoadFailureCount();
    EXPECT_FALSE(DefenseHelp_LoadGraph());
    EXPECT_FALSE(DefenseHelp_LoadGraph());
    EXPECT_EQ(DefenseHelp_GetLoadFailureCount(), before + 2);
    EXPECT_EQ(DefenseHelp_GetGraph(), nullptr);
    DefenseHelp_BeginPlan(Defense(), 2, 0x3fa);
    DEFENSE_HELP_RESULT result{};
    DEFENSE_HELP_SET set{};
    set.actors[2] = world.Defender(0);
    DefenseHelp_SearchKind(0, &result, &set);
    EXPECT_EQ(result.helpIndex, 0);
    EXPECT_EQ(set.actors[2], nullptr);
}

TEST_F(DefenseHelpTest, GraphNamingAnIndexAboveNineIsRefused) {
    MVS_MOTION_SOURCE source = FullGraphSource();
    source.nodeLists[0][0].trees[DEFENSE_ROTATE_TREE].push_back(RotateNode(2, 10, 0));
    WrittenGraph bad_rotate(source);
    EXPECT_FALSE(DefenseHelp_UseGraph(bad_rotate.Header()));
    EXPECT_EQ(DefenseHelp_GetGraph(), nullptr);
    source = FullGraphSource();
    source.nodeLists[0][0].trees[DEFENSE_HELP_TREE].push_back(HelpNode(12, 1.0f));
    WrittenGraph bad_help(source);
    EXPECT_FALSE(DefenseHelp_UseGraph(bad_help.Header()));
    WrittenGraph good(FullGraphSource());
    EXPECT_TRUE(DefenseHelp_UseGraph(good.Header()));
}

TEST_F(DefenseHelpTest, LoadGivesRecordsToHelpAndRotateNodesOnlyAndReleaseDeletesThem) {
    MVS_MOTION_SOURCE source = FullGraphSource();
    MVS_MOTION_SOURCE_CANDIDATE plain;
    plain.kind = 5;
    source.nodeLists[0][0].trees[2].push_back(plain);
    WrittenGraph graph(source);
    ASSERT_TRUE(DefenseHelp_UseGraph(graph.Header()));
    int32_t help = 0, rotate = 0;
    for (int32_t i = 0; i < graph.Header()->candidateCount; ++i) {
        MVS_MOTION_USER_DATA* data = Mvs_Candidate_UserData(graph.Candidate(i));
        if (graph.Candidate(i)->kind == DEFENSE_HELP_NODE_KIND) help += KZ_Cast<AI_DEFENSE_HELP_USER_DATA>(data) != nullptr;
        if (graph.Candidate(i)->kind == DEFENSE_ROTATE_NODE_KIND)
            rotate += KZ_Cast<AI_DEFENSE_ROTATE_USER_DATA>(data) != nullptr;
        if (graph.Candidate(i)->kind == 5) {
            EXPECT_EQ(data, nullptr);
        }
    }
    EXPECT_EQ(help, 9 * 8);
    EXPECT_EQ(rotate, 9 * 16);
    DefenseHelp_ReleaseGraph();
    for (int32_t i = 0; i < graph.Header()->candidateCount; ++i)
        EXPECT_EQ(Mvs_Candidate_UserData(graph.Candidate(i)), nullptr);
    EXPECT_EQ(DefenseHelp_GetGraph(), nullptr);
}

TEST_F(DefenseHelpTest, CommitHelpSendsTheChainAndMarksTheHelper) {
    for (int32_t n = 0; n < 5; ++n) world.MatchUp(n);
    DEFENSE_HELP_SET set{{world.Attacker(0), world.Defender(0), world.Defender(1), world.Defender(2), world.Defender(3)}};
    DefenseHelp_CommitHelp(world.Attacker(0), &set);
    ASSERT_EQ(ActorMessage_GetPostedCount(), 3);
    EXPECT_EQ(ActorMessage_GetPosted(0)->actor, world.Defender(1));
    EXPECT_EQ(ActorMessage_GetPosted(0)->kind, DEFENSE_MESSAGE_HELP);
    EXPECT_EQ(ActorMessage_GetPosted(0)->payload.actors[0], world.Attacker(0));
    EXPECT_EQ(ActorMessage_GetPosted(1)->actor, world.Defender(3));
    EXPECT_EQ(ActorMessage_GetPosted(1)->payload.actors[0], world.Attacker(2));
    EXPECT_EQ(ActorMessage_GetPosted(2)->actor, world.Defender(2));
    EXPECT_EQ(ActorMessage_GetPosted(2)->kind, DEFENSE_MESSAGE_ROTATE);
    EXPECT_EQ(ActorMessage_GetPosted(2)->payload.actors[0], world.Attacker(1));
    EXPECT_EQ(ActorMessage_GetPosted(2)->payload.actors[1], world.Defender(3));
    EXPECT_FLOAT_EQ(DefenseHelp_GetHelpingMark(world.Defender(1)), 1.0f);
    EXPECT_EQ(DefenseHelp_GetHelpedOnAttacker(Defense()), world.Attacker(0));

    // Without a help defender nothing is sent and the helped-on attacker stays.
    ActorMessage_ClearPosted();
    DEFENSE_HELP_SET empty{{world.Attacker(1), nullptr, nullptr, world.Defender(2), nullptr}};
    DefenseHelp_CommitHelp(world.Attacker(1), &empty);
    EXPECT_EQ(ActorMessage_GetPostedCount(), 0);
    EXPECT_EQ(DefenseHelp_GetHelpedOnAttacker(Defense()), world.Attacker(0));

    DefenseHelp_ClearCommitments(Defense());
    EXPECT_FLOAT_EQ(DefenseHelp_GetHelpingMark(world.Defender(1)), 0.0f);
}

TEST_F(DefenseHelpTest, FindRotationForNeedsBothActorsAndAStartEntry) {
    WrittenGraph graph(FullGraphSource());
    ASSERT_TRUE(DefenseHelp_UseGraph(graph.Header()));
    Spot(0, 5, 200, 1200);
    Spot(1, 6, -200, 1200);
    Spot(2, 7, -250, 900);
    DefenseHelp_BeginPlan(Defense(), 2, (1u << 5) | (1u << 6) | (1u << 7));
    DEFENSE_HELP_SET set{};
    EXPECT_FALSE(DefenseHelp_FindRotationFor(Defense(), nullptr, world.Defender(1), 0, &set));
    EXPECT_EQ(set.actors[3], nullptr);
    // The rotate node of target 6 names index 7.
    EXPECT_TRUE(DefenseHelp_FindRotationFor(Defense(), world.Defender(0), world.Defender(1), 0, &set));
    EXPECT_EQ(set.actors[3], world.Defender(2));
}

}  // namespace
