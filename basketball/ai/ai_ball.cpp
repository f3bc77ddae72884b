#include "basketball/ai/ai_ball.h"

#include "basketball/ai/physics_shapes.h"

namespace {
AI_BALL* g_game_ball = nullptr;
AI_BALL* g_balls[AIBALL_MAX_BALLS] = {};
int32_t g_ball_count = 0;
}  // namespace

AI_BALL::AI_BALL() { Phy_MakeBallBody(&body); }

AI_BALL::~AI_BALL() {
    AI_UnregisterBall(this);
    if (g_game_ball == this) g_game_ball = nullptr;
}

float AI_BALL::CheckStep(float step_length, PHYSICS_BODY* scratch, PHYSICS_BODY* real) {
    // The ball's own course correction comes with the ball's behaviours;
    // until then the integrator keeps the whole step.
    (void)scratch;
    (void)real;
    return step_length;
}

void AI_BALL::ChangeStateType(int32_t new_state) { state = new_state; }

void AI_BALL::SetStateWithMotion(int32_t new_state) {
    holder = nullptr;
    state = new_state;
}

void AI_BALL::PhysicsEvent(AI_REF_PTR<::PHYSICS_EVENT> event) { (void)event; }

void AI_BALL::PhysicsBodyUpdated(PHYSICS_BODY* updated, const PHYSICS_BODY_STATE* previous) {
    (void)updated;
    (void)previous;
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
