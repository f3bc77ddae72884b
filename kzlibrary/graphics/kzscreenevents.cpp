#include "kzlibrary/graphics/kzscreenevents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "kzlibrary/graphics/kzscreenbars.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kztexture.h"

#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/text/kztextcache.h"

namespace {

KZWINDOW_EVENT_LISTENER g_sentinel{};

void InitSentinel() {
    if (!g_sentinel.next) g_sentinel.next = g_sentinel.previous = &g_sentinel;
}

bool IsUnlinked(const KZWINDOW_EVENT_LISTENER* node) { return !node->next || node->next == node; }

constexpr int kHashNameBuffers = 16;
constexpr int kHashNameLength = 16;
kzwchar g_hash_names[kHashNameBuffers][kHashNameLength];
int g_hash_name_counter = 0;
bool g_full_path = false;

}  // namespace

void KZScreen_AddEventListener(KZWINDOW_EVENT_LISTENER* node) {
    if (!node) return;
    InitSentinel();
    if (!IsUnlinked(node)) return;
    node->previous = g_sentinel.previous;
    node->next = &g_sentinel;
    g_sentinel.previous->next = node;
    g_sentinel.previous = node;
}

void KZScreen_RemoveEventListener(KZWINDOW_EVENT_LISTENER* node) {
    if (!node || IsUnlinked(node)) return;
    node->previous->next = node->next;
    node->next->previous = node->previous;
    node->next = node->previous = node;
}

void KZScreen_SendEvent(int event, const void* argument) {
    InitSentinel();
    for (KZWINDOW_EVENT_LISTENER* node = g_sentinel.next; node != &g_sentinel;) {
        KZWINDOW_EVENT_LISTENER* following = node->next;
        if (node->callback) node->callback(event, argument, node);
        // The callback may have unlinked this node or the one after it; a
        // removed node links to itself and would never end the walk.
        KZWINDOW_EVENT_LISTENER* next = IsUnlinked(node) ? following : node->next;
        if (next != &g_sentinel && IsUnlinked(next)) break;
        node = next;
    }
}

const uint32_t* KZScreen_GetFeatureLevels() {
    static const uint32_t kLevels[] = {0xb000, 0xa100, 0xa000, 0};
    return kLevels;
}

void HashName_SetFullPath(bool on) { g_full_path = on; }

const kzwchar* HashName_Text(string_crc hash) {
    if (hash != 0) {
        if (KZTEXTCACHE* cache = KZTextCache_Get()) {
            if (const kzwchar* text = cache->Lookup(hash)) {
                if (g_full_path) return text;
                const kzwchar* name = text;
                for (const kzwchar* c = text; *c; ++c)
                    if (*c == u'\\' || *c == u'/') name = c + 1;
                return name;
            }
        }
    }
    kzwchar* buffer = g_hash_names[g_hash_name_counter];
    g_hash_name_counter = (g_hash_name_counter + 1) % kHashNameBuffers;
    char narrow[kHashNameLength];
    std::snprintf(narrow, sizeof narrow, "<0x%08x>", hash);
    int i = 0;
    for (; narrow[i]; ++i) buffer[i] = kzwchar(narrow[i]);
    buffer[i] = 0;
    return buffer;
}

KZSCREEN_BAR_RECT KZScreen_LayoutMemoryBar(const KZSCREEN_MEMORY_BAR& bar, float view_width, float view_height) {
    KZSCREEN_BAR_RECT rect{bar.x, bar.y, bar.width, bar.height};
    if (rect.width == 0.0f || rect.height == 0.0f) {
        rect.width = view_width;
        rect.height = view_height;
        if (rect.x == 0.0f) rect.x = rect.width * 0.1f;
        if (rect.y == 0.0f) rect.y = rect.height * 0.1f;
        rect.width -= 2.0f * rect.x;
        rect.height = std::min(rect.height, 30.0f);
    }
    return rect;
}

