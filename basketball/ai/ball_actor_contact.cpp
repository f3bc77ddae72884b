#include "basketball/ai/ball_actor_contact.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/evt_game_services.h"

namespace {

// The standing body the ball is tested against, in the actor's frame
// (x to his right, y up, z ahead), at a default body's size: the animated
// pose does not reach the contact test, so every actor stands upright with
// his hands low in front of him.
struct BALL_BODY_SPHERE {
    float x, y, z;
    float radius;
    int32_t part;
};
constexpr BALL_BODY_SPHERE kBallBodySpheres[] = {
    {-12.0f, 9.0f, 6.0f, 9.0f, BALL_CONTACT_PART_LEFT_FOOT},
    {12.0f, 9.0f, 6.0f, 9.0f, BALL_CONTACT_PART_RIGHT_FOOT},
    {-11.0f, 48.0f, 0.0f, 11.0f, BALL_CONTACT_PART_LEFT_LEG},
    {11.0f, 48.0f, 0.0f, 11.0f, BALL_CONTACT_PART_RIGHT_LEG},
    {0.0f, 98.0f, 0.0f, 18.0f, BALL_CONTACT_PART_HIPS},
    {0.0f, 135.0f, 0.0f, 20.0f, BALL_CONTACT_PART_TORSO},
    {0.0f, 180.0f, 2.0f, 12.5f, BALL_CONTACT_PART_HEAD},
    {-24.0f, 95.0f, 16.0f, 7.8f, BALL_CONTACT_PART_LEFT_HAND},
    {24.0f, 95.0f, 16.0f, 7.8f, BALL_CONTACT_PART_RIGHT_HAND},
};
constexpr float kBallBodyHalfWidth = 32.0f;
constexpr float kBallBodyAngleScale = 6.2831853f / 65536.0f;

KZVECTOR4 BallBodySphereCentre(const AI_QBL_ACTOR* actor, const BALL_BODY_SPHERE& sphere) {
    const float heading = static_cast<float>(actor->direction & 0xffff) * kBallBodyAngleScale;
    const float s = std::sin(heading), c = std::cos(heading);
    const float height = actor->body[COL_BODY_HEIGHT] > 0.0f ? actor->body[COL_BODY_HEIGHT] : 1.0f;
    const float width = actor->body[COL_BODY_WIDTH] > 0.0f ? actor->body[COL_BODY_WIDTH] : 1.0f;
    const float x = sphere.x * width;
    // Ahead is (sin h, cos h) on the floor; his right is (cos h, -sin h).
    return KZVECTOR4{actor->position.x + x * c + sphere.z * s, actor->position.y + sphere.y * height,
                     actor->position.z - x * s + sphere.z * c, 1.0f};
}

float BallBodySquaredDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The fraction of the segment at which it enters the sphere, or a negative
// value when it does not (a segment starting inside does not enter).
float BallBodyEntryFraction(const KZVECTOR4& start, const KZVECTOR4& end, const KZVECTOR4& centre, float radius) {
    const float r2 = radius * radius;
    if (BallBodySquaredDistance(start, centre) <= r2) return -1.0f;
    const float dx = end.x - start.x, dy = end.y - start.y, dz = end.z - start.z;
    const float fx = start.x - centre.x, fy = start.y - centre.y, fz = start.z - centre.z;
    const float a = dx * dx + dy * dy + dz * dz;
    if (a <= 0.0f) return -1.0f;
    const float b = 2.0f * (fx * dx + fy * dy + fz * dz);
    const float c = fx * fx + fy * fy + fz * fz - r2;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) return -1.0f;
    const float t = (-b - std::sqrt(discriminant)) / (2.0f * a);
    return t >= 0.0f && t <= 1.0f ? t : -1.0f;
}

KZVECTOR4 BallBodyLerp(const KZVECTOR4& a, const KZVECTOR4& b, float t) {
    return KZVECTOR4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 1.0f};
}

