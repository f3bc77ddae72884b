#include "qbl/menus/elementhandler.h"

namespace {

// Zero-initialised before any static constructor runs, so handlers built by
// static initialisers in any order find it; whoever first needs it closes it
// into an empty ring.
ELEMENT_HANDLER_NODE g_element_handler_head;

ELEMENT_HANDLER_NODE* ElementHandlerHead() {
    if (!g_element_handler_head.next || !g_element_handler_head.prev)
        g_element_handler_head.next = g_element_handler_head.prev = &g_element_handler_head;
    return &g_element_handler_head;
}

void ElementHandlerAppend(ELEMENT_HANDLER_NODE* node) {
    ELEMENT_HANDLER_NODE* head = ElementHandlerHead();
    node->prev = head->prev;
    node->next = head;
    head->prev->next = node;
    head->prev = node;
}

void ElementHandlerUnlink(ELEMENT_HANDLER_NODE* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = node->prev = node;
}

}  // namespace

ELEMENT_HANDLER::ELEMENT_HANDLER() {
    ElementHandlerAppend(this);
    registrations = 1;
}

ELEMENT_HANDLER::~ELEMENT_HANDLER() { Unregister(); }

void ELEMENT_HANDLER::Register() {
    if (registrations == 0) ElementHandlerAppend(this);
    ++registrations;
}

void ELEMENT_HANDLER::Unregister() {
    if (--registrations == 0) ElementHandlerUnlink(this);
}

ELEMENT_HANDLER* ElementHandler_Find(string_crc name, string_crc alias) {
    const ELEMENT_HANDLER_NODE* head = &g_element_handler_head;
    if (!head->next) return nullptr;
    for (ELEMENT_HANDLER_NODE* node = head->next; node != head; node = node->next) {
        ELEMENT_HANDLER* handler = static_cast<ELEMENT_HANDLER*>(node);
        if (handler->HandlesElement(name, alias)) return handler;
    }
    return nullptr;
}
