#include "basketball/ai/mvs_airborne_moves.h"

#include <cmath>
#include <limits>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/mvs_freefall.h"
#include "basketball/ai/mvs_root_motion.h"
#include "basketball/ai/world_start.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

struct AirborneList {
    const AIRBORNE_MOVE_RECORD* records = nullptr;
    int32_t count = 0;
};
AirborneList g_airborne_lists[AIRBORNE_LIST_COUNT];
constexpr int32_t kAirborneCapacity[AIRBORNE_LIST_COUNT] = {138, 32, 18, 15};

constexpr float kAirborneVelocityScale = 0.8f;
constexpr float kAirborneHalfGravity = 487.68f;
constexpr float kAirborneMovingSpeed = 152.4f;
constexpr float kAirborneFitWindow = 1.0f / 15.0f;
constexpr float kAirborneDefenderRange = 457.2f;
constexpr float kAngleToRadians = 6.28318530718f / 65536.0f;

bool AirborneRecordIsSound(const AIRBORNE_MOVE_RECORD& record) {
    return record.ball_hand >= 0 && record.ball_hand <= 2 && record.side_kind >= 0 && record.side_kind <= 2 &&
           record.key_time > record.start_time && record.end_time > record.start_time;
}

KZVECTOR4 AirborneTurn(const KZVECTOR4& v, int32_t heading) {
    // Heading 0 looks along +z, 16384 along +x; local x is the right.
    const float a = static_cast<float>(heading & 0xffff) * kAngleToRadians;
    const float s = std::sin(a), c = std::cos(a);
    return KZVECTOR4{v.x * c + v.z * s, v.y, -v.x * s + v.z * c, 0};
}

float AirborneFloorSpeed(const KZVECTOR4& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The ball hand by the motion flags: 0 none, 1 and 2 the hands.
int32_t AirborneBallHand(AI_ACTOR* actor) {
    if (!AI_ActorHasBall(actor)) return 0;
    const MVS_ACTOR_DATA* data = actor->motion_data;
    if (data && (data->state_flags & 2u)) return 2;
    return 1;
}

// Defenders within range and no more than a quarter turn off the line to
// the basket, counted on each side of that line.
void AirborneCountDefenders(AI_ACTOR* actor, int32_t counts[2]) {
    counts[0] = counts[1] = 0;
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    if (!qbl) return;
    const uint32_t to_basket = AI_GetHeadingToBasket(actor);
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == qbl || !other->AsPlayer() || !other->team || other->team == qbl->team) continue;
        if (Actor_GetDistanceTo(actor, other->position) > kAirborneDefenderRange) continue;
        const int32_t off = AI_AngleDifference(Actor_GetHeadingTo(actor, other->position), to_basket);
        if (std::abs(off) > 0x4000) continue;
        ++counts[off < 0 ? 0 : 1];
    }
}

bool AirborneUsesPass(const AIRBORNE_MOVE_RECORD& record, int32_t ball_hand, int32_t mirrored) {
    if (record.ball_hand == 2) return true;
    if (ball_hand == 2) return !mirrored;
    const int32_t wanted = mirrored ? 1 - ball_hand : ball_hand;
    return record.ball_hand == wanted;
}

int32_t AirborneSideKind(int32_t side_kind, int32_t mirrored) {
    if (!mirrored) return side_kind;
    if (side_kind == 0) return 1;
    return side_kind == 2 ? 2 : 0;
}

uint32_t AirborneMirrorStickFlags(uint32_t flags) {
    return (flags & ~0x18u) | ((flags & 8u) << 1) | ((flags & 16u) >> 1);
}

}  // namespace

int32_t Mvs_GetAirborneListCapacity(int32_t list) {
    return list >= 0 && list < AIRBORNE_LIST_COUNT ? kAirborneCapacity[list] : 0;
}

int32_t Mvs_SetAirborneMoveList(int32_t list, const AIRBORNE_MOVE_RECORD* records, int32_t count) {
    if (list < 0 || list >= AIRBORNE_LIST_COUNT) return 0;
    g_airborne_lists[list] = AirborneList{};
    if (!records || count <= 0) return count == 0;
    if (count > kAirborneCapacity[list]) return 0;
    for (int32_t i = 0; i < count; ++i)
        if (!AirborneRecordIsSound(records[i])) return 0;
    g_airborne_lists[list] = AirborneList{records, count};
    return 1;
}

