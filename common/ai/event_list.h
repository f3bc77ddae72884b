// Event subscriber lists, shared by the animators' animation events, the
// physics worlds' events and the world's game-flow and shot events. Each
// manager keeps a list of subscriber nodes and a queue of pending events;
// every subscriber receives each event exactly once, in the order the
// events were raised, even when handlers raise events or add and remove
// subscribers while an event is being delivered.
#pragma once

#include <cstdint>

#include "common/ai/ai_object.h"

// One event on its way: asks itself to reach one subscriber.
class EVENT_OBJECT : public KZBASECLASS {
    KZ_CLASS("EVENT_OBJECT", KZBASECLASS)
    virtual void DeliverTo(void* subscriber) = 0;
};

struct EVENT_MANAGER_LINK {
    EVENT_MANAGER_LINK* previous;
    EVENT_MANAGER_LINK* next;
    void* owner;  // the node that holds the link; null in a sentinel
};

// A subscriber's place in the list, allocated from the AI heap.
class EVENT_MANAGER_SUBSCRIBER_NODE : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("EVENT_MANAGER_ALLOCATED_LIST_NODE_BASE", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    EVENT_MANAGER_LINK link{};
    void* subscriber = nullptr;
    // Set at creation, so a subscriber added during a delivery misses the
    // event in progress.
    int32_t delivered = 1;

    void* GetSubscriber() const { return subscriber; }
    void ResetDelivered() { delivered = 0; }
    // Delivers unless already served; answers whether it did. Nothing of the
    // node is touched after the handler runs: the handler may free it.
    int32_t DeliverOnce(EVENT_OBJECT* event);
};

// A pending event; the raiser keeps it on its stack.
struct EVENT_MANAGER_EVENT_NODE {
    EVENT_MANAGER_LINK link;
    EVENT_OBJECT* event;
};

class EVENT_MANAGER {
public:
    EVENT_MANAGER();
    ~EVENT_MANAGER();
    EVENT_MANAGER(const EVENT_MANAGER&) = delete;
    EVENT_MANAGER& operator=(const EVENT_MANAGER&) = delete;

    // Appends a node for the subscriber; false (with a report) when the AI
    // heap has no room.
    bool AddSubscriber(void* subscriber);
    // Unlinks and frees the first node of the subscriber; false when absent.
    bool RemoveSubscriber(void* subscriber);
    bool HasSubscriber(const void* subscriber) const;
    int32_t GetSubscriberCount() const;

    // Raises an event: queued behind any event in delivery, delivered to
    // every subscriber once.
    void Raise(EVENT_OBJECT* event);
    void DispatchFirstEvent();
    bool HasPendingEvents() const { return pending_.next != &pending_; }

    // Frees every subscriber node and empties the queue.
    void Reset();

private:
    EVENT_MANAGER_LINK subscribers_;
    EVENT_MANAGER_LINK pending_;
};

// Managers and events of one subscriber interface.
template <class SUBSCRIBER>
class EVENT_MANAGER_FOR : public EVENT_MANAGER {
public:
    bool AddSubscriber(SUBSCRIBER* subscriber) { return EVENT_MANAGER::AddSubscriber(subscriber); }
    bool RemoveSubscriber(SUBSCRIBER* subscriber) { return EVENT_MANAGER::RemoveSubscriber(subscriber); }
    bool HasSubscriber(const SUBSCRIBER* subscriber) const { return EVENT_MANAGER::HasSubscriber(subscriber); }
};

template <class SUBSCRIBER>
class EVENT_FOR : public EVENT_OBJECT {
public:
    void DeliverTo(void* subscriber) override { Deliver(static_cast<SUBSCRIBER*>(subscriber)); }
    virtual void Deliver(SUBSCRIBER* subscriber) = 0;
};
