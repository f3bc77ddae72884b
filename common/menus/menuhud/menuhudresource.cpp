#include "common/menus/menuhud/menuhudresource.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "common/kzui/kzuielementresource.h"
#include "common/media/rawdataresourcehandler.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

// Resolves the entry link of a loaded resource inside its package section.
template <class RESOURCE, class ENTRY>
int MENUHUD_RESOURCE_HANDLER_BASE<RESOURCE, ENTRY>::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                                         KZRESOURCECONTEXT* context) {
    auto* resource = static_cast<RESOURCE*>(ResourceItem_FindData(record, package, context));
    if (!resource) return 0;
    if (record->initialised) return 1;
    const void* begin = nullptr;
    const void* end = nullptr;
    if (!ResourceItem_GetSection(resource, sizeof(RESOURCE), package, context, &begin, &end)) return 0;
    // A truncated or damaged record is refused whole: no count past its bytes.
    if (resource->count < 0) return 0;
    if (resource->entries == 0) return resource->count == 0 ? 1 : 0;
    return ResourceItem_RelocateLink(&resource->entries, sizeof(ENTRY) * static_cast<uint64_t>(resource->count), begin,
                                     end)
               ? 1
               : 0;
}

template <class RESOURCE, class ENTRY>
int MENUHUD_RESOURCE_HANDLER_BASE<RESOURCE, ENTRY>::Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                                           KZRESOURCECONTEXT* context) {
    auto* resource = static_cast<RESOURCE*>(ResourceItem_FindData(record, package, context));
    if (!resource) return 0;
    if (record->initialised && resource->entries) {
        const auto field = reinterpret_cast<uint64_t>(&resource->entries);
        resource->entries = resource->entries - field + 1;
    }
    return 1;
}

template class MENUHUD_RESOURCE_HANDLER_BASE<NAVMENU_RESOURCE, NAVMENU_ENTRY>;
template class MENUHUD_RESOURCE_HANDLER_BASE<MENULIST_RESOURCE, MENULIST_ENTRY>;

namespace {

string_crc MenuHudResource_Hash(const std::string& text) {
    if (text.size() == 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos)
        return static_cast<string_crc>(std::stoul(text.substr(2), nullptr, 16));
    if (text == "0") return 0;
    return KZString_CrcNarrow(text.c_str(), KZSTRING_WHOLE_TEXT);
}

// The key-value pairs after the first words of a line.
bool MenuHudResource_Pairs(const std::vector<std::string>& words, size_t from, std::map<std::string, std::string>* pairs) {
    if ((words.size() - from) % 2 != 0) return false;
    for (size_t i = from; i < words.size(); i += 2) (*pairs)[words[i]] = words[i + 1];
    return true;
}

string_crc MenuHudResource_Named(const std::map<std::string, std::string>& pairs, const char* key) {
    const auto at = pairs.find(key);
    return at == pairs.end() ? 0 : MenuHudResource_Hash(at->second);
}

int32_t MenuHudResource_Number(const std::map<std::string, std::string>& pairs, const char* key) {
    const auto at = pairs.find(key);
    return at == pairs.end() ? 0 : static_cast<int32_t>(std::strtol(at->second.c_str(), nullptr, 10));
}

template <class RESOURCE, class ENTRY>
std::string MenuHudResource_Bytes(RESOURCE header, const std::vector<ENTRY>& entries) {
    header.count = static_cast<int32_t>(entries.size());
    // The entries follow the header: the link counts from the link field.
    header.entries = entries.empty() ? 0 : sizeof(RESOURCE) - offsetof(RESOURCE, entries) + 1;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    if (!entries.empty()) bytes.append(reinterpret_cast<const char*>(entries.data()), sizeof(ENTRY) * entries.size());
    // Records lie back to back in their section: keep the next one aligned.
    bytes.resize((bytes.size() + 15) / 16 * 16, '\0');
    return bytes;
}

}  // namespace

NAVMENU_RESOURCE_HANDLER* MenuHud_GetNavMenuHandler() {
    static NAVMENU_RESOURCE_HANDLER handler;
    return &handler;
}
MENULIST_RESOURCE_HANDLER* MenuHud_GetMenuListHandler() {
    static MENULIST_RESOURCE_HANDLER handler;
    return &handler;
}

