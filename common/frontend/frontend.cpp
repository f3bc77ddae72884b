#include "common/frontend/frontend.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "common/main/language.h"
#include "common/main/loadingthread.h"
#include "common/media/screenbackground.h"
#include "common/menus/teamlogos.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzasynccontext.h"
#include "kzlibrary/resource/kzcontextset.h"
#include "kzlibrary/resource/kzheapallocatorlist.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/system/kzsystem.h"
#include "qbl/gamemodes/displayteams.h"

namespace {

constexpr uint64_t kTextHeapBytes = 0x400000;
constexpr uint32_t kTextHeapFlags = 0x10000;
constexpr string_crc kScreensName = 0x484B453Cu;
constexpr string_crc kDlcName = 0xDDCCC37Bu;
constexpr string_crc kBackgroundTextures[2] = {0x0F0E84B0u, 0x773E0FBEu};
constexpr string_crc kTextureType = 0x5C369069u;  // "TXTR"
constexpr string_crc kFullScreenEffect = 0xCC111E9Cu;
constexpr int kPackNameCapacity = 128;
constexpr int kLegalNameCapacity = 64;
constexpr const char* kEnglish = "english";

struct SYSTEM_LANGUAGE_PAIR {
    string_crc system_hash;
    const char* language;
};

constexpr SYSTEM_LANGUAGE_PAIR kSystemLanguageMap[21] = {
    {KZStringCrcConst("English"), "english"},   {0xB691FA05u, "english"},
    {KZStringCrcConst("Japanese"), "japanese"}, {KZStringCrcConst("German"), "german"},
    {KZStringCrcConst("French"), "french"},     {KZStringCrcConst("Spanish"), "spanish"},
    {0xD32E0296u, "spanish"},                   {KZStringCrcConst("Italian"), "italian"},
    {KZStringCrcConst("Dutch"), "dutch"},       {KZStringCrcConst("SChinese"), "schinese"},
    {0xEEB488ECu, "schinese"},                  {KZStringCrcConst("TChinese"), "tchinese"},
    {0xE47181F5u, "tchinese"},                  {KZStringCrcConst("Korean"), "korean"},
    {KZStringCrcConst("Portuguese"), "portuguese"}, {KZStringCrcConst("Russian"), "russian"},
    {KZStringCrcConst("Finnish"), "finnish"},   {KZStringCrcConst("Swedish"), "swedish"},
    {KZStringCrcConst("Danish"), "danish"},     {KZStringCrcConst("Norwegian"), "norwegian"},
    {KZStringCrcConst("Polish"), "polish"},
};

const FRONTEND_SERVICES kNoServices{};
const FRONTEND_SERVICES* g_services = &kNoServices;

struct FRONTEND_STATE {
    int32_t entered = 0;
    int32_t text_loaded = 0;
    int32_t legal_loading = 0;
    string_crc legal_name = 0;
    char legal_package[kLegalNameCapacity] = {};
    bool language_selected = false;
    float inline_tag_width = 16.0f;
};
FRONTEND_STATE g_state;

// The front end's contexts live as long as the process once constructed.
KZCONTEXTSET* g_text_set = nullptr;
KZSTATICCONTEXT* g_text_member = nullptr;
KZASYNCCONTEXT* g_logos[3] = {};
KZSTATICCONTEXT* g_sync = nullptr;
KZSTATICCONTEXT* g_screens = nullptr;
KZSTATICCONTEXT* g_today = nullptr;
KZSTATICCONTEXT* g_dlc = nullptr;
KZSTATICCONTEXT* g_language = nullptr;
KZSTATICCONTEXT* g_legal = nullptr;

KZHEAP g_text_heap;
void* g_text_heap_block = nullptr;
HEAP_ALLOCATOR_LIST g_text_allocators;

template <class CONTEXT>
CONTEXT* ConstructOnce(CONTEXT*& context) {
    if (!context) context = new CONTEXT();
    return context;
}

LOADING_THREAD* Loader() { return LoadingThread_Get(); }

bool FileExists(const char* path) {
    KZRESULT result;
    KZFILE_INFO info;
    KZFile_Get()->GetFileInfoSimple(&result, &info, path);
    return result == KZRESULT_SUCCESS;
}

void Queue(KZRESOURCECONTEXT* context, string_crc name, const char* file, int32_t load_options = 0) {
    Loader()->LoadContext(context, name, file, nullptr, nullptr, nullptr, load_options, nullptr, KZ_FILE_HASH,
                          __LINE__);
}

// The language name a system language maps to; null when the map has none.
const char* MappedLanguageName(string_crc system_language_hash) {
    for (const SYSTEM_LANGUAGE_PAIR& pair : kSystemLanguageMap)
        if (pair.system_hash == system_language_hash) return pair.language;
    return nullptr;
}

const char* SystemLanguageName() {
    const char* mapped = MappedLanguageName(KZSystem_Get()->GetLanguage());
    return mapped ? mapped : kEnglish;
}

int32_t AvailableIndex(const char* language) {
    int32_t index = Language_FindByHash(KZString_CrcNarrow(language, KZSTRING_WHOLE_TEXT));
    return index >= 0 && Language_GetTable()->entries[index].available ? index : -1;
}

// The first of the candidates that the table has and can load, else -1.
int32_t FirstAvailable(const char* const* candidates, int count) {
    for (int i = 0; i < count; ++i)
        if (int32_t index = candidates[i] ? AvailableIndex(candidates[i]) : -1; index >= 0) return index;
    return -1;
}

const char* CurrentLanguageFileName() {
    const LANGUAGE_TABLE* table = Language_GetTable();
    return table->current >= 0 ? table->entries[table->current].file_name : kEnglish;
}

// A server-named legal-terms package is a bare file name of one shape only:
// anything else (device prefixes, folders) falls back to the local default.
bool IsAcceptableLegalTermsName(const char* name) {
    constexpr const char* kPrefix = "legalterms_";
    const size_t prefix_length = std::strlen(kPrefix);
    const size_t length = std::strlen(name);
    if (length < prefix_length + 1 + 4 || std::strncmp(name, kPrefix, prefix_length) != 0) return false;
    if (std::strcmp(name + length - 4, ".iff") != 0) return false;
    const size_t letters = length - prefix_length - 4;
    if (letters > 20) return false;
    for (size_t i = prefix_length; i < prefix_length + letters; ++i)
        if (name[i] < 'a' || name[i] > 'z') return false;
    return true;
}

template <class... ARGS>
void Call(void (*FRONTEND_SERVICES::*entry)(ARGS...), ARGS... arguments) {
    if (auto function = g_services->*entry) function(arguments...);
}

}  // namespace

