// The base of the menus defined in code that the screen scripts drive. A
// menu is one global object; while its screen's element exists it hears the
// UI's game events, fills text tokens, answers material callbacks and
// serves a database to the scripts, through one composite of handlers that
// the menu owns. A concrete menu overrides only the operations it needs.
#pragma once

#include <cstdint>

#include "common/kzui/kzui.h"
#include "kzlibrary/text/kzlocalize.h"
#include "qbl/menus/elementhandler.h"

class KZSTRINGBUFFER;
class MENUKIT_MENU_BASE;
struct KZSCENE_MATERIAL;
struct KZUIWIDGET_LIST;

constexpr int32_t MENUKIT_MENU_BASE_WATCHED_LISTS = 20;

class MENUKIT_MENU_BASE_HANDLERS : public ELEMENT_HANDLER {
public:
    // Declared by hand: the kind test answers with the part a class id names.
    static constexpr KZCLASSID ClassId = KZStringCrcConst("MENUKIT_MENU_BASE_HANDLERS");
    KZCLASSID* GetClassId(KZCLASSID* out) const override {
        *out = ClassId;
        return out;
    }

    MENUKIT_MENU_BASE_HANDLERS(MENUKIT_MENU_BASE* owner, string_crc parameter_name, string_crc database_key,
                               uint32_t material_enabled, uint32_t game_events_enabled);
    ~MENUKIT_MENU_BASE_HANDLERS() override;

    // The element part: registers the other parts around the menu's own Init and Deinit.
    void Init(KZUIELEMENT* element) override;
    void Deinit(KZUIELEMENT* element) override;
    bool HandlesElement(string_crc name, string_crc alias) override;

    // The part that answers a kind test: the composite, or one of its parts.
    KZBASECLASS* IsKindOf(KZCLASSID id) override;
    using KZBASECLASS::IsKindOf;

    class TEXT_PART final : public KZLOCALIZE_PARAMETER_HANDLER {
        KZ_CLASS("MENUKIT_MENU_BASE_HANDLERS::TEXT_PART", KZLOCALIZE_PARAMETER_HANDLER)
        explicit TEXT_PART(MENUKIT_MENU_BASE* owner, string_crc name)
            : KZLOCALIZE_PARAMETER_HANDLER(name), menu(owner) {}
        void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                              const kzwchar** cursor) override;
        MENUKIT_MENU_BASE* menu;
    };
    class MATERIAL_PART final : public KZUIMATERIALCALLBACKHANDLER {
        KZ_CLASS("MENUKIT_MENU_BASE_HANDLERS::MATERIAL_PART", KZUIMATERIALCALLBACKHANDLER)
        explicit MATERIAL_PART(MENUKIT_MENU_BASE* owner) : menu(owner) {}
        int HandleCallback(KZSCENE_MATERIAL* material, string_crc slot, KZUIELEMENT* scene,
                           KZUIELEMENT* element) override;
        MENUKIT_MENU_BASE* menu;
        bool linked = false;
    };
    class DATABASE_PART final : public KZUIDATABASE {
        KZ_CLASS("MENUKIT_MENU_BASE_HANDLERS::DATABASE_PART", KZUIDATABASE)
        explicit DATABASE_PART(MENUKIT_MENU_BASE* owner) : menu(owner) {}
        int GetValue(string_crc key, KZUIVALUE* out) override;
        int StoreValue(string_crc key, const KZUIVALUE& value) override;
        MENUKIT_MENU_BASE* menu;
    };
    class GAME_EVENT_PART final : public KZUIGAMEEVENTHANDLER {
        KZ_CLASS("MENUKIT_MENU_BASE_HANDLERS::GAME_EVENT_PART", KZUIGAMEEVENTHANDLER)
        explicit GAME_EVENT_PART(MENUKIT_MENU_BASE* owner) : menu(owner) {}
        int OnGameEvent(const KZUIVALUE&) override { return 0; }
        int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE& second,
                            KZUIELEMENT* source) override;
        MENUKIT_MENU_BASE* menu;
    };

    struct WATCHED_LIST {
        string_crc name;
        KZUIELEMENT* element;
        KZUIWIDGET_LIST* list;
    };

    TEXT_PART textPart;
    MATERIAL_PART materialPart;
    DATABASE_PART databasePart;
    GAME_EVENT_PART gameEventPart;
    string_crc parameterName;
    string_crc databaseKey;
    uint32_t materialEnabled;
    uint32_t gameEventsEnabled;
    MENUKIT_MENU_BASE* menu;
    WATCHED_LIST watchedLists[MENUKIT_MENU_BASE_WATCHED_LISTS] = {};
    int32_t watchedListCount = 0;

private:
    void RegisterParts();
    void WithdrawParts();
};

class MENUKIT_MENU_BASE : public KZBASECLASS {
    KZ_CLASS("MENUKIT_MENU_BASE", KZBASECLASS)

    // Text handler and database under one name; material and game-event parts on.
    explicit MENUKIT_MENU_BASE(string_crc name);
    MENUKIT_MENU_BASE(string_crc parameter_name, string_crc database_key, uint32_t material_enabled,
                      uint32_t game_events_enabled);
    MENUKIT_MENU_BASE(const MENUKIT_MENU_BASE&) = delete;
    MENUKIT_MENU_BASE& operator=(const MENUKIT_MENU_BASE&) = delete;

    virtual void Init(KZUIELEMENT*) {}
    virtual void Deinit(KZUIELEMENT*) {}
    virtual bool HandlesElement(string_crc, string_crc) { return false; }
    // 1 when the event was handled.
    virtual int HandleGameEvent(const KZUIVALUE&, const KZUIVALUE&, const KZUIVALUE&, KZUIELEMENT*) { return 0; }
    // Writes one text parameter; element: the element whose text is expanded, or null.
    virtual void ProcessParameter(KZUIELEMENT*, KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER*, const kzwchar**) {}
    virtual int HandleMaterialCallback(KZSCENE_MATERIAL*, string_crc, KZUIELEMENT*, KZUIELEMENT*) { return 0; }
    virtual int GetDatabaseValue(string_crc, KZUIVALUE*) { return 0; }
    virtual int SetDatabaseValue(string_crc, const KZUIVALUE&) { return 0; }

    // Looks up the named elements of the current screen and their lists (at most 20).
    void WatchLists(const string_crc* names, int32_t count);
    // The selection of the first watched list of that name; 0 without one.
    int32_t GetListSelection(string_crc name);
    // Stores the value under the list-value key of the first watched element of that name.
    void SetListElementValue(string_crc name, int32_t value);

    MENUKIT_MENU_BASE_HANDLERS* handlers;

private:
    MENUKIT_MENU_BASE_HANDLERS handlers_;
};

// The "Index" of the element `levels` parents up; -1 when absent or the chain is shorter.
int32_t MenuKit_GetAncestorIndex(KZUIELEMENT* element, int32_t levels);
// The index of the list item holding the element; -1 outside every item.
int32_t MenuKit_GetListItemIndex(KZUIELEMENT* element);
// The next token argument, upper-case hashed, and the cursor moved past it;
// 0 at the end of the text or for a null cursor.
string_crc MenuKit_ReadTokenArgument(const kzwchar** cursor);
// 1-20 for the hashes of the texts "1" to "20"; 0 for anything else.
int32_t MenuKit_TokenArgumentOrdinal(string_crc hash);
// The key under which a watched element receives its list value.
constexpr string_crc MENUKIT_LIST_ELEMENT_VALUE_KEY = 0x43429acfu;
