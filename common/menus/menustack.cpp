#include "common/menus/menustack.h"

namespace {
MENUKIT_MENU_STACK g_stacks[MENU_STACK_LIMIT];
int32_t g_stack_count = 0;
}  // namespace

bool MENUKIT_MENU_STACK::Push(MENUKIT_MENU* menu) {
    if (!menu || depth >= CAPACITY) return false;
    entries[depth++] = menu;
    return true;
}

MENUKIT_MENU* MENUKIT_MENU_STACK::Pop() {
    if (depth <= 0) return nullptr;
    MENUKIT_MENU* menu = entries[--depth];
    entries[depth] = nullptr;
    return menu;
}

void MENUKIT_MENU_STACK::SendMenuEvent(int32_t event) {
    if (event < 0 || event > 63 || !Top()) return;
    Top()->HandleEvent(event, 0.0f);
}

void MENUKIT_MENU_STACK::SetColumnValue(int32_t column, uint32_t value) {
    if (depth > 0 && column >= 0 && column < 8) column_values[depth - 1][column] = value;
}

uint32_t MENUKIT_MENU_STACK::GetColumnValue(int32_t column) const {
    return depth > 0 && column >= 0 && column < 8 ? column_values[depth - 1][column] : 0;
}

namespace {
string_crc g_last_menu_audio = 0;
}  // namespace

void PlayMenuAudio(string_crc sound) { g_last_menu_audio = sound; }
string_crc Menu_GetLastMenuAudio() { return g_last_menu_audio; }
void Menu_ResetMenuAudio() { g_last_menu_audio = 0; }

MENUKIT_MENU_STACK* Menu_CreateStack(string_crc name_hash, int32_t* id) {
    for (int32_t i = 0; i < g_stack_count; ++i) {
        if (g_stacks[i].name_hash != name_hash) continue;
        if (id) *id = i;
        return &g_stacks[i];
    }
    if (g_stack_count >= MENU_STACK_LIMIT) return nullptr;
    MENUKIT_MENU_STACK* stack = &g_stacks[g_stack_count];
    *stack = MENUKIT_MENU_STACK{};
    stack->name_hash = name_hash;
    stack->id = g_stack_count++;
    if (id) *id = stack->id;
    return stack;
}

MENUKIT_MENU_STACK* Menu_GetStack(int32_t id) { return id >= 0 && id < g_stack_count ? &g_stacks[id] : nullptr; }

void Menu_UpdateStack(int32_t id, float dt) {
    MENUKIT_MENU_STACK* stack = Menu_GetStack(id);
    if (stack && stack->Top()) stack->Top()->HandleEvent(MENU_EVENT_UPDATE, dt);
}

void Menu_DrawStack(MENUKIT_MENU_STACK* stack) {
    if (!stack || !stack->Top()) return;
    static constexpr int32_t kDrawEvents[] = {MENU_EVENT_DRAW_BEFORE, MENU_EVENT_DRAW, MENU_EVENT_DRAW_AFTER};
    for (int32_t event : kDrawEvents) stack->Top()->HandleEvent(event, 0.0f);
}

bool Menu_IsBusy() { return false; }

void Menu_ResetStacks() {
    for (MENUKIT_MENU_STACK& stack : g_stacks) stack = MENUKIT_MENU_STACK{};
    g_stack_count = 0;
}

namespace {
constexpr int32_t kOverlaySlots = 16;
string_crc g_open_overlays[kOverlaySlots] = {};
struct DEFERRED {
    MENU_DEFERRED_CALL function;
    void* argument;
};
DEFERRED g_deferred[6] = {};
string_crc g_last_pushed_menu = 0;
}  // namespace

bool OverlayList_HasOpenEntry(string_crc name) {
    if (!name) return false;
    for (string_crc open : g_open_overlays)
        if (open == name) return true;
    return false;
}

void OverlayList_SetOpenEntry(string_crc name, bool open) {
    if (!name) return;
    for (string_crc& entry : g_open_overlays) {
        if (open && entry == 0) {
            entry = name;
            return;
        }
        if (!open && entry == name) entry = 0;
    }
}

bool Menu_QueueDeferredCall(MENU_DEFERRED_CALL function, void* argument) {
    for (DEFERRED& slot : g_deferred)
        if (!slot.function) {
            slot = {function, argument};
            return true;
        }
    return false;
}

void Menu_RunDeferredCalls() {
    for (DEFERRED& slot : g_deferred) {
        const DEFERRED call = slot;
        slot = {};
        if (call.function) call.function(call.argument);
    }
}

void Menu_PushMenu(MENUKIT_MENU_STACK* stack, string_crc menu_name) {
    if (stack && menu_name) g_last_pushed_menu = menu_name;
}

string_crc Menu_GetLastPushedMenu() { return g_last_pushed_menu; }
