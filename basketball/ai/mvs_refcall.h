// The referee's call signals: the call animation of a call type is chosen
// from the referee call table by the side of the court he works, the
// situation he is in and, for calls toward the scorer's table, how little
// he must turn; the make-call state then plays it, after a lead-in turn
// when the entry asks for one.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state_catalogue.h"

struct ANM_ANIMATION;

constexpr int32_t REFCALL_TABLE_SIZE = 72;
constexpr int32_t REFCALL_TYPE_COUNT = 28;
// Call type 13 has no entries: it always signals plainly; 25 plays the
// sub-state.
constexpr int32_t REFCALL_TYPE_PLAIN = 13;
constexpr int32_t REFCALL_TYPE_SUB_STATE = 25;
// Bits of an entry's flag word.
constexpr uint32_t REFCALL_LEAD_IN_MASK = 0x3f;
constexpr uint32_t REFCALL_SIDE_MASK = 0x3c0;
constexpr uint32_t REFCALL_SIDE_BASELINE_PLUS = 64;
constexpr uint32_t REFCALL_SIDE_BASELINE_MINUS = 128;
constexpr uint32_t REFCALL_SIDE_SIDELINE_PLUS = 256;
constexpr uint32_t REFCALL_SIDE_SIDELINE_MINUS = 512;
constexpr uint32_t REFCALL_EXCLUSION_MASK = 0xffc00;
constexpr uint32_t REFCALL_FACES_TABLE = 0x100000;
// The scorer's table, 30 ft from centre court across the court.
constexpr float REFCALL_SCORER_TABLE_X = 914.4f;

struct REFCALL_ENTRY {
    uint32_t plain_id;
    uint32_t mirror_id;
    const ANM_ANIMATION* plain;
    const ANM_ANIMATION* mirror;
    int32_t call_type;
    uint32_t flags;
};

// The lead-in and call a referee plays for a call.
struct REFCALL_CHOICE {
    const ANM_ANIMATION* lead_in = nullptr;
    int32_t lead_in_angle = 0;
    float lead_in_token_time = -1.0f;
    const ANM_ANIMATION* call = nullptr;
    int32_t call_angle = 0;
    float call_token_time = -1.0f;
};

// The table, its clips resolved on first use (a test may put its own
// animations in); the mirrored form of a flag word.
REFCALL_ENTRY* RefCall_GetTable();
// Resolves (again) every clip of the table by its name hash.
void RefCall_ResolveTable();
uint32_t RefCall_MirrorFlags(uint32_t flags);
// The names of an entry's clips ("" for an empty mirror).
void RefCall_GetEntryNames(int32_t index, char* plain, char* mirror, int32_t size);

class MVS_REFEREE_MAKE_CALL_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_REFEREE_MAKE_CALL_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("RefereeMakeCallState"); }
    int32_t GetStateType() const override { return 57; }
    void End() override;
    // The lead-in's end plays the call itself; the call's end leaves the state.
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;

    const ANM_ANIMATION* lead_in = nullptr;
    const ANM_ANIMATION* call = nullptr;
    int32_t lead_in_angle = 0;
    int32_t call_angle = 0;
    float lead_in_token_time = -1.0f;
    float call_token_time = -1.0f;
    // 1 when the call plays without a lead-in (or once the lead-in is over).
    int32_t call_playing = 0;
};

class MVS_REFEREE_MAKE_CALL_SUB_STATE : public MVS_REFEREE_MAKE_CALL_STATE {
    MVS_STATE_IDENTITY(MVS_REFEREE_MAKE_CALL_SUB_STATE, MVS_REFEREE_MAKE_CALL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("RefereeMakeCallSubState"); }
    int32_t GetStateType() const override { return 58; }
};

// How far the referee would end up from facing the scorer's table (flag
// 0x100000) or the centre after the entry's animation, in 16-bit units.
float RefCall_GetFacingCost(AI_QBL_ACTOR* referee, uint32_t flags, const ANM_ANIMATION* animation);
int32_t RefCall_ChooseAnimation(AI_QBL_ACTOR* referee, const KZVECTOR4& point, int32_t call_type, REFCALL_CHOICE* out);
// 1 when a signal started (a table call or the plain one).
int32_t RefCall_Start(AI_QBL_ACTOR* referee, const KZVECTOR4& point, int32_t call_type);
// Warps a referee who takes the ball to the point, facing the direction.
void Referee_PlaceWithBall(AI_QBL_ACTOR* referee, const KZVECTOR4& point, int32_t direction);
