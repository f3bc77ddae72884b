// Message dialogs of the menus.
#pragma once

#include <cstdint>

// Shows the message of a text id, without parameters.
void Dialog_ShowMessage(uint32_t text_id);
// How many messages were shown, and the last one's text id (0 none).
int32_t Dialog_GetShownCount();
uint32_t Dialog_GetLastMessage();

// The parameters a dialog's text is filled from. Numbers sit in values 0-3,
// text ids in values 4-21.
struct SEASON_GAME;
struct GAMETEXT_ONLINE_MEMBER;
struct DIALOG_TEXT_PARAMETERS {
    static constexpr int32_t VALUE_COUNT = 22;
    static constexpr int32_t FIRST_TEXT_ID = 4;
    static constexpr int32_t GAME_COUNT = 17;
    int32_t values[VALUE_COUNT];
    const SEASON_GAME* games[GAME_COUNT];
    uint32_t date;  // a GAMEDATE; 0 none
    const GAMETEXT_ONLINE_MEMBER* members[2];
    const void* objects[10];  // online objects
};
// Zero-fills the block; a null block is ignored.
void DialogParams_Clear(DIALOG_TEXT_PARAMETERS* parameters);
// Text-id parameter 0-7; ignored for a null block or another index.
void DialogParams_SetTextId(DIALOG_TEXT_PARAMETERS* parameters, uint32_t text_id, int32_t index);
uint32_t DialogParams_GetTextId(const DIALOG_TEXT_PARAMETERS* parameters, int32_t index);

// The record built around one dialog.
struct DIALOG_CONTEXT {
    int32_t result = -1;
};

// A dialog's task runs once per dialog update: 1 keeps the dialog open, 0
// closes it.
using DIALOG_TASK_FUNCTION = int32_t (*)(void* argument);

// Shows a modal dialog and runs its update loop until the task closes it (at
// once without a task); answers the chosen button (the default button).
// controller -1 lets every controller answer.
int32_t Dialog_ShowStandard(DIALOG_CONTEXT* context, uint32_t text_id, const int32_t* buttons, DIALOG_TASK_FUNCTION task,
                            void* task_argument, int32_t default_button, int32_t controller,
                            const DIALOG_TEXT_PARAMETERS* parameters);

// What the dialogs shown so far asked for (newest last), so the callers'
// sequences can be followed while no dialog is drawn.
struct DIALOG_SHOWN {
    uint32_t text_id;
    int32_t controller;
    DIALOG_TEXT_PARAMETERS parameters;
};
int32_t Dialog_GetStandardShownCount();
const DIALOG_SHOWN* Dialog_GetStandardShown(int32_t index);
// The rest of the main loop's work that a dialog's nested update loop runs
// before each task call; tests install their world changes here.
using DIALOG_FRAME_HOOK = void (*)(void* argument);
void Dialog_SetFrameHook(DIALOG_FRAME_HOOK hook, void* argument);
// Forgets the shown dialogs and the hook (tests).
void Dialog_ResetStandard();
// The button the next standard dialog answers with, as a user would choose it
// (tests; 0 leaves the default button).
void Dialog_QueueAnswer(int32_t button);

// Whether a modal dialog is open (or the last dialog update saw one): the
// deferred menu calls wait meanwhile.
bool Dialog_IsModalOpen();
// Opens or closes the stand-in's modal dialog (until the dialog list exists).
void Dialog_SetModalOpen(bool open);
