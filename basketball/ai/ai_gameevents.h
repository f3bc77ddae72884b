// The full world's game-flow and shot event managers, and the per-side
// settings of the game-mode set-up read as tuning values.
#pragma once

#include <cstdint>

#include "common/ai/event_list.h"

class AI_GAME_FLOW_EVENT_SUBSCRIBER {
public:
    virtual ~AI_GAME_FLOW_EVENT_SUBSCRIBER() = default;
    virtual void QuarterStarted(int32_t period) { (void)period; }
    virtual void QuarterEnded(int32_t period) { (void)period; }
    virtual void GameEnded(int32_t word) { (void)word; }

    // The three events, built by the sender on its stack.
    class QuarterStartedEvent;
    class QuarterEndedEvent;
    class GameEndedEvent;
};

using EVENT_FOR_AI_GAME_FLOW_EVENT_SUBSCRIBER = EVENT_FOR<AI_GAME_FLOW_EVENT_SUBSCRIBER>;

// An event with one word for the subscriber operation it is delivered to.
template <void (AI_GAME_FLOW_EVENT_SUBSCRIBER::*OPERATION)(int32_t)>
class GAME_FLOW_WORD_EVENT : public EVENT_FOR_AI_GAME_FLOW_EVENT_SUBSCRIBER {
public:
    explicit GAME_FLOW_WORD_EVENT(int32_t word) : word_(word) {}
    void Deliver(AI_GAME_FLOW_EVENT_SUBSCRIBER* subscriber) override { (subscriber->*OPERATION)(word_); }

private:
    int32_t word_;
};

class AI_GAME_FLOW_EVENT_SUBSCRIBER::QuarterStartedEvent
    : public GAME_FLOW_WORD_EVENT<&AI_GAME_FLOW_EVENT_SUBSCRIBER::QuarterStarted> {
public:
    using GAME_FLOW_WORD_EVENT::GAME_FLOW_WORD_EVENT;
};

class AI_GAME_FLOW_EVENT_SUBSCRIBER::QuarterEndedEvent
    : public GAME_FLOW_WORD_EVENT<&AI_GAME_FLOW_EVENT_SUBSCRIBER::QuarterEnded> {
public:
    using GAME_FLOW_WORD_EVENT::GAME_FLOW_WORD_EVENT;
};

class AI_GAME_FLOW_EVENT_SUBSCRIBER::GameEndedEvent
    : public GAME_FLOW_WORD_EVENT<&AI_GAME_FLOW_EVENT_SUBSCRIBER::GameEnded> {
public:
    using GAME_FLOW_WORD_EVENT::GAME_FLOW_WORD_EVENT;
};

class AI_SHOT_EVENT_SUBSCRIBER {
public:
    virtual ~AI_SHOT_EVENT_SUBSCRIBER() = default;
    virtual void ShotReleased(const void* shot) = 0;
};

// The game-flow events of the full world: every subscriber receives every
// event once, in the order sent; a subscriber added during a delivery
// misses that event.
class AI_GAME_FLOW_EVENT_MANAGER : public EVENT_MANAGER_FOR<AI_GAME_FLOW_EVENT_SUBSCRIBER> {
public:
    bool Subscribe(AI_GAME_FLOW_EVENT_SUBSCRIBER* subscriber) { return AddSubscriber(subscriber); }
    // Returns once everything queued has been delivered.
    void SendEvent(EVENT_FOR_AI_GAME_FLOW_EVENT_SUBSCRIBER* event) { Raise(event); }
};
using AI_SHOT_EVENT_MANAGER = EVENT_MANAGER_FOR<AI_SHOT_EVENT_SUBSCRIBER>;

// Tells the shot event manager's subscribers that a shooter released the ball.
void AI_RaiseShotReleased(AI_SHOT_EVENT_MANAGER* manager, const void* shot);

// The setting of an entry 0..18 for side 0 or 1 (0 for anything else).
float AI_GetSideSetting(int32_t entry, int32_t side);
