#include "common/menus/menustack.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/kzui/kzui.h"
#include "common/menus/layoutmenu.h"
#include "common/menus/menuinput.h"
#include "common/menus/menudialog.h"
#include "common/menus/menuitems.h"
#include "common/menus/menulayout.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/kzonline/kzlog.h"
#include "kzlibrary/text/kztext.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

MENUKIT_MENU_STACK g_stacks[MENUKIT_MENU_STACK::POOL];
int32_t g_next_id = 1;

// The entry-state pool shared by the five stacks: a free list of pointers
// and the count of records in use.
MENUKIT_ENTRY_STATE g_state_records[MENUKIT_ENTRY_STATE_POOL];
MENUKIT_ENTRY_STATE* g_state_list[MENUKIT_ENTRY_STATE_POOL];
int32_t g_states_in_use = 0;

constexpr string_crc kInitialized = KZStringCrcConst("initialized");
// Transitions a stack runs from one update pass before it gives the frame up.
constexpr int32_t kUpdatePasses = 8;

MENUKIT_ENTRY_STATE* TakeState() {
    if (!g_state_list[0])
        for (int32_t i = 0; i < MENUKIT_ENTRY_STATE_POOL; ++i) g_state_list[i] = &g_state_records[i];
    if (g_states_in_use >= MENUKIT_ENTRY_STATE_POOL) return nullptr;
    MENUKIT_ENTRY_STATE* state = g_state_list[g_states_in_use++];
    *state = MENUKIT_ENTRY_STATE{};
    state->flags = 0x10;
    return state;
}

// Tables still built when their entry goes (an entry dropped without its
// "Menu_Deactivate") give their arrays back here.
void FreeStateTables(MENUKIT_ENTRY_STATE* state) {
    for (int32_t i = 0; i < state->table_count && i < MENU_TABLES_PER_ENTRY; ++i) MenuTable_Free(&state->tables[i]);
    state->table_count = 0;
}

void ReturnState(MENUKIT_ENTRY_STATE* state) {
    FreeStateTables(state);
    g_state_list[--g_states_in_use] = state;
}

void ResetControllerInput() {
    // Buttons held through a transition must not act on the new menu; the
    // lockstep input layer that consumes them is not connected yet.
}

}  // namespace

void Menu_InitMenu(MENUKIT_MENU* menu) {
    *menu = MENUKIT_MENU{};
    menu->callback = Menu_StandardCallback;
}

namespace {

// An activated entry starts from the legend's defaults with no second or
// third header and no page counts.
void MenuEntry_ResetTexts(MENUKIT_MENU_STACK* stack) {
    MENUKIT_ENTRY_STATE* state = stack->GetEntryState(0);
    if (!state) return;
    stack->ResetLegend();
    state->headers[1] = state->headers[2] = MENU_TEXT_SOURCE{};
    state->page_counts[0] = state->page_counts[1] = 0;
}

}  // namespace

int Menu_StandardCallback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU*) {
    // A menu's layout is taken afresh on each activation; one that was not
    // loaded then is bound once it can be found.
    if (event == MENU_EVENT_ACTIVATE && !stack->unwinding) {
        MenuEntry_ResetTexts(stack);
        MenuEntry_BindLayout(stack);
    }
    if (event == MENU_EVENT_DRAW) MenuEntry_DrawLayout(stack);
    // Event 27 opens the menu's nested item root, when it has one.
    if (event == 27) MenuItems_OpenRootEvent(stack);
    if (event == MENU_EVENT_UPDATE) {
        MenuEntry_BindLayoutIfNeeded(stack);
        MenuInput_Update(stack);
    }
    return 0;
}

int32_t Menu_GetEntryStatesInUse() { return g_states_in_use; }

void Menu_InitStackPool() {
    for (MENUKIT_MENU_STACK& stack : g_stacks) {
        for (int32_t i = 0; i < MENUKIT_MENU_STACK::CAPACITY; ++i) {
            std::free(stack.entries[i].instance_data);
            stack.entries[i].instance_data = nullptr;
        }
        stack = MENUKIT_MENU_STACK{};
    }
    g_next_id = 1;
    for (MENUKIT_ENTRY_STATE& state : g_state_records) FreeStateTables(&state);
    for (int32_t i = 0; i < MENUKIT_ENTRY_STATE_POOL; ++i) g_state_list[i] = &g_state_records[i];
    g_states_in_use = 0;
}