void Mvs_PredictAirborneKeyPoint(AI_ACTOR* actor, const AIRBORNE_MOVE_RECORD* record, int32_t mirrored, float rate,
                                 float velocity_scale, KZVECTOR4* out_point, int32_t* out_heading) {
    const int32_t turn = mirrored ? -record->turn : record->turn;
    const int32_t heading = static_cast<int32_t>((Mvs_GetActorDirection(actor) + static_cast<uint32_t>(turn)) & 0xffffu);
    const float t = (record->key_time - record->start_time) / rate;
    KZVECTOR4 point{actor->position.x + velocity_scale * actor->velocity.x * t,
                    actor->position.y + velocity_scale * actor->velocity.y * t - kAirborneHalfGravity * t * t,
                    actor->position.z + velocity_scale * actor->velocity.z * t, 1};
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    KZVECTOR4 offset = record->base_offset;
    for (int32_t i = 0; i < 5; ++i) {
        // The body-shape weights are the actor's proportions away from a default body.
        const float weight = qbl ? qbl->body[i] - 1.0f : 0.0f;
        offset.x += weight * record->shape_offsets[i].x;
        offset.y += weight * record->shape_offsets[i].y;
        offset.z += weight * record->shape_offsets[i].z;
    }
    const float scale = actor->stride_scale;
    offset = KZVECTOR4{scale * offset.x + record->constant_offset.x, scale * offset.y + record->constant_offset.y,
                       scale * offset.z + record->constant_offset.z, 0};
    if (mirrored) offset.x = -offset.x;
    const KZVECTOR4 turned = AirborneTurn(offset, heading);
    point.x += turned.x;
    point.y += turned.y;
    point.z += turned.z;
    *out_point = point;
    if (out_heading) *out_heading = heading;
}

int32_t Mvs_IsAirborneKeyPointValid(const KZVECTOR4& point) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float z = std::fabs(point.z);
    if (z >= court->HalfLength - 21.336f) return 0;
    const float dx = point.x, dz = z - court->BasketZ;
    const float keep_out = 0.5f * std::fmax(304.8f - point.y, 0.0f) + 15.24f + 24.13f;
    return std::sqrt(dx * dx + dz * dz) > keep_out;
}

int32_t Mvs_DoesAirborneMoveFit(AIRBORNE_FIT_COUNTERS* counters, int32_t list, const ANM_ANIMATION* animation,
                                float start_time, float rate, const KZVECTOR4& velocity, uint32_t facing) {
    AIRBORNE_FIT_COUNTERS ignored;
    AIRBORNE_FIT_COUNTERS* count = counters ? counters : &ignored;
    if (!animation || !Anm_FindToken(animation, FALL_LANDING_TOKEN)) {
        ++count->token;
        return 0;
    }
    const float token = Anm_GetTokenTime(animation, FALL_LANDING_TOKEN);
    KZVECTOR4 position{};
    int32_t root_turn = 0;
    Anm_GetRootPoseAt(animation, start_time, token, KZVECTOR4{0, 0, 0, 1}, 0, 1.0f, &position, &root_turn, false);
    KZVECTOR4 step{};
    Anm_GetRootPositionAt(animation, token, token + kAirborneFitWindow, KZVECTOR4{0, 0, 0, 1}, 0, 1.0f, &step, false);
    const int32_t root_direction = static_cast<int32_t>(AI_HeadingOf(step.x, step.z));
    const float m = AirborneFloorSpeed(velocity);
    const float o = AirborneFloorSpeed(step) / kAirborneFitWindow;
    bool fits = true;
    if (m >= kAirborneMovingSpeed || o >= kAirborneMovingSpeed) {
        const uint32_t expected = facing + static_cast<uint32_t>(root_turn) + static_cast<uint32_t>(root_direction);
        const int32_t off = AI_AngleDifference(AI_HeadingOf(velocity.x, velocity.z), expected);
        if (std::abs(off) >= (list == 1 ? 10923 : 7282)) {
            ++count->heading;
            fits = false;
        }
    }
    if (std::fabs(m - o) >= (list == 1 ? 304.8f : 91.44f)) {
        ++count->speed;
        fits = false;
    }
    if (!(rate >= 0.1f && rate <= 1.15f)) {
        ++count->rate;
        fits = false;
    }
    return fits;
}

