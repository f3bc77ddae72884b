#include "kzlibrary/graphics/kzscreenhooks.h"

namespace {

KZSCREEN_HOOK_LIST g_frame_hooks;
KZSCREEN_HOOK_LIST g_secondary_frame_hooks;
KZSCREEN_HOOK_LIST g_mode_change_hooks;

void MoveEntry(KZSCREEN_HOOK_ENTRY& to, const KZSCREEN_HOOK_ENTRY& from) {
    to.function.store(from.function.load());
    to.busy.store(from.busy.load());
}

// Clears the busy flag of the function's entry, which may have moved while it ran.
void ClearBusy(KZSCREEN_HOOK_LIST* list, uint32_t index, KZSCREEN_HOOK function) {
    const uint32_t count = list->count.load();
    if (index < count && list->entries[index].function.load() == function) {
        list->entries[index].busy.store(0);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (list->entries[i].function.load() == function) list->entries[i].busy.store(0);
}

}  // namespace

int KZScreen_AddHook(KZSCREEN_HOOK_LIST* list, KZSCREEN_HOOK function, int at_end) {
    const uint32_t count = list->count.load();
    if (count >= KZSCREEN_HOOK_CAPACITY || (at_end != 0 && at_end != 1)) return 0;
    for (uint32_t i = 0; i < count; ++i)
        if (list->entries[i].function.load() == function) return 0;
    uint32_t slot = count;
    if (!at_end) {
        for (uint32_t i = count; i > 0; --i) MoveEntry(list->entries[i], list->entries[i - 1]);
        slot = 0;
    }
    list->entries[slot].function.store(function);
    list->entries[slot].busy.store(0);
    list->count.store(count + 1);
    return 1;
}

int KZScreen_RemoveHook(KZSCREEN_HOOK_LIST* list, KZSCREEN_HOOK function) {
    const uint32_t count = list->count.load();
    for (uint32_t i = 0; i < count; ++i) {
        if (list->entries[i].function.load() != function) continue;
        for (uint32_t j = i; j + 1 < count; ++j) MoveEntry(list->entries[j], list->entries[j + 1]);
        list->entries[count - 1].function.store(nullptr);
        list->entries[count - 1].busy.store(0);
        list->count.store(count - 1);
        return 1;
    }
    return 0;
}

void KZScreen_RunHooks(KZSCREEN_HOOK_LIST* list) {
    for (uint32_t i = 0; i < list->count.load(); ++i) {
        KZSCREEN_HOOK_ENTRY& entry = list->entries[i];
        const KZSCREEN_HOOK function = entry.function.load();
        if (!function || entry.busy.load()) continue;
        entry.busy.store(1);
        function();
        ClearBusy(list, i, function);
    }
}

KZSCREEN_HOOK_LIST* KZScreen_GetFrameHooks() { return &g_frame_hooks; }
KZSCREEN_HOOK_LIST* KZScreen_GetSecondaryFrameHooks() { return &g_secondary_frame_hooks; }
KZSCREEN_HOOK_LIST* KZScreen_GetModeChangeHooks() { return &g_mode_change_hooks; }

int KZScreen_AddFrameCallback(KZSCREEN_HOOK function, int at_end) {
    return KZScreen_AddHook(&g_frame_hooks, function, at_end);
}
int KZScreen_RemoveFrameCallback(KZSCREEN_HOOK function) { return KZScreen_RemoveHook(&g_frame_hooks, function); }
int KZScreen_AddSecondaryFrameCallback(KZSCREEN_HOOK function, int at_end) {
    return KZScreen_AddHook(&g_secondary_frame_hooks, function, at_end);
}
int KZScreen_RemoveSecondaryFrameCallback(KZSCREEN_HOOK function) {
    return KZScreen_RemoveHook(&g_secondary_frame_hooks, function);
}
int KZScreen_AddModeChangeCallback(KZSCREEN_HOOK function, int at_end) {
    return KZScreen_AddHook(&g_mode_change_hooks, function, at_end);
}
void KZScreen_RunFrameCallbacks() { KZScreen_RunHooks(&g_frame_hooks); }
void KZScreen_RunSecondaryFrameCallbacks() { KZScreen_RunHooks(&g_secondary_frame_hooks); }
void KZScreen_RunModeChangeCallbacks() { KZScreen_RunHooks(&g_mode_change_hooks); }

namespace {
std::atomic<KZSCREEN_HOOK> g_enter_critical{nullptr};
std::atomic<KZSCREEN_HOOK> g_leave_critical{nullptr};
}  // namespace

void KZScreen_SetCriticalSectionCallbacks(KZSCREEN_HOOK enter, KZSCREEN_HOOK leave) {
    g_enter_critical.store(enter);
    g_leave_critical.store(leave);
}

void KZScreen_EnterCriticalWork() {
    if (KZSCREEN_HOOK enter = g_enter_critical.load()) enter();
}

void KZScreen_LeaveCriticalWork() {
    if (KZSCREEN_HOOK leave = g_leave_critical.load()) leave();
}
