#include "basketball/ai/ai_world.h"

#include <algorithm>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_minimal.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_replay.h"
#include "basketball/ai/ai_timestamp.h"
#include "basketball/ai/ball_forces.h"
#include "basketball/ai/ball_future.h"
#include "basketball/ai/ball_queries.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/anm_world.h"
#include "basketball/ai/mood.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/subs_flow.h"
#include "basketball/ai/mvs_frame_update.h"
#include "basketball/ai/phy_actor_poses.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/stats_module.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/gameflow/gameflow_record.h"
#include "basketball/presentation/gamepresentation_hooks.h"
#include "basketball/specialevents/specialevent_hooks.h"
#include "common/ai/ai_report.h"
#include "common/history/history_hooks.h"
#include "common/conversation/gamestate.h"
#include "common/main/main_frame.h"
#include "common/media/virtualkeyboard.h"
#include "common/menus/menustack.h"
#include "common/settings/gamespeed.h"
#include "qbl/gamemodes/careermode_hooks.h"
#include "qbl/gamemodes/sidesettings.h"

namespace {

AI_WORLD_SET g_world_set;
AI_WORLD_FULL* g_game_world = nullptr;
bool g_world_updating = false;

// Game speed 0 runs at 0.6 of real time, 0.5 at real time, 1 at 1.2.
constexpr RANGE_MAP2 kSpeedMap{0.0f, 0.6f, 0.5f, 1.0f, 1.0f, 1.2f};

bool InRing(const AI_WORLD_SET* set, const AI_WORLD* world) {
    if (!set->first || !world) return false;
    const AI_WORLD* walk = set->first;
    do {
        if (walk == world) return true;
        walk = walk->next_world;
    } while (walk && walk != set->first);
    return false;
}

// After every start, end and update the game world is current whenever it
// is in the ring, so AI_GetGameClock reads its clock.
void RestoreCurrent(AI_WORLD_SET* set) { set->current = InRing(set, g_game_world) ? g_game_world : set->first; }

void World_UpdateTimedOverride(AI_TIME_SCALE_RECORD* record, float step) {
    const float speed = Game_IsActive() ? GameSettings_GetGameSpeed() : 0.5f;
    const float base = RangeMap2_Evaluate(kSpeedMap, speed);
    record->current_scale = base;
    if (!record->slow_motion_active) return;
    const float slow = record->slow_scale;
    const float lo = std::min(base, slow), hi = std::max(base, slow);
    record->time_left -= step;
    if (record->time_left > 0.0f) {
        const float e = record->ease_in;
        record->current_scale =
            e > 0.0f ? std::clamp(base + (slow - base) * (record->time_left - (record->length - e)) / e, lo, hi) : slow;
        return;
    }
    const float o = record->ease_out;
    if (o <= 0.0f) {
        record->slow_motion_active = 0;
        return;
    }
    record->ease_out_elapsed += step;
    record->current_scale = std::clamp(slow + (base - slow) * record->ease_out_elapsed / o, lo, hi);
    if (record->ease_out_elapsed >= o) record->slow_motion_active = 0;
}

bool UpdateIsGated() {
    const MENUKIT_MENU_STACK* menus = Main_GetMainMenuStack();
    return (menus && menus->IsBusy()) || VirtualKeyboard_IsActive();
}

// The six court bodies, their scenery added to the world, and the world's
// force source and collision filter.
PHYSICS_BODY* SetUpCourtPhysics(PHYSICS_WORLD* physics) {
    PHYSICS_BODY* bodies = new (std::nothrow) PHYSICS_BODY[6];
    if (bodies) {
        Phy_AddCourtBodies(physics, bodies);
    } else {
        AI_Report(u"The court bodies could not be made: the heap has no room");
    }
    AI_REF_PTR<PHYSICS_COMPUTE_FORCES> forces = Phy_CreateComputeForces();
    physics->SetForceSource(forces.Get());
    AI_REF_PTR<PHYSICS_COLLISION_FILTER> filter = Phy_CreateCollisionFilter();
    physics->SetCollisionFilter(filter.Get());
    return bodies;
}

}  // namespace

