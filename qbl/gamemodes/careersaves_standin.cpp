#include "qbl/gamemodes/careersaves.h"

// The career's stages and its player backup are not built yet: both are
// plain facts, stage 0 and no backup at start.
namespace {
int g_career_save_stage = 0;
bool g_career_backup_pending = false;
}  // namespace

bool CareerMode_IsStage79() { return g_career_save_stage == 79; }
bool CareerMode_HasPlayerBackup() { return g_career_backup_pending; }
void CareerMode_RestorePlayerBackup() { g_career_backup_pending = false; }
void CareerMode_SetStage(int stage) { g_career_save_stage = stage; }
void CareerMode_SetPlayerBackupPending(bool pending) { g_career_backup_pending = pending; }

// The career has no screens of its own yet.
void CareerMode_DropScreens() {}
