// Animation events: what an animator tells the objects that listen to it (an
// animation started, ended or looped, a token was passed), and the token-type
// table that decides which tokens stop a step or hold an animation's end.
#pragma once

#include <cstdint>

#include "common/ai/anm_animation.h"
#include "common/ai/event_list.h"

enum ANIMATION_EVENT_KIND : int32_t {
    ANIMATION_EVENT_STARTED = 7,
    ANIMATION_EVENT_OVER = 8,
    ANIMATION_EVENT_LOOPED = 9,
    ANIMATION_EVENT_TOKEN_HIT = 10,
    ANIMATION_EVENT_DUAL_TOKEN_HIT = 11,
};

// One event's arguments: the animation (the secondary one for a dual token),
// the secondary animation of a start, the token of a token hit.
struct ANIMATION_EVENT {
    int32_t kind;
    const ANM_ANIMATION* animation;
    const ANM_ANIMATION* secondary;
    const ANM_TOKEN* token;
};

// Receivers: motion states, actors, IK node controls, previewers.
class ANIMATION_EVENT_SUBSCRIBER {
public:
    virtual ~ANIMATION_EVENT_SUBSCRIBER() = default;
    virtual void AnimationStarted(const ANIMATION_EVENT* event) { (void)event; }
    virtual void AnimationOver(const ANIMATION_EVENT* event) { (void)event; }
    virtual void AnimationLooped(const ANIMATION_EVENT* event) { (void)event; }
    virtual void AnimTokenHit(const ANIMATION_EVENT* event) { (void)event; }
    virtual void DualAnimTokenHit(const ANIMATION_EVENT* event) { (void)event; }
};

using EVENT_MANAGER_FOR_ANIMATION_EVENT_SUBSCRIBER = EVENT_MANAGER_FOR<ANIMATION_EVENT_SUBSCRIBER>;

// The event object a raiser keeps on its stack while the manager delivers it.
class ANIMATION_EVENT_OBJECT : public EVENT_FOR<ANIMATION_EVENT_SUBSCRIBER> {
    KZ_CLASS("EVENT_FOR_ANIMATION_EVENT_SUBSCRIBER", EVENT_OBJECT)
public:
    explicit ANIMATION_EVENT_OBJECT(const ANIMATION_EVENT& arguments) : event(arguments) {}
    void Deliver(ANIMATION_EVENT_SUBSCRIBER* subscriber) override;
    ANIMATION_EVENT event;
};

void AnmEvents_Raise(EVENT_MANAGER_FOR_ANIMATION_EVENT_SUBSCRIBER* manager, const ANIMATION_EVENT& event);

class ANIMATION_ACTOR;
struct ANM_TOKEN_REACTION;
using ANM_TOKEN_CALLBACK = void (*)(const ANM_TOKEN* token, const ANM_ANIMATION* animation, ANIMATION_ACTOR* actor,
                                    const ANM_TOKEN_REACTION* table);
constexpr uint32_t ANM_TOKEN_FLAG_STOPS_STEP = 0x01;
constexpr uint32_t ANM_TOKEN_FLAG_NOT_HOLDING_END = 0x02;
constexpr int32_t ANM_TOKEN_TYPE_COUNT = 155;
struct ANM_TOKEN_REACTION {
    uint32_t flags;
    ANM_TOKEN_CALLBACK callback;
};
// The table entry of a token type; types outside the table have no flags.
const ANM_TOKEN_REACTION* Anm_GetTokenReaction(int32_t type);
uint32_t Anm_GetTokenFlags(int32_t type);
