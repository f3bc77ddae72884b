#include "common/ai/event_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LISTENER;
struct Log {
    std::string text;
};

struct NAMED_EVENT : EVENT_FOR<LISTENER> {
    explicit NAMED_EVENT(char name) : name(name) {}
    void Deliver(LISTENER* listener) override;
    char name;
};

struct LISTENER {
    char name = '?';
    Log* log = nullptr;
    EVENT_MANAGER_FOR<LISTENER>* manager = nullptr;
    // What the listener does on its first event.
    LISTENER* unsubscribe = nullptr;
    LISTENER* subscribe = nullptr;
    bool raise_second = false;
    bool remove_self = false;
    int handled = 0;

    void Handle(char event) {
        log->text += name;
        log->text += event;
        log->text += ' ';
        if (handled++ > 0) return;
        if (unsubscribe) manager->RemoveSubscriber(unsubscribe);
        if (subscribe) manager->AddSubscriber(subscribe);
        if (remove_self) manager->RemoveSubscriber(this);
        if (raise_second) {
            NAMED_EVENT second('2');
            manager->Raise(&second);
        }
    }
};

void NAMED_EVENT::Deliver(LISTENER* listener) { listener->Handle(name); }

struct Events : ::testing::Test {
    Log log;
    EVENT_MANAGER_FOR<LISTENER> manager;
    LISTENER a, b, c, d;
    void SetUp() override {
        char name = 'A';
        for (LISTENER* listener : {&a, &b, &c, &d}) {
            listener->name = name++;
            listener->log = &log;
            listener->manager = &manager;
        }
        manager.AddSubscriber(&a);
        manager.AddSubscriber(&b);
        manager.AddSubscriber(&c);
    }
    void Raise(char name) {
        NAMED_EVENT event(name);
        manager.Raise(&event);
    }
};

TEST_F(Events, SubscribersReceiveInTheOrderTheyWereAdded) {
    Raise('1');
    EXPECT_EQ(log.text, "A1 B1 C1 ");
    EXPECT_FALSE(manager.HasPendingEvents());
}

TEST_F(Events, UnsubscribedDuringDeliveryMissesTheEvent) {
    b.unsubscribe = &c;
    Raise('1');
    EXPECT_EQ(log.text, "A1 B1 ");
}

TEST_F(Events, EventRaisedByAHandlerArrivesAfterTheFirstReachedEveryone) {
    a.raise_second = true;
    Raise('1');
    EXPECT_EQ(log.text, "A1 B1 C1 A2 B2 C2 ");
}

TEST_F(Events, SubscriberAddedDuringDeliveryGetsOnlyTheNextEvent) {
    a.subscribe = &d;
    Raise('1');
    Raise('2');
    EXPECT_EQ(log.text, "A1 B1 C1 A2 B2 C2 D2 ");
}

TEST_F(Events, HandlerFreeingItsOwnNodeIsSafe) {
    b.remove_self = true;
    Raise('1');
    Raise('2');
    EXPECT_EQ(log.text, "A1 B1 C1 A2 C2 ");
}

TEST(EventsEmpty, RaisingWithoutSubscribersUnlinksAtOnce) {
    EVENT_MANAGER_FOR<LISTENER> manager;
    NAMED_EVENT event('1');
    manager.Raise(&event);
    EXPECT_FALSE(manager.HasPendingEvents());
}

}  // namespace
