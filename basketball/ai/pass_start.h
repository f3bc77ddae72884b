// Starting a pass: the passer's controller asks for a pass (its command id
// is the pass selector, its argument usually the receiver's slot); this
// decides the receiver and the form of the pass (toss, hand-over, fake,
// quick inbound, hand-off or an ordinary pass with its animation) and hands
// the chosen pass to the placement and launch.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state.h"

class AI_ACTOR;
struct PASS_ANIMATION_CHOICE;
struct PassSetup;

// The passer's distance to his basket below which a bounce pass may replace
// the plain one.
constexpr float PASS_BOUNCE_PROMOTION_RANGE = 1219.2f;
// The quick inbound's band of depths behind the passer's own end line (z
// from mid-court times the attack direction).
constexpr float PASS_QUICK_INBOUND_NEAR = -1463.04f;
constexpr float PASS_QUICK_INBOUND_FAR = -1249.68f;
// Selectors the pass start treats apart.
constexpr int32_t PASS_SELECTOR_INBOUND = 5;
constexpr int32_t PASS_SELECTOR_FAKE = 8;

void MVS_InitiatePass(AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t request_flags, int32_t launch_tag);
AI_ACTOR* Mvs_ResolvePassTarget(AI_ACTOR* actor, int32_t selector, int32_t parameter, int32_t flag_a,
                                int32_t flag_b);
// Ends a post-up, double-team or shot move in a pass made by the creation
// function.
void MVS_RequestPassFromState(AI_ACTOR* actor, MVS_CREATE_FUNCTION create, uint32_t request_flags);
void MVS_StartFakePass(AI_ACTOR* passer, AI_ACTOR* receiver, PassSetup* choice, int32_t play_to_release);
void MVS_TossPass(AI_ACTOR* passer, AI_ACTOR* receiver);
void MVS_StartWalkTheDogPass(AI_ACTOR* passer, AI_ACTOR* receiver);
void MVS_StartPassWithAnimation(PASS_ANIMATION_CHOICE* animation, AI_ACTOR* passer, AI_ACTOR* receiver,
                                uint32_t heading, PassSetup* choice);
int32_t MVS_StartQuickInboundPass(AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t flags);
int32_t Mvs_FindClosePassAnimation(PASS_ANIMATION_CHOICE* animation, AI_ACTOR* passer, AI_ACTOR* receiver,
                                   PassSetup* choice, uint32_t heading);

// Whether a bounce pass replaces the plain one: no kind forced, the passer
// inside the promotion range, the bounce clearly better (by 0.2) and
// positive, its choice flag bit 0 set and its target inside the receiver's
// shooting range.
bool Pass_ShouldPromoteToBounce(float passer_distance_to_basket, uint32_t request_flags, float plain_quality,
                                float bounce_quality, uint32_t bounce_choice_flags, bool target_in_range);
// Whether a passer stands in the quick inbound's band behind his end line.
bool Pass_IsInQuickInboundBand(float z_from_mid_court, int32_t attack_direction);
// Clears the lock bit and gives the passer a null state: how every refused
// pass ends, the ball staying with the passer.
void Pass_DropToNullState(AI_ACTOR* passer);
