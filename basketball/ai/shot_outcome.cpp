#include "basketball/ai/shot_outcome.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ball_kinematics.h"
#include "basketball/ai/ball_listener.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/rangemap.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/thread/kzticks.h"

namespace {

constexpr float kShotPi = 3.14159265f;
constexpr float kShotAngleToRadians = kShotPi / 32768.0f;

KZVECTOR4 ShotHoopCentre(int32_t side) {
    return Vec(0.0f, PHY_RIM_CENTRE_HEIGHT, static_cast<float>(side < 0 ? -1 : 1) * CourtGeometry_Get()->BasketZ, 1.0f);
}

float ShotFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// Probability curves banded by distance: each band a two-segment map of the
// quality, linear in the distance between bands.
constexpr float kShotBands[5] = {121.92f, 426.72f, 731.52f, 1219.2f, 2438.4f};
constexpr RANGE_MAP2 kShotCleanMaps[5] = {{0, 0.1f, 0.5f, 0.6f, 1, 0.95f},
                                          {0, 0.1f, 0.5f, 0.4f, 0.7f, 0.8f},
                                          {0, 0, 0.33f, 0.3f, 0.6f, 0.7f},
                                          {0, 0, 0.1f, 0.05f, 1, 0.1f},
                                          {0, 0, 0.1f, 0.02f, 1, 0.05f}};
constexpr RANGE_MAP2 kShotShortMaps[5] = {{0, 0, 0.2f, 0, 0.45f, 0},
                                          {0, 0.25f, 0.1f, 0.15f, 0.2f, 0},
                                          {0, 0.3f, 0.1f, 0.2f, 0.2f, 0},
                                          {0, 0.45f, 0.1f, 0.35f, 1, 0},
                                          {0, 0.9f, 0.1f, 0.6f, 1, 0.4f}};

float ShotBandedChance(const RANGE_MAP2 (&maps)[5], float distance, float quality) {
    auto at = [&](int band) { return std::max(0.0f, RangeMap2_Evaluate(maps[band], quality)); };
    if (distance <= kShotBands[0]) return at(0);
    for (int band = 1; band < 5; ++band) {
        if (distance <= kShotBands[band]) {
            const float f = (distance - kShotBands[band - 1]) / (kShotBands[band] - kShotBands[band - 1]);
            return at(band - 1) + (at(band) - at(band - 1)) * f;
        }
    }
    return at(4);
}

float ShotRand() { return Ball_RandomUnit(); }

KZVECTOR4 ShotPolar(float radius, float angle16) {
    const float radians = angle16 * kShotAngleToRadians;
    return Vec(radius * std::sin(radians), 0.0f, radius * std::cos(radians));
}

int32_t ShotSigned16(int32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle & 0xFFFF)); }

KZVECTOR4 ShotEllipseOffset(float front, float back, float width, int32_t first, int32_t last, uint32_t heading) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int32_t m = ShotSigned16(static_cast<int32_t>(ShotRand() * static_cast<float>(last - first) + first));
        const bool behind = std::abs(m) > 16383;
        const float radius = behind ? ShotRand() * (front - back) - front : ShotRand() * (front - back) + back;
        const KZVECTOR4 p = ShotPolar(radius, static_cast<float>(m));
        const float depth = behind ? back : front;
        const float zt = depth != 0.0f ? p.z / depth : 0.0f;
        const float xt = width != 0.0f ? p.x / width : 0.0f;
        if (zt * zt + xt * xt < 1.01f) {
            const float h = static_cast<float>(heading) * kShotAngleToRadians;
            return Vec(p.z * std::sin(h) + p.x * std::cos(h), 0.0f, p.z * std::cos(h) - p.x * std::sin(h));
        }
    }
    return ShotPolar(ShotRand() * width, ShotRand() * 65536.0f - 32768.0f);
}

float ShotShortSpread(float distance) {
    constexpr float xs[4] = {182.88f, 731.52f, 1219.2f, 2438.4f};
    constexpr float ys[4] = {2.54f, 7.62f, 45.72f, 182.88f};
    if (distance <= xs[0]) return ys[0];
    for (int i = 1; i < 4; ++i) {
        if (distance <= xs[i]) return ys[i - 1] + (ys[i] - ys[i - 1]) * (distance - xs[i - 1]) / (xs[i] - xs[i - 1]);
    }
    return ys[3];
}

}  // namespace

