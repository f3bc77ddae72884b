#include "basketball/ai/defense_directive.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_default_directive.h"
#include "basketball/ai/defense_info.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/rangemap.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr float kCutoffReactionDelay = 0.2f;
constexpr float kReactionDelay = 0.05f;
constexpr RANGE_MAP2 kCutoffByAngle = {150.0f, 1.0f, 160.0f, 0.4f, 170.0f, 0.0f};
constexpr float kCutoffThreshold = 0.3f;
constexpr float kCutoffSlowThreshold = 0.401f;
constexpr float kCutoffMinMagnitude = 0.401f;
constexpr int kCutoffSlowLevel = 2;
constexpr float kCutoffMinTurn = 5461.0f;
constexpr float kCutoffMaxTurn = 16384.0f;
constexpr int kDropFacingLimit = 8192;
constexpr int kDropFacingGiveUp = 21845;
constexpr float kFastKeptMagnitude = 0.9f;
constexpr float kFastKeptDrop = 0.05f;
constexpr uint32_t kAiOverrideSteering = 0x2;
constexpr float kRadiansToDegrees = 57.29577951f;

std::unique_ptr<AI_DEFENSE_DIRECTIVE> g_Directives[DEFENSE_DIRECTIVE_TYPES];
int32_t g_GraphLoads = 0;

struct DESTINATION {
    const AI_ACTOR* Actor;
    KZVECTOR4 Point;
};
constexpr int kDestinations = 32;
DESTINATION g_Destinations[kDestinations] = {};
int g_DestinationCount = 0;

bool IsAiDriven(const AI_ACTOR* actor) {
    const CON_CONTROLLER* c = actor ? actor->controller : nullptr;
    return c && (c->slot == -1 || c->aiOverride != 0);
}

AI_ACTOR* TargetActor(const AI_DEFENSE_INFO* context, int slot) {
    const AI_DEFENSE_TARGET* target = context->GetTarget(slot);
    return target ? target->GetActor() : nullptr;
}

KZVECTOR4 Minus(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x - b.x, 0.0f, a.z - b.z, 0.0f}; }

}  // namespace

int AI_DEFENSE_DIRECTIVE::Begin(AI_DEFENSE_INFO* context) {
    context->reactionDelay = type_ == DEFENSE_DIRECTIVE_CUTOFF ? kCutoffReactionDelay : kReactionDelay;
    for (int slot = 0; slot < DEFENSE_TARGET_SLOTS; ++slot) {
        AI_DEFENSE_TARGET* target = context->GetTarget(slot);
        if (!target) continue;
        target->flags &= ~DEFENSE_TARGET_DIRECTIVE_MARKS;
        target->flagsAtStart = target->flags;
    }
    if (type_ == DEFENSE_DIRECTIVE_IGNORE) context->reevaluationTimer = 0.0f;
    return 1;
}

int AI_DEFENSE_DIRECTIVE::Update(AI_DEFENSE_INFO* context) {
    (void)context;
    return 0;
}

int AI_DEFENSE_DIRECTIVE::End(AI_DEFENSE_INFO* context) {
    AI_ACTOR* defender = context->GetDefender();
    if (IsAiDriven(defender) && defender->motion_data) defender->motion_data->flags &= ~MVS_FLAG_AI_DEFENSE;
    context->reevaluationTimer = 0.0f;
    return 1;
}

int AI_DEFENSE_DIRECTIVE::ShouldHold(const AI_DEFENSE_INFO* context, float seconds) const {
    const AI_DEFENSE_TARGET* assignment = context->GetTarget(DEFENSE_SLOT_ASSIGNMENT);
    if (!assignment || seconds >= context->reactionDelay) return 0;
    for (uint64_t bit : {DEFENSE_TARGET_BALL_LIVE, DEFENSE_TARGET_BALL_HELD}) {
        if ((assignment->flags & bit) && (assignment->flagsAtStart & bit)) return 1;
    }
    return 0;
}