void MenuHud_RegisterResourceHandlers() {
    // Relinking an already linked handler would corrupt the list.
    MenuHud_GetNavMenuHandler()->Unlink();
    MenuHud_GetMenuListHandler()->Unlink();
    KZResource_GetGlobal()->LinkBack(MenuHud_GetNavMenuHandler());
    KZResource_GetGlobal()->LinkBack(MenuHud_GetMenuListHandler());
}

const NAVMENU_RESOURCE* MenuHud_FindNavMenu(string_crc name) {
    return name ? static_cast<const NAVMENU_RESOURCE*>(KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, name, NAVMENU_TYPE))
                : nullptr;
}

const MENULIST_RESOURCE* MenuHud_FindMenuList(string_crc name) {
    return name ? static_cast<const MENULIST_RESOURCE*>(
                      KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, name, MENULIST_TYPE))
                : nullptr;
}

bool MenuHud_ParseResources(const std::string& text, std::vector<MENUHUD_WRITTEN_RESOURCE>* out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int32_t number = 0;
    bool open = false, navmenu = false;
    string_crc name = 0;
    NAVMENU_RESOURCE nav{};
    MENULIST_RESOURCE list{};
    std::vector<NAVMENU_ENTRY> nav_entries;
    std::vector<MENULIST_ENTRY> list_entries;
    auto problem = [&](const std::string& what) {
        *error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;) words.push_back(word);
        if (words.empty()) continue;
        std::map<std::string, std::string> pairs;
        if (words[0] == "navmenu" || words[0] == "menulist") {
            if (open) return problem("\"end\" missing before a new resource");
            if (words.size() < 2 || !MenuHudResource_Pairs(words, 2, &pairs)) return problem(words[0] + " NAME KEY VALUE...");
            open = true;
            navmenu = words[0] == "navmenu";
            name = MenuHudResource_Hash(words[1]);
            nav = NAVMENU_RESOURCE{};
            list = MENULIST_RESOURCE{};
            nav_entries.clear();
            list_entries.clear();
            nav.wrap = MenuHudResource_Number(pairs, "wrap");
            nav.initial = MenuHudResource_Named(pairs, "initial");
            nav.start = MenuHudResource_Named(pairs, "start");
            nav.dismiss = MenuHudResource_Named(pairs, "dismiss");
            nav.back = MenuHudResource_Named(pairs, "back");
            continue;
        }
        if (words[0] == "end") {
            if (!open) return problem("\"end\" without a resource");
            open = false;
            if (navmenu)
                out->push_back({name, NAVMENU_TYPE, MenuHudResource_Bytes(nav, nav_entries)});
            else
                out->push_back({name, MENULIST_TYPE, MenuHudResource_Bytes(list, list_entries)});
            continue;
        }
        if (words[0] != "entry" || !open) return problem("unknown line \"" + words[0] + "\"");
        if (words.size() < 2 || !MenuHudResource_Pairs(words, 2, &pairs)) return problem("entry NAME KEY VALUE...");
        if (navmenu) {
            NAVMENU_ENTRY entry{};
            entry.name = MenuHudResource_Hash(words[1]);
            entry.label = MenuHudResource_Named(pairs, "label");
            entry.target = MenuHudResource_Named(pairs, "target");
            entry.availability = MenuHudResource_Named(pairs, "availability");
            entry.select = MenuHudResource_Named(pairs, "select");
            entry.pre_select = MenuHudResource_Named(pairs, "preselect");
            entry.target_callback = MenuHudResource_Named(pairs, "targetcallback");
            entry.dynamic_label = MenuHudResource_Named(pairs, "dynamiclabel");
            entry.greyed_look = MenuHudResource_Number(pairs, "greyedlook");
            entry.push_mode = MenuHudResource_Number(pairs, "overlay");
            entry.title_count = 1;
            entry.titles[0] = entry.label;
            nav_entries.push_back(entry);
        } else {
            MENULIST_ENTRY entry{};
            entry.menu = MenuHudResource_Hash(words[1]);
            entry.item = MenuHudResource_Named(pairs, "item");
            entry.availability = MenuHudResource_Named(pairs, "availability");
            entry.enter = MenuHudResource_Named(pairs, "enter");
            entry.leave = MenuHudResource_Named(pairs, "leave");
            list_entries.push_back(entry);
        }
    }
    if (open) return problem("\"end\" missing at the end");
    return true;
}