void Menu_ResetStacks() { Menu_InitStackPool(); }

int32_t MENUKIT_MENU_STACK::Create(string_crc name, MENUKIT_MENU* root) {
    MENUKIT_MENU_STACK* stack = nullptr;
    for (MENUKIT_MENU_STACK& candidate : g_stacks) {
        if (candidate.id > 0) continue;
        stack = &candidate;
        break;
    }
    if (!stack) return -1;
    *stack = MENUKIT_MENU_STACK{};
    stack->marker = kInitialized;
    stack->name_hash = name;
    stack->id = g_next_id++;
    stack->entries[0].menu = root;
    stack->TakeLive(0);
    if (stack->SendMenuEvent(MENU_EVENT_INIT)) stack->SendMenuEvent(MENU_EVENT_ACTIVATE);
    return stack->id;
}

MENUKIT_MENU_STACK* MENUKIT_MENU_STACK::FindById(int32_t id) {
    if (id <= 0) return nullptr;
    for (MENUKIT_MENU_STACK& stack : g_stacks)
        if (stack.id == id) return &stack;
    return nullptr;
}

void MENUKIT_MENU_STACK::TakeLive(int32_t index) {
    if (!states[index]) states[index] = TakeState();
    MENUKIT_MENU* menu = entries[index].menu;
    if (menu && (menu->flags & MENUKIT_MENU_FLAG_INSTANCE_DATA) && menu->instance_size && !entries[index].instance_data) {
        const int32_t size = menu->instance_size(this);
        if (size > 0) entries[index].instance_data = std::calloc(1, static_cast<size_t>(size));
    }
}

void MENUKIT_MENU_STACK::Release(int32_t index) {
    if (states[index]) ReturnState(states[index]);
    states[index] = nullptr;
    std::free(entries[index].instance_data);
    entries[index].instance_data = nullptr;
}

bool MENUKIT_MENU_STACK::Contains(const MENUKIT_MENU* menu) const {
    for (int32_t i = 0; i <= top; ++i)
        if (entries[i].menu == menu) return true;
    return false;
}

int MENUKIT_MENU_STACK::SendAt(int32_t index, int32_t event) {
    const int32_t saved = top;
    top = index;
    const int answer = SendMenuEvent(event);
    top = saved;
    return answer;
}

bool MENUKIT_MENU_STACK::PermitsRestrictedMode(MENUKIT_MENU* menu) {
    if (!menu || menu->callback != MenuItems_Callback) return false;
    if (menu->restricted_permission_function) return menu->restricted_permission_function(this, menu) != 0;
    return menu->restricted_permission != 0;
}

bool MENUKIT_MENU_STACK::RefusedByRestrictedMode(MENUKIT_MENU* menu) {
    return restricted_mode && !PermitsRestrictedMode(menu);
}

void MENUKIT_MENU_STACK::EndRestrictedMode() {
    if (!restricted_mode) return;
    // Event 44 reaches the entry below with the top lowered by one: the
    // levels close from the real top.
    if (current_event == MENU_EVENT_ITEM_LEVEL_BACK) ++top;
    MenuItems_CloseAllLevels(this);
    restricted_mode_ended = 1;
    restricted_mode = 0;
    SendMenuEvent(MENU_EVENT_RESTRICTED_MODE_ENDED);
    item_transition_state = 3;
}

void MENUKIT_MENU_STACK::Push(MENUKIT_MENU* menu) {
    if (RefusedByRestrictedMode(menu)) return;
    if (top >= CAPACITY - 1) return;
    // The new top needs a live state: with the pool spent the push is refused
    // rather than leaving a menu that cannot hold its layout.
    if (g_states_in_use >= MENUKIT_ENTRY_STATE_POOL && !states[top]) return;
    if (SendMenuEvent(MENU_EVENT_DEACTIVATE)) {
        int32_t index = top;
        SendAt(index, MENU_EVENT_COVERED);
        while (overlay[index] && index > 0) SendAt(--index, MENU_EVENT_COVERED);
    }
    Release(top);
    ++top;
    ResetControllerInput();
    entries[top].menu = menu;
    TakeLive(top);
    overlay[top] = 0;
    if (SendMenuEvent(MENU_EVENT_INIT)) SendMenuEvent(MENU_EVENT_ACTIVATE);
    changed = 1;
}

