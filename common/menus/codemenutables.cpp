#include "common/menus/codemenutables.h"

namespace {

// Calls of any arity go through one word-sized signature per count; the
// functions the tables name take and return machine words.
using CODEMENU_FN0 = uint64_t (*)();
using CODEMENU_FN1 = uint64_t (*)(uint64_t);
using CODEMENU_FN2 = uint64_t (*)(uint64_t, uint64_t);
using CODEMENU_FN3 = uint64_t (*)(uint64_t, uint64_t, uint64_t);
using CODEMENU_FN4 = uint64_t (*)(uint64_t, uint64_t, uint64_t, uint64_t);

uint64_t CodeMenuListArgument(const MENUKIT_LIST_FUNCTION& record, const MENUKIT_LIST_CONTEXT& context, int32_t i) {
    const uint16_t source = MenuKit_ListArgumentSource(record.argument_sources, i);
    if (source == LIST_ARG_LITERAL) return record.literals[i];
    if (source == LIST_ARG_ZERO) return 0;
    return context.values[source];
}

}  // namespace

const MENUKIT_ELEMENT_CALLBACK* MenuKit_FindElementCallback(const MENUKIT_ELEMENT_CALLBACK_SET* set, int32_t kind,
                                                            string_crc owner, string_crc element) {
    if (!set || kind < 0 || kind >= MENUKIT_ELEMENT_KINDS || !set->tables[kind]) return nullptr;
    for (const MENUKIT_ELEMENT_CALLBACK* row = set->tables[kind]; row->function; ++row)
        if (row->owner == owner && row->element == element) return row;
    return nullptr;
}

bool MenuKit_RunElementCallback(const MENUKIT_ELEMENT_CALLBACK_SET* set, int32_t kind, string_crc owner,
                                string_crc element, void* arguments) {
    const MENUKIT_ELEMENT_CALLBACK* row = MenuKit_FindElementCallback(set, kind, owner, element);
    if (!row || !arguments) return false;
    // Every argument record starts with its parameter pointer.
    *static_cast<const int64_t**>(arguments) = row->parameters;
    row->function(arguments);
    return true;
}

int32_t MenuKit_CountElementCallbacks(const MENUKIT_ELEMENT_CALLBACK_SET* set, int32_t kind) {
    if (!set || kind < 0 || kind >= MENUKIT_ELEMENT_KINDS || !set->tables[kind]) return 0;
    int32_t count = 0;
    for (const MENUKIT_ELEMENT_CALLBACK* row = set->tables[kind]; row->function; ++row) ++count;
    return count;
}

uint64_t MenuKit_CallListFunction(const MENUKIT_LIST_FUNCTION& record, const MENUKIT_LIST_CONTEXT& context) {
    if (!record.function || record.argument_count > 4) return 0;
    uint64_t a[4] = {};
    for (int32_t i = 0; i < record.argument_count; ++i) a[i] = CodeMenuListArgument(record, context, i);
    const auto target = record.function;
    switch (record.argument_count) {
    case 0: return reinterpret_cast<CODEMENU_FN0>(target)();
    case 1: return reinterpret_cast<CODEMENU_FN1>(target)(a[0]);
    case 2: return reinterpret_cast<CODEMENU_FN2>(target)(a[0], a[1]);
    case 3: return reinterpret_cast<CODEMENU_FN3>(target)(a[0], a[1], a[2]);
    default: return reinterpret_cast<CODEMENU_FN4>(target)(a[0], a[1], a[2], a[3]);
    }
}

bool MenuKit_RunBackStep(MENUKIT_MENU_STACK* stack, const MENUKIT_MENU_BACK* back) {
    if (!stack || !back) return false;
    stack->SendMenuEvent(MENU_EVENT_BACK_STEP);
    stack->SendMenuEvent(MENU_EVENT_BACK_STEP_DONE);
    if (back->function) {
        back->function(stack, back->target);
    } else if (back->target) {
        if (stack->Contains(back->target))
            stack->PopTo(back->target);
        else
            stack->SwitchTo(back->target);
    }
    return true;
}

bool MenuKit_BindsEvent(const MENUKIT_MENU* menu, int32_t event) {
    if (!menu || !menu->event_table) return false;
    for (const MENUKIT_MENU_EVENT_ENTRY* row = menu->event_table; row->event != 0; ++row)
        if (row->event == event && row->actions && row->actions->kind != ACTION_END) return true;
    return false;
}

void MenuKit_HandleBackInput(MENUKIT_MENU_STACK* stack, const MENUKIT_MENU_BACK* back) {
    MENUKIT_MENU* menu = stack ? stack->GetTopMenu() : nullptr;
    if (!menu || !(menu->flags & MENUKIT_MENU_FLAG_BACK_POPS)) return;
    if ((menu->flags & MENUKIT_MENU_FLAG_ANCHOR) && back && !MenuKit_BindsEvent(menu, MENU_EVENT_BACK)) {
        MenuKit_RunBackStep(stack, back);
        return;
    }
    stack->input_handled = 0;
    if (!stack->SendMenuEvent(MENU_EVENT_BACK)) return;
    if (!stack->input_handled && stack->GetTopMenu() == menu) stack->Pop();
}

void MenuKit_ApplyHelpList(MENUKIT_MENU_STACK* stack, const MENUKIT_MENU_HELP_ENTRY* help) {
    if (!stack || !help) return;
    for (const MENUKIT_MENU_HELP_ENTRY* entry = help; entry->slot != 0; ++entry) stack->SetLegendText(entry->slot, entry->label);
}
