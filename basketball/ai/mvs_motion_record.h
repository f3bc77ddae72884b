// The per-actor locomotion record: what the actor plays, what it was asked
// for and what its current mode decided, with the speed and direction
// triples the modes compare. Zero-filled when the actor's motion data is made.
#pragma once

#include <cstdint>

struct MVS_MOTION_MODEL_ENTRY;
struct MVS_MOTION_NODE;
struct MVS_MOTION_CANDIDATE;

// One choice of locomotion.
struct MVS_MOTION_SELECTION {
    int32_t mode;  // locomotion mode number 0-10
    const MVS_MOTION_MODEL_ENTRY* model;
    const MVS_MOTION_NODE* node;
    const MVS_MOTION_CANDIDATE* candidate;
    float time;  // seconds spent in this selection
    uint32_t flags;
};

struct MVS_MOTION_RECORD {
    MVS_MOTION_SELECTION current;
    // The last selection handed in from outside (start, restart, animation over).
    MVS_MOTION_SELECTION requested;
    // What the current mode decided on; a mode switch enters it.
    MVS_MOTION_SELECTION target;
    MVS_MOTION_SELECTION entered;
    MVS_MOTION_SELECTION atAnimOver;
    MVS_MOTION_SELECTION exited;
    // Triple A: what is asked of the actor.
    float desiredSpeed;
    int32_t desiredTravelDir;
    int32_t desiredFacingDir;
    // Triple B: the rate-limited copy of A that the motion interface writes.
    float altSpeed;
    int32_t altTravelDir;
    int32_t altFacingDir;
    float currentSpeed;
    int32_t currentTravelDir;
    int32_t currentFacingDir;
    // Where the current node leads.
    float predictedSpeed;
    int32_t predictedTravelDir;
    int32_t predictedFacingDir;
    float destination[4];
    float stateTarget[4];
    uint8_t startBlock[16];
    float interfacePoint[4];
    uint64_t moveFlags;
    uint64_t destArg0;
    int32_t destKind;
    int32_t facingMode;
    int32_t lastRequestedMode;
    int32_t destArg1;
    float playbackRate;
    float nextIdleTime;
    float maxNodeTime;
    float modelTime;
    // Seconds the request has disagreed with the current motion.
    float mismatchTime;
    float sprintHoldUntil;
    float steerBlockedUntil;
    float shortSelectionTime;
    // Seconds allowed to reach the destination; -0.5 or less: re-position freely.
    float destTolerance;
    float lastUpdateTime;
    const MVS_MOTION_CANDIDATE* overlay;
    // Positive while fading in or held (1 full), negative while fading out.
    float overlayBlend;
};

// Locomotion request flags (the flags of the current selection).
constexpr uint32_t MVS_MOTION_FLAG_STANCE_HOLD = 0x1u;
constexpr uint32_t MVS_MOTION_FLAG_BALL_ACTION = 0x2u;
constexpr uint32_t MVS_MOTION_FLAG_BALL_REACTION = 0x4u;
constexpr uint32_t MVS_MOTION_FLAG_PENDING_TURN = 0x8u;
constexpr uint32_t MVS_MOTION_FLAG_DEST_SHORT = 0x10u;
constexpr uint32_t MVS_MOTION_FLAG_DEST_SET = 0x20u;
constexpr uint32_t MVS_MOTION_FLAG_DEST_ARRIVED = 0x40u;
constexpr uint32_t MVS_MOTION_FLAG_HELD_BACK = 0x1000u;
constexpr uint32_t MVS_MOTION_FLAG_IDLE_HELD = 0x2000u;
constexpr uint32_t MVS_MOTION_FLAG_REQUEST_TYPE2 = 0x8000u;
constexpr uint32_t MVS_MOTION_FLAG_STEP = 0x10000u;
constexpr uint32_t MVS_MOTION_FLAG_REQUEST_TYPE6 = 0x20000u;
constexpr uint32_t MVS_MOTION_FLAG_REQUEST_TYPE25 = 0x40000u;
constexpr uint32_t MVS_MOTION_FLAG_HONOURED = 0x1000000u;
constexpr uint32_t MVS_MOTION_FLAG_REQUEST_TYPE8 = 0x8000000u;
constexpr uint32_t MVS_MOTION_FLAG_FAST_START = 0x40000000u;

// Move-flag bits of the record.
constexpr uint64_t MVS_MOVE_DECISIONS_LOCKED = 0x80000u;
constexpr uint64_t MVS_MOVE_STAGGER_CLASS = 0x200000u;
constexpr uint64_t MVS_MOVE_CLEARED_ON_LEAVE = 0x20000000u;
constexpr uint64_t MVS_MOVE_STATE_TARGET_SKIPS_TIME = 0x80000000u;