void MENUKIT_MENU_STACK::SendRevealedDown(int32_t index) {
    if (index > 0 && overlay[index]) SendRevealedDown(index - 1);
    SendAt(index, MENU_EVENT_REVEALED);
}

void MENUKIT_MENU_STACK::Pop() {
    if (top <= 0) return;
    const bool was_overlay = overlay[top] != 0;
    const int deactivated = SendMenuEvent(MENU_EVENT_DEACTIVATE);
    overlay[top] = 0;
    covered[top - 1] = 0;
    if (deactivated) SendMenuEvent(MENU_EVENT_DEINIT);
    Release(top);
    entries[top].menu = nullptr;
    --top;
    ResetControllerInput();
    if (was_overlay) {
        SendMenuEvent(MENU_EVENT_POP_OVERLAY);
    } else {
        TakeLive(top);
        SendMenuEvent(MENU_EVENT_ACTIVATE);
        if (overlay[top] && top > 0) SendRevealedDown(top - 1);
        SendMenuEvent(MENU_EVENT_REVEALED);
    }
    if (anchor_depth > top) anchor_depth = top;
    if (was_overlay) LogOverlayPop();
    changed = 1;
}

void MENUKIT_MENU_STACK::LogOverlayPop() {
    constexpr uint32_t kMenu = KZStringCrcConst("MENU");
    constexpr uint32_t kTransition = 0xeefff03cu;
    KZLOG* log = KZLog_GetGeneral();
    if (!log->enabled) return;
    if (const MENUKIT_MENU* menu = GetTopMenu())
        KZLog_WriteEvent(log, MENU_TRANSITION_LOG_EVENT, MENU_TRANSITION_LOG_LINE,
                         KZFormatArgs(kMenu, kTransition, menu->title, menu->second_word, menu->name));
    else
        KZLog_WriteEvent(log, MENU_TRANSITION_LOG_EVENT, MENU_TRANSITION_LOG_LINE_NO_MENU,
                         KZFormatArgs(kMenu, kTransition, KZStringCrcConst("NULL")));
}

int MENUKIT_MENU_STACK::SwitchTo(MENUKIT_MENU* menu) {
    const int32_t was_overlay = overlay[top];
    if (SendMenuEvent(MENU_EVENT_DEACTIVATE)) SendMenuEvent(MENU_EVENT_DEINIT);
    Release(top);
    entries[top].menu = menu;
    ResetControllerInput();
    TakeLive(top);
    int answer = SendMenuEvent(MENU_EVENT_INIT);
    if (answer) {
        overlay[top] = was_overlay;
        answer = SendMenuEvent(MENU_EVENT_ACTIVATE);
    }
    changed = 1;
    return answer;
}

void MENUKIT_MENU_STACK::PushOverlay(MENUKIT_MENU* menu) {
    if (RefusedByRestrictedMode(menu) || top >= CAPACITY - 1 || g_states_in_use >= MENUKIT_ENTRY_STATE_POOL) return;
    SendMenuEvent(MENU_EVENT_PUSH_OVERLAY);
    ++top;
    ResetControllerInput();
    entries[top].menu = menu;
    TakeLive(top);
    const int initialised = SendMenuEvent(MENU_EVENT_INIT);
    overlay[top] = 1;
    covered[top - 1] = 1;
    if (initialised) SendMenuEvent(MENU_EVENT_ACTIVATE);
    changed = 1;
}

void MENUKIT_MENU_STACK::PopTo(MENUKIT_MENU* menu) {
    if (RefusedByRestrictedMode(menu)) EndRestrictedMode();
    while (top > 0 && entries[top].menu != menu) Pop();
}

void MENUKIT_MENU_STACK::ReturnToAnchor() {
    EndRestrictedMode();
    const MENUKIT_MENU* anchor = entries[anchor_depth].menu;
    while (top > 0 && entries[top].menu != anchor) Pop();
}

