#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_gameevents.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/ai_report.h"
#include "qbl/gamemodes/sidesettings.h"

namespace {

struct Actors : ::testing::Test {
    std::vector<AI_QBL_ACTOR*> made;
    void SetUp() override { AI_SetDeferredDeletion(1); }
    void TearDown() override {
        for (auto it = made.rbegin(); it != made.rend(); ++it) delete *it;
        AI_DestroyTeams();
        AI_FlushDeferredList();
        AI_SetDeferredDeletion(0);
        GameMode_ResetSideSettings();
        GameType_SetRuleFlag(4, 0);
    }
    template <class T>
    T* Make(int32_t kind = AI_KIND_COURT_PLAYER) {
        AI_SetNewPlayerKind(kind);
        T* actor = new T(nullptr);
        made.push_back(actor);
        return actor;
    }
    static AI_QBL_ACTOR* LastOf(int32_t list) { return AI_GetActorList(list)->previous->actor; }
};

TEST_F(Actors, ListsTakeNewActorsFirstAndMovedActorsLast) {
    AI_PLAYER* a = Make<AI_PLAYER>();
    AI_PLAYER* b = Make<AI_PLAYER>();
    EXPECT_EQ(AI_GetFirstActorInList(0), b);
    AI_DeactivateActor(b);
    EXPECT_EQ(LastOf(1), b);
    EXPECT_EQ(b->group_index, AI_PLAYER_GROUP_COURT_INACTIVE);
    AI_DeactivateActor(a);
    EXPECT_EQ(LastOf(1), a);
    AI_ReactivateActor(b);
    EXPECT_EQ(LastOf(0), b);
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(b->group_index, AI_PLAYER_GROUP_COURT_ACTIVE);
}

TEST_F(Actors, BenchPlayersUseTheirOwnGroups) {
    AI_PLAYER* bench = Make<AI_PLAYER>(AI_KIND_BENCH_PLAYER);
    EXPECT_EQ(bench->group_index, AI_PLAYER_GROUP_BENCH_ACTIVE);
    AI_DeactivateActor(bench);
    EXPECT_EQ(bench->group_index, AI_PLAYER_GROUP_BENCH_INACTIVE);
    AI_ReactivateActor(bench);
    EXPECT_EQ(bench->group_index, AI_PLAYER_GROUP_BENCH_ACTIVE);
}

TEST_F(Actors, SettingOfficialsInactiveMovesAllThree) {
    for (int i = 0; i < 3; ++i) made.push_back(new AI_OFFICIAL(nullptr));
    EXPECT_EQ(AI_CountLinks(&AI_GetOfficialGroups()[0]), 3);
    AI_SetOfficialsActive(0);
    EXPECT_EQ(AI_CountLinks(&AI_GetOfficialGroups()[0]), 0);
    EXPECT_EQ(AI_CountLinks(&AI_GetOfficialGroups()[1]), 3);
    AI_SetOfficialsActive(1);
    EXPECT_EQ(AI_CountLinks(&AI_GetOfficialGroups()[0]), 3);
}

TEST_F(Actors, CastsAndTeams) {
    AI_OFFICIAL* official = new AI_OFFICIAL(nullptr);
    made.push_back(official);
    EXPECT_EQ(official->AsPlayer(), nullptr);
    EXPECT_EQ(official->AsOfficial(), official);
    EXPECT_EQ(AI_GetActorAttackDirection(official), 1);
    ASSERT_TRUE(AI_CreateTeams());
    AI_TEAM* team = AI_GetTeam(0);
    EXPECT_EQ(AiTeam_GetPlayerAtSlot(team, -1), nullptr);
    EXPECT_EQ(AiTeam_GetPlayerAtSlot(team, 6), nullptr);
    AI_PLAYER* p1 = Make<AI_PLAYER>();
    AI_PLAYER* p2 = Make<AI_PLAYER>();
    p1->SetTeam(team);
    p2->SetTeam(team);
    EXPECT_EQ(team->player_lists[0], p1);
    EXPECT_EQ(p1->next_teammate, p2);
    team->slots[1] = p1;
    EXPECT_EQ(AiTeam_GetPlayerAtSlot(team, 1), p1);
    AI_DestroyTeams();
    EXPECT_EQ(p1->team, nullptr);
    EXPECT_EQ(p1->next_teammate, nullptr);
    EXPECT_TRUE(p1->IsActive()) << "the players stay in their groups";
    EXPECT_EQ(AI_GetFirstActorOfList(0) != nullptr, true);
}

TEST_F(Actors, PropsLinkAtTheHeadAndBridgeOnDetach) {
    AI_PLAYER* x = Make<AI_PLAYER>();
    AI_PROP a, b, c;
    a.AttachPropToActor(x);
    b.AttachPropToActor(x);
    EXPECT_EQ(x->first_prop, &b);
    EXPECT_EQ(b.next_prop, &a);
    c.AttachPropToActor(x);
    b.DetachPropFromActor();
    EXPECT_EQ(c.next_prop, &a);
    EXPECT_EQ(a.previous_prop, &c);
    const int32_t reports = AI_GetReportCount();
    a.AttachPropToActor(x);
    EXPECT_EQ(AI_GetReportCount(), reports + 1);
    AI_PROP copy;
    copy = a;
    EXPECT_EQ(x->first_prop, &copy);
    EXPECT_EQ(copy.owner, x);
}

TEST_F(Actors, DeactivatedActorDropsItsBall) {
    AI_PLAYER* x = Make<AI_PLAYER>();
    AI_BALL ball;
    ball.state = AIBALL_STATE_HELD;
    ball.AttachPropToActor(x);
    EXPECT_EQ(AI_GetActorBall(x), &ball);
    AI_DeactivateActor(x);
    EXPECT_EQ(AI_GetActorBall(x), nullptr);
    EXPECT_EQ(ball.state, AIBALL_STATE_DEAD);
}

TEST_F(Actors, TurningAndTheHeadingOverride) {
    AI_PLAYER* x = Make<AI_PLAYER>();
    x->direction = 0x4000;
    Mvs_TurnActorBy(x, 0x8000);
    EXPECT_EQ(x->direction, 0xC000u);
    x->motion_data->flags |= MVS_FLAG_HEADING_OVERRIDE;
    x->motion_data->heading_override = 0x1000;
    const uint32_t difference = (x->motion_data->heading_override - x->direction) & 0xffffu;
    Mvs_SetActorDirection(x, 0x3000);
    EXPECT_EQ(Mvs_GetActorDirection(x), 0x3000u);
    EXPECT_EQ((x->motion_data->heading_override - x->direction) & 0xffffu, difference);
}

class COUNTING_STATE : public MVS_STATE {
public:
    explicit COUNTING_STATE(AI_ACTOR* owner) : MVS_STATE(owner) { ++created; }
    uint32_t GetStateNameHash() const override { return 1; }
    int32_t GetStateType() const override { return 99; }
    static int created;
};
int COUNTING_STATE::created = 0;

TEST_F(Actors, EveryActorStartsInTheNullState) {
    AI_PLAYER* x = Make<AI_PLAYER>();
    ASSERT_NE(x->motion_data, nullptr);
    ASSERT_NE(Mvs_GetCurrentState(x), nullptr);
    EXPECT_EQ(Mvs_GetCurrentState(x)->GetStateType(), 1);
    EXPECT_EQ(Mvs_GetCurrentState(x)->UsesMotionModel(), 1);
    // Without room for the motion data the actor is reported, never dereferenced.
    const int32_t reports = AI_GetReportCount();
    AiHeap_FailNextAllocations(3);  // its event subscription, its controller, its motion data
    AI_PLAYER* starved = Make<AI_PLAYER>();
    EXPECT_EQ(starved->motion_data, nullptr);
    EXPECT_GT(AI_GetReportCount(), reports);
    Mvs_UpdateActor(starved, 0.1f);
}

TEST_F(Actors, RequestRulesOfTheMotionUpdate) {
    AI_PLAYER* x = Make<AI_PLAYER>();
    CON_CONTROLLER* k = x->controller;
    MVS_ACTOR_DATA* d = x->motion_data;
    // Bench moves: states that stay until replaced (a shot request's
    // selection state hands over at once).
    k->input.request = 170;
    Mvs_UpdateActor(x, 0.1f);
    MVS_STATE* first = Mvs_GetCurrentState(x);
    EXPECT_EQ(d->last_request_id, 170);
    EXPECT_FLOAT_EQ(d->time_in_state, 0.1f) << "a state made this frame has run dt";
    for (int i = 0; i < 3; ++i) Mvs_UpdateActor(x, 0.1f);
    EXPECT_EQ(Mvs_GetCurrentState(x), first) << "an equal request never re-creates";
    d->last_request_id = -1;
    Mvs_UpdateActor(x, 0.1f);
    EXPECT_NE(Mvs_GetCurrentState(x), first);
    MVS_STATE* second = Mvs_GetCurrentState(x);
    d->flags |= MVS_FLAG_REQUEST_LOCK;
    k->input.request = 177;
    Mvs_UpdateActor(x, 0.1f);
    EXPECT_EQ(Mvs_GetCurrentState(x), second);
    EXPECT_EQ(d->last_request_id, 170);
    d->flags &= ~MVS_FLAG_REQUEST_LOCK;
    Mvs_UpdateActor(x, 0.1f);
    EXPECT_EQ(d->last_request_id, 177);
    k->input.request = 0;
    Mvs_UpdateActor(x, 0.1f);
    EXPECT_EQ(d->last_request_id, 0);
    EXPECT_EQ(Mvs_GetCurrentState(x)->GetStateType(), 1);
    // The replaced state lives until the flush.
    EXPECT_GT(AI_GetDeferredCount(), 0);
    AI_FlushDeferredList();
    EXPECT_EQ(AI_GetDeferredCount(), 0);
}

TEST_F(Actors, PreviousStateIsRecordedByTheFlag) {
    AI_PLAYER* x = Make<AI_PLAYER>();
    MVS_ACTOR_DATA* d = x->motion_data;
    MVS_STATE* null_state = Mvs_GetCurrentState(x);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new COUNTING_STATE(x)), 1);
    EXPECT_EQ(d->previous_state.Get(), nullptr) << "flag set, no time run";
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new COUNTING_STATE(x)), 0);
    EXPECT_NE(d->previous_state.Get(), nullptr);
    EXPECT_NE(d->previous_state.Get(), null_state);
    EXPECT_EQ(Mvs_GetCurrentState(x)->registered, 1);
    const int32_t reports = AI_GetReportCount();
    Mvs_GetCurrentState(x)->RegisterEventHandlers();
    EXPECT_EQ(AI_GetReportCount(), reports + 1);
    EXPECT_EQ(x->animator->events.GetSubscriberCount(), 2) << "the actor and its state, once";
}

