#include "basketball/ai/ai_ball.h"

#include <algorithm>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/physics_world.h"
#include "common/ai/ai_object.h"
#include "common/ai/ai_report.h"

namespace {
AI_BALL* g_game_ball = nullptr;
AI_BALL* g_balls[AIBALL_MAX_BALLS] = {};
int32_t g_ball_count = 0;
AI_BALL* g_ball_table[AIBALL_MAX_BALLS] = {};
int32_t g_created_balls = 0;
}  // namespace

AI_BALL::AI_BALL() { Phy_MakeBallBody(&body); }

AI_BALL::~AI_BALL() {
    LeavePhysics();
    AI_UnregisterBall(this);
    if (g_game_ball == this) g_game_ball = nullptr;
}

void AI_BALL::ChangeStateType(int32_t new_state) { state = new_state; }

void AI_BALL::SetStateWithMotion(int32_t new_state) {
    holder = nullptr;
    state = new_state;
}

void AI_BALL::EnterPhysics(PHYSICS_WORLD* physics) {
    if (physics == nullptr) return;
    if (!body.world) physics->AddBody(&body);
    if (event_source == nullptr && physics->Events().AddSubscriber(this)) event_source = physics;
}

void AI_BALL::LeavePhysics() {
    if (event_source) event_source->Events().RemoveSubscriber(this);
    event_source = nullptr;
    if (body.world) body.world->RemoveBody(&body);
}

AI_BALL* AiBall_FromBody(PHYSICS_BODY* body) {
    AI_PROP* prop = AiProp_FromBody(body);
    return prop ? KZ_Cast<AI_BALL>(prop) : nullptr;
}

AI_BALL* AI_GetGameBall() { return g_game_ball; }
void AI_SetGameBall(AI_BALL* ball) { g_game_ball = ball; }
int32_t AI_GetBallCount() { return g_ball_count; }
AI_BALL* AI_GetBall(int32_t index) { return index >= 0 && index < g_ball_count ? g_balls[index] : nullptr; }

bool AI_RegisterBall(AI_BALL* ball) {
    if (g_ball_count >= AIBALL_MAX_BALLS) return false;
    g_balls[g_ball_count++] = ball;
    return true;
}

void AI_UnregisterBall(AI_BALL* ball) {
    for (int32_t i = 0; i < g_ball_count; ++i) {
        if (g_balls[i] != ball) continue;
        for (int32_t j = i + 1; j < g_ball_count; ++j) g_balls[j - 1] = g_balls[j];
        --g_ball_count;
        return;
    }
}

namespace {

// Until the ball behaviours place the balls for a game, each starts at rest
// on the floor in a row beside the court, apart from the others: balls made
// on one spot would spend every physics step pushing each other apart.
void PlaceOnRack(AI_BALL* ball, int32_t index) {
    constexpr float kRackX = 900.0f;
    constexpr float kSpacing = 3.0f * PHY_BALL_RADIUS;
    const float z = (static_cast<float>(index) - 12.0f) * kSpacing;
    PhysicsBody_SetState(&ball->body, PHYSICS_BODY_STATE{{kRackX, PHY_BALL_RADIUS, z, 1}, {0, 0, 0, 1}, {}, {}});
}

}  // namespace

void AI_InitBalls(int32_t count) {
    if (count < 1 || count > AIBALL_MAX_BALLS) AI_Report(u"AI_InitBalls: the ball count is outside 1..25");
    count = std::clamp(count, 0, AIBALL_MAX_BALLS);
    AI_DestroyBalls();
    g_created_balls = count;
    AI_WORLD_FULL* world = AI_GetGameWorld();
    AI_BALL* head = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        AI_BALL* ball = AI_New<AI_BALL>();
        g_ball_table[i] = ball;
        // A ball that could not be made leaves its entry empty and is skipped.
        if (!ball) continue;
        ball->ball_id = i;
        PlaceOnRack(ball, i);
        ball->next_ball = head;
        head = ball;
        AI_RegisterBall(ball);
        if (world) ball->EnterPhysics(&world->physics);
    }
    AI_SetGameBall(head);
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) actor->game_ball = head;
}

void AI_DestroyBalls() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) actor->game_ball = nullptr;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(1); actor; actor = AI_NextInList(actor)) actor->game_ball = nullptr;
    for (AI_BALL*& ball : g_ball_table) {
        if (!ball) continue;
        if (ball->owner) ball->DetachPropFromActor();
        ball->state = AIBALL_STATE_DEAD;
        delete ball;
        ball = nullptr;
    }
    g_created_balls = 0;
}

int32_t AI_GetCreatedBallCount() { return g_created_balls; }
AI_BALL* AI_GetTableBall(int32_t index) {
    return index >= 0 && index < AIBALL_MAX_BALLS ? g_ball_table[index] : nullptr;
}
