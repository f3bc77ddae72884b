#include "basketball/ai/ai_world.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameflow_record.h"
#include "common/conversation/gamestate.h"
#include "common/main/main_frame.h"
#include "common/media/virtualkeyboard.h"
#include "common/menus/menustack.h"
#include "common/settings/gamespeed.h"

namespace {

std::vector<std::string> TraceNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) names.emplace_back(AiTrace_GetEntry(i)->name);
    return names;
}

const AI_TRACE_ENTRY* FindTrace(const char* name) {
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        if (std::string(AiTrace_GetEntry(i)->name) == name) return AiTrace_GetEntry(i);
    }
    return nullptr;
}

// The rows of a frame that reach stand-ins, in table order.
const std::vector<std::string> kStepRows = {"AiReplay_RecordActorFrame",
                                            "StreetHub_UpdateGameHooks",
                                            "ActionSupport_UpdateTeamCounters",
                                            "ActionSupport_UpdateRatingCache",
                                            "Bhv_UpdateUserCommands",
                                            "AI_UpdateInputFeedback",
                                            "Bhv_UpdateGameStateBehaviours",
                                            "Coach_UpdateTeamDirectives",
                                            "GamePresentation_UpdateOverlayRequest",
                                            "Arena_AdvanceSceneAnimations",
                                            "Coach_UpdatePlayerRecords",
                                            "Bhv_UpdateAllActors",
                                            "Mvs_UpdateCourtPlayerTimers",
                                            "Con_UpdatePlayerControllers",
                                            "Coach_ApplyPendingAdjustments",
                                            "TeamAi_UpdateDefense",
                                            "AiReplay_RecordBallFrame",
                                            "ActionSupport_UpdatePadFeedback",
                                            "GameFlow_UpdateGameStats",
                                            "Mood_Update",
                                            "Badge_UpdateCourtPlayers",
                                            "ActionSupport_UpdatePlayerFatigue",
                                            "GameType_CallUpdate",
                                            "TeamAi_UpdateTeamStats",
                                            "ActionSupport_UpdatePassLeads",
                                            "FacialState_UpdateActors",
                                            "Bhv_UpdateUserPrompts",
                                            "Tutorial_UpdateVisualCues",
                                            "Rhythm_UpdateTimer",
                                            "SpecialEvent_UpdateAnnouncer",
                                            "Defense_UpdateRotationTimer",
                                            "History_UpdateModule",
                                            "AI_UpdatePlayerBallHotspots",
                                            "SpecialEvent_UpdateContest",
                                            "AI_UpdateBallOwnership"};
const std::vector<std::string> kEveryFrameRows = {"Tutorial_UpdateDrillManager",
                                                  "Situation_UpdateClockPause",
                                                  "AI_UpdatePracticeDrill",
                                                  "GameFlow_UpdatePresentationActions",
                                                  "COACH_SATISFACTION_MANAGER::Update",
                                                  "Coach_UpdateAdjustments",
                                                  "CareerStretch_UpdateStats",
                                                  "AccoladeTracker_Update",
                                                  "Shootaround_Update",
                                                  "Bhv_UpdateDelayTimers",
                                                  "CareerMode_UpdateGameProgress"};

struct WorldUpdate : ::testing::Test {
    AI_TEST_SCENE* scene = nullptr;
    MENUKIT_MENU_STACK menus;
    void SetUp() override {
        scene = new AI_TEST_SCENE(0);
        AiTrace_Clear();
    }
    void TearDown() override {
        delete scene;
        Main_SetMainMenuStack(nullptr, -1);
        VirtualKeyboard_SetActive(false);
        Game_SetActive(false);
        GameSettings_SetGameSpeed(0.5f);
    }
    AI_WORLD_FULL* World() { return scene->world; }
};