class QUEUEING_STATE : public MVS_STATE {
public:
    explicit QUEUEING_STATE(AI_ACTOR* owner) : MVS_STATE(owner) {}
    uint32_t GetStateNameHash() const override { return 2; }
    int32_t GetStateType() const override { return 98; }
    int32_t HandleCollision(MVS_REQUEST_ID, int32_t, int32_t) override { return 1; }
};

TEST_F(Actors, QueuedRequestsReachTheNextState) {
    AI_PLAYER* x = Make<AI_PLAYER>();
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new QUEUEING_STATE(x)), 0);
    CON_CONTROLLER* k = x->controller;
    EXPECT_EQ(Con_OfferRequest(x, k, 0, 5, 7), 1);
    EXPECT_EQ(Con_OfferRequest(x, k, 0, 5, 7), 1);
    EXPECT_EQ(k->queuedCount, 1) << "the newest request is not queued twice";
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new QUEUEING_STATE(x)), 0);
    EXPECT_EQ(k->queuedCount, 1) << "redelivered to the new state";
    int32_t id = 0, argument = 0;
    EXPECT_EQ(Con_TakeQueuedRequest(x, k, 0, &id, &argument), 1);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(argument, 7);
    EXPECT_EQ(Con_TakeQueuedRequest(x, k, 0, &id, &argument), 0);
}

