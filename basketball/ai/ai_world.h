// The AI world: the container in which a game, a practice, a story scene or
// an online street game is simulated. It owns its game clock and its physics
// world with the court's scenery bodies; once per frame the game loop hands
// it the frame time, which it scales, caps and runs through its kind's update
// (a fixed sequence of steps for a full game).
#pragma once

#include <cstdint>

#include "basketball/ai/ai_gameevents.h"
#include "basketball/ai/anm_ik_controls.h"
#include "basketball/ai/physics_world.h"
#include "common/ai/ai_clock.h"

class AI_WORLD_SET;
class AI_MINIMAL;

constexpr uint32_t AI_GAME_WORLD_ID = 0x12451028u;
constexpr float AI_WORLD_FULL_MAX_STEP = 0.05f;

// Slow motion and the game-speed scale of the world's time.
struct AI_TIME_SCALE_RECORD {
    int32_t slow_motion_active = 0;
    int32_t spare = 0;
    float current_scale = 1.0f;
    float slow_scale = 1.0f;
    float time_left = 0.0f;
    float length = 0.0f;
    float ease_in = 0.0f;
    float ease_out = 0.0f;
    float ease_out_elapsed = 0.0f;
};

class AI_WORLD : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("AI_WORLD", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    // Registers the world in the set.
    AI_WORLD(AI_WORLD_SET* set, uint32_t id);
    ~AI_WORLD() override;
    AI_WORLD(const AI_WORLD&) = delete;
    AI_WORLD& operator=(const AI_WORLD&) = delete;

    virtual AI_GAME_FLOW_EVENT_MANAGER* GetGameFlowEventManager() { return nullptr; }
    virtual AI_SHOT_EVENT_MANAGER* GetShotEventManager() { return nullptr; }
    virtual void StartWorld() {}
    virtual void EndWorld() {}
    virtual void UpdateWorld(float step) { (void)step; }
    virtual float ScaleTimeStep(float step) { return step * time_scale.current_scale; }

    void Start();
    void End();
    void Update(float step);
    // Ends a running world, unregisters and deletes it.
    void Destroy();

    uint32_t id;
    int32_t running = 0;
    AI_TIME_SCALE_RECORD time_scale;
    AI_CLOCK game_clock{};
    float last_scaled_step = 0.0f;
    double previous_total_time = 0.0;
    double total_time = 0.0;
    PHYSICS_WORLD physics;
    // The world's IK control list, run after its animators each frame.
    ANIMATION_IK_CONTROL_LIST ik_controls;
    AI_WORLD_SET* owner_set;
    AI_WORLD* previous_world = nullptr;
    AI_WORLD* next_world = nullptr;
};

constexpr uint32_t AI_WORLD_FLAG_TEAM_STATE = 1u << 0;
constexpr uint32_t AI_WORLD_FLAG_ALTERNATIVE_SEATING = 1u << 1;
constexpr uint32_t AI_WORLD_FLAG_RESUME_HIGHLIGHTS = 1u << 2;
constexpr uint32_t AI_WORLD_FLAG_HOLD_BALL_IN_PLAY = 1u << 3;

class AI_WORLD_FULL : public AI_WORLD {
    KZ_CLASS("AI_WORLD_FULL", AI_WORLD)

    AI_WORLD_FULL(AI_WORLD_SET* set, uint32_t id);
    ~AI_WORLD_FULL() override;

    AI_GAME_FLOW_EVENT_MANAGER* GetGameFlowEventManager() override { return &game_flow_events; }
    AI_SHOT_EVENT_MANAGER* GetShotEventManager() override { return &shot_events; }
    void UpdateWorld(float step) override;
    float ScaleTimeStep(float step) override;
    // Builds the game's population and resets the game subsystems; the end
    // undoes it (both in world_start.cpp).
    void StartWorld() override;
    void EndWorld() override;
    void UpdateFocusRecord();

    AI_GAME_FLOW_EVENT_MANAGER game_flow_events;
    AI_SHOT_EVENT_MANAGER shot_events;
    float world_countdown = 0.0f;
    void* focus_record = nullptr;
    PHYSICS_BODY* court_bodies = nullptr;
    uint32_t flags = 0;
    // Clear for a world whose actors a test or benchmark places itself: its
    // start and end then leave the population alone.
    bool populate = true;
};

class AI_WORLD_MINIMAL : public AI_WORLD {
    KZ_CLASS("AI_WORLD_MINIMAL", AI_WORLD)

    AI_WORLD_MINIMAL(AI_WORLD_SET* set, uint32_t id);
    ~AI_WORLD_MINIMAL() override;

    void UpdateWorld(float step) override;
    void Reset();
    // Creates the minimal-mode object for the mode.
    void SetUp(int32_t mode, void* setup_record);
    void Release();

    AI_MINIMAL* minimal = nullptr;
    PHYSICS_BODY* court_bodies = nullptr;
    void* setup_record = nullptr;
};

class AI_WORLD_ONLINE_BLACKTOP : public AI_WORLD {
    KZ_CLASS("AI_WORLD_ONLINE_BLACKTOP", AI_WORLD)
    using AI_WORLD::AI_WORLD;
};

// A ring of worlds, one of them current.
class AI_WORLD_SET {
public:
    AI_WORLD* first = nullptr;
    AI_WORLD* current = nullptr;
};

AI_WORLD_SET* AI_GetWorldSet();
AI_WORLD_FULL* AI_CreateFullWorld(AI_WORLD_SET* set, uint32_t id);
AI_WORLD_MINIMAL* AI_CreateMinimalWorld(AI_WORLD_SET* set, uint32_t id);
AI_WORLD_ONLINE_BLACKTOP* AI_CreateOnlineBlacktopWorld(AI_WORLD_SET* set, uint32_t id);
void AiWorldSet_Register(AI_WORLD_SET* set, AI_WORLD* world);
void AiWorldSet_Unregister(AI_WORLD_SET* set, AI_WORLD* world);
AI_WORLD* AiWorldSet_FindById(AI_WORLD_SET* set, uint32_t id);
void AiWorldSet_DestroyAll(AI_WORLD_SET* set);

// The full world of the running game, or null.
AI_WORLD_FULL* AI_GetGameWorld();
void AI_SetGameWorld(AI_WORLD_FULL* world);
// The current world's game clock, or null without a world.
AI_CLOCK* AI_GetGameClock();
// True while a world runs its frame update. State the update caches (player
// attributes) may be filled only then; a read from a menu between frames
// must leave the running game exactly as it was.
bool AI_IsWorldUpdating();

// Marks a stretch of code as part of the frame update for its lifetime (the
// world's own update opens one); the previous mark comes back at its end.
class AI_WORLD_UPDATE_SCOPE {
public:
    AI_WORLD_UPDATE_SCOPE();
    ~AI_WORLD_UPDATE_SCOPE();
    AI_WORLD_UPDATE_SCOPE(const AI_WORLD_UPDATE_SCOPE&) = delete;
    AI_WORLD_UPDATE_SCOPE& operator=(const AI_WORLD_UPDATE_SCOPE&) = delete;

private:
    bool previous_;
};

// Step 27 of the full world's frame: advances the game world's physics world
// to its game clock.
void AI_AdvanceGamePhysics(float step);
