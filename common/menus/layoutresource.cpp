#include "common/menus/layoutresource.h"

#include <cstddef>
#include <vector>

#include "common/media/rawdataresourcehandler.h"
#include "common/menus/menulayout.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

static_assert(sizeof(MENU_LAYOUT) == 40 && offsetof(MENU_LAYOUT, nodes) == 16);
static_assert(sizeof(MENU_LAYOUT_NODE) == 56 && offsetof(MENU_LAYOUT_NODE, sub_layout) == 32);

namespace {

uint64_t* LinkOf(void* field) { return static_cast<uint64_t*>(field); }

// Collects the link fields of a layout tree without writing, so a layout is
// changed only once it is known to be sound. Stored: the links are relative
// and checked against the block; else they are addresses already.
class LAYOUT_WALK {
public:
    LAYOUT_WALK(bool stored, const void* begin, const void* end)
        : stored_(stored), low_(reinterpret_cast<uintptr_t>(begin)), high_(reinterpret_cast<uintptr_t>(end)) {
        // Every record takes at least 40 bytes of the block: more visits than
        // that can only come from a cycle.
        budget_ = stored ? (high_ - low_) / sizeof(MENU_LAYOUT) + 1 : SIZE_MAX;
    }

    bool Walk(MENU_LAYOUT* root) {
        std::vector<MENU_LAYOUT*> pending{root};
        while (!pending.empty()) {
            MENU_LAYOUT* layout = pending.back();
            pending.pop_back();
            layouts_.push_back(layout);
            if (!Spend()) return false;
            uint64_t* link = LinkOf(&layout->nodes);
            for (auto* node = Target<MENU_LAYOUT_NODE>(link); link && *link; node = Target<MENU_LAYOUT_NODE>(link)) {
                if (!node || !Spend()) return false;
                links_.push_back(link);
                nodes_.push_back(node);
                if (node->kind == MENU_LAYOUT_NODE_EMBEDDED) {
                    uint64_t* sub = LinkOf(&node->sub_layout);
                    if (*sub) {
                        auto* embedded = Target<MENU_LAYOUT>(sub);
                        if (!embedded) return false;
                        links_.push_back(sub);
                        pending.push_back(embedded);
                    }
                }
                link = LinkOf(&node->next);
            }
        }
        return true;
    }

    const std::vector<uint64_t*>& Links() const { return links_; }
    const std::vector<MENU_LAYOUT*>& Layouts() const { return layouts_; }
    const std::vector<MENU_LAYOUT_NODE*>& Nodes() const { return nodes_; }

private:
    bool Spend() { return budget_-- > 0; }

    // The record a non-zero link names; null when it does not lie whole and
    // aligned inside the block.
    template <class T>
    T* Target(const uint64_t* link) const {
        if (!stored_) return reinterpret_cast<T*>(*link);
        const uintptr_t at = reinterpret_cast<uintptr_t>(link) + *link - 1;
        if (at < low_ || at > high_ || high_ - at < sizeof(T) || at % alignof(T) != 0) return nullptr;
        return reinterpret_cast<T*>(at);
    }

    bool stored_;
    uintptr_t low_, high_;
    size_t budget_;
    std::vector<uint64_t*> links_;
    std::vector<MENU_LAYOUT*> layouts_;
    std::vector<MENU_LAYOUT_NODE*> nodes_;
};

// Pointers the package must not decide: binding and the draw queue fill them.
void ClearRuntimeFields(const LAYOUT_WALK& walk) {
    for (MENU_LAYOUT* layout : walk.Layouts()) {
        layout->queued_next = nullptr;
        layout->queued = 0;
    }
    for (MENU_LAYOUT_NODE* node : walk.Nodes()) {
        node->model = nullptr;
        if (node->kind != MENU_LAYOUT_NODE_EMBEDDED) node->sub_layout = nullptr;
    }
}

const void* FindModel(string_crc name) {
    return KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, 0, name, LAYOUT_MODEL_RESOURCE_TYPE, nullptr,
                                                nullptr);
}

MENU_LAYOUT* FindLayout(string_crc name) {
    return static_cast<MENU_LAYOUT*>(
        KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, 0, name, LAYOUT_RESOURCE_TYPE, nullptr, nullptr));
}

}  // namespace

bool Layout_Relocate(MENU_LAYOUT* layout, const void* begin, const void* end) {
    if (!layout) return false;
    LAYOUT_WALK walk(true, begin, end);
    if (!walk.Walk(layout)) return false;
    for (uint64_t* link : walk.Links()) *link = reinterpret_cast<uint64_t>(link) + *link - 1;
    ClearRuntimeFields(walk);
    return true;
}

void Layout_Unrelocate(MENU_LAYOUT* layout) {
    if (!layout) return;
    LAYOUT_WALK walk(false, nullptr, nullptr);
    walk.Walk(layout);
    ClearRuntimeFields(walk);
    for (uint64_t* link : walk.Links())
        if (*link) *link = *link - reinterpret_cast<uint64_t>(link) + 1;
}

int LAYOUT_RESOURCE_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                  KZRESOURCECONTEXT* context) {
    auto* layout = static_cast<MENU_LAYOUT*>(ResourceItem_FindData(record, package, context));
    if (!layout) return 0;
    if (record->initialised) return 1;
    const void* begin = nullptr;
    const void* end = nullptr;
    if (!ResourceItem_GetSection(layout, sizeof(MENU_LAYOUT), package, context, &begin, &end)) return 0;
    if (!Layout_Relocate(layout, begin, end)) return 0;
    layout->layout_id = record->name_hash;
    return 1;
}

int LAYOUT_RESOURCE_HANDLER::Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                    KZRESOURCECONTEXT* context) {
    auto* layout = static_cast<MENU_LAYOUT*>(ResourceItem_FindData(record, package, context));
    if (!layout) return 0;
    if (record->initialised) {
        Layout_Unrelocate(layout);
        layout->layout_id = 0;
    }
    return 1;
}

LAYOUT_RESOURCE_HANDLER* LayoutResource_GetHandler(int32_t which) {
    static LAYOUT_RESOURCE_HANDLER handlers[2] = {LAYOUT_RESOURCE_HANDLER(LAYOUT_RESOURCE_TYPE),
                                                  LAYOUT_RESOURCE_HANDLER(LAYOUT_RESOURCE_SECOND_TYPE)};
    return which == 0 || which == 1 ? &handlers[which] : nullptr;
}

void LayoutResource_RegisterHandlers() {
    KZResource_GetGlobal()->RegisterHandler(LayoutResource_GetHandler(1));
    KZResource_GetGlobal()->RegisterHandler(LayoutResource_GetHandler(0));
}

void LayoutResource_InstallResolver() {
    MENU_LAYOUT_RESOLVER resolver;
    resolver.find_model = FindModel;
    resolver.find_layout = FindLayout;
    Layout_SetResolver(resolver);
}