AI_WORLD::AI_WORLD(AI_WORLD_SET* set, uint32_t world_id) : id(world_id), owner_set(set) {
    AiWorldSet_Register(set, this);
}

// Controls link to each other both ways: the list is unpicked, not dropped.
AI_WORLD::~AI_WORLD() {
    // Clocks still hanging below (an actor or a record that outlives the
    // world) are cut loose, so their own detach later touches nothing freed.
    AiClock_Detach(&game_clock);
    AnimIk_ClearControls(&ik_controls);
}

void AI_WORLD::Start() {
    owner_set->current = this;
    AiClock_InitRoot(&game_clock);
    StartWorld();
    running = 1;
    RestoreCurrent(owner_set);
}

void AI_WORLD::End() {
    owner_set->current = this;
    running = 0;
    AI_FlushDeferredList();
    EndWorld();
    AiClock_Detach(&game_clock);
    RestoreCurrent(owner_set);
}

void AI_WORLD::Update(float step) {
    AI_WORLD_UPDATE_SCOPE updating;
    owner_set->current = this;
    previous_total_time = total_time;
    total_time += static_cast<double>(step);
    World_UpdateTimedOverride(&time_scale, step);
    const float scaled = ScaleTimeStep(step);
    AiClock_AdvanceRoot(&game_clock, scaled);
    last_scaled_step = scaled;
    UpdateWorld(scaled);
    RestoreCurrent(owner_set);
}

bool AI_IsWorldUpdating() { return g_world_updating; }

// Restoring the previous mark lets a world updated from inside another's
// update leave the outer mark standing.
AI_WORLD_UPDATE_SCOPE::AI_WORLD_UPDATE_SCOPE() : previous_(g_world_updating) { g_world_updating = true; }
AI_WORLD_UPDATE_SCOPE::~AI_WORLD_UPDATE_SCOPE() { g_world_updating = previous_; }

void AI_WORLD::Destroy() {
    if (running) End();
    AI_WORLD_SET* set = owner_set;
    AiWorldSet_Unregister(set, this);
    if (g_game_world == this) g_game_world = nullptr;
    delete this;
    RestoreCurrent(set);
}

AI_WORLD_FULL::AI_WORLD_FULL(AI_WORLD_SET* set, uint32_t world_id) : AI_WORLD(set, world_id) {
    SpecialEvent_PrepareArena();
    if (GameMode_GetModeKind() == 4 || GameType_GetRuleFlag(1)) flags |= AI_WORLD_FLAG_HOLD_BALL_IN_PLAY;
    court_bodies = SetUpCourtPhysics(&physics);
}

AI_WORLD_FULL::~AI_WORLD_FULL() {
    delete[] court_bodies;
    game_flow_events.Reset();
    shot_events.Reset();
}

float AI_WORLD_FULL::ScaleTimeStep(float step) {
    return std::min(step * time_scale.current_scale, AI_WORLD_FULL_MAX_STEP);
}

