// Getting back up: the get-up state after a fall, the injured state that
// plays an injury reaction and the injured get-up that follows it, and the
// idle state that loops one clip. The two-actor get-ups share the multi-actor
// machinery and are tried first.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"
#include "kzlibrary/core/kzcrc.h"

struct ANM_ANIMATION;

// An animation by name hash and the clip it resolved to.
struct MVS_ANIM_REF {
    string_crc name = 0;
    const ANM_ANIMATION* animation = nullptr;
};
// A single-actor injured get-up: plain and mirrored clips and the flags the
// wanted injury must all show.
struct MVS_INJURED_GETUP_ENTRY {
    MVS_ANIM_REF plain;
    MVS_ANIM_REF mirrored;
    uint32_t flags = 0;
};

constexpr int32_t MVS_GETUP_TABLE_SIZE = 6;
constexpr int32_t MVS_INJURED_GETUP_TABLE_SIZE = 3;
// Injury flag words: the kind and the side an injured get-up serves.
constexpr uint32_t MVS_INJURY_KIND_1 = 0x8000u;
constexpr uint32_t MVS_INJURY_KIND_2_3 = 0x10000u;
constexpr uint32_t MVS_INJURY_SIDE_0 = 0x2000u;
constexpr uint32_t MVS_INJURY_SIDE_1 = 0x4000u;

class MVS_GET_UP_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_GET_UP_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Getup"); }
    int32_t GetStateType() const override { return 44; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_GET_UP_STATE>(actor); }

    // Plays the get-up of the state's index, faster while play goes on.
    void Start() override;
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;

    int32_t index = 0;
    int32_t end_word = 0;
};

class MVS_INJURED_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_INJURED_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Injured State"); }
    int32_t GetStateType() const override { return 74; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_INJURED_STATE>(actor); }
    int32_t Reserved20() override { return 0; }

    // Gets the actor up with an injured get-up that fits the injury; the
    // base AnimOver when none does.
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    void End() override;

    int32_t injury_kind = 0;
    int32_t side = 0;
};

class MVS_IDLE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_IDLE_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return 0xa4fcae49u; }
    int32_t GetStateType() const override { return 69; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_IDLE_STATE>(actor); }

    void Start() override;
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    void End() override;
};

// Installs the tables (content or tests; they stay the caller's) and
// resolves their names. An entry whose clip does not resolve is never played.
void Mvs_SetGetUpTables(MVS_ANIM_REF* getups, MVS_INJURED_GETUP_ENTRY* injured_getups, MVS_ANIM_REF* idle);
void Mvs_PreloadFallAnimations();
void Mvs_PreloadInjuryAnimations();
const ANM_ANIMATION* Mvs_GetIdleAnimation();

// 1.25 while play goes on (game state 10), else 1.1.
float Mvs_GetUpPlayRate();
// The get-up after a fall of the kind: a two-actor get-up when one starts,
// else the single get-up of that index. Nothing for kind 0.
void Mvs_StartGetUpAfterFall(AI_ACTOR* actor, int32_t kind);
// Tries a two-actor get-up; never while the game state is 8 or 10.
int32_t Mvs_TryTwoPlayerGetUp(AI_ACTOR* actor, int32_t fall_kind);
// Ends a get-up from its token: controls reset, rate 1, timed flag cleared.
void Mvs_FinishGetUp(AI_ACTOR* actor);

// The flags an injury of the kind and side asks of an injured get-up; 0 when
// the injury gets no get-up (kind 0, above 3, or a side above 1).
uint32_t Mvs_InjuryGetUpFlags(int32_t injury_kind, int32_t side);
// Swaps each bit of 0x2540 with the next higher one.
uint32_t Mvs_MirrorInjuryFlags(uint32_t flags);
// An even random choice among the entries whose plain or mirrored flags hold
// all the wanted flags (an entry fitting both ways counts twice).
const ANM_ANIMATION* Mvs_ChooseInjuredGetUp(uint32_t wanted, int32_t* out_mirrored);
// Puts the actor in the injured state playing the injury clip.
void Mvs_StartInjury(AI_ACTOR* actor, const ANM_ANIMATION* animation, int32_t injury_kind, int32_t side);