int32_t Mvs_FindAirborneMoveWithFlags(int32_t list, AI_ACTOR* actor, uint32_t catch_flags,
                                      AIRBORNE_MOVE_CHOICE* choice, KZVECTOR4* out_key_point) {
    if (list < 0 || list >= AIRBORNE_LIST_COUNT || !actor) return 0;
    const AirborneList& moves = g_airborne_lists[list];
    const int32_t ball_hand = AirborneBallHand(actor);
    const KZVECTOR4 v{actor->velocity.x * kAirborneVelocityScale, actor->velocity.y * kAirborneVelocityScale,
                      actor->velocity.z * kAirborneVelocityScale, 0};
    const float speed = AirborneFloorSpeed(v);
    int32_t defenders[2];
    AirborneCountDefenders(actor, defenders);
    const uint32_t facing = Mvs_GetActorDirection(actor);
    int32_t lowest_cost = std::numeric_limits<int32_t>::max();
    uint32_t taken = 0;
    bool found = false;
    for (int32_t mirrored = 0; mirrored < 2; ++mirrored) {
        for (int32_t i = 0; i < moves.count; ++i) {
            const AIRBORNE_MOVE_RECORD& record = moves.records[i];
            if (!AirborneUsesPass(record, ball_hand, mirrored)) continue;
            const ANM_ANIMATION* animation = mirrored ? record.mirrored_animation : record.animation;
            if (!animation) continue;
            const uint32_t flags = mirrored ? AirborneMirrorStickFlags(record.flags) : record.flags;
            if ((flags & catch_flags) != catch_flags) continue;
            if (std::fabs(record.takeoff_speed - speed) > kAirborneMovingSpeed) continue;
            const float fall = Mvs_GetFallTime(actor, animation, v.y, FALL_GRAVITY);
            if (!(fall > 0.0f)) continue;
            const float rate = (record.end_time - record.start_time) / fall;
            KZVECTOR4 key{};
            int32_t heading = 0;
            Mvs_PredictAirborneKeyPoint(actor, &record, mirrored, rate, kAirborneVelocityScale, &key, &heading);
            if (!Mvs_IsAirborneKeyPointValid(key)) continue;
            const COURT_GEOMETRY* court = CourtGeometry_Get();
            const float basket_z = key.z < 0.0f ? -court->BasketZ : court->BasketZ;
            const int32_t record_heading = mirrored ? -record.key_heading : record.key_heading;
            const int32_t g = AI_AngleDifference(AI_HeadingOf(-key.x, basket_z - key.z),
                                                 static_cast<uint32_t>(heading + record_heading));
            const int32_t side = AirborneSideKind(record.side_kind, mirrored);
            const int32_t low = side == 0 ? -6372 : -15474;
            const int32_t high = side == 1 ? 6372 : 15474;
            if (g <= low || g >= high) continue;
            if (!Mvs_DoesAirborneMoveFit(nullptr, list, animation, record.start_time, rate, v, facing)) continue;
            const int32_t key_side =
                AI_AngleDifference(Actor_GetHeadingTo(actor, key), AI_GetHeadingToBasket(actor)) < 0 ? 0 : 1;
            const int32_t cost = defenders[key_side];
            if (cost > lowest_cost) continue;
            lowest_cost = cost;
            ++taken;
            if (static_cast<uint32_t>(KZRandom_Next(AI_GetRandom())) % taken != 0) continue;
            found = true;
            choice->animation = animation;
            choice->start_time = record.start_time;
            choice->rate = rate;
            choice->facing = facing;
            choice->blend_time = std::fmax(
                std::fmin(record.key_time - record.start_time - 0.1f, 0.25f * fall - 0.1f), 0.1f);
            if (out_key_point) *out_key_point = key;
        }
    }
    return found;
}

int32_t Mvs_FindAirborneMove(int32_t list, AI_ACTOR* actor, AIRBORNE_MOVE_CHOICE* choice, KZVECTOR4* out_key_point) {
    return Mvs_FindAirborneMoveWithFlags(list, actor, 0u, choice, out_key_point);
}

int32_t Mvs_StartAirborneMove(int32_t list, AI_ACTOR* actor, KZVECTOR4* out_key_point) {
    AIRBORNE_MOVE_CHOICE choice;
    if (!Mvs_FindAirborneMove(list, actor, &choice, out_key_point)) return 0;
    AnimActor_PlayAnimation(actor, choice.animation, choice.start_time, choice.blend_time, choice.rate, 0, true, 3,
                            nullptr);
    const KZVECTOR4 v{actor->velocity.x * kAirborneVelocityScale, actor->velocity.y * kAirborneVelocityScale,
                      actor->velocity.z * kAirborneVelocityScale, 0};
    Actor_SetBallisticMotion(actor, v, FALL_GRAVITY);
    return 1;
}