void AI_WORLD_FULL::UpdateWorld(float step) {
    if (UpdateIsGated()) return;
    AI_BalanceInactivePlayers();
    if (step > 0.0f) {
        AI_AdvanceTimeStamp(step);
        AI_UpdateCountdownTimers();
        AI_AccumulateActorActiveTime(step);
        AI_TrackPlayerVelocities(step);
        AiReplay_RecordActorFrame();
        StreetHub_UpdateGameHooks();
        AnimWorld_EndFrame();
        ActionSupport_UpdateTeamCounters();
        ActionSupport_UpdateRatingCache();
        Bhv_UpdateUserCommands(step);
        AI_UpdateInputFeedback();
        Bhv_UpdateGameStateBehaviours(step);
        Coach_UpdateTeamDirectives(step);
        GamePresentation_UpdateOverlayRequest(step);
        Arena_AdvanceSceneAnimations(step);
        Coach_UpdatePlayerRecords();
        GameFlow_StartPendingGameRecord();
        Bhv_UpdateAllActors();
        Mvs_UpdateCourtPlayerTimers();
        Con_UpdatePlayerControllers(step);
        Coach_ApplyPendingAdjustments();
        Mvs_UpdateAllActors();
        AnimWorld_UpdateActors(step);
        AnimIk_UpdateControls(&ik_controls, step);
        Phy_UpdateActorPoses(step);
        TeamAi_UpdateDefense(step);
        AI_AdvanceGamePhysics(step);
        AI_UpdateBalls();
        Injury_UpdateStoppage();
        AiReplay_RecordBallFrame();
        ActionSupport_UpdatePadFeedback();
        GameFlow_UpdateGameStats(step);
        Stats_UpdateFrame(step);
        Mood_Update(step);
        Badge_UpdateCourtPlayers();
        ActionSupport_UpdatePlayerFatigue();
        GameType_CallUpdate();
        TeamAi_UpdateTeamStats(step);
        ActionSupport_UpdatePassLeads();
        FacialState_UpdateActors(step, static_cast<float>(total_time - previous_total_time));
        UpdateFocusRecord();
        Bhv_UpdateUserPrompts();
        Tutorial_UpdateVisualCues();
        Rhythm_UpdateTimer(step);
        SpecialEvent_UpdateAnnouncer(step);
        Defense_UpdateRotationTimer(step);
        History_UpdateModule(TeamAi_IsClockPaused() ? 0 : 1, step);
        AI_UpdatePlayerBallHotspots();
        SpecialEvent_UpdateContest(step);
        AI_UpdateBallOwnership();
        if (world_countdown > 0.0f) {
            world_countdown -= step;
            if (!(world_countdown > 0.0f)) {
                world_countdown = 0.0f;
                GameType_OnWorldCountdownExpired();
            }
        }
    }
    Tutorial_UpdateDrillManager();
    Situation_UpdateClockPause(step);
    AI_UpdatePracticeDrill();
    GameFlow_UpdatePresentationActions(step);
    CoachSatisfaction_GetManager()->Update();
    Coach_UpdateAdjustments(step);
    CareerStretch_UpdateStats(step);
    AccoladeTracker_Update(step);
    Shootaround_Update(step);
    Bhv_UpdateDelayTimers(step);
    CareerMode_UpdateGameProgress(step);
    if (flags & AI_WORLD_FLAG_RESUME_HIGHLIGHTS) {
        flags &= ~AI_WORLD_FLAG_RESUME_HIGHLIGHTS;
        Highlight_ResumeCapture(7);
    }
    AI_FlushDeferredList();
}

void AI_WORLD_FULL::UpdateFocusRecord() {
    focus_record = nullptr;
    if (!AI_GetGameBall()) return;
    AI_ACTOR* handler = AI_GetGameBallHandler();
    AI_QBL_ACTOR* player = handler ? handler->AsQblActor() : nullptr;
    if (!player || player->kind != AI_KIND_COURT_PLAYER) return;
    if (player->motion_data && (player->motion_data->flags & MVS_FLAG_BLOCKS_FOCUS)) return;
    if (Mvs_StateBlocksFocus(player)) return;
    if (!GameType_IsActive() || GameType_GetGameState() != 10) return;
    if (!player->controller || player->controller->slot == -1) return;
    focus_record = Mvs_FindMultiActorFocus(player, 1, 0, 0, 0);
}

AI_WORLD_MINIMAL::AI_WORLD_MINIMAL(AI_WORLD_SET* set, uint32_t world_id) : AI_WORLD(set, world_id) {
    court_bodies = SetUpCourtPhysics(&physics);
}

AI_WORLD_MINIMAL::~AI_WORLD_MINIMAL() { Release(); }

void AI_WORLD_MINIMAL::UpdateWorld(float step) {
    if (minimal) minimal->Update(step, 0);
}

void AI_WORLD_MINIMAL::Reset() {
    if (minimal) minimal->Reset();
}

void AI_WORLD_MINIMAL::SetUp(int32_t mode, void* record) {
    setup_record = record;
    if (minimal) {
        minimal->End();
        delete minimal;
    }
    minimal = new (std::nothrow) AI_MINIMAL(mode);
    if (!minimal) AI_Report(u"A minimal world's mode could not be made: the heap has no room");
}