const FRONTEND_SERVICES* FrontEnd_SetServices(const FRONTEND_SERVICES* services) {
    const FRONTEND_SERVICES* previous = g_services;
    g_services = services ? services : &kNoServices;
    return previous;
}

// ---------------------------------------------------------------------------
// Text

void FrontEnd_InitTextResourceHeap() {
    if (!g_text_heap_block) {
        g_text_heap_block = KZHeap_Allocate(kTextHeapBytes, KZ_FILE_HASH, __LINE__, 16, 0);
        if (!g_text_heap_block) return;
        g_text_heap.SetName(0, nullptr, 0, u"FrontEnd_InitTextResourceHeap");
        g_text_heap.AddRegion(g_text_heap_block, kTextHeapBytes, KZ_FILE_HASH, __LINE__, 0);
    }
    if (g_text_allocators.IsEmpty()) g_text_allocators.Build(&g_text_heap, &g_text_heap, kTextHeapFlags);
}

void FrontEnd_ReleaseTextResourceHeap() {
    if (!g_text_heap_block || (g_text_set && !g_text_set->IsEmpty())) return;
    g_text_allocators.Reset();
    g_text_heap.RemoveRegion(g_text_heap_block);
    KZHeap_Free(g_text_heap_block);
    g_text_heap_block = nullptr;
}

KZHEAPINTERFACE* FrontEnd_GetTextHeap() { return g_text_heap_block ? &g_text_heap : nullptr; }

void FrontEnd_LoadLocalizedText() {
    FrontEnd_InitTextResourceHeap();
    if (!g_text_heap_block || !FileExists("feloc.iff")) return;
    if (g_text_set) {
        Loader()->UnloadAndWait(g_text_set);
        delete g_text_set;
        g_text_set = nullptr;
    }
    ConstructOnce(g_text_set);
    Loader()->LoadContext(g_text_set, KZStringCrcConst("FRONTEND_TEXT"), "feloc.iff", g_text_allocators.GetList(),
                          FrontEnd_OnLocalizedTextLoaded, nullptr, 0, nullptr, KZ_FILE_HASH, __LINE__);
}

