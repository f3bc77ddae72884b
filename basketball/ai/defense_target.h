// Defense targets: what a defender relates to (himself, his assignment, the
// ball holder, the loose ball, the defended spot), each answering where it
// is, how it moves, where it will be and how fast it goes. Points are floor
// vectors in cm; headings are 16-bit court angles (0 along +z, 16384 along
// +x).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_PROP;

constexpr uint64_t DEFENSE_TARGET_FAST = 0x1;
constexpr uint64_t DEFENSE_TARGET_MOTION27 = 0x2;
constexpr uint64_t DEFENSE_TARGET_BALL_LIVE = 0x4;
constexpr uint64_t DEFENSE_TARGET_BALL_HELD = 0x8;
constexpr uint64_t DEFENSE_TARGET_AVOID_LEFT = 0x10;
constexpr uint64_t DEFENSE_TARGET_AVOID_RIGHT = 0x20;
constexpr uint64_t DEFENSE_TARGET_IN_PAINT = 0x40;
constexpr uint64_t DEFENSE_TARGET_BALL_STATE_MISMATCH = 0x80;
constexpr uint64_t DEFENSE_TARGET_REL_BALL = 0x100;
constexpr uint64_t DEFENSE_TARGET_REL_OTHER = 0x200;
constexpr uint64_t DEFENSE_TARGET_REL_NONE = 0x400;
constexpr uint64_t DEFENSE_TARGET_DIRECTIVE_MARKS = 0xF000;

// Speed from which a prop or a location counts as fast, and its square.
constexpr float DEFENSE_FAST_SPEED = 182.88f;
constexpr float DEFENSE_FAST_SPEED_SQUARED = 33445.098f;
constexpr int DEFENSE_MOTION_LEVEL_SLOW = 1;
constexpr int DEFENSE_MOTION_LEVEL_FAST = 4;
constexpr float DEFENSE_PAINT_MARGIN_HELD = 60.96f;

enum DEFENSE_TARGET_KIND : int { DEFENSE_TARGET_ACTOR = 0, DEFENSE_TARGET_LOCATION = 1, DEFENSE_TARGET_PROP = 3 };

class AI_DEFENSE_TARGET {
public:
    virtual ~AI_DEFENSE_TARGET() = default;

    virtual KZVECTOR4 GetVelocity() const = 0;
    virtual KZVECTOR4 GetPosition() const = 0;
    virtual KZVECTOR4 GetLeadVector() const { return GetVelocity(); }
    // Props and locations refresh the paint bit alone.
    virtual void UpdateFlags();
    // position + t x lead vector.
    KZVECTOR4 PredictPosition(float t) const;
    virtual AI_ACTOR* GetActor() const { return nullptr; }
    virtual AI_PROP* GetProp() const { return nullptr; }
    // Props and locations: 4 from 182.88 cm/s on, else 1.
    virtual int GetMotionLevel() const;
    virtual int GetPredictedMotionLevel() const { return GetMotionLevel(); }
    // 1 when the target took the point (locations only).
    virtual int SetLocation(const KZVECTOR4& point) {
        (void)point;
        return 0;
    }
    virtual int GetTargetKind() const = 0;

    uint64_t flags = 0;
    uint64_t flagsAtStart = 0;

protected:
    void UpdatePaintFlag();
};

class AI_DEFENSE_ACTOR_TARGET : public AI_DEFENSE_TARGET {
public:
    explicit AI_DEFENSE_ACTOR_TARGET(AI_ACTOR* actor) : actor_(actor) {}

    KZVECTOR4 GetVelocity() const override;
    KZVECTOR4 GetPosition() const override;
    // The velocity, or 182.88 x the unit vector of the stick direction while
    // the actor is about to change speed class: the predicted level differs
    // from the current one, the current one is below 3 (below 4 while the
    // ball state mismatches) and the stick is pushed beyond 0.4.
    KZVECTOR4 GetLeadVector() const override;
    // Paint, predicted level, ball bits, motion bit 27, fast and mismatch.
    void UpdateFlags() override;
    AI_ACTOR* GetActor() const override { return actor_; }
    // The locomotion's speed class.
    int GetMotionLevel() const override;
    int GetPredictedMotionLevel() const override { return predictedLevel_; }
    int GetTargetKind() const override { return DEFENSE_TARGET_ACTOR; }
    // 0 without the ball; 4 when the dribble bit 2 is set, else 8.
    uint64_t GetBallState() const;
    // The level the actor's next move will have; the current one until
    // animations carry their level tokens.
    int PredictMotionLevel() const { return GetMotionLevel(); }

private:
    AI_ACTOR* actor_;
    int predictedLevel_ = DEFENSE_MOTION_LEVEL_SLOW;
};

class AI_DEFENSE_PROP_TARGET : public AI_DEFENSE_TARGET {
public:
    explicit AI_DEFENSE_PROP_TARGET(AI_PROP* prop) : prop_(prop) {}
    KZVECTOR4 GetVelocity() const override;
    KZVECTOR4 GetPosition() const override;
    AI_PROP* GetProp() const override { return prop_; }
    int GetTargetKind() const override { return DEFENSE_TARGET_PROP; }

private:
    AI_PROP* prop_;
};

class AI_DEFENSE_LOCATION_TARGET : public AI_DEFENSE_TARGET {
public:
    explicit AI_DEFENSE_LOCATION_TARGET(const KZVECTOR4& point) { SetLocation(point); }
    KZVECTOR4 GetVelocity() const override { return {0, 0, 0, 0}; }
    KZVECTOR4 GetPosition() const override { return location_; }
    int SetLocation(const KZVECTOR4& point) override {
        location_ = {point.x, point.y, point.z, 1.0f};
        return 1;
    }
    int GetTargetKind() const override { return DEFENSE_TARGET_LOCATION; }

private:
    KZVECTOR4 location_ = {0, 0, 0, 1};
};

// Floor helpers shared by the defence code.
uint32_t Defense_HeadingOf(float x, float z);
KZVECTOR4 Defense_HeadingToUnit(uint32_t heading);
// The signed difference a - b of two headings, -32768..32767.
int Defense_HeadingDifference(uint32_t a, uint32_t b);