bool Phy_AcceptShotFlight(const SHOT_FLIGHT_RESULT& flight, int32_t make, int32_t minimum_rim, int32_t aim_type,
                          float distance) {
    if ((flight.state == 9 ? 1 : 0) != make) return false;
    if (flight.rim_contacts < minimum_rim) return false;
    if ((flight.flags & PHYLISTENER_BACKBOARD_BEHIND) != 0) return false;
    // A missed bank must at least touch the rim, unless from far out.
    return make || aim_type != SHOT_AIM_BANK || flight.rim_contacts > 0 || distance >= 457.2f;
}

float Phy_CleanShotChance(float distance, float quality) { return ShotBandedChance(kShotCleanMaps, distance, quality); }
float Phy_ShortShotChance(float distance, float quality) { return ShotBandedChance(kShotShortMaps, distance, quality); }

int32_t Phy_DecideShotMake(AI_ACTOR* shooter, float* quality, uint32_t flags, float* shot_margin) {
    float margin = 0.0f;
    int32_t make;
    if (GameType_IsThreePointShootout()) {
        const float r = ShotRand();
        const float x = *quality;
        if (shot_margin != nullptr) *shot_margin = x <= r ? 1.0f : -1.0f;
        *quality = std::min(std::max(3.0f * x + 0.6f, 0.6f), 0.9f);
        return x > r ? 1 : 0;
    }
    if ((flags & (SHOT_FLAG_FORCE_MAKE | SHOT_FLAG_FORCE_MISS)) != 0) {
        make = (flags & SHOT_FLAG_FORCE_MAKE) != 0 ? 1 : 0;
    } else {
        const float r =
            (flags & SHOT_FLAG_SIDE_SHOT_VALUE) != 0 ? TeamShotSequence_GetShotValue(shooter, *quality) : ShotRand();
        margin = r - *quality;
        make = r < *quality ? 1 : 0;
    }
    if ((flags & SHOT_FLAG_CLOSE) == 0 && Situation_HasRuleFlag(8)) {
        if (shot_margin != nullptr) *shot_margin = 1.0f;
        return 0;
    }
    if (shot_margin != nullptr) *shot_margin = margin;
    return Situation_HasRuleFlag2(0x20000000) ? 1 : make;
}

float Phy_ShotBankChance(const KZVECTOR4& ball_position, int32_t side, float quality) {
    const float s = side < 0 ? -1.0f : 1.0f;
    const float distance = ShotFloorDistance(ball_position, ShotHoopCentre(side));
    if (s * ball_position.z >= 731.52f) return 0.0f;
    if (distance > 1066.8f) return 0.33f;
    if (distance <= 609.6f || distance >= 853.44f) return 0.0f;
    return RangeMap_Evaluate(RANGE_MAP{0.0f, 0.1f, 0.1f, 0.0f}, quality);
}

int32_t Phy_ChooseShotAim(const KZVECTOR4& ball_position, int32_t side, float quality, int32_t make, uint32_t flags,
                          int32_t shot_kind) {
    if ((flags & SHOT_FLAG_BANK) != 0) return SHOT_AIM_BANK;
    const float distance = ShotFloorDistance(ball_position, ShotHoopCentre(side));
    const bool certain = (flags & SHOT_FLAG_CERTAIN) != 0;
    switch (shot_kind) {
        case 0:
            if (ShotRand() < Phy_ShotBankChance(ball_position, side, quality)) return SHOT_AIM_BANK;
            if (make) return ShotRand() < Phy_CleanShotChance(distance, quality) ? SHOT_AIM_CLEAN : SHOT_AIM_AROUND;
            return ShotRand() < Phy_ShortShotChance(distance, quality) ? SHOT_AIM_SHORT : SHOT_AIM_AROUND;
        case 1:
            return ShotRand() < 0.01f ? SHOT_AIM_BANK : SHOT_AIM_AROUND_6;
        case 2:
            return SHOT_AIM_AROUND_7;
        case 3:
            if (!make) return SHOT_AIM_RATTLE;
            return ShotRand() < (certain ? 1.0f : Phy_CleanShotChance(distance, quality)) ? SHOT_AIM_CLEAN
                                                                                          : SHOT_AIM_AROUND;
        case 4:
            return SHOT_AIM_BACK;
        case 5:
            return ShotRand() < (certain ? 0.0f : Phy_ShortShotChance(distance, quality)) ? SHOT_AIM_SHORT
                                                                                          : SHOT_AIM_LONG_BACK;
        default:
            return SHOT_AIM_AROUND;
    }
}