TEST_F(Actors, SideSettingsAndFatigue) {
    const struct {
        uint8_t value;
        float setting;
    } entry6[] = {{5, 0.0f}, {13, 1.0f}, {0, -0.625f}};
    for (const auto& c : entry6) {
        GameMode_SetSideSettingByte(6, 1, c.value);
        EXPECT_FLOAT_EQ(AI_GetSideSetting(6, 1), c.setting);
    }
    GameMode_SetSideSettingByte(10, 0, 40);
    EXPECT_FLOAT_EQ(AI_GetSideSetting(18, 0), 0.4f);
    GameMode_SetSideSettingByte(9, 0, 25);
    EXPECT_FLOAT_EQ(AI_GetSideSetting(7, 0), 0.25f);

    AI_PLAYER* x = Make<AI_PLAYER>();
    EXPECT_EQ(AI_GetFatiguePenalty(x, 0, 0.7f, 80.0f), 0.0f) << "fatigue off";
    GameType_SetRuleFlag(4, 1);
    EXPECT_NEAR(AI_GetFatiguePenalty(x, 0, 0.7f, 80.0f), -3.2f, 1e-4);
    EXPECT_NEAR(AI_GetFatiguePenalty(x, 25, 0.1f, 90.0f), -72.0f, 1e-3);
    EXPECT_EQ(AI_GetFatiguePenalty(x, 0, 0.8f, 80.0f), 0.0f);
    x->energy = 0.5f;
    EXPECT_FLOAT_EQ(x->AddEnergy(-0.1f), 0.45f);
    EXPECT_FLOAT_EQ(x->AddEnergy(0.1f), 0.55f);
    EXPECT_FLOAT_EQ(x->lowest_energy, 0.45f);
}

