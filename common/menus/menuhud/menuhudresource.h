// The HUD's data: a navigation menu ("NAVMENU") lists the items of the bar,
// a menu list ("MENULIST") the screens behind one item. Both are stored
// with their entry array behind a self-relative link (target - field + 1,
// 0 none) that the handlers turn into an address when the package loads.
#pragma once

#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzresourcehandler.h"

constexpr string_crc NAVMENU_TYPE = KZStringCrcConst("NAVMENU");
constexpr string_crc MENULIST_TYPE = KZStringCrcConst("MENULIST");

struct NAVMENU_ENTRY {
    string_crc name;
    uint32_t label;
    uint32_t unused2[3];
    // 0, 0x343b2b30 and 0xa29c69ba: exit; 0xff629677: only the select
    // callback runs; anything else names the menu list the item opens.
    string_crc target;
    string_crc availability;  // 0 normal, 1 greyed, 2 hidden
    string_crc select;
    string_crc pre_select;
    string_crc target_callback;
    string_crc dynamic_label;
    uint32_t colour;
    int32_t greyed_look;
    int32_t push_mode;  // non-zero: the screen is pushed as an overlay
    uint32_t unused14[2];
    int32_t title_count;
    uint32_t titles[16];
};
static_assert(sizeof(NAVMENU_ENTRY) == 132);

struct NAVMENU_RESOURCE {
    string_crc dismiss;
    string_crc start;
    string_crc back;
    uint32_t unused3[2];
    int32_t wrap;
    uint32_t initial;  // the label id of the item selected first (0 none)
    uint32_t unused7;
    int32_t count;
    uint32_t unused9;
    uint64_t entries;  // a link in the package, the address once loaded
    NAVMENU_ENTRY* Entries() const { return reinterpret_cast<NAVMENU_ENTRY*>(entries); }
};
static_assert(sizeof(NAVMENU_RESOURCE) == 48);

struct MENULIST_ENTRY {
    string_crc menu;
    string_crc item;
    string_crc availability;  // 1: the entry is skipped
    string_crc enter;
    string_crc leave;
    uint32_t more[4];
};
static_assert(sizeof(MENULIST_ENTRY) == 36);

struct MENULIST_RESOURCE {
    uint32_t unused0;
    int32_t count;
    uint64_t entries;
    MENULIST_ENTRY* Entries() const { return reinterpret_cast<MENULIST_ENTRY*>(entries); }
};
static_assert(sizeof(MENULIST_RESOURCE) == 16);

// The two handlers differ only in their record: the shared part resolves
// the entry link on Init and turns it back on Deinit.
template <class RESOURCE, class ENTRY>
class MENUHUD_RESOURCE_HANDLER_BASE : public KZRESOURCEHANDLER {
public:
    explicit MENUHUD_RESOURCE_HANDLER_BASE(string_crc type) : KZRESOURCEHANDLER(type) {}
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    int InitInContext(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context, int,
                      int) override {
        return Init(record, package, context);
    }
    int Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    int DeinitSimple(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) override {
        return Deinit(record, package, nullptr);
    }
};
using NAVMENU_RESOURCE_HANDLER_BASE = MENUHUD_RESOURCE_HANDLER_BASE<NAVMENU_RESOURCE, NAVMENU_ENTRY>;
using MENULIST_RESOURCE_HANDLER_BASE = MENUHUD_RESOURCE_HANDLER_BASE<MENULIST_RESOURCE, MENULIST_ENTRY>;

class NAVMENU_RESOURCE_HANDLER : public NAVMENU_RESOURCE_HANDLER_BASE {
    KZ_CLASS("NAVMENU_RESOURCE_HANDLER", NAVMENU_RESOURCE_HANDLER_BASE)
    NAVMENU_RESOURCE_HANDLER() : NAVMENU_RESOURCE_HANDLER_BASE(NAVMENU_TYPE) {}
};

class MENULIST_RESOURCE_HANDLER : public MENULIST_RESOURCE_HANDLER_BASE {
    KZ_CLASS("MENULIST_RESOURCE_HANDLER", MENULIST_RESOURCE_HANDLER_BASE)
    MENULIST_RESOURCE_HANDLER() : MENULIST_RESOURCE_HANDLER_BASE(MENULIST_TYPE) {}
};

NAVMENU_RESOURCE_HANDLER* MenuHud_GetNavMenuHandler();
MENULIST_RESOURCE_HANDLER* MenuHud_GetMenuListHandler();
// Links both handlers into the global handler list (once).
void MenuHud_RegisterResourceHandlers();

// The loaded resources of that name (null when none is set up).
const NAVMENU_RESOURCE* MenuHud_FindNavMenu(string_crc name);
const MENULIST_RESOURCE* MenuHud_FindMenuList(string_crc name);

// The layout tool's side: the text form (names, or "0x" and eight hex
// digits for a name known by its hash; "#" starts a comment)
//   navmenu NAME [wrap N] [initial LABEL] [start CB] [dismiss CB] [back CB]
//     entry NAME label LABEL [target T] [availability CB] [select CB]
//           [preselect CB] [targetcallback CB] [dynamiclabel CB]
//           [greyedlook N] [overlay N]
//   end
//   menulist NAME
//     entry MENU [item ITEM] [availability CB] [enter CB] [leave CB]
//   end
// written as stored records (name, type, bytes); false with a message.
struct MENUHUD_WRITTEN_RESOURCE {
    string_crc name;
    string_crc type;
    std::string bytes;
};
bool MenuHud_ParseResources(const std::string& text, std::vector<MENUHUD_WRITTEN_RESOURCE>* out, std::string* error);