int MENUKIT_MENU_STACK::ClearStackSwitchTo(MENUKIT_MENU* menu) {
    while (overlay[top] && top > 0) Pop();
    if (top == 0) overlay[0] = 0;
    for (int32_t index = top; index >= 0; --index) {
        top = index;
        if (states[index]) {
            if (SendMenuEvent(MENU_EVENT_DEACTIVATE)) SendMenuEvent(MENU_EVENT_DEINIT);
        } else {
            // A dormant entry is given a state just for its "Menu_Deinit".
            TakeLive(index);
            SendMenuEvent(MENU_EVENT_DEINIT);
        }
        Release(index);
        covered[index] = overlay[index] = 0;
        entries[index].menu = nullptr;
    }
    ResetControllerInput();
    top = anchor_depth = 0;
    entries[0].menu = menu;
    TakeLive(0);
    int answer = SendMenuEvent(MENU_EVENT_INIT);
    if (answer) answer = SendMenuEvent(MENU_EVENT_ACTIVATE);
    changed = 1;
    return answer;
}

int32_t MENUKIT_MENU_STACK::SetHeaderText(int32_t header, uint32_t text_id) {
    return SetHeaderSource(header, nullptr, text_id);
}

int32_t MENUKIT_MENU_STACK::SetHeaderSource(int32_t header, MENU_TEXT_FUNCTION function, uint32_t value) {
    MENUKIT_ENTRY_STATE* state = GetEntryState(0);
    if (!state || header < 0 || header >= 3) return -1;
    state->headers[header] = {function, value};
    return top;
}

MENU_LEGEND_SLOT* MENUKIT_MENU_STACK::TopLegendSlot(int32_t slot) const {
    MENUKIT_ENTRY_STATE* state = GetEntryState(0);
    return state && slot >= 0 && slot < MENU_LEGEND_SLOTS ? &state->legend[slot] : nullptr;
}

int32_t MENUKIT_MENU_STACK::SetLegendText(int32_t slot, uint32_t text_id) { return SetLegendSource(slot, nullptr, text_id); }

int32_t MENUKIT_MENU_STACK::SetLegendSource(int32_t slot, MENU_TEXT_FUNCTION function, uint32_t value) {
    MENU_LEGEND_SLOT* legend = TopLegendSlot(slot);
    if (!legend) return -1;
    legend->function = function;
    legend->value = value;
    return top;
}

int32_t MENUKIT_MENU_STACK::SetLegendEnabled(int32_t slot, int32_t enabled) {
    MENU_LEGEND_SLOT* legend = TopLegendSlot(slot);
    if (!legend) return -1;
    legend->enabled = enabled;
    return top;
}

bool MENUKIT_MENU_STACK::IsLegendVisible(int32_t slot) const {
    const MENU_LEGEND_SLOT* legend = TopLegendSlot(slot);
    return legend && (legend->function || legend->value) && legend->enabled;
}

int32_t MENUKIT_MENU_STACK::CountVisibleLegends() const {
    int32_t count = 0;
    for (int32_t slot = MENU_LEGEND_FIRST_COUNTED; slot <= MENU_LEGEND_LAST_COUNTED; ++slot) count += IsLegendVisible(slot);
    return count;
}

int32_t MENUKIT_MENU_STACK::FindVisibleLegend(int32_t n) const {
    for (int32_t slot = MENU_LEGEND_FIRST_COUNTED; slot <= MENU_LEGEND_LAST_COUNTED; ++slot)
        if (IsLegendVisible(slot) && n-- == 0) return slot;
    return 0;
}

