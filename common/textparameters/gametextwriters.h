// The game-text unit's parameter writers: values put into localised text in
// the user's units and forms. Each has the form (string buffer, pointer to
// the value, format cursor); the words after the parameter index choose the
// form, and unknown words write nothing unless said.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/text/kzglyphsets.h"

class KZSTRINGBUFFER;
class KZTEXT;
struct KZFONT;
class KZLOCALIZE_PARAMETER_HANDLER;

// Text ids the writers print with.
namespace GAMETEXT_TEXT {
constexpr uint32_t FeetInches = 0xD656DA98u, Inches = 0xFB2BFA18u, Metres = 0x440E8E8Bu, Centimetres = 0x51017487u;
constexpr uint32_t Pounds = 0xB8473418u, Kilograms = 0xBE0A88DFu, Stones = 0x22580A19u;
constexpr uint32_t PoundsNumber = 0xE5BC93E4u, KilogramsNumber = 0x091824B0u, StonesNumber = 0xC289063Cu;
constexpr uint32_t PoundsName = 0xD6F04049u, KilogramsName = 0x4AC23F58u, StonesName = 0x9A8067C6u;
constexpr uint32_t OrdinalNumber = 0xC871649Eu, OrdinalWithSuffix = 0xCBE3B48Fu;
constexpr uint32_t Seconds = 0xE930813Eu, Milliseconds = 0xAAB557E0u;
constexpr uint32_t Amount = 0x7A4D085Fu, Thousands = 0x69068917u, NegativeThousands = 0x82366A7Bu;
constexpr uint32_t Millions = 0xF2F07C5Bu, NegativeMillions = 0x1C828446u;
constexpr uint32_t Billions = 0xE631F099u, NegativeBillions = 0x08430884u;
constexpr uint32_t OutForSeason = 0xDF0BF4E5u, DayToDay = 0x1DCB2FABu, WeeksRange = 0x9DF29C6Cu,
                   MonthsRange = 0x3AB68C84u, Days = 0x413339D4u, DaysWithWord = 0xCC7137B8u, NoDays = 0x0268FF12u;
constexpr uint32_t Minutes = 0x45B00F73u;
constexpr uint32_t PossessiveAfterS = 0x7013546Eu, Possessive = 0xA569A969u;
}  // namespace GAMETEXT_TEXT

// The display units in force: the online rules' in an online game.
int32_t GameText_GetHeightUnit();
int32_t GameText_GetWeightUnit();

void GameText_WriteHeight(KZSTRINGBUFFER* buffer, const void* centimetres, const kzwchar* cursor);  // float
void GameText_WriteWeight(KZSTRINGBUFFER* buffer, const void* pounds, const kzwchar* cursor);       // int32_t
void GameText_WriteOrdinal(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);       // int32_t
// The suffix text of an ordinal (the short table when asked).
uint32_t GameText_GetOrdinalSuffixText(int32_t value, bool short_form);
void GameText_WriteSecondsOrFloat(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);  // float
// Exact for every 32-bit amount: the scaling is done on integers.
void GameText_WriteAmount(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);  // int32_t

struct GAMETEXT_INJURY_DURATION {
    int32_t days;
    int32_t out_for_season;
    int32_t day_to_day;  // the injury is judged day to day
};
void GameText_WriteInjuryDuration(KZSTRINGBUFFER* buffer, const void* duration, const kzwchar* cursor);
void GameText_WriteMinutesDuration(KZSTRINGBUFFER* buffer, const void* minutes, const kzwchar* cursor);  // int32_t

// A player's name as the writers read it: each part is the localised text
// of its id when there is one, else the stored text.
struct GAMETEXT_PLAYER_NAME {
    uint32_t first_id, last_id, nickname_id;
    const kzwchar* first;
    const kzwchar* last;
    const kzwchar* nickname;
    int32_t family_name_first;
    int32_t initial_style;  // 0-3: how "F_LAST" shortens the first name
};
void GameText_WritePlayerName(KZSTRINGBUFFER* buffer, const void* name, const kzwchar* cursor);
// Word "POSSESSIVE" after a wide text: the possessive text for its ending.
void GameText_WritePossessive(KZSTRINGBUFFER* buffer, const void* text, const kzwchar* cursor);
void GameText_AppendPossessive(KZSTRINGBUFFER* buffer, const kzwchar* name);

// Helpers.
void GameText_SetShadow(KZTEXT* text, const float shadow[3], uint32_t colour);
// At least two characters: letters at even positions, "." or " " at odd ones.
bool GameText_IsInitials(const kzwchar* text);
// Stores the context and links the handler once (a second call does not count twice).
void KZLocalizeParameterHandler_RegisterWithContext(KZLOCALIZE_PARAMETER_HANDLER* handler, void* context);
