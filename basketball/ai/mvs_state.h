// The motion-state base as the request path sees it: every court actor is in
// one motion state, which answers whether it takes a request, and the
// per-actor motion data records that state and the last request made.
#pragma once

#include <cstdint>

class AI_ACTOR;

// Motion-data flag bits.
constexpr uint32_t MVS_FLAG_REQUEST_LOCK = 0x1;
constexpr uint32_t MVS_FLAG_HEADING_OVERRIDE = 0x2;
constexpr uint32_t MVS_FLAG_AI_DEFENSE = 0x8000000;

class MVS_STATE {
public:
    virtual ~MVS_STATE() = default;
    virtual int32_t GetStateType() const { return 0; }
    // Reaction above 0 when the state wants the request queued.
    // entry: the ring position the request would take.
    virtual int32_t HandleCollision(int32_t request_id, int32_t flag, int32_t entry) {
        (void)request_id, (void)flag, (void)entry;
        return 0;
    }
    // Disposition of a queued request offered to the state: 0 refuse, 1
    // taken, higher codes carried out by the request path.
    virtual int32_t HandleRequest(int32_t request_id, int32_t flag) {
        (void)request_id, (void)flag;
        return 1;
    }
};

struct MVS_ACTOR_DATA {
    MVS_STATE* current_state = nullptr;
    MVS_STATE* previous_state = nullptr;
    // The request id a state was last made for; -1 when the request is to be
    // made again.
    int32_t last_request_id = -1;
    float time_in_state = 0.0f;
    uint32_t flags = 0;
    // The locomotion's speed class: 0-2 slow, 3 moving, 4 and above fast.
    int32_t speed_class = 0;
    // Positive while the locomotion runs a fast movement.
    float fast_movement = 0.0f;
    // Ball-handling bits: 1 and 2 the dribble bits that match a held ball's
    // two states, 3 the animation decides.
    uint32_t state_flags = 0;
};

// The per-frame motion update of one actor. Until the motion states exist it
// only counts its calls (see Mvs_GetUpdateLog).
void Mvs_UpdateActor(AI_ACTOR* actor, float dt);

struct MVS_UPDATE_LOG {
    int32_t calls;
    AI_ACTOR* lastActor;
    float lastStep;
};
const MVS_UPDATE_LOG* Mvs_GetUpdateLog();
void Mvs_ClearUpdateLog();