namespace {

// The button glyph and button text of each legend slot.
constexpr const char* kLegendGlyphNames[MENU_LEGEND_GLYPHS] = {
    "Glyph_Help",      "Glyph_Title",     "Glyph_Accept",   "Glyph_Back",      "Glyph_Option1",  "Glyph_Option2",
    "Glyph_Start",     "Glyph_Select",    "Glyph_Up",       "Glyph_Down",      "Glyph_Left",     "Glyph_Right",
    "Glyph_LeftStick", "Glyph_PageUp",    "Glyph_PageLeft", "Glyph_PageFirst", "Glyph_PageDown", "Glyph_PageRight",
    "Glyph_PageLast",  "Glyph_Spacer",    "Glyph_Status",   "Glyph_Footer",    "Glyph_Mouse",    "Glyph_Wheel",
    "Glyph_Key1",      "Glyph_Key2",      "Glyph_Key3",     "Glyph_Key4"};

string_crc LegendGlyphName(int32_t index) {
    return index >= 0 && index < MENU_LEGEND_GLYPHS ? KZString_CrcNarrow(kLegendGlyphNames[index], KZSTRING_WHOLE_TEXT)
                                                   : 0;
}
// The button text of a slot is the glyph's name with "_Text" after it.
uint32_t LegendButtonText(int32_t index) {
    if (index < 0 || index >= MENU_LEGEND_GLYPHS) return 0;
    const std::string name = std::string(kLegendGlyphNames[index]) + "_Text";
    return KZString_CrcNarrow(name.c_str(), KZSTRING_WHOLE_TEXT);
}

int32_t g_legend_first_override = 0;
int32_t g_legend_second_override = 0;
int32_t g_legend_game_mode = 0;

constexpr int32_t kLegendSilentSlot = 19;
constexpr int32_t kLegendPlainSlot = 20;

}  // namespace

void MenuLegend_SetOverrides(int32_t first, int32_t second, int32_t game_mode) {
    g_legend_first_override = first;
    g_legend_second_override = second;
    g_legend_game_mode = game_mode;
}

string_crc MENUKIT_MENU_STACK::GetLegendGlyph(int32_t slot) const {
    const MENUKIT_ENTRY_STATE* state = GetEntryState(0);
    if (state && (state->flags & MENUKIT_ENTRY_FLAG_PAGE_KEYS_SWAPPED)) {
        if (slot >= 13 && slot <= 15)
            slot += 3;
        else if (slot >= 16 && slot <= 18)
            slot -= 3;
    }
    return LegendGlyphName(slot);
}

void MENUKIT_MENU_STACK::PrintLegendSlot(int32_t slot, KZTEXT* text, float x) {
    if (!text) return;
    text->pen[0] = x;
    if (g_legend_first_override) {
        text->Print(MENU_LEGEND_FIRST_OVERRIDE_TEXT, nullptr);
        return;
    }
    if (g_legend_second_override && g_legend_game_mode != 2) {
        text->Print(MENU_LEGEND_SECOND_OVERRIDE_TEXT, nullptr);
        return;
    }
    const MENU_LEGEND_SLOT* legend = TopLegendSlot(slot);
    if (!legend || slot == kLegendSilentSlot) return;
    if (legend->function) {
        text->PrintString(legend->function(this, legend->value), nullptr);
        return;
    }
    if (!legend->value) return;
    if (slot == kLegendPlainSlot) {
        text->Print(legend->value, nullptr);
        return;
    }
    const uint32_t value = legend->value;
    const string_crc glyph = GetLegendGlyph(slot);
    const MENUKIT_ENTRY_STATE* state = GetEntryState(0);
    const bool swapped = state && (state->flags & MENUKIT_ENTRY_FLAG_PAGE_KEYS_SWAPPED);
    const int32_t text_slot = swapped && slot >= 13 && slot <= 18 ? (slot <= 15 ? slot + 3 : slot - 3) : slot;
    const uint32_t button = LegendButtonText(text_slot);
    text->Print(MENU_LEGEND_BUTTON_TEXT, KZFormatArgs(value, KZArgCrc(glyph), button));
}

void MENUKIT_MENU_STACK::ResetLegend() {
    if (MENUKIT_ENTRY_STATE* state = GetEntryState(0))
        for (MENU_LEGEND_SLOT& slot : state->legend) slot = MENU_LEGEND_SLOT{};
}

int MENUKIT_MENU_STACK::CloseOverlaysSwitchTo(MENUKIT_MENU* menu) {
    ReturnToAnchor();
    return SwitchTo(menu);
}

