// Menu dialogs: a layout shown over everything else (a message box, a
// question, a please-wait box) that takes the controllers while it is open.
// Open dialogs form a list the menu update drives once per frame; a modal
// dialog's Open runs whole main-loop passes itself and returns to its caller
// only once the dialog has been torn down, so callers read like blocking code.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"

struct KZUIELEMENT;
struct MENUKIT_MENU_STACK;
class KZSTRINGBUFFER;
class KZLOCALIZE_PARAMETER_HANDLER;
struct KZSCENE_MATERIAL;

// Dialog modes and states.
constexpr int32_t MENUKIT_DIALOG_MODAL = 1;
constexpr int32_t MENUKIT_DIALOG_NON_MODAL = 2;
constexpr int32_t MENUKIT_DIALOG_STATE_OPEN = 1;
constexpr int32_t MENUKIT_DIALOG_STATE_CLOSING = 2;
constexpr int32_t MENUKIT_DIALOG_STATE_OPEN_NO_INPUT = 3;
constexpr int32_t MENUKIT_DIALOG_STATE_CLOSED = 4;

// The key of a shown dialog's clone database that holds the dialog object.
constexpr string_crc MENUKIT_DIALOG_POINTER_KEY = 0xace9caffu;
// The UI events a dialog's layout hears.
constexpr string_crc MENUKIT_DIALOG_EVENT_ACTIVATE = 0xd03f6898u;  // "Menu_Activate"
constexpr string_crc MENUKIT_DIALOG_EVENT_UPDATE = 0xca52e741u;    // "Menu_Update"
constexpr string_crc MENUKIT_DIALOG_EVENT_ACCEPT = 0x1b8b7ce4u;    // "Menu_PrimarySelect"
constexpr string_crc MENUKIT_DIALOG_EVENT_BACK = 0x87421ce4u;      // "Menu_Back"
constexpr string_crc MENUKIT_DIALOG_EVENT_UP = 0x6a437d0cu;
constexpr string_crc MENUKIT_DIALOG_EVENT_DOWN = 0xf6734de8u;
constexpr string_crc MENUKIT_DIALOG_EVENT_LEFT = 0x90eb3abbu;
constexpr string_crc MENUKIT_DIALOG_EVENT_RIGHT = 0xabfa7aa7u;
// The pointer's accept bit of a slot's input word.
constexpr uint32_t MENUKIT_DIALOG_POINTER_ACCEPT = 0x10000000u;
// A dialog's root sits above every menu layout.
constexpr int8_t MENUKIT_DIALOG_ROOT_PRIORITY = -51;  // 205 as an unsigned priority
constexpr int32_t MENUKIT_DIALOG_ROOT_FLAGS = 64;

class MENUKIT_DIALOG : public KZBASECLASS {
    KZ_CLASS("MENUKIT_DIALOG", KZBASECLASS)

    MENUKIT_DIALOG() { Reset(); }
    ~MENUKIT_DIALOG() override;
    MENUKIT_DIALOG(const MENUKIT_DIALOG&) = delete;
    MENUKIT_DIALOG& operator=(const MENUKIT_DIALOG&) = delete;

    // No layout, marker, links, name, mode or state; slots 0 to 9.
    void Reset();
    // Lists the dialog and shows it; a modal one runs main-loop passes until
    // it has been torn down. 0 when the dialog is in use (listed or not reset).
    static int Open(MENUKIT_DIALOG* dialog, int32_t mode, string_crc layout_name);

    virtual void Show(int32_t mode, string_crc layout_name, void* argument);
    virtual void Update();
    virtual void Close() { state = MENUKIT_DIALOG_STATE_CLOSED; }
    virtual void Teardown();
    // What derived dialogs add around the base steps.
    virtual void OnBeforeShow(int32_t mode, string_crc layout_name, void* argument) = 0;
    virtual void OnShown() {}
    virtual void OnUpdate() = 0;
    virtual void OnTornDown() = 0;
    // A parameter token of a text drawn inside the dialog's layout.
    virtual void WriteTextParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                                    const kzwchar** cursor) = 0;
    virtual int HandleMaterialCallback(KZSCENE_MATERIAL* material, string_crc name, KZUIELEMENT* scene,
                                       KZUIELEMENT* child) = 0;

    // The menu system's names of the same steps.
    void Begin(int32_t mode, string_crc layout_name, void* argument) { Show(mode, layout_name, argument); }
    void End() { Teardown(); }
    void Finish() { Close(); }

    bool IsListed() const;

    int32_t current_slot = 0;
    KZUIELEMENT* layout_instance = nullptr;
    int32_t opened = 0;
    int32_t first_slot = 0;
    int32_t last_slot = 9;
    MENUKIT_DIALOG* next = nullptr;
    MENUKIT_DIALOG* previous = nullptr;
    string_crc layout_name = 0;
    int32_t mode = 0;
    int32_t state = 0;

private:
    void PollSlot(int32_t slot);
    void SendToLayout(string_crc event);
};

// Updates every listed dialog (head first), unlinks and tears down those
// that closed; true when a modal dialog that was not closed was seen.
int Dialog_UpdateAll();
bool Dialog_IsAnyOpen();
bool Dialog_IsAnyOpenOrLooping();
// True while a modal dialog's nested main-loop pass runs.
bool Dialog_IsLooping();
// True while a listed modal dialog is not closed, the last update saw one, or
// the hold word is set.
bool Dialog_IsModalOpen();
// The hold word: set, the menus are held as by a modal dialog (a screen that
// blocks without a dialog object, and tests).
void Dialog_SetModalOpen(bool open);
int32_t Dialog_GetHoldWord();
// Whether a listed dialog's layout holds an element of that name.
bool Dialog_ContainsElementNamed(string_crc name);
// The dialog whose layout holds the element (its root's dialog pointer); null
// when the element is in no dialog.
MENUKIT_DIALOG* Dialog_FromElement(KZUIELEMENT* element);
// Shown dialogs (the material handler is installed while above 0).
int32_t Dialog_GetShownDialogCount();

// The pass a modal dialog runs while it is open: the whole main loop unless
// another is installed (null puts the main loop back). Answers 0 when the
// program is quitting, which ends the modal wait.
using MENUKIT_DIALOG_PASS = int (*)(MENUKIT_MENU_STACK* stack);
void Dialog_SetModalPass(MENUKIT_DIALOG_PASS pass);
// Forgets every listed dialog without tearing it down (tests).
void Dialog_ResetList();