void FrontEnd_OnLocalizedTextLoaded(int32_t result, void*) {
    if (result != 0 || !g_text_set || !g_text_set->SetFile()) return;
    const char* candidates[3] = {SystemLanguageName(), kEnglish, kEnglish};
    for (const char* language : candidates) {
        if (g_text_set->SetFile()->member_count <= 0) return;
        char member_name[kPackNameCapacity];
        std::snprintf(member_name, sizeof member_name, "%sfe", language);
        const string_crc member_hash = KZString_CrcNarrow(member_name, KZSTRING_WHOLE_TEXT);
        if (!g_text_set->SetFile()->FindMember(member_hash)) continue;
        Loader()->LoadIntoContextSet(g_text_set, member_hash, ConstructOnce(g_text_member), nullptr, nullptr,
                                     KZ_FILE_HASH, __LINE__);
        return;
    }
}

void FrontEnd_UnloadLocalizedText() {
    g_state.text_loaded = 0;
    Loader()->UnloadAndWait(g_text_set);
    FrontEnd_ReleaseTextResourceHeap();
    FrontEnd_UnloadLogos();
}

// ---------------------------------------------------------------------------
// Logos and screens

void FrontEnd_LoadLogos() {
    static const struct {
        const char* file;
        const char* name;
        int32_t options;
    } kLogos[3] = {{"logos_large.iff", "LOGOS", 2}, {"logos_medium.iff", "MEDIUM_LOGOS", 36},
                   {"logos_small.iff", "SMALL_LOGOS", 36}};
    for (int i = 0; i < 3; ++i)
        Queue(FrontEnd_GetLogoContext(i), KZString_CrcNarrow(kLogos[i].name, KZSTRING_WHOLE_TEXT), kLogos[i].file,
              kLogos[i].options);
    FrontEnd_RegisterTeamLogos();
}

void FrontEnd_RegisterTeamLogos() {
    for (int i = 0; i < GameMode_GetDisplayTeamCount(); ++i)
        if (const TEAMDATA* team = GameMode_GetDisplayTeamAt(i)) TeamLogos_Register(team);
}

void FrontEnd_UnloadLogos() {
    for (KZASYNCCONTEXT* logos : g_logos) Loader()->UnloadAndWait(logos);
}

void FrontEnd_LoadContexts() {
    Queue(FrontEnd_GetSyncContext(), KZStringCrcConst("FRONTEND_SYNC"), "frontend_sync.iff");
    Queue(FrontEnd_GetScreensContext(), kScreensName, "MenuKitFrontend.iff");
    FrontEnd_LoadMenuPackages();
    Call(&FRONTEND_SERVICES::start_menu_players);
}

void FrontEnd_LoadMenuPackages() {
    Queue(FrontEnd_GetTodayContext(), KZStringCrcConst("QBLTODAY"), "MenuKitQBLToday.iff");
    Queue(FrontEnd_GetDlcContext(), kDlcName, "menukit_qbl_dlc.iff");
}

void FrontEnd_UnloadMenuPackages() {
    Loader()->UnloadAndWait(g_today);
    Loader()->UnloadAndWait(g_dlc);
}

void FrontEnd_UnloadContexts() {
    Call(&FRONTEND_SERVICES::stop_menu_players);
    Call(&FRONTEND_SERVICES::drop_background_texture);
    FrontEnd_UnloadMenuPackages();
    Loader()->UnloadAndWait(g_sync);
    Loader()->UnloadAndWait(g_screens);
}

void FrontEnd_Enter() {
    if (!g_state.entered) {
        Call(&FRONTEND_SERVICES::clear_setup_pointers);
        FrontEnd_LoadLogos();
        FrontEnd_LoadLocalizedText();
        g_state.text_loaded = 1;
        Call(&FRONTEND_SERVICES::register_ui_handler);
        Call(&FRONTEND_SERVICES::start_modules);
    }
    g_state.entered = 1;
    FrontEnd_SetBackgroundTextures(0);
}

void FrontEnd_SetBackgroundTextures(int32_t swap) {
    if (!g_state.entered) return;
    const void* found[2];
    for (int i = 0; i < 2; ++i)
        found[i] = KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, 0, kBackgroundTextures[i],
                                                        kTextureType, nullptr, nullptr);
    if (swap)
        ScreenBackground_SetTextures(found[1], found[0]);
    else
        ScreenBackground_SetTextures(found[0], nullptr);
    FullScreenEffect_SelectSettings(kFullScreenEffect);
}

void FrontEnd_Leave() {
    if (!g_state.entered) return;
    Call(&FRONTEND_SERVICES::stop_modules);
    FrontEnd_UnloadLocalizedText();
    Call(&FRONTEND_SERVICES::unregister_ui_handler);
    g_state.entered = 0;
}