TEST_F(WorldUpdate, LongStepIsCappedWhileTotalTimeGrowsByTheWholeStep) {
    World()->Update(0.2f);
    EXPECT_FLOAT_EQ(World()->last_scaled_step, 0.05f);
    EXPECT_NEAR(World()->total_time, 0.2, 1e-7);
    EXPECT_NEAR(World()->game_clock.time, 0.05, 1e-7);
    ASSERT_NE(FindTrace("TeamAi_UpdateDefense"), nullptr);
    EXPECT_FLOAT_EQ(FindTrace("TeamAi_UpdateDefense")->first, 0.05f);
    EXPECT_NEAR(World()->physics.GetTime(), 0.05, 1e-6) << "row 27 advanced the physics to the clock";
}

TEST_F(WorldUpdate, RowsRunInTableOrderWithTheirArguments) {
    World()->flags |= AI_WORLD_FLAG_RESUME_HIGHLIGHTS;
    World()->Update(1.0f / 60.0f);
    std::vector<std::string> expected = kStepRows;
    expected.insert(expected.end(), kEveryFrameRows.begin(), kEveryFrameRows.end());
    expected.push_back("Highlight_ResumeCapture");
    // The command step and the game flow run inside their rows and reach
    // stand-ins of their own; the rows keep their table order around them.
    std::vector<std::string> rows;
    for (const std::string& name : TraceNames())
        if (std::find(expected.begin(), expected.end(), name) != expected.end()) rows.push_back(name);
    EXPECT_EQ(rows, expected);
    const std::vector<std::string> names = TraceNames();
    auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("Bhv_UpdateUserCommands"), at("AI_UpdateControllerInput"));
    EXPECT_LT(at("AI_UpdateControllerInput"), at("AI_UpdateInputFeedback"));
    EXPECT_LT(at("Bhv_UpdateGameStateBehaviours"), at("TeamAi_DecideTimeout"));
    EXPECT_LT(at("TeamAi_DecideTimeout"), at("Coach_UpdateTeamDirectives"));
    const AI_TRACE_ENTRY* facial = FindTrace("FacialState_UpdateActors");
    ASSERT_EQ(facial->argument_count, 2);
    EXPECT_FLOAT_EQ(facial->second, static_cast<float>(World()->total_time - World()->previous_total_time));
    const AI_TRACE_ENTRY* history = FindTrace("History_UpdateModule");
    EXPECT_EQ(history->first, 1.0f);
    EXPECT_FLOAT_EQ(history->second, 1.0f / 60.0f);
    EXPECT_EQ(FindTrace("Highlight_ResumeCapture")->first, 7.0f);
    EXPECT_FALSE(World()->flags & AI_WORLD_FLAG_RESUME_HIGHLIGHTS);
    EXPECT_NE(AI_GetTimeStamp(), AI_TIMESTAMP_VALID) << "row 2 advanced the stamp";
}

TEST_F(WorldUpdate, APendingGameRecordStartsWithTheNextStepAndNotWithoutOne) {
    GameFlow_ResetGameRecord();
    GameFlow_MarkGameRecordPending();
    World()->Update(0.0f);
    EXPECT_EQ(GameFlow_GetRecord()->state, GAMEFLOW_RECORD_PENDING) << "a zero step runs no step row";
    World()->Update(1.0f / 60.0f);
    EXPECT_EQ(GameFlow_GetRecord()->state, GAMEFLOW_RECORD_RUNNING);
    GameFlow_ResetGameRecord();
}

TEST_F(WorldUpdate, ZeroStepRunsOnlyTheEveryFrameRows) {
    const int32_t steps = World()->game_clock.step_count;
    const uint32_t stamp = AI_GetTimeStamp();
    World()->Update(0.0f);
    EXPECT_EQ(TraceNames(), kEveryFrameRows);
    EXPECT_EQ(World()->game_clock.step_count, steps + 1);
    EXPECT_EQ(AI_GetTimeStamp(), stamp);
    AiTrace_Clear();
    World()->Update(-0.1f);
    EXPECT_EQ(TraceNames(), kEveryFrameRows);
    EXPECT_EQ(AI_GetTimeStamp(), stamp) << "a negative step leaves the stamp";
}

