// The front end's packages (text, logos, menu screens, legal terms, the
// language pack), loaded and unloaded as one group when the front end is
// entered and left, and the choice of language.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZSTATICCONTEXT;
class KZASYNCCONTEXT;
class KZCONTEXTSET;
class KZHEAPINTERFACE;
struct KZRESOURCEHANDLER_SENTINEL;

// What the front end asks of the menus, the UI, the text layout, the online
// session and the game set-up. Every entry may be null (nothing to do).
struct FRONTEND_SERVICES {
    void (*start_modules)();
    void (*stop_modules)();
    void (*register_ui_handler)();
    void (*unregister_ui_handler)();
    void (*clear_setup_pointers)();
    void (*start_menu_players)();
    void (*stop_menu_players)();
    void (*drop_background_texture)();
    // Number and date formats back to the fixed culture.
    void (*reset_culture)();
    void (*reset_glyphs)();
    void (*reload_glyphs)();
    // The session hears the system language of the new language.
    void (*tell_session_language)(string_crc system_language_hash);
    // The active user's language setting: -1 without a user profile,
    // 0 follow the system, n > 0 table entry n - 1.
    int32_t (*user_language_setting)();
    // Copies the login reply's 16-byte legal-terms field; false when absent.
    bool (*legal_terms_field)(char out[16]);
    bool (*character_work_pending)();
    void (*set_default_teams)();
    // One pass of the engine's update list (the waits pump it).
    void (*run_update_pass)();
    // The roster's resource handlers (null: the global ones).
    KZRESOURCEHANDLER_SENTINEL* roster_handlers;
};

// Replaces the services (null: none); returns the previous ones.
const FRONTEND_SERVICES* FrontEnd_SetServices(const FRONTEND_SERVICES* services);

void FrontEnd_InitTextResourceHeap();
void FrontEnd_LoadLocalizedText();
void FrontEnd_OnLocalizedTextLoaded(int32_t result, void* argument);
void FrontEnd_UnloadLocalizedText();
void FrontEnd_LoadLogos();
// Registers the logos of each display team of the current mode, in display order.
void FrontEnd_RegisterTeamLogos();
void FrontEnd_UnloadLogos();
void FrontEnd_LoadContexts();
void FrontEnd_LoadMenuPackages();
void FrontEnd_UnloadMenuPackages();
void FrontEnd_UnloadContexts();
void FrontEnd_Enter();
void FrontEnd_Leave();

bool FrontEnd_IsEntered();
// While the front end is entered: hands the background pair (the two
// front-end background textures, swapped with the flag set, else the first
// alone) to the screen background and selects the front end's full-screen
// effect settings.
void FrontEnd_SetBackgroundTextures(int32_t swap);
// Gives the front-end text heap's block back to the global heap; nothing
// while the front-end text set is loaded (its members live in that block).
void FrontEnd_ReleaseTextResourceHeap();
bool FrontEnd_IsTextLoaded();
// The front end's contexts, constructed on first use.
KZCONTEXTSET* FrontEnd_GetTextSet();
KZSTATICCONTEXT* FrontEnd_GetTextMember();
KZASYNCCONTEXT* FrontEnd_GetLogoContext(int size_index);  // 0 large, 1 medium, 2 small
KZSTATICCONTEXT* FrontEnd_GetSyncContext();
KZSTATICCONTEXT* FrontEnd_GetScreensContext();
KZSTATICCONTEXT* FrontEnd_GetTodayContext();
KZSTATICCONTEXT* FrontEnd_GetDlcContext();
KZSTATICCONTEXT* FrontEnd_GetLanguageContext();
KZSTATICCONTEXT* FrontEnd_GetLegalTermsContext();
// The front-end text heap while it holds its block, else null.
KZHEAPINTERFACE* FrontEnd_GetTextHeap();

// The language name hash a system language maps to; "english" for one the
// map does not know.
string_crc Language_MapSystemLanguage(string_crc system_language_hash);
bool Language_Select(int32_t index, bool wait);
void Language_SelectFromSystem();
bool Language_ApplyUserChoice();
// Whether a selection was made in this run.
bool Language_HasSelected();
// Width of inline tags in the text layout after the last selection.
float Language_GetInlineTagWidth();

void LegalTerms_Load();
void LegalTerms_Unload();
bool LegalTerms_IsLoading();
// The package the last load asked for ("" when none).
const char* LegalTerms_GetPackageName();

// True when the roster package held in the bytes loaded.
bool Roster_LoadFromMemory(const void* bytes, uint64_t size);

// Leaves the front end, unloads everything it loaded, frees its heap and
// forgets the run's language selection (tests and shutdown).
void FrontEnd_Reset();
