// Copies of template subtrees made at run time (list rows, grid cells):
// each subtree lies in one block, in pre-order.
#include <cstdio>
#include <new>

#include "common/kzui/kzuielement.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

int32_t g_clone_operations = 0;

void DeleteCloneDatabases(KZUIELEMENT* element) {
    for (KZUIELEMENT* child = element->first_child; child; child = child->next)
        if (child->flags & KZUIELEMENT_FLAG_CLONE) DeleteCloneDatabases(child);
    delete element->values;
    element->values = nullptr;
}

}  // namespace

int32_t KZUIELEMENT_CountSubtree(const KZUIELEMENT* element) {
    int32_t n = 1;
    for (const KZUIELEMENT* child = element->first_child; child; child = child->next) n += KZUIELEMENT_CountSubtree(child);
    return n;
}

KZUIELEMENT* KZUIELEMENT_Clone(KZUIELEMENT* source, KZUIELEMENT** cursor, int32_t* counter) {
    KZUIELEMENT* clone = (*cursor)++;
    *clone = *source;
    clone->extension = nullptr;
    clone->flags = static_cast<uint16_t>((source->flags | KZUIELEMENT_FLAG_CLONE) & ~KZUIELEMENT_FLAG_WIDGET);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_Clone_%d_%d", g_clone_operations, *counter);
    clone->name = KZString_CrcNarrowContinue(source->name, suffix, KZSTRING_WHOLE_TEXT);
    ++*counter;
    clone->parent = clone->next = clone->previous = clone->first_child = nullptr;
    clone->values = nullptr;
    if (source->values) {
        auto* db = new KZUIELEMENTVALUEDATABASE(source->values);
        db->owner = clone;
        clone->values = db;
    }
    KZUIELEMENT* last = nullptr;
    for (KZUIELEMENT* child = source->first_child; child; child = child->next) {
        KZUIELEMENT* copy = KZUIELEMENT_Clone(child, cursor, counter);
        copy->parent = clone;
        if (!last)
            clone->first_child = copy;
        else {
            last->next = copy;
            copy->previous = last;
        }
        last = copy;
    }
    return clone;
}

void KZUIELEMENT_CloneElement(KZUIELEMENT* element, int32_t count, KZUIELEMENT_CLONE_CALLBACK* callback,
                              KZUIELEMENT** out) {
    if (!element) return;
    ++g_clone_operations;
    const int32_t size = KZUIELEMENT_CountSubtree(element);
    int32_t counter = 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* block = new (std::nothrow) KZUIELEMENT[size];
        if (out) out[i] = nullptr;
        if (!block) continue;
        KZUIELEMENT* cursor = block;
        KZUIELEMENT* clone = KZUIELEMENT_Clone(element, &cursor, &counter);
        if (out) out[i] = clone;
        if (callback) callback->OnClone(clone, i);
    }
}

void KZUIELEMENT_DestroyClones(KZUIELEMENT** elements, int32_t count, KZUIELEMENT_CLONE_CALLBACK* callback) {
    for (int32_t i = 0; i < count; ++i) {
        KZUIELEMENT* element = elements[i];
        if (!element || !(element->flags & KZUIELEMENT_FLAG_CLONE)) continue;
        if (callback) callback->OnClone(element, i);
        if (element->parent || element->previous || element->next) element->Detach();
        DeleteCloneDatabases(element);
        delete[] element;
    }
}

int32_t KZUIELEMENT_GetCloneOperationCount() { return g_clone_operations; }