bool FrontEnd_IsEntered() { return g_state.entered != 0; }
bool FrontEnd_IsTextLoaded() { return g_state.text_loaded != 0; }
KZCONTEXTSET* FrontEnd_GetTextSet() { return ConstructOnce(g_text_set); }
KZSTATICCONTEXT* FrontEnd_GetTextMember() { return ConstructOnce(g_text_member); }
KZASYNCCONTEXT* FrontEnd_GetLogoContext(int size_index) {
    return size_index >= 0 && size_index < 3 ? ConstructOnce(g_logos[size_index]) : nullptr;
}
KZSTATICCONTEXT* FrontEnd_GetSyncContext() { return ConstructOnce(g_sync); }
KZSTATICCONTEXT* FrontEnd_GetScreensContext() { return ConstructOnce(g_screens); }
KZSTATICCONTEXT* FrontEnd_GetTodayContext() { return ConstructOnce(g_today); }
KZSTATICCONTEXT* FrontEnd_GetDlcContext() { return ConstructOnce(g_dlc); }
KZSTATICCONTEXT* FrontEnd_GetLanguageContext() { return ConstructOnce(g_language); }
KZSTATICCONTEXT* FrontEnd_GetLegalTermsContext() { return ConstructOnce(g_legal); }

// ---------------------------------------------------------------------------
// Language

string_crc Language_MapSystemLanguage(string_crc system_language_hash) {
    const char* mapped = MappedLanguageName(system_language_hash);
    return KZString_CrcNarrow(mapped ? mapped : kEnglish, KZSTRING_WHOLE_TEXT);
}

bool Language_Select(int32_t index, bool wait) {
    LANGUAGE_TABLE* table = Language_GetTable();
    if (index < 0 || index >= LANGUAGE_COUNT) return false;
    if (index == table->current) return true;
    const LANGUAGE_ENTRY& entry = table->entries[index];
    char pack[kPackNameCapacity];
    std::snprintf(pack, sizeof pack, "%s.iff", entry.file_name);
    KZSTATICCONTEXT* context = FrontEnd_GetLanguageContext();
    const string_crc context_name = KZStringCrcConst("LOCALIZATION");
    if (g_state.language_selected) {
        Call(&FRONTEND_SERVICES::reset_culture);
        // Also cancels a selection still queued from an earlier call.
        Loader()->UnloadAndWait(context);
        Queue(context, context_name, pack);
        if (!wait) return true;
        Loader()->manager.WaitForAll();
    } else {
        kzwchar path[kPackNameCapacity];
        size_t length = 0;
        for (; pack[length]; ++length) path[length] = static_cast<unsigned char>(pack[length]);
        path[length] = 0;
        if (!KZResource_GetGlobal()->LoadIntoContext(context, context_name, path, 0, nullptr, nullptr, nullptr, 0, 0,
                                                     KZ_FILE_HASH, __LINE__))
            return false;
        g_state.language_selected = true;
    }
    if (wait) {
        const string_crc language = entry.language_hash;
        const bool ideographic = language == KZStringCrcConst("japanese") ||
                                 language == KZStringCrcConst("schinese") ||
                                 language == KZStringCrcConst("tchinese");
        g_state.inline_tag_width = ideographic ? 1.0f : 16.0f;
        table->current = index;
        Settings_ApplyLanguage();
    }
    return true;
}

void Language_SelectFromSystem() {
    if (g_state.language_selected) return;
    Language_RefreshAvailable();
    const char* candidates[3] = {SystemLanguageName(), kEnglish, kEnglish};
    const int32_t index = FirstAvailable(candidates, 3);
    if (index >= 0) Language_Select(index, true);
}

bool Language_ApplyUserChoice() {
    const int32_t setting = g_services->user_language_setting ? g_services->user_language_setting() : -1;
    if (setting < 0) return false;
    const LANGUAGE_TABLE* table = Language_GetTable();
    const char* chosen = setting > 0 && setting <= LANGUAGE_COUNT ? table->entries[setting - 1].file_name
                                                                   : SystemLanguageName();
    const char* candidates[3] = {chosen, kEnglish, kEnglish};
    const int32_t index = FirstAvailable(candidates, 3);
    if (index < 0) {
        Loader()->UnloadAndWait(g_language);
        return false;
    }
    if (index == table->current) return false;
    Call(&FRONTEND_SERVICES::reset_glyphs);
    Language_Select(index, true);
    Call(&FRONTEND_SERVICES::reload_glyphs);
    string_crc system_language = 0;
    for (const SYSTEM_LANGUAGE_PAIR& pair : kSystemLanguageMap)
        if (KZString_CrcNarrow(pair.language, KZSTRING_WHOLE_TEXT) == table->entries[index].language_hash) {
            system_language = pair.system_hash;
            break;
        }
    Call(&FRONTEND_SERVICES::tell_session_language, system_language);
    return true;
}

