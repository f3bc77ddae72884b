#include "common/frontendscreens/menukitmenubase.h"

#include "common/kzui/kzuilist.h"
#include "common/kzui/kzuiprintcontext.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

constexpr string_crc kMenuBaseIndexKey = KZStringCrcConst("Index");

// The element whose text is being expanded, when an element prints it.
KZUIELEMENT* MenuBasePrintingElement() {
    const KZUI_PRINT_CONTEXT* context = KZUI_PrintContext();
    return context->type == KZUI_PRINT_CONTEXT_ELEMENT ? static_cast<KZUIELEMENT*>(context->object) : nullptr;
}

KZUIELEMENT* MenuBaseFindUnder(KZUIELEMENT* root, string_crc name) {
    if (!root) return nullptr;
    return root->name == name ? root : root->FindChild(name);
}

// The element of that name in the screen being set up (the root the UI is
// pushing), else in the shown roots, the newest first.
KZUIELEMENT* MenuBaseFindInCurrentRoot(string_crc name) {
    KZUI* ui = KZUI_Get();
    if (KZUIELEMENT* found = MenuBaseFindUnder(ui->current_root, name)) return found;
    for (KZUIELEMENT* root = ui->GetFirstRoot(); root; root = ui->GetNextRoot(root))
        if (KZUIELEMENT* found = MenuBaseFindUnder(root, name)) return found;
    return nullptr;
}

}  // namespace

// --- the parts -------------------------------------------------------------------

void MENUKIT_MENU_BASE_HANDLERS::TEXT_PART::ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list,
                                                             KZSTRINGBUFFER* buffer, const kzwchar** cursor) {
    menu->ProcessParameter(MenuBasePrintingElement(), list, buffer, cursor);
}

int MENUKIT_MENU_BASE_HANDLERS::MATERIAL_PART::HandleCallback(KZSCENE_MATERIAL* material, string_crc slot,
                                                              KZUIELEMENT* scene, KZUIELEMENT* element) {
    return menu->HandleMaterialCallback(material, slot, scene, element);
}

int MENUKIT_MENU_BASE_HANDLERS::DATABASE_PART::GetValue(string_crc key, KZUIVALUE* out) {
    return menu->GetDatabaseValue(key, out);
}

int MENUKIT_MENU_BASE_HANDLERS::DATABASE_PART::StoreValue(string_crc key, const KZUIVALUE& value) {
    return menu->SetDatabaseValue(key, value);
}

int MENUKIT_MENU_BASE_HANDLERS::GAME_EVENT_PART::HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first,
                                                                 const KZUIVALUE& second, KZUIELEMENT* source) {
    return menu->HandleGameEvent(event, first, second, source);
}

// --- the composite ------------------------------------------------------------------

MENUKIT_MENU_BASE_HANDLERS::MENUKIT_MENU_BASE_HANDLERS(MENUKIT_MENU_BASE* owner, string_crc parameter_name,
                                                       string_crc database_key, uint32_t material_enabled,
                                                       uint32_t game_events_enabled)
    : textPart(owner, parameter_name),
      materialPart(owner),
      databasePart(owner),
      gameEventPart(owner),
      parameterName(parameter_name),
      databaseKey(database_key),
      materialEnabled(material_enabled),
      gameEventsEnabled(game_events_enabled),
      menu(owner) {}

MENUKIT_MENU_BASE_HANDLERS::~MENUKIT_MENU_BASE_HANDLERS() {
    // A menu that dies while its screen is up leaves nothing linked behind.
    if (materialPart.linked) KZUI_Get()->RemoveMaterialHandler(KZUI_MATERIAL_LIST_APPLY, &materialPart);
    KZUI::RemoveHandler(&gameEventPart);
}

KZBASECLASS* MENUKIT_MENU_BASE_HANDLERS::IsKindOf(KZCLASSID id) {
    if (id == ClassId || id == ELEMENT_HANDLER::ClassId) return this;
    if (id == TEXT_PART::ClassId || id == KZLOCALIZE_PARAMETER_HANDLER::ClassId) return &textPart;
    if (id == MATERIAL_PART::ClassId || id == KZUIMATERIALCALLBACKHANDLER::ClassId) return &materialPart;
    if (id == DATABASE_PART::ClassId || id == KZUIDATABASE::ClassId) return &databasePart;
    if (id == GAME_EVENT_PART::ClassId || id == KZUIGAMEEVENTHANDLER::ClassId) return &gameEventPart;
    return ELEMENT_HANDLER::IsKindOf(id);
}

void MENUKIT_MENU_BASE_HANDLERS::RegisterParts() {
    if (parameterName) textPart.Register();
    if (materialEnabled && !materialPart.linked) {
        KZUI_Get()->AddMaterialHandler(KZUI_MATERIAL_LIST_APPLY, &materialPart);
        materialPart.linked = true;
    }
    if (databaseKey)
        if (KZUIDATABASE* global = KZUI_GetGlobalDatabase())
            global->SetValue(databaseKey, KZUIVALUE::Database(&databasePart));
    if (gameEventsEnabled) KZUI_Get()->PrependGameEventHandler(&gameEventPart);
}

