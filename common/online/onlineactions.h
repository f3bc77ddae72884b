// The online services' connection facts and their queue of deferred
// actions (work that runs once the services are free, such as a cloud save).
#pragma once

#include <cstdint>

#include "common/online/suspendsave.h"  // Online_IsSuspendSaving

bool Online_IsConnected();
bool Online_IsConnectionInterrupted();
// The front end's name for the same fact: the user is online.
bool Online_IsUserOnline();
// The online-abort flag of the online games, and the online error dialog.
int32_t Online_GetAbortFlag();
void Online_SetAbortFlag(int32_t flag);
void Online_ShowErrorDialog(uint32_t error, uint32_t module, int32_t code, uint32_t result);
int32_t Online_GetErrorDialogCount();
// The online error state shown by the menus (7: a cloud save failed).
void Online_SetErrorState(int32_t state);
int32_t Online_GetErrorState();

// The work of a deferred action (the online action classes wrap such calls).
using ONLINE_ACTION_CALL = bool (*)(uint32_t word);
// Queues the action for the mode id; it runs at the next turn of the queue.
void OnlineAction_Queue(uint32_t mode_id, ONLINE_ACTION_CALL action, uint32_t word);
// Runs every queued action; the number run.
int32_t OnlineAction_RunQueued();
int32_t OnlineAction_GetQueuedCount();

// Tests: the connection facts.
void Online_SetConnectionFacts(bool connected, bool interrupted);