TEST_F(Actors, HeldOutCountsBalanceTheTeams) {
    ASSERT_TRUE(AI_CreateTeams());
    AI_TEAM* team = AI_GetTeam(0);
    AI_PLAYER* players[3];
    for (AI_PLAYER*& p : players) {
        p = Make<AI_PLAYER>();
        p->SetTeam(team);
    }
    GameMode_SetHeldOutCount(0, 2);
    AI_BalanceInactivePlayers();
    EXPECT_FALSE(players[2]->IsActive());
    EXPECT_FALSE(players[1]->IsActive());
    EXPECT_TRUE(players[0]->IsActive());
    GameMode_SetHeldOutCount(0, 0);
    AI_BalanceInactivePlayers();
    for (AI_PLAYER* p : players) EXPECT_TRUE(p->IsActive());
}

}  // namespace

namespace {

TEST_F(Actors, ConeAndBasketQueries) {
    CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
    AI_PLAYER* other = Make<AI_PLAYER>();
    AI_PLAYER* near = Make<AI_PLAYER>();
    AI_PLAYER* far = Make<AI_PLAYER>();
    other->position = Vec(0, 0, 0, 1);
    near->position = Vec(121.0f, 0, 0, 1);
    far->position = Vec(123.0f, 0, 0, 1);
    // With other at the point, only actors within 121.92 cm pass the distance test.
    EXPECT_EQ(AI_IsInCone(near, other, other->position, 0x8000), 1);
    EXPECT_EQ(AI_IsInCone(far, other, other->position, 0x8000), 0);
    // Heading test: the actor within arc of the point seen from other.
    EXPECT_EQ(AI_IsInCone(near, other, Vec(500, 0, 0, 1), 100), 1);
    EXPECT_EQ(AI_IsInCone(near, other, Vec(0, 0, 500, 1), 100), 0);
    AI_SetOffenseDirection(-1);
    near->position = Vec(0, 0, -1172.54f, 1);
    EXPECT_NEAR(AI_GetDistanceToBasket(near), 100.0f, 1e-3);
    EXPECT_EQ(AI_GetHeadingToBasket(near), 32768u);
    EXPECT_EQ(AI_GetHeadingFromBasket(near), 0u);
    AI_SetOffenseDirection(1);
    EXPECT_FALSE(AI_HasMotionCountdown(near));
    near->motion_data->countdown = 2;
    EXPECT_TRUE(AI_HasMotionCountdown(near));
}

TEST_F(Actors, NextTeammateRunsFromTheCourtToTheBench) {
    ASSERT_TRUE(AI_CreateTeams());
    AI_TEAM* team = AI_GetTeam(1);
    AI_PLAYER* a = Make<AI_PLAYER>();
    AI_PLAYER* b = Make<AI_PLAYER>();
    AI_PLAYER* bench = Make<AI_PLAYER>(AI_KIND_BENCH_PLAYER);
    for (AI_PLAYER* p : {a, b, bench}) p->SetTeam(team);
    EXPECT_EQ(AI_GetNextTeammate(a), b);
    EXPECT_EQ(AI_GetNextTeammate(b), bench);
    EXPECT_EQ(AI_GetNextTeammate(bench), nullptr);
    EXPECT_EQ(team->player_lists[AI_PLAYER_GROUP_BENCH_ACTIVE], bench);
}

TEST(AiObjects, ObjectsListInTheOrderTheyWereMade) {
    const int32_t before = AI_CountObjects();
    {
        AI_OBJECT first, second, third;
        EXPECT_EQ(AI_CountObjects(), before + 3);
        EXPECT_EQ(first.next_object, &second);
        EXPECT_EQ(third.previous_object, &second);
    }
    EXPECT_EQ(AI_CountObjects(), before);
}

}  // namespace

