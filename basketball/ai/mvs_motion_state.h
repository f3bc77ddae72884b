// The locomotion: the motion state in which an actor walks, runs, turns,
// cuts, stops and stands, and the eleven locomotion modes that decide how.
// The state object holds nothing of its own; all locomotion data lives in
// the actor's MVS_MOTION_RECORD.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"

struct MVS_MOTION_RECORD;
struct MVS_MOTION_SELECTION;

class MVS_MOTION_STATE : public MVS_QBL_STATE {
public:
    static constexpr KZCLASSID ClassId = KZStringCrcConst("MVS_MOTION_STATE");
    KZCLASSID* GetClassId(KZCLASSID* out) const override;
    KZBASECLASS* IsKindOf(KZCLASSID id) override;

    explicit MVS_MOTION_STATE(AI_ACTOR* owner);

    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Motion State"); }
    int32_t GetStateType() const override { return 1; }
    void Start() override;
    void Update() override;
    void End() override;
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    int32_t UsesMotionModel() override;
    MVS_CREATE_FUNCTION GetCreateFunction() override;
};

// Makes a locomotion state for the actor; null (reported) when the AI heap
// has no room.
MVS_STATE* Mvs_CreateMotionState(AI_ACTOR* actor);

// The locomotion mode numbers.
enum MVS_MOTION_MODE_NUMBER : int32_t {
    MVS_MODE_STAND = 0,
    MVS_MODE_DIRECTIONAL = 1,
    MVS_MODE_FORWARD = 2,
    MVS_MODE_TURN = 3,
    MVS_MODE_INSTEP = 4,
    MVS_MODE_LAUNCH = 5,
    MVS_MODE_STOP = 6,
    MVS_MODE_CUT = 7,
    MVS_MODE_STEP = 8,
    MVS_MODE_SHIFT = 9,
    MVS_MODE_STATE = 10,
    MVS_MODE_COUNT = 11,
};

// One way out of a mode: the mode to switch to while the target mode is one
// of the wanted modes (bit = mode number).
struct MVS_MOTION_TRANSITION {
    int32_t mode;
    int32_t wantedModes;
    float time;
};

struct MVS_MOTION_MODE_DESC {
    const MVS_MOTION_TRANSITION* transitions;
    uint64_t count;
    uint64_t stateMaskA;
    uint64_t stateMaskB;
    const int32_t* turnThresholds;  // four 16-bit angles
};

// Verdicts of Accept and Situation.
enum MVS_MOTION_VERDICT : int32_t {
    MVS_VERDICT_REFUSE = 0,
    MVS_VERDICT_STAY = 1,
    MVS_VERDICT_WAIT = 2,
    MVS_VERDICT_BLOCKED = 6,
    MVS_VERDICT_ACCEPT = 7,
    MVS_VERDICT_FORCE = 8,
};

// A locomotion mode: a stateless singleton; the per-actor data is the
// actor's motion record.
class MVS_MOTION_MODE : public KZBASECLASS {
    KZ_CLASS("MVS_MOTION_MODE", KZBASECLASS)

    MVS_MOTION_MODE(int32_t number, const MVS_MOTION_MODE_DESC* descriptor);

    virtual uint32_t Enter(AI_ACTOR* actor, uint32_t flags);
    virtual uint32_t Decide(AI_ACTOR* actor, uint32_t flags);
    virtual uint32_t Exit(AI_ACTOR* actor, uint32_t flags);
    virtual uint32_t Conclude(AI_ACTOR* actor, uint32_t gait, uint32_t flags, uint32_t allowed);
    virtual bool TryEnter(AI_ACTOR* actor, uint32_t gait, uint32_t allowed, int32_t fromMode);
    virtual int32_t TurnSide(const MVS_MOTION_SELECTION* selection);
    int32_t GetModeNumber() const { return number_; }
    virtual int32_t Accept(AI_ACTOR* actor, uint32_t flags, uint32_t changeBits, uint32_t gait, int32_t fromMode,
                           int32_t situation);
    virtual int32_t Situation(AI_ACTOR* actor, uint32_t flags, uint32_t changeBits, uint32_t gait);
    virtual uint32_t ChangeBits(AI_ACTOR* actor, uint32_t gait);
    virtual bool NeedsReplan(AI_ACTOR* actor, uint32_t flags);
    virtual bool Play(AI_ACTOR* actor, uint32_t* flags, uint32_t* out, const MVS_MOTION_SELECTION* selection);
    virtual bool CanMove(AI_ACTOR* actor, uint32_t flags);
    virtual bool Reposition(AI_ACTOR* actor, uint32_t gait, uint32_t flags);
    virtual bool InputSettled(AI_ACTOR* actor);
    virtual uint32_t AdjustFlags(AI_ACTOR* actor, uint32_t flags);
    virtual int32_t GetTurnSpeed(AI_ACTOR* actor);
    virtual int32_t GetHeadingError(AI_ACTOR* actor);
    virtual void UpdateRate(AI_ACTOR* actor);
    virtual float GetRate(AI_ACTOR* actor);
    virtual float LimitRate(AI_ACTOR* actor, float rate);

    const MVS_MOTION_MODE_DESC* Descriptor() const { return descriptor_; }

private:
    int32_t number_;
    const MVS_MOTION_MODE_DESC* descriptor_;
};

// Slot 7 (Enter) of the modes: makes the target current and plays it;
// answers the decision flags, or 0x4000 for a state candidate.
uint32_t MvsMotionMode_Enter(MVS_MOTION_MODE* mode, AI_ACTOR* actor, uint32_t flags);
// Slot 18 (Play): starts the selection's animation; false when nothing was
// started (no clip, or its loop already plays).
bool MvsMotionMode_PlayTurning(MVS_MOTION_MODE* mode, AI_ACTOR* actor, uint32_t* flags, uint32_t* out,
                               const MVS_MOTION_SELECTION* selection);
// Whether the actor's desired motion belongs to a motion graph, with the
// graph and whether it is forced.
bool Mvs_LookupMotionGraph(AI_ACTOR* actor, uint32_t* graph, int32_t* forced);
