// The special-event actor lists: the announcers, presenters and other
// actors that a special event keeps apart from the court population, each
// list in the order its actors were added.
#pragma once

class AI_ACTOR;

constexpr int SPECIAL_LIST_COUNT = 4;
constexpr int SPECIAL_LIST_CAPACITY = 8;

// The first actor of list n; null when the list is empty or n names no list
// (the index comes from scripts and saved presentation data).
AI_ACTOR* AI_GetFirstActorOfSpecialList(int n);
// The actor after the given one in its list, null at the end.
AI_ACTOR* AI_GetNextActorOfSpecialList(int n, const AI_ACTOR* actor);
// False when n names no list or the list is full.
bool AI_AddActorToSpecialList(int n, AI_ACTOR* actor);
void AI_RemoveActorFromSpecialLists(const AI_ACTOR* actor);
void AI_ClearSpecialLists();