namespace {

TEST_F(Actors, HalfCourtModeBonusByModeCount) {
    ASSERT_TRUE(AI_CreateTeams());
    AI_TEAM* team = AI_GetTeam(0);
    EXPECT_EQ(AI_GetHalfCourtModeValue(team, 59, 0), 0.0f) << "outside the half-court set-up";
    GameMode_SetModeKind(12);
    const struct {
        int32_t attribute, mode_count;
        float points;
    } cases[] = {{59, 1, 25}, {59, 5, 5}, {59, 9, 5}, {59, 0, 25}, {76, 2, -20}, {29, 3, 8}, {0, 4, 5}, {2, 1, 0}};
    for (const auto& c : cases) {
        team->mode_count = c.mode_count;
        EXPECT_EQ(AI_GetHalfCourtModeValue(team, c.attribute, 0), c.points) << c.attribute << " " << c.mode_count;
    }
    Situation_SetRunning(true);
    EXPECT_EQ(AI_GetHalfCourtModeValue(team, 30, 40.0f), 15.0f);
    EXPECT_EQ(AI_GetHalfCourtModeValue(team, 30, 20.7f), -20.0f);
    EXPECT_EQ(AI_GetHalfCourtModeValue(team, 59, 20.0f), 0.0f);
    Situation_SetRunning(false);
}

TEST_F(Actors, OfficialsByRole) {
    AI_OFFICIAL* a = new AI_OFFICIAL(nullptr);
    AI_OFFICIAL* b = new AI_OFFICIAL(nullptr);
    made.push_back(a);
    made.push_back(b);
    b->role = 1;
    EXPECT_EQ(AI_GetLeadOfficial(), b);
    AI_DeactivateActor(b);
    EXPECT_EQ(AI_GetLeadOfficial(), nullptr) << "only active officials";
    EXPECT_EQ(AI_GetFirstOfficialWithRole(0), a);
}

}  // namespace