void DefenseDirective_CreateAll() {
    for (int type = 0; type < DEFENSE_DIRECTIVE_TYPES; ++type) {
        if (type == DEFENSE_DIRECTIVE_DEFAULT) {
            g_Directives[type] = std::make_unique<AI_DEFAULT_DIRECTIVE>();
        } else if (type == DEFENSE_DIRECTIVE_CUTOFF) {
            g_Directives[type] = std::make_unique<AI_CUTOFF_DIRECTIVE>();
        } else if (type == DEFENSE_DIRECTIVE_DROP) {
            g_Directives[type] = std::make_unique<AI_DROP_DIRECTIVE>();
        } else {
            g_Directives[type] = std::make_unique<AI_DEFENSE_DIRECTIVE>(type);
        }
    }
    DefenseDirective_LoadSelectionGraph();
}

void DefenseDirective_DestroyAll() {
    for (auto& directive : g_Directives) directive.reset();
}

AI_DEFENSE_DIRECTIVE* DefenseDirective_Get(int type) {
    return type >= 0 && type < DEFENSE_DIRECTIVE_TYPES ? g_Directives[type].get() : nullptr;
}

bool DefenseDirective_LoadSelectionGraph() {
    ++g_GraphLoads;
    return false;
}

int32_t DefenseDirective_GetGraphLoadCount() { return g_GraphLoads; }

void AI_SetActorDestination(const AI_ACTOR* actor, const KZVECTOR4& point) {
    if (!actor) return;
    for (int i = 0; i < g_DestinationCount; ++i) {
        if (g_Destinations[i].Actor == actor) {
            g_Destinations[i].Point = point;
            return;
        }
    }
    if (g_DestinationCount < kDestinations) g_Destinations[g_DestinationCount++] = {actor, point};
}

bool AI_GetActorDestination(const AI_ACTOR* actor, KZVECTOR4* point) {
    for (int i = 0; i < g_DestinationCount; ++i) {
        if (g_Destinations[i].Actor == actor) {
            *point = g_Destinations[i].Point;
            return true;
        }
    }
    return false;
}

void AI_ClearActorDestinations() { g_DestinationCount = 0; }

int DefenseDirective_ComputeAvoidanceTurn(const AI_DEFENSE_DIRECTIVE* directive, AI_DEFENSE_INFO* context,
                                          uint32_t stick_direction, float weight) {
    (void)directive;
    AI_DEFENSE_TARGET* self = context->GetTarget(DEFENSE_SLOT_DEFENDER);
    AI_ACTOR* defender = context->GetDefender();
    if (!self || !defender) return 0;
    AI_ACTOR* assignment = TargetActor(context, DEFENSE_SLOT_ASSIGNMENT);
    KZVECTOR4 ahead = Defense_HeadingToUnit(stick_direction);
    float nearest_along = DEFENSE_AVOID_LOOKAHEAD;
    float nearest_side = 0.0f;
    bool blocked = false;
    for (int i = 0; i < AI_GetCourtPlayerCount(); ++i) {
        AI_ACTOR* other = AI_GetCourtPlayer(i);
        if (!other || other == defender || other == assignment) continue;
        KZVECTOR4 to = Minus(other->position, defender->position);
        float along = to.x * ahead.x + to.z * ahead.z;
        float side = to.x * ahead.z - to.z * ahead.x;  // > 0: to the right of the path
        if (along <= 0.0f || along >= nearest_along || std::fabs(side) >= DEFENSE_AVOID_RADIUS) continue;
        nearest_along = along;
        nearest_side = side;
        blocked = true;
    }
    if (!blocked) return 0;
    // Once a side is chosen it is kept, so the defender does not wobble
    // between two ways round the same crowd.
    uint64_t avoid = self->flags & (DEFENSE_TARGET_AVOID_LEFT | DEFENSE_TARGET_AVOID_RIGHT);
    if (!avoid) avoid = nearest_side > 0.0f ? DEFENSE_TARGET_AVOID_LEFT : DEFENSE_TARGET_AVOID_RIGHT;
    self->flags = (self->flags & ~(DEFENSE_TARGET_AVOID_LEFT | DEFENSE_TARGET_AVOID_RIGHT)) | avoid;
    float closeness = 1.0f - nearest_along / DEFENSE_AVOID_LOOKAHEAD;
    int turn = static_cast<int>(std::lround(static_cast<float>(DEFENSE_AVOID_MAX_TURN) * closeness * weight));
    turn = std::clamp(turn, -32768, 32767);
    // Turning left lowers the heading (from +z toward -x).
    return avoid == DEFENSE_TARGET_AVOID_LEFT ? -turn : turn;
}