class DEFERRED_STATE : public AI_REFERENCE_COUNTED_OBJECT {
public:
    bool DefersDeletion() const override { return true; }
};

TEST_F(WorldUpdate, BusyMenusOrKeyboardStopEveryRowWhileTheClockRuns) {
    menus.busy = 1;
    Main_SetMainMenuStack(&menus, 0);
    AI_REF_PTR<DEFERRED_STATE>(new DEFERRED_STATE).Release();
    EXPECT_EQ(AI_GetDeferredCount(), 1);
    World()->Update(1.0f / 60.0f);
    EXPECT_EQ(AiTrace_GetCount(), 0);
    EXPECT_EQ(AI_GetDeferredCount(), 1) << "not even row 62 ran";
    EXPECT_NEAR(World()->game_clock.time, 1.0 / 60.0, 1e-7);
    EXPECT_NEAR(World()->total_time, 1.0 / 60.0, 1e-7);
    menus.busy = 0;
    VirtualKeyboard_SetActive(true);
    World()->Update(1.0f / 60.0f);
    EXPECT_EQ(AiTrace_GetCount(), 0);
    VirtualKeyboard_SetActive(false);
    World()->Update(1.0f / 60.0f);
    EXPECT_EQ(AI_GetDeferredCount(), 0);
    EXPECT_GT(AiTrace_GetCount(), 0);
}

TEST_F(WorldUpdate, GameSpeedMapsToTheTimeScale) {
    const struct { float speed, scale; } cases[] = {{0.0f, 0.6f}, {0.25f, 0.8f}, {0.75f, 1.1f}, {1.0f, 1.2f}};
    Game_SetActive(true);
    for (const auto& c : cases) {
        GameSettings_SetGameSpeed(c.speed);
        World()->Update(0.01f);
        EXPECT_NEAR(World()->time_scale.current_scale, c.scale, 1e-6) << c.speed;
        EXPECT_NEAR(World()->last_scaled_step, 0.01f * c.scale, 1e-7);
    }
    Game_SetActive(false);
    GameSettings_SetGameSpeed(0.0f);
    World()->Update(0.01f);
    EXPECT_EQ(World()->time_scale.current_scale, 1.0f);
}

TEST_F(WorldUpdate, SlowMotionEasesBackToTheBaseScale) {
    AI_TIME_SCALE_RECORD& record = World()->time_scale;
    record.slow_motion_active = 1;
    record.slow_scale = 0.5f;
    record.length = 1.0f;
    record.time_left = 1.0f;
    record.ease_in = 0.5f;
    World()->Update(0.0f);
    EXPECT_FLOAT_EQ(record.current_scale, 0.5f);
    World()->Update(0.25f);
    EXPECT_FLOAT_EQ(record.current_scale, 0.75f);
    World()->Update(0.5f);
    EXPECT_FLOAT_EQ(record.current_scale, 1.0f);
    World()->Update(0.5f);
    EXPECT_EQ(record.slow_motion_active, 0);
}

TEST_F(WorldUpdate, CountdownFiresItsHookOnce) {
    World()->world_countdown = 1.0f / 6.0f;
    int fired_after = -1, fired = 0;
    for (int frame = 1; frame <= 20; ++frame) {
        AiTrace_Clear();
        World()->Update(1.0f / 60.0f);
        if (FindTrace("GameType_OnWorldCountdownExpired")) {
            ++fired;
            if (fired_after < 0) fired_after = frame;
        }
    }
    EXPECT_EQ(fired, 1);
    EXPECT_GE(fired_after, 10);
    EXPECT_LE(fired_after, 11);
    EXPECT_EQ(World()->world_countdown, 0.0f);
}

