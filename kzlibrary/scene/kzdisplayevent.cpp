#include "kzlibrary/scene/kzdisplayevent.h"

namespace {
KZDISPLAYEVENTHANDLER* g_first = nullptr;
}

KZDISPLAYEVENTHANDLER::~KZDISPLAYEVENTHANDLER() { KZDisplayEvent_Unregister(this); }

void KZDisplayEvent_Register(KZDISPLAYEVENTHANDLER* handler) {
    if (!handler || handler->registered) return;
    KZDISPLAYEVENTHANDLER** link = &g_first;
    while (*link) link = &(*link)->next;
    handler->next = nullptr;
    handler->registered = true;
    *link = handler;
}

void KZDisplayEvent_Unregister(KZDISPLAYEVENTHANDLER* handler) {
    if (!handler || !handler->registered) return;
    for (KZDISPLAYEVENTHANDLER** link = &g_first; *link; link = &(*link)->next) {
        if (*link != handler) continue;
        *link = handler->next;
        break;
    }
    handler->next = nullptr;
    handler->registered = false;
}

void KZDisplayEvent_Send(int32_t flag) {
    for (KZDISPLAYEVENTHANDLER* handler = g_first; handler;) {
        // A handler may leave the list while it is told.
        KZDISPLAYEVENTHANDLER* next = handler->next;
        handler->HandleDisplayEvent(flag);
        handler = next;
    }
}