void MENUKIT_MENU_BASE_HANDLERS::WithdrawParts() {
    if (parameterName) textPart.Unregister();
    if (materialEnabled && materialPart.linked) {
        KZUI_Get()->RemoveMaterialHandler(KZUI_MATERIAL_LIST_APPLY, &materialPart);
        materialPart.linked = false;
    }
    if (databaseKey)
        if (KZUIDATABASE* global = KZUI_GetGlobalDatabase()) global->RemoveValue(databaseKey);
    if (gameEventsEnabled) KZUI::RemoveHandler(&gameEventPart);
}

void MENUKIT_MENU_BASE_HANDLERS::Init(KZUIELEMENT* element) {
    RegisterParts();
    watchedListCount = 0;
    menu->Init(element);
}

void MENUKIT_MENU_BASE_HANDLERS::Deinit(KZUIELEMENT* element) {
    // The menu still sees its parts published while it winds down.
    menu->Deinit(element);
    WithdrawParts();
}

bool MENUKIT_MENU_BASE_HANDLERS::HandlesElement(string_crc name, string_crc alias) {
    return menu->HandlesElement(name, alias);
}

// --- the menu -------------------------------------------------------------------------

MENUKIT_MENU_BASE::MENUKIT_MENU_BASE(string_crc name) : MENUKIT_MENU_BASE(name, name, 1, 1) {}

MENUKIT_MENU_BASE::MENUKIT_MENU_BASE(string_crc parameter_name, string_crc database_key, uint32_t material_enabled,
                                     uint32_t game_events_enabled)
    : handlers(&handlers_),
      handlers_(this, parameter_name, database_key, material_enabled, game_events_enabled) {}

void MENUKIT_MENU_BASE::WatchLists(const string_crc* names, int32_t count) {
    if (count < 0) count = 0;
    if (count > MENUKIT_MENU_BASE_WATCHED_LISTS) count = MENUKIT_MENU_BASE_WATCHED_LISTS;
    handlers->watchedListCount = count;
    for (int32_t i = 0; i < count; ++i) {
        KZUIELEMENT* element = MenuBaseFindInCurrentRoot(names[i]);
        handlers->watchedLists[i] = {names[i], element, element ? UIElement_GetList(element) : nullptr};
    }
}

int32_t MENUKIT_MENU_BASE::GetListSelection(string_crc name) {
    for (int32_t i = 0; i < handlers->watchedListCount; ++i) {
        const MENUKIT_MENU_BASE_HANDLERS::WATCHED_LIST& watched = handlers->watchedLists[i];
        if (watched.name == name && watched.list) return UIList_GetSelectedIndex(watched.list);
    }
    return 0;
}

void MENUKIT_MENU_BASE::SetListElementValue(string_crc name, int32_t value) {
    for (int32_t i = 0; i < handlers->watchedListCount; ++i) {
        const MENUKIT_MENU_BASE_HANDLERS::WATCHED_LIST& watched = handlers->watchedLists[i];
        if (watched.name != name || !watched.element) continue;
        if (watched.element->values) watched.element->values->SetValue(MENUKIT_LIST_ELEMENT_VALUE_KEY, KZUIVALUE::Int(value));
        return;
    }
}

// --- helpers of the text handlers ------------------------------------------------------

int32_t MenuKit_GetAncestorIndex(KZUIELEMENT* element, int32_t levels) {
    for (int32_t step = 0; element && step < levels; ++step) element = element->parent;
    if (!element || !element->values) return -1;
    int32_t index = -1;
    return element->values->GetInt(kMenuBaseIndexKey, &index) ? index : -1;
}

int32_t MenuKit_GetListItemIndex(KZUIELEMENT* element) {
    const int32_t index = element ? KZUI_GetRowIndex(element) : -1;
    return index < 0 ? -1 : index;
}

string_crc MenuKit_ReadTokenArgument(const kzwchar** cursor) {
    if (!cursor || !*cursor || !**cursor) return 0;
    return KZText_ReadTokenCrc(cursor);
}

int32_t MenuKit_TokenArgumentOrdinal(string_crc hash) {
    static constexpr string_crc kOrdinals[] = {
        KZStringCrcConst("1"),  KZStringCrcConst("2"),  KZStringCrcConst("3"),  KZStringCrcConst("4"),
        KZStringCrcConst("5"),  KZStringCrcConst("6"),  KZStringCrcConst("7"),  KZStringCrcConst("8"),
        KZStringCrcConst("9"),  KZStringCrcConst("10"), KZStringCrcConst("11"), KZStringCrcConst("12"),
        KZStringCrcConst("13"), KZStringCrcConst("14"), KZStringCrcConst("15"), KZStringCrcConst("16"),
        KZStringCrcConst("17"), KZStringCrcConst("18"), KZStringCrcConst("19"), KZStringCrcConst("20")};
    if (hash == 0) return 0;
    for (int32_t i = 0; i < 20; ++i)
        if (kOrdinals[i] == hash) return i + 1;
    return 0;
}
