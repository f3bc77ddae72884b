// Intrusive rings of nodes with previous/next links; a node in no ring links
// to itself. Callers hold whatever lock guards the ring. Nodes of derived
// classes (sentinels, markers) mix freely with those of the link type.
#pragma once

#include <cstddef>
#include <type_traits>

template <class T>
using KZRingNode = std::remove_pointer_t<decltype(std::declval<T&>().next)>;

template <class A, class B>
void KZRing_LinkBefore(A* node_in, B* before_in) {
    KZRingNode<A>* node = node_in;
    KZRingNode<A>* before = before_in;
    node->next = before;
    node->previous = before->previous;
    before->previous->next = node;
    before->previous = node;
}

template <class A, class B>
void KZRing_LinkAfter(A* node, B* after) {
    KZRing_LinkBefore(node, after->next);
}

template <class A>
void KZRing_Unlink(A* node_in) {
    KZRingNode<A>* node = node_in;
    node->previous->next = node->next;
    node->next->previous = node->previous;
    node->previous = node->next = node;
}

template <class A>
bool KZRing_IsEmpty(const A* head) {
    return head->next == head;
}

// Lists whose links address the enclosing objects rather than the links: the
// link pair sits 8 bytes into each object, just after its class table
// pointer, so a neighbour's links are found 8 bytes past the address a link
// holds.
struct KZLIST_ENCLOSING_LINKS {
    void* previous;
    void* next;
};
constexpr unsigned KZLIST_ENCLOSING_LINK_OFFSET = 8;

// Re-links the neighbours around the node; the node's links then point back
// at its own object (the list's form of "in no list").
void KZList_UnlinkEnclosing(KZLIST_ENCLOSING_LINKS* node);