uint32_t KZScreen_MemoryBarSegments(KZSCREEN_MEMORY_BAR* bar, const KZSCREEN_BAR_RECT& rect,
                                    KZSCREEN_BAR_SEGMENT* segments, uint32_t capacity) {
    if (!bar || !bar->heap) return 0;
    if (bar->low == 0) bar->low = UINT64_MAX;
    const uint64_t low = bar->low, high = bar->high;
    // Before the first walk the range is empty: nothing can be placed yet.
    const double scale = high > low ? double(rect.width) / double(high - low) : 0.0;
    auto place = [&](uint64_t address) { return (double(address) - double(low)) * scale + rect.x; };
    uint32_t used = 0;
    KZHEAPLOCK walk{};
    KZHeapLock_Enter(&walk, bar->heap, 0, 0);
    for (void* block = bar->heap->BeginWalk(&walk); block; block = bar->heap->NextWalk(&walk)) {
        if (bar->heap->IsFreeBlock(&walk, block)) continue;
        const uint64_t start = reinterpret_cast<uintptr_t>(block);
        const uint64_t end = start + bar->heap->GetBlockSize(&walk, block);
        bar->low = std::min(bar->low, start);
        bar->high = std::max(bar->high, end);
        if (segments && used < capacity && scale > 0.0) {
            const double x0 = std::clamp(std::floor(place(start)), 0.0, 65535.0);
            const double x1 = std::clamp(std::ceil(place(end)), 0.0, 65535.0);
            segments[used] = {uint16_t(x0), uint16_t(x1)};
        }
        ++used;
    }
    KZHeapLock_Leave(&walk);
    return used;
}

void KZScreen_DrawMemoryBarIn(KZSCREEN_MEMORY_BAR* bar, float view_width, float view_height) {
    if (!bar || !bar->heap) return;
    const KZSCREEN_BAR_RECT rect = KZScreen_LayoutMemoryBar(*bar, view_width, view_height);
    // Blocks are placed within the bounds earlier walks found: the first walk
    // only finds them.
    const bool placed = bar->low != 0 && bar->low != UINT64_MAX && bar->high > bar->low;
    std::vector<KZSCREEN_BAR_SEGMENT> segments(256);
    uint32_t used = KZScreen_MemoryBarSegments(bar, rect, segments.data(), uint32_t(segments.size()));
    if (used > segments.size()) {
        // More blocks than room: walk again with room for all (the heap may
        // have changed meanwhile; what does not fit then is left out).
        segments.resize(used);
        used = std::min<uint32_t>(KZScreen_MemoryBarSegments(bar, rect, segments.data(), used), used);
    }
    std::vector<KZSCREEN_RECTANGLE> rectangles;
    rectangles.push_back({std::floor(rect.x), std::floor(rect.y), std::ceil(rect.x + rect.width),
                          std::ceil(rect.y + rect.height), bar->background_colour});
    const size_t background = rectangles.size();
    // Blocks come in address order, so a block that starts where the last
    // segment ends only lengthens it: a busy heap stays a few quads.
    for (uint32_t i = 0; placed && i < used; ++i) {
        const float x0 = segments[i].x0, x1 = segments[i].x1;
        if (rectangles.size() > background && x0 <= rectangles.back().x1) {
            rectangles.back().x1 = std::max(rectangles.back().x1, x1);
            continue;
        }
        rectangles.push_back({x0, rect.y, x1, rect.y + rect.height, bar->block_colour});
    }
    KZScreen_DrawRectangles(rectangles.data(), uint32_t(rectangles.size()), view_width, view_height, bar->depth);
}

void KZScreen_DrawMemoryBar(KZSCREEN_MEMORY_BAR* bar) {
    if (!bar || !bar->enable || !bar->heap) return;
    const KZTEXTURE* target = KZScreen_GetBackBuffer();
    if (!target || !target->width || !target->height) return;
    KZScreen_DrawMemoryBarIn(bar, float(target->width), float(target->height));
}