bool Language_HasSelected() { return g_state.language_selected; }
float Language_GetInlineTagWidth() { return g_state.inline_tag_width; }

// ---------------------------------------------------------------------------
// Legal terms

void LegalTerms_Load() {
    char name[kLegalNameCapacity] = {};
    char field[16];
    bool named_by_server = false;
    if (g_services->legal_terms_field && g_services->legal_terms_field(field)) {
        bool all_zero = true;
        for (char c : field) all_zero &= c == 0;
        std::memcpy(name, field, sizeof field);
        named_by_server = !all_zero && IsAcceptableLegalTermsName(name);
    }
    if (!named_by_server) {
        std::snprintf(name, sizeof name, "legalterms_%s.iff", CurrentLanguageFileName());
        if (!FileExists(name)) std::snprintf(name, sizeof name, "legalterms_english.iff");
    }
    std::memcpy(g_state.legal_package, name, sizeof name);
    g_state.legal_name = KZString_CrcNarrow(name, KZSTRING_WHOLE_TEXT);
    Queue(FrontEnd_GetLegalTermsContext(), KZStringCrcConst("LEGALTERMS"), name);
    g_state.legal_loading = 1;
}

void LegalTerms_Unload() {
    Loader()->UnloadAndWait(g_legal);
    g_state.legal_loading = 0;
    g_state.legal_name = 0;
    g_state.legal_package[0] = 0;
}

bool LegalTerms_IsLoading() { return g_state.legal_loading != 0; }
const char* LegalTerms_GetPackageName() { return g_state.legal_package; }

// ---------------------------------------------------------------------------
// Roster

namespace {
struct ROSTER_LOAD {
    bool done = false;
    bool succeeded = false;
};

void OnRosterLoaded(int32_t result, void* argument) {
    auto* load = static_cast<ROSTER_LOAD*>(argument);
    load->done = true;
    load->succeeded = result == 0;
}
}  // namespace

bool Roster_LoadFromMemory(const void* bytes, uint64_t size) {
    if (!bytes || !size) return false;
    const string_crc device_name = KZStringCrcConst("rostermem:");
    KZMEMORYFILEDEVICE device;
    KZMEMORYFILEDEVICE::ENTRY table[1];
    KZRESULT result;
    device.Init(&result, device_name, table, sizeof table);
    if (result != KZRESULT_SUCCESS || !device.AddFile(KZStringCrcConst("roster.iff"), bytes, size)) return false;
    KZFile_Get()->RegisterDevice(&result, &device);
    if (result != KZRESULT_SUCCESS) return false;

    KZSTATICCONTEXT context;
    ROSTER_LOAD load;
    LOADING_THREAD* loader = Loader();
    if (loader->LoadContext(&context, KZStringCrcConst("ROSTER"), "rostermem:roster.iff", nullptr, OnRosterLoaded,
                            &load, 0, g_services->roster_handlers, KZ_FILE_HASH, __LINE__)) {
        while (loader->manager.CountRequests() > 0 ||
               (g_services->character_work_pending && g_services->character_work_pending())) {
            Call(&FRONTEND_SERVICES::run_update_pass);
            loader->Pump();
            if (load.done) break;
        }
        loader->manager.WaitForAll();
    }
    loader->UnloadAndWait(&context);
    KZFile_Get()->UnregisterDevice(&result, device_name);
    Call(&FRONTEND_SERVICES::set_default_teams);
    return load.succeeded;
}

// ---------------------------------------------------------------------------

void FrontEnd_Reset() {
    FrontEnd_Leave();
    FrontEnd_UnloadContexts();
    LegalTerms_Unload();
    Loader()->UnloadAndWait(g_language);
    Loader()->UnloadAndWait(g_text_set);
    Loader()->UnloadAndWait(g_text_member);
    FrontEnd_ReleaseTextResourceHeap();
    Loader()->manager.WaitForAll();
    g_state = FRONTEND_STATE();
    Language_ResetTable();
}