void MENUKIT_MENU_STACK::CollapseToTop() {
    while (overlay[top] && top > 0) Pop();
    if (top == 0) {
        overlay[0] = 0;
        return;
    }
    const int32_t old_top = top;
    for (int32_t index = old_top - 1; index >= 0; --index) {
        top = index;
        // The entry just below the old top counts as live even without a
        // state; any other dormant entry is given one for its "Menu_Deinit".
        const bool live = states[index] || index == old_top - 1;
        if (!live) TakeLive(index);
        if (live && states[index]) {
            if (SendMenuEvent(MENU_EVENT_DEACTIVATE)) SendMenuEvent(MENU_EVENT_DEINIT);
        } else {
            SendMenuEvent(MENU_EVENT_DEINIT);
        }
        Release(index);
        covered[index] = overlay[index] = 0;
    }
    // The old top moves whole (menu, instance data, state) to the bottom.
    entries[0] = entries[old_top];
    states[0] = states[old_top];
    overlay[0] = overlay[old_top];
    covered[0] = covered[old_top];
    for (int32_t index = 1; index <= old_top; ++index) {
        entries[index] = {};
        states[index] = nullptr;
        overlay[index] = covered[index] = 0;
    }
    top = 0;
    ResetControllerInput();
    if (anchor_depth > top) anchor_depth = top;
    changed = 1;
}

bool MENUKIT_MENU_STACK::RunTable(MENUKIT_MENU* menu, int32_t event, int* answer) {
    if (!menu->event_table) return true;
    for (const MENUKIT_MENU_EVENT_ENTRY* row = menu->event_table; row->event != 0; ++row) {
        if (row->event != event || !row->actions) continue;
        for (const MENUKIT_MENU_ACTION* action = row->actions; action->kind != 0; ++action) {
            auto* target = static_cast<MENUKIT_MENU*>(const_cast<void*>(action->pointer));
            switch (action->kind) {
                case 1: reinterpret_cast<void (*)(MENUKIT_MENU_STACK*)>(const_cast<void*>(action->pointer))(this); break;
                case 2:
                case 5: reinterpret_cast<void (*)()>(const_cast<void*>(action->pointer))(); break;
                case 3: reinterpret_cast<void (*)(void*)>(const_cast<void*>(action->pointer))(action->user_data); break;
                case 4: reinterpret_cast<void (*)(float)>(const_cast<void*>(action->pointer))(frame_time); break;
                case 6: Pop(); *answer = 0; return false;
                case 7: SwitchTo(target); *answer = 0; return false;
                case 8: Push(target); *answer = 0; return false;
                case 9: PushOverlay(target); *answer = 0; return false;
                case 10: CollapseToTop(); break;
                default: break;
            }
            if (GetTopMenu() != menu) {
                *answer = 0;
                return false;
            }
        }
    }
    return true;
}

int MENUKIT_MENU_STACK::SendMenuEvent(int32_t event) {
    if (!(event_mask & (1ull << (static_cast<uint32_t>(event) % 64)))) return 1;
    const int32_t saved_event = current_event;
    current_event = event;
    MENUKIT_MENU* menu = GetTopMenu();
    if (!menu) {
        current_event = saved_event;
        return 0;
    }
    if (menu->flags & MENUKIT_MENU_FLAG_INSTANCE_DATA) {
        if (!menu->instance_slot) {
            current_event = saved_event;
            return 0;
        }
        if (void** slot = menu->instance_slot(this, event)) *slot = entries[top].instance_data;
    }
    // Overlays pass their update down first, with the lower menus' input blocked.
    if (!unwinding && states[top] && overlay[top] && top > 0 && (event == MENU_EVENT_UPDATE || event == MENU_EVENT_UNDER_OVERLAY)) {
        MENUKIT_ENTRY_STATE* below = states[top - 1];
        const uint32_t saved_flags = below ? below->flags : 0;
        if (below) below->flags |= MENUKIT_ENTRY_FLAG_INPUT_BLOCKED;
        SendAt(top - 1, event);
        if (below) below->flags = saved_flags;
    }
    int answer = 1;
    if (!unwinding && !RunTable(menu, event, &answer)) {
        current_event = saved_event;
        return answer;
    }
    if (menu->callback) menu->callback(this, event, menu);
    current_event = saved_event;
    return GetTopMenu() == menu ? 1 : 0;
}