namespace {

TEST_F(Actors, RecoveryRaisesEnergyAndLowersExertion) {
    AI_PLAYER* court = Make<AI_PLAYER>();
    AI_PLAYER* bench = Make<AI_PLAYER>(AI_KIND_BENCH_PLAYER);
    court->energy = 0.5f;
    court->exertion = 1.0f;
    bench->energy = 0.9f;
    AI_RecoverPlayersEnergy(0);
    EXPECT_NEAR(court->energy, 0.5f + (15 * 0.5f + 3) / 100, 1e-6);
    EXPECT_EQ(court->lowest_energy, court->energy);
    EXPECT_FLOAT_EQ(court->exertion, 0.75f);
    EXPECT_NEAR(bench->energy, 0.9f + (15 * 0.1f + 3) / 100, 1e-6);
    AI_RecoverPlayersEnergy(7);  // no such kind: nothing changes
    EXPECT_FLOAT_EQ(court->exertion, 0.75f);
}

TEST_F(Actors, VelocityTrackingWaitsTwoSecondsAfterASettle) {
    AI_PLAYER* player = Make<AI_PLAYER>();
    AI_BALL ball;
    AI_SetGameBall(&ball);
    ball.AttachPropToActor(player);
    AI_ResetTrackedVelocities();
    player->settle_time = 0.0f;
    player->velocity_timer_b = 100.0f;
    AiTrace_Clear();
    for (int frame = 0; frame < 120; ++frame) AI_TrackPlayerVelocities(1.0f / 60.0f);
    EXPECT_EQ(AiTrace_GetCount(), 0) << "no event within the first two seconds";
    for (int frame = 0; frame < 10; ++frame) AI_TrackPlayerVelocities(1.0f / 60.0f);
    ASSERT_EQ(AiTrace_GetCount(), 1);
    EXPECT_EQ(AiTrace_GetEntry(0)->first, 84.0f);
    EXPECT_EQ(player->event_flag, 1);
    EXPECT_LT(player->settle_time, 2.0f);
    ball.DetachPropFromActor();
    AI_SetGameBall(nullptr);
    AiTrace_Clear();
}

}  // namespace

namespace {

// Replaces itself from inside its own Update, then checks it still lives.
class SELF_REPLACING_STATE : public MVS_STATE {
public:
    explicit SELF_REPLACING_STATE(AI_ACTOR* owner) : MVS_STATE(owner) {}
    ~SELF_REPLACING_STATE() override { alive = false; }
    uint32_t GetStateNameHash() const override { return 3; }
    int32_t GetStateType() const override { return 97; }
    int32_t UsesMotionModel() override { return 0; }
    void Update() override {
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_QBL_NULL_STATE(owner)), 0);
        alive_after_change = alive;
    }
    bool alive = true;
    bool alive_after_change = false;
};

TEST_F(Actors, StateReplacedInItsOwnUpdateLivesAndTheNewOneRunsTheModel) {
    AI_PLAYER* x = Make<AI_PLAYER>();
    // Off the court, so the empty state settles him in general movement,
    // which runs the motion model.
    x->kind = AI_KIND_BENCH_PLAYER;
    x->controller->input.request = -1;  // keep the request path quiet
    x->motion_data->last_request_id = -1;
    SELF_REPLACING_STATE* state = new SELF_REPLACING_STATE(x);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    x->controller->input.stickSpeed = 1.0f;
    x->controller->input.stickDirection = 16384;
    const float before = x->position.x;
    Mvs_UpdateActor(x, 0.1f);
    EXPECT_TRUE(state->alive_after_change);
    EXPECT_TRUE(state->alive) << "destroyed only by the flush";
    EXPECT_NE(Mvs_GetCurrentState(x), state);
    EXPECT_GT(x->position.x, before) << "the default state's motion model ran";
    AI_FlushDeferredList();
}

}  // namespace

namespace {

// A world made after the teams went must not find them in the game flow.
TEST(TeamLifetime, DestroyingTheTeamsClearsTheGameFlowsReferencesToThem) {
    ASSERT_TRUE(AI_CreateTeams());
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    AI_TEAM* unrelated = reinterpret_cast<AI_TEAM*>(&flow->offense);  // never dereferenced
    flow->offense = AI_GetTeam(0);
    flow->defense = AI_GetTeam(1);
    flow->restart_team = AI_GetTeam(1);
    flow->timeout_team = unrelated;
    AI_DestroyTeams();
    EXPECT_EQ(flow->offense, nullptr);
    EXPECT_EQ(flow->defense, nullptr);
    EXPECT_EQ(flow->restart_team, nullptr);
    EXPECT_EQ(flow->timeout_team, unrelated) << "only the destroyed teams are forgotten";
    flow->timeout_team = nullptr;
}

}  // namespace
