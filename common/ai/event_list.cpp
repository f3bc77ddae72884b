#include "common/ai/event_list.h"

#include "common/ai/ai_links.h"
#include "common/ai/ai_report.h"

namespace {

EVENT_MANAGER_SUBSCRIBER_NODE* NodeOf(EVENT_MANAGER_LINK* link) {
    return static_cast<EVENT_MANAGER_SUBSCRIBER_NODE*>(link->owner);
}

}  // namespace

int32_t EVENT_MANAGER_SUBSCRIBER_NODE::DeliverOnce(EVENT_OBJECT* event) {
    if (delivered) return 0;
    delivered = 1;
    event->DeliverTo(subscriber);
    return 1;
}

EVENT_MANAGER::EVENT_MANAGER() {
    AiLink_MakeEmpty(&subscribers_);
    AiLink_MakeEmpty(&pending_);
    subscribers_.owner = nullptr;
    pending_.owner = nullptr;
}

EVENT_MANAGER::~EVENT_MANAGER() { Reset(); }

bool EVENT_MANAGER::AddSubscriber(void* subscriber) {
    EVENT_MANAGER_SUBSCRIBER_NODE* node = AI_New<EVENT_MANAGER_SUBSCRIBER_NODE>();
    if (!node) {
        AI_Report(u"An event subscriber could not be added: the AI heap has no room");
        return false;
    }
    node->subscriber = subscriber;
    node->link.owner = node;
    AiLink_InsertBack(&subscribers_, &node->link);
    return true;
}

bool EVENT_MANAGER::RemoveSubscriber(void* subscriber) {
    for (EVENT_MANAGER_LINK* link = subscribers_.next; link != &subscribers_; link = link->next) {
        EVENT_MANAGER_SUBSCRIBER_NODE* node = NodeOf(link);
        if (node->subscriber != subscriber) continue;
        AiLink_Unlink(link);
        delete node;
        return true;
    }
    return false;
}

bool EVENT_MANAGER::HasSubscriber(const void* subscriber) const {
    for (const EVENT_MANAGER_LINK* link = subscribers_.next; link != &subscribers_; link = link->next) {
        if (NodeOf(const_cast<EVENT_MANAGER_LINK*>(link))->subscriber == subscriber) return true;
    }
    return false;
}

int32_t EVENT_MANAGER::GetSubscriberCount() const {
    int32_t count = 0;
    for (const EVENT_MANAGER_LINK* link = subscribers_.next; link != &subscribers_; link = link->next) ++count;
    return count;
}

void EVENT_MANAGER::DispatchFirstEvent() {
    EVENT_MANAGER_LINK* first = pending_.next;
    if (first == &pending_) return;
    EVENT_OBJECT* event = static_cast<EVENT_MANAGER_EVENT_NODE*>(first->owner)->event;
    // Every delivery restarts the walk from the head: handlers may add or
    // remove subscribers, and only the delivered flags say who is served.
    bool delivered_any = true;
    while (delivered_any) {
        delivered_any = false;
        for (EVENT_MANAGER_LINK* link = subscribers_.next; link != &subscribers_; link = link->next) {
            if (NodeOf(link)->DeliverOnce(event)) {
                delivered_any = true;
                break;
            }
        }
    }
    AiLink_Unlink(first);
}

void EVENT_MANAGER::Raise(EVENT_OBJECT* event) {
    EVENT_MANAGER_EVENT_NODE node{{nullptr, nullptr, nullptr}, event};
    node.link.owner = &node;
    AiLink_InsertBack(&pending_, &node.link);
    // Another event is on its way further up the stack: finish it first so
    // that events arrive in the order they were raised.
    if (pending_.next != &node.link) DispatchFirstEvent();
    while (HasPendingEvents()) {
        for (EVENT_MANAGER_LINK* link = subscribers_.next; link != &subscribers_; link = link->next) {
            NodeOf(link)->ResetDelivered();
        }
        DispatchFirstEvent();
    }
}

void EVENT_MANAGER::Reset() {
    while (subscribers_.next != &subscribers_) {
        EVENT_MANAGER_LINK* link = subscribers_.next;
        AiLink_Unlink(link);
        delete NodeOf(link);
    }
    while (pending_.next != &pending_) AiLink_Unlink(pending_.next);
}
