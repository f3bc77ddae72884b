// The defensive directive an AI defender follows when no special
// assignment applies: the guard target of his team's scheme turned into
// stick input and locomotion requests; and the record the shot event
// manager hands its subscribers when a shot is released.
#pragma once

#include <cstdint>

#include "basketball/ai/defense_directive.h"

class AI_ACTOR;

// Result bits of a guard target.
constexpr uint32_t GUARD_RESULT_AT_BALL = 1u << 0;
constexpr uint32_t GUARD_RESULT_BIT2 = 1u << 2;
constexpr uint32_t GUARD_RESULT_FACE = 1u << 4;
constexpr uint32_t GUARD_RESULT_PRESS = 1u << 6;
constexpr uint32_t GUARD_RESULT_BIT7 = 1u << 7;
constexpr uint32_t GUARD_RESULT_PRESSURE = 1u << 9;
constexpr uint32_t GUARD_RESULT_BIT10 = 1u << 10;
constexpr uint32_t GUARD_RESULT_HOLD_BACK = 1u << 11;
constexpr uint32_t GUARD_RESULT_STYLE_SHIFT = 13;
constexpr uint32_t GUARD_RESULT_CLOSE_OUT = 1u << 15;

// Controller flag bits the directive writes.
constexpr uint32_t DEFAULT_DIRECTIVE_PRESSURE_FLAG = 1u << 1;
constexpr uint32_t DEFAULT_DIRECTIVE_FACE_FLAG = 1u << 2;
constexpr uint32_t DEFAULT_DIRECTIVE_MOVE_FLAG = 1u << 4;
constexpr uint32_t DEFAULT_DIRECTIVE_CLOSE_OUT_FLAG = 1u << 13;

// Where the defensive scheme wants the defender.
struct DEFENSE_GUARD_TARGET {
    KZVECTOR4 position;
    uint32_t result;
    AI_ACTOR* actor;
};

class AI_DEFAULT_DIRECTIVE : public AI_DEFENSE_DIRECTIVE {
public:
    AI_DEFAULT_DIRECTIVE() : AI_DEFENSE_DIRECTIVE(DEFENSE_DIRECTIVE_DEFAULT) {}
    // 0 without a defender, else 1.
    int Update(AI_DEFENSE_INFO* context) override;

    // The working values of the last update.
    uint32_t escape_heading = 0;
    uint32_t reference_heading = 0;
    uint32_t stick_heading = 0;
    int32_t deep = 0;
    int32_t contact = 0;
    int32_t step_word = 0;
    int32_t turn_side = 1;
    AI_ACTOR* target_actor = nullptr;
};

// The shot-released event's record.
struct ShotReleasedInfo {
    AI_ACTOR* shooter;
    float timing[2];
    float distance_to_basket;
    int32_t user_shot;
};
void ShotReleasedInfo_Init(ShotReleasedInfo* info, AI_ACTOR* shooter);