bool DefenseDirective_LimitStickNearBoundary(const AI_DEFENSE_DIRECTIVE* directive, AI_DEFENSE_INFO* context) {
    (void)directive;
    AI_ACTOR* defender = context->GetDefender();
    CON_CONTROLLER* c = defender ? defender->controller : nullptr;
    if (!c || c->input.stickSpeed <= 0.0f) return false;
    const COURT_GEOMETRY& court = *CourtGeometry_Get();
    KZVECTOR4 unit = Defense_HeadingToUnit(c->input.stickDirection);
    float parts[2] = {unit.x * c->input.stickSpeed, unit.z * c->input.stickSpeed};
    const float position[2] = {defender->position.x, defender->position.z};
    const float limits[2] = {court.HalfWidth, court.HalfLength};
    bool limited = false;
    for (int axis = 0; axis < 2; ++axis) {
        float ahead = position[axis] + parts[axis] * DEFENSE_BOUNDARY_LOOKAHEAD;
        if (std::fabs(ahead) <= limits[axis] || parts[axis] * position[axis] < 0.0f) continue;
        float room = std::max(limits[axis] - std::fabs(position[axis]), 0.0f);
        parts[axis] *= std::clamp(room / (std::fabs(parts[axis]) * DEFENSE_BOUNDARY_LOOKAHEAD), 0.0f, 1.0f);
        limited = true;
    }
    if (!limited) return false;
    float old_speed = c->input.stickSpeed;
    c->input.stickSpeed = std::min(std::hypot(parts[0], parts[1]), 1.0f);
    if (c->input.stickSpeed > 0.0f) c->input.stickDirection = Defense_HeadingOf(parts[0], parts[1]);
    if (old_speed - c->input.stickSpeed > kFastKeptDrop && c->input.stickSpeed < kFastKeptMagnitude) {
        c->actionBits &= ~CON_ACTION_FAST;
    }
    return true;
}

void DefenseDirective_SetDestinationFromStick(const AI_DEFENSE_DIRECTIVE* directive, AI_ACTOR* defender) {
    (void)directive;
    if (!defender || !defender->controller) return;
    const CON_CONTROLLER& c = *defender->controller;
    KZVECTOR4 unit = Defense_HeadingToUnit(c.input.stickDirection);
    float reach = c.input.stickSpeed * DEFENSE_STICK_REACH;
    KZVECTOR4 point = {defender->position.x + unit.x * reach, 0.0f, defender->position.z + unit.z * reach, 1.0f};
    Defense_CourtClamp(&point);
    AI_SetActorDestination(defender, point);
}

void DefenseDirective_FinishMove(const AI_DEFENSE_DIRECTIVE* directive, AI_DEFENSE_INFO* context,
                                 const KZVECTOR4& point) {
    (void)directive, (void)point;
    AI_ACTOR* defender = context->GetDefender();
    if (defender && defender->controller) defender->controller->aiOverride &= ~kAiOverrideSteering;
}