int32_t Phy_MakeAimOffset(KZVECTOR4* offset, int32_t* minimum_rim_contacts, int32_t side, int32_t make, float distance,
                          uint32_t heading, int32_t aim_type, float fraction) {
    if (fraction >= 1.0f)
        aim_type = make ? SHOT_AIM_CLEAN : (aim_type == SHOT_AIM_BANK ? SHOT_AIM_BANK : SHOT_AIM_AROUND);
    const float k = make ? 1.0f - fraction : (fraction >= 1.0f ? 15.0f : 1.0f / (1.0f - fraction));
    const float h = static_cast<float>(heading);
    *minimum_rim_contacts = 0;
    switch (aim_type) {
        case SHOT_AIM_SHORT:
            *offset = ShotPolar(38.05548f + ShotRand() * ShotShortSpread(distance),
                                h + 32768.0f + (ShotRand() * 32768.0f - 16384.0f));
            break;
        case SHOT_AIM_CLEAN:
            *offset = ShotPolar(ShotRand() * 8.934521f, ShotRand() * 65536.0f - 32768.0f);
            break;
        case SHOT_AIM_BANK: {
            const float m = make ? 0.0f : 11.569521f;
            const float r = make ? 23.495f : (distance > 1066.8f ? 45.72f : 23.495f) * (fraction + 1.0f);
            *offset =
                ShotPolar(ShotRand() * (r - m) + m, ShotRand() * 32768.0f - 16384.0f + (side > 0 ? 32768.0f : 0.0f));
            break;
        }
        case SHOT_AIM_LONG_BACK:
            *offset = ShotEllipseOffset(-22.5f * k, -41.0f * k, 27.5f * k, 24576, 40960, heading);
            break;
        case SHOT_AIM_BACK:
            *offset = ShotEllipseOffset(-7.5f * k, -30.0f * k, 27.5f * k, 16384, 49152, heading);
            break;
        case SHOT_AIM_RATTLE:
            *offset = ShotEllipseOffset(22.5f * k, -22.5f * k, 22.5f * k, -16384, 16384, heading);
            if (fraction < 0.33f) *minimum_rim_contacts = 2;
            break;
        default:  // 1, 6, 7: around the ring
            *offset = ShotEllipseOffset(30.0f * k, 7.5f * k, 27.5f * k, -16384, 16384, heading);
            break;
    }
    return aim_type;
}

int32_t Phy_SolveShot(PHYSICS_BODY* body, int32_t side, float quality, int32_t make, uint32_t flags, int32_t shot_index,
                      int32_t shot_kind, int32_t* bank) {
    const int32_t chosen_type = Phy_ChooseShotAim(body->position, side, quality, make, flags, shot_kind);
    const KZVECTOR4 hoop = ShotHoopCentre(side);
    const uint32_t heading = AI_HeadingOf(hoop.x - body->position.x, hoop.z - body->position.z);
    const float distance = ShotFloorDistance(body->position, hoop);
    *bank = 0;
    const uint64_t start = KZSystem_GetTicks();
    const bool online = Lockstep_IsOnline();
    const int32_t tries = online ? 16 : 32;
    const float spin_sign = (flags & SHOT_FLAG_REVERSE_SPIN) != 0 ? -1.0f : 1.0f;
    const bool close = (flags & SHOT_FLAG_CLOSE) != 0;
    const PHYSICS_BODY_STATE original = body->GetState();
    bool budget_half_spent = false;
    for (int32_t i = 0; i < tries; ++i) {
        const float u =
            (budget_half_spent || tries == 1) ? 1.0f : static_cast<float>(i) / static_cast<float>(tries - 1);
        KZVECTOR4 offset{};
        int32_t minimum_rim = 0;
        const int32_t type = Phy_MakeAimOffset(&offset, &minimum_rim, side, make, distance, heading, chosen_type, u);
        const KZVECTOR4 aim = hoop + Vec(offset.x, 0.0f, offset.z);
        PhysicsBody_SetState(body, original);
        int32_t solved = 0;
        int32_t banked = 0;
        if (type == SHOT_AIM_BANK) {
            const uint32_t angle = Phy_GetShotLaunchAngle(body->position, aim, shot_index, true, close);
            const float rate =
                ((flags & SHOT_FLAG_SLOW_BANK_SPIN) != 0 ? 720.0f : 1080.0f) * spin_sign * kShotPi / 180.0f;
            solved = Phy_SolveBankShot(body, aim, angle, rate, shot_index);
            banked = solved;
        }
        if (!solved) {
            const uint32_t angle = Phy_GetShotLaunchAngle(body->position, aim, shot_index, false, close);
            solved = Phy_SolveDirectShot(body, aim, angle, 720.0f * spin_sign * kShotPi / 180.0f, shot_index);
        }
        if (solved) {
            SHOT_FLIGHT_RESULT flight{};
            Phy_FlyShot(&flight, *body, side);
            if (Phy_AcceptShotFlight(flight, make, minimum_rim, type, distance)) {
                *bank = banked;
                return 1;
            }
        }
        if (online) continue;
        // Offline the search is bounded by time: after 1/60 s the remaining
        // tries aim at their final kind, after 1/30 s more it gives up.
        const float elapsed =
            static_cast<float>(KZSystem_GetTicks() - start) / static_cast<float>(KZSystem_GetTicksPerSecond());
        if (budget_half_spent && elapsed > 1.0f / 30.0f) return 0;
        if (elapsed > 1.0f / 60.0f) budget_half_spent = true;
    }
    return 0;
}

