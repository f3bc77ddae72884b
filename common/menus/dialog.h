// The dialog functions the rest of the game calls to show a message, ask a
// question or block on work, each built on the standard dialog and the task
// blocker and returning only once the dialog closed; the text-parameter
// block that fills a dialog's text; the counted please-wait blocker.
#pragma once

#include <cstdint>

#include "common/menus/dialogtask.h"
#include "common/menus/menudialog.h"

struct SEASON_GAME;
struct GAMETEXT_ONLINE_MEMBER;
struct MENUKIT_MENU_STACK;

// The parameters a dialog's text is filled from. Numbers sit in values 0-3,
// text ids in values 4-21 (the text formatter's words name them).
struct DIALOG_TEXT_PARAMETERS {
    static constexpr int32_t VALUE_COUNT = 22;
    static constexpr int32_t FIRST_TEXT_ID = 4;
    static constexpr int32_t NUMBER_COUNT = 4;
    static constexpr int32_t GAME_COUNT = 17;
    static constexpr int32_t TABLE_SIZE = 48;
    int32_t values[VALUE_COUNT];
    const SEASON_GAME* games[GAME_COUNT];
    uint32_t date;  // a GAMEDATE; 0 none
    const GAMETEXT_ONLINE_MEMBER* members[2];
    const void* objects[10];  // online objects
    // The record slots the player, team and user tokens are written from.
    const void* players[6];
    const void* teams[8];
    const void* users[8];
    const void* records[3];
    const void* further_objects[4];
    const void* item_lists[4];
    int32_t eight_values[8];
    uint32_t further_text_ids[8];
    // Two 64-bit values, ten objects, four further runs of entries and the
    // timer task whose seconds left the text may show.
    struct TABLE {
        uint64_t wide[2];
        const void* objects[10];
        const void* runs[4][8];
        const DIALOG_TASK* timer;
        const void* spare[3];
    } table;
};
static_assert(sizeof(DIALOG_TEXT_PARAMETERS::TABLE) == DIALOG_TEXT_PARAMETERS::TABLE_SIZE * 8);