int32_t BallBodyGiveOnContact(AI_QBL_ACTOR* actor, AI_BALL* ball, PHYSICS_BODY* end_body, PHYSICS_BODY* start_body,
                              const AI_BALL_BODY_CONTACT& contact) {
    (void)end_body, (void)start_body, (void)contact;
    return AI_BALL::GiveOnContact(actor, ball);
}

}  // namespace

AI_BALL_CONTACT_RECORD* AI_GetBallContactRecord(AI_QBL_ACTOR* actor) {
    return actor && actor->collision ? &actor->collision->ball_contact : nullptr;
}

void AI_InstallGiveOnContact(AI_BALL_CONTACT_RECORD* record, uint32_t part_mask) {
    if (!record) return;
    record->callback = &BallBodyGiveOnContact;
    record->callback_parts = part_mask;
}

bool BallContact_IsCandidate(AI_QBL_ACTOR* actor, AI_BALL* ball) {
    AI_BALL_CONTACT_RECORD* record = AI_GetBallContactRecord(actor);
    if (!record || !ball) return false;
    AI_ACTOR* carrier = ball->holder;
    if (!carrier) return (record->flags & BALL_CONTACT_FLAG_FREE_BALL) != 0;
    if (carrier == actor) return false;
    if (!(actor->ball_mask & (1u << (ball->ball_id & 31)))) return false;
    if (ball->flags & AIBALL_FLAG_EXPOSED) {
        if (!(ball->flags & (1u << 22))) return true;
        AI_QBL_ACTOR* carrier_actor = carrier->AsQblActor();
        if (!carrier_actor || carrier_actor->team != actor->team) return true;
    }
    return record->callback && (record->flags & BALL_CONTACT_FLAG_CARRIED_BALL);
}

void BallContact_GetBodyBounds(AI_QBL_ACTOR* actor, float bounds[4]) {
    const float width = actor->body[COL_BODY_WIDTH] > 0.0f ? actor->body[COL_BODY_WIDTH] : 1.0f;
    const float reach = kBallBodyHalfWidth * width;
    bounds[0] = actor->position.x - reach;
    bounds[1] = actor->position.z - reach;
    bounds[2] = actor->position.x + reach;
    bounds[3] = actor->position.z + reach;
}

bool BallContact_TestBody(AI_QBL_ACTOR* actor, const KZVECTOR4& start, const KZVECTOR4& end, float radius,
                          float step_time, AI_BALL_BODY_CONTACT* contact) {
    float first = 2.0f;
    KZVECTOR4 first_centre{};
    int32_t first_part = -1;
    for (const BALL_BODY_SPHERE& sphere : kBallBodySpheres) {
        const KZVECTOR4 centre = BallBodySphereCentre(actor, sphere);
        const float t = BallBodyEntryFraction(start, end, centre, sphere.radius + radius);
        if (t < 0.0f || t >= first) continue;
        first = t;
        first_centre = centre;
        first_part = sphere.part;
    }
    if (first_part < 0) return false;
    const KZVECTOR4 point = BallBodyLerp(start, end, first);
    // Every part the ball overlaps at the moment of the touch counts.
    uint32_t parts = 0;
    for (const BALL_BODY_SPHERE& sphere : kBallBodySpheres) {
        const float reach = sphere.radius + radius + 0.5f;
        if (BallBodySquaredDistance(point, BallBodySphereCentre(actor, sphere)) <= reach * reach)
            parts |= 1u << sphere.part;
    }
    parts |= 1u << first_part;
    KZVECTOR4 normal{point.x - first_centre.x, point.y - first_centre.y, point.z - first_centre.z, 0.0f};
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    normal = length > 0.0f ? KZVECTOR4{normal.x / length, normal.y / length, normal.z / length, 0.0f}
                           : KZVECTOR4{0, 1, 0, 0};
    contact->time = first * step_time;
    contact->parts = parts;
    contact->kind = first_part;
    contact->point = point;
    contact->normal = normal;
    return true;
}

bool BallContact_MayTouchPass(AI_QBL_ACTOR* actor, AI_BALL* ball, uint32_t parts) {
    (void)ball;
    if (actor && actor == Ball_GetPassReceiver()) return true;
    return (parts & BALL_CONTACT_HAND_PARTS) != 0;
}
