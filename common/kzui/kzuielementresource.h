// Element trees stored in packages as "KZUIELEMENT" resources. A tree is used
// where it lies: its records hold self-relative links (target - field + 1,
// 0 for none) that the handler turns into addresses on Init and back on
// Deinit, so the same bytes load, unload and load again.
//
// Stored layout of an element (96 bytes, little-endian): name, base name,
// type, reserved (4 each); values (8, 0); state count, reserved (4 each);
// state table link (8); priority, callback flags (1 each), flags (2),
// reserved (4); first child, next, previous, parent links (8 each); handler
// and extension (8 each, 0). A state table is (count) links to state entries
// {state, event count, link to (count) links to event entries}; an event
// entry is {event, command word, link to the commands}. Command payloads of
// type codes 3-6 are links too.
#pragma once

#include <cstdint>

#include "common/kzui/kzuielement.h"
#include "kzlibrary/resource/kzresourcehandler.h"

class KZRESOURCECONTEXT;

// Resolves the tree whose root lies at root inside [begin, end): false (and
// nothing written) when a link leaves the block, a record would overlap its
// end, a text has no terminator inside it, or the child and sibling links
// run in a cycle.
bool KZUIElement_ResolveTree(KZUIELEMENT* root, const void* begin, const void* end);
// Turns a resolved tree's addresses back into links.
void KZUIElement_UnresolveTree(KZUIELEMENT* root);

class KZUIELEMENT_RESOURCEHANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("KZUIELEMENT_RESOURCEHANDLER", KZRESOURCEHANDLER)
    KZUIELEMENT_RESOURCEHANDLER() : KZRESOURCEHANDLER(KZUIELEMENT_TYPE) {}
    int IsWorkerSafe(string_crc) override { return 0; }
    // 1 when the tree resolved; 0 without data or for a tree that does not check.
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    int InitInContext(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context,
                      int, int) override {
        return Init(record, package, context);
    }
    int Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    int DeinitSimple(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) override {
        return Deinit(record, package, nullptr);
    }
};

KZUIELEMENT_RESOURCEHANDLER* KZUIElement_GetResourceHandler();
// Links the handler into the global handler list.
void KZUIElement_RegisterResourceHandler();

// The UI's own resources ("<KZUI>"): element trees the UI holds in memory,
// sorted by name, and the loaded contexts whose layouts the UI may push.
bool KZUI_AddUIResource(string_crc name, KZUIELEMENT* element);
// 1 when removed; the array shrinks to its count when the count falls to 0
// or to half the capacity while above 7.
int KZUI_RemoveUIResource(string_crc name);
int32_t KZUI_GetUIResourceCapacity();
int32_t KZUI_GetUIResourceCount();
void KZUI_AddLayoutContext(KZRESOURCECONTEXT* context);
void KZUI_RemoveLayoutContext(KZRESOURCECONTEXT* context);
// The set-up data (section resolve_hash, "DRAM") of the resource of that
// name and type in the loaded layout contexts; null when none holds it set up.
void* KZUI_FindContextResource(string_crc resolve_hash, string_crc name, string_crc type);
// The root element of the layout of that name: the UI's own resources first,
// then the loaded layout contexts; null when it is nowhere (or not set up).
KZUIELEMENT* KZUI_FindLayout(string_crc name);
// Forgets the UI's resources and contexts (tests).
void KZUI_ResetUIResources();

// 1 when every resource the subtree names can be found; missing names are
// recorded as diagnostics 1 (named, not found) and 11 (none named).
int KZUIElement_CheckResources(KZUIELEMENT* element);
// Answers whether a resource of that name and type is available (scenes and
// textures belong to other modules; tests and the game install the lookup).
using KZUI_RESOURCE_LOOKUP = bool (*)(string_crc name, string_crc type);
void KZUI_SetResourceLookup(KZUI_RESOURCE_LOOKUP lookup);
