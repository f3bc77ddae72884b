// Defensive directives: the ways of guarding (on the ball, denying, helping,
// cutting off, dropping ...). Directives keep no state of their own: every
// defender's state lives in his AI_DEFENSE_INFO, so one instance of each kind
// serves all defenders, kept in a table by type number.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_DEFENSE_INFO;

constexpr int DEFENSE_DIRECTIVE_TYPES = 21;
enum DEFENSE_DIRECTIVE_TYPE : int {
    DEFENSE_DIRECTIVE_DEFAULT = 0,
    DEFENSE_DIRECTIVE_IGNORE = 1,
    DEFENSE_DIRECTIVE_ONBALL = 2,
    DEFENSE_DIRECTIVE_OFFBALL = 3,
    DEFENSE_DIRECTIVE_TETHERED = 4,
    DEFENSE_DIRECTIVE_MIRROR = 5,
    DEFENSE_DIRECTIVE_SHADOW = 6,
    DEFENSE_DIRECTIVE_SPLIT = 7,
    DEFENSE_DIRECTIVE_HELP = 8,
    DEFENSE_DIRECTIVE_CUTOFF = 9,
    DEFENSE_DIRECTIVE_FORCE = 10,
    DEFENSE_DIRECTIVE_RECOVER = 11,
    DEFENSE_DIRECTIVE_CLOSE = 12,
    DEFENSE_DIRECTIVE_WALL = 13,
    DEFENSE_DIRECTIVE_HEDGE = 14,
    DEFENSE_DIRECTIVE_ANCHOR = 15,
    DEFENSE_DIRECTIVE_DROP = 16,
    DEFENSE_DIRECTIVE_REROUTE = 17,
    DEFENSE_DIRECTIVE_PICKUP = 18,
    DEFENSE_DIRECTIVE_INTERCEPT = 19,
    DEFENSE_DIRECTIVE_FRONT = 20,
};

// A stick pushed fully moves the destination this far ahead.
constexpr float DEFENSE_STICK_REACH = 182.88f;
// The boundary limit looks this far ahead along the stick.
constexpr float DEFENSE_BOUNDARY_LOOKAHEAD = 304.8f;
// The avoidance step watches actors this far ahead and this close to the
// path.
constexpr float DEFENSE_AVOID_LOOKAHEAD = 182.88f;
constexpr float DEFENSE_AVOID_RADIUS = 60.96f;
constexpr int DEFENSE_AVOID_MAX_TURN = 8192;

class AI_DEFENSE_DIRECTIVE {
public:
    explicit AI_DEFENSE_DIRECTIVE(int type) : type_(type) {}
    virtual ~AI_DEFENSE_DIRECTIVE() = default;

    int GetType() const { return type_; }
    // Sets the reaction delay (0.2 s for CUTOFF, else 0.05 s) and starts the
    // targets' directive marks afresh; 1.
    virtual int Begin(AI_DEFENSE_INFO* context);
    // Per-frame steering; 1 when it steered. The kinds that steer override
    // it; the base steers nothing.
    virtual int Update(AI_DEFENSE_INFO* context);
    // Hands the defender back: clears motion bit 27 of an AI-driven
    // defender and the re-evaluation timer; 1.
    virtual int End(AI_DEFENSE_INFO* context);
    // 1 while within the reaction delay the assignment keeps the ball state
    // it had when the directive began.
    int ShouldHold(const AI_DEFENSE_INFO* context, float seconds) const;

private:
    int type_;
};

class AI_CUTOFF_DIRECTIVE : public AI_DEFENSE_DIRECTIVE {
public:
    AI_CUTOFF_DIRECTIVE() : AI_DEFENSE_DIRECTIVE(DEFENSE_DIRECTIVE_CUTOFF) {}
    // Cuts off an assignment who comes at the defender: by the angle between
    // the assignment's lead vector and the heading from the defender to him
    // (150, 160, 170 degrees -> 1, 0.4, 0), steps across toward the spot
    // side with magnitude max(x, 0.401) when x exceeds 0.3 (0.401 while the
    // defender moves slowly); otherwise stands, facing along the lead. 0
    // without a defender or an assignment.
    int Update(AI_DEFENSE_INFO* context) override;
};

class AI_DROP_DIRECTIVE : public AI_DEFENSE_DIRECTIVE {
public:
    AI_DROP_DIRECTIVE() : AI_DEFENSE_DIRECTIVE(DEFENSE_DIRECTIVE_DROP) {}
    // The heading toward the assignment's position plus half his lead,
    // limited to 8192 either side of the heading to the assignment; that
    // heading itself when the two differ by more than 21845.
    static uint32_t ComputeFacing(const AI_DEFENSE_INFO* context);
};

// Creates one instance of each kind into the table at its type number, then
// loads the selection graph.
void DefenseDirective_CreateAll();
void DefenseDirective_DestroyAll();
// The table's instance of a type; null for an empty table or another type.
AI_DEFENSE_DIRECTIVE* DefenseDirective_Get(int type);
// Loads the directive-selection graph; false until the locomotion models
// exist to hold it (calls are counted).
bool DefenseDirective_LoadSelectionGraph();
int32_t DefenseDirective_GetGraphLoadCount();

// A signed 16-bit turn steering the defender around the actors on his path
// (all but himself and his assignment), keeping the side remembered in the
// defender target's avoid bits; 0 when nothing is in the way.
int DefenseDirective_ComputeAvoidanceTurn(const AI_DEFENSE_DIRECTIVE* directive, AI_DEFENSE_INFO* context,
                                          uint32_t stick_direction, float weight);
// Scales the stick's parts down when the point 304.8 cm ahead along it
// passes a side or end line; clears the fast bit when the magnitude fell by
// more than 0.05 to below 0.9. True when it limited.
bool DefenseDirective_LimitStickNearBoundary(const AI_DEFENSE_DIRECTIVE* directive, AI_DEFENSE_INFO* context);
// destination = position + magnitude x 182.88 x unit(stick direction),
// court clamped.
void DefenseDirective_SetDestinationFromStick(const AI_DEFENSE_DIRECTIVE* directive, AI_ACTOR* defender);
// The closing step: hands the AI override back (bit 1).
void DefenseDirective_FinishMove(const AI_DEFENSE_DIRECTIVE* directive, AI_DEFENSE_INFO* context,
                                 const KZVECTOR4& point);

// Where the actor is sent; set by the steering steps.
void AI_SetActorDestination(const AI_ACTOR* actor, const KZVECTOR4& point);
bool AI_GetActorDestination(const AI_ACTOR* actor, KZVECTOR4* point);
void AI_ClearActorDestinations();