TEST_F(WorldUpdate, GameWorldStaysCurrentAcrossOtherWorlds) {
    AI_WORLD_SET* set = AI_GetWorldSet();
    EXPECT_EQ(set->current, World());
    AI_WORLD_MINIMAL* minimal = AI_CreateMinimalWorld(set, 7);
    EXPECT_EQ(set->current, World()) << "a second world leaves the first current";
    EXPECT_EQ(AiWorldSet_FindById(set, 7), minimal);
    minimal->Start();
    EXPECT_EQ(set->current, World());
    minimal->SetUp(1, nullptr);
    AiTrace_Clear();
    minimal->Update(0.1f);
    EXPECT_EQ(set->current, World());
    EXPECT_EQ(TraceNames(), std::vector<std::string>{"AI_MINIMAL::Update"});
    EXPECT_FLOAT_EQ(FindTrace("AI_MINIMAL::Update")->first, 0.1f) << "a minimal world scales without a cap";
    EXPECT_EQ(AI_GetGameClock(), &World()->game_clock);
    minimal->Destroy();
    EXPECT_EQ(set->current, World());
    AI_WORLD_ONLINE_BLACKTOP* street = AI_CreateOnlineBlacktopWorld(set, 9);
    street->Start();
    street->Update(0.1f);
    EXPECT_NEAR(street->game_clock.time, 0.1, 1e-7);
    EXPECT_EQ(set->current, World());
    // Unregistering the current world makes the new first current.
    set->current = World();
    AiWorldSet_Unregister(set, World());
    EXPECT_EQ(set->current, street);
    AiWorldSet_Register(set, World());
    street->Destroy();
    EXPECT_EQ(set->current, World());
}

TEST(WorldEndToEnd, BallDroppedThroughTheRimIsMadeThenBounces) {
    AI_TEST_SCENE scene(0);
    scene.DropBall(0, 400, 1272.54f);
    std::vector<int32_t> states;
    for (int frame = 0; frame < 180; ++frame) {
        scene.world->Update(1.0f / 60.0f);
        if (states.empty() || states.back() != scene.listener->state) states.push_back(scene.listener->state);
        if (scene.listener->floor_bounce_count > 0) break;
    }
    EXPECT_EQ(states, (std::vector<int32_t>{AIBALL_STATE_SHOT, AIBALL_STATE_IN_NET, AIBALL_STATE_THROUGH_NET}));
    EXPECT_EQ(scene.listener->rim_contact_count, 0);
    EXPECT_EQ(scene.listener->backboard_contact_count, 0);
    EXPECT_EQ(scene.listener->floor_bounce_count, 1);
}

struct FIRST_FLOOR_HIT : PHYSICS_EVENT_SUBSCRIBER {
    AI_REF_PTR<PHYSICS_COLLISION_EVENT> hit;
    void PhysicsEvent(AI_REF_PTR<::PHYSICS_EVENT> event) override {
        auto* collision = KZ_Cast<PHYSICS_COLLISION_EVENT>(event.Get());
        if (!hit && collision && collision->second_material->name == PHY_MATERIAL_FLOOR) hit.Assign(collision);
    }
    void PhysicsBodyUpdated(PHYSICS_BODY*, const PHYSICS_BODY_STATE*) override {}
};

TEST(WorldEndToEnd, FirstFloorBounceThroughTheWorldUpdate) {
    AI_TEST_SCENE scene(0);
    scene.ball->may_hit_actors = 0;
    scene.DropBall(0, 100, 0);
    FIRST_FLOOR_HIT recorder;
    scene.world->physics.Events().AddSubscriber(&recorder);
    for (int frame = 0; frame < 60 && !recorder.hit; ++frame) scene.world->Update(1.0f / 60.0f);
    ASSERT_TRUE(recorder.hit);
    EXPECT_NEAR(recorder.hit->time, 0.42497, 0.001);
    EXPECT_NEAR(recorder.hit->after.linear_velocity.y, -0.8f * recorder.hit->before.linear_velocity.y, 0.01f);
    scene.world->physics.Events().RemoveSubscriber(&recorder);
}

}  // namespace