namespace {

// Deeper nesting than the pool holds can only be a cycle of parent ids.
constexpr int32_t kChildStackDepth = MENUKIT_MENU_STACK::POOL;

// The update event, sent again while it changes the stack: a menu pushed
// during the update is updated before the frame draws.
void MenuStack_RunUpdatePasses(MENUKIT_MENU_STACK* stack, float dt) {
    stack->frame_time = dt;
    for (int32_t pass = 0; pass < kUpdatePasses; ++pass) {
        stack->changed = 0;
        stack->input_handled = 0;
        stack->SendMenuEvent(MENU_EVENT_UPDATE);
        if (!stack->changed) break;
    }
}

// Child stacks update before their parent, with its frame time, and leave
// the deferred calls to the parent's pass. Nothing would start a thread of
// their own for them, so a parent waiting on one would wait forever: they
// run inline on the caller's thread.
void MenuStack_UpdateChildren(MENUKIT_MENU_STACK* parent, float dt, int32_t depth) {
    if (depth >= kChildStackDepth) return;
    for (MENUKIT_MENU_STACK& child : g_stacks) {
        if (child.id <= 0 || &child == parent || child.parent_id != parent->id) continue;
        MenuStack_UpdateChildren(&child, dt, depth + 1);
        MenuStack_RunUpdatePasses(&child, dt);
    }
}

}  // namespace

void Menu_StackUpdate(int32_t id, float dt) { Menu_StackUpdateHeld(id, dt, false); }

void Menu_StackUpdateHeld(int32_t id, float dt, bool held_by_dialog) {
    MENUKIT_MENU_STACK* stack = MENUKIT_MENU_STACK::FindById(id);
    if (!stack) return;
    // A modal dialog keeps the menus below it still, child stacks included.
    if (held_by_dialog) {
        stack->frame_time = dt;
        return;
    }
    MenuStack_UpdateChildren(stack, dt, 0);
    MenuStack_RunUpdatePasses(stack, dt);
}

// The draw events 9, 7, 8 to the top entry, after the entries under its
// overlays (bottom first).
void Menu_DrawEntries(MENUKIT_MENU_STACK* stack) {
    if (!stack) return;
    if (stack->GetEntryState(0) && stack->IsTopOverlay() && stack->top > 0) {
        --stack->top;
        Menu_DrawEntries(stack);
        ++stack->top;
    }
    static constexpr int32_t kDrawEvents[] = {MENU_EVENT_DRAW_BEFORE, MENU_EVENT_DRAW, MENU_EVENT_DRAW_AFTER};
    for (int32_t event : kDrawEvents) stack->SendMenuEvent(event);
}

void Menu_StackRender(int32_t id) { Menu_DrawStack(MENUKIT_MENU_STACK::FindById(id)); }

MENUKIT_MENU_STACK* Menu_CreateStack(string_crc name_hash, int32_t* id) {
    for (MENUKIT_MENU_STACK& stack : g_stacks) {
        if (stack.id <= 0 || stack.name_hash != name_hash) continue;
        if (id) *id = stack.id;
        return &stack;
    }
    const int32_t created = MENUKIT_MENU_STACK::Create(name_hash, nullptr);
    if (id) *id = created;
    return MENUKIT_MENU_STACK::FindById(created);
}

MENUKIT_MENU_STACK* Menu_GetStack(int32_t id) { return MENUKIT_MENU_STACK::FindById(id); }

void Menu_UpdateStack(int32_t id, float dt) {
    MENUKIT_MENU_STACK* stack = MENUKIT_MENU_STACK::FindById(id);
    if (stack) stack->frame_time = dt;
    const bool held = Dialog_UpdateAll() != 0 || Dialog_IsLooping();
    Menu_StackUpdateHeld(id, dt, held);
}

void Menu_DrawStack(MENUKIT_MENU_STACK* stack) {
    if (!stack) return;
    KZUI* ui = KZUI_Get();
    ui->Render(nullptr, MENU_UI_LAYER_BACK);
    Menu_DrawEntries(stack);
    ui->Render(nullptr, MENU_UI_LAYER_MIDDLE);
    ui->Render(nullptr, MENU_UI_LAYER_FRONT);
}

bool Menu_IsBusy() {
    for (const MENUKIT_MENU_STACK& stack : g_stacks)
        if (stack.id > 0 && stack.IsBusy()) return true;
    return false;
}

void MENUKIT_MENU_STACK::SetColumnValue(int32_t column, uint32_t value) {
    if (column >= 0 && column < 8 && top >= 0 && top < CAPACITY) column_values[top][column] = value;
}

uint32_t MENUKIT_MENU_STACK::GetColumnValue(int32_t column) const {
    return column >= 0 && column < 8 && top >= 0 && top < CAPACITY ? column_values[top][column] : 0;
}
