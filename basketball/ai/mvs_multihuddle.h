// Huddles during time-outs and breaks: each team gathers at its huddle spot
// around the coach, the coach and players play shared huddle animations,
// then break. The huddle descriptors, the placement of a team's groups, the
// huddle state and the per-frame module live here.
#pragma once

#include <cstdint>

#include "basketball/ai/multi_actor_sequence.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"
#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_TEAM;
struct ANM_MULTI_ANIMATION;

constexpr int32_t HUDDLE_MAX_PARTICIPANTS = 8;
// Kinds of huddle.
constexpr int32_t HUDDLE_KIND_NONE = 0;
constexpr int32_t HUDDLE_KIND_GATHER = 1;
constexpr int32_t HUDDLE_KIND_HUDDLE = 2;
constexpr int32_t HUDDLE_KIND_BREAK = 3;
constexpr int32_t HUDDLE_DIRECTOR_EVENT = 136;
// Roles of the story huddle: the speaking coach and the addressed player.
constexpr int32_t HUDDLE_ROLE_SPEAKER = 20;
constexpr int32_t HUDDLE_ROLE_ADDRESSED = 21;

struct HUDDLE_GROUP {
    // 1: a multi-actor animation; 0: one single animation for each participant.
    int32_t multi = 1;
    string_crc animation_name = 0;
    ANM_MULTI_ANIMATION* multi_animation = nullptr;  // resolved on use
    const ANM_ANIMATION* animation = nullptr;        // resolved on use
    string_crc follow_up_name = 0;
    int32_t angle_offset = 0;
    float x_offset = 0.0f;
    float z_offset = 0.0f;
    // Ended by role 0.
    MULTI_ACTOR_PARTICIPANT participants[HUDDLE_MAX_PARTICIPANTS + 1] = {};
};

struct HUDDLE_DESCRIPTOR {
    const wchar_t* scene_name = nullptr;
    int32_t kind = 0;
    // Ended by a group without an animation name.
    HUDDLE_GROUP* groups = nullptr;
};

class MVS_MULTI_HUDDLE_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_MULTI_HUDDLE_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return 0xA01E1A5Au; }
    int32_t GetStateType() const override { return 63; }
    // A participant the sequence let go of falls back to a null state.
    void Update() override;
    void End() override;
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;

    HUDDLE_DESCRIPTOR* descriptor = nullptr;
    const ANM_ANIMATION* follow_up = nullptr;
};
bool Mvs_IsInMultiHuddleState(AI_ACTOR* actor);

// Where a group's participants stand around a huddle spot.
struct HUDDLE_PLACEMENT {
    KZVECTOR4 point{0, 0, 0, 1};
    int32_t facing = 0;
};
// Participant i of the group placed at the spot (mirrored for a spot with
// z < 0): 0 when the group's animation or the participant is missing.
int32_t Huddle_PlaceParticipant(HUDDLE_GROUP* group, int32_t participant, const KZVECTOR4& spot, int32_t spot_facing,
                                int32_t mirrored, HUDDLE_PLACEMENT* out);
void Huddle_PlayGroup(HUDDLE_GROUP* group, HUDDLE_DESCRIPTOR* descriptor, const KZVECTOR4& spot, int32_t spot_facing,
                      AI_TEAM* team, int32_t mirrored, int32_t animator_flag);
void Huddle_PlayForTeam(HUDDLE_DESCRIPTOR* descriptor, AI_TEAM* team, int32_t animator_flag);
// The team's huddle spot: where its head coach stands during a time-out.
KZVECTOR4 Huddle_GetTeamSpot(AI_TEAM* team);

// The active descriptors: kinds 1-3 of each team (null: none).
HUDDLE_DESCRIPTOR* Huddle_GetDescriptor(int32_t team_side, int32_t kind);
void Huddle_EnsureDescriptors();
int32_t Huddle_ResolveDescriptor(HUDDLE_DESCRIPTOR* descriptor);
bool Huddle_DescriptorHasRole(const HUDDLE_DESCRIPTOR* descriptor, int32_t role);
// The shipped descriptors (for content checks).
int32_t Huddle_GetCatalogue(HUDDLE_DESCRIPTOR** out, int32_t capacity);

void Mvs_PlayMultiHuddleAnimationType(int32_t kind, int32_t animator_flag);
void Huddle_Request(int32_t immediate);
int32_t Huddle_Break();
void Huddle_SetBreakPending();
void Huddle_TryBreak();
void Huddle_StartTimeout();
void Huddle_StartStoryGather();
void Huddle_UpdateModule();
bool Huddle_AnyActorInHuddleState();

int32_t Huddle_GetCurrentKind();
int32_t Huddle_GetRequest();
int32_t Huddle_IsEndPending();
void Huddle_ResetModule();
