// Read-only UI databases that answer layouts' questions about the game's
// current state ("is a franchise running", "which platform is this"). They
// hold no data: each answer is computed when asked, so a layout sees a change
// of mode or game at its very next query. They cannot be written.
#pragma once

#include "common/kzui/kzuivalue.h"

// Implementation base of the family: a fixed key list of which only the
// first `enumerated` keys are counted, although every listed key can be read
// by index. Adds no class id of its own.
class UIDB_KEYED_DATABASE : public KZUIDATABASE {
public:
    UIDB_KEYED_DATABASE(const string_crc* keys, int32_t listed, int32_t enumerated)
        : key_list(keys), listed_keys(listed), enumerated_keys(enumerated) {}

    int32_t GetCount() override { return enumerated_keys; }
    // The key at index of the fixed list, 0 past its end.
    string_crc* GetKeyAt(string_crc* out, int32_t index) override;
    // GetValue of that key; the integer 0 when it is not answered.
    KZUIVALUE* GetValueAt(KZUIVALUE* out, int32_t index) override;

private:
    const string_crc* key_list;
    int32_t listed_keys;
    int32_t enumerated_keys;
};

// A database whose answers never depend on a writer.
class UIDB_CONSTANT : public UIDB_KEYED_DATABASE {
    KZ_CLASS("UIDB_CONSTANT", UIDB_KEYED_DATABASE)
    using UIDB_KEYED_DATABASE::UIDB_KEYED_DATABASE;
};

// Whether a game is in progress.
class UIDB_GAME final : public UIDB_CONSTANT {
    KZ_CLASS("UIDB_GAME", UIDB_CONSTANT)
    UIDB_GAME();
    int GetValue(string_crc key, KZUIVALUE* out) override;
};

// Which game mode, mode variant and special game type is running.
class UIDB_GAMEMODE final : public UIDB_KEYED_DATABASE {
    KZ_CLASS("UIDB_GAMEMODE", UIDB_KEYED_DATABASE)
    UIDB_GAMEMODE();
    int GetValue(string_crc key, KZUIVALUE* out) override;
};

// Which platform this is (always the desktop one) and whether the game is online.
class UIDB_PLATFORM final : public UIDB_KEYED_DATABASE {
    KZ_CLASS("UIDB_PLATFORM", UIDB_KEYED_DATABASE)
    UIDB_PLATFORM();
    int GetValue(string_crc key, KZUIVALUE* out) override;
};

UIDB_GAME* UIDB_GetGame();
UIDB_GAMEMODE* UIDB_GetGameMode();
UIDB_PLATFORM* UIDB_GetPlatform();

// Key of the post-game box-score database in the global database.
constexpr string_crc UIDB_POST_GAME_BOX_SCORE_KEY = 0xB7ED5A5Cu;

// Writes one database reference per name ("GAME", "OVERLAYS", "GAMEMODE",
// "PT_SUBJECT", "GAMEINFO", "SCORE", "PLATFORM", "TEAM") into root, then the
// post-game box score into the global database. Registering again writes the
// same references again.
void UIDB_RegisterGameDatabases(KZUIDATABASE* root);

// The career data's byte that switches the career keys between the two
// career variants.
constexpr int UIDB_CAREER_VARIANT_BYTE = 76;
bool UIDB_IsCareerVariantSet();

// The answers of the family: a condition as the integer 0 or 1, a count, a
// reference to another database. Each returns 1 (answered).
int UIDB_AnswerCondition(KZUIVALUE* out, bool condition);
int UIDB_AnswerCount(KZUIVALUE* out, int32_t count);
int UIDB_AnswerDatabase(KZUIVALUE* out, KZUIDATABASE* database);