// Every setter ignores a null block; the Init setters clear it first.
void DialogParams_Clear(DIALOG_TEXT_PARAMETERS* parameters);
void DialogParams_InitTextIds(DIALOG_TEXT_PARAMETERS* parameters, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
void DialogParams_InitPlayers(DIALOG_TEXT_PARAMETERS* parameters, const void* a, const void* b, const void* c,
                              const void* d, const void* e, const void* f);
void DialogParams_InitTeams(DIALOG_TEXT_PARAMETERS* parameters, const void* a, const void* b, const void* c,
                            const void* d);
void DialogParams_InitPlayerAndTeam(DIALOG_TEXT_PARAMETERS* parameters, const void* player, const void* team);
void DialogParams_InitUsers(DIALOG_TEXT_PARAMETERS* parameters, const void* a, const void* b, const void* c,
                            const void* d);
void DialogParams_InitRecords(DIALOG_TEXT_PARAMETERS* parameters, const void* a, const void* b, const void* c);
void DialogParams_InitObjects(DIALOG_TEXT_PARAMETERS* parameters, const void* a, const void* b, const void* c,
                              const void* d);
void DialogParams_InitItemList(DIALOG_TEXT_PARAMETERS* parameters, const void* list);
void DialogParams_InitNumbers(DIALOG_TEXT_PARAMETERS* parameters, int32_t first, int32_t second, int32_t third);
// Text-id parameter 0-7 (other indices ignored).
void DialogParams_SetTextId(DIALOG_TEXT_PARAMETERS* parameters, uint32_t text_id, int32_t index);
uint32_t DialogParams_GetTextId(const DIALOG_TEXT_PARAMETERS* parameters, int32_t index);
void DialogParams_SetPlayer(DIALOG_TEXT_PARAMETERS* parameters, const void* player, int32_t index);
void DialogParams_SetTeam(DIALOG_TEXT_PARAMETERS* parameters, const void* team, int32_t index);
void DialogParams_SetItemList(DIALOG_TEXT_PARAMETERS* parameters, const void* list, int32_t index);
void DialogParams_SetNumber(DIALOG_TEXT_PARAMETERS* parameters, int32_t value, int32_t index);
// Index 0-7; others change nothing.
void DialogParams_SetValue(DIALOG_TEXT_PARAMETERS* parameters, int32_t value, int32_t index);
// Index 0-1; others change nothing.
void DialogParams_SetWideValue(DIALOG_TEXT_PARAMETERS* parameters, uint64_t value, int32_t index);
// Index 0-9; others change nothing.
void DialogParams_SetTableObject(DIALOG_TEXT_PARAMETERS* parameters, const void* object, int32_t index);
void DialogParams_SetTableEntry1(DIALOG_TEXT_PARAMETERS* parameters, const void* object, int32_t index);
void DialogParams_SetTableEntry2(DIALOG_TEXT_PARAMETERS* parameters, const void* object, int32_t index);
void DialogParams_SetTableEntry3(DIALOG_TEXT_PARAMETERS* parameters, const void* object, int32_t index);
void DialogParams_SetTableEntry4(DIALOG_TEXT_PARAMETERS* parameters, const void* object, int32_t index);

// The button lists of the dialog functions.
extern const DIALOG_BUTTON DIALOG_BUTTONS_ACKNOWLEDGE[2];  // ends with a 0 text id
extern const DIALOG_BUTTON DIALOG_BUTTONS_ALTERNATIVE[2];
extern const DIALOG_BUTTON DIALOG_BUTTONS_TWO_ACKNOWLEDGE[3];
extern const DIALOG_BUTTON DIALOG_BUTTONS_QUESTION[3];
constexpr int32_t DIALOG_ANSWER_YES = 2;

// One-button acknowledgement; returns once it is answered.
void Dialog_ShowMessage(uint32_t text_id, const DIALOG_TEXT_PARAMETERS* parameters = nullptr, int32_t option_a = -1,
                        int32_t option_b = -1);
// How many messages were shown, and the last one's text id (0 none).
int32_t Dialog_GetShownCount();
uint32_t Dialog_GetLastMessage();
// The two-button question: true when the answer was yes (id 2).
bool Dialog_ShowConfirm(uint32_t text_id, const DIALOG_TEXT_PARAMETERS* parameters = nullptr, int32_t option_a = -1,
                        int32_t option_b = -1, int32_t selected_index = 0);
// A dialog over a zero-ended button list; a task function replaces the task
// array as the only task. The chosen id, 1 when the tasks closed it.
int32_t Dialog_ShowStandard(void* ignored_a, uint32_t text_id, const DIALOG_BUTTON* buttons, DIALOG_TASK_FUNCTION task,
                            void* ignored_b, int32_t dialog_word, int32_t option_a,
                            const DIALOG_TEXT_PARAMETERS* parameters, DIALOG_TASK** tasks, int32_t task_count,
                            int32_t ignored_c, int32_t ignored_d, int32_t option_b, int32_t ignored_e,
                            int32_t selected_index, int32_t ignored_f, int32_t ignored_g);
DIALOG_RESULT* Dialog_ShowWithResult(uint32_t text_id, const DIALOG_BUTTON* buttons, DIALOG_TASK_FUNCTION task,
                                     const DIALOG_TEXT_PARAMETERS* parameters, DIALOG_TASK** tasks = nullptr,
                                     int32_t task_count = 0, int32_t selected_index = 0);
// True when the button was pressed before the time ran out.
bool Dialog_ShowTimedMessage(DIALOG_CONTEXT* context, uint32_t text_id, float seconds,
                             const DIALOG_TEXT_PARAMETERS* parameters);
// The question with a timer (kept in the block's timer entry); true on yes.
bool Dialog_ShowTimedConfirm(DIALOG_CONTEXT* context, uint32_t text_id, float seconds,
                             DIALOG_TEXT_PARAMETERS* parameters);
// A task blocker until the function reports done; nothing without one.
void Dialog_WaitUntil(DIALOG_CONTEXT* context, DIALOG_DONE_FUNCTION done);
// Waits until the loading thread is idle (the load indicator shows 1.5 s at least).
void Dialog_WaitForLoadingThread(DIALOG_CONTEXT* context);
// A message without buttons until the function returns nonzero.
using DIALOG_BUSY_DONE_FUNCTION = int (*)(DIALOG_TASK* task, DIALOG_CONTEXT* context, float frame_time);
void Dialog_ShowBusyMessage(uint32_t text_id, DIALOG_BUSY_DONE_FUNCTION done, int32_t mode,
                            const DIALOG_TEXT_PARAMETERS* parameters);
// The code as eight hex digits in the error text.
constexpr uint32_t DIALOG_ERROR_CODE_TEXT = 0xf947afc3u;
void Dialog_ShowErrorCode(uint32_t code);
void Dialog_ShowTimedErrorCode(uint32_t code, float seconds);
// The text of the last error code shown (tests and logs).
const char* Dialog_GetLastErrorCodeText();

// The please-wait blocker shared by overlapping operations: the first Begin
// queues it for after the menu update, the last End closes it.
constexpr uint32_t DIALOG_BUSY_BLOCKER_TEXT = 0x0f635221u;
void Dialog_BeginBusyBlocker(int32_t flag);
void Dialog_EndBusyBlocker();
void Dialog_CloseBusyBlocker();
int32_t Dialog_GetBusyBlockerCount();
void Dialog_ShowBusyBlocker(int32_t flag);
// Blockers run so far (tests and diagnostics).
int32_t Dialog_GetBusyBlockerRuns();

void Dialog_SetHidden(int32_t hidden);
int32_t Dialog_IsHidden();
void Dialog_SetMessageTextId(uint32_t text_id);
uint32_t Dialog_GetMessageTextId();
// Nothing sets it: always 0.
int32_t Dialog_IsAutoAnswer();

// Forgets the message record, the busy blocker and the switches (tests).
void Dialog_ResetFunctions();

// The older caller form of the standard dialog that the controller watch and
// the content upload still use: the dialog is recorded, not drawn; its poll
// function runs after an installable frame hook until it returns 0, and a
// queued answer stands for the user's choice (buttons: {id, text id} pairs).
using DIALOG_POLL_FUNCTION = int32_t (*)(void* argument);
int32_t Dialog_ShowStandard(DIALOG_CONTEXT* context, uint32_t text_id, const int32_t* buttons, DIALOG_POLL_FUNCTION poll,
                            void* poll_argument, int32_t default_button, int32_t controller,
                            const DIALOG_TEXT_PARAMETERS* parameters);
struct DIALOG_SHOWN {
    uint32_t text_id;
    int32_t controller;
    DIALOG_TEXT_PARAMETERS parameters;
};
int32_t Dialog_GetStandardShownCount();
const DIALOG_SHOWN* Dialog_GetStandardShown(int32_t index);
using DIALOG_FRAME_HOOK = void (*)(void* argument);
void Dialog_SetFrameHook(DIALOG_FRAME_HOOK hook, void* argument);
void Dialog_ResetStandard();
void Dialog_QueueAnswer(int32_t button);