int AI_CUTOFF_DIRECTIVE::Update(AI_DEFENSE_INFO* context) {
    AI_DEFENSE_TARGET* self = context->GetTarget(DEFENSE_SLOT_DEFENDER);
    AI_DEFENSE_TARGET* assignment = context->GetTarget(DEFENSE_SLOT_ASSIGNMENT);
    AI_ACTOR* defender = context->GetDefender();
    if (!self || !defender || !defender->controller || !assignment) return 0;
    CON_CONTROLLER& c = *defender->controller;
    KZVECTOR4 lead = assignment->GetLeadVector();
    KZVECTOR4 to_assignment = Minus(assignment->GetPosition(), defender->position);
    float lead_length = std::hypot(lead.x, lead.z), to_length = std::hypot(to_assignment.x, to_assignment.z);
    float degrees = 0.0f;
    if (lead_length > 0.0f && to_length > 0.0f) {
        float cosine = (lead.x * to_assignment.x + lead.z * to_assignment.z) / (lead_length * to_length);
        degrees = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadiansToDegrees;
    }
    float x = RangeMap2_Evaluate(kCutoffByAngle, degrees);
    float threshold = self->GetMotionLevel() <= kCutoffSlowLevel ? kCutoffSlowThreshold : kCutoffThreshold;
    if (x > threshold) {
        const AI_DEFENSE_TARGET* spot = context->GetTarget(DEFENSE_SLOT_SPOT);
        KZVECTOR4 to_spot = spot ? Minus(spot->GetPosition(), defender->position) : to_assignment;
        uint32_t heading = Defense_HeadingOf(to_spot.x, to_spot.z);
        // Turn toward the side of the spot line the assignment is on.
        float side = to_spot.x * to_assignment.z - to_spot.z * to_assignment.x;
        float turn = kCutoffMinTurn + (kCutoffMaxTurn - kCutoffMinTurn) * std::clamp(x, 0.0f, 1.0f);
        int signed_turn = static_cast<int>(turn) * (side > 0.0f ? -1 : 1);
        c.input.stickDirection = (heading + static_cast<uint32_t>(signed_turn)) & 0xFFFFu;
        c.input.stickSpeed = std::max(x, kCutoffMinMagnitude);
    } else {
        c.input.stickSpeed = 0.0f;
        c.input.stickDirection = Defense_HeadingOf(lead.x, lead.z);
    }
    if (IsAiDriven(defender) && defender->motion_data) defender->motion_data->flags |= MVS_FLAG_AI_DEFENSE;
    c.actionBits |= CON_ACTION_FAST | CON_ACTION_DEFEND;
    DefenseDirective_SetDestinationFromStick(this, defender);
    int avoid = DefenseDirective_ComputeAvoidanceTurn(this, context, c.input.stickDirection, 1.0f);
    c.input.stickDirection = (c.input.stickDirection + static_cast<uint32_t>(avoid)) & 0xFFFFu;
    DefenseDirective_LimitStickNearBoundary(this, context);
    DefenseDirective_FinishMove(this, context, defender->position);
    return 1;
}

uint32_t AI_DROP_DIRECTIVE::ComputeFacing(const AI_DEFENSE_INFO* context) {
    AI_ACTOR* defender = context->GetDefender();
    const AI_DEFENSE_TARGET* assignment = context->GetTarget(DEFENSE_SLOT_ASSIGNMENT);
    if (!defender || !assignment) return defender ? defender->direction & 0xFFFFu : 0;
    KZVECTOR4 at = assignment->GetPosition(), lead = assignment->GetLeadVector();
    KZVECTOR4 to_assignment = Minus(at, defender->position);
    uint32_t base = Defense_HeadingOf(to_assignment.x, to_assignment.z);
    KZVECTOR4 ahead = {at.x + lead.x * 0.5f, 0.0f, at.z + lead.z * 0.5f, 0.0f};
    KZVECTOR4 to_ahead = Minus(ahead, defender->position);
    int difference = Defense_HeadingDifference(Defense_HeadingOf(to_ahead.x, to_ahead.z), base);
    if (std::abs(difference) > kDropFacingGiveUp) return base;
    difference = std::clamp(difference, -kDropFacingLimit, kDropFacingLimit);
    return (base + static_cast<uint32_t>(difference)) & 0xFFFFu;
}
