#include "basketball/specialevents/speciallists.h"

namespace {

struct SPECIAL_LIST {
    AI_ACTOR* Actors[SPECIAL_LIST_CAPACITY];
    int Count;
};

SPECIAL_LIST g_SpecialLists[SPECIAL_LIST_COUNT] = {};

SPECIAL_LIST* List(int n) { return n >= 0 && n < SPECIAL_LIST_COUNT ? &g_SpecialLists[n] : nullptr; }

}  // namespace

AI_ACTOR* AI_GetFirstActorOfSpecialList(int n) {
    SPECIAL_LIST* list = List(n);
    return list && list->Count > 0 ? list->Actors[0] : nullptr;
}

AI_ACTOR* AI_GetNextActorOfSpecialList(int n, const AI_ACTOR* actor) {
    SPECIAL_LIST* list = List(n);
    if (!list) return nullptr;
    for (int i = 0; i + 1 < list->Count; ++i) {
        if (list->Actors[i] == actor) return list->Actors[i + 1];
    }
    return nullptr;
}

bool AI_AddActorToSpecialList(int n, AI_ACTOR* actor) {
    SPECIAL_LIST* list = List(n);
    if (!list || !actor || list->Count == SPECIAL_LIST_CAPACITY) return false;
    list->Actors[list->Count++] = actor;
    return true;
}

void AI_RemoveActorFromSpecialLists(const AI_ACTOR* actor) {
    for (SPECIAL_LIST& list : g_SpecialLists) {
        int kept = 0;
        for (int i = 0; i < list.Count; ++i) {
            if (list.Actors[i] != actor) list.Actors[kept++] = list.Actors[i];
        }
        list.Count = kept;
    }
}

void AI_ClearSpecialLists() {
    for (SPECIAL_LIST& list : g_SpecialLists) list = {};
}
