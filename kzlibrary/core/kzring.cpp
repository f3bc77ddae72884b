#include "kzlibrary/core/kzring.h"

namespace {
KZLIST_ENCLOSING_LINKS* LinksOf(void* object) {
    return reinterpret_cast<KZLIST_ENCLOSING_LINKS*>(static_cast<char*>(object) + KZLIST_ENCLOSING_LINK_OFFSET);
}
}  // namespace

void KZList_UnlinkEnclosing(KZLIST_ENCLOSING_LINKS* node) {
    void* own_object = reinterpret_cast<char*>(node) - KZLIST_ENCLOSING_LINK_OFFSET;
    LinksOf(node->previous)->next = node->next;
    LinksOf(node->next)->previous = node->previous;
    node->previous = node->next = own_object;
}