void Phy_LaunchShot(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side, float quality,
                    uint32_t flags, int32_t shot_index, int32_t shot_kind) {
    PHYSICS_BODY body(ball);
    Phy_KeepBallOutOfHoop(&body.position);
    for (;;) {
        float aim_quality = quality;
        const int32_t make = Phy_DecideShotMake(shooter, &aim_quality, flags, nullptr);
        int32_t bank = 0;
        const int32_t ok = Phy_SolveShot(&body, side, aim_quality, make, flags, shot_index, shot_kind, &bank);
        out->state = body.GetState();
        out->make = make;
        out->bank = bank;
        if (ok || (flags & (SHOT_FLAG_BANK | SHOT_FLAG_SLOW_BANK_SPIN)) == 0) return;
        // A bank that found no launch is shot straight; the make roll is
        // redone, as tuned.
        flags &= ~(SHOT_FLAG_BANK | SHOT_FLAG_SLOW_BANK_SPIN);
        shot_index = 2;
    }
}

void Phy_LaunchShotBasic(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side, float quality,
                         bool bank, int32_t shot_index, int32_t shot_kind) {
    Phy_LaunchShot(out, ball, shooter, side, quality, bank ? SHOT_FLAG_BANK : 0u, shot_index, shot_kind);
}
void Phy_LaunchShotCertain(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side, float quality,
                           bool bank, int32_t shot_index, int32_t shot_kind) {
    Phy_LaunchShot(out, ball, shooter, side, quality, SHOT_FLAG_CERTAIN | (bank ? SHOT_FLAG_BANK : 0u), shot_index,
                   shot_kind);
}
void Phy_LaunchShotTeamRoll(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side, float quality,
                            bool bank, int32_t shot_index, int32_t shot_kind) {
    Phy_LaunchShot(out, ball, shooter, side, quality, SHOT_FLAG_SIDE_SHOT_VALUE | (bank ? SHOT_FLAG_BANK : 0u),
                   shot_index, shot_kind);
}
void Phy_LaunchJumpShot(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side, float quality,
                        bool bank, bool reverse, int32_t shot_index) {
    const uint32_t flags =
        SHOT_FLAG_SLOW_BANK_SPIN | (bank ? SHOT_FLAG_BANK : 0u) | (reverse ? SHOT_FLAG_REVERSE_SPIN : 0u);
    Phy_LaunchShot(out, ball, shooter, side, quality, flags, shot_index, 0);
}
void Phy_LaunchJumpShotTeamRoll(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side,
                                float quality, bool bank, bool reverse, int32_t shot_index) {
    const uint32_t flags = 0x0Au | (bank ? SHOT_FLAG_BANK : 0u) | (reverse ? SHOT_FLAG_REVERSE_SPIN : 0u);
    Phy_LaunchShot(out, ball, shooter, side, quality, flags, shot_index, 0);
}

void Phy_KeepBallOutOfHoop(KZVECTOR4* position) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float front = court->BoardFrontZ;
    const float back = court->BoardBackZ;
    const float basket = court->BasketZ;
    constexpr float r = 11.92548f;
    KZVECTOR4& p = *position;
    const float sz = p.z < 0.0f ? -1.0f : 1.0f;
    if (std::fabs(p.z) > front - r && std::fabs(p.z) < back + r && std::fabs(p.x) < 103.3655f && p.y > 272.5545f &&
        p.y < 403.0854f) {
        p.z = sz * (front - r - 0.001f);
    }
    if (p.y - r > 304.8f) return;
    if (std::fabs(p.z) >= basket - 0.001f && std::fabs(p.x) <= 36.05648f) {
        p.x = (p.x < 0.0f ? -1.0f : 1.0f) * 36.05648f;
        return;
    }
    const float across = std::fabs(p.z) - basket;
    const float e = std::sqrt(across * across + p.x * p.x);
    if (e > 41.13548f) return;
    if (e >= 0.001f) {
        p.x *= 41.13548f / e;
        p.z = sz * basket + (p.z - sz * basket) * 41.13548f / e;
    } else {
        p.x = 0.0f;
        p.z = sz * (basket - 36.05648f);
    }
}
