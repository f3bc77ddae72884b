// Circular doubly linked lists through a sentinel: the actor lists and
// groups, the event lists. A link is any record with previous and next
// pointers to its own type; an unlinked link points to itself.
#pragma once

template <class LINK>
void AiLink_MakeEmpty(LINK* link) {
    link->previous = link;
    link->next = link;
}

template <class LINK>
void AiLink_Unlink(LINK* link) {
    link->previous->next = link->next;
    link->next->previous = link->previous;
    AiLink_MakeEmpty(link);
}

// Puts the link right after the sentinel (the list's front).
template <class LINK>
void AiLink_InsertFront(LINK* sentinel, LINK* link) {
    link->previous = sentinel;
    link->next = sentinel->next;
    sentinel->next->previous = link;
    sentinel->next = link;
}

// Puts the link right before the sentinel (the list's end).
template <class LINK>
void AiLink_InsertBack(LINK* sentinel, LINK* link) {
    link->previous = sentinel->previous;
    link->next = sentinel;
    sentinel->previous->next = link;
    sentinel->previous = link;
}
