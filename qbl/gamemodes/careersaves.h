// What the mode saves ask of the career: its stage (autosaves wait for the
// stage that allows them) and a created-player backup that must be restored
// before the career may be saved again.
#pragma once

bool CareerMode_IsStage79();
bool CareerMode_HasPlayerBackup();
void CareerMode_RestorePlayerBackup();

// Until the career keeps its own stage and backup: the facts a test sets.
void CareerMode_SetStage(int stage);
void CareerMode_SetPlayerBackupPending(bool pending);

// Drops the career's screens from the main stack (before a new career starts).
void CareerMode_DropScreens();