void AI_WORLD_MINIMAL::Release() {
    delete[] court_bodies;
    court_bodies = nullptr;
    if (minimal) {
        minimal->End();
        delete minimal;
        minimal = nullptr;
    }
}

AI_WORLD_SET* AI_GetWorldSet() { return &g_world_set; }

AI_WORLD_FULL* AI_CreateFullWorld(AI_WORLD_SET* set, uint32_t id) { return AI_New<AI_WORLD_FULL>(set, id); }
AI_WORLD_MINIMAL* AI_CreateMinimalWorld(AI_WORLD_SET* set, uint32_t id) { return AI_New<AI_WORLD_MINIMAL>(set, id); }
AI_WORLD_ONLINE_BLACKTOP* AI_CreateOnlineBlacktopWorld(AI_WORLD_SET* set, uint32_t id) {
    return AI_New<AI_WORLD_ONLINE_BLACKTOP>(set, id);
}

void AiWorldSet_Register(AI_WORLD_SET* set, AI_WORLD* world) {
    if (!set->first) {
        set->first = world;
        world->previous_world = world;
        world->next_world = world;
    } else {
        AI_WORLD* last = set->first->previous_world;
        world->previous_world = last;
        world->next_world = set->first;
        last->next_world = world;
        set->first->previous_world = world;
    }
    if (!set->current) set->current = world;
}

void AiWorldSet_Unregister(AI_WORLD_SET* set, AI_WORLD* world) {
    if (!InRing(set, world)) return;
    if (set->first == world) set->first = world->next_world != world ? world->next_world : nullptr;
    if (set->current == world) set->current = set->first;
    world->previous_world->next_world = world->next_world;
    world->next_world->previous_world = world->previous_world;
    world->previous_world = nullptr;
    world->next_world = nullptr;
}

AI_WORLD* AiWorldSet_FindById(AI_WORLD_SET* set, uint32_t id) {
    AI_WORLD* walk = set->first;
    if (!walk) return nullptr;
    do {
        if (walk->id == id) return walk;
        walk = walk->next_world;
    } while (walk != set->first);
    return nullptr;
}

void AiWorldSet_DestroyAll(AI_WORLD_SET* set) {
    while (AI_WORLD* world = set->first) {
        if (world->running) {
            set->current = world;
            world->running = 0;
            AI_FlushDeferredList();
            world->EndWorld();
            AiClock_Detach(&world->game_clock);
        }
        AiWorldSet_Unregister(set, world);
        if (g_game_world == world) g_game_world = nullptr;
        delete world;
    }
    set->current = nullptr;
}

AI_WORLD_FULL* AI_GetGameWorld() { return g_game_world; }
void AI_SetGameWorld(AI_WORLD_FULL* world) { g_game_world = world; }

AI_CLOCK* AI_GetGameClock() {
    AI_WORLD* world = g_world_set.current;
    return world ? &world->game_clock : nullptr;
}

namespace {

bool AiWorldBallFlightStartsFuture(int32_t state) {
    return state == AIBALL_STATE_ROLLING || state == AIBALL_STATE_SHOT || state == AIBALL_STATE_MISSED ||
           state == AIBALL_STATE_DEAD || state == AIBALL_STATE_THROUGH_NET;
}

}  // namespace

void AI_AdvanceGamePhysics(float step) {
    AI_WORLD_FULL* world = AI_GetGameWorld();
    if (!world) return;
    world->physics.AdvanceTo(world->game_clock.time);
    // The prediction follows the live ball once the live world has moved on.
    AI_BALL* ball = AI_GetGameBall();
    BallFuture_Extend(ball, step);
    BALL_FUTURE* future = BallFuture_Get();
    if (future->active && (future->watched_ball != ball || !Ball_IsPredictionInStep(ball))) BallFuture_Reset();
    // A ball flying free with no prediction that agrees with it starts one.
    if (ball != nullptr && !future->active && AiWorldBallFlightStartsFuture(ball->state)) BallFuture_Start(ball);
}
