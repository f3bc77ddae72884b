// Menu layouts stored in packages. A stored layout is a MENU_LAYOUT record
// (40 bytes) whose node list and nodes (MENU_LAYOUT_NODE, 56 bytes) follow
// in the same block; every pointer field is stored as a self-relative link
// (target - field + 1, 0 for none). Loading turns the links of the node list,
// the next-node links and the embedded layouts of kind-4 nodes into
// addresses in place; unloading turns them back, so the same bytes load
// again. Fields that binding fills (models, sub-layouts by name) and the
// draw-queue link start out null whatever the package holds.
#pragma once

#include "common/media/rawdataresourcehandler.h"

struct MENU_LAYOUT;

constexpr string_crc LAYOUT_RESOURCE_TYPE = 0x86A1AC9Eu;
// A second layout type of the packages, handled alike.
constexpr string_crc LAYOUT_RESOURCE_SECOND_TYPE = 0x92A0F0D1u;
constexpr string_crc LAYOUT_MODEL_RESOURCE_TYPE = 0xE26C9B5Du;

// Relocates the stored layout at layout inside [begin, end): false (nothing
// written) when a link leaves the block, names a misaligned record, or the
// node lists and embedded layouts run in a cycle.
bool Layout_Relocate(MENU_LAYOUT* layout, const void* begin, const void* end);
// Turns a relocated layout's addresses back into links.
void Layout_Unrelocate(MENU_LAYOUT* layout);

class LAYOUT_RESOURCE_HANDLER : public MEDIA_RESOURCE_HANDLER {
    KZ_CLASS("LAYOUT_RESOURCE_HANDLER", MEDIA_RESOURCE_HANDLER)
    explicit LAYOUT_RESOURCE_HANDLER(string_crc type) : MEDIA_RESOURCE_HANDLER(type) {}
    // 1 when the layout relocated (its layout id is the record's name); 0
    // without data or for a layout whose links do not check.
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    // Turns the addresses back into links, so the same bytes load again.
    int Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
};

// The handler of the first (0) or second (1) layout type.
LAYOUT_RESOURCE_HANDLER* LayoutResource_GetHandler(int32_t which);
// Links both handlers at the head of the global handler list.
void LayoutResource_RegisterHandlers();
// Lets layout binding find layouts and models by name among the loaded
// packages of the global directory.
void LayoutResource_InstallResolver();
